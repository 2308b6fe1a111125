// Product groups: the writer's column rules and defaults, the family on real databases, and the
// repeated code that ends the family.

#include <QString>
#include <QStringList>

#include "CatalogoFixture.h"
#include "catalogue/GrupoProduto.h"
#include "catalogue/GruposProdutosController.h"

namespace catalogo {
namespace {

using GruposProdutos = Catalogo;

// The writer pads the code to three digits ("5" is stored as 005) and clears its fields after the
// insert, whereas the manufacturers' writer keeps them.
TEST_F(GruposProdutos, ExecutaSqlGravaOsCamposEVoltaAosPadroes) {
    TConverteGruposProd w(destino);
    w.SetCodigo(QStringLiteral("5"));
    w.SetDescricao(QStringLiteral("MOVEIS"));
    w.SetDiasEstoqueMaximo(90);
    w.SetDiasEstoqueMinimo(10);
    EXPECT_TRUE(w.ExecutaSql());
    EXPECT_EQ(w.Codigo(), QString());
    EXPECT_EQ(w.Descricao(), QString());
    EXPECT_EQ(w.DiasEstoqueMaximo(), 0);
    EXPECT_EQ(w.DiasEstoqueMinimo(), 0);
    // The next row starts from the defaults.
    w.SetCodigo(QStringLiteral("6"));
    // Only the code is set here, so the row shows what the defaults store: an empty description
    // rather than NULL, which kGrupos would print as <null>, and zero for both day limits.
    w.ExecutaSql();
    EXPECT_EQ(Linhas(kGrupos), (QStringList{QStringLiteral("005|MOVEIS|90|10"), QStringLiteral("006||0|0")}));
}

TEST_F(GruposProdutos, CadaGrupoDeNivelUmViraUmGrupoNumeradoNaOrdemDaOrigem) {
    // The two rows at levels 2 and 3 are skipped without using up a number, so the origin's 0004
    // still becomes 004.
    Grupos({
        {QStringLiteral("0001"), 1, QStringLiteral("  Ferragens  ")},
        {QStringLiteral("000107"), 2, QStringLiteral("Parafusos")},  // a subgroup: not a group
        {QStringLiteral("0002"), 1, std::nullopt},
        {QStringLiteral("0003"), 1, QString()},
        {QStringLiteral("0004"), 1, QStringLiteral("   materiais eletricos e hidraulicos")},
        {QStringLiteral("0005"), 1, QStringLiteral("mesa e cadeira de ébano")},
        {QStringLiteral("0006"), 1, QStringLiteral("ferragens")},  // the same description again
        {QStringLiteral("0007"), 3, QStringLiteral("outro nivel")},
    });
    // This committed row must be gone afterwards, since the family clears the table before loading
    // it.
    PreparaDestino({QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('900', 'ANTIGO')")});

    TClassPreencheDadosGruposProdutos().PreencheDadosGruposProdutos(origem, destino, barra, progresso);

    // Descriptions are trimmed before being cut to 30 characters: cutting first would spend three
    // places on the leading spaces of the fourth group and end it at HIDR. The é stays in lower
    // case.
    EXPECT_EQ(Linhas(kGrupos), (QStringList{
                                   QStringLiteral("001|FERRAGENS|0|0"),
                                   QStringLiteral("002||0|0"),
                                   QStringLiteral("003||0|0"),
                                   QStringLiteral("004|MATERIAIS ELETRICOS E HIDRAULI|0|0"),
                                   QStringLiteral("005|MESA E CADEIRA DE éBANO|0|0"),
                                   QStringLiteral("006|FERRAGENS|0|0"),
                               }));
    // The second connection sees neither 900 nor the new groups: the clearing is already
    // committed, the inserts are not.
    EXPECT_TRUE(Duraveis(kGrupos).isEmpty());
    EXPECT_TRUE(caixas.shown.empty());
}

TEST_F(GruposProdutos, CodigoRepetidoTerminaAFamiliaComOErroDoBanco) {
    std::vector<LinhaGrupo> linhas;
    // Codes keep three digits, so row 1000 is stored as 000 and row 1001 as 001, which row 1
    // holds. Row 1002 shows that the loop stops instead of moving on.
    for (int i = 1; i <= 1002; ++i)
        linhas.push_back({QString::number(i), 1, QStringLiteral("grupo %1").arg(i)});
    Grupos(linhas);

    try {
        TClassPreencheDadosGruposProdutos().PreencheDadosGruposProdutos(origem, destino, barra, progresso);
        FAIL() << "the 1001st group takes the code 001 again and must be refused";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("PK_GRUPROD"))) << e.Message().toStdString();
    }
    // It stopped at row 1001: rows 1 to 1000 are in the transaction, the 1000th under 000.
    EXPECT_EQ(progresso.textos.last(),
              QStringLiteral("Convertendo Grupos de produtos - Registro 1001 de 1002"));
    // The refused insert leaves the earlier rows readable in the open transaction.
    const QStringList gravados = Linhas(kGrupos);
    EXPECT_EQ(gravados.size(), 1000);
    EXPECT_EQ(gravados.first(), QStringLiteral("000|GRUPO 1000|0|0"));
    EXPECT_EQ(gravados[1], QStringLiteral("001|GRUPO 1|0|0"));
    // Nothing was caught on the way: no box.
    EXPECT_TRUE(caixas.shown.empty());
}

}  // namespace
}  // namespace catalogo
