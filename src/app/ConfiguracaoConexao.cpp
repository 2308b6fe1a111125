/*
 * Keeps the connection settings between starts, applies them to a connection and words the errors
 * of opening one. Carrega reads and checks the stored values, Grava writes them back, and Prepara
 * puts them on a closed connection. AbreBanco builds on Prepara: it adds the password, connects,
 * and starts the transaction. The name given for one run takes part in Usuario but is neither
 * loaded nor saved.
 */
#include "ConfiguracaoConexao.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include "ConexaoEntreExecucoes.h"
#include "SenhaConexao.h"
#include "db/DbError.h"

namespace {

// The engine's "login refused" code (user name or password not defined).
constexpr long kLoginRecusado = 335544472;

QString ChaveCharset(LadoConexao lado) {
    return lado == LadoConexao::Origem ? QStringLiteral("conexao/charsetOrigem")
                                       : QStringLiteral("conexao/charsetDestino");
}

// The match is exact, case included: a stored "utf8" is not in the list and falls back to WIN1252.
QString CharsetValido(const QString& nome) {
    return TConfiguracaoConexao::CharsetsSuportados().contains(nome) ? nome : QStringLiteral("WIN1252");
}

}  // namespace

QSettings TConfiguracaoConexao::Configuracoes() {
    // QSettings can be neither copied nor moved, so it is returned as an unnamed temporary built
    // directly in the caller's variable; a named local here would not compile.
    return QSettings(QStringLiteral("Kelvora"), QStringLiteral("ConversorKelvora"));
}

TConfiguracaoConexao TConfiguracaoConexao::Carrega() {
    const QSettings s = Configuracoes();
    TConfiguracaoConexao c;
    c.UsuarioGravado = s.value(QStringLiteral("conexao/usuario")).toString();
    c.CharsetOrigem = CharsetValido(s.value(ChaveCharset(LadoConexao::Origem), c.CharsetOrigem).toString());
    c.CharsetDestino =
        CharsetValido(s.value(ChaveCharset(LadoConexao::Destino), c.CharsetDestino).toString());
    bool numero = false;
    const int espera = s.value(QStringLiteral("conexao/esperaBloqueio")).toInt(&numero);
    // A missing or non-numeric value clears numero, and one outside 0 to 3600 fails the range
    // test; both keep the default of 30. So 0 and 3600 are accepted, while 4000 gives 30.
    if (numero && espera >= 0 && espera <= kEsperaBloqueioMaxima) c.EsperaBloqueio = espera;
    // Without a stored choice the backup stays on; only an explicit false turns it off.
    c.CopiaSeguranca = s.value(QStringLiteral("copiaSeguranca/ativa"), true).toBool();
    c.PastaCopiaSeguranca = s.value(QStringLiteral("copiaSeguranca/pasta")).toString();
    return c;
}

void TConfiguracaoConexao::Grava() const {
    QSettings s = Configuracoes();
    // An empty name deletes the key, so a name saved earlier does not come back at the next
    // Carrega.
    if (UsuarioGravado.isEmpty())
        s.remove(QStringLiteral("conexao/usuario"));
    else
        s.setValue(QStringLiteral("conexao/usuario"), UsuarioGravado);
    s.setValue(ChaveCharset(LadoConexao::Origem), CharsetOrigem);
    s.setValue(ChaveCharset(LadoConexao::Destino), CharsetDestino);
    s.setValue(QStringLiteral("conexao/esperaBloqueio"), EsperaBloqueio);
    s.setValue(QStringLiteral("copiaSeguranca/ativa"), CopiaSeguranca);
    s.setValue(QStringLiteral("copiaSeguranca/pasta"), PastaCopiaSeguranca);
    s.sync();
}

