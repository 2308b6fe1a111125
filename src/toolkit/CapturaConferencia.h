#pragma once
// TCapturaConferencia: a conference of the load runs each family's own step, with the same writers,
// declarations, value rules and lookups as a run, but with every write held back. While a collector
// is installed on the destination connection:
//  - a record writer hands the row it would have written to the collector instead of writing it;
//  - the emptying of a family's tables does nothing;
//  - a lookup still searches, but a reference row it would have created (and any commit it would have
//    made) is only told to the collector, with the statement and its values.
// Installed on the origin connection too, the family's loop tells the collector which origin row it is
// at before the row is filled, so that a row held back can be named by its origin row and key.
// Nothing installed (a run): everything writes as always, at the cost of one null test.

#include <QString>
#include <QStringList>
#include "db/Connection.h"
#include "db/ConnectionPointer.h"
#include "toolkit/LinhaGravada.h"

namespace db {
class Query;
}

class IColetorConferencia {
public:
    // The family's loop is at origin row Registro (from 1), read by Origem.
    virtual void OrigemLida(int Registro, const db::Query& Origem) = 0;
    // A record writer's row, filled and held back.
    virtual void LinhaRetida(const ILinhaGravada& Linha) = 0;
    // A lookup's statement that would have written (a reference row created, a commit), its
    // parameters' values in their order.
    virtual void EscritaRetida(const QString& Sql, const QStringList& Valores) = 0;

protected:
    ~IColetorConferencia() = default;
};

class TCapturaConferencia {
public:
    // The collector installed on the connection, or null (a run).
    static IColetorConferencia* Da(db::Connection& Banco) { return db::FindPointer<IColetorConferencia>(Banco); }
    // Installs a collector on the connections for its lifetime, then puts back what each had.
    using Instalacao = db::ScopedPointer<IColetorConferencia>;
};
