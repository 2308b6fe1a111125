// The layer when the client fails: what a DbError carries, a connection whose dialect cannot be read,
// a commit and a rollback that fail, a fetch and a blob read that fail. The failures come from the
// real client (a bad statement) or from the client calls with one call made to fail.

#include <vector>

#include "db/ClientCalls.h"
#include "db/DbError.h"
#include "db/DbFixture.h"
#include "support/ClienteFalho.h"

namespace {

using db::ClientCall;
using dbtest::Erro;
using support::ClienteFalho;
using support::FalhaDoCliente;

class FalhasDoCliente : public dbtest::DbTest {
protected:
    void SetUp() override { Build(1); }
    void Insere(int id) {
        db::Query q(conn);
        q.SetSQL(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (%1, 'x')").arg(id));
        q.Execute();
    }
};

// The client's message stays the message shown; the operation and the statement travel beside it.
TEST_F(FalhasDoCliente, OErroLevaAOperacaoEOComandoAoLadoDaMensagemDoCliente) {
    struct Caso {
        const char* sql;
        ClientCall falha;
        QString operacao;
        QString mensagem;
    };
    for (const auto& [sql, falha, operacao, mensagem] :
         {Caso{"INSERT INTO T (ID) VALUES (:ID)", ClientCall::Prepare, QStringLiteral("prepare"),
               QStringLiteral("Error writing data to the connection.")},
          Caso{"INSERT INTO T (ID) VALUES (:ID)", ClientCall::Execute, QStringLiteral("execute"),
               QStringLiteral("Error writing data to the connection.")},
          Caso{"SELECT ID FROM T WHERE ID > :ID", ClientCall::Fetch, QStringLiteral("fetch"),
               QStringLiteral("Error writing data to the connection.")}}) {
        db::Query q(conn);
        q.SetSQL(QString::fromLatin1(sql));
        q.SetParamInteger(QStringLiteral("ID"), 7);
        ClienteFalho falho({{falha}});
        const db::DbError e = Erro([&] { q.Execute(); });
        EXPECT_EQ(e.Message(), mensagem) << sql;
        EXPECT_EQ(e.Operation(), operacao) << sql;
        EXPECT_EQ(e.Statement(), QString::fromLatin1(sql));
        EXPECT_EQ(e.GdsCode(), isc_net_write_err);
        EXPECT_EQ(QString::fromUtf8(e.what()), mensagem) << "what() is the client's text alone";
    }
    // The server's own refusal, from the real client.
    db::Query q(conn);
    q.SetSQL(QStringLiteral("SELECT NADA FROM T"));
    const db::DbError e = Erro([&] { q.Open(); });
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Dynamic SQL Error"))) << e.Message().toStdString();
    EXPECT_EQ(e.Operation(), QStringLiteral("prepare"));
    EXPECT_EQ(e.Statement(), QStringLiteral("SELECT NADA FROM T"));
    EXPECT_EQ(e.SqlCode(), -206);
}

// A database whose dialect cannot be read is not used (a guess of 3 would run a dialect 1 database's
// statements wrongly).
TEST_F(FalhasDoCliente, UmDialetoQueNaoSePodeLerEUmErro) {
    conn.Disconnect();
    {
        ClienteFalho falho({{ClientCall::DatabaseInfo}});
        const db::DbError e = Erro([&] { conn.Connect(); });
        EXPECT_EQ(e.Operation(), QStringLiteral("database info"));
        EXPECT_FALSE(conn.Connected());
    }
    conn.Connect();
    EXPECT_EQ(conn.SqlDialect(), 1);
}

// A failed commit keeps the transaction and its work for a rollback; a failed rollback drops the
// transaction with the connection, so that a later commit cannot make its work durable.
TEST_F(FalhasDoCliente, CommitERollbackQueFalham) {
    Insere(1);
    {
        ClienteFalho falho({{ClientCall::Commit}});
        const db::DbError e = Erro([&] { conn.DefaultTransaction().Commit(); });
        EXPECT_EQ(e.Operation(), QStringLiteral("commit"));
    }
    EXPECT_TRUE(conn.DefaultTransaction().Active());
    EXPECT_EQ(Count(), QStringLiteral("0"));
    conn.DefaultTransaction().Rollback();
    EXPECT_EQ(support::ColumnValues(conn, QStringLiteral("SELECT COUNT(*) AS L FROM T")), QStringList{"0"});

    Insere(2);
    {
        ClienteFalho falho({{ClientCall::Rollback}});
        const db::DbError e = Erro([&] { conn.DefaultTransaction().Rollback(); });
        EXPECT_EQ(e.Operation(), QStringLiteral("rollback"));
    }
    EXPECT_FALSE(conn.DefaultTransaction().Active());
    EXPECT_FALSE(conn.Connected());
    Insere(3);  // connects again, in a new transaction
    conn.DefaultTransaction().Commit();
    EXPECT_EQ(Count(), QStringLiteral("1"));
    EXPECT_EQ(dbtest::ReadScalar(path, QStringLiteral("SELECT MIN(ID) AS V FROM T")), QStringLiteral("3"));
}

// A blob whose reading fails is closed on the way out, and the query can be read again.
TEST_F(FalhasDoCliente, UmBlobQueFalhaAoLerEFechado) {
    db::Query ddl(conn);
    ddl.SetSQL(QStringLiteral("CREATE TABLE B (TEXTO BLOB SUB_TYPE 1)"));
    ddl.Execute();
    ddl.SetSQL(QStringLiteral("COMMIT"));
    ddl.Execute();
    ddl.SetSQL(QStringLiteral("INSERT INTO B VALUES ('um texto longo')"));
    ddl.Execute();
    db::Query q(conn);
    q.SetSQL(QStringLiteral("SELECT TEXTO FROM B"));
    q.Open();
    {
        ClienteFalho falho({{ClientCall::GetSegment}});
        const db::DbError e = Erro([&] { (void)q.FieldText(QStringLiteral("TEXTO")); });
        EXPECT_EQ(e.Operation(), QStringLiteral("read blob"));
        EXPECT_EQ(falho.Falhadas(), std::vector<ClientCall>{ClientCall::GetSegment});
    }
    EXPECT_EQ(q.FieldText(QStringLiteral("TEXTO")), QStringLiteral("um texto longo"));
}

}  // namespace
