/*
 * Runs a private Firebird server as a child process for the life of one object. The constructor
 * assembles a root folder from links and copies of the installed engine, writes the configuration,
 * creates the security database through isql and then calls Inicia, which also restarts the server
 * after Para. Folder, port and password are settled once in the constructor, so a restart finds
 * the same users at the same address. Pid answers 0 when no process runs, and the signals to the
 * server depend on that answer.
 */
#include "support/ServidorFirebird.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QThread>
#include <stdexcept>

#include "support/TempDatabase.h"

namespace support {

namespace {

[[noreturn]] void Falha(const QString& texto) { throw std::runtime_error(texto.toStdString()); }

// The folder of the installed engine that holds its plugins, character sets and messages.
QString RaizInstalada() {
    // Tries each architecture folder under /usr/lib and takes the first whose engine folder has
    // plugins. An empty result is turned into an exception by the constructor.
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QString& arquitetura : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString raiz = lib.filePath(arquitetura + QStringLiteral("/firebird/3.0"));
        if (QFileInfo::exists(raiz + QStringLiteral("/plugins"))) return raiz;
    }
    return QString();
}

// A port nobody listens on now (the kernel's choice for a socket bound to port 0).
int PortaLivre() {
    // Binding to port 0 makes the kernel pick, and getsockname is needed to learn which port it
    // picked. If either call fails porta stays 0, which the kernel never hands out, so 0 serves as
    // the failure mark.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) Falha(QStringLiteral("socket() falhou"));
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    endereco.sin_port = 0;
    socklen_t tamanho = sizeof(endereco);
    int porta = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof(endereco)) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0)
        porta = ntohs(endereco.sin_port);
    ::close(s);
    if (porta == 0) Falha(QStringLiteral("nenhuma porta livre"));
    return porta;
}

// Tells by a completed TCP connection, closed at once, that something listens on the loopback
// port. A failure of any step is just false, so the loop in Inicia can try again.
bool Aceita(int porta) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    endereco.sin_port = htons(static_cast<uint16_t>(porta));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&endereco), sizeof(endereco)) == 0;
    ::close(s);
    return ok;
}

// Writing an empty text returns 0 bytes, as happens for plugins.conf, so only a negative count is
// a failure.
void Grava(const QString& arquivo, const QString& texto) {
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto.toUtf8()) < 0)
        Falha(QStringLiteral("não foi possível gravar ") + arquivo);
}

// The engine under the server's own root, lock and temporary folders; no login from the test's
// environment leaks into it.
QProcessEnvironment AmbienteDoServidor(const QDir& raiz) {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FIREBIRD"), raiz.path());
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), raiz.filePath(QStringLiteral("trava")));
    ambiente.insert(QStringLiteral("FIREBIRD_TMP"), raiz.filePath(QStringLiteral("temp")));
    ambiente.remove(QStringLiteral("ISC_USER"));
    ambiente.remove(QStringLiteral("ISC_PASSWORD"));
    return ambiente;
}

}  // namespace

QString ServidorFirebird::Programa() {
    for (const char* candidato :
         {"/usr/sbin/firebird", "/usr/lib/x86_64-linux-gnu/firebird/3.0/bin/firebird"})
        if (QFileInfo(QString::fromLatin1(candidato)).isExecutable()) return QString::fromLatin1(candidato);
    return QString();
}

