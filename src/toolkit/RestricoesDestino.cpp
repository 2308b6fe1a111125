/*
 * Answers two questions from the Firebird system tables before a run: who points into a table, and
 * which columns must be given a value. ChavesPara comes first for the former, as LinhasQueApontam
 * builds its count from the table and columns of a key found there. ObrigatoriasSemPadrao stands
 * apart and narrows its list in two passes, the column declarations and then the trigger sources.
 * Nothing is kept between calls: each function opens its own statements on the caller's
 * connection.
 */
#include "toolkit/RestricoesDestino.h"

#include <QRegularExpression>

#include "db/Query.h"
#include "db/SqlText.h"
#include "valores/TextoValor.h"

namespace {

// System name columns can come back padded with blanks, so a name is trimmed and upper-cased here
// before it is compared or placed in another statement.
QString Nome(const db::Query& q, const QString& campo) {
    return valor::FMaiusculo(valor::FTrim(q.FieldText(campo)));
}

}  // namespace

std::vector<TChaveEstrangeira> TRestricoesDestino::ChavesPara(db::Connection& Banco, const QStringList& Tabelas) {
    db::Query q(Banco);
    q.SetSQL(QStringLiteral(
        "SELECT FK.RDB$CONSTRAINT_NAME AS RESTRICAO, FK.RDB$RELATION_NAME AS TABELA, FK.RDB$INDEX_NAME AS INDICE, "
        "REF.RDB$DELETE_RULE AS REGRA, UQ.RDB$RELATION_NAME AS REFERENCIADA "
        "FROM RDB$RELATION_CONSTRAINTS FK "
        "JOIN RDB$REF_CONSTRAINTS REF ON REF.RDB$CONSTRAINT_NAME = FK.RDB$CONSTRAINT_NAME "
        "JOIN RDB$RELATION_CONSTRAINTS UQ ON UQ.RDB$CONSTRAINT_NAME = REF.RDB$CONST_NAME_UQ "
        "WHERE FK.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' ORDER BY FK.RDB$CONSTRAINT_NAME"));
    // The index name travels beside each key because TChaveEstrangeira has no field for it, and
    // the columns can only be found through it.
    std::vector<std::pair<TChaveEstrangeira, QString>> todas;
    for (q.Open(); !q.Eof(); q.Next()) {
        TChaveEstrangeira c;
        c.Restricao = Nome(q, QStringLiteral("RESTRICAO"));
        c.Tabela = Nome(q, QStringLiteral("TABELA"));
        c.Referenciada = Nome(q, QStringLiteral("REFERENCIADA"));
        c.RegraExclusao = Nome(q, QStringLiteral("REGRA"));
        // An empty rule is reported as RESTRICT, so callers need no case for an empty text.
        if (c.RegraExclusao.isEmpty()) c.RegraExclusao = QStringLiteral("RESTRICT");
        todas.emplace_back(std::move(c), Nome(q, QStringLiteral("INDICE")));
    }
    q.Close();

    // One statement serves every key: it is reopened with another index name and closed after each
    // reading.
    db::Query segmentos(Banco);
    segmentos.SetSQL(QStringLiteral("SELECT RDB$FIELD_NAME AS COLUNA FROM RDB$INDEX_SEGMENTS "
                                    "WHERE RDB$INDEX_NAME = :INDICE ORDER BY RDB$FIELD_POSITION"));
    std::vector<TChaveEstrangeira> chaves;
    for (const QString& tabela : Tabelas) {
        // Normalised the same way as Referenciada, so " grupo " finds the keys that point to
        // GRUPO.
        const QString alvo = valor::FMaiusculo(valor::FTrim(tabela));
        for (auto& [chave, indice] : todas) {
            // Only the table pointed to is compared, so a key from a table to itself is included.
            if (chave.Referenciada != alvo) continue;
            segmentos.SetParamText(QStringLiteral("INDICE"), indice);
            for (segmentos.Open(); !segmentos.Eof(); segmentos.Next())
                chave.Colunas << Nome(segmentos, QStringLiteral("COLUNA"));
            segmentos.Close();
            chaves.push_back(chave);
        }
    }
    return chaves;
}

