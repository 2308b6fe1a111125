// The writer base: transaction operations, table clearing and the trigger switches.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "db/DbError.h"
#include "db/Query.h"
#include "platform/Progress.h"
#include "platform/RunContext.h"
#include "support/Gravadores.h"
#include "support/TempDatabase.h"
#include "toolkit/classConversao.h"

namespace {

// These tests run the writer base against a real temporary database and judge it by what a second
// connection can read. SetUp connects conn and gives it ambiente, so messages raised by the code
// under test land in boxes instead of on screen. Exec leaves its work pending in conn's default
// transaction, while Committed and InactiveTriggers open their own connections. The difference
// between the two views shows whether an operation committed, rolled back or left the transaction
// alone.
class ConversaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dbs.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
        conn.SetDatabaseName(path);
        conn.Connect();
        conn.SetContext(&ambiente);
    }

    // Runs in conn's default transaction, starting one if none is active, and never commits. A
    // test that needs durable rows must end the transaction itself.
    void Exec(const QString& sql) {
        db::Query q(conn);
        q.SetSQL(sql);
        q.Execute();
    }

    // What another connection sees: only committed work.
    int Committed(const QString& table) {
        // The table name goes into the SQL unquoted, so callers pass plain identifiers.
        db::Connection other;
        other.SetDatabaseName(path);
        db::Query q(other);
        q.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table);
        q.Open();
        return q.FieldText(QStringLiteral("N")).toInt();
    }

    // Declared before conn because members are destroyed in reverse order: the connection goes
    // away before the object that created its database.
    support::TempDatabases dbs;
    QString path;
    db::Connection conn;
    support::MessageRecorder boxes;
    platform::RunContext ambiente{&boxes};
};

TEST_F(ConversaoTest, TransactionOperationsActOnlyWhenTheyApply) {
    TConversao conversao(conn);
    db::Transaction& tr = conn.DefaultTransaction();
    ASSERT_FALSE(tr.Active());
    // With no transaction active, confirming and cancelling must neither throw nor start one.
    EXPECT_NO_THROW(TConversao::PConfirmaTransacao(tr));
    EXPECT_NO_THROW(TConversao::PCancelaTransacao(tr));
    EXPECT_FALSE(tr.Active());

    TConversao::PIniciaTransacao(tr);
    Exec(QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00001', 'A')"));
    TConversao::PIniciaTransacao(tr);  // already active: keeps its uncommitted work
    EXPECT_TRUE(tr.Active());
    TConversao::PConfirmaTransacao(tr);
    EXPECT_FALSE(tr.Active());
    // One row proves that the second PIniciaTransacao did not roll back or restart the transaction
    // holding the insert.
    EXPECT_EQ(Committed(QStringLiteral("CADFABR")), 1);

    // No PIniciaTransacao here: the insert opens the transaction by itself. The cancel then
    // discards '00002', so the durable count stays 1 instead of becoming 2.
    Exec(QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00002', 'B')"));
    TConversao::PCancelaTransacao(tr);
    EXPECT_EQ(Committed(QStringLiteral("CADFABR")), 1);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ConversaoTest, ClearingATableCommitsAndSurvivesALaterRollback) {
    Exec(QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00001', 'A')"));
    Exec(QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('001', 'G')"));
    conn.DefaultTransaction().Commit();
    // Left pending on purpose, after '00001' and '001' were made durable. It shows what the
    // clearing does to unrelated work already in the transaction.
    Exec(QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('002', 'H')"));

    TConversao conversao(conn);
    conversao.PLimpaTabela(QStringLiteral("CADFABR"));
    EXPECT_FALSE(conversao.ErroGravacao);
    EXPECT_FALSE(conn.DefaultTransaction().Active()) << "the COMMIT statement ended the transaction";
    Exec(QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('003', 'I')"));
    // Cancels only '003', which was inserted in a new transaction after the clearing. GRUPROD
    // therefore ends with '001' and '002', a count of 2.
    TConversao::PCancelaTransacao(conn.DefaultTransaction());

    EXPECT_EQ(Committed(QStringLiteral("CADFABR")), 0);
    EXPECT_EQ(Committed(QStringLiteral("GRUPROD")), 2) << "work before the clearing became durable, not after";
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ConversaoTest, ClearingAMissingTableReportsAndGoesOn) {
    Exec(QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00001', 'A')"));
    TConversao conversao(conn);
    EXPECT_NO_THROW(conversao.PLimpaTabela(QStringLiteral("NAO_EXISTE")));
    // PLimpaTabela swallows the database error, so this flag and the message box are how a caller
    // learns that the clearing failed.
    EXPECT_TRUE(conversao.ErroGravacao);
    // ASSERT rather than EXPECT, because the lines below index shown[0].
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, platform::MessageKind::Error);
    const QString text = boxes.shown[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Erro na Exclusão da tabela NAO_EXISTE.\r"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("NAO_EXISTE\n")) || text.contains(QStringLiteral("Table unknown")))
        << "the server's own message follows";
    EXPECT_TRUE(text.endsWith(QStringLiteral("\rVerifique se a tabela está em Transação.")));
    // The DELETE failed, so no COMMIT ran: the earlier work is still pending in the open transaction.
    EXPECT_TRUE(conn.DefaultTransaction().Active());
    // The insert is still pending in conn, so the other connection counts 0. A commit despite the
    // failed DELETE would make this 1.
    EXPECT_EQ(Committed(QStringLiteral("CADFABR")), 0);
}

// Reads through its own connection, so it reports only switches that were committed.
QStringList InactiveTriggers(const QString& path) {
    db::Connection c;
    c.SetDatabaseName(path);
    db::Query q(c);
    // System table names are blank-padded, hence the TRIM. The sort lets callers compare against a
    // fixed list, and the system flag keeps the engine's own triggers out.
    q.SetSQL(QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) AS NOME FROM RDB$TRIGGERS "
                            "WHERE RDB$TRIGGER_INACTIVE = 1 AND RDB$SYSTEM_FLAG = 0 ORDER BY 1"));
    QStringList names;
    for (q.Open(); !q.Eof(); q.Next()) names << q.FieldText(QStringLiteral("NOME"));
    return names;
}

TEST_F(ConversaoTest, TriggerSwitchesTurnTheNineTriggersOffAndOn) {
    // Kept in alphabetical order to match the ORDER BY in InactiveTriggers, since the list
    // comparison is order-sensitive.
    const QStringList nine{"COMPCLIE_AI0", "COMPCLIE_AU0", "MVGERAL_AD0", "MVGERAL_AI0", "MVGERAL_AU0",
                           "MVGERAL_BD0",  "MVGERAL_BI0",  "MVGERAL_BU0", "PRODUTO_BI0"};
    TConversao conversao(conn);
    conversao.DesativaTriggers(conn, conn.DefaultTransaction());
    // The test commits nothing itself, so finding all nine from another connection proves that
    // DesativaTriggers commits its own work.
    EXPECT_EQ(InactiveTriggers(path), nine);
    conversao.AtivaTriggers(conn, conn.DefaultTransaction());
    EXPECT_TRUE(InactiveTriggers(path).isEmpty());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ConversaoTest, AFailingTriggerSwitchWarnsAndRollsBackTheWholeSequence) {
    struct Case {
        bool desativa;
        const char* prefix;
    } cases[] = {{true, "Erro ao desativar as Triggers: "}, {false, "Erro ao ativar as Triggers: "}};
    // With one trigger missing, the sequence stops there; the switches made before it are undone.
    Exec(QStringLiteral("DROP TRIGGER MVGERAL_BI0"));
    conn.DefaultTransaction().Commit();
    for (const Case& c : cases) {
        // Both cases share one recorder, and each must add exactly one message.
        boxes.shown.clear();
        TConversao conversao(conn);
        if (c.desativa)
            conversao.DesativaTriggers(conn, conn.DefaultTransaction());
        else
            conversao.AtivaTriggers(conn, conn.DefaultTransaction());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].kind, platform::MessageKind::Warning);
        EXPECT_TRUE(boxes.shown[0].text.startsWith(QString::fromUtf8(c.prefix))) << boxes.shown[0].text.toStdString();
        EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("MVGERAL_BI0")));
        EXPECT_FALSE(conn.DefaultTransaction().Active());
        // In the switch-off case, a trigger turned off before the missing one would show up here
        // if its change had been committed.
        EXPECT_TRUE(InactiveTriggers(path).isEmpty());
    }
}

}  // namespace

