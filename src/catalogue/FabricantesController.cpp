#include "catalogue/FabricantesController.h"

#include <memory>

#include "catalogue/Fabricante.h"
#include "toolkit/PassoFamilia.h"
#include "toolkit/classConversao.h"

std::vector<TLeituraOrigem> TFabricantesController::LeiturasOrigem() {
    return {{QStringLiteral("EQMARCA"), TFabricante::ColunasDeOrigem()}};
}

TRegraChave TFabricantesController::RegraChave() {
    return {QStringLiteral("SELECT 1 AS LIDA FROM EQMARCA"), QStringLiteral("EQMARCA"),
            QStringLiteral("DESCMARCA"), QString(), nullptr};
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

    TPassoFamilia::PConverteFamilia(
        *qryBusca, QStringLiteral("Fabricantes"),
        {{QStringLiteral("CADFABR"), [&] { FConversao->PLimpaTabela(QStringLiteral("CADFABR")); }}},
        [&] { BuscaFabricantesBDOrigem(*qryBusca); }, Barra, lblInfo,
        [&](int vContaRegistro) {
            ConverteFabricantes->setCodFabric(QString::number(vContaRegistro));
            ConverteFabricantes->setDescricao(
                TConversao::FMaiusculo(qryBusca->FieldText(QStringLiteral("DESCMARCA"))));
            ConverteFabricantes->GravaFabr();
        });
}
