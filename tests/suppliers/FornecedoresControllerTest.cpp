// The supplier family on real databases: the origin's columns mapped in their order, the city looked
// up with the state already cut, nameless suppliers skipped but counted, and what ends the family.

#include <QString>
#include <QStringList>

#include "FornecedoresFixture.h"
#include "db/DbError.h"
#include "suppliers/FornecedoresController.h"

namespace fornecedores {
namespace {

using Familia = Fornecedores;

// Runs the whole family on the fixture's two databases, gauge and label. The controller is a
// temporary, so nothing it holds passes from one run to another.
void Converte(Familia& t) {
    TFornecedoresController().PreencheConverteFornecedores(t.origem, t.destino, t.barra, t.progresso);
}

// One complete supplier taken from origin to destination, with most of the writer's rules at work
// in a single row.
TEST_F(Familia, ExemploFerragensSaoJose) {
    PreparaDestino(
        {QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00031', "
                        "'BELO HORIZONTE', 'MG')")});
    LinhaFornecedor l;
    l.CODFOR = "123";
    l.RAZFOR = QStringLiteral("Ferragens São José Ltda");
    // Blank but not NULL: the trade name is then taken from the main name, so the second and third
    // stored columns are equal.
    l.NOMEFOR = "   ";
    l.CONTFOR = QStringLiteral("  João d'Arc ");
    l.ENDFOR = "Rua dos Caetes";
    l.NUMFOR = "500";
    l.CEPFOR = "30.120-080";
    l.BAIRFOR = " Centro ";
    l.CIDFOR = "Belo Horizonte";
    l.UFFOR = "MG";
    l.DDDFONEFOR = "31";
    l.FONEFOR = "3333-4444";
    // Area code and number are joined before the phone rule applies. The extension's 2 lies beyond
    // the first 16 characters, so the stored digits are "03133335555".
    l.DDDFAXFOR = "031";
    l.FAXFOR = "3333-5555 ramal 2";
    l.INSCFOR = "062.307.904/0081";
    l.OBSFOR = "Entrega em 5 dias";
    l.SITEFOR = "www.ferragens.com.br";
    l.EMAILFOR = " vendas@ferragens.com.br ";
    l.PESSOAFOR = "J";
    l.CNPJFOR = "12.345.678/0001-95";
    l.ATIVOFOR = "s";
    Origem({l});

    Converte(*this);

    // The empty columns, such as complement, mobile, client code and the two accounts, have no
    // counterpart in CPFORNECED. They are stored as empty text, not as NULL.
    EXPECT_EQ(Linhas(kFornece), QStringList{Linha({"000123",
                                                   "FERRAGENS SAO JOSE LTDA",
                                                   "FERRAGENS SAO JOSE LTDA",
                                                   QStringLiteral("João dArc"),
                                                   "Rua dos Caetes",
                                                   "Centro",
                                                   "30120080",
                                                   "00031",
                                                   "500",
                                                   "",
                                                   "MG",
                                                   "",
                                                   "J",
                                                   "12345678000195",
                                                   "0623079040081",
                                                   "Entrega em 5 dias",
                                                   "3133334444",
                                                   "03133335555",
                                                   "",
                                                   "vendas@ferragens.com.br",
                                                   "www.ferragens.com.br",
                                                   "",
                                                   "",
                                                   "",
                                                   "S",
                                                   "",
                                                   "",
                                                   "",
                                                   ""})});
    // The city was found, not rewritten: its CODMUNICIPIO is still the NULL of the insert above,
    // whereas a city created by the conversion gets an empty text there.
    EXPECT_EQ(Linhas(kCidades), QStringList{QStringLiteral("00031|BELO HORIZONTE|MG|<null>")});
    EXPECT_TRUE(caixas.shown.empty());
    // The clearing was the commit point; the row waits for the run's commit.
    EXPECT_TRUE(Duraveis(kFornece).isEmpty());
}

TEST_F(Familia, SemNomeNaoGravaMasContaEProcuraACidade) {
    PreparaDestino({QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00041', "
                                   "'BETIM', 'MG')"),
                    QStringLiteral("INSERT INTO FORNECE (CODFORNEC, NOME) VALUES ('000001', 'VELHO')")});
    // Designated initialisers must follow the order in which the struct declares its fields. Those
    // left out stay null and are written as NULL.
    LinhaFornecedor comCidade{.CODFOR = "1", .RAZFOR = "Alfa", .CIDFOR = "betim", .UFFOR = "mg"};
    LinhaFornecedor semNome{.CODFOR = "2", .RAZFOR = " \t ", .CIDFOR = "Contagem", .UFFOR = "MG"};
    // Not blank in the origin, but nothing remains once the apostrophe is removed, so this
    // supplier counts as nameless too.
    LinhaFornecedor soApostrofo{.CODFOR = "3", .RAZFOR = "'", .CIDFOR = "Contagem", .UFFOR = "MG"};
    LinhaFornecedor semCidade{.CODFOR = "4", .RAZFOR = "Delta", .CIDFOR = "   ", .UFFOR = "MG"};
    LinhaFornecedor cidadeNula{.CODFOR = "5", .RAZFOR = "Eta", .UFFOR = "SP"};
    Origem({comCidade, semNome, soApostrofo, semCidade, cidadeNula});

