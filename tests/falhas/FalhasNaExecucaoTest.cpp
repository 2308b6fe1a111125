// A real run of the catalogue families while a client call fails on purpose: a commit at the end, a
// rollback after an error, the link lost between two families, a fetch in the middle of the origin.
// What the operator is shown, and what the destination holds afterwards (read by a connection of its
// own: only what is committed).

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ClassesConversaoController.h"
#include "db/Connection.h"
#include "db/Transaction.h"
#include "platform/MessageBoxes.h"
#include "platform/Progress.h"
#include "support/ClienteFalho.h"
#include "support/Gravadores.h"
#include "support/ImpressaoQt.h"
#include "support/TempDatabase.h"

namespace {

using db::ClientCall;
using support::FalhaDoCliente;

const QString kErroDaExecucao = QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ");
const QString kSucesso = QStringLiteral("Conversão concluída com sucesso!");
const QString kFabricantes =
    QStringLiteral("SELECT CODFABRIC || '|' || DESCRICAO AS L FROM CADFABR ORDER BY 1");
const QString kGrupos = QStringLiteral("SELECT CODGRUPO || '|' || DESCRICAO AS L FROM GRUPROD ORDER BY 1");
const QString kSubGrupos =
    QStringLiteral("SELECT CODGRUPO || '|' || CODSUBGRUPO || '|' || DESCRICAO AS L FROM SUBGRUP ORDER BY 1");
const QStringList kFabricantesConvertidos{QStringLiteral("00001|TRAMONTINA"), QStringLiteral("00002|VONDER"),
                                          QStringLiteral("00003|GEDORE"), QStringLiteral("00004|STANLEY"),
                                          QStringLiteral("00005|IRWIN")};
const QStringList kGruposConvertidos{QStringLiteral("001|FERRAGENS"), QStringLiteral("002|TINTAS"),
                                     QStringLiteral("003|ELETRICA")};
const QStringList kSubGruposConvertidos{QStringLiteral("001|007|PARAFUSOS"),
                                        QStringLiteral("002|003|ESMALTES")};

// A label and pump that act once, when the family loop reaches the row whose text starts so (it pumps
// once per row, after setting the row's text and before writing the row).
class AcaoNaLinha : public platform::IStatusLabel, public platform::IMessagePump {
public:
    QString Text() const override { return texto_; }
    void SetText(const QString& t) override { texto_ = t; }
    void ProcessMessages() override {
        if (acao && texto_.startsWith(prefixo)) std::exchange(acao, nullptr)();
    }
    QString prefixo;
    std::function<void()> acao;

private:
    QString texto_;
};

class FalhasNaExecucao : public ::testing::Test {
protected:
    FalhasNaExecucao() {
        origem_ = bancos_.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
        destino_ = bancos_.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
        QStringList origem;
        for (const char* marca : {"Tramontina", "Vonder", "Gedore", "Stanley", "Irwin"})
            origem
                << QStringLiteral("INSERT INTO EQMARCA (DESCMARCA) VALUES ('%1')").arg(QLatin1String(marca));
        origem << QStringLiteral("INSERT INTO EQGRUPO VALUES ('0001', 1, 'Ferragens')")
               << QStringLiteral("INSERT INTO EQGRUPO VALUES ('0002', 1, 'Tintas')")
               << QStringLiteral("INSERT INTO EQGRUPO VALUES ('0003', 1, 'Eletrica')")
               << QStringLiteral("INSERT INTO EQGRUPO VALUES ('000107', 2, 'Parafusos')")
               << QStringLiteral("INSERT INTO EQGRUPO VALUES ('000203', 2, 'Esmaltes')");
        support::ExecuteCommitted(origem_, origem);
        support::ExecuteCommitted(
            destino_,
            {QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('99999', 'ANTIGO')"),
             QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('999', 'ANTIGO')"),
             QStringLiteral("INSERT INTO SUBGRUP (CODGRUPO, CODSUBGRUPO, DESCRICAO) "
                            "VALUES ('999', '999', 'ANTIGO')")});
        // As the window opens both sides: connected, transactions started.
        ibdOrigem.SetDatabaseName(origem_);
        ibdOrigem.DefaultTransaction().Start();
        ibdQuintor.SetDatabaseName(destino_);
        ibdQuintor.DefaultTransaction().Start();
    }