qint64 TRestricoesDestino::LinhasQueApontam(db::Connection& Banco, const TChaveEstrangeira& Chave) {
    const int dialeto = Banco.SqlDialect();
    const std::optional<QString> tabela = db::QuotedIdentifier(Chave.Tabela, dialeto);
    // Without columns the WHERE would be left empty. The -1 stays distinct from 0, which means
    // counted and none found.
    if (!tabela || Chave.Colunas.isEmpty()) return -1;
    QStringList condicoes;
    for (const QString& coluna : Chave.Colunas) {
        const std::optional<QString> c = db::QuotedIdentifier(coluna, dialeto);
        if (!c) return -1;
        // One null column is enough for a row to point nowhere. For a key on A and B, both must be
        // NOT NULL, so a row holding 5 and null is not counted.
        condicoes << *c + QStringLiteral(" IS NOT NULL");
    }
    db::Query q(Banco);
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS LINHAS FROM ") + *tabela + QStringLiteral(" WHERE ") +
             condicoes.join(QStringLiteral(" AND ")));
    q.Open();
    const auto linhas = static_cast<qint64>(q.FieldFloat(QStringLiteral("LINHAS")));
    q.Close();
    return linhas;
}

QStringList TRestricoesDestino::ObrigatoriasSemPadrao(db::Connection& Banco, const QString& Tabela) {
    const QString tabela = valor::FMaiusculo(valor::FTrim(Tabela));
    db::Query q(Banco);
    q.SetSQL(QStringLiteral(
        "SELECT RF.RDB$FIELD_NAME AS NOME FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = :TABELA AND (RF.RDB$NULL_FLAG = 1 OR F.RDB$NULL_FLAG = 1) "
        "AND RF.RDB$DEFAULT_SOURCE IS NULL AND F.RDB$DEFAULT_SOURCE IS NULL AND F.RDB$COMPUTED_BLR IS NULL "
        "AND RF.RDB$IDENTITY_TYPE IS NULL ORDER BY RF.RDB$FIELD_POSITION"));
    q.SetParamText(QStringLiteral("TABELA"), tabela);
    QStringList colunas;
    for (q.Open(); !q.Eof(); q.Next()) colunas << Nome(q, QStringLiteral("NOME"));
    q.Close();
    // With no column left to explain, the triggers need not be read.
    if (colunas.isEmpty()) return colunas;

    // A BEFORE trigger (an odd type, alone or among several actions) may give the value itself, as a
    // code taken from a generator.
    db::Query gatilhos(Banco);
    // Type 1 is BEFORE INSERT and 17 is BEFORE INSERT OR UPDATE, both odd, while 2, AFTER INSERT,
    // is even and skipped. A null inactive flag counts as active.
    gatilhos.SetSQL(QStringLiteral(
        "SELECT RDB$TRIGGER_SOURCE AS FONTE FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = :TABELA "
        "AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0 AND MOD(RDB$TRIGGER_TYPE, 2) = 1"));
    gatilhos.SetParamText(QStringLiteral("TABELA"), tabela);
    for (gatilhos.Open(); !gatilhos.Eof(); gatilhos.Next()) {
        if (gatilhos.FieldIsNull(QStringLiteral("FONTE"))) {
            // An empty list cannot shrink further, so the remaining triggers are skipped; the
            // break still reaches the Close.
            colunas.clear();
            break;
        }
        const QString fonte = gatilhos.FieldText(QStringLiteral("FONTE"));
        // Each trigger only takes columns away, so a match in one of them is enough.
        colunas.removeIf([&fonte](const QString& coluna) {
            // The name is escaped because it may hold a $, which has a meaning of its own in a
            // pattern. For CODIGO, new . "codigo" = matches, but NEW.CODIGO2 = does not, since
            // only a quote, blanks or the equals sign may follow the name.
            const QRegularExpression atribui(QStringLiteral("\\bNEW\\s*\\.\\s*\"?%1\"?\\s*=")
                                                 .arg(QRegularExpression::escape(coluna)),
                                             QRegularExpression::CaseInsensitiveOption);
            return atribui.match(fonte).hasMatch();
        });
    }
    gatilhos.Close();
    return colunas;
}
