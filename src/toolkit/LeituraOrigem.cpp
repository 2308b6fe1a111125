/*
 * Joins the column list into one SELECT and appends the condition verbatim after a blank.
 */
#include "toolkit/LeituraOrigem.h"

QString TLeituraOrigem::Select(const QString& Condicao) const {
    QString sql =
        QStringLiteral("SELECT ") + Colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + Tabela;
    if (!Condicao.isEmpty()) sql += QLatin1Char(' ') + Condicao;
    return sql;
}
