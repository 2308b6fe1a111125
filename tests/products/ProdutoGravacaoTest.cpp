// The product, stock and detail writers against a real destination: what each statement stores, the
// date columns, numbers under a comma locale, the update's NULL and no-date values, a rejected insert,
// and the product's side writes.

#include <QString>
#include <QStringList>
#include <stdexcept>

#include "catalogue/CatalogoFixture.h"
#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "products/CompProd.h"
#include "products/Produto.h"
#include "products/ProdutoDetalhe.h"

namespace produtos {
namespace {

// A date column as year-month-day hour:minute, "<null>" for NULL.
QString Dia(const char* coluna) {
    const QString c = QLatin1String(coluna);
    // The single arg call fills each %1 with the same column name. A NULL date makes the whole
    // concatenation NULL, which COALESCE turns into '<null>'. The parts carry no leading zeros, so
    // 3 February 2015 at midnight reads "2015-2-3 0:0".
    return QStringLiteral(
               "COALESCE(EXTRACT(YEAR FROM %1) || '-' || EXTRACT(MONTH FROM %1) || '-' || "
               "EXTRACT(DAY FROM %1) || ' ' || EXTRACT(HOUR FROM %1) || ':' || "
               "EXTRACT(MINUTE FROM %1), '<null>')")
        .arg(c);
}

// Runs the writers against the fixture's destination and reads the stored rows back with SQL. The
// tests usually write inside an inner block where the comma settings are in force and read after
// it, so a number that picked up the locale's comma on its way into a statement shows up in the
// comparison.
class Gravacao : public catalogo::Catalogo {
protected:
    // The one value of column L of the statement.
    QString Um(const QString& sql) {
        // A row count other than one comes back as text such as "<0 linhas>", so a missing or
        // doubled row fails the comparison with a readable message and front() is not called on an
        // empty list.
        const QStringList l = Linhas(sql);
        return l.size() == 1 ? l.front() : QStringLiteral("<%1 linhas>").arg(l.size());
    }
    // The expression goes into the statement as it stands, so it can be a column, a concatenation
    // or the result of Dia. Both arguments are filled in one pass, so a percent sign in the
    // expression is not taken for a placeholder. The code must be in its stored form, padded to
    // six digits.
    QString DoProduto(const QString& expressao, const QString& codigo = QStringLiteral("000123")) {
        return Um(QStringLiteral("SELECT %1 AS L FROM PRODUTO WHERE CODPROD = '%2'").arg(expressao, codigo));
    }
    // Puts the process-wide formats back after each test, whatever the test did to them.
    platform::ScopedFormats formatos;
    // Only a value until a test hands it to a ScopedFormats; building it changes nothing in the
    // process.
    platform::FormatSettings virgula = [] {
        platform::FormatSettings f;
        f.decimalSeparator = QLatin1Char(',');
        f.dateSeparator = QLatin1Char('.');
        f.shortDateFormat = QStringLiteral("dd/mm/yyyy");
        return f;
    }();
};

// No setter is called before the insert, so the row shows the writer's own starting values. Its
// code is stored as 000000, which is the key the reads below use.
TEST_F(Gravacao, UmEscritorNovoGravaOsPadroesEmCadaColuna) {
    TConverteProduto produto(destino);
    EXPECT_TRUE(produto.ExecutaSql());

    const QStringList colunas =
        Linhas(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) AS L FROM RDB$RELATION_FIELDS "
                              "WHERE RDB$RELATION_NAME = 'PRODUTO' ORDER BY RDB$FIELD_POSITION"));
    // The loop takes its columns from the destination's catalogue, so a column added or dropped
    // stops the test here, before defaults are compared against a changed table.
    ASSERT_EQ(colunas.size(), 107);
    // Pairs of column and expected text. The column name with its '=' finds the pair, and
    // section(u'=', 1) takes what follows the first '='.
    const QStringList padroes{QStringLiteral("CODPROD=000000"), QStringLiteral("TIPOPROD=R"),
                              QStringLiteral("ATIVO=S"),        QStringLiteral("PRODBLOQUEADO=N"),
                              QStringLiteral("UNIDADEENT=UN"),  QStringLiteral("UNIDADESAIDA=UN")};
    for (const QString& coluna : colunas) {
        // The CASE keeps NULL and an empty string apart, and joining the value to '' makes text of
        // it whatever the column's type.
        const QString valor =
            DoProduto(QStringLiteral("CASE WHEN %1 IS NULL THEN '<null>' ELSE '' || %1 END").arg(coluna),
                      QStringLiteral("000000"));
        // Stays empty for varchar columns that have no listed default. The order of the branches
        // matters: the date prefixes and the listed defaults are settled before the column type
        // decides between "0" and empty.
        QString esperado;
        if (coluna.startsWith(QLatin1String("DT_")) || coluna.startsWith(QLatin1String("DATA_")))
            esperado = QStringLiteral("<null>");
        else if (!padroes.filter(coluna + u'=').isEmpty())
            esperado = padroes.filter(coluna + u'=').front().section(u'=', 1);
        else if (Um(QStringLiteral(
                        "SELECT F.RDB$FIELD_TYPE AS L FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
                        "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = 'PRODUTO' "
                        "AND R.RDB$FIELD_NAME = '%1'")
                        .arg(coluna)) != QLatin1String("37"))
            esperado = QStringLiteral("0");  // numbers and integers, not varchar
        // Numbers are read a second time without the join to text, because a double joined to text
        // comes back as 0.000000000000000 and would not equal "0".
        const QString numero = DoProduto(coluna, QStringLiteral("000000"));
        if (esperado == QLatin1String("0"))
            EXPECT_EQ(numero, esperado) << coluna.toStdString();
        else
            EXPECT_EQ(valor, esperado) << coluna.toStdString();
    }
}

