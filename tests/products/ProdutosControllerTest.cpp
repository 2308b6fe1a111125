// The product family on real origin and destination databases: the mapping of one origin row, the
// group found in the form the group family stores it, blank and missing codes, prices, and a repeated
// product code ending the run with what the commit points made durable.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "ProdutosFixture.h"
#include "catalogue/GruposProdutosController.h"
#include "catalogue/SubGruposProdutosController.h"
#include "platform/MessageBoxes.h"
#include "platform/FormatSettings.h"
#include "products/Produto.h"
#include "products/ProdutosController.h"
#include "toolkit/RelatorioExecucao.h"
#include "toolkit/classConversao.h"

namespace produtos {
namespace {

// Runs the product conversion from an origin database into a destination and compares the rows,
// messages and progress texts it leaves. Each test fills the origin with groups, brands and
// products, calls Converte, and reads the destination back as lines of columns joined by "|".
// Groups, manufacturers and fiscal classes that a product refers to are looked up and, where
// needed, created during the same run. Tests that check agreement with the group and subgroup
// families run those first, because their rows must already be there to be found. Linhas serves
// for ordinary reads, and Duraveis where the point is what was committed.
class Migracao : public ProdutosFixture {
protected:
    void Converte() { TProdutosController().PreencheDadosProdutos(origem, destino, barra, progresso); }
    // The product writers fix the short date format for the process.
    platform::ScopedFormats formatos;
};

// One product goes through all the tables. The first four characters of "000107" are the key of
// origin group "0001", which becomes 001, and the remaining "07" becomes subgroup 007. The group
// family isn't run here, so the conversion itself adds FERRAGENS.
TEST_F(Migracao, OExemploDoParafusoDeUmaPontaAOutra) {
    Grupos({{QStringLiteral("0001"), 1, QStringLiteral("Ferragens")},
            {QStringLiteral("000107"), 2, QStringLiteral("Parafusos")}});
    MarcasComCodigo({{QStringLiteral("12"), QStringLiteral("Tramela")}});
    // The missing value is the second price, which arrives as 0. The origin row has a single unit,
    // "PC", and it fills both the entry and the exit unit of the product.
    LinhaProduto parafuso{QStringLiteral("123"),    QStringLiteral("Parafuso sextavado"),
                          QStringLiteral("000107"), QStringLiteral("12"),
                          QStringLiteral("1.5"),    std::nullopt,
                          QStringLiteral("PC"),     QStringLiteral("73181500"),
                          QStringLiteral("PS-10"),  QStringLiteral("7891234567895")};
    Produtos({parafuso});

    Converte();

    EXPECT_EQ(Linhas(kProdutos),
              QStringList{QStringLiteral("000123|Parafuso sextavado|7891234567895|PS-10|001|007|"
                                         "00001|041|PC|PC|0001|R|S|00|N")});
    EXPECT_EQ(Linhas(QStringLiteral("SELECT PRECO || '|' || PRECO2 AS L FROM PRODUTO")),
              QStringList{QStringLiteral("1.500000000000000|0.000000000000000")});
    EXPECT_EQ(Linhas(catalogo::kGrupos), QStringList{QStringLiteral("001|FERRAGENS|0|0")});
    // The manufacturer gets a new number in the destination: origin brand "12" becomes 00001, and
    // that is the code the product row carries. Origin brand codes can't be used to look up
    // destination rows.
    EXPECT_EQ(Linhas(catalogo::kFabricantes), QStringList{QStringLiteral("00001|TRAMELA")});
    // The product holds the class number 0001, and the fiscal code itself is stored once in
    // CLASFISC.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCLASFIS || '|' || CODIGONCM AS L FROM CLASFISC")),
              QStringList{QStringLiteral("0001|73181500")});
    EXPECT_EQ(
        Linhas(QStringLiteral("SELECT CODPROD || '|' || CODEMPRESA || '|' || CODGRADE AS L FROM COMPPROD")),
        QStringList{QStringLiteral("000123|00|0000")});
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODPROD AS L FROM PRODUTODETALHE")),
              QStringList{QStringLiteral("000123")});
    // Each table being emptied is named while it is, then the label is put back.
    EXPECT_EQ(progresso.textos,
              (QStringList{QStringLiteral("Esvaziando PRODUTO..."), QString(),
                           QStringLiteral("Esvaziando COMPPROD..."), QString(),
                           QStringLiteral("Esvaziando PRODUTODETALHE..."), QString(),
                           QStringLiteral("Convertendo Produtos - Registro 1 de 1"), QString()}));
    // The bar is put back to zero when the run ends, so these values say nothing about how far it
    // got.
    EXPECT_EQ(barra.max, 0);
    EXPECT_EQ(barra.position, 0);
}

