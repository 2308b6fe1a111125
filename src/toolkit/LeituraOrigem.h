#pragma once
// What a family reads of one origin table: the table and every column its statements on that table
// name. The family builds its origin query from it, and the checks made before a run look for the
// same table and columns in the origin, so the list is written in one place only.

#include <QString>
#include <QStringList>

struct TLeituraOrigem {
    QString Tabela;
    QStringList Colunas;
    // "SELECT A, B FROM TABELA", then " " + Condicao when one is given ("WHERE ...").
    QString Select(const QString& Condicao = QString()) const;
};