    Converte(*this);

    QStringList codigosECidades;
    for (const QString& linha : Linhas(kFornece)) {
        const QStringList c = linha.split(QLatin1Char('|'));
        // Picks code, name, trade name, city code (7) and state (10), counted from zero in the
        // column order of kFornece.
        codigosECidades << c[0] + "|" + c[1] + "|" + c[2] + "|" + c[7] + "|" + c[10];
    }
    // Betim found in its state (upper-cased for the search, stored as given); Contagem created once by
    // the two nameless rows; the blank and the NULL city give an empty code after a row with a city.
    EXPECT_EQ(codigosECidades,
              (QStringList{"000001|ALFA|ALFA|00041|mg", "000004|DELTA|DELTA||MG", "000005|ETA|ETA||SP"}));
    // The first nameless row creates Contagem with the code after 00041, and the second finds it,
    // so there is no 00043. The blank and NULL cities create nothing.
    EXPECT_EQ(Linhas(kCidades), (QStringList{"00041|BETIM|MG|<null>", "00042|CONTAGEM|MG|"}));
    EXPECT_TRUE(caixas.shown.empty());

    // The table being emptied is named (and painted) while it is, then the label is put back; the
    // label and the gauge then went through every row, the skipped ones too.
    QStringList esperados{QStringLiteral("Esvaziando FORNECE..."), QString()};
    for (int n = 1; n <= 5; ++n)
        esperados << QStringLiteral("Convertendo Fornecedores - Registro %1 de 5").arg(n);
    esperados << QString();
    // Eight texts in all: two for the clearing, five for the rows and the final empty one.
    EXPECT_EQ(progresso.textos, esperados);
    // Read beside the eight texts, the gauge is still 0 at record 1, 4 at record 5 and 5 when the
    // label is cleared: it advances after a row is dealt with.
    EXPECT_EQ(progresso.posicoes, (std::vector<int>{0, 0, 0, 1, 2, 3, 4, 5}));
    // The painted texts are the clearing message and the five records; the two empty texts that
    // reset the label are not among them.
    EXPECT_EQ(progresso.bombeados, QStringList{esperados[0]} + esperados.mid(2, 5));
    EXPECT_EQ(barra.max, 0);
    EXPECT_EQ(barra.position, 0);
}

TEST_F(Familia, EstadoPorExtensoProcuraPelasDuasPrimeirasLetras) {
    // Stored under MI and not MG: the search uses the first two letters of "Minas Gerais",
    // upper-cased. Searching with the whole text would miss this row and create a second
    // Uberlandia.
    PreparaDestino(
        {QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00012', "
                        "'UBERLANDIA', 'MI')")});
    Origem({{.CODFOR = "1", .RAZFOR = "Um", .CIDFOR = "Uberlandia", .UFFOR = "Minas Gerais"},
            {.CODFOR = "2", .RAZFOR = "Dois", .CIDFOR = "Ituiutaba", .UFFOR = "minas"}});

    Converte(*this);

    // Ituiutaba was not there, so it is created with the next code and the cut state in upper
    // case; the supplier rows below keep the origin's case, "Mi" and "mi".
    EXPECT_EQ(Linhas(kCidades), (QStringList{"00012|UBERLANDIA|MI|<null>", "00013|ITUIUTABA|MI|"}));
    QStringList cidadeEEstado;
    for (const QString& linha : Linhas(kFornece)) {
        const QStringList c = linha.split(QLatin1Char('|'));
        cidadeEEstado << c[7] + "|" + c[10];
    }
    EXPECT_EQ(cidadeEEstado, (QStringList{"00012|Mi", "00013|mi"}));
}