// Groups are matched by description, so the conversion must shape the origin text exactly as the
// group family does before it looks it up. Searching for the raw "  Ferragens " would miss the
// stored FERRAGENS and file the product under a second group.
TEST_F(Migracao, OGrupoEAchadoComoAFamiliaDeGruposOGravou) {
    // Legacy descriptions with blanks around them, and one longer than 30 characters.
    Grupos({{QStringLiteral("0001"), 1, QStringLiteral("  Ferragens ")},
            {QStringLiteral("0002"), 1, QStringLiteral(" Materiais eletricos e hidraulicos em geral")}});
    Produtos({{QStringLiteral("1"), QStringLiteral("Prego"), QStringLiteral("0001"), std::nullopt},
              {QStringLiteral("2"), QStringLiteral("Cano"), QStringLiteral("0002"), std::nullopt}});
    TClassPreencheDadosGruposProdutos().PreencheDadosGruposProdutos(origem, destino, barra, progresso);
    const QStringList grupos = Linhas(catalogo::kGrupos);
    // Without two groups to begin with, the later comparison of the list before and after could
    // pass on empty lists.
    ASSERT_EQ(grupos.size(), 2);

    Converte();

    // No group was added: each product is filed under the group the group family wrote.
    EXPECT_EQ(Linhas(catalogo::kGrupos), grupos);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODPROD || '|' || CODGRUPO AS L FROM PRODUTO ORDER BY CODPROD")),
              (QStringList{QStringLiteral("000001|001"), QStringLiteral("000002|002")}));
    // The description is trimmed, cut to 30 characters and put in capitals, in that order for the
    // trim and the cut. The last case has 29 digits and a blank before the X, so the cut leaves
    // that blank at the end. Only unaccented letters change: "ação" becomes "AçãO".
    const struct {
        const char* descricao;
        const char* gravada;
    } casos[] = {{"  Ferragens ", "FERRAGENS"},
                 {" Materiais eletricos e hidraulicos", "MATERIAIS ELETRICOS E HIDRAULI"},
                 {"\tabc\n", "ABC"},
                 {"ação", "AçãO"},
                 {"", ""},
                 {"12345678901234567890123456789 X", "12345678901234567890123456789 "}};
    for (const auto& c : casos)
        EXPECT_EQ(TConversao::FDescricaoGrupo(QString::fromUtf8(c.descricao)), QString::fromUtf8(c.gravada))
            << c.descricao;
}