TEST_F(Gravacao, NumerosComPontoAspasDobradasEDatasSoQuandoHa) {
    {
        // The comma is the decimal separator while both inserts are built; the block ends before
        // the values are read.
        platform::ScopedFormats comVirgula(virgula);
        TConverteProduto produto(destino);
        produto.SetCodProd(QStringLiteral("123"));
        produto.SetDescricao(QStringLiteral("Chave d'agua"));
        produto.SetPreco(1234.5);
        produto.SetPercPerda(0.000001);
        produto.SetDiasEstMinimo(-3);
        // 0.75 of a day is 18:00. The row is expected at 0:0, so the insert stores the day alone.
        produto.SetData_Ult_Ent(platform::EncodeDate(2015, 2, 3) + 0.75);
        produto.ExecutaSql();
        // A date on 1 January 1900 with a time of day is a date; its time is dropped.
        produto.SetCodProd(QStringLiteral("124"));
        // DataVazia() itself stands for "no date" and an insert stores it as NULL. Half a day more
        // makes the value differ from it, so 1900-1-1 is stored for this row.
        produto.SetData_Ult_Alteracao(TConverteProduto::DataVazia() + 0.5);
        produto.ExecutaSql();
    }
    EXPECT_EQ(DoProduto(QStringLiteral("DESCRICAO")), QStringLiteral("Chave d'agua"));
    EXPECT_EQ(DoProduto(QStringLiteral("PRECO")), QStringLiteral("1234.5"));
    // The exponent form shows that so small a value is neither rounded to zero nor written with a
    // comma.
    EXPECT_EQ(DoProduto(QStringLiteral("PERCPERDA")), QStringLiteral("1E-6"));
    EXPECT_EQ(DoProduto(QStringLiteral("DIASESTMINIMO")), QStringLiteral("-3"));
    EXPECT_EQ(DoProduto(Dia("DATA_ULT_ENT1")), QStringLiteral("2015-2-3 0:0"));
    EXPECT_EQ(DoProduto(Dia("DATA_ULT_REAJUSTE")), QStringLiteral("<null>"));
    EXPECT_EQ(DoProduto(Dia("DATA_ULT_ALTERACAO")), QStringLiteral("<null>"));
    EXPECT_EQ(DoProduto(Dia("DT_CADASTRO")), QStringLiteral("<null>"));
    EXPECT_EQ(DoProduto(Dia("DATA_ULT_ALTERACAO"), QStringLiteral("000124")), QStringLiteral("1900-1-1 0:0"));
    // The entry date was set for the first product only. A successful insert clears it, so the
    // second row has NULL.
    EXPECT_EQ(DoProduto(Dia("DATA_ULT_ENT1"), QStringLiteral("000124")), QStringLiteral("<null>"));
    // PercPerda is kept across the reset.
    EXPECT_EQ(DoProduto(QStringLiteral("PERCPERDA"), QStringLiteral("000124")), QStringLiteral("1E-6"));
}

