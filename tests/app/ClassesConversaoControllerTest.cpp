// The conversion run on real databases: the parameter list, which families run and in what order,
// the commit points between families, and what the operator sees when it ends.

#include <QStringList>
#include <algorithm>
#include <vector>

#include "Apoio.h"
#include "ClassesConversaoController.h"
#include "platform/Progress.h"
#include "support/Gravadores.h"
#include "support/TempDatabase.h"
#include "toolkit/MensagemErro.h"

namespace {

// Runs the conversion controller against a temporary origin and destination created for each
// fixture test, and checks the parameter list functions on their own without a database. Ticked
// families become list lines, the controller turns lines into steps, and SubstituiPasso lets a
// test swap a step for a recorder or for a small clear, commit and insert sequence. Outcomes are
// read from the return value, the recorded boxes, label and gauge, and from apoio::Linhas, which
// counts committed rows only. Seeding has to come before the run, because the transactions are
// already open when a test body starts.
const QString kErro = QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ");
const QString kSucesso = QStringLiteral("Conversão concluída com sucesso!");

// The lines pIniciaListaParametros must write, in this order. They carry no "=", so ValorParametro
// finds no value for them and a list holding just these runs no family.
QStringList Sementes() {
    return {QStringLiteral("CLIENTES"),           QStringLiteral("FORNECEDORES"),
            QStringLiteral("FABRICANTES"),        QStringLiteral("GRUPOSPRODUTOS"),
            QStringLiteral("SUBGRUPOSPRODUTOS"),  QStringLiteral("PRODUTOS"),
            QStringLiteral("CAMINHO BD DESTINO"), QStringLiteral("CAMINHO BD ORIGEM")};
}

// Keeps which families were named but not the order they were named in. Families left out stay as
// a default-constructed FamiliasMarcadas has them, which the "nenhuma" case expects to be
// unticked.
FamiliasMarcadas Marca(std::initializer_list<Familia> familias) {
    FamiliasMarcadas m;
    for (Familia f : familias) m[f] = true;
    return m;
}

// The "todas" case names the families backwards and still expects CLIENTES=S first, so the order
// has to come from the controller and not from the caller. Likewise Produtos then Clientes gives
// CLIENTES=S, PRODUTOS=S.
TEST(ListaParametros, SeedLinesThenOneNameEqualsSPerTickedBoxInFamilyOrder) {
    struct Caso {
        const char* nome;
        FamiliasMarcadas marcadas;
        QStringList acrescentadas;
    } casos[] = {
        {"nenhuma", Marca({}), {}},
        {"todas",
         Marca({Familia::Produtos, Familia::SubGruposProdutos, Familia::GruposProdutos, Familia::Fabricantes,
                Familia::Fornecedores, Familia::Clientes}),
         {QStringLiteral("CLIENTES=S"), QStringLiteral("FORNECEDORES=S"), QStringLiteral("FABRICANTES=S"),
          QStringLiteral("GRUPOSPRODUTOS=S"), QStringLiteral("SUBGRUPOSPRODUTOS=S"),
          QStringLiteral("PRODUTOS=S")}},
        {"produtos e clientes",
         Marca({Familia::Produtos, Familia::Clientes}),
         {QStringLiteral("CLIENTES=S"), QStringLiteral("PRODUTOS=S")}},
        {"so subgrupos", Marca({Familia::SubGruposProdutos}), {QStringLiteral("SUBGRUPOSPRODUTOS=S")}},
    };
    // Each case needs a fresh list because pCarregaParametros appends to what is there. Comparing
    // the whole list also catches a seed line that was changed, dropped or written twice.
    for (const Caso& c : casos) {
        QStringList lista;
        TClassesConversaoController::pIniciaListaParametros(lista);
        TClassesConversaoController::pCarregaParametros(lista, c.marcadas);
        EXPECT_EQ(lista, Sementes() + c.acrescentadas) << c.nome;
    }
}

// The value is everything after the first "=", with its case kept: "PRODUTOS=S=X" gives "S=X". A
// bare line does not stop the search, so "CLIENTES" followed by "CLIENTES=s" gives "s". The name
// must match as a whole: GRUPOSPRODUTOS is not found in "SUBGRUPOSPRODUTOS=S", although that line
// contains it.
TEST(ListaParametros, LookupMatchesNamesInAnyCaseAndNeverFindsABareLine) {
    struct Caso {
        QStringList linhas;
        QString nome;
        QString valor;
    } casos[] = {
        {Sementes(), QStringLiteral("CLIENTES"), QString()},
        {{QStringLiteral("clientes=S")}, QStringLiteral("CLIENTES"), QStringLiteral("S")},
        {{QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES=s")},
         QStringLiteral("Clientes"),
         QStringLiteral("s")},
        {{QStringLiteral("PRODUTOS=S=X")}, QStringLiteral("PRODUTOS"), QStringLiteral("S=X")},
        {{QStringLiteral("SUBGRUPOSPRODUTOS=S")}, QStringLiteral("GRUPOSPRODUTOS"), QString()},
        {{QStringLiteral("CAMINHO BD DESTINO=/x.fb")},
         QStringLiteral("caminho bd destino"),
         QStringLiteral("/x.fb")},
    };
    // A null QString compares equal to an empty one, so this does not tell a missing name from a
    // name with an empty value.
    for (const Caso& c : casos)
        EXPECT_EQ(TClassesConversaoController::ValorParametro(c.linhas, c.nome), c.valor)
            << c.linhas.join('|').toStdString();
}

// An origin and a destination, connected as the window leaves them (destination transaction active),
// with the run's displays recorded.
class Execucao : public ::testing::Test {
protected:
    // Each connection needs its path before it connects, and must be connected before its
    // transaction starts. Both transactions are therefore running before the test body, and rows
    // committed later by another connection stay outside their view until they are started again.
    Execucao() {
        caminhoOrigem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
        caminhoDestino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
        origem.SetDatabaseName(caminhoOrigem);
        origem.Connect();
        origem.DefaultTransaction().Start();
        destino.SetDatabaseName(caminhoDestino);
        destino.Connect();
        destino.DefaultTransaction().Start();
        origem.SetContext(&ambiente);
        destino.SetContext(&ambiente);
    }

    // Takes raw lines, so a test can pass text that ticked boxes would not produce, such as
    // "CLIENTES=s" or lines in a different order.
    bool Executa(const QStringList& parametros) {
        return controlador.FEfetuaConversao(parametros, origem, origem.DefaultTransaction(), destino,
                                            destino.DefaultTransaction(), barra, rotulo);
    }
    // Builds the list with the two functions the ListaParametros tests check: ticking Fabricantes
    // alone sends the seed lines plus FABRICANTES=S.
    bool Executa(const FamiliasMarcadas& marcadas) {
        QStringList lista;
        TClassesConversaoController::pIniciaListaParametros(lista);
        TClassesConversaoController::pCarregaParametros(lista, marcadas);
        return Executa(lista);
    }

    // A step that records that it ran.
    TClassesConversaoController::PassoFamilia Anota(Familia f) {
        // Captures the family by value because the step is called after Anota has returned. It
        // touches neither database, and executadas keeps growing until a test clears it.
        return [this, f](db::Connection&, db::Connection&, platform::IProgressGauge&,
                         platform::IStatusLabel&) { executadas.push_back(f); };
    }

    // A family as the real ones behave: empties its table with a DELETE and a COMMIT statement (a
    // commit point), then writes its rows with label and gauge following each row.
    TClassesConversaoController::PassoFamilia Preenche(const QString& limpeza, const QString& palavras,
                                                       const QStringList& insercoes) {
        // The strings are captured by copy: the controller calls the step during a later run, when
        // the references passed to Preenche may no longer be valid.
        return [this, limpeza, palavras, insercoes](db::Connection&, db::Connection& destinoPasso,
                                                    platform::IProgressGauge& b, platform::IStatusLabel& l) {
            db::Query q(destinoPasso);
            q.SetSQL(limpeza);
            q.Execute();
            // Makes the deletion durable whatever happens to the insertions below, and with it any
            // rows an earlier family left pending in the same transaction. The tests on a failing
            // second family depend on both effects.
            q.SetSQL(QStringLiteral("COMMIT"));
            q.Execute();
            b.SetMax(static_cast<int>(insercoes.size()));
            for (int i = 0; i < insercoes.size(); ++i) {
                // Set before the insertion, so a refused row is the one the label still names:
                // failing on index 1 of three rows leaves "Registro 2 de 3".
                l.SetText(QStringLiteral("Convertendo %1 - Registro %2 de %3")
                              .arg(palavras)
                              .arg(i + 1)
                              .arg(insercoes.size()));
                q.SetSQL(insercoes[i]);
                try {
                    q.Execute();
                } catch (const db::DbError& e) {
                    // As the operator reads it: the reason in Portuguese, then the engine's text.
                    motivoDoBanco = MensagemDoErro(e);
                    // EXPECT and not ASSERT: a failed ASSERT would return from the step, the
                    // rethrow would be skipped, and the controller would take the family as
                    // finished.
                    EXPECT_TRUE(motivoDoBanco.endsWith(QStringLiteral("Mensagem do Firebird: ") + e.Message()));
                    throw;
                }
                b.AddProgress(1);
            }
            // Reached only when every insertion succeeded. After a failure the label keeps its
            // text and the gauge its values, so a gauge found at zero then was reset by the
            // controller.
            l.SetText(QString());
            b.SetPosition(0);
            b.SetMax(0);
        };
    }

    // Rows put in the destination before the run, as a database the operator chose already holds them
    // (the transaction is started again, as opening the file does, so its snapshot sees them).
    void Semeia(const QStringList& comandos) {
        // Leaves the transaction active again, so a test that needs it stopped must commit once
        // more after seeding. The first commit also makes durable anything the test had already
        // written through destino.
        destino.DefaultTransaction().Commit();
        apoio::Executa(caminhoDestino, comandos);
        destino.DefaultTransaction().Start();
    }

    // Pads the code to five digits and puts it in both places: 1 gives ('00001', 'NOVO 00001').
    static QString Fabricante(int codigo) {
        return QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('%1', 'NOVO %1')")
            .arg(codigo, 5, 10, QLatin1Char('0'));
    }

    // Declared before the connections, so it is destroyed after them.
    support::TempDatabases bancos;
    QString caminhoOrigem;
    QString caminhoDestino;
    db::Connection origem;
    db::Connection destino;
    support::GaugeRecorder barra;
    support::LabelRecorder rotulo;
    apoio::Caixas caixas;
    // Must stay between caixas, whose address it takes, and controlador, which is constructed from
    // it: members are initialised in the order they are declared.
    platform::RunContext ambiente{&caixas};
    TClassesConversaoController controlador{ambiente};
    std::vector<Familia> executadas;
    // Filled by a failing step just before it rethrows. Tests that build the expected box from it
    // first check that it is not empty, since an empty reason would mean the intended failure
    // never happened.
    QString motivoDoBanco;
};

TEST_F(Execucao, RunsTickedFamiliesOnlyAndAlwaysInTheFixedOrder) {
    // Replacing the steps keeps the real controllers out, so this test covers only the choice and
    // order of families.
    for (Familia f : TClassesConversaoController::OrdemFamilias()) controlador.SubstituiPasso(f, Anota(f));
    struct Caso {
        QStringList linhas;
        std::vector<Familia> esperadas;
    } casos[] = {
        {Sementes(), {}},
        {Sementes() + QStringList{QStringLiteral("PRODUTOS=S"), QStringLiteral("FABRICANTES=S"),
                                  QStringLiteral("CLIENTES=S")},
         {Familia::Clientes, Familia::Fabricantes, Familia::Produtos}},
        {{QStringLiteral("subgruposprodutos=S"), QStringLiteral("Fornecedores=S")},
         {Familia::Fornecedores, Familia::SubGruposProdutos}},
        // Only exactly "S" runs a family.
        {{QStringLiteral("CLIENTES=s"), QStringLiteral("PRODUTOS=SIM"), QStringLiteral("GRUPOSPRODUTOS=N"),
          QStringLiteral("FABRICANTES= S")},
         {}},
        {Sementes() + QStringList{QStringLiteral("SUBGRUPOSPRODUTOS=S"), QStringLiteral("GRUPOSPRODUTOS=S"),
                                  QStringLiteral("FORNECEDORES=S"), QStringLiteral("PRODUTOS=S"),
                                  QStringLiteral("FABRICANTES=S"), QStringLiteral("CLIENTES=S")},
         {Familia::Clientes, Familia::Fornecedores, Familia::Fabricantes, Familia::GruposProdutos,
          Familia::SubGruposProdutos, Familia::Produtos}},
    };
    for (const Caso& c : casos) {
        // Both recorders accumulate, so without clearing them a case would also see the families
        // and boxes of the cases before it.
        executadas.clear();
        caixas.mostradas.clear();
        // Succeeds even when no line selects a family: a list with nothing to run is a normal run
        // that ends in the success box.
        EXPECT_TRUE(Executa(c.linhas));
        EXPECT_EQ(executadas, c.esperadas) << c.linhas.join('|').toStdString();
        EXPECT_EQ(caixas.Textos(), QStringList{kSucesso});
    }
}

TEST_F(Execucao, NoBoxTickedStartsAndCommitsTheTransactionAndLeavesTheDestinationUnchanged) {
    Semeia({QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00001', 'A')")});
    // Semeia leaves the transaction active. It is stopped here so that the run has to start it by
    // itself.
    destino.DefaultTransaction().Commit();
    ASSERT_FALSE(destino.DefaultTransaction().Active());
    // Non-zero on purpose: the zero position checked after the run then shows a reset, and not a
    // gauge that nobody touched.
    barra.max = 10;
    barra.position = 7;

    EXPECT_TRUE(Executa(Marca({})));

    EXPECT_EQ(caixas.Textos(), QStringList{kSucesso});
    EXPECT_EQ(caixas.mostradas.at(0).tipo, platform::MessageKind::Information);
    EXPECT_FALSE(destino.DefaultTransaction().Active());
    EXPECT_EQ(apoio::Linhas(caminhoDestino, QStringLiteral("CADFABR")), 1);
    EXPECT_EQ(barra.position, 0);
}

TEST_F(Execucao, TheFinalCommitMakesWorkPendingInTheTransactionDurable) {
    db::Query q(destino);
    q.SetSQL(QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00009', 'PENDENTE')"));
    q.Execute();
    // Proves that Linhas does not see the pending row. Without this check, the count of 1 after
    // the run would not show that the run made the commit.
    ASSERT_EQ(apoio::Linhas(caminhoDestino, QStringLiteral("CADFABR")), 0);

    EXPECT_TRUE(Executa(Marca({})));
    EXPECT_EQ(apoio::Linhas(caminhoDestino, QStringLiteral("CADFABR")), 1);
}

TEST_F(Execucao, SecondFamilyFailingAfterItsClearingKeepsTheFirstFamilysRowsCommitted) {
    // This old row tells a committed clearing from an undone one: if the DELETE were rolled back,
    // GRUPROD would count 1 at the end and not 0.
    Semeia({QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('900', 'ANTIGO')")});
    controlador.SubstituiPasso(Familia::Fabricantes,
                               Preenche(QStringLiteral("DELETE FROM CADFABR"), QStringLiteral("Fabricantes"),
                                        {Fabricante(1), Fabricante(2), Fabricante(3)}));
    // The second row repeats the first one's code: the destination refuses it.
    const QString grupo =
        QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('001', 'FERRAGENS')");
    // The first insertion succeeds, the second is refused and the third is never tried. The COMMIT
    // after this family's DELETE has by then made the three manufacturers durable, while the first
    // group is still pending and is lost.
    controlador.SubstituiPasso(Familia::GruposProdutos,
                               Preenche(QStringLiteral("DELETE FROM GRUPROD"),
                                        QStringLiteral("Grupos de produtos"), {grupo, grupo, grupo}));

    EXPECT_FALSE(Executa(Marca({Familia::Fabricantes, Familia::GruposProdutos})));

    ASSERT_FALSE(motivoDoBanco.isEmpty());
    // What stayed, as a stop's box says it.
    EXPECT_EQ(caixas.Textos(), QStringList{kErro + motivoDoBanco +
                                           QStringLiteral("\rFicaram convertidas no destino: Fabricantes.\r"
                                                          "Grupos de produtos não chegou ao fim; as suas tabelas "
                                                          "foram esvaziadas e não foram preenchidas de novo: "
                                                          "GRUPROD (0 registros).")});
    EXPECT_EQ(caixas.mostradas.at(0).tipo, platform::MessageKind::Error);
    EXPECT_EQ(apoio::Linhas(caminhoDestino, QStringLiteral("CADFABR")), 3);
    EXPECT_EQ(apoio::Linhas(caminhoDestino, QStringLiteral("GRUPROD")), 0)
        << "its own clearing was committed";
    EXPECT_FALSE(destino.DefaultTransaction().Active());
    EXPECT_EQ(rotulo.text, QStringLiteral("Convertendo Grupos de produtos - Registro 2 de 3"));
    EXPECT_EQ(barra.position, 0);
    // The step had set the maximum to 3 and advanced by 1 before it threw, so these zeros come
    // from the controller.
    EXPECT_EQ(barra.max, 0);
}

TEST_F(Execucao, SecondFamilyFailingInItsOwnClearingLosesTheFirstFamilysRows) {
    Semeia({QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00077', 'ANTIGO')")});
    controlador.SubstituiPasso(Familia::Fabricantes,
                               Preenche(QStringLiteral("DELETE FROM CADFABR"), QStringLiteral("Fabricantes"),
                                        {Fabricante(1), Fabricante(2)}));
    // Throws before any COMMIT of its own, so nothing after the Fabricantes clearing has become
    // durable. Compare the previous test, where the second family got past its clearing and so
    // saved the first one's rows.
    controlador.SubstituiPasso(
        Familia::SubGruposProdutos,
        [this](db::Connection&, db::Connection& d, platform::IProgressGauge&, platform::IStatusLabel&) {
            db::Query q(d);
            q.SetSQL(QStringLiteral("DELETE FROM TABELA_QUE_NAO_EXISTE"));
            try {
                q.Execute();
            } catch (const db::DbError& e) {
                motivoDoBanco = e.Message();
                throw;
            }
        });

    EXPECT_FALSE(Executa(Marca({Familia::Fabricantes, Familia::SubGruposProdutos})));

    ASSERT_FALSE(motivoDoBanco.isEmpty());
    // The box does not call the undone family converted.
    EXPECT_EQ(caixas.Textos(),
              QStringList{kErro + motivoDoBanco +
                          QStringLiteral("\rNenhuma família ficou convertida no destino.\r"
                                         "Fabricantes foi desfeita: as suas tabelas foram esvaziadas e não foram "
                                         "preenchidas de novo: CADFABR (0 registros).\r"
                                         "Subgrupos de produtos não chegou ao fim, antes de esvaziar as suas "
                                         "tabelas, que ficaram como estavam: SUBGRUP (0 registros).")});
    // The first family's clearing was its last commit point: the old row stays deleted, the new rows
    // are undone.
    EXPECT_EQ(apoio::Linhas(caminhoDestino, QStringLiteral("CADFABR")), 0);
    EXPECT_EQ(rotulo.text, QString()) << "the first family finished normally and cleared the label";
}

TEST_F(Execucao, AFamilyNotInThisBuildEndsTheRunWithAnErrorNeverASuccess) {
    // Read from the controller so that the test follows the build: available families are skipped
    // below, and the others must be refused by name.
    const std::vector<Familia> disponiveis = TClassesConversaoController::FamiliasDisponiveis();
    struct Caso {
        Familia familia;
        const char* nome;
    } casos[] = {{Familia::Clientes, "Clientes"},
                 {Familia::Fornecedores, "Fornecedores"},
                 {Familia::Fabricantes, "Fabricantes"},
                 {Familia::GruposProdutos, "Grupos de produtos"},
                 {Familia::SubGruposProdutos, "Subgrupos de produtos"},
                 {Familia::Produtos, "Produtos"}};
    // May stay at zero when every family is available; the closing sum still holds then, as 0 + 6.
    // A family listed twice as available would push the sum to 7.
    int indisponiveis = 0;
    for (const Caso& c : casos) {
        if (std::find(disponiveis.begin(), disponiveis.end(), c.familia) != disponiveis.end()) continue;
        ++indisponiveis;
        caixas.mostradas.clear();
        barra.max = 100;
        barra.position = 40;
        EXPECT_FALSE(Executa(Marca({c.familia})));
        EXPECT_EQ(
            caixas.Textos(),
            QStringList{kErro + QStringLiteral("A conversão de %1 ainda não está disponível nesta versão.")
                                    .arg(QString::fromUtf8(c.nome))});
        EXPECT_EQ(barra.position, 0);
        EXPECT_EQ(barra.max, 0);
    }
    // Every family is either run by its controller or refused.
    EXPECT_EQ(indisponiveis + static_cast<int>(disponiveis.size()), 6);
}

TEST_F(Execucao, AvailableFamiliesRunTheirRealControllers) {
    // Both group families read EQGRUPO: the level 1 row becomes the one GRUPROD row and the level
    // 2 row the one SUBGRUP row, while the two brands give two CADFABR rows.
    apoio::Executa(
        caminhoOrigem,
        {QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('1', 'Tramela')"),
         QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('2', 'Casa d''Agua')"),
         QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0001', 1, 'Ferragens')"),
         QStringLiteral(
             "INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('000107', 2, 'Parafusos')")});
    origem.DefaultTransaction().Commit();  // the origin transaction sees the rows from its next start on
    // Row counts for the families this origin data feeds. An available family without an entry
    // here is checked only for a successful run and its box.
    const struct {
        Familia familia;
        const char* tabela;
        int linhas;
    } casos[] = {{Familia::Fabricantes, "CADFABR", 2},
                 {Familia::GruposProdutos, "GRUPROD", 1},
                 {Familia::SubGruposProdutos, "SUBGRUP", 1}};
    for (Familia f : TClassesConversaoController::FamiliasDisponiveis()) {
        caixas.mostradas.clear();
        EXPECT_TRUE(Executa(Marca({f})));
        EXPECT_EQ(caixas.Textos(), QStringList{kSucesso});
        for (const auto& c : casos)
            if (c.familia == f) {
                EXPECT_EQ(apoio::Linhas(caminhoDestino, QString::fromLatin1(c.tabela)), c.linhas) << c.tabela;
            }
    }
}

TEST_F(Execucao, OriginNeverChosenFailsAfterTheFirstFamilyEmptiedAndCommittedItsTable) {
    const std::vector<Familia> disponiveis = TClassesConversaoController::FamiliasDisponiveis();
    // Needs the real step, since the point is how far it gets before the missing origin stops it.
    if (std::find(disponiveis.begin(), disponiveis.end(), Familia::Fabricantes) == disponiveis.end())
        GTEST_SKIP() << "the manufacturer family is not in this build";
    Semeia({QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00001', 'A')")});
    db::Connection semOrigem;  // never chosen: empty path, closed

    EXPECT_FALSE(controlador.FEfetuaConversao(QStringList{QStringLiteral("FABRICANTES=S")}, semOrigem,
                                              semOrigem.DefaultTransaction(), destino,
                                              destino.DefaultTransaction(), barra, rotulo));

    ASSERT_EQ(caixas.mostradas.size(), 1u);
    EXPECT_TRUE(caixas.mostradas[0].texto.startsWith(kErro)) << caixas.mostradas[0].texto.toStdString();
    // The reason's wording is not fixed here, only that some text follows the prefix.
    EXPECT_GT(caixas.mostradas[0].texto.size(), kErro.size()) << "the error's own message follows";
    EXPECT_EQ(apoio::Linhas(caminhoDestino, QStringLiteral("CADFABR")), 0);
}

// The second run inserts codes 00001 and 00002 again, which works because the clearing removes
// them first; the count stays 2. It also has to start the destination transaction anew, as the
// first run left it ended.
TEST_F(Execucao, PressingConverterTwiceRunsEverythingAgain) {
    controlador.SubstituiPasso(Familia::Fabricantes,
                               Preenche(QStringLiteral("DELETE FROM CADFABR"), QStringLiteral("Fabricantes"),
                                        {Fabricante(1), Fabricante(2)}));
    EXPECT_TRUE(Executa(Marca({Familia::Fabricantes})));
    EXPECT_TRUE(Executa(Marca({Familia::Fabricantes})));
    EXPECT_EQ(apoio::Linhas(caminhoDestino, QStringLiteral("CADFABR")), 2);
    EXPECT_EQ(caixas.Textos(), (QStringList{kSucesso, kSucesso}));
}

}  // namespace
