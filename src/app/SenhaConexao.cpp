/*
 * Finds the login password by asking the session, then the keyring, then the environment, and
 * stores or removes it in the keyring. Two function-local statics hold the state: the session's
 * password and the last keyring answer. Writing and deleting drop that answer, so the next lookup
 * asks the keyring again. Builds without keyring support keep the same functions, which then
 * report failure.
 */
#include "SenhaConexao.h"

#include <QtGlobal>

#ifdef KELVORA_COM_CHAVEIRO
#include <qt6keychain/keychain.h>

#include <QEventLoop>
#endif

namespace {

const char* const kServico = "ConversorKelvora";

// One password serves whatever user is asked for; callers assign and reset it through the
// reference.
std::optional<QString>& SenhaDaSessao() {
    static std::optional<QString> senha;
    return senha;
}

#ifdef KELVORA_COM_CHAVEIRO
// Runs a keychain job to its end in a local event loop.
void Executa(QKeychain::Job& job) {
    // The jobs live on the caller's stack and are read after they finish, so they must not delete
    // themselves.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);  // never fall back to a plain file
    QEventLoop laco;
    QObject::connect(&job, &QKeychain::Job::finished, &laco, &QEventLoop::quit);
    job.start();
    // Other events of this thread are still handled during the wait.
    laco.exec();
}

// What the keyring answered, asked once per user per process (a slow keyring is asked only once).
struct LeituraChaveiro {
    // Tells "never asked" from "asked and nothing found".
    bool feita = false;
    QString usuario;
    std::optional<QString> senha;
};

LeituraChaveiro& UltimaLeitura() {
    static LeituraChaveiro leitura;
    return leitura;
}

std::optional<QString> LeDoChaveiro(const QString& usuario) {
    LeituraChaveiro& leitura = UltimaLeitura();
    // Only the last user's answer is held: asking for A, B and A again reads the keyring three
    // times.
    if (leitura.feita && leitura.usuario == usuario) return leitura.senha;
    // Recorded before the job runs, so a failure is remembered as no password, and a call for the
    // same user arriving through the event loop does not start a second job.
    leitura = LeituraChaveiro{true, usuario, std::nullopt};
    QKeychain::ReadPasswordJob job(QString::fromLatin1(kServico));
    job.setKey(usuario);
    Executa(job);
    if (job.error() == QKeychain::NoError) leitura.senha = job.textData();
    return leitura.senha;
}
#endif

}  // namespace

std::optional<QString> TSenhaConexao::Conhecida(const QString& Usuario) {
    if (SenhaDaSessao()) return SenhaDaSessao();
#ifdef KELVORA_COM_CHAVEIRO
    if (ChaveiroDisponivel()) {
        if (auto senha = LeDoChaveiro(Usuario)) return senha;
    }
#else
    Q_UNUSED(Usuario);
#endif
    // A variable that is set but empty counts as a known, empty password.
    if (qEnvironmentVariableIsSet("ISC_PASSWORD")) return qEnvironmentVariable("ISC_PASSWORD");
    return std::nullopt;
}

void TSenhaConexao::DefineNaSessao(const QString& Senha) { SenhaDaSessao() = Senha; }

void TSenhaConexao::EsqueceSessao() { SenhaDaSessao().reset(); }

// True says only that a bus address is set; a keyring may still fail to answer.
bool TSenhaConexao::ChaveiroDisponivel() {
#ifdef KELVORA_COM_CHAVEIRO
    // Without a session bus no keyring can answer, and asking would only start one on demand.
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
#else
    return false;
#endif
}

bool TSenhaConexao::GravaNoChaveiro(const QString& Usuario, const QString& Senha, QString& Erro) {
#ifdef KELVORA_COM_CHAVEIRO
    if (!ChaveiroDisponivel()) {
        Erro = QStringLiteral("Nenhum chaveiro do sistema está disponível.");
        return false;
    }
    QKeychain::WritePasswordJob job(QString::fromLatin1(kServico));
    job.setKey(Usuario);
    job.setTextData(Senha);
    Executa(job);
    UltimaLeitura() = LeituraChaveiro{};
    if (job.error() != QKeychain::NoError) {
        Erro = job.errorString();
        return false;
    }
    return true;
#else
    Q_UNUSED(Usuario);
    Q_UNUSED(Senha);
    Erro = QStringLiteral("Esta versão do programa não usa o chaveiro do sistema.");
    return false;
#endif
}

bool TSenhaConexao::ApagaDoChaveiro(const QString& Usuario, QString& Erro) {
#ifdef KELVORA_COM_CHAVEIRO
    if (!ChaveiroDisponivel()) {
        Erro = QStringLiteral("Nenhum chaveiro do sistema está disponível.");
        return false;
    }
    QKeychain::DeletePasswordJob job(QString::fromLatin1(kServico));
    job.setKey(Usuario);
    Executa(job);
    UltimaLeitura() = LeituraChaveiro{};
    // A missing entry counts as success, since nothing stored is the result wanted. A password
    // given in this session stays in use.
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound) {
        Erro = job.errorString();
        return false;
    }
    return true;
#else
    Q_UNUSED(Usuario);
    Erro = QStringLiteral("Esta versão do programa não usa o chaveiro do sistema.");
    return false;
#endif
}