TEST_F(Gravacao, ADataDeCadastroChegaComoODiaQueNomeia) {
    // A registration date in the writer's day/month/year format is the day it names whatever the
    // date separator; any other text goes as it stands.
    const struct {
        // The date separator in force while the case runs, which need not be the one in its text:
        // "25.12.2014" is tried under '/' and has to be understood all the same.
        char separador;
        const char* texto;
        const char* dia;
    } casos[] = {{'/', "03/02/2015", "2015-2-3 0:0"},   {'-', "03-02-2015", "2015-2-3 0:0"},
                 {'.', "03.02.2015", "2015-2-3 0:0"},   {'/', "2015-02-03", "2015-2-3 0:0"},
                 {'/', "25.12.2014", "2014-12-25 0:0"}, {'/', "13/01/2015", "2015-1-13 0:0"}};
    int n = 0;
    for (const auto& c : casos) {
        platform::FormatSettings f;
        f.dateSeparator = QLatin1Char(c.separador);
        platform::ScopedFormats escopo(f);
        TConverteProduto produto(destino);
        // Each case inserts its own row, under 1, 2, 3 and so on. The writer pads the code, so
        // StrZero has to build the same key, such as 000001, for the read.
        const QString codigo = QString::number(++n);
        produto.SetCodProd(codigo);
        produto.SetDt_Cadastro(QLatin1String(c.texto));
        produto.ExecutaSql();
        EXPECT_EQ(DoProduto(Dia("DT_CADASTRO"), TConversao::StrZero(codigo, 6)), QLatin1String(c.dia))
            << c.texto;
    }
    // A machine whose short date form is month first: the writer still reads day first, and leaves
    // the machine's form as it found it for whatever runs after it in the process.
    {
        platform::FormatSettings f;
        f.shortDateFormat = QStringLiteral("mm/dd/yyyy");
        platform::ScopedFormats escopo(f);
        TConverteProduto produto(destino);
        // Takes no part in the insert. It is built while the month-first form is in force, so the
        // check of shortDateFormat below covers the construction of both writers.
        TConverteProdutoDetalhe detalhe(destino);
        produto.SetCodProd(QStringLiteral("77"));
        produto.SetDt_Cadastro(QStringLiteral("03/02/2015"));
        produto.ExecutaSql();
        EXPECT_EQ(DoProduto(Dia("DT_CADASTRO"), QStringLiteral("000077")), QStringLiteral("2015-2-3 0:0"));
        EXPECT_EQ(platform::Formats().shortDateFormat, QStringLiteral("mm/dd/yyyy"));
    }
    // A text that is no date is the destination's to refuse.
    TConverteProduto produto(destino);
    // The setter stands outside the expectation: it must accept the text, and the error has to
    // come from ExecutaSql as a DbError.
    produto.SetDt_Cadastro(QStringLiteral("amanha"));
    EXPECT_THROW(produto.ExecutaSql(), db::DbError);
}

