#include "Simulacao.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ConexaoEntreExecucoes.h"
#include "platform/Processo.h"

namespace {

const QString kPrefixo = QStringLiteral("kelvora-simulacao-");
// Inside each copy's folder: the process that works on it.
const QString kDono = QStringLiteral("dono.pid");

}  // namespace

int TSimulacao::ApagaCopiasAbandonadas() {
    int apagadas = 0;
    const QDir temporaria = QDir::temp();
    for (const QFileInfo& pasta :
         temporaria.entryInfoList({kPrefixo + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Only this user's folders: another user's copy is theirs to remove.
        if (!pasta.isDir() || pasta.ownerId() != platform::CurrentUserId()) continue;
        QFile dono(QDir(pasta.absoluteFilePath()).filePath(kDono));
        bool abandonada = false;
        bool temDono = false;
        qint64 pid = 0;
        if (dono.open(QIODevice::ReadOnly)) pid = dono.readAll().trimmed().toLongLong(&temDono);
        if (temDono) {
            abandonada = !platform::ProcessExists(pid);
        } else {
            // Being made right now (its owner file not there or not written yet), or left before its
            // owner could be written: an hour decides.
            abandonada = pasta.lastModified().secsTo(QDateTime::currentDateTime()) > 3600;
        }
        if (abandonada && QDir(pasta.absoluteFilePath()).removeRecursively()) ++apagadas;
    }
    return apagadas;
}

TSimulacao::TSimulacao() = default;

// The temporary folder removes itself, with the copy in it.
TSimulacao::~TSimulacao() = default;

QString TSimulacao::MotivoRecusa(const QString& Destino) {
    if (!TConexaoEntreExecucoes::EmServidor(Destino)) return QString();
    return QStringLiteral(
               "A simulação trabalha numa cópia do arquivo de destino feita neste computador, e o "
               "banco de dados de destino %1 está em um servidor: o arquivo não pode ser copiado "
               "daqui. Simule com uma cópia local do arquivo; nada foi alterado.")
        .arg(Destino);
}

bool TSimulacao::Copia(const QString& Destino, QString& Erro) {
    FPasta = std::make_unique<QTemporaryDir>(QDir::temp().filePath(kPrefixo + QStringLiteral("XXXXXX")));
    if (!FPasta->isValid()) {
        Erro = FPasta->errorString();
        return false;
    }
    // A run killed before it removes its copy leaves this behind; the next start removes it.
    {
        // Closed, and so on disk, before the copy starts: another start meanwhile must find this
        // process named, not an empty file.
        QFile dono(FPasta->filePath(kDono));
        if (dono.open(QIODevice::WriteOnly))
            dono.write(QByteArray::number(QCoreApplication::applicationPid()));
    }
    const QString copia = FPasta->filePath(QFileInfo(Destino).fileName());
    QFile original(Destino);
    if (!original.copy(copia)) {
        Erro = original.errorString();
        return false;
    }
    // The copy is worked on even when the original was marked read-only.
    QFile(copia).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    FCopia = copia;
    return true;
}

QString TSimulacao::NotaDoTopo(const QString& Destino) {
    return QStringLiteral(
               "Simulação: a conversão foi feita numa cópia temporária do banco de dados de destino, "
               "apagada ao fim; o destino real %1 não foi alterado.")
        .arg(Destino);
}
