#pragma once
// TFabricantesController: the manufacturer family. Empties CADFABR, then writes one manufacturer per
// origin brand (EQMARCA), numbered afresh from 1 in the order the origin returns the rows, with the
// status label and the gauge following each row.
//
// Everything on the destination runs in its default transaction; clearing the table is a commit
// point. A rejected insert or a failed clearing is shown in a box and the family goes on; any other
// error (origin query, origin connection) propagates to the run.

#include <optional>
#include <vector>

#include "db/Connection.h"
#include "db/Query.h"
#include "platform/Progress.h"
#include "toolkit/ChavesDestino.h"
#include "toolkit/EscritaDestino.h"
#include "toolkit/LeituraOrigem.h"

class TFabricantesController {
public:
    // Every origin table and column the family reads; its origin query is built from it.
    static std::vector<TLeituraOrigem> LeiturasOrigem();
    // The destination tables and columns the family writes, its lookups' included.
    static std::vector<TEscritaDestino> EscritasDestino();
    // The family's origin rows; its codes are the rows' numbers, so no two rows share one, but the
    // products find a manufacturer by its stored description: two brands stored alike are a key taken
    // twice ("CADFABR.DESCRICAO"), named by their origin codes.
    static TRegraChave RegraChave();
    // The key a manufacturer is found by: its description as CADFABR holds it (upper-cased, the first
    // 30), trailing blanks aside; nothing for a brand without a description, which no lookup finds.
    static std::optional<QString> ChaveDescricao(const QString& DescricaoOrigem);
    // Sets the origin query to the brand select and opens it; returns the same query.
    db::Query& BuscaFabricantesBDOrigem(db::Query& qryBusca);
    // Runs the whole family; the connections, gauge and label are borrowed for the call.
    void PreencheDadosFabricantes(db::Connection& DbOrigem, db::Connection& DbDestino,
                                  platform::IProgressGauge& Barra, platform::IStatusLabel& lblInfo);
};
