#include "ConexaoEntreExecucoes.h"

#include "db/DbError.h"
#include "db/Transaction.h"

bool TConexaoEntreExecucoes::EmServidor(const QString& Caminho) {
    if (Caminho.startsWith(QLatin1Char('/'))) return false;
    const qsizetype doisPontos = Caminho.indexOf(QLatin1Char(':'));
    if (doisPontos <= 0) return false;
    // "host" or "host/port" before the colon; a blank there means it is no host name.
    for (qsizetype i = 0; i < doisPontos; ++i)
        if (Caminho[i].isSpace()) return false;
    return true;
}

QString TConexaoEntreExecucoes::CaminhoServidorValido(const QString& Texto) {
    const QString caminho = Texto.trimmed();
    if (!EmServidor(caminho)) return QString();
    const qsizetype doisPontos = caminho.indexOf(QLatin1Char(':'));
    const QString servidor = caminho.left(doisPontos);
    if (servidor.startsWith(QLatin1Char('/')) || servidor.endsWith(QLatin1Char('/'))) return QString();
    const qsizetype barra = servidor.indexOf(QLatin1Char('/'));
    if (barra >= 0) {
        // host/port: the port is a number or a service name, with no second slash.
        const QString porta = servidor.mid(barra + 1);
        if (porta.contains(QLatin1Char('/'))) return QString();
    }
    if (caminho.mid(doisPontos + 1).trimmed().isEmpty()) return QString();
    return caminho;
}

void TConexaoEntreExecucoes::Solta(db::Connection& Banco) {
    if (EmServidor(Banco.DatabaseName())) return;
    try {
        // Rolls back the default transaction first: between runs it holds no work of the operator's.
        Banco.Disconnect();
    } catch (const db::DbError&) {
        // The client has released the attachment all the same.
    }
}

void TConexaoEntreExecucoes::Anexa(db::Connection& Banco, bool Pronto) {
    if (!Pronto || Banco.Connected() || EmServidor(Banco.DatabaseName())) return;
    try {
        Banco.Connect();
        if (Banco.TestConnected()) Banco.DefaultTransaction().Start();
    } catch (const db::DbError&) {
        // The file went away or changed since it was chosen: the connection stays closed.
    }
}