namespace {

// The run's own words go before the database's message, and the failed call's operation and statement
// stay with the error for whoever reports it.
TEST_F(ConversaoTest, ErrorsTheRunRewordsKeepTheirOperationAndStatement) {
    const auto falha = [this] {
        db::Query q(conn);
        q.SetSQL(QStringLiteral("DELETE FROM TABELA_QUE_NAO_HA"));
        q.Execute();
    };
    // Holds a copy of the error that outlives the catch block, and stays empty if the statement
    // did not throw.
    std::optional<db::DbError> achado;
    try {
        falha();
    } catch (const db::DbError& e) {
        achado = e;
    }
    ASSERT_TRUE(achado.has_value()) << "the statement ran";
    const db::DbError& original = *achado;
    // An empty operation here would let the comparison in the loop pass without proving that
    // anything was carried over.
    ASSERT_FALSE(original.Operation().isEmpty());
    ASSERT_EQ(original.Statement(), QStringLiteral("DELETE FROM TABELA_QUE_NAO_HA"));

    support::LabelRecorder rotulo;
    // Each wrapper receives the same failing callable, so the only expected difference from the
    // original error is the prefix on its message.
    const std::function<void()> chamadas[] = {
        [&] { TConversao::PLeOrigem(QStringLiteral("Fabricantes"), 4, falha); },
        [&] { TConversao::PEsvaziaAvisando(ambiente, rotulo, QStringLiteral("CADFABR"), falha); },
    };
    const QString prefixos[] = {QStringLiteral("Fabricantes: registro 4 da origem: "),
                                QStringLiteral("Ao esvaziar a tabela CADFABR: ")};
    for (int i = 0; i < 2; ++i) {
        try {
            chamadas[i]();
            // Reached only if the wrapper swallowed the error. It records the failure and lets the
            // other case run.
            ADD_FAILURE() << prefixos[i].toStdString();
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.Message(), prefixos[i] + original.Message());
            EXPECT_EQ(e.SqlCode(), original.SqlCode());
            EXPECT_EQ(e.GdsCode(), original.GdsCode());
            EXPECT_EQ(e.Operation(), original.Operation());
            EXPECT_EQ(e.Statement(), original.Statement());
        }
    }
}

}  // namespace
