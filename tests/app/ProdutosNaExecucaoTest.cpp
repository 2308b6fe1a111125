// The product family inside the real run, after the catalogue families, and from the program without
// a window: what becomes durable, and what the operator sees when a product fails.

#include <QStringList>

#include "Apoio.h"
#include "ClassesConversaoController.h"
#include "platform/FormatSettings.h"
#include "products/ProdutosFixture.h"

namespace {

using catalogo::kFabricantes;
using catalogo::kGrupos;
using produtos::kProdutos;

class ProdutosNaExecucao : public produtos::ProdutosFixture {
protected:
    bool Executa(std::initializer_list<Familia> familias) {
        return apoio::ExecutaComoAJanela(familias, origem, destino, barra, progresso);
    }
    void Origem() {
        // Legacy descriptions with blanks around them.
        Grupos({{QStringLiteral("0001"), 1, QStringLiteral(" Ferragens ")},
                {QStringLiteral("000107"), 2, QStringLiteral("Parafusos")}});
        MarcasComCodigo({{QStringLiteral("12"), QStringLiteral("Tramela")}});
        Produtos({{QStringLiteral("123"), QStringLiteral("Parafuso sextavado"), QStringLiteral("000107"),
                   QStringLiteral("12"), QStringLiteral("1.5")},
                  {QStringLiteral("124"), QStringLiteral("Prego"), QStringLiteral("0001"), std::nullopt}});
    }
    platform::ScopedFormats formatos;
};

const QStringList kProdutosDoExemplo{
    QStringLiteral("000123|Parafuso sextavado|||001|007|00001|041|UN|UN||R|S|00|N"),
    QStringLiteral("000124|Prego|||001|||041|UN|UN||R|S|00|N")};

TEST_F(ProdutosNaExecucao, ConvertemDepoisDoCatalogoSobOsMesmosGruposEFabricantes) {
    Origem();

    // The subgroup family is left out: this run is about the groups the products are filed under.
    EXPECT_TRUE(Executa({Familia::Fabricantes, Familia::GruposProdutos, Familia::Produtos}));

    EXPECT_EQ(TextosDasCaixas(), QStringList{QStringLiteral("Conversão concluída com sucesso!")});
    EXPECT_EQ(Duraveis(kProdutos), kProdutosDoExemplo);
    // The products found the group and the manufacturer the catalogue wrote.
    EXPECT_EQ(Duraveis(kGrupos), QStringList{QStringLiteral("001|FERRAGENS|0|0")});
    EXPECT_EQ(Duraveis(kFabricantes), QStringList{QStringLiteral("00001|TRAMELA")});
    EXPECT_EQ(Duraveis(QStringLiteral("SELECT COUNT(*) AS L FROM COMPPROD")),
              QStringList{QStringLiteral("2")});
    EXPECT_EQ(Duraveis(QStringLiteral("SELECT COUNT(*) AS L FROM PRODUTODETALHE")),
              QStringList{QStringLiteral("2")});
}

TEST_F(ProdutosNaExecucao, SozinhosAchamOGrupoEOFabricanteDoDestinoComoUmaPessoaAcharia) {
    // A destination the business system filled: its groups and manufacturers in full upper case with
    // their accents. Converted without the catalogue families, which would empty those tables, the
    // products are filed under those rows whatever the case of the origin's accented letters.
    PreparaDestino({QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('007', 'FERRAMENTAS ELÉTRICAS')"),
                    QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00042', 'CONSTRUÇÃO BRASIL')")});
    Grupos({{QStringLiteral("0001"), 1, QStringLiteral("Ferramentas Elétricas")}});
    MarcasComCodigo({{QStringLiteral("12"), QStringLiteral("Construção Brasil")},
                     {QStringLiteral("13"), QStringLiteral("Marca Nova")}});
    Produtos({{QStringLiteral("123"), QStringLiteral("Serra"), QStringLiteral("0001"), QStringLiteral("12"),
               QStringLiteral("1.5")},
              {QStringLiteral("124"), QStringLiteral("Broca"), QStringLiteral("0001"), QStringLiteral("13"),
               QStringLiteral("2")}});

    EXPECT_TRUE(Executa({Familia::Produtos}));

    EXPECT_EQ(Duraveis(QStringLiteral("SELECT CODPROD || '|' || CODGRUPO || '|' || CODFABRIC AS L FROM PRODUTO "
                                      "ORDER BY CODPROD")),
              (QStringList{QStringLiteral("000123|007|00042"), QStringLiteral("000124|007|00043")}));
    EXPECT_EQ(Duraveis(QStringLiteral("SELECT CODGRUPO || '|' || DESCRICAO AS L FROM GRUPROD")),
              QStringList{QStringLiteral("007|FERRAMENTAS ELÉTRICAS")});
    // A manufacturer the destination lacks is stored as the business system keeps its own.
    EXPECT_EQ(Duraveis(QStringLiteral("SELECT CODFABRIC || '|' || DESCRICAO AS L FROM CADFABR ORDER BY CODFABRIC")),
              (QStringList{QStringLiteral("00042|CONSTRUÇÃO BRASIL"), QStringLiteral("00043|MARCA NOVA")}));
}

TEST_F(ProdutosNaExecucao, UmCodigoRepetidoTerminaAExecucaoComOErroDoBanco) {
    Origem();
    Produtos({{QStringLiteral("000123"), QStringLiteral("Outro"), std::nullopt, std::nullopt}});

    EXPECT_FALSE(Executa({Familia::GruposProdutos, Familia::Produtos}));

    ASSERT_EQ(caixas.shown.size(), 1u) << TextosDasCaixas().join('\n').toStdString();
    EXPECT_EQ(caixas.shown[0].kind, platform::MessageKind::Error);
    const QString& texto = caixas.shown[0].text;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("PK_PRODUTO"))) << texto.toStdString();
    // The groups were committed by the product clearing; the products written since were rolled back,
    // the manufacturer created on the way committed.
    EXPECT_EQ(Duraveis(kGrupos), QStringList{QStringLiteral("001|FERRAGENS|0|0")});
    EXPECT_TRUE(Duraveis(kProdutos).isEmpty());
    EXPECT_EQ(Duraveis(kFabricantes), QStringList{QStringLiteral("00001|TRAMELA")});
    EXPECT_EQ(progresso.Text(), QStringLiteral("Convertendo Produtos - Registro 3 de 3"));
}

TEST_F(ProdutosNaExecucao, SemJanelaConvertem) {
    Origem();
    origem.Disconnect();
    destino.Disconnect();
    const apoio::Saida s = apoio::RodaPrograma(
        {QStringLiteral("--origem"), caminhoOrigem_, QStringLiteral("--destino"), caminhoDestino_,
         QStringLiteral("--familias"), QStringLiteral("fabricantes,gruposprodutos,produtos")});
    const QString erros = s.linhasDeErro.join(u'\n');
    EXPECT_EQ(s.codigo, 0) << erros.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral("Conversão concluída com sucesso!"))) << erros.toStdString();
    EXPECT_EQ(Duraveis(kProdutos), kProdutosDoExemplo);
}

}  // namespace
