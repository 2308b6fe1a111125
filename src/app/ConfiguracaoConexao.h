#pragma once
// Connection settings shared by both connections. The user name and each side's connection character
// set live in the user's settings file (QSettings, organisation "Kelvora", application
// "ConversorKelvora"); the password never does (see TSenhaConexao).
//
// User name, first found: the one given for this run (--usuario), the one saved in the settings,
// ISC_USER, "SYSDBA". Password: see TSenhaConexao::Conhecida.

#include <QSettings>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "db/Connection.h"
#include "db/Transaction.h"

enum class LadoConexao { Origem, Destino };

class TConfiguracaoConexao {
public:
    // Asks the operator for the password of a user on a database; nothing when cancelled or when
    // nobody can be asked.
    using PedeSenha = std::function<std::optional<QString>(const QString& Usuario, const QString& Banco)>;

    // The user's settings file, where everything the program keeps between starts is.
    static QSettings Configuracoes();

    static TConfiguracaoConexao Carrega();
    // Writes the user name, the character sets, the lock wait and the backup's choices (never a
    // password).
    void Grava() const;

    // The user name saved by the operator; empty when none was saved.
    QString UsuarioGravado;
    // The user name given for this run only; empty when none.
    QString UsuarioDaExecucao;
    QString CharsetOrigem{QStringLiteral("WIN1252")};
    QString CharsetDestino{QStringLiteral("WIN1252")};
    // Seconds the run's destination transaction waits for a row another user holds before the
    // statement fails (0: the server's own wait, which may be for ever).
    static constexpr int kEsperaBloqueioPadrao = 30;
    static constexpr int kEsperaBloqueioMaxima = 3600;
    int EsperaBloqueio = kEsperaBloqueioPadrao;
    // A backup of a local destination before a run empties its first table (on unless the
    // technician turned it off), in this folder (empty: the destination's own).
    bool CopiaSeguranca = true;
    QString PastaCopiaSeguranca;

    QString Usuario() const;
    QString Charset(LadoConexao Lado) const;
    static QStringList CharsetsSuportados();

    // "origem" / "destino".
    static QString NomeLado(LadoConexao Lado);
    // A connection error as the operator reads it: the side and the path, named once (the client's
    // message often carries the path itself), then the client's message.
    static QString MensagemErroConexao(LadoConexao Lado, const QString& Caminho, const QString& Motivo);
    // For an engine's "unsupported on-disk structure" reason: what the file is (the structure found and
    // the Firebird versions that write it) and the two ways to convert it; empty for any other reason.
    static QString MensagemEstruturaEmDisco(const QString& Caminho, const QString& Motivo);

    // Sets the path, user name, character set and lock wait of a closed connection, without
    // connecting and without looking for a password (which may ask the desktop's keyring).
    void Prepara(db::Connection& Banco, LadoConexao Lado, const QString& Caminho) const;
    // The open-database procedure without its dialog: rolls back an active transaction, closes the
    // connection, sets the path, user name, character set, lock wait and known password, connects and, when
    // the connection is alive, starts its transaction. When the server refuses the login and no
    // password was known, asks once through PedeSenha and tries again; the password given is kept
    // for the session. Connection errors propagate (DbError): the connection then stays closed.
    void AbreBanco(db::Connection& Banco, db::Transaction& Transacao, LadoConexao Lado,
                   const QString& Caminho, const PedeSenha& Pede) const;

    // The folder an open dialog starts in: the folder of the side's current path when it is a local
    // file whose folder exists, else the last folder a database was chosen from (kept in the
    // settings) when it still exists, else the user's home.
    static QString PastaInicial(const QString& CaminhoAtual);
    // Keeps the folder of a chosen local file as the last folder used.
    static void GravaUltimaPasta(const QString& ArquivoEscolhido);
};
