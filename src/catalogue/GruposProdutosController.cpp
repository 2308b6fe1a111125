#include "catalogue/GruposProdutosController.h"

#include <memory>

#include "catalogue/GrupoProduto.h"
#include "toolkit/classConversao.h"

db::Query& TClassPreencheDadosGruposProdutos::BuscaGruposProdutosBDOrigem(db::Query& qryBusca) {
    qryBusca.SetSQL(QString());
    qryBusca.SetSQL(QStringLiteral("SELECT DESCGRUP FROM EQGRUPO WHERE EQGRUPO.NIVELGRUP = 1 "));
    qryBusca.Open();
    return qryBusca;
}

void TClassPreencheDadosGruposProdutos::PreencheDadosGruposProdutos(db::Connection& DbOrigem,
                                                                    db::Connection& DbDestino,
                                                                    platform::IProgressGauge& Barra,
                                                                    platform::IStatusLabel& lblInfo) {
    const auto ConverteGruposProdutos = std::make_unique<TConverteGruposProd>(DbDestino);
    const auto qryBusca = std::make_unique<db::Query>(DbOrigem);
    int vContaRegistro = 1;

    ConverteGruposProdutos->LimpaTabela();

    BuscaGruposProdutosBDOrigem(*qryBusca);
    // The server counts the rows in the same snapshot, so no row is held to learn the count.
    Barra.SetMax(qryBusca->RecordCount());

    while (!qryBusca->Eof()) {
        lblInfo.SetText(QStringLiteral("Convertendo Grupos de produtos - Registro ") +
                        QString::number(vContaRegistro) + QStringLiteral(" de ") +
                        QString::number(Barra.Max()));
        platform::ProcessMessages();
        ConverteGruposProdutos->SetCodigo(QString::number(vContaRegistro));
        ConverteGruposProdutos->SetDescricao(
            TConversao::FMaiusculo(qryBusca->FieldText(QStringLiteral("DESCGRUP"))));
        ConverteGruposProdutos->ExecutaSql();
        ++vContaRegistro;
        qryBusca->Next();
        Barra.AddProgress(1);
    }

    lblInfo.SetText(QString());
    Barra.SetPosition(0);
    Barra.SetMax(0);
}
