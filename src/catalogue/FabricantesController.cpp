/*
 * Converts the brands of EQMARCA into numbered CADFABR rows. PreencheDadosFabricantes hands the
 * shared family step three callbacks: one empties the table, one opens the origin query, one turns
 * the current origin row into a manufacturer. ChaveDescricao supplies the comparison key both to
 * the rule that describes repeated brands and to the row callback that leaves them out, so the two
 * agree on what counts as a repeat.
 */
#include "catalogue/FabricantesController.h"

#include <memory>

#include "catalogue/Fabricante.h"
#include "toolkit/PassoFamilia.h"
#include "toolkit/classConversao.h"
#include "valores/TextoValor.h"

// The writer returns its column list by value, so appending here leaves the writer's own
// declaration alone. CODMARCA has to be listed because the row callback reads it from the query
// built from this list.
std::vector<TLeituraOrigem> TFabricantesController::LeiturasOrigem() {
    // The code only names a brand to the technician when two are described alike.
    return {{QStringLiteral("EQMARCA"), TFabricante::ColunasDeOrigem() << QStringLiteral("CODMARCA")}};
}

// Capitals come first, then the cut to 30, in the same order as the row callback and setDescricao.
// Trailing blanks go last because the cut itself can leave one at the end: "Acme " and "ACME" both
// give ACME.
std::optional<QString> TFabricantesController::ChaveDescricao(const QString& DescricaoOrigem) {
    // As written: a control character is a blank there.
    const QString chave =
        valor::FSemBrancosAoFim(valor::FSemControle(TConversao::FMaiusculo(DescricaoOrigem).left(30)));
    if (chave.isEmpty()) return std::nullopt;
    return chave;
}

TRegraChave TFabricantesController::RegraChave() {
    return {QStringLiteral("SELECT CODMARCA, DESCMARCA FROM EQMARCA"), QStringLiteral("EQMARCA"),
            QStringLiteral("CODMARCA"), QStringLiteral("CADFABR.DESCRICAO"), [](const db::Query& q) {
                // Goes through ChaveDescricao rather than comparing in SQL, so the cut and the
                // capitals count here too.
                return ChaveDescricao(q.FieldText(QStringLiteral("DESCMARCA")));
            },
            QStringLiteral("SELECT 1 AS LIDA FROM EQMARCA")};
}

std::vector<TEscritaDestino> TFabricantesController::EscritasDestino() {
    return {{QStringLiteral("CADFABR"), TFabricante::ColunasGravadas()}};
}

db::Query& TFabricantesController::BuscaFabricantesBDOrigem(db::Query& qryBusca) {
    qryBusca.SetSQL(QString());
    qryBusca.SetSQL(LeiturasOrigem().front().Select());
    TPassoFamilia::PAbreOrigem(qryBusca, QStringLiteral("Fabricantes"));
    return qryBusca;
}

void TFabricantesController::PreencheDadosFabricantes(db::Connection& DbOrigem, db::Connection& DbDestino,
                                                      platform::IProgressGauge& Barra,
                                                      platform::IStatusLabel& lblInfo) {
    const auto ConverteFabricantes = std::make_unique<TFabricante>(DbDestino);
    const auto qryBusca = std::make_unique<db::Query>(DbOrigem);
    // Serves only to clear the destination table.
    const auto FConversao = std::make_unique<TConversao>(DbDestino);
    TChavesDaFamilia chaves(DbOrigem, QStringLiteral("Fabricantes"), QStringLiteral("CADFABR.DESCRICAO"),
                            QStringLiteral("CODMARCA"));

    // The callbacks hold the local objects above by reference, so they may only run before this
    // method returns.
    TPassoFamilia::PConverteFamilia(
        *qryBusca, QStringLiteral("Fabricantes"),
        {{QStringLiteral("CADFABR"), [&] { FConversao->PLimpaTabela(QStringLiteral("CADFABR")); }}},
        [&] { BuscaFabricantesBDOrigem(*qryBusca); }, Barra, lblInfo,
        [&](int vContaRegistro) {
            // Converting without the repeated keys: a brand described as an earlier one is left out, and
            // its products are filed under that earlier one (each listed there).
            if (chaves.Ativa())
                if (const auto chave = ChaveDescricao(qryBusca->FieldText(QStringLiteral("DESCMARCA"))))
                    if (!chaves.Livre(*chave, qryBusca->FieldText(QStringLiteral("CODMARCA")), vContaRegistro))
                        return;
            // The code follows the row number, not the count of rows written: if row 2 is left out
            // as a repeat, the codes run 00001, 00003.
            ConverteFabricantes->setCodFabric(QString::number(vContaRegistro));
            ConverteFabricantes->setDescricao(
                TConversao::FMaiusculo(qryBusca->FieldText(QStringLiteral("DESCMARCA"))));
            // The result is ignored because a refused insert has already been recorded inside
            // GravaFabr.
            ConverteFabricantes->GravaFabr();
        });
}
