#include "Simulacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ConexaoEntreExecucoes.h"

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
    FPasta =
        std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("kelvora-simulacao-XXXXXX")));
    if (!FPasta->isValid()) {
        Erro = FPasta->errorString();
        return false;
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
