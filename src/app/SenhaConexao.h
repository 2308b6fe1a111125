#pragma once
// The password both connections log in with. It is never written in clear anywhere: it comes from the
// system keyring (through QtKeychain, where a keyring answers), from ISC_PASSWORD, or from the operator,
// and is kept in this process's memory only. It never appears in a message, a log or a settings file.
// User-interface thread only.

#include <QString>
#include <optional>

class TSenhaConexao {
public:
    // The password to log in as the user: the one given in this session, else the keyring's, else
    // ISC_PASSWORD; nothing when none is known.
    static std::optional<QString> Conhecida(const QString& Usuario);
    // Keeps a password given in this session, in memory only.
    static void DefineNaSessao(const QString& Senha);
    static void EsqueceSessao();

    // True when this build has keyring support and a keyring can be reached (a desktop session bus).
    static bool ChaveiroDisponivel();
    // Stores / removes the user's password in the keyring. On failure returns false and the reason
    // (which never contains the password).
    static bool GravaNoChaveiro(const QString& Usuario, const QString& Senha, QString& Erro);
    static bool ApagaDoChaveiro(const QString& Usuario, QString& Erro);
};
