#pragma once
// TClassPreencheDadosGruposProdutos: the product group family. Empties GRUPROD, then writes one group
// per first-level origin group (EQGRUPO, NIVELGRUP = 1), numbered from 1 in the order the origin
// returns the rows (the last three digits of the row number), with the status label and the gauge
// following each row.
//
// Everything on the destination runs in its default transaction; clearing the table is a commit
// point. No error is caught here: a failed clearing or a rejected insert (a repeated code from row
// 1000 on) leaves at once and ends the run.

#include <optional>
#include <vector>

#include "db/Connection.h"
#include "db/Query.h"
#include "platform/Progress.h"
#include "toolkit/ChavesDestino.h"
#include "toolkit/EscritaDestino.h"
#include "toolkit/LeituraOrigem.h"

class TClassPreencheDadosGruposProdutos {
public:
    // Every origin table and column the family reads; its origin query is built from it.
    static std::vector<TLeituraOrigem> LeiturasOrigem();
    // The destination tables and columns the family writes, its lookups' included.
    static std::vector<TEscritaDestino> EscritasDestino();
    // The family's origin rows; its codes are the rows' numbers, so no two rows share one, but the
    // subgroups and products find a group by its stored description: two groups stored alike are a
    // key taken twice ("GRUPROD.DESCRICAO"), named by their origin codes.
    static TRegraChave RegraChave();
    // The key a group is found by: its description as GRUPROD holds it, trailing blanks aside; nothing
    // for a group without a description, which no lookup finds.
    static std::optional<QString> ChaveDescricao(const QString& DescricaoOrigem);
    // Sets the origin query to the first-level group select and opens it; returns the same query.
    db::Query& BuscaGruposProdutosBDOrigem(db::Query& qryBusca);
    // Runs the whole family; the connections, gauge and label are borrowed for the call.
    void PreencheDadosGruposProdutos(db::Connection& DbOrigem, db::Connection& DbDestino,
                                     platform::IProgressGauge& Barra, platform::IStatusLabel& lblInfo);
};
