// The customer writer's statements on a real destination: what the insert and the update store, the
// dates whatever the locale, the fixed flags, the credit limit under a comma locale, ncliente, and a row
// the destination refuses.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ClientesFixture.h"
#include "customers/Cliente.h"

namespace {

using clientes::Dia;

// Writes customer records through TConverteCliente and reads the stored rows back, so most
// expectations concern what reached the table. A test fills a writer through its setters, often
// with Preenche, calls ExecutaSql with 1 to insert or 2 to update, and compares rows whose values
// are joined with '|' in the order they were asked for, which for a full row is the order of this
// list. LIMITECREDITO is not in the list; Limite reads it as a number. A successful insert resets
// the main fields, so the writer is filled again before the update, while a refused row keeps
// them.
const QStringList kColunas{"CODCLIENTE",
                           "NOME",
                           "NOMEFANTASIA",
                           "ENDERECO",
                           "BAIRRO",
                           "CODCIDADE",
                           "ESTADO",
                           "CEP",
                           "CGCCPF",
                           "INSCEST",
                           "PESSOA_FJ",
                           "FONE",
                           "FAX",
                           "PREFIXCELULAR",
                           "CELULAR",
                           "CAMPOLIVRE1",
                           "CAMPOLIVRE2",
                           "CAMPOLIVRE3",
                           "CAMPOLIVRE4",
                           "CAMPOLIVRE5",
                           "CAMPOLIVRE6",
                           "CAMPOLIVRE7",
                           "CAMPOLIVRE8",
                           "CAMPOLIVRE9",
                           "CAMPOLIVRE10",
                           "OBSERVACAO",
                           "RETEMISS",
                           "EMAIL",
                           "HOMEPAGE",
                           "ENDERECOCOB",
                           "BAIRROCOB",
                           "CEPCOB",
                           "CODCIDADECOB",
                           "ESTADOCOB",
                           "ENDERECOENT",
                           "BAIRROENT",
                           "CEPENT",
                           "CODCIDADEENT",
                           "ESTADOENT",
                           "CODFORNEC",
                           "CONTATO",
                           "CODSEGMENTO",
                           "CODCLASCLI",
                           "CODVENDEND1",
                           "CODPRAZO",
                           "CODPAIS",
                           "CODMUNICIPIO",
                           "NOMESOCIO",
                           Dia("DT_NASCIMENTO"),
                           Dia("DT_ULTVENDA"),
                           Dia("DATA_ULT_ALTERACAO"),
                           Dia("DT_CADASTRO"),
                           Dia("DT_VALCAD"),
                           "ATIVO",
                           "CLIBLOQUEADO",
                           "MALADIRETAELETR",
                           "PROTESTARCLIENTE"};

class ClienteComandos : public clientes::Clientes {
protected:
    // Gives one string per row, its values in kColunas order. Adding or moving a column there
    // shifts the long literal in InsercaoGuardaCadaColunaEApostrofos, which has to change with it.
    QStringList Clientes() {
        return Valores(QStringLiteral("CLIENTE"), kColunas, QStringLiteral("CODCLIENTE"));
    }
    // Takes the code as it is stored, zero-filled to eight characters: "00000007" finds the row
    // that SetCodCliente("7") produced, "7" would not. Reading the limit as a number keeps the
    // locale's decimal separator out of the comparison.
    double Limite(const QString& codigo) {
        db::Query q(destino);
        q.SetSQL(QStringLiteral("SELECT LIMITECREDITO FROM CLIENTE WHERE CODCLIENTE = '") + codigo + "'");
        q.Open();
        return q.FieldFloat(QStringLiteral("LIMITECREDITO"));
    }
    // A record with every written field set.
    static void Preenche(TConverteCliente& w) {
        // Short codes are given on purpose, so the stored row shows the zero filling: "7" becomes
        // 00000007, city "12" becomes 00012, seller "3" becomes 0003 and term "4" becomes 004.
        w.SetCodCliente("7");
        w.SetNome(QStringLiteral("d'ávila & filhos"));
        w.SetNomeFantasia(QStringLiteral("loja d'água"));
        w.SetEndereco("rua a 10");
        w.SetBairro("centro");
        w.SetCodCidade("12");
        w.SetEstado("mg");
        w.SetCep("30140-071");
        w.SetCgcCpf("123.456.789-09");
        w.SetInscEst("062.307");
        w.SetPessoa_FJ("J");
        w.SetFone("(31) 3333-4444");
        w.SetFax("(31) 3333-5555");
        w.SetPrefixCelular("31");
        w.SetCelular("99999-8888");
        w.SetCampoLivre1("l1");
        w.SetCampoLivre2("l2");
        w.SetCampoLivre3("l3");
        w.SetCampoLivre4("l4");
        w.SetCampoLivre5("l5");
        w.SetCampoLivre6("l6");
        w.SetCampoLivre7("l7");
        w.SetCampoLivre8("l8");
        w.SetCampoLivre9("l9");
        w.SetCampoLivre10("l10");
        w.SetObsercacao("obs");
        w.SetRetemISS("S");
        w.SetEmail("a@b.com");
        w.SetHomePage("www");
        w.SetEnderecoCob("rua b 20");
        w.SetBairroCob("savassi");
        w.SetCepCob("30000-000");
        w.SetCodCidadeCob("13");
        w.SetEstadoCob("sp");
        w.SetEnderecoEntr("rua c");
        w.SetBairroEntr("funcionarios");
        w.SetCepEntr("31000000");
        w.SetCodCidadeEntr("14");
        w.SetEstadoEntr("rj");
        w.SetCodFornec("F00001");
        w.SetContato("ana");
        w.SetCodSegmento("01");
        w.SetCodClasCli("02");
        w.SetCodVendend1("3");
        w.SetCodPrazo("4");
        w.SetLimiteCredito(1000.5);
        w.SetCodPais("1058");
        w.SetCodMunicipio("3106200");
        w.SetNomeSocio("joao");
        w.SetDT_Nascimento("25/12/1980");
        // Day and month are both below 13 here and in the next three dates, so a swap would still
        // be a valid date and would show up as a wrong row: 01/02/2026 must be stored as 1
        // February.
        w.SetDt_Ult_Venda("01/02/2026");
        w.SetDt_Ult_Alteracao("03/04/2026");
        w.SetDT_Cadastro("05/06/2020");
        w.SetDT_Valcad("07/08/2027");
        // The four flags are all given as "S", which lets the tests tell a stored value from one
        // the statement fixes: after an insert the last two read N.
        w.SetAtivo("S");
        w.SetCliBloqueado("S");
        w.SetMalaDiretaEletr("S");
        w.SetProtestarCliente("S");
    }
};

TEST_F(ClienteComandos, InsercaoGuardaCadaColunaEApostrofos) {
    TConverteCliente w(destino);
    Preenche(w);
    EXPECT_TRUE(w.ExecutaSql(1));

    // Apostrophes must survive the SQL text, names lose their accents and gain capitals, and
    // addresses keep their case. The closing S|S|N|N shows ATIVO and CLIBLOQUEADO taken from the
    // record, while MALADIRETAELETR and PROTESTARCLIENTE are stored as N although Preenche gave S.
    EXPECT_EQ(
        Clientes(),
        QStringList{"00000007|D'AVILA & FILHOS|LOJA D'AGUA|rua a 10|centro|00012|MG|30140071|12345678909|"
                    "062307|J|3133334444|3133335555|31|999998888|l1|l2|l3|l4|l5|l6|l7|l8|l9|l10|obs|S|"
                    "a@b.com|www|rua b 20|savassi|30000000|00013|SP|rua c|funcionarios|31000000|00014|RJ|"
                    "F00001|ana|01|02|0003|004|1058|3106200|joao|1980-12-25 0:0|2026-2-1 0:0|2026-4-3 0:0|"
                    "2020-6-5 0:0|2027-8-7 0:0|S|S|N|N"});
    // A comma locale (the fixture's) still gives the destination one thousand and a half.
    EXPECT_EQ(Limite("00000007"), 1000.5);
    // The writer is ready for the next record.
    EXPECT_EQ(w.Nome(), QString());
    EXPECT_EQ(w.CodCliente(), "00000000");
}

// Only the code is set, so the row shows the writer's starting state: person type F, active, not
// blocked, limit zero. Registration and last change start as today, while birth, last sale and
// DT_VALCAD start empty and are stored as NULL.
TEST_F(ClienteComandos, RegistroRecemLimpoGravaSoAsDatasDeHojeETextosVazios) {
    TConverteCliente w(destino);
    w.SetCodCliente("1");
    w.ExecutaSql(1);
    EXPECT_EQ(Valores("CLIENTE",
                      {Dia("DT_NASCIMENTO"), Dia("DT_ULTVENDA"), Dia("DATA_ULT_ALTERACAO"),
                       Dia("DT_CADASTRO"), Dia("DT_VALCAD"), "PESSOA_FJ", "ATIVO", "CLIBLOQUEADO",
                       "MALADIRETAELETR", "PROTESTARCLIENTE", "CAST(LIMITECREDITO AS INTEGER)"},
                      "CODCLIENTE"),
              QStringList{"<null>|<null>|2026-12-5 0:0|2026-12-5 0:0|<null>|F|S|N|N|N|0"});
    // Empty texts are stored empty, never NULL.
    EXPECT_EQ(Linhas("SELECT COUNT(*) AS L FROM CLIENTE WHERE NOME = '' AND CODCIDADE = '' AND CGCCPF = '' "
                     "AND CAMPOLIVRE10 = '' AND CODPAIS = '' AND CODCLASCLI = '' AND NOMESOCIO = ''"),
              QStringList{"1"});
}

// Today's date and a day count reach the destination as the right day under every locale; a swapped
// day and month would store 12 May.
TEST_F(ClienteComandos, DatasChegamComoODiaCertoEmQualquerLocalidade) {
    struct Localidade {
        QChar separador;
        const char* formato;
    };
    int codigo = 0;
    for (const Localidade& l :
         {Localidade{'/', "mm/dd/yyyy"}, Localidade{'/', "mm/dd/yy"}, Localidade{'-', "mm-dd-yyyy"},
          Localidade{'/', "dd/mm/yyyy"}, Localidade{'.', "dd.mm.yyyy"}}) {
        // The formats are changed before the writer is built because its constructor already fills
        // the registration and last-change dates with today.
        platform::Formats().dateSeparator = l.separador;
        platform::Formats().shortDateFormat = QString::fromLatin1(l.formato);
        TConverteCliente w(destino);
        w.SetCodCliente(QString::number(++codigo));
        // A plain number is a day count from 30 December 1899, so 41998 is 25 December 2014. Day
        // 25 cannot pass for a month, which makes a swapped order impossible to store as another
        // valid date.
        w.SetDT_Nascimento(QStringLiteral("41998"));
        // An empty last sale means today, unlike a last sale that is never set, which is stored as
        // NULL.
        w.SetDt_Ult_Venda(QString());
        ASSERT_NO_THROW(w.ExecutaSql(1)) << l.formato;
    }
    // One expected row serves the five locales, since nothing stored may depend on the format in
    // force.
    const QString esperado = QStringLiteral("2014-12-25 0:0|2026-12-5 0:0|2026-12-5 0:0|2026-12-5 0:0");
    EXPECT_EQ(
        Valores("CLIENTE",
                {Dia("DT_NASCIMENTO"), Dia("DT_ULTVENDA"), Dia("DATA_ULT_ALTERACAO"), Dia("DT_CADASTRO")},
                "CODCLIENTE"),
        QStringList(5, esperado));
}

TEST_F(ClienteComandos, AtualizacaoAnulaDatasVaziasEDesbloqueia) {
    TConverteCliente w(destino);
    Preenche(w);
    w.ExecutaSql(1);

    // The insert has cleared the writer, so the whole record is filled again; otherwise the update
    // would store blanks over the names and addresses.
    Preenche(w);
    w.SetNome("novo nome");
    w.SetLimiteCredito(0.25);
    w.SetDT_Nascimento(QString());
    // Text that is not a date empties these three fields and so stores NULL. An empty string would
    // not do for the last sale or DT_VALCAD, because their setters turn it into today.
    w.SetDt_Ult_Venda("xyz");
    w.SetDt_Ult_Alteracao("xyz");
    w.SetDT_Valcad("xyz");
    w.SetDT_Cadastro("01/01/2001");
    EXPECT_TRUE(w.ExecutaSql(2));

    // The registration date moves from 2020 to 2001, so the update does rewrite it. CLIBLOQUEADO
    // becomes N although Preenche gave S: an update unblocks the customer, where an insert kept
    // the S.
    EXPECT_EQ(
        Valores("CLIENTE",
                {"CODCLIENTE", "NOME", "NOMEFANTASIA", "CODCIDADECOB", Dia("DT_NASCIMENTO"),
                 Dia("DT_ULTVENDA"), Dia("DATA_ULT_ALTERACAO"), Dia("DT_CADASTRO"), Dia("DT_VALCAD"), "ATIVO",
                 "CLIBLOQUEADO", "MALADIRETAELETR", "PROTESTARCLIENTE"},
                "CODCLIENTE"),
        QStringList{"00000007|NOVO NOME|LOJA D'AGUA|00013|<null>|<null>|<null>|2001-1-1 0:0|<null>|S|N|N|N"});
    EXPECT_EQ(Limite("00000007"), 0.25);
}

// Leading blanks and more than the column holds: the properties that trim before they cut keep the
// column's full width of text; cutting first would lose as many characters as there were blanks.
TEST_F(ClienteComandos, BrancosAFrenteSaemAntesDoCorte) {
    using W = TConverteCliente;
    using Setter = void (W::*)(const QString&);
    // Pairs a column with the setter that feeds it and the number of characters that must remain
    // after trimming and cutting.
    struct Coluna {
        const char* coluna;
        Setter set;
        int largura;
    };
    const Coluna colunas[] = {
        {"NOME", &W::SetNome, 60},
        {"NOMEFANTASIA", &W::SetNomeFantasia, 50},
        {"CONTATO", &W::SetContato, 50},
        {"ENDERECO", &W::SetEndereco, 60},
        {"ENDERECOENT", &W::SetEnderecoEntr, 60},
        {"ENDERECOCOB", &W::SetEnderecoCob, 60},
        {"BAIRROCOB", &W::SetBairroCob, 30},
        {"ESTADOENT", &W::SetEstadoEntr, 2},
        {"EMAIL", &W::SetEmail, 60},
        {"HOMEPAGE", &W::SetHomePage, 30},
        {"CODMUNICIPIO", &W::SetCodMunicipio, 7},
    };
    // Four blanks, one of them a tab, followed by five characters too many. For NOME, trimming
    // first keeps 60 letters, while cutting first would keep 56; for the two-letter ESTADOENT it
    // would keep none.
    const QString brancos = QStringLiteral(" \t  ");
    TConverteCliente w(destino);
    w.SetCodCliente("1");
    QStringList nomes, esperado;
    for (const Coluna& c : colunas) {
        (w.*c.set)(brancos + catalogo::SemRepetir(c.largura + 5));
        nomes << QLatin1String(c.coluna);
        esperado << catalogo::SemRepetir(c.largura);
    }
    // The setters all act on one writer, so a single insert checks the listed columns together in
    // one row.
    w.ExecutaSql(1);
    EXPECT_EQ(Valores("CLIENTE", nomes, "CODCLIENTE"), QStringList{esperado.join('|')});
}

// Storing the customer count leaves the record being filled as it was, unlike a successful insert,
// so it may be called between the setters and ExecutaSql.
TEST_F(ClienteComandos, GravaNClienteNaoMexeNosCampos) {
    TConverteCliente w(destino);
    w.SetNome("fica");
    w.GravaNCliente(42);
    EXPECT_EQ(Valores("NCLIENTE", {"CODEMPRESA", "NUMEROCLIENTES"}, "CODEMPRESA"), QStringList{"00|42"});
    EXPECT_EQ(w.Nome(), "FICA");
}

TEST_F(ClienteComandos, LinhaRecusadaPropagaEGuardaOsCampos) {
    TConverteCliente w(destino);
    w.SetCodCliente("7");
    w.ExecutaSql(1);
    // "007" is filled to 00000007, the same key as "7", so the second insert is a duplicate that
    // the destination refuses. The exception reaches the caller and the fields stay, so the record
    // can still be inspected or corrected.
    w.SetCodCliente("007");
    w.SetNome("repetido");
    EXPECT_THROW(w.ExecutaSql(1), db::DbError);
    EXPECT_EQ(w.Nome(), "REPETIDO");
    EXPECT_EQ(w.CodCliente(), "00000007");

    // A value wider than its column (CodSegmento is kept whole by its setter) is cut to the width the
    // destination declares, never left for the engine to refuse.
    w.SetCodCliente("8");
    w.SetCodSegmento("1234");
    w.ExecutaSql(1);
    EXPECT_EQ(Linhas("SELECT CODSEGMENTO AS L FROM CLIENTE WHERE CODCLIENTE = '00000008'"), QStringList{"123"});

    // An unknown action writes nothing and is not reported as done.
    w.SetCodCliente("9");
    w.SetCodSegmento("1");
    // The action is 1 or 2; with 3 the call throws, and the list of codes below shows that
    // customer 9 was not stored.
    EXPECT_THROW(w.ExecutaSql(3), std::invalid_argument);
    EXPECT_EQ(Linhas("SELECT CODCLIENTE AS L FROM CLIENTE"), (QStringList{"00000007", "00000008"}));
}

TEST_F(ClienteComandos, LimpaTabelaEsvaziaEConfirma) {
    TConverteCliente w(destino);
    w.SetCodCliente("1");
    w.ExecutaSql(1);
    w.GravaNCliente(1);
    // Nothing is durable yet, although both writes were made. Without this check, the later
    // finding that the count is durable would not show that LimpaTabela committed it.
    EXPECT_TRUE(Duraveis("SELECT CODCLIENTE AS L FROM CLIENTE").isEmpty());
    w.LimpaTabela();
    // A commit point: the transaction has ended, and what came before the clearing is durable.
    EXPECT_FALSE(destino.DefaultTransaction().Active());
    // An empty CLIENTE alone could also come from a rollback. The surviving NCLIENTE row tells the
    // two apart: the pending work was committed and the customers were deleted.
    EXPECT_EQ(Duraveis("SELECT CODEMPRESA || '|' || NUMEROCLIENTES AS L FROM NCLIENTE"), QStringList{"00|1"});
    EXPECT_TRUE(Duraveis("SELECT CODCLIENTE AS L FROM CLIENTE").isEmpty());
}

}  // namespace
