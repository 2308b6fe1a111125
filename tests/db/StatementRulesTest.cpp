// The rules every writer relies on: reconnection, the implicit transaction and the COMMIT statement.
#include <QFile>

#include "DbFixture.h"
#include "db/DbError.h"

using dbtest::DbTest;
using dbtest::ReadScalar;

namespace {

// The query lives only for this call, but the transaction its statement starts belongs to the
// connection and stays open afterwards, so callers must commit, roll back or disconnect
// themselves.
void Exec(db::Connection& c, const QString& sql) {
    db::Query q(c);
    q.SetSQL(sql);
    q.Execute();
}

// The parameter is the SQL dialect handed to Build, so each test below runs once per dialect.
class CommitSpelling : public DbTest {};

TEST_P(CommitSpelling, CommitStatementEndsTheTransactionAndTheNextStatementStartsAnother) {
    // The variants cover letter case, an optional semicolon and surrounding blanks, all of which
    // must be recognised as a COMMIT.
    static const char* spellings[] = {"COMMIT", "COMMIT;", "Commit;", "  commit ; "};
    for (const char* spelling : spellings) {
        SCOPED_TRACE(spelling);
        Build(GetParam());
        db::Query cursor(conn);
        Exec(conn, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (1, 'a')"));
        Exec(conn, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (2, 'b')"));
        cursor.SetSQL(QStringLiteral("SELECT ID FROM T"));
        // The cursor is opened in the same default transaction as the two inserts, so a COMMIT
        // issued through another query object has to close it as well.
        cursor.Open();
        ASSERT_TRUE(cursor.Active());

        Exec(conn, QString::fromLatin1(spelling));
        EXPECT_FALSE(conn.DefaultTransaction().Active());
        EXPECT_FALSE(cursor.Active()) << "a cursor of the committed transaction counts as closed";
        EXPECT_NO_THROW(cursor.Close());
        // Count sees committed rows only: it gives 0 in the next test while an insert is still
        // pending. Here 2 therefore proves that the COMMIT text really committed.
        EXPECT_EQ(Count(), QStringLiteral("2")) << "work before the COMMIT is durable";

        Exec(conn, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (3, 'c')"));
        EXPECT_TRUE(conn.DefaultTransaction().Active()) << "the next statement starts a new transaction";
        conn.DefaultTransaction().Rollback();
        EXPECT_EQ(Count(), QStringLiteral("2")) << "a rollback undoes only the work after the COMMIT";

        // The cursor opens again in the new transaction.
        cursor.Open();
        EXPECT_FALSE(cursor.Eof());
        cursor.Close();
        conn.Disconnect();
    }
}

TEST_P(CommitSpelling, StatementOnClosedConnectionReconnectsAndLeavesTheTransactionActive) {
    Build(GetParam());
    conn.Disconnect();
    ASSERT_FALSE(conn.Connected());
    Exec(conn, QStringLiteral("INSERT INTO T (ID) VALUES (7)"));
    EXPECT_TRUE(conn.Connected());
    EXPECT_TRUE(conn.DefaultTransaction().Active());
    // Row 7 is inserted but uncommitted, hence 0; the explicit Commit below turns it into 1.
    EXPECT_EQ(Count(), QStringLiteral("0")) << "nothing ends the transaction automatically";
    conn.DefaultTransaction().Commit();
    EXPECT_EQ(Count(), QStringLiteral("1"));
}

TEST_P(CommitSpelling, DisconnectRollsBackAndDropsStatementsOfLiveQueries) {
    Build(GetParam());
    // This query outlives the Disconnect below, so its prepared statement must be dropped while
    // its text and parameters stay usable.
    db::Query q(conn);
    q.SetSQL(QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"));
    q.SetParamInteger(QStringLiteral("ID"), 1);
    q.Execute();
    conn.Disconnect();
    EXPECT_EQ(Count(), QStringLiteral("0"));
    // The same prepared text runs again on the new attachment.
    q.SetParamInteger(QStringLiteral("ID"), 2);
    q.Execute();
    conn.DefaultTransaction().Commit();
    // Row 1 was rolled back by the disconnect, as the count of 0 showed, so only ID 2 can be the
    // maximum.
    EXPECT_EQ(ReadScalar(path, QStringLiteral("SELECT MAX(ID) AS V FROM T")), QStringLiteral("2"));
}

INSTANTIATE_TEST_SUITE_P(BothDialects, CommitSpelling, ::testing::Values(1, 3));

TEST(Connection, BadTargetsEndInClearErrors) {
    support::TempDatabases dbs;
    const QString notADatabase = dbs.Folder() + QStringLiteral("/texto.fb");
    {
        QFile f(notADatabase);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file exists and can be read but holds no database header, which separates this case
        // from the missing file.
        f.write(QByteArray(20000, 'x'));
    }
    struct Case {
        QString path;
        const char* fragment;
    } cases[] = {
        {QString(), "não foi informado"},
        {dbs.Folder() + QStringLiteral("/nao_existe.fb"), "nao_existe.fb"},
        {notADatabase, "not a valid database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        db::Connection conn;
        conn.SetDatabaseName(c.path);
        try {
            conn.Connect();
            // This failure is non-fatal, so the remaining cases still run.
            ADD_FAILURE() << "connected";
        } catch (const db::DbError& e) {
            // The fragment holds accented UTF-8 text, so it is decoded as such before the
            // comparison.
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.fragment))) << e.Message().toStdString();
        }
        EXPECT_FALSE(conn.Connected());
        // This runs outside the try block: on a connection that never opened, the check must
        // answer false rather than throw.
        EXPECT_FALSE(conn.TestConnected());
    }
}

TEST(Connection, LivenessTestAnswersForAnOpenDatabase) {
    support::TempDatabases dbs;
    db::Connection conn;
    conn.SetDatabaseName(dbs.Create(support::Schema::Empty1, QStringLiteral("d.fb")));
    conn.Connect();
    EXPECT_TRUE(conn.TestConnected());
    EXPECT_EQ(conn.SqlDialect(), 1);
}

}  // namespace
