#pragma once
// TProdutosController: the product family. Empties PRODUTO, COMPPROD and PRODUTODETALHE, then writes
// one product, one stock row and one detail row per origin product (EQPRODUTO). A product is filed
// under the destination group of its origin group's description, the subgroup of its group code's last
// two characters, the manufacturer of its origin brand's description and the fiscal classification of
// its fiscal code; the lookups create what is missing.
//
// Everything on the destination runs in its default transaction. The three clearings are commit
// points, and so is every manufacturer the lookup creates. No error is caught here: a failed clearing,
// origin read, group or fiscal class lookup or insert (a product code repeated in its first six
// characters) leaves at once and ends the run.

#include <QString>
#include <vector>

#include "db/Connection.h"
#include "db/Query.h"
#include "platform/Progress.h"
#include "toolkit/ChavesDestino.h"
#include "toolkit/EscritaDestino.h"
#include "toolkit/LeituraOrigem.h"

class TProdutosController {
public:
    // Every origin table and column the family reads; its origin query is built from it.
    static std::vector<TLeituraOrigem> LeiturasOrigem();
    // The destination tables and columns the family writes, its lookups' included.
    static std::vector<TEscritaDestino> EscritasDestino();
    // How the family's origin rows become the keys of its main destination table.
    static TRegraChave RegraChave();
    // Sets the origin query to the product select and opens it; returns the same query.
    db::Query& BuscaProdutosBDOrigem(db::Query& qryBusca);
    // The origin description of the group / brand with that code; empty when there is none or it is
    // NULL. The connection is the origin's.
    QString FDescGrupoAntigo(db::Connection& pBanco, const QString& pCodGrupoAnt);
    QString FRetornaDescMarcaAntiga(db::Connection& DbOrigem, const QString& pCodMarcaAnt);
    // Runs the whole family; the connections, gauge and label are borrowed for the call.
    void PreencheDadosProdutos(db::Connection& DbOrigem, db::Connection& DbDestino,
                               platform::IProgressGauge& Barra, platform::IStatusLabel& lblInfo);
};
