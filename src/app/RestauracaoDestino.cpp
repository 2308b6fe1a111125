/*
 * Puts a backup in the destination's place and counts the tables afterwards. A server destination
 * goes straight to that server's service manager. A local one is built in a side file, from a
 * service backup or a plain file copy, and then renamed over the destination, with a check for
 * other programs holding it before the work and again just before the rename. Failures come back
 * as operator text in Erro, while ContaTabelas lets database errors reach its caller.
 */
#include "RestauracaoDestino.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "ClassesConversaoController.h"
#include "ConexaoEntreExecucoes.h"
#include "SenhaConexao.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "platform/Contagens.h"
#include "db/ServiceManager.h"
#include "platform/Files.h"

namespace {

// Attaches and lets go at once: the way to learn whether another process holds the file. Empty when
// the file could be attached (or is not there to be held); the engine's message otherwise.
QString MotivoSeOcupado(const QString& destino, const QString& usuario) {
    if (!QFileInfo::exists(destino)) return QString();
    db::Connection banco;
    banco.SetDatabaseName(destino);
    banco.SetUserName(usuario);
    try {
        banco.Connect();
        banco.Disconnect();
    } catch (const db::DbError& e) {
        // An attach refused for any other reason gives an empty text too, so it does not stop the
        // restore.
        if (TRestauracaoDestino::OcupadoPorOutroPrograma(e.Message())) return e.Message();
    }
    return QString();
}

}  // namespace

// Goes by the file name alone, in any letter case; the content is not opened.
bool TRestauracaoDestino::EBackupDoServico(const QString& Copia) {
    return Copia.endsWith(QLatin1String(".fbk"), Qt::CaseInsensitive);
}

// Matches fragments of the engine's English messages, so other wording is not recognised as a held
// file.
bool TRestauracaoDestino::OcupadoPorOutroPrograma(const QString& Motivo) {
    return Motivo.contains(QLatin1String("\"lock\" operation")) ||
           Motivo.contains(QLatin1String("already opened"), Qt::CaseInsensitive) ||
           Motivo.contains(QLatin1String("in use"), Qt::CaseInsensitive);
}

// Both values go in one arg call, so a "%1" inside the path or the message is not taken for a
// placeholder.
QString TRestauracaoDestino::TextoOcupado(const QString& Destino, const QString& Motivo) {
    return QStringLiteral(
               "O banco de dados de destino %1 está aberto em outro programa (o sistema de gestão, o "
               "isql ou outra janela deste conversor). Feche o sistema de gestão ou qualquer outro "
               "programa que o use e tente de novo.\rMotivo: %2")
        .arg(Destino, Motivo);
}

