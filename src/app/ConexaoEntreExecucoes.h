#pragma once
// What the window does with a chosen database between runs. The embedded engine opens a local file
// exclusively for this process, so while the window holds an attachment no other tool (isql, a
// backup, the business system itself) can open the file. A local file is therefore checked when it
// is chosen and then let go; it is attached again when a run starts and let go when the run ends. A
// database reached through a server is shared by the server, so its attachment is kept as chosen.

#include <QString>

#include "db/Connection.h"

class TConexaoEntreExecucoes {
public:
    // True when the path names a database on a server: "host:/path" or "host/port:path" (a host
    // before the first colon, with no blank and not starting with a slash). A path that starts with
    // a slash is a local file even when it holds a colon.
    static bool EmServidor(const QString& Caminho);

    // The path as the operator typed it for a server database, trimmed; empty when it is not of
    // either server form or names no path after the colon.
    static QString CaminhoServidorValido(const QString& Texto);

    // For a local file: ends the default transaction (rolled back: between runs it holds no work of
    // the operator's) and detaches. A server database keeps its attachment. Never throws: a
    // connection that broke is closed all the same.
    static void Solta(db::Connection& Banco);

    // For a local file that answered when it was chosen (Pronto) and is now closed: attaches again
    // with the same path, user and character set and, when the connection is alive, starts its
    // transaction, as choosing the file did. A failure leaves the connection closed; the checks
    // before the run then say so.
    static void Anexa(db::Connection& Banco, bool Pronto);
};