ServidorFirebird::ServidorFirebird() {
    // Both must be found before anything is built: the program to run and the root whose files are
    // linked and copied below.
    const QString programa = Programa();
    const QString instalada = RaizInstalada();
    if (programa.isEmpty() || instalada.isEmpty()) Falha(QStringLiteral("servidor Firebird não instalado"));
    if (!pasta_.isValid()) Falha(QStringLiteral("pasta temporária indisponível"));
    const QDir raiz(pasta_.path());
    // The engine looks for its plugins, character sets and messages under its root folder.
    for (const char* item : {"plugins", "firebird.msg", "UDF", "lib"}) {
        // An item this installation lacks is skipped rather than linked to nothing.
        const QString origem = instalada + QLatin1Char('/') + QLatin1String(item);
        if (QFileInfo::exists(origem)) QFile::link(origem, raiz.filePath(QLatin1String(item)));
    }
    // intl has to be a real folder because the next loop copies files into it; trava and temp are
    // the ones AmbienteDoServidor names, so they must exist before isql runs.
    for (const char* pasta : {"intl", "trava", "temp"}) raiz.mkpath(QLatin1String(pasta));
    // The character sets module is not found through a link (WIN1252 then "is not defined"): copied.
    for (const char* item : {"intl/libfbintl.so", "intl/fbintl.conf"})
        if (!QFile::copy(instalada + QLatin1Char('/') + QLatin1String(item),
                         raiz.filePath(QLatin1String(item))))
            Falha(QStringLiteral("não foi possível copiar ") + QLatin1String(item));
    porta_ = PortaLivre();
    // The upper bound is exclusive, so this gives "t" and six digits, t100000 to t999998, which
    // needs no escaping inside the SQL text below.
    senha_ = QStringLiteral("t%1").arg(QRandomGenerator::global()->bounded(100000, 999999));
    const QString seguranca = raiz.filePath(QStringLiteral("security3.fdb"));
    // The bind address must agree with the loopback address Aceita tries, and Srp with the plugin
    // named in CREATE USER below. Inicia does not write this file again, so a restart keeps the
    // port.
    Grava(raiz.filePath(QStringLiteral("firebird.conf")), QStringLiteral("RemoteServicePort = %1\n"
                                                                         "RemoteBindAddress = 127.0.0.1\n"
                                                                         "SecurityDatabase = %2\n"
                                                                         "AuthServer = Srp\n"
                                                                         "UserManager = Srp\n"
                                                                         "ServerMode = Super\n")
                                                              .arg(porta_)
                                                              .arg(seguranca));
    Grava(raiz.filePath(QStringLiteral("databases.conf")),
          QStringLiteral("security.db = %1\n").arg(seguranca));
    Grava(raiz.filePath(QStringLiteral("plugins.conf")), QString());

    const QProcessEnvironment ambiente = AmbienteDoServidor(raiz);

    // The security database with its one user, made through the embedded engine under this root.
    QProcess isql;
    isql.setProcessEnvironment(ambiente);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(IsqlProgram(), {QStringLiteral("-q"), QStringLiteral("-user"), Usuario()});
    // The three values are replaced in a single pass, so a percent sign in the path is not taken
    // for a placeholder.
    isql.write(QStringLiteral("CREATE DATABASE '%1';\nCREATE USER %2 PASSWORD '%3' USING PLUGIN Srp;\n"
                              "COMMIT;\nEXIT;\n")
                   .arg(seguranca, Usuario(), senha_)
                   .toUtf8());
    // The end of input must reach isql, and isql must finish, before Inicia: the server needs the
    // user already committed.
    isql.closeWriteChannel();
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0)
        Falha(QStringLiteral("base de segurança não criada: ") + QString::fromUtf8(isql.readAll()));

    programa_ = programa;
    Inicia();
}

void ServidorFirebird::Inicia() {
    // A process still starting counts as running too, so a second call does not launch another
    // server.
    if (processo_ && processo_->state() != QProcess::NotRunning) return;
    const QDir raiz(pasta_.path());
    const QProcessEnvironment ambiente = AmbienteDoServidor(raiz);
    processo_ = std::make_unique<QProcess>();
    processo_->setProcessEnvironment(ambiente);
    processo_->setProcessChannelMode(QProcess::MergedChannels);
    processo_->setWorkingDirectory(raiz.path());
    processo_->start(programa_, QStringList());
    QElapsedTimer relogio;
    relogio.start();
    // Tries about every 50 ms for up to 20 s. On giving up, the process is ended first and its
    // output then read into the message; this matters when the constructor is the caller, as a
    // throw there means the destructor does not run.
    while (!Aceita(porta_)) {
        if (processo_->state() == QProcess::NotRunning || relogio.elapsed() > 20000) {
            processo_->kill();
            processo_->waitForFinished(5000);
            Falha(QStringLiteral("o servidor não atendeu na porta %1: %2")
                      .arg(porta_)
                      .arg(QString::fromUtf8(processo_->readAll())));
        }
        QThread::msleep(50);
    }
}

ServidorFirebird::~ServidorFirebird() { Para(); }

void ServidorFirebird::Para() {
    if (!processo_ || processo_->state() == QProcess::NotRunning) return;
    // A process frozen by Suspende keeps SIGTERM pending until it continues, so without this the
    // wait would run its full 5 s and end in a kill.
    Retoma();
    processo_->terminate();
    if (!processo_->waitForFinished(5000)) {
        processo_->kill();
        processo_->waitForFinished(5000);
    }
}

void ServidorFirebird::Suspende() {
    // The test against 0 is essential: kill with process id 0 signals the caller's whole process
    // group, which would freeze the test itself.
    if (Pid() != 0) ::kill(static_cast<pid_t>(Pid()), SIGSTOP);
}

void ServidorFirebird::Retoma() {
    // SIGCONT does nothing harmful to a process that is not frozen, so Para can call this without
    // knowing the state.
    if (Pid() != 0) ::kill(static_cast<pid_t>(Pid()), SIGCONT);
}

qint64 ServidorFirebird::Pid() const {
    // Also 0 before the first Inicia, when there is no process object yet.
    return processo_ && processo_->state() != QProcess::NotRunning ? processo_->processId() : 0;
}

QString ServidorFirebird::Caminho(const QString& arquivo, const QString& maquina) const {
    return QStringLiteral("%1/%2:%3").arg(maquina).arg(porta_).arg(arquivo);
}

}  // namespace support