// An empty value counts as not given at each step, and the last step is a fixed name, so the
// result is never empty.
QString TConfiguracaoConexao::Usuario() const {
    if (!UsuarioDaExecucao.isEmpty()) return UsuarioDaExecucao;
    if (!UsuarioGravado.isEmpty()) return UsuarioGravado;
    const QString ambiente = qEnvironmentVariable("ISC_USER");
    if (!ambiente.isEmpty()) return ambiente;
    return QStringLiteral("SYSDBA");
}

QString TConfiguracaoConexao::Charset(LadoConexao Lado) const {
    return Lado == LadoConexao::Origem ? CharsetOrigem : CharsetDestino;
}

QStringList TConfiguracaoConexao::CharsetsSuportados() {
    return {QStringLiteral("WIN1252"), QStringLiteral("ISO8859_1"), QStringLiteral("UTF8"),
            QStringLiteral("NONE")};
}

QString TConfiguracaoConexao::NomeLado(LadoConexao Lado) {
    return Lado == LadoConexao::Origem ? QStringLiteral("origem") : QStringLiteral("destino");
}

namespace {

// The Firebird versions that write an on-disk structure. The engine names the structure it found by
// its major number only (a Firebird 2.5 file reads "found 11.0"), so the versions go by that.
QString VersoesQueGravam(int maior) {
    switch (maior) {
        case 10:
            return QStringLiteral("Firebird 1.0 ou 1.5 (ou InterBase 6)");
        case 11:
            return QStringLiteral("Firebird 2.0, 2.1 ou 2.5");
        case 12:
            return QStringLiteral("Firebird 3");
        case 13:
            return QStringLiteral("Firebird 4 ou 5");
        default:
            // Numbers outside 10 to 13 are told apart by side: 14 reads as newer than Firebird 5,
            // 9 as an old InterBase.
            return maior > 13 ? QStringLiteral("uma versão do Firebird mais nova que a 5")
                              : QStringLiteral("uma versão antiga do InterBase");
    }
}

}  // namespace

QString TConfiguracaoConexao::MensagemEstruturaEmDisco(const QString& Caminho, const QString& Motivo) {
    // The engine's own words: "unsupported on-disk structure for file F; found 11.2, support 12.2".
    static const QRegularExpression ods(
        QStringLiteral("unsupported on-disk structure for file (.*); found (\\d+)\\.(\\d+), support (\\d+)\\.(\\d+)"));
    // The pattern is not anchored, so the sentence is found inside a longer engine message,
    // provided it stands on one line. An empty return tells MensagemErroConexao to use its general
    // wording.
    const QRegularExpressionMatch m = ods.match(Motivo);
    if (!m.hasMatch()) return QString();
    const QString arquivo = Caminho.isEmpty() ? m.captured(1).trimmed() : Caminho;
    const QString achada = m.captured(2) + QLatin1Char('.') + m.captured(3);
    const QString suportada = m.captured(4) + QLatin1Char('.') + m.captured(5);
    // For "found 11.2, support 12.2" the text names 11.2 with Firebird 2.0, 2.1 or 2.5, and 12.2
    // with Firebird 3. The five values go in through a single arg call, so a path that contains
    // something like %2 is not taken for a placeholder.
    return QStringLiteral(
               "O arquivo %1 foi gravado por outra versão do Firebird: sua estrutura em disco é a %2, do %3, e "
               "este computador abre a estrutura %4 (%5). Há duas saídas:\r"
               "1. abrir o arquivo por um servidor Firebird da versão dele, indicando-o como "
               "servidor:/caminho/do/arquivo (\"Banco de dados em servidor...\" na janela, ou no lugar do "
               "arquivo sem janela);\r"
               "2. fazer uma cópia de segurança com o gbak da versão dele (gbak -b -user SYSDBA ARQUIVO "
               "COPIA.fbk) e restaurar a cópia com o gbak deste computador (gbak -c -user SYSDBA COPIA.fbk "
               "NOVO_ARQUIVO), e escolher o arquivo restaurado.")
        .arg(arquivo, achada, VersoesQueGravam(m.captured(2).toInt()), suportada,
             VersoesQueGravam(m.captured(4).toInt()));
}