    // The three catalogue families in one run; `depois` runs after a family's step returns.
    bool Executa(std::function<void(Familia)> depois = {}, bool comFamilias = true) {
        TClassesConversaoController execucao(ambiente);
        for (Familia f : {Familia::Fabricantes, Familia::GruposProdutos, Familia::SubGruposProdutos}) {
            const auto passo = f == Familia::Fabricantes ? &TClassesConversaoController::PConverteFabricantes
                               : f == Familia::GruposProdutos
                                   ? &TClassesConversaoController::PConverteGruposProdutos
                                   : &TClassesConversaoController::PConverteSubGruposProdutos;
            execucao.SubstituiPasso(
                f, [f, passo, depois](db::Connection& o, db::Connection& d, platform::IProgressGauge& b,
                                      platform::IStatusLabel& l) {
                    passo(o, d, b, l);
                    if (depois) depois(f);
                });
        }
        FamiliasMarcadas marcadas;
        marcadas[Familia::Fabricantes] = marcadas[Familia::GruposProdutos] =
            marcadas[Familia::SubGruposProdutos] = comFamilias;
        QStringList lista;
        TClassesConversaoController::pIniciaListaParametros(lista);
        TClassesConversaoController::pCarregaParametros(lista, marcadas);
        caixas.shown.clear();
        const bool concluida =
            execucao.FEfetuaConversao(lista, ibdOrigem, ibdOrigem.DefaultTransaction(), ibdQuintor,
                                      ibdQuintor.DefaultTransaction(), barra, progresso);
        falhadas = falho ? falho->Falhadas() : std::vector<ClientCall>{};
        falho.reset();  // the client is whole again for what the test reads next
        return concluida;
    }

    // Each box's first line: a failed run's verdict (what stayed, told after it, is tested with the
    // run's boxes).
    QStringList Caixas() const {
        QStringList t;
        for (const auto& c : caixas.shown) t << c.text.section(u'\r', 0, 0);
        return t;
    }
    QStringList Duraveis(const QString& sql) const { return support::CommittedColumnValues(destino_, sql); }

