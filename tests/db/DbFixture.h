#pragma once
// A fresh database per test, with a small table created through the layer itself.

#include <gtest/gtest.h>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TempDatabase.h"

namespace dbtest {

// Runs one statement on its own connection and commits: an independent observer of what is durable.
inline QString ReadScalar(const QString& path, const QString& sql) {
    db::Connection c;
    c.SetDatabaseName(path);
    db::Query q(c);
    q.SetSQL(sql);
    q.Open();
    const QString value = q.Eof() ? QStringLiteral("<none>") : q.FieldText(QStringLiteral("V"));
    q.Close();
    c.DefaultTransaction().Commit();
    return value;
}

// Runs the action and returns the DbError it throws (a test failure when it throws none).
template <class F>
db::DbError Erro(F&& acao) {
    try {
        acao();
    } catch (const db::DbError& e) {
        return e;
    }
    ADD_FAILURE() << "no DbError";
    return db::DbError(QString());
}

class DbTest : public ::testing::TestWithParam<int> {
protected:
    // dialect 1 or 3, an empty database with table T.
    void Build(int dialect) {
        path = dbs.Create(dialect == 1 ? support::Schema::Empty1 : support::Schema::Empty3,
                          QStringLiteral("t%1.fdb").arg(dialect));
        conn.SetDatabaseName(path);
        db::Query ddl(conn);
        ddl.SetSQL(
            QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10), "
                           "VALOR DOUBLE PRECISION, DIA DATE, CODIGO CHAR(3))"));
        ddl.Execute();
        ddl.SetSQL(QStringLiteral("COMMIT"));
        ddl.Execute();
    }
    QString Count() { return ReadScalar(path, QStringLiteral("SELECT COUNT(*) AS V FROM T")); }

    support::TempDatabases dbs;
    QString path;
    db::Connection conn;
};

}  // namespace dbtest