QString TConfiguracaoConexao::MensagemErroConexao(LadoConexao Lado, const QString& Caminho,
                                                  const QString& Motivo) {
    // A file of another Firebird version needs the way out, not only the engine's English.
    const QString estrutura = MensagemEstruturaEmDisco(Caminho, Motivo);
    if (!estrutura.isEmpty())
        return QStringLiteral("Não foi possível abrir o banco de dados de ") + NomeLado(Lado) + QStringLiteral(": ") +
               estrutura;
    QString texto = QStringLiteral("Não foi possível abrir o banco de dados de ") + NomeLado(Lado);
    // The path is added only when the reason does not already contain it in exactly the same
    // spelling.
    if (!Caminho.isEmpty() && !Motivo.contains(Caminho)) texto += QLatin1Char(' ') + Caminho;
    return texto + QStringLiteral(":\r") + Motivo;
}

void TConfiguracaoConexao::Prepara(db::Connection& Banco, LadoConexao Lado, const QString& Caminho) const {
    Banco.SetDatabaseName(Caminho);
    Banco.SetUserName(Usuario());
    Banco.SetCharacterSet(Charset(Lado));
    Banco.SetEsperaBloqueio(EsperaBloqueio);
}

void TConfiguracaoConexao::AbreBanco(db::Connection& Banco, db::Transaction& Transacao, LadoConexao Lado,
                                     const QString& Caminho, const PedeSenha& Pede) const {
    // The transaction runs on this connection, so it is ended before the connection closes under
    // it.
    if (Transacao.Active()) Transacao.Rollback();
    Banco.Disconnect();
    Prepara(Banco, Lado, Caminho);
    const QString usuario = Usuario();
    const std::optional<QString> senha = TSenhaConexao::Conhecida(usuario);
    // Set even when no password is known, so that one left from an earlier opening is not used for
    // this user.
    Banco.SetPassword(senha.value_or(QString()));
    try {
        Banco.Connect();
    } catch (const db::DbError& e) {
        // The operator is asked only when the login was refused, no password was known and there
        // is someone to ask. A known password that is refused is therefore not asked for again,
        // and other errors go straight to the caller.
        if (e.GdsCode() != kLoginRecusado || senha || !Pede) throw;
        const std::optional<QString> dada = Pede(usuario, Caminho);
        // A cancelled question passes on the original refusal, not a new error.
        if (!dada) throw;
        Banco.SetPassword(*dada);
        Banco.Connect();
        // Reached only if the second Connect succeeded, so a mistyped password is not kept for the
        // session; its error leaves this function without another question.
        TSenhaConexao::DefineNaSessao(*dada);
    }
    if (Banco.TestConnected()) Transacao.Start();
}

QString TConfiguracaoConexao::PastaInicial(const QString& CaminhoAtual) {
    if (!CaminhoAtual.isEmpty() && !TConexaoEntreExecucoes::EmServidor(CaminhoAtual)) {
        // Only the folder has to exist, so a path whose file is gone still opens the dialog there.
        // Server paths are passed over because their folders belong to another machine.
        const QDir pasta = QFileInfo(CaminhoAtual).absoluteDir();
        if (pasta.exists()) return pasta.absolutePath();
    }
    const QString ultima = Configuracoes().value(QStringLiteral("dialogo/ultimaPasta")).toString();
    if (!ultima.isEmpty() && QDir(ultima).exists()) return ultima;
    return QDir::homePath();
}

void TConfiguracaoConexao::GravaUltimaPasta(const QString& ArquivoEscolhido) {
    // An empty or server path leaves the folder remembered before as it was.
    if (ArquivoEscolhido.isEmpty() || TConexaoEntreExecucoes::EmServidor(ArquivoEscolhido)) return;
    QSettings s = Configuracoes();
    s.setValue(QStringLiteral("dialogo/ultimaPasta"), QFileInfo(ArquivoEscolhido).absolutePath());
    s.sync();
}
