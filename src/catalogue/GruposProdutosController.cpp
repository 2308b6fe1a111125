#include "catalogue/GruposProdutosController.h"

#include <memory>

#include "catalogue/GrupoProduto.h"
#include "toolkit/PassoFamilia.h"
#include "toolkit/classConversao.h"

std::vector<TLeituraOrigem> TClassPreencheDadosGruposProdutos::LeiturasOrigem() {
    // The level only chooses the rows.
    return {{QStringLiteral("EQGRUPO"), TConverteGruposProd::ColunasDeOrigem() << QStringLiteral("NIVELGRUP")}};
}

TRegraChave TClassPreencheDadosGruposProdutos::RegraChave() {
    return {QStringLiteral("SELECT 1 AS LIDA FROM EQGRUPO WHERE NIVELGRUP = 1"), QStringLiteral("EQGRUPO"),
            QStringLiteral("DESCGRUP"), QString(), nullptr};
}

std::vector<TEscritaDestino> TClassPreencheDadosGruposProdutos::EscritasDestino() {
    return {{QStringLiteral("GRUPROD"), TConverteGruposProd::ColunasGravadas()}};
}

db::Query& TClassPreencheDadosGruposProdutos::BuscaGruposProdutosBDOrigem(db::Query& qryBusca) {
    qryBusca.SetSQL(QString());
    qryBusca.SetSQL(LeiturasOrigem().front().Select(QStringLiteral("WHERE EQGRUPO.NIVELGRUP = 1")));
    TPassoFamilia::PAbreOrigem(qryBusca, QStringLiteral("Grupos de produtos"));
    return qryBusca;
}

void TClassPreencheDadosGruposProdutos::PreencheDadosGruposProdutos(db::Connection& DbOrigem,
                                                                    db::Connection& DbDestino,
                                                                    platform::IProgressGauge& Barra,
                                                                    platform::IStatusLabel& lblInfo) {
    const auto ConverteGruposProdutos = std::make_unique<TConverteGruposProd>(DbDestino);
    const auto qryBusca = std::make_unique<db::Query>(DbOrigem);

    TPassoFamilia::PConverteFamilia(
        *qryBusca, QStringLiteral("Grupos de produtos"),
        {{QStringLiteral("GRUPROD"), [&] { ConverteGruposProdutos->LimpaTabela(); }}},
        [&] { BuscaGruposProdutosBDOrigem(*qryBusca); }, Barra, lblInfo,
        [&](int vContaRegistro) {
            ConverteGruposProdutos->SetCodigo(QString::number(vContaRegistro));
            ConverteGruposProdutos->SetDescricao(
                TConversao::FMaiusculo(qryBusca->FieldText(QStringLiteral("DESCGRUP"))));
            ConverteGruposProdutos->ExecutaSql();
        });
}
