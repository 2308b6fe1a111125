#pragma once
// TSubGruposProdutosController: the product subgroup family. Empties SUBGRUP, then writes one subgroup
// per second-level origin group (EQGRUPO, NIVELGRUP = 2). An origin code is the parent's code (first
// four characters) followed by the subgroup's own two: the subgroup keeps its last two characters,
// and its parent is found in GRUPROD by the parent's origin description, created there when missing.
//
// Everything on the destination runs in its default transaction; clearing the table is a commit
// point. No error is caught here: a failed clearing, origin query, group lookup or insert (a repeated
// group/subgroup pair) leaves at once and ends the run.

#include <QString>
#include <vector>

#include "db/Connection.h"
#include "db/Query.h"
#include "platform/Progress.h"
#include "toolkit/ChavesDestino.h"
#include "toolkit/EscritaDestino.h"
#include "toolkit/LeituraOrigem.h"

class TSubGruposProdutosController {
public:
    // Every origin table and column the family reads; its origin query is built from it.
    static std::vector<TLeituraOrigem> LeiturasOrigem();
    // The destination tables and columns the family writes, its lookups' included.
    static std::vector<TEscritaDestino> EscritasDestino();
    // How the family's origin rows become the keys of its main destination table.
    static TRegraChave RegraChave();
    // The subgroup's key as the family will write it, told by its parent's origin description.
    static QString ChaveSubGrupo(const QString& DescricaoPai, const QString& CodigoOrigem);
    // Sets the origin query to the second-level group select and opens it; returns the same query.
    db::Query& BuscaSubGruposProdutosBDOrigem(db::Query& qryBusca);
    // The origin description of the group with that code; empty when there is none or it is NULL.
    // pBanco is the origin connection.
    QString FDescGrupoAntigo(db::Connection& pBanco, const QString& pCodGrupoAnt);
    // Runs the whole family; the connections, gauge and label are borrowed for the call.
    void PreencheDadosSubGruposProdutos(db::Connection& DbOrigem, db::Connection& DbDestino,
                                        platform::IProgressGauge& Barra, platform::IStatusLabel& lblInfo);
};
