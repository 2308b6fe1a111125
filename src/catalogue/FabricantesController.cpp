#include "catalogue/FabricantesController.h"

#include <memory>

#include "catalogue/Fabricante.h"
#include "toolkit/classConversao.h"

db::Query& TFabricantesController::BuscaFabricantesBDOrigem(db::Query& qryBusca) {
    qryBusca.SetSQL(QString());
    qryBusca.SetSQL(QStringLiteral("SELECT DESCMARCA FROM EQMARCA "));
    qryBusca.Open();
    return qryBusca;
}

void TFabricantesController::PreencheDadosFabricantes(db::Connection& DbOrigem, db::Connection& DbDestino,
                                                      platform::IProgressGauge& Barra,
                                                      platform::IStatusLabel& lblInfo) {
    const auto ConverteFabricantes = std::make_unique<TFabricante>(DbDestino);
    const auto qryBusca = std::make_unique<db::Query>(DbOrigem);
    // Serves only to clear the destination table.
    const auto FConversao = std::make_unique<TConversao>(DbDestino);
    int vContaRegistro = 1;

    FConversao->PLimpaTabela(QStringLiteral("CADFABR"));

    BuscaFabricantesBDOrigem(*qryBusca);
    // The server counts the rows in the same snapshot, so no row is held to learn the count.
    Barra.SetMax(qryBusca->RecordCount());

    while (!qryBusca->Eof()) {
        lblInfo.SetText(QStringLiteral("Convertendo Fabricantes - Registro ") +
                        QString::number(vContaRegistro) + QStringLiteral(" de ") +
                        QString::number(Barra.Max()));
        platform::ProcessMessages();
        ConverteFabricantes->setCodFabric(QString::number(vContaRegistro));
        ConverteFabricantes->setDescricao(
            TConversao::FMaiusculo(qryBusca->FieldText(QStringLiteral("DESCMARCA"))));
        ConverteFabricantes->GravaFabr();
        ++vContaRegistro;
        qryBusca->Next();
        Barra.AddProgress(1);
    }

    lblInfo.SetText(QString());
    Barra.SetPosition(0);
    Barra.SetMax(0);
}