// Each product carries one kind of damaged reference, and its own number identifies the case in
// both the stored rows and the report. A reference that can't be resolved leaves its column empty
// while the product is still written.
TEST_F(Migracao, CodigosDeGrupoEMarcaEmBrancoFaltandoOuCurtos) {
    // The keys "0001" and " 001" differ only in the leading blank and stand for two groups.
    // Product 5 belongs to the second, so trimming its group text before taking the first four
    // characters would file it under FERRAGENS.
    Grupos({{QStringLiteral("0001"), 1, QStringLiteral("Ferragens")},
            {QStringLiteral(" 001"), 1, QStringLiteral("Deslocado")},
            {QStringLiteral("000107"), 2, QStringLiteral("Parafusos")},
            {QStringLiteral(" 00107"), 2, QStringLiteral("Deslocados")}});
    MarcasComCodigo({{QStringLiteral("1"), QStringLiteral("Tramela")}});
    Produtos({
        {QStringLiteral("1"), QStringLiteral("Sem grupo"), QStringLiteral("   "), QStringLiteral("  ")},
        {QStringLiteral("2"), QStringLiteral("Grupo curto"), QStringLiteral("0001"), QStringLiteral("1")},
        {QStringLiteral("3"), QStringLiteral("Subgrupo sem origem"), QStringLiteral("0001ab"), std::nullopt},
        {QStringLiteral("4"), QStringLiteral("Brancos ao fim"), QStringLiteral("000107  "), std::nullopt},
        {QStringLiteral("5"), QStringLiteral("Branco a frente"), QStringLiteral(" 00107"), std::nullopt},
        {QStringLiteral("6"), QStringLiteral("Grupo sem origem"), QStringLiteral("9999"),
         QStringLiteral("77")},
        {QStringLiteral("1234567"), QStringLiteral("Codigo longo"), std::nullopt, std::nullopt,
         QStringLiteral("2.75"), std::nullopt, QStringLiteral("PACOTE12")},
    });
    TRelatorioExecucao relatorio;
    // The installation has to be a named object: an unnamed one would be destroyed at the end of
    // this statement, before the conversion runs. It refers to `relatorio`, which is declared
    // first and so outlives it.
    const TRelatorioExecucao::Instalacao instalado(relatorio, {&origem, &destino});
    // The family is opened before Converte so that what the run reports has a family to go into.
    // The columns to check come from the writer itself.
    relatorio.IniciaFamilia(QStringLiteral("Produtos"), {QStringLiteral("PRODUTO"), QStringLiteral("CODPROD"),
                                                         QString(), TConverteProduto::ColunasVerificadas()});

    Converte();

    EXPECT_EQ(Linhas(QStringLiteral(
                  "SELECT CODPROD || '|' || CODGRUPO || '|' || CODSUBGRUPO || '|' || CODFABRIC || "
                  "'|' || UNIDADEENT || '|' || UNIDADESAIDA AS L FROM PRODUTO ORDER BY CODPROD")),
              (QStringList{QStringLiteral("000001||||UN|UN"), QStringLiteral("000002|001||00001|UN|UN"),
                           // The origin has no subgroup 0001ab: no subgroup code that no row has.
                           QStringLiteral("000003|001|||UN|UN"), QStringLiteral("000004|001|007||UN|UN"),
                           // The key " 001" is another origin group; the subgroup is taken after trimming.
                           QStringLiteral("000005|002|007||UN|UN"),
                           // No origin group nor brand: neither a group with an empty description nor a
                           // manufacturer is made up.
                           QStringLiteral("000006||||UN|UN"), QStringLiteral("123456||||PACOTE|PACOTE")}));
    EXPECT_EQ(Linhas(catalogo::kGrupos),
              (QStringList{QStringLiteral("001|FERRAGENS|0|0"), QStringLiteral("002|DESLOCADO|0|0")}));
    EXPECT_EQ(Linhas(catalogo::kFabricantes), QStringList{QStringLiteral("00001|TRAMELA")});
    EXPECT_EQ(
        Linhas(QStringLiteral("SELECT PRECO || '|' || PRECO2 AS L FROM PRODUTO WHERE CODPROD = '123456'")),
        QStringList{QStringLiteral("2.750000000000000|0.000000000000000")});
    // Nothing changed in silence: each missing reference and each cut key is listed with its row.
    relatorio.EncerraFamilia(true);
    QStringList listados;
    // The three texts go into a single arg call, which fills %2 to %4 in one pass. Chained calls
    // would treat a percent mark inside a value as another place to fill.
    for (const OcorrenciaRelatorio& o : relatorio.Familias.front().Ocorrencias)
        listados << QStringLiteral("%1 %2|%3|%4").arg(o.Registro).arg(o.Coluna, o.Lido, o.Gravado);
    // Codes that were blank or absent in the origin, as in product 1, are not listed, nor are the
    // trailing blanks of product 4. The cut unit of product 7 feeds two columns but is listed
    // once, under UNIDADEENT.
    EXPECT_EQ(listados, (QStringList{QStringLiteral("3 PRODUTO.CODSUBGRUPO|0001ab|"),
                                     QStringLiteral("6 PRODUTO.CODGRUPO|9999|"),
                                     QStringLiteral("6 PRODUTO.CODFABRIC|77|"),
                                     QStringLiteral("7 PRODUTO.CODPROD|1234567|123456"),
                                     QStringLiteral("7 PRODUTO.UNIDADEENT|PACOTE12|PACOTE")}))
        << listados.join(QLatin1Char('\n')).toStdString();
}