bool TRestauracaoDestino::Restaura(const QString& Copia, const QString& Destino, const QString& Usuario,
                                   QString& Erro) {
    // With no known password an empty one is passed on.
    const QString senha = TSenhaConexao::Conhecida(Usuario).value_or(QString());
    const QString falhou = QStringLiteral(
        "Não foi possível restaurar a cópia de segurança %1 no banco de dados de "
        "destino %2: %3\rO destino não foi alterado.");
    if (TConexaoEntreExecucoes::EmServidor(Destino)) {
        // host:/path or host/port:path: the server's own service, on its own paths.
        const int doisPontos = Destino.indexOf(QLatin1Char(':'));
        // Splits at the first colon: "srv/3051:/dados/a.fdb" gives the host "srv/3051" and the
        // path "/dados/a.fdb". Copia is passed unchanged because the server is the one that opens
        // it.
        try {
            db::ServiceManager servico(Destino.left(doisPontos), Usuario, senha);
            servico.Restore(Copia, Destino.mid(doisPontos + 1), true);
        } catch (const db::DbError& e) {
            Erro = OcupadoPorOutroPrograma(e.Message()) ? TextoOcupado(Destino, e.Message())
                                                        : falhou.arg(Copia, Destino, e.Message());
            return false;
        }
        return true;
    }
    if (!QFileInfo(Copia).isFile()) {
        Erro = falhou.arg(Copia, Destino, QStringLiteral("o arquivo da cópia não existe"));
        return false;
    }
    const QString absoluto = QFileInfo(Destino).absoluteFilePath();
    if (const QString motivo = MotivoSeOcupado(absoluto, Usuario); !motivo.isEmpty()) {
        Erro = TextoOcupado(Destino, motivo);
        return false;
    }
    // Beside the destination, so the last step is a rename within one directory. A file left there
    // by an interrupted restore is removed first, since the service manager is told below not to
    // restore over an existing one.
    const QString novo = absoluto + QStringLiteral(".restaurando");
    QFile::remove(novo);
    if (EBackupDoServico(Copia)) {
        try {
            db::ServiceManager servico(QString(), Usuario, senha);
            servico.Restore(QFileInfo(Copia).absoluteFilePath(), novo, false);
        } catch (const db::DbError& e) {
            QFile::remove(novo);
            Erro = falhou.arg(Copia, Destino, e.Message());
            return false;
        }
    } else {
        // The database file a run replaced: copied back whole (it stays where it is, in case).
        QString erro;
        // The owner's write permission is added because a read-only copy would otherwise give a
        // read-only database when there is no destination to take permissions from.
        if (!platform::CopyFileDurably(Copia, novo, QFileInfo(Copia).permissions() | QFileDevice::WriteOwner,
                                       erro)) {
            Erro = falhou.arg(Copia, Destino, erro);
            return false;
        }
    }
    // Held since the check? Then the file stays as it is under that program.
    if (const QString motivo = MotivoSeOcupado(absoluto, Usuario); !motivo.isEmpty()) {
        QFile::remove(novo);
        Erro = TextoOcupado(Destino, motivo);
        return false;
    }
    // Set before the rename, so the destination never appears under its name with other
    // permissions. A destination that did not exist keeps those the new file got.
    if (QFileInfo::exists(absoluto)) QFile::setPermissions(novo, QFileInfo(absoluto).permissions());
    // One rename puts the restored file in the destination's place.
    if (QString erro; !platform::ReplaceFile(novo, absoluto, QString(), erro)) {
        QFile::remove(novo);
        Erro = falhou.arg(Copia, Destino, erro);
        return false;
    }
    return true;
}

// A table written by several families is counted once. The destination is opened as given, and
// without a known password none is set on the connection.
QMap<QString, qint64> TRestauracaoDestino::ContaTabelas(const QString& Destino, const QString& Usuario) {
    QStringList tabelas;
    for (Familia f : TClassesConversaoController::OrdemFamilias())
        for (const QString& t : TClassesConversaoController::TabelasDestino(f))
            if (!tabelas.contains(t)) tabelas << t;
    db::Connection banco;
    banco.SetDatabaseName(Destino);
    banco.SetUserName(Usuario);
    if (const std::optional<QString> senha = TSenhaConexao::Conhecida(Usuario)) banco.SetPassword(*senha);
    banco.Connect();
    QMap<QString, qint64> contagem;
    for (const QString& t : tabelas) contagem.insert(t, TClassesConversaoController::ContaLinhas(banco, t));
    // The counting only reads, so the rollback loses nothing; it ends a transaction left open
    // before the connection closes.
    if (banco.DefaultTransaction().Active()) banco.DefaultTransaction().Rollback();
    banco.Disconnect();
    return contagem;
}

// QMap goes through its keys in order, so the tables come out sorted by name, not in family order.
// A count of -1 reads "não contada" instead of a number.
QString TRestauracaoDestino::TextoContagem(const QMap<QString, qint64>& Contagem) {
    QStringList partes;
    for (auto it = Contagem.cbegin(); it != Contagem.cend(); ++it)
        partes << (it.value() < 0 ? QStringLiteral("%1 não contada").arg(it.key())
                                  : it.key() + QLatin1Char(' ') + platform::Registros(it.value()));
    return QStringLiteral("Tabelas do destino: ") + partes.join(QStringLiteral(", ")) + QLatin1Char('.');
}
