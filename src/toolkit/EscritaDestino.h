#pragma once
// What a family writes into one destination table: the table and every column its statements name, as
// the destination names them. The checks made before a run look for them in the destination, so a
// missing column stops the run before anything is emptied.

#include <QString>
#include <QStringList>

struct TEscritaDestino {
    QString Tabela;
    QStringList Colunas;
};