// Leading blanks and more than the column holds, stored: the properties that trim before they cut keep
// the column's full width of text, the description (cut, then trimmed) loses one character per blank.
TEST_F(Gravacao, BrancosAFrenteEOCorteNaOrdemDeCadaColuna) {
    // One row per property: the stored column, the setter as a member pointer, the column's width,
    // and whether the setter cuts before it trims.
    struct Coluna {
        const char* coluna;
        void (TConverteProduto::*define)(const QString&);
        int largura;
        bool cortaAntes;
    };
    const Coluna colunas[] = {
        {"REFFABRICANTE", &TConverteProduto::SetRefFabricante, 20, false},
        {"CAMPOLIVRE1", &TConverteProduto::SetCampoLivre1, 20, false},
        {"CAMPOLIVRE2", &TConverteProduto::SetCampoLivre2, 20, false},
        {"CAMPOLIVRE3", &TConverteProduto::SetCampoLivre3, 50, false},
        {"CAMPOLIVRE4", &TConverteProduto::SetCampoLivre4, 50, false},
        {"EMBALAGEM", &TConverteProduto::SetEmbalagem, 15, false},
        {"DESCRICAO", &TConverteProduto::SetDescricao, 50, true},
    };
    // Four characters: a space, a tab and two spaces. The tab makes sure that trimming takes more
    // than spaces.
    const QString brancos = QStringLiteral(" \t  ");
    TConverteProduto produto(destino);
    produto.SetCodProd(QStringLiteral("123"));
    QStringList nomes, esperado;
    for (const Coluna& c : colunas) {
        (produto.*c.define)(brancos + catalogo::SemRepetir(c.largura + 5));
        nomes << QStringLiteral("COALESCE(%1, '<null>')").arg(QLatin1String(c.coluna));
        // For a width of 20 the setter gets 4 blanks and 25 characters; trimmed and then cut, 20
        // remain. The description gets 4 and 55; cut to 50 and then trimmed, 46 remain. The
        // comparison needs the shorter SemRepetir text to be the beginning of the longer one.
        esperado << catalogo::SemRepetir(c.cortaAntes ? c.largura - brancos.size() : c.largura);
    }
    produto.ExecutaSql();
    // All seven columns come back as one joined text. The COALESCE around each keeps a single NULL
    // from turning the whole text into NULL.
    EXPECT_EQ(DoProduto(nomes.join(QStringLiteral(" || '|' || "))), esperado.join('|'));
}

