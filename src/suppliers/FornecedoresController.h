#pragma once
// TFornecedoresController: the supplier family. Empties FORNECE, then writes one supplier per origin
// row of CPFORNECED, keeping the origin's code, with the city looked up (and created when missing) in
// the destination, and the status label and the gauge following each row.
//
// A supplier without a name is skipped without a message; it still counts for the label and the
// gauge, and its city is still looked up. Nothing is caught here: a failed clearing, origin read,
// city lookup or insert (two origin codes that become the same six-character code) leaves at once,
// and the run reports it.

#include <vector>

#include "db/Connection.h"
#include "db/Query.h"
#include "platform/Progress.h"
#include "toolkit/ChavesDestino.h"
#include "toolkit/EscritaDestino.h"
#include "toolkit/LeituraOrigem.h"

class TFornecedoresController {
public:
    // Every origin table and column the family reads; its origin query is built from it.
    static std::vector<TLeituraOrigem> LeiturasOrigem();
    // The destination tables and columns the family writes, its lookups' included.
    static std::vector<TEscritaDestino> EscritasDestino();
    // How the family's origin rows become the keys of its main destination table.
    static TRegraChave RegraChave();
    // Sets the origin query to the supplier select and opens it; returns the same query.
    db::Query& BuscaFornecedoresBDOrigem(db::Query& qryBusca);
    // Runs the whole family; the connections, gauge and label are borrowed for the call.
    void PreencheConverteFornecedores(db::Connection& DbOrigem, db::Connection& DbDestino,
                                      platform::IProgressGauge& Barra, platform::IStatusLabel& lblInfo);
};
