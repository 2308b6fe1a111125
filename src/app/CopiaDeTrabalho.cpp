#include "CopiaDeTrabalho.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/Processo.h"

namespace {

const QString kMarca = QStringLiteral(".kelvora-");
const QString kFim = QStringLiteral(".trabalho");

}  // namespace

TCopiaDeTrabalho::~TCopiaDeTrabalho() { Encerra(); }

QString TCopiaDeTrabalho::NomeArquivo(const QString& Destino, const QString& Pasta, qint64 Pid) {
    const QFileInfo destino(Destino);
    const QDir pasta(Pasta.isEmpty() ? destino.absolutePath() : Pasta);
    const QString base = destino.fileName() + kMarca + QString::number(Pid);
    QString nome = pasta.filePath(base + kFim);
    for (int n = 2; QFileInfo::exists(nome); ++n)
        nome = pasta.filePath(QStringLiteral("%1-%2").arg(base).arg(n) + kFim);
    return nome;
}

namespace {

// "<destination><Marca>AAAAMMDD-HHMMSS", with "-2", "-3"... when that file exists already.
QString NomeDatado(const QString& Destino, const QString& Marca, const QDateTime& Quando) {
    const QString base =
        QFileInfo(Destino).absoluteFilePath() + Marca + Quando.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString nome = base;
    for (int n = 2; QFileInfo::exists(nome); ++n) nome = QStringLiteral("%1-%2").arg(base).arg(n);
    return nome;
}

}  // namespace

QString TCopiaDeTrabalho::NomeAnterior(const QString& Destino, const QDateTime& Quando) {
    return NomeDatado(Destino, QStringLiteral(".antes-"), Quando);
}

QString TCopiaDeTrabalho::NomeConvertido(const QString& Destino, const QDateTime& Quando) {
    return NomeDatado(Destino, QStringLiteral(".convertido-"), Quando);
}

void TCopiaDeTrabalho::Guarda() {
    if (FGuardada || FCaminho.isEmpty()) return;
    FGuardada = true;
    // Under the working file's own name the next start would take it for a crashed run's leftover.
    const QString nome = NomeConvertido(FDestino, QDateTime::currentDateTime());
    if (QFile::rename(FCaminho, nome)) FCaminho = nome;
}

bool TCopiaDeTrabalho::Faz(const QString& Destino, const QString& Pasta, QString& Erro) {
    Encerra();
    FOcupado = false;
    FGuardada = false;
    FNoLugar = false;
    FDestino = QFileInfo(Destino).absoluteFilePath();
    if (!FDestinoPreso.Hold(FDestino, Erro)) {
        FOcupado = FDestinoPreso.Busy();
        return false;
    }
    FIdentidade = FDestinoPreso.Identity();
    const QString caminho = NomeArquivo(FDestino, Pasta, QCoreApplication::applicationPid());
    // Beside the destination the copy is as open as the destination is; elsewhere (a simulation's, in
    // the temporary folder) its owner's only.
    const QFileDevice::Permissions permissoes =
        Pasta.isEmpty() ? QFileInfo(FDestino).permissions() | QFileDevice::WriteOwner
                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!FDestinoPreso.CopyTo(caminho, permissoes, Erro)) {
        FDestinoPreso.Release();
        return false;
    }
    FCaminho = caminho;
    return true;
}

bool TCopiaDeTrabalho::Substitui(const QString& Anterior, QString& Erro) {
    if (FCaminho.isEmpty() || !FDestinoPreso.Held()) {
        Erro = QStringLiteral("não há cópia de trabalho");
        return false;
    }
    // The lock keeps every engine out; a program that writes the file without it (a copy over it)
    // shows in its identity, by the path as well as by the held descriptor.
    if (platform::IdentityOf(FDestino) != FIdentidade || FDestinoPreso.Identity() != FIdentidade) {
        Guarda();
        Erro = QStringLiteral(
                   "o arquivo de destino %1 mudou enquanto a conversão trabalhava na cópia (outro programa "
                   "gravou nele). A cópia convertida ficou em %2.")
                   .arg(FDestino, FCaminho);
        return false;
    }
    // The new file takes the destination's own permissions; the old one keeps them as it is.
    QFile::setPermissions(FCaminho, QFileInfo(FDestino).permissions());
    if (!platform::ReplaceFile(FCaminho, FDestino, Anterior, Erro)) {
        Guarda();
        Erro = QStringLiteral("o arquivo %1 não pôde tomar o lugar de %2: %3").arg(FCaminho, FDestino, Erro);
        return false;
    }
    FNoLugar = true;
    FDestinoPreso.Release();
    return true;
}

void TCopiaDeTrabalho::Encerra() {
    if (!FCaminho.isEmpty() && !FGuardada && !FNoLugar) QFile::remove(FCaminho);
    FCaminho.clear();
    FDestinoPreso.Release();
}

int TCopiaDeTrabalho::ApagaAbandonadas(const QString& Pasta) {
    static const QRegularExpression padrao(QStringLiteral("\\.kelvora-(\\d+)(-\\d+)?\\.trabalho$"));
    const qint64 inicioDaMaquina = platform::BootTime();
    const qint64 proprio = QCoreApplication::applicationPid();
    int apagadas = 0;
    const QDir pasta(Pasta);
    for (const QFileInfo& arquivo : pasta.entryInfoList(
             {QLatin1Char('*') + kMarca + QStringLiteral("*") + kFim}, QDir::Files | QDir::Hidden)) {
        // Only this user's files: another user's copy is theirs to remove.
        if (arquivo.ownerId() != platform::CurrentUserId()) continue;
        const QRegularExpressionMatch m = padrao.match(arquivo.fileName());
        if (!m.hasMatch()) continue;
        const qint64 pid = m.captured(1).toLongLong();
        if (pid == proprio) continue;
        const bool antesDoInicio =
            inicioDaMaquina > 0 && arquivo.lastModified().toSecsSinceEpoch() < inicioDaMaquina;
        if ((antesDoInicio || !platform::ProcessExists(pid)) && QFile::remove(arquivo.absoluteFilePath()))
            ++apagadas;
    }
    return apagadas;
}
