// Connection settings: where the user name and the password come from, what the settings file keeps,
// and the opening of a database that the window and the run without a window share.

#include <QFile>
#include <QSettings>

#include "Apoio.h"
#include "ConfiguracaoConexao.h"
#include "SenhaConexao.h"
#include "support/TempDatabase.h"

namespace {

// Checks the connection settings against the real settings store, environment variables and
// temporary databases. The first three tests resolve the user name, the character sets and the
// password from their competing sources; the last passes a configuration to AbreBanco and inspects
// the connection it leaves behind. The session password and the settings file outlive a single
// test, so the fixture clears both on teardown, and each test can count on starting without what
// another one saved.
class Configuracao : public ::testing::Test {
protected:
    ~Configuracao() override {
        TSenhaConexao::EsqueceSessao();
        QFile::remove(QSettings(QStringLiteral("Kelvora"), QStringLiteral("ConversorKelvora")).fileName());
    }
};

TEST_F(Configuracao, UserNameComesFromTheRunThenTheSettingsThenIscUserThenSysdba) {
    const struct {
        const char* execucao;
        const char* gravado;
        // No value means the variable is absent, while an empty array means it is set but blank.
        // The last row expects a blank ISC_USER to give SYSDBA, just as an absent one does.
        std::optional<QByteArray> iscUser;
        const char* esperado;
    } casos[] = {
        {"", "", std::nullopt, "SYSDBA"},
        {"", "", QByteArray("TECNICO"), "TECNICO"},
        {"", "OPERADOR", QByteArray("TECNICO"), "OPERADOR"},
        {"ANA", "OPERADOR", QByteArray("TECNICO"), "ANA"},
        {"", "", QByteArray(""), "SYSDBA"},
    };
    for (const auto& c : casos) {
        apoio::Ambiente iscUser("ISC_USER", c.iscUser);
        TConfiguracaoConexao config;
        config.UsuarioDaExecucao = QString::fromLatin1(c.execucao);
        config.UsuarioGravado = QString::fromLatin1(c.gravado);
        EXPECT_EQ(config.Usuario(), QString::fromLatin1(c.esperado)) << c.esperado;
    }
}

TEST_F(Configuracao, SettingsKeepUserAndCharacterSetsAndFallBackToWin1252) {
    TConfiguracaoConexao inicial = TConfiguracaoConexao::Carrega();
    EXPECT_EQ(inicial.UsuarioGravado, QString());
    EXPECT_EQ(inicial.Charset(LadoConexao::Origem), QStringLiteral("WIN1252"));
    EXPECT_EQ(inicial.Charset(LadoConexao::Destino), QStringLiteral("WIN1252"));

    TConfiguracaoConexao c;
    c.UsuarioGravado = QStringLiteral("OPERADOR");
    c.CharsetOrigem = QStringLiteral("ISO8859_1");
    c.CharsetDestino = QStringLiteral("NONE");
    c.Grava();
    // Reading into a second object shows that the values went through the store and were not just
    // left in the object that saved them.
    const TConfiguracaoConexao lida = TConfiguracaoConexao::Carrega();
    EXPECT_EQ(lida.UsuarioGravado, QStringLiteral("OPERADOR"));
    EXPECT_EQ(lida.Charset(LadoConexao::Origem), QStringLiteral("ISO8859_1"));
    EXPECT_EQ(lida.Charset(LadoConexao::Destino), QStringLiteral("NONE"));

    // A set the database layer cannot transliterate is never handed to it.
    QSettings(QStringLiteral("Kelvora"), QStringLiteral("ConversorKelvora"))
        .setValue(QStringLiteral("conexao/charsetOrigem"), QStringLiteral("KOI8R"));
    // Only the origin's value was overwritten, with KOI8R. Loading it must give the default set,
    // not an error or the stored text.
    EXPECT_EQ(TConfiguracaoConexao::Carrega().Charset(LadoConexao::Origem), QStringLiteral("WIN1252"));
}

TEST_F(Configuracao, PasswordComesFromTheSessionThenIscPasswordAndIsNeverAssumed) {
    {
        // The braces end this object's scope before the next one sets the same variable. With
        // neither source available the result is empty, even for SYSDBA.
        apoio::Ambiente semSenha("ISC_PASSWORD", std::nullopt);
        EXPECT_EQ(TSenhaConexao::Conhecida(QStringLiteral("SYSDBA")), std::nullopt);
    }
    apoio::Ambiente senha("ISC_PASSWORD", QByteArray("do-ambiente"));
    EXPECT_EQ(TSenhaConexao::Conhecida(QStringLiteral("SYSDBA")),
              std::optional<QString>(QStringLiteral("do-ambiente")));
    // ISC_PASSWORD still holds do-ambiente here, so getting da-sessao back proves that the session
    // wins.
    TSenhaConexao::DefineNaSessao(QStringLiteral("da-sessao"));
    EXPECT_EQ(TSenhaConexao::Conhecida(QStringLiteral("SYSDBA")),
              std::optional<QString>(QStringLiteral("da-sessao")));
    EXPECT_FALSE(TSenhaConexao::ChaveiroDisponivel()) << "no session bus in the tests";
    QString erro;
    EXPECT_FALSE(TSenhaConexao::GravaNoChaveiro(QStringLiteral("SYSDBA"), QStringLiteral("da-sessao"), erro));
    EXPECT_FALSE(erro.isEmpty());
    // The failure must be explained without repeating the password in the message.
    EXPECT_FALSE(erro.contains(QStringLiteral("da-sessao")));
}

TEST_F(Configuracao, OpeningADatabaseConnectsStartsItsTransactionAndRollsBackThePreviousOne) {
    support::TempDatabases bancos;
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    TConfiguracaoConexao config;
    // Differs from the WIN1252 default, so the check on the open connection shows that the setting
    // reached it.
    config.CharsetDestino = QStringLiteral("ISO8859_1");
    int pedidos = 0;
    // Counts the requests and supplies no password, so an opening that succeeds did so without
    // one.
    const TConfiguracaoConexao::PedeSenha pede = [&](const QString&, const QString&) {
        ++pedidos;
        return std::optional<QString>();
    };
    db::Connection banco;

    config.AbreBanco(banco, banco.DefaultTransaction(), LadoConexao::Destino, destino, pede);
    EXPECT_TRUE(banco.Connected());
    EXPECT_TRUE(banco.DefaultTransaction().Active());
    EXPECT_EQ(banco.CharacterSet(), QStringLiteral("ISO8859_1"));
    // The configuration names no user, so this expectation also needs ISC_USER to be absent or
    // blank.
    EXPECT_EQ(banco.UserName(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(pedidos, 0) << "the embedded engine needs no password for a local file";

    db::Query q(banco);
    q.SetSQL(QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00001', 'PENDENTE')"));
    q.Execute();
    // The insert is still uncommitted when the same connection is opened again. A count of 0
    // afterwards shows that the pending row was rolled back, not committed.
    config.AbreBanco(banco, banco.DefaultTransaction(), LadoConexao::Destino, destino, pede);
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 0);

    // A missing file: the client's error propagates and the connection stays closed.
    const QString inexistente = QDir(bancos.Folder()).filePath(QStringLiteral("nao-existe.fb"));
    // The connection is still open on the valid database at this point, so the checks that follow
    // also show that a failed opening does not leave the earlier one in place.
    EXPECT_THROW(config.AbreBanco(banco, banco.DefaultTransaction(), LadoConexao::Destino, inexistente, pede),
                 db::DbError);
    EXPECT_FALSE(banco.Connected());
    EXPECT_FALSE(banco.DefaultTransaction().Active());
    EXPECT_EQ(banco.DatabaseName(), inexistente);
    // The counter covers all three openings, including the one that failed on the missing file.
    EXPECT_EQ(pedidos, 0) << "only a refused login asks for a password";
}

}  // namespace
