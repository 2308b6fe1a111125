// The service manager on real files with the embedded engine: a backup taken while this process holds
// an attachment restores to the same rows; a backup that cannot be written, a restore over an existing
// file and a service call that fails all raise DbError, and the password is in none of them.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/ClientCalls.h"
#include "db/DbError.h"
#include "db/DbFixture.h"
#include "db/ServiceManager.h"
#include "support/ClienteFalho.h"
#include "support/ImpressaoQt.h"

namespace {

using db::ClientCall;
using dbtest::Erro;
using support::ClienteFalho;

// Every row of T, in order, as one line each.
QStringList Linhas(const QString& banco) {
    db::Connection c;
    c.SetDatabaseName(banco);
    return support::ColumnValues(
        c, QStringLiteral("SELECT ID || '|' || COALESCE(NOME, '<nulo>') || '|' || COALESCE(VALOR, 0) AS L "
                          "FROM T ORDER BY ID"));
}

class ServiceManagerTest : public dbtest::DbTest {
protected:
    void SetUp() override {
        Build(1);
        support::ExecuteCommitted(path,
                                  {QStringLiteral("INSERT INTO T (ID, NOME, VALOR) VALUES (1, 'Ação', 1.5)"),
                                   QStringLiteral("INSERT INTO T (ID, NOME) VALUES (2, NULL)"),
                                   QStringLiteral("INSERT INTO T (ID, NOME, VALOR) VALUES (3, 'Zé', -2)")});
    }
    QString Arquivo(const QString& nome) const { return QDir(dbs.Folder()).filePath(nome); }
};

TEST_F(ServiceManagerTest, UmaCopiaFeitaComOBancoAbertoRestauraAsMesmasLinhas) {
    const QStringList antes = Linhas(path);
    ASSERT_EQ(antes.size(), 3);
    // The run backs the destination up while it holds its own attachment to it, with work pending.
    conn.Connect();
    db::Query pendente(conn);
    pendente.SetSQL(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (9, 'pendente')"));
    pendente.Execute();

    const QString copia = Arquivo(QStringLiteral("t.fbk"));
    QStringList saida;
    db::ServiceManager(QString(), QString(), QString()).Backup(path, copia, [&](const QString& l) {
        saida << l;
    });
    EXPECT_GT(QFileInfo(copia).size(), 0);
    EXPECT_FALSE(saida.isEmpty());  // the service's verbose lines reached the caller
    conn.DefaultTransaction().Rollback();

    const QString restaurado = Arquivo(QStringLiteral("restaurado.fdb"));
    db::ServiceManager(QString(), QString(), QString()).Restore(copia, restaurado, false);
    EXPECT_EQ(Linhas(restaurado), antes);
    // The restored file is a dialect 1 database like the original.
    db::Connection r;
    r.SetDatabaseName(restaurado);
    r.Connect();
    EXPECT_EQ(r.SqlDialect(), 1);
}

TEST_F(ServiceManagerTest, RestaurarSobreUmArquivoExistenteSoComSubstituicao) {
    const QString copia = Arquivo(QStringLiteral("t.fbk"));
    db::ServiceManager(QString(), QString(), QString()).Backup(path, copia);
    conn.Disconnect();  // a database is replaced only when nobody is attached to it
    support::ExecuteCommitted(path, {QStringLiteral("DELETE FROM T")});
    ASSERT_TRUE(Linhas(path).isEmpty());

    const db::DbError e =
        Erro([&] { db::ServiceManager(QString(), QString(), QString()).Restore(copia, path, false); });
    EXPECT_FALSE(e.Message().isEmpty());
    EXPECT_TRUE(Linhas(path).isEmpty());

    db::ServiceManager(QString(), QString(), QString()).Restore(copia, path, true);
    EXPECT_EQ(Linhas(path).size(), 3);
}

// Tests may run as the superuser, whom permissions do not stop: the folders that cannot be written are
// one under a regular file and one that does not exist.
TEST_F(ServiceManagerTest, UmaCopiaQueNaoPodeSerGravadaFalhaSemMostrarASenha) {
    QFile arquivo(Arquivo(QStringLiteral("sou-um-arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    const QString senha = QStringLiteral("SenhaQueNaoAparece42");
    for (const QString& destino : {Arquivo(QStringLiteral("sou-um-arquivo/t.fbk")),
                                   Arquivo(QStringLiteral("pasta-que-nao-existe/t.fbk"))}) {
        const db::DbError e = Erro(
            [&] { db::ServiceManager(QString(), QStringLiteral("SYSDBA"), senha).Backup(path, destino); });
        EXPECT_FALSE(e.Message().isEmpty()) << destino.toStdString();
        EXPECT_FALSE(e.Message().contains(senha)) << destino.toStdString();
        EXPECT_FALSE(QFileInfo::exists(destino)) << destino.toStdString();
    }
}

TEST_F(ServiceManagerTest, UmaChamadaDoServicoQueFalhaViraDbErrorComAOperacao) {
    struct Caso {
        ClientCall falha;
        QString operacao;
    };
    for (const auto& [falha, operacao] :
         {Caso{ClientCall::ServiceAttach, QStringLiteral("attach service manager")},
          Caso{ClientCall::ServiceStart, QStringLiteral("start service")},
          Caso{ClientCall::ServiceQuery, QStringLiteral("query service")}}) {
        const QString copia = Arquivo(QStringLiteral("falha.fbk"));
        QFile::remove(copia);
        ClienteFalho falho({{falha}});
        const db::DbError e =
            Erro([&] { db::ServiceManager(QString(), QString(), QString()).Backup(path, copia); });
        EXPECT_EQ(e.Operation(), operacao);
        EXPECT_EQ(e.Message(), QStringLiteral("Error writing data to the connection."));
        ASSERT_EQ(falho.Falhadas().size(), 1u);
    }
}

}  // namespace
