/*
 * Turns a caught exception into the text shown to the operator. MensagemDoErro tells the kinds of
 * error apart by dynamic_cast; for a database error it asks MotivoDaRecusa for a reason in
 * Portuguese, built from the names and values the refusal carries, and puts it ahead of the
 * engine's text. An empty reason is the signal between the two that there is nothing to add. No
 * state is kept between calls.
 */
#include "toolkit/MensagemErro.h"

#include <QStringList>

#include "db/DbError.h"
#include "platform/FormatSettings.h"

namespace {

// For display only: a quote inside the value is not doubled, so the result is no SQL literal.
QString Aspas(const QString& v) { return QStringLiteral("'%1'").arg(v); }

// "CLIENTE.CGCCPF", or what of it the engine named.
QString Lugar(const QString& tabela, const QString& coluna) {
    // With one name missing the other stands alone, without the point; with both missing the
    // result is empty.
    if (tabela.isEmpty()) return coluna;
    if (coluna.isEmpty()) return tabela;
    return tabela + QLatin1Char('.') + coluna;
}

}  // namespace

QString MotivoDaRecusa(const db::Refusal& r) {
    using K = db::RefusalKind;
    const QString lugar = Lugar(r.table, r.column);
    switch (r.kind) {
        case K::None:
            return QString();
        case K::UniqueKey:
            if (r.column.isEmpty())
                return QStringLiteral("o destino já tem um registro com a mesma chave%1 (%2), que não pode se repetir.")
                    .arg(r.table.isEmpty() ? QString() : QStringLiteral(" em ") + r.table, r.constraint);
            // The three texts go in through a single arg call, so a refused value that itself
            // contains "%2" is not taken for a marker.
            return QStringLiteral("o destino já tem um registro com o valor %1 em %2, que não pode se repetir (chave %3).")
                .arg(Aspas(r.value), lugar, r.constraint);
        case K::ForeignKey:
            // The flag picks the side of the key: set, the row is still pointed at by another
            // table; unset, the row's own value points at nothing.
            if (r.referencesPresent)
                return QStringLiteral("o registro ainda é apontado por outra tabela do destino (chave estrangeira %1 "
                                      "de %2), que não deixa apagá-lo.")
                    .arg(r.constraint, r.table);
            return QStringLiteral("o valor %1 de %2 aponta para um registro que não existe no destino (chave "
                                  "estrangeira %3).")
                .arg(Aspas(r.value), lugar, r.constraint);
        case K::Check:
            return QStringLiteral("o registro não atende à regra %1 (CHECK) da tabela %2 do destino.")
                .arg(r.constraint, r.table);
        case K::NotNull:
            return QStringLiteral("a coluna %1 do destino não aceita registro sem valor (NOT NULL).").arg(lugar);
        case K::StringTooLong: {
            // Read as width/length: "40/52" gives a text of 52 characters for a column of 40. Any
            // other number of parts, or an empty first one, falls to the general sentence.
            const QStringList limites = r.detail.split(QLatin1Char('/'));
            return limites.size() == 2 && !limites[0].isEmpty()
                       ? QStringLiteral("um texto de %1 caracteres não cabe numa coluna de %2 do destino.")
                             .arg(limites[1], limites[0])
                       : QStringLiteral("um texto é mais longo do que a coluna do destino aceita.");
        }
        case K::NumericOverflow:
            return QStringLiteral("um número é maior do que a coluna do destino aceita.");
        case K::Transliteration:
            return QStringLiteral("um caractere não pode ser convertido entre o conjunto de caracteres do banco e o da conexão.");
        case K::Exception: {
            QString t = QStringLiteral("o destino recusou o registro");
            if (!r.trigger.isEmpty()) t += QStringLiteral(" no gatilho ") + r.trigger;
            if (!r.constraint.isEmpty()) t += QStringLiteral(" com a exceção ") + r.constraint;
            return t + (r.value.isEmpty() ? QStringLiteral(".") : QStringLiteral(": \"%1\".").arg(r.value));
        }
        case K::LockConflict:
            return QStringLiteral("o registro está bloqueado por outra conexão ao destino (outro usuário ou "
                                  "programa alterando o mesmo registro ao mesmo tempo).");
    }
    // Reached only by a kind with no case above; being empty, it makes MensagemDoErro keep the
    // error's own message.
    return QString();
}

QString MensagemDoErro(const std::exception& Erro) {
    if (const auto* erroBanco = dynamic_cast<const db::DbError*>(&Erro)) {
        const QString motivo = MotivoDaRecusa(erroBanco->GetRefusal());
        if (motivo.isEmpty()) return erroBanco->Message();
        // Where it happened (a prefix the run gave the client's text), the reason in the operator's words,
        // then the engine's own text for whoever knows it.
        const QString mensagem = erroBanco->Message();
        const QString motor = erroBanco->EngineText();
        // What precedes the engine's text is kept as the place: "Clientes: registro 3 da origem:
        // X" with engine text "X" leaves "Clientes: registro 3 da origem: ". When the message does
        // not end with that text, no place is shown.
        const QString onde = mensagem.endsWith(motor) ? mensagem.left(mensagem.size() - motor.size()) : QString();
        return onde + motivo + QStringLiteral(" Mensagem do Firebird: ") + motor;
    }
    if (const auto* erroConversao = dynamic_cast<const platform::ConvertError*>(&Erro))
        return erroConversao->Message();
    return QString::fromUtf8(Erro.what());
}