TEST_F(Gravacao, AAtualizacaoAnulaOCadastroVazioEGravaOPrimeiroDe1900) {
    TConverteProduto produto(destino);
    produto.SetCodProd(QStringLiteral("123"));
    produto.SetDt_Cadastro(QStringLiteral("10/10/2010"));
    produto.SetData_Ult_Ent(platform::EncodeDate(2011, 11, 11));
    produto.SetAliqIss(7);
    produto.SetGrade(3);
    produto.SetDescricao(QStringLiteral("Antes"));
    produto.ExecutaSql();

    {
        platform::ScopedFormats comVirgula(virgula);
        // The insert has cleared the writer, so the code must be set again, and the dates and the
        // registration text are empty when the update runs.
        produto.SetCodProd(QStringLiteral("123"));
        produto.SetDescricao(QStringLiteral("Depois"));
        produto.SetPreco(10.25);
        produto.SetCodGeneroItem(QStringLiteral("07"));
        EXPECT_TRUE(produto.AtualizaProduto());
    }
    EXPECT_EQ(DoProduto(Dia("DT_CADASTRO")), QStringLiteral("<null>"));
    // The update writes the no-date value itself, 1 January 1900, where an insert stores NULL.
    // Only the registration date, which is held as text, becomes NULL when empty.
    EXPECT_EQ(DoProduto(Dia("DATA_ULT_ENT1")), QStringLiteral("1900-1-1 0:0"));
    EXPECT_EQ(DoProduto(Dia("DATA_ULT_REAJUSTE")), QStringLiteral("1900-1-1 0:0"));
    EXPECT_EQ(DoProduto(Dia("DATA_ULT_ALTERACAO")), QStringLiteral("1900-1-1 0:0"));
    EXPECT_EQ(DoProduto(QStringLiteral("DESCRICAO")), QStringLiteral("Depois"));
    EXPECT_EQ(DoProduto(QStringLiteral("PRECO")), QStringLiteral("10.25"));
    EXPECT_EQ(DoProduto(QStringLiteral("CODGENEROITEM")), QStringLiteral("07"));
    // The update leaves ALIQISS and GRADE alone.
    EXPECT_EQ(DoProduto(QStringLiteral("ALIQISS")), QStringLiteral("7"));
    EXPECT_EQ(DoProduto(QStringLiteral("GRADE")), QStringLiteral("3"));
    // A successful update clears the writer just as an insert does.
    EXPECT_EQ(produto.Descricao(), QString());

    // A code without a row changes nothing and is no error.
    produto.SetCodProd(QStringLiteral("999"));
    // True means that the statement ran, not that a row was found. The list below shows that no
    // row 000999 was inserted either.
    EXPECT_TRUE(produto.AtualizaProduto());
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODPROD AS L FROM PRODUTO")),
              QStringList{QStringLiteral("000123")});
}

TEST_F(Gravacao, UmaInsercaoRecusadaDeixaOsCamposComoEstavam) {
    TConverteProduto produto(destino);
    produto.SetCodProd(QStringLiteral("1"));
    produto.ExecutaSql();
    // "0001" and "1" are both padded to 000001, so the second insert repeats a code that is
    // already stored and the destination refuses it.
    produto.SetCodProd(QStringLiteral("0001"));
    produto.SetDescricao(QStringLiteral("Repetido"));
    produto.SetPreco(2.5);
    produto.SetData_Ult_Rea(platform::EncodeDate(2020, 5, 6));
    EXPECT_THROW(produto.ExecutaSql(), db::DbError);
    // The fields are cleared only after a successful insert. After a refusal the caller can still
    // read what was to be stored, with the code in its padded form.
    EXPECT_EQ(produto.CodProd(), QStringLiteral("000001"));
    EXPECT_EQ(produto.Descricao(), QStringLiteral("Repetido"));
    EXPECT_EQ(produto.Preco(), 2.5);
    EXPECT_EQ(produto.Data_Ult_Rea(), platform::EncodeDate(2020, 5, 6));
    // A text longer than its column is cut to the width the destination declares, not refused.
    produto.SetCodProd(QStringLiteral("2"));
    // One character more than the 100 the column holds. The description and price of the refused
    // insert are still set and go into this row too.
    produto.SetObservacao(QString(101, QLatin1Char('x')));
    produto.ExecutaSql();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT OBSERVACAO AS L FROM PRODUTO WHERE CODPROD = '000002'")),
              QStringList{QString(100, QLatin1Char('x'))});
}

