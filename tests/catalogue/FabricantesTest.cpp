// Manufacturers: the writer's column rules, the family on real databases, and the failures the family
// lives through (a rejected insert, a clearing that failed).

#include <QString>
#include <QStringList>

#include "CatalogoFixture.h"
#include "catalogue/Fabricante.h"
#include "catalogue/FabricantesController.h"
#include "toolkit/RelatorioExecucao.h"

namespace catalogo {
namespace {

using Fabricantes = Catalogo;

TEST_F(Fabricantes, ApostrofoChegaUmSoNaTabelaEOsCamposFicam) {
    TFabricante w(destino);
    w.setCodFabric(QStringLiteral("7"));
    w.setDescricao(QStringLiteral("CASA D'AGUA"));
    EXPECT_TRUE(w.GravaFabr());
    w.setCodFabric(QStringLiteral("8"));
    w.setDescricao(QStringLiteral("D''ÁVILA \"X\""));  // a doubled apostrophe stays doubled
    EXPECT_TRUE(w.GravaFabr());
    EXPECT_EQ(Linhas(kFabricantes),
              (QStringList{QStringLiteral("00007|CASA D'AGUA"), QStringLiteral("00008|D''ÁVILA \"X\"")}));
    // The fields stay as they were for the next row.
    EXPECT_EQ(w.CodFabric(), QStringLiteral("00008"));
    EXPECT_TRUE(caixas.shown.empty());
}

// A character the destination's WIN1252 cannot hold would refuse the row: an accented letter is written
// as its letter, anything else is left out, and the row is written without a box.
TEST_F(Fabricantes, CaractereForaDoConjuntoETrocadoPelaLetraOuRetirado) {
    TRelatorioExecucao relatorio;
    const TRelatorioExecucao::Instalacao instalado(relatorio, {&destino});
    relatorio.IniciaFamilia(QStringLiteral("Fabricantes"), DeclaracaoFamiliaRelatorio{});
    TFabricante w(destino);
    w.setCodFabric(QStringLiteral("1"));
    w.setDescricao(QStringLiteral("MARCA \u4E2D \u015CUL"));
    EXPECT_TRUE(w.GravaFabr());
    w.setCodFabric(QStringLiteral("2"));
    w.setDescricao(QStringLiteral("MARCA"));
    EXPECT_TRUE(w.GravaFabr());
    EXPECT_TRUE(caixas.shown.empty());
    EXPECT_EQ(Linhas(kFabricantes), (QStringList{QStringLiteral("00001|MARCA  SUL"), QStringLiteral("00002|MARCA")}));
    // The report lists the value as changed, as read and as written.
    ASSERT_EQ(relatorio.Familias.size(), 1u);
    const FamiliaRelatorio& f = relatorio.Familias[0];
    EXPECT_EQ(f.Alterados.value(QStringLiteral("CADFABR.DESCRICAO")), 1);
    EXPECT_TRUE(f.Cortes.isEmpty());
    ASSERT_EQ(f.Ocorrencias.size(), 1u);
    EXPECT_EQ(f.Ocorrencias[0].tipo, OcorrenciaRelatorio::Tipo::Alterado);
    EXPECT_EQ(f.Ocorrencias[0].Lido, QStringLiteral("MARCA \u4E2D \u015CUL"));
    EXPECT_EQ(f.Ocorrencias[0].Gravado, QStringLiteral("MARCA  SUL"));
}

TEST_F(Fabricantes, CadaMarcaViraUmFabricanteNumeradoNaOrdemDaOrigem) {
    const QString longa = QStringLiteral("fabrica de pecas e acessorios ltda");  // 34 characters
    Marcas({QStringLiteral("Zeta"), QStringLiteral("alfa"), std::nullopt, QString(), longa,
            QStringLiteral("casa de água"), QStringLiteral("Casa d'Agua"), QStringLiteral("  Beta  ")});
    PreparaDestino({QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00042', 'ANTIGO')")});

    TFabricantesController().PreencheDadosFabricantes(origem, destino, barra, progresso);

    EXPECT_EQ(Linhas(kFabricantes),
              (QStringList{
                  QStringLiteral("00001|ZETA"), QStringLiteral("00002|ALFA"),
                  QStringLiteral("00003|"),  // NULL reads as empty text, written ''
                  QStringLiteral("00004|"), QStringLiteral("00005|FABRICA DE PECAS E ACESSORIOS "),
                  QStringLiteral("00006|CASA DE áGUA"), QStringLiteral("00007|CASA D'AGUA"),
                  QStringLiteral("00008|  BETA  "),  // not trimmed
              }));
    EXPECT_TRUE(caixas.shown.empty());
    // The rows live in the run's transaction; only the clearing is durable so far.
    EXPECT_TRUE(Duraveis(kFabricantes).isEmpty());
}

TEST_F(Fabricantes, InsercaoRecusadaMostraACaixaESegueAdiante) {
    // The clearing failed (a trigger refuses it), so the codes 00001 and 00002 are still taken.
    PreparaDestino(
        {QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00001', 'VELHO UM')"),
         QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00002', 'VELHO DOIS')"),
         QStringLiteral("CREATE EXCEPTION E_TRAVADA 'tabela travada pelo teste'"),
         QStringLiteral("CREATE TRIGGER CADFABR_TRAVA FOR CADFABR BEFORE DELETE AS "
                        "BEGIN EXCEPTION E_TRAVADA; END")});
    Marcas({QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres"), QStringLiteral("quatro")});

    TFabricantesController().PreencheDadosFabricantes(origem, destino, barra, progresso);

    ASSERT_EQ(caixas.shown.size(), 3u) << TextosDasCaixas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(caixas.shown[0].kind, platform::MessageKind::Error);
    EXPECT_TRUE(caixas.shown[0].text.startsWith(QStringLiteral("Erro na Exclusão da tabela CADFABR.\r")));
    EXPECT_TRUE(caixas.shown[0].text.contains(QStringLiteral("tabela travada pelo teste")));
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(caixas.shown[i].kind, platform::MessageKind::Error);
        const QString& t = caixas.shown[i].text;
        EXPECT_TRUE(
            t.startsWith(QStringLiteral("Ocorreu um erro durante a conversão de Fabricantes. Motivo: ")));
        EXPECT_TRUE(t.contains(QStringLiteral("PK_CADFABR"))) << t.toStdString();
    }
    EXPECT_EQ(Linhas(kFabricantes),
              (QStringList{QStringLiteral("00001|VELHO UM"), QStringLiteral("00002|VELHO DOIS"),
                           QStringLiteral("00003|TRES"), QStringLiteral("00004|QUATRO")}));
    // The clearing's text and its undoing, then the loop went through every row and finished normally.
    EXPECT_EQ(progresso.textos.size(), 7);
    EXPECT_EQ(progresso.textos.last(), QString());
}

}  // namespace
}  // namespace catalogo
