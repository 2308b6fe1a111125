// A chosen database between runs: which paths name a server, and a local file attached for a run
// and let go after it.

#include <gtest/gtest.h>

#include "Apoio.h"
#include "ConexaoEntreExecucoes.h"
#include "support/TempDatabase.h"

namespace {

TEST(ConexaoEntreExecucoes, ServerPathsAreHostColonPathOrHostSlashPortColonPath) {
    const struct {
        const char* texto;
        bool emServidor;     // as the path is held (untrimmed)
        const char* valido;  // what the window accepts as typed; "" when refused
    } casos[] = {
        {"localhost:/dados/EMPRESA.FB", true, "localhost:/dados/EMPRESA.FB"},
        {"192.168.0.10/3051:/dados/EMPRESA.FB", true, "192.168.0.10/3051:/dados/EMPRESA.FB"},
        {"servidor/gds_db:empresa", true, "servidor/gds_db:empresa"},
        {"  servidor:/dados/b.fb \t", false, "servidor:/dados/b.fb"},
        {"/dados/EMPRESA.FB", false, ""},
        {"/dados/com:dois-pontos.fb", false, ""},
        {"/servidor/3050:/dados/x.fb", false, ""},
        {"EMPRESA.FB", false, ""},
        {"", false, ""},
        {"localhost:", true, ""},
        {"localhost:   ", true, ""},
        {":/dados/x.fb", false, ""},
        {"meu servidor:/dados/x.fb", false, ""},
        {"servidor/:/dados/x.fb", true, ""},
        {"servidor/30/50:/dados/x.fb", true, ""},
    };
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(TConexaoEntreExecucoes::EmServidor(texto), c.emServidor) << c.texto;
        EXPECT_EQ(TConexaoEntreExecucoes::CaminhoServidorValido(texto), QString::fromUtf8(c.valido))
            << c.texto;
    }
}

// Another process (isql) opens the file only while this process holds no attachment to it.
bool OutroProcessoAbre(const QString& banco) {
    try {
        support::RunIsql(banco, QStringLiteral("SELECT COUNT(*) FROM CADFABR;"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

TEST(ConexaoEntreExecucoes, ALocalFileIsAttachedOnlyWhenItWasReadyAndLetGoAfterwards) {
    support::TempDatabases bancos;
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    db::Connection banco;
    banco.SetDatabaseName(destino);

    TConexaoEntreExecucoes::Anexa(banco, false);
    EXPECT_FALSE(banco.Connected()) << "a side whose choice was cancelled or failed stays closed";

    TConexaoEntreExecucoes::Anexa(banco, true);
    ASSERT_TRUE(banco.Connected());
    EXPECT_TRUE(banco.DefaultTransaction().Active());
    EXPECT_FALSE(OutroProcessoAbre(destino)) << "the engine holds the file while attached";

    db::Query q(banco);
    q.SetSQL(QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00001', 'PENDENTE')"));
    q.Execute();
    TConexaoEntreExecucoes::Solta(banco);
    EXPECT_FALSE(banco.Connected());
    EXPECT_TRUE(OutroProcessoAbre(destino));
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 0) << "nothing uncommitted survives";

    // A file that is no database any more: the side stays closed, and nothing is thrown.
    {
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, 'x'));
    }
    EXPECT_NO_THROW(TConexaoEntreExecucoes::Anexa(banco, true));
    EXPECT_FALSE(banco.Connected());
}

}  // namespace