// The eight are the reference, the maker's reference, the group, the main supplier and the four
// prices. The description is set as well, to show that this update leaves it out.
TEST_F(Gravacao, APrecoAtualizaOsOitoCamposEZeraOEscritor) {
    TConverteProduto produto(destino);
    produto.SetCodProd(QStringLiteral("123"));
    produto.SetDescricao(QStringLiteral("Fica"));
    produto.ExecutaSql();
    {
        platform::ScopedFormats comVirgula(virgula);
        produto.SetCodProd(QStringLiteral("123"));
        produto.SetReferencia(QStringLiteral("789"));
        produto.SetRefFabricante(QStringLiteral("PS-10"));
        // Group codes are padded to three digits and supplier codes to six: "4" is stored as 004
        // and "12" as 000012.
        produto.SetCodGrupo(QStringLiteral("4"));
        produto.SetPrincipalFornecedor(QStringLiteral("12"));
        produto.SetPreco(10.25);
        produto.SetPreco2(1);
        produto.SetPreco3(0.5);
        produto.SetPreco4(3);
        produto.SetDescricao(QStringLiteral("Nao vai"));
        EXPECT_TRUE(produto.AtualizaProdutoPreco());
    }
    EXPECT_EQ(DoProduto(QStringLiteral("REFERENCIA || '|' || REFFABRICANTE || '|' || CODGRUPO || '|' || "
                                       "PRINCIPALFORNEC || '|' || DESCRICAO")),
              QStringLiteral("789|PS-10|004|000012|Fica"));
    EXPECT_EQ(DoProduto(QStringLiteral("PRECO")), QStringLiteral("10.25"));
    EXPECT_EQ(DoProduto(QStringLiteral("PRECO3")), QStringLiteral("0.5"));
    // The price is back to 0 after the update, so the next call, for a code without a row, starts
    // from cleared values. It returns true and the table still has one row.
    EXPECT_EQ(produto.Preco(), 0);
    produto.SetCodProd(QStringLiteral("555"));
    EXPECT_TRUE(produto.AtualizaProdutoPreco());
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) AS L FROM PRODUTO")), QStringList{QStringLiteral("1")});
}

TEST_F(Gravacao, OControleDeSerieVaiATodasAsLinhasEConfirma) {
    // One row starts with 'N' and the other with NULL, so the test shows that the update depends
    // neither on the company nor on an earlier value.
    PreparaDestino({QStringLiteral("INSERT INTO PARAFAT (CODEMPRESA, CONTROLESERIE) VALUES ('00', 'N')"),
                    QStringLiteral("INSERT INTO PARAFAT (CODEMPRESA, CONTROLESERIE) VALUES ('01', NULL)")});
    TConverteProduto produto(destino);
    const QString sql =
        QStringLiteral("SELECT COALESCE(CONTROLESERIE, '<null>') AS L FROM PARAFAT ORDER BY CODEMPRESA");
    // Only the first letter of "Sim" reaches the column.
    produto.AtivaControleSerie(QStringLiteral("Sim"));
    EXPECT_EQ(Duraveis(sql), (QStringList{QStringLiteral("S"), QStringLiteral("S")}));
    produto.AtivaControleSerie(QString());
    // An empty text is stored as an empty value, not as NULL, which the COALESCE would show as
    // '<null>'.
    EXPECT_EQ(Duraveis(sql), (QStringList{QString(), QString()}));
}

TEST_F(Gravacao, RelacaoEInventarioSoComFornecedorECustoPositivo) {
    // Holds the clock at 14:24 on 4 March 2026 (0.6 of a day). The inventory date comes from this
    // clock, and its time is dropped.
    platform::ScopedClockPin hoje(platform::EncodeDate(2026, 3, 4) + 0.6);
    TConverteProduto produto(destino);
    produto.SetCodProd(QStringLiteral("42"));
    produto.SetDescricao(QStringLiteral("Segue"));

    // Without a supplier nothing is written: the query below finds only the row of the next call,
    // which the method itself marks as principal with 'S'.
    produto.GravaRelPrFo(QStringLiteral("000042"), QString(), QStringLiteral("X"));
    produto.GravaRelPrFo(QStringLiteral("000042"), QStringLiteral("000007"), QStringLiteral("FORN-1"));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODPROD || '|' || CODFORNEC || '|' || PRINCIPAL || '|' || "
                                    "CODPRODFORNEC AS L FROM RELPRFO")),
              QStringList{QStringLiteral("000042|000007|S|FORN-1")});

    produto.GravaInventa(QStringLiteral("999999"), 0);
    produto.GravaInventa(QStringLiteral("999999"), -1);
    {
        platform::ScopedFormats comVirgula(virgula);
        // The stored row carries 000042, the code set in the writer, and not the 999999 passed
        // here. The calls with a cost of 0 and -1 leave no row.
        produto.GravaInventa(QStringLiteral("999999"), 3.5);
    }
    EXPECT_EQ(
        Linhas(QStringLiteral("SELECT CODEMPRESA || '|' || DOCUMENTO || '|' || PROCESSADO || '|' || "
                              "CODGRADE || '|' || CODCAUSA || '|' || CODPROD || '|' || %1 AS L FROM INVENTA")
                   .arg(Dia("DATAINV"))),
        QStringList{QStringLiteral("00|1|N|0000|001|000042|2026-3-4 0:0")});
    EXPECT_EQ(Um(QStringLiteral("SELECT PRECOCUSTO AS L FROM INVENTA")), QStringLiteral("3.5"));
    // Neither touched the fields: the product can still be inserted.
    EXPECT_EQ(produto.Descricao(), QStringLiteral("Segue"));
    produto.ExecutaSql();
    EXPECT_EQ(DoProduto(QStringLiteral("DESCRICAO"), QStringLiteral("000042")), QStringLiteral("Segue"));
}

