#pragma once
// Counts as the technician reads them: "." between thousands ("1.234"), and the noun that goes with
// the number ("1 registro", "2 registros", "0 registros").

#include <QString>

namespace platform {

// The whole number with "." between thousands ("-1.234.567").
QString Milhares(qint64 n);
// The number as Milhares writes it, a blank, then Singular for exactly one and Plural otherwise.
QString Contagem(qint64 n, const QString& Singular, const QString& Plural);
// Contagem of rows: "1 registro", "1.234 registros".
QString Registros(qint64 n);

}  // namespace platform
