#pragma once
// TRestricoesDestino: the rules a destination declares that a run would otherwise meet only by failing
// half way, read from its system tables: the foreign keys that point into a table (and what deleting
// its rows does to the rows that point), and the columns that refuse a row without a value.
//
// Every read runs on the connection's default transaction and leaves it active; errors propagate.
// Names come back upper case and trimmed, as the system tables hold them. One thread.

#include <QString>
#include <QStringList>
#include <vector>

#include "db/Connection.h"

// A foreign key of the destination: the rows of Tabela (by Colunas) point to rows of Referenciada.
struct TChaveEstrangeira {
    QString Restricao;     // the constraint's name
    QString Tabela;        // the table whose rows point
    QStringList Colunas;   // its columns, in the key's order
    QString Referenciada;  // the table pointed to
    // What deleting a row pointed to does: "CASCADE", "SET NULL", "SET DEFAULT", "RESTRICT" or
    // "NO ACTION" (the engine's own words).
    QString RegraExclusao;
};

class TRestricoesDestino {
public:
    // Every foreign key, of any table, that points into one of Tabelas; in the order of Tabelas, then
    // of the constraints' names.
    static std::vector<TChaveEstrangeira> ChavesPara(db::Connection& Banco, const QStringList& Tabelas);

    // The rows of the key's table that point somewhere through it (every key column with a value);
    // -1 when they cannot be counted (a name that cannot be written in this dialect's statements).
    static qint64 LinhasQueApontam(db::Connection& Banco, const TChaveEstrangeira& Chave);

    // The columns of Tabela that refuse a row without a value and that nothing fills in its place: NOT
    // NULL (by the column or its domain), without a default (the column's or its domain's), not
    // computed, not an identity, and not assigned by an active BEFORE trigger of the table ("NEW.COLUNA
    // =" in its source; a trigger whose source is not kept is taken to fill every column). In the
    // table's column order.
    static QStringList ObrigatoriasSemPadrao(db::Connection& Banco, const QString& Tabela);
};