// Unlike the product writer, the stock writer keeps its amounts after an insert. A caller that
// goes from one product to the next must set each amount again or the earlier one is stored once
// more.
TEST_F(Gravacao, OEstoqueGuardaSeusValoresDeUmProdutoParaOutro) {
    TConverteCompProd estoque(destino);
    estoque.SetCodProd(QStringLiteral("1"));
    estoque.ExecutaSql();
    {
        platform::ScopedFormats comVirgula(virgula);
        estoque.SetCodProd(QStringLiteral("2"));
        // Set for product 2 only, yet it is also what the rows for 123456 and 000003 hold.
        estoque.SetEstoque(1234.5);
        estoque.setPrecoNf(0.25);
        estoque.ExecutaSql();
    }
    // A longer code is given whole by the setter and cut to the destination's six characters.
    estoque.SetCodProd(QStringLiteral("1234567"));
    estoque.ExecutaSql();
    EXPECT_EQ(Um(QStringLiteral("SELECT ESTOQUE AS L FROM COMPPROD WHERE CODPROD = '123456'")),
              QStringLiteral("1234.5"));
    estoque.SetCodProd(QStringLiteral("3"));
    estoque.ExecutaSql();
    // The code is padded to 000d'a. The quote has to be doubled in the insert, as it is in the
    // query that looks for the row at the end.
    estoque.SetCodProd(QStringLiteral("d'a"));
    estoque.SetCodEmpresa(QStringLiteral("01"));
    estoque.ExecutaSql();
    const QString sql = QStringLiteral(
        "SELECT CODPROD || '|' || CODEMPRESA || '|' || CODGRADE || '|' || ESTOQUE || '|' || "
        "ESTOQUEDISPONIVEL || "
        "'|' || ESTMINIMO || '|' || ESTMAXIMO || '|' || PRECOMEDIO || '|' || PRECOCUSTO || '|' || PRECONF AS "
        "L "
        "FROM COMPPROD WHERE CODPROD = '%1'");
    // This row was inserted before an amount was set, so its seven numeric columns are zero, and
    // company and grade have their defaults 00 and 0000.
    EXPECT_EQ(Um(sql.arg(QStringLiteral("000001"))),
              QStringLiteral("000001|00|0000") + QStringLiteral("|0.000000000000000").repeated(7));
    // Stock and invoice price stay for the next product.
    EXPECT_EQ(Um(QStringLiteral("SELECT ESTOQUE AS L FROM COMPPROD WHERE CODPROD = '000003'")),
              QStringLiteral("1234.5"));
    EXPECT_EQ(Um(QStringLiteral("SELECT PRECONF AS L FROM COMPPROD WHERE CODPROD = '000002'")),
              QStringLiteral("0.25"));
    EXPECT_EQ(Um(QStringLiteral("SELECT CODEMPRESA AS L FROM COMPPROD WHERE CODPROD = '000d''a'")),
              QStringLiteral("01"));
}