TEST_F(Familia, NomeFantasiaEmBrancoVemDoNomeNormalizado) {
    const QString razao = QStringLiteral("  Comércio d'Ávila de Ferragens e Materiais de Construção Ltda");
    // The same long name with a trade name that is a lone tab, NULL, or given. The first two must
    // fall back alike; the third must be left to its own value.
    Origem({{.CODFOR = "1", .RAZFOR = razao, .NOMEFOR = "\t"},
            {.CODFOR = "2", .RAZFOR = razao},
            {.CODFOR = "3", .RAZFOR = razao, .NOMEFOR = QStringLiteral("Ávila")}});

    Converte(*this);

    const QString nome = "COMERCIO DAVILA DE FERRAGENS E MATERIAIS DE CONSTR";  // 50 characters
    QStringList nomes;
    for (const QString& linha : Linhas(kFornece)) nomes << linha.section(QLatin1Char('|'), 1, 2);
    // The fallback copies the name after it was normalised: trimmed, apostrophe and accents gone,
    // cut to 50. The trade name's own limit of 40 then ends it exactly after "MATERIAIS".
    EXPECT_EQ(nomes, (QStringList{nome + "|" + nome.left(40), nome + "|" + nome.left(40), nome + "|AVILA"}));
}

// Nothing of one origin row reaches the next: a row of NULLs after a full one is stored empty.
TEST_F(Familia, NadaDeUmaLinhaChegaAOutra) {
    PreparaDestino(
        {QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00001', 'X', 'MG')")});
    // Filled by position in the struct's declared order, with all 21 fields set, so reordering the
    // struct would silently shift these values. The city exists, so this row also gets a city code
    // that could leak.
    LinhaFornecedor cheia{"1",        "Cheia",    "Fantasia",       "Contato", "Rua", "1",  "Bairro",   "X",
                          "MG",       "30000000", "12345678000195", "123",     "J",   "31", "33334444", "31",
                          "33335555", "obs",      "site",           "a@b",     "N"};
    Origem({cheia, {.CODFOR = "2", .RAZFOR = "Vazia"}});

    Converte(*this);

    // Just the code, the name and the trade name derived from it are filled. ATIVO matters most:
    // the writer keeps it after a row, so the "N" would reappear here if the controller did not
    // set it again from the NULL.
    EXPECT_EQ(Linhas(kFornece).value(1),
              Linha({"000002", "VAZIA", "VAZIA", "", "", "", "", "", "", "", "", "", "", "", "",
                     "",       "",      "",      "", "", "", "", "", "", "", "", "", "", ""}));
}

TEST_F(Familia, OrigemVaziaSoEsvaziaODestino) {
    PreparaDestino({QStringLiteral("INSERT INTO FORNECE (CODFORNEC, NOME) VALUES ('000001', 'VELHO')")});
    Origem({});

    Converte(*this);

    // The old supplier is gone from the committed data as well, so the clearing is committed even
    // when no row follows it.
    EXPECT_TRUE(Duraveis(kFornece).isEmpty());
    EXPECT_TRUE(Linhas(kFornece).isEmpty());
    // Clearing message, label put back, final reset: with no rows there is no record text between
    // them.
    EXPECT_EQ(progresso.textos, (QStringList{QStringLiteral("Esvaziando FORNECE..."), QString(), QString()}));
}

// "1234567" is cut to "123456", the code of the third supplier. The error leaves the conversion at
// that row, and the fourth is not attempted.
TEST_F(Familia, CodigoRepetidoTerminaAFamilia) {
    Origem({{.CODFOR = "1234567", .RAZFOR = "Um"},
            {.CODFOR = "7", .RAZFOR = "Dois"},
            {.CODFOR = "123456", .RAZFOR = "Tres"},
            {.CODFOR = "9", .RAZFOR = "Quatro"}});
    try {
        Converte(*this);
        ADD_FAILURE() << "a repeated code was accepted";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("PK_FORNECE"))) << e.Message().toStdString();
    }
    // The two suppliers written before the error are still visible to the transaction: the
    // conversion lets the error through without undoing them.
    EXPECT_EQ(Linhas(kFornece).size(), 2);
    // The final reset of the label is not reached when the error passes through, so the text still
    // names the row that failed.
    EXPECT_EQ(progresso.Text(), QStringLiteral("Convertendo Fornecedores - Registro 3 de 4"));
}

}  // namespace
}  // namespace fornecedores
