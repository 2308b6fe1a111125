// A row another connection holds: the statement waits for it in slices, telling the wait display
// between them, and ends as the holder decides, or with the engine's error once the wait is spent.

#include <QElapsedTimer>
#include <functional>
#include <stdexcept>

#include "DbFixture.h"
#include "platform/RunContext.h"
#include "support/Gravadores.h"

namespace {

// One call of Waiting as it was received, kept so that the text and the time can be checked after
// the insert is over.
struct Espera {
    QString what;
    qint64 ms;
};

class DisplayQueGuarda : public platform::IWaitDisplay {
public:
    // Runs inside Waiting, while the insert is still in Execute, so the holder can end its
    // transaction in the middle of the wait.
    std::function<void()> aoEsperar;
    std::vector<Espera> esperas;
    int fins = 0;
    void Waiting(const QString& what, qint64 elapsedMs) override {
        esperas.push_back({what, elapsedMs});
        if (aoEsperar) aoEsperar();
    }
    void WaitEnded() override { ++fins; }
};

// How the row's owner behaves: the first two end the transaction at the first wait notice, Segura
// leaves it open through the whole wait, and JaConfirmou commits before the other connection
// starts.
enum class Dono { Desfaz, Confirma, Segura, JaConfirmou };

struct Caso {
    const char* nome;
    Dono dono;
    int espera;
    bool grava;       // the waiting insert ends written
    qint64 minimoMs;  // how long the insert took, at least
    qint64 maximoMs;  // and at most
    bool mostraEspera;
};

TEST(EsperaBloqueio, UmaLinhaPresaEsperaEmFatiasEAcabaComoODonoDecide) {
    // The time bounds tell the endings apart. A holder that decides at the first notice, expected
    // no earlier than 1000 ms, must free the insert within 5000 ms although the limit is 20; with
    // a limit of 5 and no decision, the insert must last 3500 to 7500 ms.
    const Caso casos[] = {
        {"the holder rolls back during the wait: written", Dono::Desfaz, 20, true, 1000, 5000, true},
        {"the holder commits during the wait: the repeated key, at once", Dono::Confirma, 20, false, 1000,
         5000, true},
        {"the holder keeps the row: the engine's error once the wait is spent", Dono::Segura, 5, false, 3500,
         7500, true},
        {"a key committed before: the error at once, no wait shown", Dono::JaConfirmou, 20, false, 0, 900,
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Declared ahead of both connections, so it is destroyed after them at the end of each
        // case.
        support::TempDatabases dbs;
        const QString path = dbs.Create(support::Schema::Empty1, QStringLiteral("espera.fdb"));
        db::Connection dono;
        dono.SetDatabaseName(path);
        db::Query q(dono);
        q.SetSQL(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, N VARCHAR(10))"));
        q.Execute();
        // The table has to be committed, or the second connection would not see it. The insert
        // that follows is left uncommitted, and that is what holds key 1.
        q.SetSQL(QStringLiteral("COMMIT"));
        q.Execute();
        q.SetSQL(QStringLiteral("INSERT INTO T (ID, N) VALUES (1, 'dono')"));
        q.Execute();
        if (c.dono == Dono::JaConfirmou) dono.DefaultTransaction().Commit();

        db::Connection outro;
        outro.SetDatabaseName(path);
        outro.SetEsperaBloqueio(c.espera);
        DisplayQueGuarda display;
        display.aoEsperar = [&] {
            // Later notices find the transaction already ended and do nothing; under Segura it is
            // still active, but neither branch below applies.
            if (!dono.DefaultTransaction().Active()) return;
            if (c.dono == Dono::Desfaz) dono.DefaultTransaction().Rollback();
            if (c.dono == Dono::Confirma) dono.DefaultTransaction().Commit();
        };
        // The wait is shown through the context of the connection that waits.
        const platform::RunContext ambiente(nullptr, nullptr, &display);
        const db::ScopedContext instalado(ambiente, {&outro});
        db::Query insere(outro);
        insere.SetSQL(QStringLiteral("insert into T (ID, N) values (:ID, 'outro')"));
        insere.SetParamInteger(QStringLiteral("ID"), 1);
        QElapsedTimer relogio;
        relogio.start();
        bool gravou = false;
        try {
            insere.Execute();
            gravou = true;
        } catch (const db::DbError& e) {
            // The three refused cases all expect the key error, even Segura, where the row in the
            // way was never committed.
            EXPECT_TRUE(e.Message().contains(QStringLiteral("PRIMARY or UNIQUE KEY")))
                << e.Message().toStdString();
        }
        const qint64 ms = relogio.elapsed();
        EXPECT_EQ(gravou, c.grava);
        EXPECT_GE(ms, c.minimoMs);
        EXPECT_LE(ms, c.maximoMs);
        EXPECT_EQ(!display.esperas.empty(), c.mostraEspera);
        // The end is told once however many notices came before it, and not at all when no wait
        // was shown.
        EXPECT_EQ(display.fins, c.mostraEspera ? 1 : 0);
        for (const Espera& e : display.esperas) {
            EXPECT_EQ(e.what, QStringLiteral("registro de T bloqueado por outra conexão"));
            EXPECT_GE(e.ms, 1000);
        }
        // Segura is the case that still has an open transaction here; dropping its row leaves the
        // table empty.
        if (dono.DefaultTransaction().Active()) dono.DefaultTransaction().Rollback();
        outro.DefaultTransaction().Commit();
        // ReadScalar reads through a third connection, so it sees committed rows only. MAX over no
        // rows is NULL, which COALESCE turns into 'nenhum'.
        EXPECT_EQ(dbtest::ReadScalar(path, QStringLiteral("SELECT COALESCE(MAX(N), 'nenhum') AS V FROM T")),
                  c.grava                                              ? QStringLiteral("outro")
                  : (c.dono == Dono::Segura || c.dono == Dono::Desfaz) ? QStringLiteral("nenhum")
                                                                       : QStringLiteral("dono"));
    }
}

// A run's context reaches its connections for the run's length only: afterwards each connection shows
// and waits through what it had before (the window's own context), never through the run's, which is
// gone by then.
TEST(EsperaBloqueio, OContextoDeUmaExecucaoVoltaAoDeAntesNoFimMesmoComErro) {
    db::Connection a;
    db::Connection b;
    support::MessageRecorder daJanela;
    const platform::RunContext janela(&daJanela);
    a.SetContext(&janela);
    EXPECT_EQ(&b.Context().Boxes(), &platform::StandardErrorBoxes());
    support::MessageRecorder daExecucao;
    try {
        const platform::RunContext execucao(&daExecucao);
        // Listing a twice must not make the run's context count as the one a had before, or a
        // could be left pointing at execucao after its end.
        const db::ScopedContext instalado(execucao, {&a, &b, &a});
        EXPECT_EQ(&a.Context(), &execucao);
        EXPECT_EQ(&b.Context(), &execucao);
        {
            support::MessageRecorder contadas;
            const platform::RunContext contagem = execucao.WithBoxes(contadas);
            const db::ScopedContext dentro(contagem, {&b});
            b.Context().Show(platform::MessageKind::Error, QStringLiteral("contada"));
            EXPECT_EQ(contadas.shown.size(), 1u);
        }
        EXPECT_EQ(&b.Context(), &execucao);
        // Unwinding destroys instalado before execucao, the reverse of their declaration, so the
        // connections are put back while the run's context still exists.
        throw std::runtime_error("a run that fails");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(&a.Context(), &janela);
    EXPECT_EQ(&b.Context().Boxes(), &platform::StandardErrorBoxes());
    a.Context().Show(platform::MessageKind::Warning, QStringLiteral("depois"));
    ASSERT_EQ(daJanela.shown.size(), 1u);
    EXPECT_EQ(daJanela.shown[0].text, QStringLiteral("depois"));
    EXPECT_TRUE(daExecucao.shown.empty());
}

}  // namespace