// The product must build the subgroup code just as the subgroup family does: "ab" is put in
// capitals and filled to "0AB". The left join below prints <nenhum> for a product whose pair of
// codes has no SUBGRUP row, so a mismatch shows in the result instead of dropping the product.
TEST_F(Migracao, OProdutoApontaParaOSubgrupoQueAFamiliaDeSubgruposGravou) {
    // Subgroup codes with small letters, blanks after them, and a fiscal code as stores write it.
    Grupos({{QStringLiteral("0001"), 1, QStringLiteral("Ferragens")},
            {QStringLiteral("0001ab"), 2, QStringLiteral("Buchas")},
            {QStringLiteral("000107 "), 2, QStringLiteral("Parafusos")}});
    // The first two products differ in the blank after the group key and in the dots of the fiscal
    // code, yet must end with the same subgroup and class. The third has no fiscal code and keeps
    // an empty class.
    Produtos({{QStringLiteral("1"), QStringLiteral("Bucha 6"), QStringLiteral("0001ab"), std::nullopt,
               std::nullopt, std::nullopt, QStringLiteral("UN"), QStringLiteral("3926.90.90")},
              {QStringLiteral("2"), QStringLiteral("Bucha 8"), QStringLiteral("0001ab "), std::nullopt,
               std::nullopt, std::nullopt, QStringLiteral("UN"), QStringLiteral("39269090")},
              {QStringLiteral("3"), QStringLiteral("Parafuso"), QStringLiteral("000107"), std::nullopt}});
    // Groups go before subgroups, and both before the products, since a subgroup row carries its
    // group's code and a product carries both.
    TClassPreencheDadosGruposProdutos().PreencheDadosGruposProdutos(origem, destino, barra, progresso);
    TSubGruposProdutosController().PreencheDadosSubGruposProdutos(origem, destino, barra, progresso);

    Converte();

    EXPECT_EQ(Linhas(catalogo::kSubGrupos),
              (QStringList{QStringLiteral("001|007|PARAFUSOS"), QStringLiteral("001|0AB|BUCHAS")}));
    // Every product's group and subgroup is a SUBGRUP row; both spellings of the fiscal code are one class.
    EXPECT_EQ(Linhas(QStringLiteral(
                  "SELECT P.CODPROD || '|' || P.CODSUBGRUPO || '|' || COALESCE(S.DESCRICAO, '<nenhum>') || '|' || "
                  "P.CODCLASFIS AS L FROM PRODUTO P LEFT JOIN SUBGRUP S ON S.CODGRUPO = P.CODGRUPO AND "
                  "S.CODSUBGRUPO = P.CODSUBGRUPO ORDER BY P.CODPROD")),
              (QStringList{QStringLiteral("000001|0AB|BUCHAS|0001"), QStringLiteral("000002|0AB|BUCHAS|0001"),
                           QStringLiteral("000003|007|PARAFUSOS|")}));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCLASFIS || '|' || CODIGONCM AS L FROM CLASFISC")),
              QStringList{QStringLiteral("0001|39269090")});
}

