#pragma once
// TClientesController: the customer family. Empties CLIENTE and COMPCLIE (each a commit point), then
// writes one customer and one complement row per origin customer (VDCLIENTE) that has a name, with the
// main and billing cities found or created in CIDADES. Rows without a name are skipped but counted.
//
// Everything on the destination runs in its default transaction. Nothing is caught here: an error of
// the origin, a lookup or an insert ends the family at once and reaches the run, with the label still
// showing the failing row.

#include <vector>

#include "db/Connection.h"
#include "db/Query.h"
#include "platform/Progress.h"
#include "toolkit/ChavesDestino.h"
#include "toolkit/EscritaDestino.h"
#include "toolkit/LeituraOrigem.h"

class TClientesController {
public:
    // Every origin table and column the family reads; its origin query is built from it.
    static std::vector<TLeituraOrigem> LeiturasOrigem();
    // The destination tables and columns the family writes, its lookups' included.
    static std::vector<TEscritaDestino> EscritasDestino();
    // How the family's origin rows become the keys of its main destination table.
    static TRegraChave RegraChave();
    // Sets the origin query to the customer select and opens it; returns the same query.
    db::Query& BuscaClientesBDOrigem(db::Query& qryBusca);
    // Runs the whole family; the connections, gauge and label are borrowed for the call.
    void PreencheDadosClientes(db::Connection& DbOrigem, db::Connection& DbDestino,
                               platform::IProgressGauge& Barra, platform::IStatusLabel& lblInfo);
};
