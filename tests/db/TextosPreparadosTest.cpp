// A query keeps the statements of the texts it was given: a text that comes back runs on the statement
// prepared before (seen in the server's monitoring tables from a second attachment), with correct
// results and errors whatever the order of the texts.
#include "DbFixture.h"
#include "db/DbError.h"

using dbtest::DbTest;
using dbtest::ReadScalar;

namespace {

class TextosPreparadosTest : public DbTest {
protected:
    // "id:count" of the statements of the other attachments whose text holds `marca`, as the server
    // lists them ("<none>:0" when none).
    QString Preparados(const QString& marca) {
        return ReadScalar(path,
                          QStringLiteral("SELECT COALESCE(MIN(MON$STATEMENT_ID), 0) || ':' || COUNT(*) AS V "
                                         "FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                         "AND MON$SQL_TEXT CONTAINING '%1'")
                              .arg(marca));
    }
    void Semeia() {
        db::Query q(conn);
        for (int id : {1, 2, 3}) {
            q.SetSQL(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (%1, 'nome %1')").arg(id));
            q.Execute();
        }
        q.SetSQL(QStringLiteral("COMMIT"));
        q.Execute();
    }
    static QString Nome(db::Query& q, const QString& sql, const char* param, const QString& valor) {
        q.SetSQL(sql);
        q.SetParamText(QLatin1String(param), valor);
        q.Open();
        return q.Eof() ? QStringLiteral("<none>") : q.FieldText(QStringLiteral("NOME"));
    }
    const QString porId = QStringLiteral("SELECT NOME, 'MARCA_ID' AS M FROM T WHERE ID = :ID");
    const QString porNome = QStringLiteral("SELECT NOME, 'MARCA_NOME' AS M FROM T WHERE NOME = :NOME");
    const QString insere = QStringLiteral("INSERT INTO T (ID, NOME) VALUES (:ID, 'MARCA_INS')");
};

TEST_F(TextosPreparadosTest, TextThatComesBackRunsOnItsStatementPreparedBefore) {
    Build(3);
    Semeia();
    db::Query q(conn);
    EXPECT_EQ(Nome(q, porId, "ID", QStringLiteral("2")), QStringLiteral("nome 2"));
    const QString primeiro = Preparados(QStringLiteral("MARCA_ID"));
    EXPECT_TRUE(primeiro.endsWith(QStringLiteral(":1"))) << primeiro.toStdString();

    // Back and forth between the texts: each answers for its own parameters every time.
    for (int volta = 0; volta < 3; ++volta) {
        EXPECT_EQ(Nome(q, porNome, "NOME", QStringLiteral("nome 3")), QStringLiteral("nome 3"));
        EXPECT_EQ(Nome(q, porId, "ID", QStringLiteral("1")), QStringLiteral("nome 1"));
        EXPECT_EQ(Nome(q, porId, "ID", QStringLiteral("9")), QStringLiteral("<none>"));
    }
    EXPECT_EQ(Preparados(QStringLiteral("MARCA_ID")), primeiro) << "the same statement, never prepared again";
    EXPECT_TRUE(Preparados(QStringLiteral("MARCA_NOME")).endsWith(QStringLiteral(":1")));
}

TEST_F(TextosPreparadosTest, ParameterValuesStartAsNullWhenTheTextChanges) {
    Build(3);
    Semeia();
    db::Query q(conn);
    EXPECT_EQ(Nome(q, porId, "ID", QStringLiteral("1")), QStringLiteral("nome 1"));
    q.SetSQL(porNome);
    q.SetSQL(porId);  // back to the cached text: its old value is not bound again
    q.Open();
    EXPECT_TRUE(q.Eof()) << "ID = NULL matches nothing";
    q.SetParamText(QStringLiteral("ID"), QStringLiteral("3"));
    q.SetSQL(porId);  // the same text again keeps the value just set
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldText(QStringLiteral("NOME")), QStringLiteral("nome 3"));
}

TEST_F(TextosPreparadosTest, ErrorsBetweenTextsLeaveTheOthersWorking) {
    Build(3);
    Semeia();
    db::Query q(conn);
    auto insere = [&](int id) {
        q.SetSQL(this->insere);
        q.SetParamInteger(QStringLiteral("ID"), id);
        q.Execute();
    };
    insere(10);
    EXPECT_THROW(insere(10), db::DbError) << "a repeated key, on the cached insert";
    q.SetSQL(QStringLiteral("SELECT NOME FROM NAO_EXISTE WHERE ID = :ID"));
    EXPECT_THROW(q.Open(), db::DbError);
    EXPECT_THROW(q.Open(), db::DbError) << "a text that failed to prepare fails again the same way";
    EXPECT_EQ(Nome(q, porId, "ID", QStringLiteral("10")), QStringLiteral("MARCA_INS"));
    insere(11);
    EXPECT_EQ(Nome(q, porId, "ID", QStringLiteral("11")), QStringLiteral("MARCA_INS"));
    EXPECT_TRUE(Preparados(QStringLiteral("MARCA_INS")).endsWith(QStringLiteral(":1")));
}

TEST_F(TextosPreparadosTest, OnlyTheLastSixteenTextsKeepTheirStatements) {
    Build(3);
    Semeia();
    db::Query q(conn);
    EXPECT_EQ(Nome(q, porId, "ID", QStringLiteral("1")), QStringLiteral("nome 1"));
    for (int i = 0; i < 15; ++i) {
        q.SetSQL(QStringLiteral("SELECT NOME, 'OUTRO_%1' AS M FROM T WHERE ID = :ID").arg(i));
        q.SetParamText(QStringLiteral("ID"), QStringLiteral("1"));
        q.Open();
    }
    EXPECT_TRUE(Preparados(QStringLiteral("MARCA_ID")).endsWith(QStringLiteral(":1"))) << "16 texts: kept";
    q.SetSQL(QStringLiteral("SELECT NOME, 'OUTRO_X' AS M FROM T WHERE ID = :ID"));
    q.SetParamText(QStringLiteral("ID"), QStringLiteral("2"));
    q.Open();
    EXPECT_EQ(Preparados(QStringLiteral("MARCA_ID")), QStringLiteral("0:0")) << "the 17th drops the oldest";
    EXPECT_EQ(Preparados(QStringLiteral("OUTRO_")).section(u':', 1), QStringLiteral("16"));
    EXPECT_EQ(Nome(q, porId, "ID", QStringLiteral("2")), QStringLiteral("nome 2")) << "prepared again";
}

TEST_F(TextosPreparadosTest, DisconnectReleasesEveryKeptStatement) {
    Build(3);
    Semeia();
    db::Query q(conn);
    EXPECT_EQ(Nome(q, porId, "ID", QStringLiteral("1")), QStringLiteral("nome 1"));
    EXPECT_EQ(Nome(q, porNome, "NOME", QStringLiteral("nome 2")), QStringLiteral("nome 2"));
    conn.Disconnect();
    EXPECT_EQ(Preparados(QStringLiteral("MARCA_")), QStringLiteral("0:0"));
    // Both texts run again on the new attachment.
    EXPECT_EQ(Nome(q, porId, "ID", QStringLiteral("3")), QStringLiteral("nome 3"));
    EXPECT_EQ(Nome(q, porNome, "NOME", QStringLiteral("nome 1")), QStringLiteral("nome 1"));
}

}  // namespace
