// The product writer's setter rules and its reset, as tables of cases. No statement runs here: the
// writer only needs a connection object to exist.

#include <gtest/gtest.h>

#include <QString>
#include <functional>

#include "db/Connection.h"
#include "platform/FormatSettings.h"
#include "products/CompProd.h"
#include "products/Produto.h"
#include "products/ProdutoDetalhe.h"
#include "support/ImpressaoQt.h"

namespace {

// Feeds text through the product writer's setters and compares what the matching getters return,
// then checks a new writer's defaults, what its reset keeps, and how writers behave under other
// date formats. The table test sends its rows through the one writer the fixture holds, so a row
// also shows that a new value replaces the one before it. Members are built in the order written:
// the format scope comes first and is destroyed last, and the connection outlives the writer that
// was given it. The last test does without the fixture because it has to choose the date format
// before a product writer exists.
class RegrasDoProduto : public ::testing::Test {
protected:
    platform::ScopedFormats formatos;
    db::Connection banco;
    TConverteProduto produto{banco};
};

// One row of the table: `define` passes `entrada` to a setter, `le` reads the property back, and
// the result must equal `esperado`. The two are held as std::function because each lambda has its
// own type, and the rows must share one.
struct CasoRegra {
    const char* nome;
    std::function<void(TConverteProduto&, const QString&)> define;
    std::function<QString(const TConverteProduto&)> le;
    QString entrada;
    QString esperado;
};

// Expands to two lambdas with a comma between them, so one PROP fills both `define` and `le` in a
// row's braces. Setter and getter are named separately because their names don't always match:
// SetFCodFabric pairs with CodFabric, setCodVolume with CodVolume.
#define PROP(Set, Get) \
    [](TConverteProduto& p, const QString& v) { p.Set(v); }, [](const TConverteProduto& p) { return p.Get(); }

// Sixty characters: 44 of text, 6 blanks, 10 more. A cut at 50 falls right after the blanks, so
// cutting and then trimming leaves 44, while cutting alone leaves 50 with the blanks still at the
// end. Changing any of the three lengths breaks the rows that use left(44) and left(50).
const QString k60 = QStringLiteral("Parafuso sextavado de aco inox com porca e a") +  // 44 characters
                    QStringLiteral("      ") + QStringLiteral("Z123456789");
// Here the text is 42 characters and then come 8 blanks, one from the first literal and seven from
// the second, up to position 50. Cut and trimmed, it gives 42.
const QString k60Branco44 = QStringLiteral("Parafuso sextavado de aco inox com porca e ") +  // 42 + a blank
                            QStringLiteral("       ") + QStringLiteral("Z123456789");

// The order of trimming, cutting and filling differs between properties, and the inputs are picked
// so that another order would give another result. For " 12 3456" as product code, trimming leaves
// seven characters and the cut keeps "12 345"; cutting first would have left "12 34".
TEST_F(RegrasDoProduto, CadaRegraGuardaOQueDiz) {
    // Blank input has its own outcome per property. Three blanks become "000000" as a product code
    // but empty as a group code, and two blanks as a subgroup code become "0  ", because that
    // setter treats only the empty text as empty. A trim before a cut isn't repeated after it: the
    // 25-character manufacturer reference keeps a blank as its 20th character.
    const CasoRegra casos[] = {
        // product code: trimmed, first 6, zero-filled
        {"codigo com brancos", PROP(SetCodProd, CodProd), QStringLiteral("  123 "), QStringLiteral("000123")},
        {"codigo de 7", PROP(SetCodProd, CodProd), QStringLiteral("1234567"), QStringLiteral("123456")},
        {"codigo vazio", PROP(SetCodProd, CodProd), QString(), QStringLiteral("000000")},
        {"codigo brancos", PROP(SetCodProd, CodProd), QStringLiteral("   "), QStringLiteral("000000")},
        {"codigo branco interno", PROP(SetCodProd, CodProd), QStringLiteral(" 12 3456"),
         QStringLiteral("12 345")},
        // group code: blank test trimmed, last three untrimmed
        {"grupo 7", PROP(SetCodGrupo, CodGrupo), QStringLiteral("7"), QStringLiteral("007")},
        {"grupo 0012", PROP(SetCodGrupo, CodGrupo), QStringLiteral("0012"), QStringLiteral("012")},
        {"grupo 0012 branco", PROP(SetCodGrupo, CodGrupo), QStringLiteral("0012 "), QStringLiteral("12 ")},
        {"grupo tres brancos", PROP(SetCodGrupo, CodGrupo), QStringLiteral("   "), QString()},
        {"grupo branco 7", PROP(SetCodGrupo, CodGrupo), QStringLiteral(" 7"), QStringLiteral("0 7")},
        // subgroup code: only the empty text is empty, no trimming
        {"subgrupo 05", PROP(SetCodSubGrupo, CodSubGrupo), QStringLiteral("05"), QStringLiteral("005")},
        {"subgrupo vazio", PROP(SetCodSubGrupo, CodSubGrupo), QString(), QString()},
        {"subgrupo brancos", PROP(SetCodSubGrupo, CodSubGrupo), QStringLiteral("  "), QStringLiteral("0  ")},
        {"subgrupo ab", PROP(SetCodSubGrupo, CodSubGrupo), QStringLiteral("ab"), QStringLiteral("0ab")},
        {"subgrupo 12345", PROP(SetCodSubGrupo, CodSubGrupo), QStringLiteral("12345"), QStringLiteral("345")},
        // fiscal class: blank test trimmed, zero-filled untrimmed and uncut
        {"clasfis 12345", PROP(SetCodClasFis, CodClasFis), QStringLiteral("12345"), QStringLiteral("12345")},
        {"clasfis branco 12", PROP(SetCodClasFis, CodClasFis), QStringLiteral(" 12"), QStringLiteral("0 12")},
        {"clasfis 7", PROP(SetCodClasFis, CodClasFis), QStringLiteral("7"), QStringLiteral("0007")},
        {"clasfis brancos", PROP(SetCodClasFis, CodClasFis), QStringLiteral("  "), QString()},
        // manufacturer: trimmed, first 5, zero-filled
        {"fabricante 123456", PROP(SetFCodFabric, CodFabric), QStringLiteral("123456"),
         QStringLiteral("12345")},
        {"fabricante 12", PROP(SetFCodFabric, CodFabric), QStringLiteral(" 12 "), QStringLiteral("00012")},
        {"fabricante branco interno", PROP(SetFCodFabric, CodFabric), QStringLiteral(" 1 2  3"),
         QStringLiteral("1 2  ")},
        {"fabricante brancos", PROP(SetFCodFabric, CodFabric), QStringLiteral("  "), QString()},
        // code N: trimmed, zero-filled, never cut
        {"tributo 41", PROP(SetCodTribut00, CodTribut00), QStringLiteral("41"), QStringLiteral("041")},
        {"tributo 01 brancos", PROP(SetCodTribut01, CodTribut01), QStringLiteral(" 5 "),
         QStringLiteral("005")},
        {"tributo 02 longo", PROP(SetCodTribut02, CodTribut02), QStringLiteral("12345"),
         QStringLiteral("12345")},
        {"tributo 03 branco", PROP(SetCodTribut03, CodTribut03), QStringLiteral("   "), QString()},
        {"tributo diversos", PROP(SetCodTributDiversos, CodTributDiversos), QStringLiteral("9"),
         QStringLiteral("009")},
        {"fornecedor 1234567", PROP(SetPrincipalFornecedor, PrincipalFornecedor), QStringLiteral("1234567"),
         QStringLiteral("1234567")},
        {"fornecedor 12", PROP(SetPrincipalFornecedor, PrincipalFornecedor), QStringLiteral(" 12"),
         QStringLiteral("000012")},
        // cut 50, then trim
        {"descricao 60", PROP(SetDescricao, Descricao), k60, k60.left(44)},
        {"descricao branco 43", PROP(SetDescricao, Descricao), k60Branco44, k60Branco44.left(42)},
        {"descricao brancos a frente", PROP(SetDescricao, Descricao), QStringLiteral("  Prego "),
         QStringLiteral("Prego")},
        // cut only
        {"descricao2 60", PROP(SetDescricao2, Descricao2), k60, k60.left(50)},
        {"descricao3 brancos", PROP(SetDescricao3, Descricao3), QStringLiteral(" a "), QStringLiteral(" a ")},
        {"referencia 25", PROP(SetReferencia, Referencia), QStringLiteral(" 123456789012345678901234"),
         QStringLiteral(" 1234567890123456789")},
        {"unidade entrada", PROP(SetUnidEntrada, UnidEntrada), QStringLiteral("PACOTE1X"),
         QStringLiteral("PACOTE")},
        {"unidade saida", PROP(SetUnidSaida, UnidSaida), QStringLiteral(" CX"), QStringLiteral(" CX")},
        {"familia", PROP(SetCodFamilia, CodFamilia), QStringLiteral("123"), QStringLiteral("12")},
        {"tipo produto", PROP(SetCodTipoProduto, CodTipoProduto), QStringLiteral("003"),
         QStringLiteral("00")},
        {"descricao preco", PROP(SetDescricaoPreco, DescricaoPreco), QStringLiteral("Preco a vista"),
         QStringLiteral("Preco a vi")},
        {"descricao preco 4", PROP(SetDescricaoPreco4, DescricaoPreco4), QStringLiteral("Atacado grande"),
         QStringLiteral("Atacado gr")},
        {"local", PROP(SetCodLocal, CodLocal), QStringLiteral("123456789"), QStringLiteral("12345678")},
        {"ativado SIM", PROP(SetAtivado, Ativado), QStringLiteral("SIM"), QStringLiteral("S")},
        {"tipo entrega", PROP(setTipoEntrega, TipoEntrega), QStringLiteral("RE"), QStringLiteral("R")},
        {"volume", PROP(setCodVolume, CodVolume), QStringLiteral("CX12"), QStringLiteral("CX1")},
        {"cfop fora", PROP(SetCFOPForaUF, CFOPForaUF), QStringLiteral("6.102"), QStringLiteral("6.10")},
        {"cfop dentro", PROP(SetCFOPDentroUF, CFOPDentroUF), QStringLiteral("51020"), QStringLiteral("5102")},
        // trim, then cut
        {"ref fabricante", PROP(SetRefFabricante, RefFabricante), QStringLiteral("   PS-10 "),
         QStringLiteral("PS-10")},
        {"ref fabricante 25", PROP(SetRefFabricante, RefFabricante),
         QStringLiteral("  1234567890123456789 12345"), QStringLiteral("1234567890123456789 ")},
        {"livre 1", PROP(SetCampoLivre1, CampoLivre1), QStringLiteral(" x "), QStringLiteral("x")},
        {"livre 3", PROP(SetCampoLivre3, CampoLivre3), QStringLiteral("\t") + k60, k60.left(50)},
        {"embalagem", PROP(SetEmbalagem, Embalagem), QStringLiteral("  Caixa com 12 unidades"),
         QStringLiteral("Caixa com 12 un")},
        // plain
        {"observacao", PROP(SetObservacao, Observacao), QStringLiteral(" livre "), QStringLiteral(" livre ")},
        {"tipo prod", PROP(SetTipoProd, TipoProd), QStringLiteral("PR"), QStringLiteral("PR")},
        {"cadastro", PROP(SetDt_Cadastro, Dt_Cadastro), QStringLiteral("qualquer"),
         QStringLiteral("qualquer")},
    };
    for (const CasoRegra& c : casos) {
        c.define(produto, c.entrada);
        // All rows fail at this same source line, so the row's name is what tells them apart.
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
        EXPECT_EQ(c.le(produto), c.esperado) << c.nome;
    }
}

// A new writer is not all blank: the code is already filled to six zeros, both units are "UN", and
// the three dates hold 1 January 1900 instead of zero. Description and group code do start empty.
TEST_F(RegrasDoProduto, UmEscritorNovoTemOsPadroesEACriacaoFixaODiaMesAno) {
    EXPECT_EQ(platform::Formats().shortDateFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(produto.CodProd(), QStringLiteral("000000"));
    EXPECT_EQ(produto.UnidEntrada(), QStringLiteral("UN"));
    EXPECT_EQ(produto.UnidSaida(), QStringLiteral("UN"));
    EXPECT_EQ(produto.Ativado(), QStringLiteral("S"));
    EXPECT_EQ(produto.TipoProd(), QStringLiteral("R"));
    EXPECT_EQ(produto.ProdBloqueado(), QStringLiteral("N"));
    const double umDeJaneiro = platform::EncodeDate(1900, 1, 1);
    EXPECT_EQ(produto.Data_Ult_Ent(), umDeJaneiro);
    EXPECT_EQ(produto.Data_Ult_Rea(), umDeJaneiro);
    EXPECT_EQ(produto.Data_Ult_Alteracao(), umDeJaneiro);
    EXPECT_EQ(produto.Descricao(), QString());
    EXPECT_EQ(produto.CodGrupo(), QString());
    EXPECT_EQ(produto.Preco(), 0);
    EXPECT_EQ(produto.Grade(), 0);
}

// The four kept values are PercPerda, Pr_Ult_Ent1, DescontoMaximo and MultiplicaDivide. Code that
// reuses one writer for several products must set these again for each, or the previous product's
// values carry over.
TEST_F(RegrasDoProduto, AZeragemGuardaAsQuatroQueDeveGuardar) {
    // Every value set here differs from what the reset should leave, so a property the reset
    // skipped would show up below. A code of "77", for instance, is held as "000077" and must
    // return to "000000".
    produto.SetPercPerda(5);
    produto.SetPr_Ult_Ent1(7.5);
    produto.SetDescontoMaximo(3);
    produto.setMultiplicaDivide(QStringLiteral("M"));
    produto.SetCodProd(QStringLiteral("77"));
    produto.SetDescricao(QStringLiteral("Prego"));
    produto.SetFracionado(QStringLiteral("S"));
    produto.SetUnidEntrada(QStringLiteral("CX"));
    produto.SetAtivado(QStringLiteral("N"));
    produto.SetPreco(9.9);
    produto.setLucro2(1);
    produto.SetAliqIss(2);
    produto.SetGrade(4);
    produto.SetDiasEstMaximo(30);
    produto.SetData_Ult_Ent(platform::EncodeDate(2015, 2, 3));
    produto.LimpaVariavel();

    EXPECT_EQ(produto.PercPerda(), 5);
    EXPECT_EQ(produto.Pr_Ult_Ent1(), 7.5);
    EXPECT_EQ(produto.DescontoMaximo(), 3);
    EXPECT_EQ(produto.MultiplicaDivide(), QStringLiteral("M"));
    EXPECT_EQ(produto.CodProd(), QStringLiteral("000000"));
    EXPECT_EQ(produto.Descricao(), QString());
    // Fracionado goes back to empty, not to "N", whereas the units and Ativado return to their
    // non-empty defaults.
    EXPECT_EQ(produto.Fracionado(), QString());
    EXPECT_EQ(produto.UnidEntrada(), QStringLiteral("UN"));
    EXPECT_EQ(produto.Ativado(), QStringLiteral("S"));
    EXPECT_EQ(produto.Preco(), 0);
    EXPECT_EQ(produto.Lucro2(), 0);
    EXPECT_EQ(produto.AliqIss(), 0);
    EXPECT_EQ(produto.Grade(), 0);
    EXPECT_EQ(produto.DiasEstMaximo(), 0);
    EXPECT_EQ(produto.Data_Ult_Ent(), TConverteProduto::DataVazia());
}

TEST_F(RegrasDoProduto, ODiaSemDataNaoDependeDoSeparadorDaMaquina) {
    // Reading "01/01/1900" would fail where the date separator is not a slash.
    platform::FormatSettings traco;
    traco.dateSeparator = QLatin1Char('-');
    // The dash must be in force before `outro` is built, since its dates are set during
    // construction. The fixture's own writer was made earlier and would prove nothing here.
    platform::ScopedFormats comTraco(traco);
    TConverteProduto outro(banco);
    EXPECT_EQ(outro.Data_Ult_Rea(), platform::EncodeDate(1900, 1, 1));
}

// The stock writer fills its code to six places but neither trims nor cuts it, unlike the product
// writer. Given "1234567", the product holds "123456" and the stock row "1234567", so the two
// match only if the stock writer receives the code as the product already holds it.
TEST(RegrasDoEstoqueEDoDetalhe, CodigoDoEstoqueEncheSemCortarEODetalheNaoMudaODiaMesAno) {
    platform::ScopedFormats formatos;
    platform::Formats().shortDateFormat = QStringLiteral("mm/dd/yyyy");
    db::Connection banco;
    TConverteCompProd estoque(banco);
    // " 1" has two characters, so four zeros go in front of the blank and give "0000 1". Empty
    // input is filled as well, to "000000".
    const struct {
        const char* entrada;
        const char* esperado;
    } casos[] = {{"", "000000"}, {"12", "000012"}, {"1234567", "1234567"}, {" 1", "0000 1"}};
    for (const auto& c : casos) {
        estoque.SetCodProd(QLatin1String(c.entrada));
        EXPECT_EQ(estoque.CodProd(), QLatin1String(c.esperado)) << c.entrada;
    }
    EXPECT_EQ(platform::Formats().shortDateFormat, QStringLiteral("mm/dd/yyyy"));
    // The machine's month-first form outlives the writers: a later run in the same process reads
    // dates as the first one did.
    TConverteProdutoDetalhe detalhe(banco);
    // Building a product writer under a month-first format leaves that format alone, as the stock
    // and detail writers do.
    TConverteProduto produto(banco);
    EXPECT_EQ(platform::Formats().shortDateFormat, QStringLiteral("mm/dd/yyyy"));
    // The day and month are both 12 or less, so either reading would be a valid date. Only the
    // comparison with 2 March, and not 3 February, shows that month-first is still in use.
    EXPECT_EQ(platform::StrToDate(QStringLiteral("03/02/2015")), platform::EncodeDate(2015, 3, 2));
}

}  // namespace
