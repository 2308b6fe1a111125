// The supplier writer: every setter's rule at its edges, the defaults and what survives a written
// row, and the row the destination stores (empty texts, never NULL; the city's name never).

#include <QString>
#include <QStringList>

#include "FornecedoresFixture.h"
#include "db/DbError.h"
#include "suppliers/Fornecedor.h"

namespace fornecedores {
namespace {

// The writer with its statement in view.
class FornecedorVisto : public TConverteFornece {
public:
    using TConverteFornece::MontaSql;
    using TConverteFornece::TConverteFornece;
};

using Setter = void (TConverteFornece::*)(const QString&);
using Getter = QString (TConverteFornece::*)() const;

// One row of the setter table: entrada goes in through define and the field is read back through
// le. Both are member pointers, so one loop can drive every setter, and later tests walk the same
// table just to reach the getters.
struct Caso {
    // Serves as more than a label in failure messages: the row test compares this text with
    // "CodFornec", "Ativo", "ContaCx" and "CTCTbred" to pick out the fields with a different
    // default or none, so a renamed entry would change what that test expects.
    const char* campo;
    Setter define;
    Getter le;
    QString entrada;
    // Compared with ==, for which a null and an empty QString are equal; the difference between
    // NULL and empty text is checked on the stored rows instead.
    QString esperado;
};

// Sixty letters without blanks, longer than the 50, 40, 30 and 20 character limits; doubled it
// passes the 100 of Observacao. With blanks in front it also shows the order of the steps: "  " +
// k60 in Nome must give 50 letters, where cutting before trimming would leave 48. It has to stay
// above kCasos, which is built from it during initialisation.
const QString k60 = QStringLiteral("abcdefghij").repeated(6);

// One setter, one value, the stored field. Every case runs on a fresh writer.
const std::vector<Caso> kCasos = {
    // code 6: cut, then zero-filled; blanks count as characters
    {"CodFornec", &TConverteFornece::SetCodFornec, &TConverteFornece::CodFornec, "", "000000"},
    {"CodFornec", &TConverteFornece::SetCodFornec, &TConverteFornece::CodFornec, "12", "000012"},
    {"CodFornec", &TConverteFornece::SetCodFornec, &TConverteFornece::CodFornec, "1234567", "123456"},
    {"CodFornec", &TConverteFornece::SetCodFornec, &TConverteFornece::CodFornec, "12'3", "000123"},
    {"CodFornec", &TConverteFornece::SetCodFornec, &TConverteFornece::CodFornec, " 12", "000 12"},
    // name: apostrophe gone, trimmed, cut, upper-cased, accents removed
    {"Nome", &TConverteFornece::SetNome, &TConverteFornece::Nome, QStringLiteral("  d'Ávila Comércio  "),
     "DAVILA COMERCIO"},
    {"Nome", &TConverteFornece::SetNome, &TConverteFornece::Nome, QStringLiteral("Ação; Muñoz: ltda"),
     QStringLiteral("ACAO. MUñOZ. LTDA")},
    {"Nome", &TConverteFornece::SetNome, &TConverteFornece::Nome, "  " + k60, k60.left(50).toUpper()},
    {"NomeFantasia", &TConverteFornece::SetNomeFantasia, &TConverteFornece::NomeFantasia, k60,
     k60.left(40).toUpper()},
    {"NomeFantasia", &TConverteFornece::SetNomeFantasia, &TConverteFornece::NomeFantasia,
     QStringLiteral("\tCasa d'Água"), "CASA DAGUA"},
    // trim, cut
    {"Contato", &TConverteFornece::SetContato, &TConverteFornece::Contato, " Maria d'Ajuda ", "Maria dAjuda"},
    {"Contato", &TConverteFornece::SetContato, &TConverteFornece::Contato, "  " + k60, k60.left(30)},
    {"Bairro", &TConverteFornece::SetBairro, &TConverteFornece::Bairro, "  " + k60, k60.left(30)},
    {"NomeCidade", &TConverteFornece::SetNomeCidade, &TConverteFornece::NomeCidade, " Sete Lagoas ",
     "Sete Lagoas"},
    {"CampoLivre1", &TConverteFornece::SetCampoLivre1, &TConverteFornece::CampoLivre1, " " + k60,
     k60.left(20)},
    {"CampoLivre2", &TConverteFornece::SetCampoLivre2, &TConverteFornece::CampoLivre2, " x ", "x"},
    {"ContaCx", &TConverteFornece::SetContaCx, &TConverteFornece::ContaCx, " 1.1.01.001 ", "1.1.01."},
    {"CTCTbred", &TConverteFornece::SetCTCTbred, &TConverteFornece::CTCTbred, " 12'3 ", "123"},
    // cut only: blanks stay
    {"Endereco", &TConverteFornece::SetEndereco, &TConverteFornece::Endereco, " Rua d'Ouro ", " Rua dOuro "},
    {"Endereco", &TConverteFornece::SetEndereco, &TConverteFornece::Endereco, k60, k60.left(50)},
    {"Numero", &TConverteFornece::SetNumero, &TConverteFornece::Numero, " 1234567890", " 123456789"},
    {"Estado", &TConverteFornece::SetEstado, &TConverteFornece::Estado, "Minas Gerais", "Mi"},
    {"Estado", &TConverteFornece::SetEstado, &TConverteFornece::Estado, " mg", " m"},
    {"Pessoa_FJ", &TConverteFornece::SetPessoa_FJ, &TConverteFornece::Pessoa_FJ, "juridica", "j"},
    {"HomePage", &TConverteFornece::SetHomePage, &TConverteFornece::HomePage, k60, k60.left(30)},
    {"Observacao", &TConverteFornece::Setobservacao, &TConverteFornece::Observacao, k60 + k60,
     (k60 + k60).left(100)},
    // cut, then trimmed
    {"Complemento", &TConverteFornece::SetComplemento, &TConverteFornece::Complemento, " sala 2 ", "sala 2"},
    {"Complemento", &TConverteFornece::SetComplemento, &TConverteFornece::Complemento,
     k60.left(59) + " resto", k60.left(59)},
    // postal code: mask off, punctuation off, cut 8
    {"Cep", &TConverteFornece::SetCep, &TConverteFornece::Cep, "30.140-071", "30140071"},
    {"Cep", &TConverteFornece::SetCep, &TConverteFornece::Cep, "CEP 30140-071 99", "30140071"},
    {"Cep", &TConverteFornece::SetCep, &TConverteFornece::Cep, "  Isento ", "  ISENTO"},
    {"Cep", &TConverteFornece::SetCep, &TConverteFornece::Cep, "isenta", ""},
    // city code: empty stays empty, otherwise code 5
    {"CodCidade", &TConverteFornece::SetCodCidade, &TConverteFornece::CodCidade, "", ""},
    {"CodCidade", &TConverteFornece::SetCodCidade, &TConverteFornece::CodCidade, "'", ""},
    {"CodCidade", &TConverteFornece::SetCodCidade, &TConverteFornece::CodCidade, "7", "00007"},
    {"CodCidade", &TConverteFornece::SetCodCidade, &TConverteFornece::CodCidade, "123456", "12345"},
    // documents
    {"CgcCpf", &TConverteFornece::SetCgcCpf, &TConverteFornece::CgcCpf, "12.345.678/0001-95",
     "12345678000195"},
    {"CgcCpf", &TConverteFornece::SetCgcCpf, &TConverteFornece::CgcCpf, "123.456.789-09", "12345678909"},
    {"CgcCpf", &TConverteFornece::SetCgcCpf, &TConverteFornece::CgcCpf, "1234567890123456", "12345678901234"},
    {"CgcCpf", &TConverteFornece::SetCgcCpf, &TConverteFornece::CgcCpf, " isento", " ISENTO"},
    {"InscEst", &TConverteFornece::SetInscEst, &TConverteFornece::InscEst, "062.307.904/0081",
     "0623079040081"},
    {"InscEst", &TConverteFornece::SetInscEst, &TConverteFornece::InscEst, "12345678901234567",
     "123456789012345"},
    {"InscEst", &TConverteFornece::SetInscEst, &TConverteFornece::InscEst, "Isento", "ISENTO"},
    {"InscMunicipal", &TConverteFornece::SetInscMunicipal, &TConverteFornece::InscMunicipal,
     "12.345.678-9/0001-23", "123456789000123"},
    {"InscMunicipal", &TConverteFornece::SetInscMunicipal, &TConverteFornece::InscMunicipal,
     "Isento Municipal", ""},
    // phones: the digits among the first 16 characters
    {"Fone", &TConverteFornece::SetFone, &TConverteFornece::Fone, "31 3333-4444", "3133334444"},
    {"Fone", &TConverteFornece::SetFone, &TConverteFornece::Fone, "(31) 3333-4444 ramal 12", "3133334444"},
    {"Fone", &TConverteFornece::SetFone, &TConverteFornece::Fone, "12345678901234567890", "1234567890123456"},
    {"Fax", &TConverteFornece::SetFax, &TConverteFornece::Fax, "(031) 3333-4444 r9", "03133334444"},
    {"Celular", &TConverteFornece::SetCelular, &TConverteFornece::Celular, "31 9 8888-7777 r1",
     "31988887777"},
    // e-mail: trimmed, never cut
    {"Email", &TConverteFornece::SetEmail, &TConverteFornece::Email, "  Vendas@Casa.com.br \t",
     "Vendas@Casa.com.br"},
    {"Email", &TConverteFornece::SetEmail, &TConverteFornece::Email, " " + k60.repeated(4) + "@x.com ",
     k60.repeated(4) + "@x.com"},
    // active flag: first character upper-cased, an apostrophe kept
    {"Ativo", &TConverteFornece::SetAtivo, &TConverteFornece::Ativo, "sim", "S"},
    {"Ativo", &TConverteFornece::SetAtivo, &TConverteFornece::Ativo, "'", "'"},
    {"Ativo", &TConverteFornece::SetAtivo, &TConverteFornece::Ativo, " s", " "},
    {"Ativo", &TConverteFornece::SetAtivo, &TConverteFornece::Ativo, QStringLiteral("ñ"),
     QStringLiteral("ñ")},
    {"Ativo", &TConverteFornece::SetAtivo, &TConverteFornece::Ativo, "", ""},
    // supplier type: apostrophes removed, nothing else
    {"TipoFornece", &TConverteFornece::SetTipoFornece, &TConverteFornece::TipoFornece, " d'a " + k60,
     " da " + k60},
};

using Fornecedor = Fornecedores;

// Walks kCasos through the member pointers. A new rule or edge needs just a new entry there, not a
// new test.
TEST_F(Fornecedor, CadaSetterAplicaARegraDaSuaColuna) {
    for (const Caso& c : kCasos) {
        // Built inside the loop so that a field starts from its default in each case. With a
        // shared writer, a setter that ignored its input could pass on the value left by the case
        // before.
        TConverteFornece w(destino);
        (w.*c.define)(c.entrada);
        // The brackets around the input make leading and trailing blanks visible in the message,
        // which is where many of these cases differ.
        EXPECT_EQ((w.*c.le)(), c.esperado) << c.campo << " <- [" << c.entrada.toStdString() << "]";
    }
}

// The client code (8 characters) and the type code (3) share one rule: the value is cut, then
// zero-filled, but input that is blank once its apostrophes are gone changes nothing. So "'" keeps
// "00000012", while "4'5" becomes "45" and then "00000045" and "045". A blank beside a digit
// counts as a character: " 5" gives "000000 5" and "0 5".
TEST_F(Fornecedor, CodigosOpcionaisIgnoramOValorEmBranco) {
    // cliente and tipo are what the fields hold after the step, not a conversion of entrada alone;
    // for a blank entrada they repeat the expectation of the step before.
    struct Passo {
        QString entrada;
        QString cliente;
        QString tipo;
    };
    // Applied in order to one writer: a blank value keeps what the field holds.
    const std::vector<Passo> passos = {
        {"", "", ""},
        {"12", "00000012", "012"},
        {"", "00000012", "012"},
        {" \t ", "00000012", "012"},
        {"'", "00000012", "012"},
        {"123456789", "12345678", "123"},
        {" 5", "000000 5", "0 5"},
        {"4'5", "00000045", "045"},
    };
    // Declared outside the loop on purpose: the steps depend on what earlier ones left. On a fresh
    // writer the third step would read back an empty code instead of "00000012".
    TConverteFornece w(destino);
    for (const Passo& p : passos) {
        // Both setters get the same text, so one list covers both widths: "123456789" must end as
        // "12345678" here and as "123" in the type.
        w.SetCodcliente(p.entrada);
        w.SetCodTipo(p.entrada);
        EXPECT_EQ(w.CodCliente(), p.cliente) << "[" << p.entrada.toStdString() << "]";
        EXPECT_EQ(w.CodTipo(), p.tipo) << "[" << p.entrada.toStdString() << "]";
    }
}

// Sets every property to a distinct value.
void Preenche(TConverteFornece& w, const QString& codigo) {
    // The code is the one value a caller chooses, because it is the key of FORNECE. Everything
    // else is fixed, which lets the full-row test spell out its expected columns.
    w.SetCodFornec(codigo);
    // This code and the type below outlive a written row, so their zero-filled forms "00000012"
    // and "003" turn up again in the second row of the full-row test.
    w.SetCodcliente("12");
    w.SetCodTipo("3");
    w.SetNome(QStringLiteral("d'Ávila Comércio"));
    w.SetNomeFantasia(QStringLiteral("Ávila"));
    w.SetContato("Maria");
    w.SetEndereco("Rua A");
    w.SetBairro("Centro");
    w.SetCep("30140-071");
    w.SetCodCidade("41");
    // Set although FORNECE has no column for it, so that the row test can show the name is held by
    // the writer and yet adds no value to the statement.
    w.SetNomeCidade("Belo Horizonte");
    w.SetNumero("10");
    w.SetComplemento("sala 2");
    w.SetEstado("MG");
    w.SetInscMunicipal("123");
    w.SetPessoa_FJ("J");
    w.SetCgcCpf("12.345.678/0001-95");
    w.SetInscEst("062.307.904/0081");
    // Phone, fax and mobile carry different digits; two of them swapped on the way to their
    // columns would show in the stored row.
    w.SetFone("31 3333-4444");
    w.SetFax("31 3333-5555");
    w.SetCelular("31 98888-7777");
    w.SetEmail("a@b.com");
    w.SetHomePage("www.b.com");
    w.SetCampoLivre1("livre 1");
    w.SetCampoLivre2("livre 2");
    w.SetContaCx("1101");
    w.SetCTCTbred("2202");
    w.Setobservacao("obs");
    // An apostrophe is a legal value here, since this setter keeps it. It also exercises the
    // parameters: the character has to reach the column as data and not end a quoted text inside
    // the statement.
    w.SetAtivo("'");
    w.SetTipoFornece("tipo");
}

// Follows one writer through its life: defaults, all fields filled, the row stored, the fields
// reset, then a second row from that reset state. The stages build on each other, so their order
// matters; the second row is meaningful because the first one left values behind.
TEST_F(Fornecedor, GravaALinhaInteiraEDevolveOsCamposAoPadrao) {
    FornecedorVisto w(destino);
    // Just created: every field empty but the code.
    for (const Caso& c : kCasos)
        EXPECT_EQ((w.*c.le)(), QLatin1String(c.campo) == QLatin1String("CodFornec") ? "000000" : "")
            << c.campo;

    Preenche(w, "1");
    // 29 values; the city's name is held but has no column.
    const QString sql = w.MontaSql();
    // Placeholders start with ":V", so counting that prefix counts the values bound. A column
    // dropped from the statement, or one added for the city's name, moves the total away from 29.
    EXPECT_EQ(sql.count(QStringLiteral(":V")), 29) << sql.toStdString();
    EXPECT_EQ(w.NomeCidade(), "Belo Horizonte");
    w.GravaFornecedor();

    // The values stand in the column order of kFornece, which is not the order of the setters: the
    // observation comes before the phones, and the client code after the two free fields. The city
    // shows as "00041" between postal code and number, without its name.
    EXPECT_EQ(Linhas(kFornece), QStringList{Linha({"000001",
                                                   "DAVILA COMERCIO",
                                                   "AVILA",
                                                   "Maria",
                                                   "Rua A",
                                                   "Centro",
                                                   "30140071",
                                                   "00041",
                                                   "10",
                                                   "sala 2",
                                                   "MG",
                                                   "123",
                                                   "J",
                                                   "12345678000195",
                                                   "0623079040081",
                                                   "obs",
                                                   "3133334444",
                                                   "3133335555",
                                                   "31988887777",
                                                   "a@b.com",
                                                   "www.b.com",
                                                   "livre 1",
                                                   "livre 2",
                                                   "00000012",
                                                   "'",
                                                   "tipo",
                                                   "003",
                                                   "1101",
                                                   "2202"})});

    // After the row: the defaults, except the three fields left alone and the optional codes.
    EXPECT_EQ(w.CodFornec(), "000000");
    // Neither optional code is in kCasos, so the loop below can't reach them and they are checked
    // here. Since their setters ignore blanks, passing "" would not clear them either.
    EXPECT_EQ(w.CodCliente(), "00000012");
    EXPECT_EQ(w.CodTipo(), "003");
    // The reset leaves this field and the two accounts as they were. Whoever reuses a writer for
    // another row has to set them again, or the old values are stored a second time.
    EXPECT_EQ(w.Ativo(), "'");
    EXPECT_EQ(w.ContaCx(), "1101");
    EXPECT_EQ(w.CTCTbred(), "2202");
    // Fields with several entries in kCasos are checked more than once, which is harmless: the
    // loop just reads. NomeCidade is among them, so the reset covers the held name as well.
    for (const Caso& c : kCasos) {
        const QString campo = QLatin1String(c.campo);
        // CodFornec is skipped because its default is "000000" and not empty; the other three
        // because they keep their values. All four have their own checks above.
        if (campo == "CodFornec" || campo == "Ativo" || campo == "ContaCx" || campo == "CTCTbred") continue;
        EXPECT_EQ((w.*c.le)(), QString()) << c.campo;
    }

    // The next row with nothing set: every column an empty text, never NULL.
    w.SetCodFornec("2");
    // These three are emptied by hand because the reset does not touch them; without the calls the
    // second row would repeat "'", "1101" and "2202".
    w.SetAtivo("");
    w.SetContaCx("");
    w.SetCTCTbred("");
    w.GravaFornecedor();
    // Row 1 is the second supplier, as kFornece orders by code. value() gives an empty text when
    // the row is absent, so the comparison fails instead of reading out of range. Besides the key,
    // just the client code and the type are filled, carried over from the first row; a NULL would
    // appear as <null>.
    EXPECT_EQ(Linhas(kFornece).value(1),
              Linha({"000002", "", "", "", "", "", "", "", "",         "", "", "",    "", "", "",
                     "",       "", "", "", "", "", "", "", "00000012", "", "", "003", "", ""}));
}

// Leading blanks and more than the column holds, stored: the properties that trim before they cut keep
// the column's full width of text, the complement (cut, then trimmed) loses one character per blank.
TEST_F(Fornecedor, BrancosAFrenteEOCorteNaOrdemDeCadaColuna) {
    // largura is the full width of the column. cortaAntes marks the setter that cuts before it
    // trims, where leading blanks use up part of that width.
    struct Coluna {
        const char* coluna;
        Setter define;
        int largura;
        bool cortaAntes;
    };
    // Each width must match the cut made by its setter. The list order also fixes the order of the
    // SELECT and of the expected text, since both are built in the loop below.
    const Coluna colunas[] = {
        {"NOME", &TConverteFornece::SetNome, 50, false},
        {"NOMEFANTASIA", &TConverteFornece::SetNomeFantasia, 40, false},
        {"CONTATO", &TConverteFornece::SetContato, 30, false},
        {"BAIRRO", &TConverteFornece::SetBairro, 30, false},
        {"CAMPOLIVRE1", &TConverteFornece::SetCampoLivre1, 20, false},
        {"CAMPOLIVRE2", &TConverteFornece::SetCampoLivre2, 20, false},
        {"CONTACX", &TConverteFornece::SetContaCx, 7, false},
        {"CTCTBRED", &TConverteFornece::SetCTCTbred, 7, false},
        {"COMPLEMENTO", &TConverteFornece::SetComplemento, 60, true},
    };
    // Four characters with a tab among them, so trimming has to handle more than spaces. With the
    // 5 surplus characters, NOME receives 4 + 55: trimming leaves 55 and the cut 50. COMPLEMENTO
    // receives 4 + 65: the cut leaves 60, of which 4 are blanks, and trimming leaves 56.
    const QString brancos = QStringLiteral(" \t  ");
    TConverteFornece w(destino);
    w.SetCodFornec("1");
    QStringList nomes, esperado;
    for (const Coluna& c : colunas) {
        (w.*c.define)(brancos + catalogo::SemRepetir(c.largura + 5));
        nomes << QStringLiteral("COALESCE(%1, '<null>')").arg(QLatin1String(c.coluna));
        // Relies on a shorter SemRepetir text being the start of a longer one, and on upper-casing
        // leaving it unchanged, because both names are upper-cased on the way in.
        esperado << catalogo::SemRepetir(c.cortaAntes ? c.largura - brancos.size() : c.largura);
    }
    w.GravaFornecedor();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT ") + nomes.join(QStringLiteral(" || '|' || ")) +
                     QStringLiteral(" AS L FROM FORNECE")),
              QStringList{esperado.join('|')});
}

