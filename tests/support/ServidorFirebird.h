#pragma once
// A Firebird server of the test's own: the Debian server binary run in the foreground as the test's
// user, on a free local port, with its configuration, security database (one user, SYSDBA, with a
// password of the test's), lock and temporary folders in a temporary folder (through the FIREBIRD,
// FIREBIRD_LOCK and FIREBIRD_TMP variables). It never touches a system service or its files. Stopped
// and removed with the object; databases the test reaches through it must be detached first.
// A test may stop it and start it again (same port, same users), or freeze it for a while.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace support {

class ServidorFirebird {
public:
    // The server binary, or empty when it is not installed (Debian package firebird3.0-server).
    static QString Programa();

    // Starts the server and waits until it accepts connections. Throws std::runtime_error with the
    // server's own output when it does not start.
    ServidorFirebird();
    ~ServidorFirebird();
    ServidorFirebird(const ServidorFirebird&) = delete;
    ServidorFirebird& operator=(const ServidorFirebird&) = delete;

    // Stops the server (the destructor does it too); its databases are then out of reach. Clients
    // attached at that moment lose their connection.
    void Para();
    // Starts it again after Para, on the same port with the same configuration; no-op when running.
    void Inicia();
    // Freezes the server process (SIGSTOP) and lets it go on (SIGCONT): a client that attaches
    // meanwhile waits for the answer, so a test can look at it while it is surely still running.
    void Suspende();
    void Retoma();
    // The server's process id (0 when stopped) and the folder holding its configuration, security
    // database, log, lock and temporary files.
    qint64 Pid() const;
    QString Pasta() const { return pasta_.path(); }

    int Porta() const { return porta_; }
    static QString Usuario() { return QStringLiteral("SYSDBA"); }
    QString Senha() const { return senha_; }
    // The path that reaches a local database file through this server: "127.0.0.1/port:file", or
    // with the given host name ("localhost/port:file").
    QString Caminho(const QString& arquivo, const QString& maquina = QStringLiteral("127.0.0.1")) const;

private:
    QTemporaryDir pasta_;
    QString programa_;
    int porta_ = 0;
    QString senha_;
    std::unique_ptr<QProcess> processo_;
};

}  // namespace support