TEST_F(Migracao, UmFabricanteQueNaoPodeSerGravadoRecusaOProduto) {
    // The destination refuses one manufacturer: its product is not written pointing at a code no row
    // has, but refused with it (an error box, which the run counts and lists as a row not written).
    PreparaDestino({QStringLiteral("ALTER TABLE CADFABR ADD CONSTRAINT CK_SEM_ACME CHECK (DESCRICAO <> 'ACME')")});
    // The constraint names 'ACME' in capitals because manufacturer descriptions are stored that
    // way; a check against "Acme" would refuse nothing.
    MarcasComCodigo({{QStringLiteral("1"), QStringLiteral("Acme")}, {QStringLiteral("2"), QStringLiteral("Tramela")}});
    Produtos({{QStringLiteral("1"), QStringLiteral("Martelo"), std::nullopt, QStringLiteral("1")},
              {QStringLiteral("2"), QStringLiteral("Trinco"), std::nullopt, QStringLiteral("2")}});

    Converte();

    // The refused manufacturer uses up no number: Tramela, the second brand, still gets 00001.
    // Product 1 is missing from COMPPROD too, so no stock row is left without its product.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODPROD || '|' || CODFABRIC AS L FROM PRODUTO ORDER BY CODPROD")),
              QStringList{QStringLiteral("000002|00001")});
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODPROD AS L FROM COMPPROD")), QStringList{QStringLiteral("000002")});
    EXPECT_EQ(Linhas(catalogo::kFabricantes), QStringList{QStringLiteral("00001|TRAMELA")});
    // ASSERT is needed here because the lines below index both boxes. One failure gives two
    // messages: the lookup warns with the database's text, then the conversion reports the product
    // it skipped.
    ASSERT_EQ(caixas.shown.size(), 2u);
    EXPECT_EQ(caixas.shown[0].kind, platform::MessageKind::Warning);  // the lookup's own warning
    EXPECT_TRUE(caixas.shown[0].text.contains(QLatin1String("CK_SEM_ACME"))) << caixas.shown[0].text.toStdString();
    EXPECT_EQ(caixas.shown[1].kind, platform::MessageKind::Error);
    EXPECT_EQ(caixas.shown[1].text,
              QStringLiteral("Produtos: o produto 1 não foi gravado; a conversão continua. Motivo: o fabricante "
                             "'ACME' (CODMARCA 1) não pôde ser gravado em CADFABR."));
}

TEST_F(Migracao, PrecosChegamComoOsNumerosQueSao) {
    const struct {
        const char* base;
        const char* atacado;
        double preco;
        double preco2;
    } casos[] = {{"2.75", "2.75", 2.75, 2.75},
                 {"0.3", "0.1", 0.3, 0.1},
                 {"1234.5678", "1E-6", 1234.5678, 1e-6},
                 {"-3", "12345678.9", -3, 12345678.9}};
    std::vector<LinhaProduto> linhas;
    // Codes run from 1 to 4 and are zero-filled when stored, so ordering by CODPROD returns the
    // rows in the order of the table above.
    int n = 0;
    for (const auto& c : casos)
        linhas.push_back({QString::number(++n), QStringLiteral("x"), std::nullopt, std::nullopt,
                          QLatin1String(c.base), QLatin1String(c.atacado)});
    Produtos(linhas);
    {
        // The decimal comma is in force only while the conversion runs. The origin prices are
        // written with a point, so a conversion that read or wrote them through the machine's
        // format would go wrong here. The block ends before the results are read.
        platform::ScopedFormats virgula;
        platform::Formats().decimalSeparator = QLatin1Char(',');
        Converte();
    }
    db::Query q(destino);
    q.SetSQL(QStringLiteral("SELECT PRECO, PRECO2 FROM PRODUTO ORDER BY CODPROD"));
    q.Open();
    for (const auto& c : casos) {
        // Stops the test if a product is missing, before a field is read past the last row.
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(q.FieldFloat(QStringLiteral("PRECO")), c.preco) << c.base;
        EXPECT_EQ(q.FieldFloat(QStringLiteral("PRECO2")), c.preco2) << c.atacado;
        q.Next();
    }
}

