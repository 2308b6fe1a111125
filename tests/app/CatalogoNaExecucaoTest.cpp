// The three catalogue families inside the real run, from the run's parameter list and from the
// program without a window: what becomes durable, and what the operator sees when a family fails.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include "Apoio.h"
#include "ClassesConversaoController.h"
#include "catalogue/CatalogoFixture.h"

namespace {

using catalogo::kFabricantes;
using catalogo::kGrupos;
using catalogo::kSubGrupos;

// Seven brands (the seventh is Casa d'Agua) and two groups with one subgroup each.
const std::vector<std::optional<QString>> kMarcas{QStringLiteral("Tramontina"), QStringLiteral("Vonder"),
                                                  QStringLiteral("Gedore"),     QStringLiteral("Stanley"),
                                                  QStringLiteral("Irwin"),      QStringLiteral("Bosch"),
                                                  QStringLiteral("Casa d'Agua")};
const std::vector<catalogo::LinhaGrupo> kGruposDoExemplo{
    {QStringLiteral("0001"), 1, QStringLiteral("Ferragens")},
    {QStringLiteral("0002"), 1, QStringLiteral("Tintas")},
    {QStringLiteral("000107"), 2, QStringLiteral("Parafusos")},
    {QStringLiteral("000203"), 2, QStringLiteral("Esmaltes")}};

const QStringList kFabricantesDoExemplo{QStringLiteral("00001|TRAMONTINA"), QStringLiteral("00002|VONDER"),
                                        QStringLiteral("00003|GEDORE"),     QStringLiteral("00004|STANLEY"),
                                        QStringLiteral("00005|IRWIN"),      QStringLiteral("00006|BOSCH"),
                                        QStringLiteral("00007|CASA D'AGUA")};
const QStringList kSubGruposDoExemplo{QStringLiteral("001|007|PARAFUSOS"),
                                      QStringLiteral("002|003|ESMALTES")};

class CatalogoNaExecucao : public catalogo::Catalogo {
protected:
    bool Executa(std::initializer_list<Familia> familias) {
        return apoio::ExecutaComoAJanela(familias, origem, destino, barra, progresso);
    }
};

TEST_F(CatalogoNaExecucao, OsTresConvertemEFicamConfirmados) {
    Marcas(kMarcas);
    Grupos(kGruposDoExemplo);

    EXPECT_TRUE(Executa({Familia::Fabricantes, Familia::GruposProdutos, Familia::SubGruposProdutos}));

    EXPECT_EQ(TextosDasCaixas(), QStringList{QStringLiteral("Conversão concluída com sucesso!")});
    EXPECT_EQ(Duraveis(kFabricantes), kFabricantesDoExemplo);
    EXPECT_EQ(Duraveis(kGrupos),
              (QStringList{QStringLiteral("001|FERRAGENS|0|0"), QStringLiteral("002|TINTAS|0|0")}));
    EXPECT_EQ(Duraveis(kSubGrupos), kSubGruposDoExemplo);
    EXPECT_EQ(progresso.Text(), QString());
}

TEST_F(CatalogoNaExecucao, CodigoDeGrupoRepetidoTerminaAExecucaoComOErroDoBanco) {
    Marcas(kMarcas);
    std::vector<catalogo::LinhaGrupo> grupos = kGruposDoExemplo;
    for (int g = 3; g <= 1001; ++g)
        grupos.push_back({QString::number(g), 1, QStringLiteral("grupo %1").arg(g)});
    Grupos(grupos);
    PreparaDestino({QStringLiteral("INSERT INTO SUBGRUP (CODGRUPO, CODSUBGRUPO) VALUES ('009', '009')")});

    EXPECT_FALSE(Executa({Familia::Fabricantes, Familia::GruposProdutos, Familia::SubGruposProdutos}));

    ASSERT_EQ(caixas.shown.size(), 1u) << TextosDasCaixas().join('\n').toStdString();
    EXPECT_EQ(caixas.shown[0].kind, platform::MessageKind::Error);
    const QString& texto = caixas.shown[0].text;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("PK_GRUPROD"))) << texto.toStdString();
    // The manufacturers were committed by the group family's clearing; the groups written since were
    // rolled back; the subgroups never ran.
    EXPECT_EQ(Duraveis(kFabricantes), kFabricantesDoExemplo);
    EXPECT_TRUE(Duraveis(kGrupos).isEmpty());
    EXPECT_EQ(Duraveis(kSubGrupos), QStringList{QStringLiteral("009|009|<null>")});
    EXPECT_EQ(progresso.Text(), QStringLiteral("Convertendo Grupos de produtos - Registro 1001 de 1001"));
    EXPECT_EQ(barra.max, 0);
    EXPECT_EQ(barra.position, 0);
}

TEST_F(CatalogoNaExecucao, SemJanelaOsTresConvertem) {
    Marcas(kMarcas);
    Grupos(kGruposDoExemplo);
    // The program opens both files itself.
    origem.Disconnect();
    destino.Disconnect();
    const apoio::Saida s = apoio::RodaPrograma(
        {QStringLiteral("--origem"), caminhoOrigem_, QStringLiteral("--destino"), caminhoDestino_,
         QStringLiteral("--familias"), QStringLiteral("fabricantes,gruposprodutos,subgruposprodutos")});
    const QString erros = s.linhasDeErro.join(u'\n');
    EXPECT_EQ(s.codigo, 0) << erros.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral("Conversão concluída com sucesso!"))) << erros.toStdString();
    EXPECT_EQ(Duraveis(kFabricantes), kFabricantesDoExemplo);
    EXPECT_EQ(Duraveis(kSubGrupos), kSubGruposDoExemplo);
}

}  // namespace

namespace {

// A UTF8 origin read in WIN1252 (the default): the engine cannot give the second brand in the
// connection's set and fails reading that row. The error names the family and the row before the
// engine's own text; the clearing's commit point stays and the first brand is undone with the run.
TEST_F(CatalogoNaExecucao, AnOriginRowTheEngineCannotGiveInTheConnectionsSetNamesFamilyRowAndColumn) {
    origem.Disconnect();
    origem.SetCharacterSet(QStringLiteral("UTF8"));
    {
        db::Query q(origem);
        for (const QString& sql : {QStringLiteral("DROP TABLE EQMARCA"), QStringLiteral("COMMIT"),
                                   QStringLiteral("CREATE TABLE EQMARCA (CODMARCA VARCHAR(10), DESCMARCA "
                                                  "VARCHAR(60) CHARACTER SET UTF8)"),
                                   QStringLiteral("COMMIT")}) {
            q.SetSQL(sql);
            q.Execute();
        }
    }
    Marcas({QStringLiteral("Vonder"), QStringLiteral("Łódź"), QStringLiteral("Gedore")});
    origem.Disconnect();
    origem.SetCharacterSet(QStringLiteral("WIN1252"));
    PreparaDestino({QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00009', 'VELHA')")});

    EXPECT_FALSE(Executa({Familia::Fabricantes}));

    ASSERT_EQ(caixas.shown.size(), 1u) << TextosDasCaixas().join('\n').toStdString();
    const QString& texto = caixas.shown[0].text;
    EXPECT_TRUE(
        texto.startsWith(QStringLiteral("Ocorreu um erro durante a conversão! Motivo: Fabricantes: registro "
                                        "2 da origem, coluna DESCMARCA: ")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Cannot transliterate character between character sets")))
        << texto.toStdString();
    EXPECT_EQ(Duraveis(kFabricantes), QStringList{});
}

}  // namespace