// The detail writer clears itself after each insert or update, so each step below sets the code
// first and then only the values it wants to see stored.
TEST_F(Gravacao, ODetalheGravaPadroesEAtualiza) {
    TConverteProdutoDetalhe detalhe(destino);
    detalhe.SetCODPROD(QStringLiteral("000001"));
    detalhe.ExecutaSql();
    detalhe.ExecutaSql();  // CodProd was reset: an empty code
    // Joined without a COALESCE: a NULL in one column would make the whole line NULL, so the
    // comparison also shows that the defaults are stored as real values.
    const QString sql = QStringLiteral(
        "SELECT CODPROD || '|' || CONTROLERECEITUARIO || '|' || CODIGOATIVIDADE || '|' || CODIGOLISTASERVICO "
        "|| "
        "'|' || ESPELHOMERCSERV || '|' || IMPORTADOPORTOSEGURO || '|' || CODPROMOCAO || '|' || ALIQPIS || "
        "'|' || "
        "PIS_CST || '|' || PISENT_CST || '|' || PIS_ST || '|' || ALIQCOFINS || '|' || COFINS_CST || '|' || "
        "COFINSENT_CST || '|' || COFINS_ST || '|' || ALIQPISENT || '|' || ALIQCOFINSENT || '|' || CODCSOSN "
        "|| "
        "'|' || PRECOMAXVENDA || '|' || PONTOBONUS AS L FROM PRODUTODETALHE ORDER BY CODPROD");
    // Doubles joined into text read with fifteen decimals.
    const QString zero = QStringLiteral("0.000000000000000");
    // Text columns are empty, whole numbers are 0 and doubles are the long zero, which the one arg
    // call puts in each %1.
    const QString padroes = QStringLiteral("|||||0|%1|||0|%1|||0|%1|%1||%1|0").arg(zero);
    // The row with the empty code sorts first, and its line starts with the separator alone.
    EXPECT_EQ(Linhas(sql), (QStringList{u'|' + padroes, QStringLiteral("000001|") + padroes}));
    {
        platform::ScopedFormats comVirgula(virgula);
        detalhe.SetCODPROD(QStringLiteral("000002"));
        detalhe.SetALIQPIS(1.65);
        detalhe.SetCODPROMOCAO(-7);
        detalhe.ExecutaSql();
        // The insert for 000002 has cleared the writer, so the ALIQPIS and CODPROMOCAO set for it
        // do not reach the update of 000001.
        detalhe.SetCODPROD(QStringLiteral("000001"));
        detalhe.SetALIQCOFINS(1.65);
        detalhe.SetPIS_CST(QStringLiteral("01"));
        detalhe.SetImportadoPortoSeguro(QStringLiteral("S"));
        detalhe.SetPONTOBONUS(9);
        EXPECT_TRUE(detalhe.AtualizaProdutoDetalhe());
    }
    // The rate was written while the comma was in force and still reads 1.65, and the negative
    // promotion code keeps its sign.
    EXPECT_EQ(Um(QStringLiteral(
                  "SELECT ALIQPIS || '|' || CODPROMOCAO AS L FROM PRODUTODETALHE WHERE CODPROD = '000002'")),
              QStringLiteral("1.650000000000000|-7"));
    EXPECT_EQ(
        Um(QStringLiteral("SELECT ALIQCOFINS || '|' || PIS_CST || '|' || IMPORTADOPORTOSEGURO || '|' || "
                          "PONTOBONUS AS L FROM PRODUTODETALHE WHERE CODPROD = '000001'")),
        QStringLiteral("1.650000000000000|01|S|9"));
    EXPECT_EQ(detalhe.CodProd(), QString());
}

}  // namespace
}  // namespace produtos