// The clash comes from the cut: "1234567" and "123456" are different inputs that both become the
// key "123456". The writer neither hides the database error nor resets its fields.
TEST_F(Fornecedor, CodigoRepetidoPropagaOErroEMantemOsCampos) {
    TConverteFornece w(destino);
    Preenche(w, "1234567");
    w.GravaFornecedor();
    // The first write put the fields back to their defaults, so they have to be filled again
    // before the second attempt.
    Preenche(w, "123456");  // the same six characters
    try {
        w.GravaFornecedor();
        // Reached when no exception is thrown. The handler below then has nothing to catch, so
        // this line is what makes the test fail.
        ADD_FAILURE() << "a repeated code was accepted";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("PK_FORNECE"))) << e.Message().toStdString();
    }
    // The reset comes after a successful insert, so a failed one leaves the fields readable and
    // the caller can still tell which supplier was refused.
    EXPECT_EQ(w.CodFornec(), "123456");
    EXPECT_EQ(w.Nome(), "DAVILA COMERCIO");
    // The failed insert undoes only itself: the first row is still there.
    EXPECT_EQ(Linhas(kFornece).size(), 1);
}

TEST_F(Fornecedor, LimpaTabelaApagaEConfirma) {
    PreparaDestino({QStringLiteral("INSERT INTO FORNECE (CODFORNEC, NOME) VALUES ('000009', 'VELHO')")});
    TConverteFornece w(destino);
    // Earlier work of the transaction becomes durable together with the clearing.
    PreparaDestino({});
    // A pending insert into another table, deliberately not committed here. If it is durable at
    // the end, the commit made by LimpaTabela is what did it.
    db::Query q(destino);
    q.SetSQL(QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00001', 'X', 'MG')"));
    q.Execute();
    w.LimpaTabela();
    // Duraveis shows what has been committed, where Linhas also sees pending rows, so an empty
    // result means the deletion itself was committed.
    EXPECT_TRUE(Duraveis(kFornece).isEmpty());
    EXPECT_EQ(Duraveis(kCidades), QStringList{QStringLiteral("00001|X|MG|<null>")});
    // No transaction is left open after the clearing, so later rows belong to a new one and can be
    // undone without bringing back the old suppliers.
    EXPECT_FALSE(destino.DefaultTransaction().Active());
}

}  // namespace
}  // namespace fornecedores
