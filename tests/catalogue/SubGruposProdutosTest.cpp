// Product subgroups: the writer's column rules, the parent lookup in the origin, and the family on real
// databases with the codes the legacy data really holds.

#include <QString>
#include <QStringList>
#include <vector>

#include "CatalogoFixture.h"
#include "catalogue/GruposProdutosController.h"
#include "catalogue/SubGruposProdutos.h"
#include "catalogue/SubGruposProdutosController.h"
#include "platform/MessageBoxes.h"

namespace catalogo {
namespace {

using SubGruposProdutos = Catalogo;

TEST_F(SubGruposProdutos, DescricaoDoGrupoAntigoVemDaOrigem) {
    Grupos({{QStringLiteral("0001"), 1, QStringLiteral("Ferragens")},
            {QStringLiteral("0002"), 1, std::nullopt},
            {QStringLiteral(" 7"), 1, QStringLiteral(" Sete ")}});
    TSubGruposProdutosController c;
    const struct {
        const char* codigo;
        const char* descricao;
    } casos[] = {{"0001", "Ferragens"}, {"0002", ""}, {"0009", ""}, {" 7", " Sete "}, {"7", ""}};
    for (const auto& caso : casos)
        EXPECT_EQ(c.FDescGrupoAntigo(origem, QLatin1String(caso.codigo)), QLatin1String(caso.descricao))
            << caso.codigo;
}

TEST_F(SubGruposProdutos, ParafusosFicaSobFerragensComOCodigoDoGrupo) {
    Grupos({{QStringLiteral("0002"), 1, QStringLiteral("Tintas")},
            {QStringLiteral("0001"), 1, QStringLiteral("Ferragens")},
            {QStringLiteral("000107"), 2, QStringLiteral("Parafusos")},
            {QStringLiteral("000201"), 2, QStringLiteral("Esmaltes")}});

    TClassPreencheDadosGruposProdutos().PreencheDadosGruposProdutos(origem, destino, barra, progresso);
    TSubGruposProdutosController().PreencheDadosSubGruposProdutos(origem, destino, barra, progresso);

    EXPECT_EQ(Linhas(kSubGrupos),
              (QStringList{QStringLiteral("001|001|ESMALTES"), QStringLiteral("002|007|PARAFUSOS")}));
    // Both parents were found: no group was added.
    EXPECT_EQ(Linhas(kGrupos),
              (QStringList{QStringLiteral("001|TINTAS|0|0"), QStringLiteral("002|FERRAGENS|0|0")}));
    // The subgroup family's clearing committed the groups; the subgroups wait for the run's end.
    EXPECT_EQ(Duraveis(kGrupos).size(), 2);
    EXPECT_TRUE(Duraveis(kSubGrupos).isEmpty());
}

// One origin subgroup (with the origin groups it needs) against a destination that already holds the
// groups FERRAGENS (001), MADEIRAS (002) and GRUPO SETE (003), as the group family would leave them.
struct CasoSubGrupo {
    const char* nome;
    std::vector<LinhaGrupo> origem;
    QStringList subgrupos;      // SUBGRUP afterwards
    QStringList gruposCriados;  // GRUPROD rows added by the lookup
    const char* caixa = nullptr;  // the error box of a subgroup refused, if any
};

void PrintTo(const CasoSubGrupo& c, std::ostream* os) { *os << c.nome; }

const QStringList kGruposIniciais{QStringLiteral("001|FERRAGENS|0|0"), QStringLiteral("002|MADEIRAS|0|0"),
                                  QStringLiteral("003|GRUPO SETE|0|0")};

const LinhaGrupo kFerragens{QStringLiteral("0001"), 1, QStringLiteral("Ferragens")};

const CasoSubGrupo kCasosSubGrupo[] = {
    {"CodigoDeUmCaractereTemAChaveDoPaiDeUmCaractere",
     // The key "7" is the subgroup's own code, so the row is its own parent.
     {{QStringLiteral("7"), 2, QStringLiteral("Grupo Sete")}},
     {QStringLiteral("003|007|GRUPO SETE")},
     {}},
    {"LetrasMinusculasDoCodigoViramMaiusculas",
     {kFerragens, {QStringLiteral("0001ab"), 2, QStringLiteral("abracadeiras")}},
     {QStringLiteral("001|0AB|ABRACADEIRAS")},
     {}},
    {"BrancosAoFimNaoMudamOCodigo",
     {kFerragens, {QStringLiteral("000108  "), 2, QStringLiteral("Pregos")}},
     {QStringLiteral("001|008|PREGOS")},
     {}},
    {"BrancosAoInicioDeslocamAChaveDoPai",
     // The code is taken after trimming (09), the parent key before it (" 000").
     {kFerragens,
      {QStringLiteral(" 000"), 1, QStringLiteral("deslocado")},
      {QStringLiteral(" 000109"), 2, QStringLiteral("Buchas")}},
     {QStringLiteral("004|009|BUCHAS")},
     {QStringLiteral("004|DESLOCADO|0|0")}},
    {"PaiAusenteDaOrigemRecusaOSubgrupo",
     // No group is made up with an empty description: the subgroup is refused, named.
     {{QStringLiteral("000999"), 2, QStringLiteral("orfao")}, {QStringLiteral("0008"), 1, std::nullopt},
      {QStringLiteral("000801"), 2, QStringLiteral("sem pai descrito")}},
     {},
     {},
     "Subgrupos de produtos: o subgrupo 000999 não foi gravado; a conversão continua. Motivo: o grupo '0009' "
     "não existe na origem (EQGRUPO).\nSubgrupos de produtos: o subgrupo 000801 não foi gravado; a conversão "
     "continua. Motivo: o grupo '0008' não tem descrição na origem."},
    {"PaiAusenteDoDestinoECriadoNaHora",
     {{QStringLiteral("0003"), 1, QStringLiteral("ferramentas de corte")},
      {QStringLiteral("000301"), 2, QStringLiteral("Serras")}},
     {QStringLiteral("004|001|SERRAS")},
     {QStringLiteral("004|FERRAMENTAS DE CORTE|0|0")}},
    {"PaiComBrancosAchaOGrupoAparado",
     // The group family stored MADEIRAS trimmed; the parent is searched in that form, so no second
     // group is created.
     {{QStringLiteral("0002"), 1, QStringLiteral(" \tmadeiras  ")},
      {QStringLiteral("000205"), 2, QStringLiteral("Tabuas")}},
     {QStringLiteral("002|005|TABUAS")},
     {}},
    {"PaiComBrancosEDescricaoLongaCortadoDepoisDeAparado",
     // Trimmed first, then cut: the 30 characters are the group family's, not the blanks'.
     {{QStringLiteral("0004"), 1, QStringLiteral("   materiais eletricos e hidraulicos")},
      {QStringLiteral("000401"), 2, QStringLiteral("Fios")}},
     {QStringLiteral("004|001|FIOS")},
     {QStringLiteral("004|MATERIAIS ELETRICOS E HIDRAULI|0|0")}},
    {"PaiComDescricaoLongaEProcuradoPelosPrimeiros30",
     {{QStringLiteral("0004"), 1, QStringLiteral("materiais eletricos e hidraulicos")},
      {QStringLiteral("000401"), 2, QStringLiteral("Fios")}},
     {QStringLiteral("004|001|FIOS")},
     {QStringLiteral("004|MATERIAIS ELETRICOS E HIDRAULI|0|0")}},
    {"DescricoesNaoSaoAparadasMasSaoCortadas",
     {kFerragens,
      {QStringLiteral("000101"), 2, QStringLiteral("  parafusos  ")},
      {QStringLiteral("000102"), 2, std::nullopt},
      {QStringLiteral("000103"), 2, QStringLiteral("água e acessórios de instalação")},
      {QStringLiteral("000104"), 2, QStringLiteral("porcas e arruelas lisas e de pressao")}},
     {QStringLiteral("001|001|  PARAFUSOS  "), QStringLiteral("001|002|"),
      QStringLiteral("001|003|áGUA E ACESSóRIOS DE INSTALAçã"),
      QStringLiteral("001|004|PORCAS E ARRUELAS LISAS E DE P")},
     {}},
};

class SubGruposTabela : public Catalogo, public ::testing::WithParamInterface<CasoSubGrupo> {};

TEST_P(SubGruposTabela, GravaOSubgrupoSobOPaiCerto) {
    const CasoSubGrupo& caso = GetParam();
    PreparaDestino(
        {QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('001', 'FERRAGENS')"),
         QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('002', 'MADEIRAS')"),
         QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('003', 'GRUPO SETE')")});
    Grupos(caso.origem);

    TSubGruposProdutosController().PreencheDadosSubGruposProdutos(origem, destino, barra, progresso);

    EXPECT_EQ(Linhas(kSubGrupos), caso.subgrupos);
    EXPECT_EQ(Linhas(kGrupos), kGruposIniciais + caso.gruposCriados);
    QStringList erros;
    for (const auto& m : caixas.shown) {
        EXPECT_EQ(m.kind, platform::MessageKind::Error);
        erros << m.text;
    }
    EXPECT_EQ(erros.join(QLatin1Char('\n')), caso.caixa ? QString::fromUtf8(caso.caixa) : QString());
}

INSTANTIATE_TEST_SUITE_P(Casos, SubGruposTabela, ::testing::ValuesIn(kCasosSubGrupo),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(SubGruposProdutos, MesmoParDeCodigosTerminaAFamilia) {
    Grupos(
        {kFerragens,
         {QStringLiteral("000107"), 2, QStringLiteral("Parafusos")},
         {QStringLiteral("000207"), 2, QStringLiteral("sem pai")},
         {QStringLiteral("0001x07"), 2, QStringLiteral("Parafusos de novo")},  // parent 0001, code 07 again
         {QStringLiteral("000108"), 2, QStringLiteral("nunca gravado")}});
    PreparaDestino(
        {QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('001', 'FERRAGENS')"),
         QStringLiteral(
             "INSERT INTO SUBGRUP (CODGRUPO, CODSUBGRUPO, DESCRICAO) VALUES ('001', '099', 'X')")});

    try {
        TSubGruposProdutosController().PreencheDadosSubGruposProdutos(origem, destino, barra, progresso);
        FAIL() << "a repeated (codgrupo, codsubgrupo) pair must be refused";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("PK_SUBGRUP"))) << e.Message().toStdString();
    }
    EXPECT_EQ(progresso.textos.last(), QStringLiteral("Convertendo Subgrupos de produtos - Registro 3 de 4"));
    // The subgroup without a parent in the origin is refused on its own, and the family goes on.
    EXPECT_EQ(Linhas(kSubGrupos), QStringList{QStringLiteral("001|007|PARAFUSOS")});
    // The table was emptied for good before the rows were written.
    EXPECT_TRUE(Duraveis(kSubGrupos).isEmpty());
    ASSERT_EQ(caixas.shown.size(), 1u);
    EXPECT_TRUE(caixas.shown[0].text.startsWith(QStringLiteral("Subgrupos de produtos: o subgrupo 000207 não foi gravado")))
        << caixas.shown[0].text.toStdString();
}

TEST_F(SubGruposProdutos, PaisLembradosNaoSobrevivemAoGrupoReconvertido) {
    // Many subgroups under few parents, one of them twice under two codes with one description.
    Grupos({{QStringLiteral("0001"), 1, QStringLiteral("Ferragens")},
            {QStringLiteral("0002"), 1, QStringLiteral("Tintas")},
            {QStringLiteral("000101"), 2, QStringLiteral("Pregos")},
            {QStringLiteral("000201"), 2, QStringLiteral("Esmaltes")},
            {QStringLiteral("000102"), 2, QStringLiteral("Parafusos")},
            {QStringLiteral("000202"), 2, QStringLiteral("Vernizes")},
            {QStringLiteral("000103"), 2, QStringLiteral("Porcas")}});
    PreparaDestino({QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('500', 'TINTAS')")});

    // Subgroups first: TINTAS is found as 500, FERRAGENS created as 501.
    TSubGruposProdutosController().PreencheDadosSubGruposProdutos(origem, destino, barra, progresso);
    const QStringList antes{QStringLiteral("500|001|ESMALTES"), QStringLiteral("500|002|VERNIZES"),
                            QStringLiteral("501|001|PREGOS"), QStringLiteral("501|002|PARAFUSOS"),
                            QStringLiteral("501|003|PORCAS")};
    EXPECT_EQ(Linhas(kSubGrupos), antes);

    // The group family empties GRUPROD and numbers the groups afresh; the subgroups that follow on the
    // same connection find the new codes, not the ones remembered before.
    TClassPreencheDadosGruposProdutos().PreencheDadosGruposProdutos(origem, destino, barra, progresso);
    TSubGruposProdutosController().PreencheDadosSubGruposProdutos(origem, destino, barra, progresso);
    EXPECT_EQ(Linhas(kGrupos),
              (QStringList{QStringLiteral("001|FERRAGENS|0|0"), QStringLiteral("002|TINTAS|0|0")}));
    EXPECT_EQ(Linhas(kSubGrupos),
              (QStringList{QStringLiteral("001|001|PREGOS"), QStringLiteral("001|002|PARAFUSOS"),
                           QStringLiteral("001|003|PORCAS"), QStringLiteral("002|001|ESMALTES"),
                           QStringLiteral("002|002|VERNIZES")}));
    EXPECT_TRUE(caixas.shown.empty());
}

}  // namespace
}  // namespace catalogo