// "1234567" and "1234568" are both cut to "123456", so the third product collides with the first.
// Its manufacturer already exists and brings no new commit, which leaves product 555 still pending
// when the error is thrown.
TEST_F(Migracao, UmCodigoRepetidoEncerraEGuardaOQueOsCommitsGuardaram) {
    MarcasComCodigo(
        {{QStringLiteral("1"), QStringLiteral("Tramela")}, {QStringLiteral("2"), QStringLiteral("Pado")}});
    PreparaDestino({QStringLiteral("INSERT INTO PRODUTO (CODPROD) VALUES ('OLD')")});
    Produtos({{QStringLiteral("1234567"), QStringLiteral("Primeiro"), std::nullopt, QStringLiteral("1")},
              {QStringLiteral("555"), QStringLiteral("Segundo"), std::nullopt, QStringLiteral("2")},
              {QStringLiteral("1234568"), QStringLiteral("Repetido"), std::nullopt, QStringLiteral("2")},
              {QStringLiteral("777"), QStringLiteral("Nunca"), std::nullopt, std::nullopt}});

    EXPECT_THROW(Converte(), db::DbError);
    // The error leaves the transaction open. Rolling it back discards what was written after the
    // last commit, so the reads below show just the durable part.
    destino.DefaultTransaction().Rollback();  // what the run does with the error

    // The second manufacturer's commit made the first product durable; the second was lost.
    EXPECT_EQ(Duraveis(kProdutos),
              QStringList{QStringLiteral("123456|Primeiro|||||00001|041|UN|UN||R|S|00|N")});
    EXPECT_EQ(Duraveis(QStringLiteral("SELECT CODPROD AS L FROM COMPPROD")),
              QStringList{QStringLiteral("123456")});
    EXPECT_EQ(Duraveis(QStringLiteral("SELECT CODPROD AS L FROM PRODUTODETALHE")),
              QStringList{QStringLiteral("123456")});
    // PADO stays although the product that called for it was lost: a manufacturer is committed
    // when it is created, before its product is written.
    EXPECT_EQ(Duraveis(catalogo::kFabricantes),
              (QStringList{QStringLiteral("00001|TRAMELA"), QStringLiteral("00002|PADO")}));
    // The label still names the third record, because the error leaves the run before the text is
    // cleared.
    EXPECT_EQ(progresso.Text(), QStringLiteral("Convertendo Produtos - Registro 3 de 4"));
}

// The tables are emptied even when there is nothing to put in them, and the emptying is committed
// by the run itself. No "Convertendo" text appears, but the label is still cleared once more at
// the end, which accounts for the two empty texts in a row.
TEST_F(Migracao, UmaOrigemVaziaSoEsvaziaAsTabelas) {
    PreparaDestino({QStringLiteral("INSERT INTO PRODUTO (CODPROD) VALUES ('000001')"),
                    QStringLiteral("INSERT INTO COMPPROD (CODPROD) VALUES ('000001')"),
                    QStringLiteral("INSERT INTO PRODUTODETALHE (CODPROD) VALUES ('000001')")});
    Converte();
    for (const char* tabela : {"PRODUTO", "COMPPROD", "PRODUTODETALHE"})
        EXPECT_EQ(Duraveis(QStringLiteral("SELECT COUNT(*) AS L FROM %1").arg(QLatin1String(tabela))),
                  QStringList{QStringLiteral("0")})
            << tabela;
    EXPECT_EQ(progresso.textos,
              (QStringList{QStringLiteral("Esvaziando PRODUTO..."), QString(),
                           QStringLiteral("Esvaziando COMPPROD..."), QString(),
                           QStringLiteral("Esvaziando PRODUTODETALHE..."), QString(), QString()}));
    EXPECT_EQ(barra.max, 0);
}

// Both lookups return the origin's text unchanged, with its blanks and small letters; shaping it
// for the destination happens elsewhere. An unknown code and a group whose description is null
// both give empty text, so a caller can't tell them apart by the result.
TEST_F(Migracao, AsDescricoesDaOrigemPorCodigo) {
    Grupos({{QStringLiteral("0001"), 1, QStringLiteral("Ferragens")},
            {QStringLiteral("0002"), 1, std::nullopt}});
    MarcasComCodigo({{QStringLiteral("MO"), QStringLiteral(" Moveis ")}});
    TProdutosController c;
    // Trailing blanks in a code don't prevent a match, but case does: "MO" finds the brand and
    // "mo" doesn't.
    const struct {
        const char* codigo;
        const char* grupo;
        const char* marca;
    } casos[] = {{"0001", "Ferragens", ""},
                 {"0001  ", "Ferragens", ""},
                 {"0002", "", ""},
                 {"MO", "", " Moveis "},
                 {"mo", "", ""},
                 {"", "", ""}};
    // Each code is tried in both lookups, which also shows that a group code isn't found among the
    // brands, nor a brand code among the groups.
    for (const auto& k : casos) {
        EXPECT_EQ(c.FDescGrupoAntigo(origem, QLatin1String(k.codigo)), QLatin1String(k.grupo)) << k.codigo;
        EXPECT_EQ(c.FRetornaDescMarcaAntiga(origem, QLatin1String(k.codigo)), QLatin1String(k.marca))
            << k.codigo;
    }
}

}  // namespace
}  // namespace produtos