    support::TempDatabases bancos_;
    QString origem_;
    QString destino_;
    db::Connection ibdOrigem;
    db::Connection ibdQuintor;
    support::GaugeRecorder barra;
    AcaoNaLinha progresso;
    support::MessageRecorder caixas;
    // The boxes recorded; the label's pump runs what a test asked for at a given row.
    platform::RunContext ambiente{&caixas, &progresso};
    std::unique_ptr<support::ClienteFalho> falho;
    std::vector<ClientCall> falhadas;  // the calls the last run's faults made fail
};

TEST_F(FalhasNaExecucao, SemFalhasOsTresConvertem) {
    EXPECT_TRUE(Executa());
    EXPECT_EQ(Caixas(), QStringList{kSucesso});
    EXPECT_EQ(Duraveis(kFabricantes), kFabricantesConvertidos);
    EXPECT_EQ(Duraveis(kGrupos), kGruposConvertidos);
    EXPECT_EQ(Duraveis(kSubGrupos), kSubGruposConvertidos);
}

// The final commit fails: the run says so with the client's message and rolls back, so the last
// family's rows (written after its clearing, the last commit point) are gone; the families before it
// were committed by the clearings after them.
TEST_F(FalhasNaExecucao, UmCommitQueFalhaNoFimDaExecucao) {
    EXPECT_FALSE(Executa([&](Familia f) {
        if (f == Familia::SubGruposProdutos)
            falho =
                std::make_unique<support::ClienteFalho>(std::vector<FalhaDoCliente>{{ClientCall::Commit}});
    }));
    EXPECT_EQ(Caixas(),
              QStringList{kErroDaExecucao + QStringLiteral("Error writing data to the connection.")});
    EXPECT_EQ(falhadas, std::vector<ClientCall>{ClientCall::Commit});
    EXPECT_FALSE(ibdQuintor.DefaultTransaction().Active()) << "rolled back after the failed commit";
    EXPECT_EQ(Duraveis(kFabricantes), kFabricantesConvertidos);
    EXPECT_EQ(Duraveis(kGrupos), kGruposConvertidos);
    EXPECT_EQ(Duraveis(kSubGrupos), QStringList());
    EXPECT_EQ(barra.Max(), 0);
}

// An insert fails and the rollback after it fails too: the operator sees the insert's error, not
// the rollback's; the transaction holding the rows written since the last commit point is never
// used again, so no later commit can make them durable.
TEST_F(FalhasNaExecucao, UmRollbackQueFalhaDepoisDeUmErro) {
    progresso.prefixo = QStringLiteral("Convertendo Grupos de produtos - Registro 3 ");
    progresso.acao = [&] {
        falho = std::make_unique<support::ClienteFalho>(
            std::vector<FalhaDoCliente>{{ClientCall::Execute, 1, isc_lock_conflict}, {ClientCall::Rollback}});
    };
    EXPECT_FALSE(Executa());
    EXPECT_EQ(Caixas(),
              QStringList{kErroDaExecucao +
                          QStringLiteral("Grupos de produtos: registro 3 da origem (DESCGRUP Eletrica): o registro "
                                         "está bloqueado por outra conexão ao destino (outro usuário ou programa "
                                         "alterando o mesmo registro ao mesmo tempo). Mensagem do Firebird: lock "
                                         "conflict on no wait transaction")});
    EXPECT_EQ(falhadas, (std::vector<ClientCall>{ClientCall::Execute, ClientCall::Rollback}));
    EXPECT_EQ(progresso.Text(), QStringLiteral("Convertendo Grupos de produtos - Registro 3 de 3"));
    EXPECT_FALSE(ibdQuintor.Connected())
        << "a transaction that could not be rolled back is dropped with its link";
    EXPECT_EQ(Duraveis(kFabricantes), kFabricantesConvertidos);
    EXPECT_EQ(Duraveis(kGrupos), QStringList())
        << "emptied by the committed clearing; the two rows after it lost";

    // A run with nothing ticked commits whatever the destination's transaction holds: nothing.
    EXPECT_TRUE(Executa({}, false));
    EXPECT_EQ(Caixas(), QStringList{kSucesso});
    EXPECT_EQ(Duraveis(kGrupos), QStringList());
    EXPECT_EQ(Duraveis(kSubGrupos), QStringList{QStringLiteral("999|999|ANTIGO")});
}

// The link breaks between the manufacturers and the groups: the groups' clearing fails, so the
// manufacturers' rows (written after their own clearing, the last commit point) are undone with it;
// the tables of the families that did not run keep their rows. The next run converts everything.
TEST_F(FalhasNaExecucao, AConexaoPerdidaEntreDuasFamilias) {
    EXPECT_FALSE(Executa([&](Familia f) {
        if (f == Familia::Fabricantes)
            falho = std::make_unique<support::ClienteFalho>(
                std::vector<FalhaDoCliente>{{std::nullopt, 1, isc_net_write_err, true}});
    }));
    EXPECT_EQ(
        Caixas(),
        QStringList{kErroDaExecucao +
                    QStringLiteral("Ao esvaziar a tabela GRUPROD: Error writing data to the connection.")});
    EXPECT_FALSE(ibdQuintor.Connected());
    EXPECT_EQ(Duraveis(kFabricantes), QStringList());
    EXPECT_EQ(Duraveis(kGrupos), QStringList{QStringLiteral("999|ANTIGO")});
    EXPECT_EQ(Duraveis(kSubGrupos), QStringList{QStringLiteral("999|999|ANTIGO")});

    // The link is back: a statement on the closed connection connects it again.
    EXPECT_TRUE(Executa());
    EXPECT_EQ(Caixas(), QStringList{kSucesso});
    EXPECT_EQ(Duraveis(kFabricantes), kFabricantesConvertidos);
    EXPECT_EQ(Duraveis(kSubGrupos), kSubGruposConvertidos);
}

// Reading the origin fails after the third manufacturer: the run ends with the client's message after
// the row it could not read, the label keeps the row it was on, and the manufacturers written since
// their clearing are undone.
TEST_F(FalhasNaExecucao, UmFetchQueFalhaNoMeioDaOrigem) {
    // A client that fails nothing from the start: with a replacement installed the origin's rows are
    // fetched one at a time, when the family asks for them, so the failure lands on row 4.
    const support::ClienteFalho inteiro({});
    progresso.prefixo = QStringLiteral("Convertendo Fabricantes - Registro 3 ");
    progresso.acao = [&] {
        falho = std::make_unique<support::ClienteFalho>(
            std::vector<FalhaDoCliente>{{ClientCall::Fetch, 1, isc_net_read_err}});
    };
    EXPECT_FALSE(Executa());
    EXPECT_EQ(falhadas, std::vector<ClientCall>{ClientCall::Fetch});
    EXPECT_EQ(Caixas(),
              QStringList{kErroDaExecucao +
                          QStringLiteral(
                              "Fabricantes: registro 4 da origem: Error reading data from the connection.")});
    EXPECT_EQ(progresso.Text(), QStringLiteral("Convertendo Fabricantes - Registro 3 de 5"));
    EXPECT_EQ(Duraveis(kFabricantes), QStringList());
    EXPECT_EQ(Duraveis(kGrupos), QStringList{QStringLiteral("999|ANTIGO")});
}

}  // namespace
