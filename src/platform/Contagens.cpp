/*
 * Formats whole numbers and counts as text, each function building on the one before.
 */
#include "platform/Contagens.h"

namespace platform {

QString Milhares(qint64 n) {
    QString t = QString::number(n < 0 ? -n : n);
    // Works from the right: 1234567 gets its dots at 4, then 1; 123 starts at 0 and gets none.
    for (qsizetype at = t.size() - 3; at > 0; at -= 3) t.insert(at, QLatin1Char('.'));
    return n < 0 ? QLatin1Char('-') + t : t;
}

QString Contagem(qint64 n, const QString& Singular, const QString& Plural) {
    return Milhares(n) + QLatin1Char(' ') + (n == 1 ? Singular : Plural);
}

QString Registros(qint64 n) { return Contagem(n, QStringLiteral("registro"), QStringLiteral("registros")); }

}  // namespace platform
