/*
 * Words a simulation's refusal and its report note; showing the refusal and stopping the run are
 * left to the caller.
 */
#include "Simulacao.h"

#include "ConexaoEntreExecucoes.h"

QString TSimulacao::MotivoRecusa(const QString& Destino) {
    // ExecutaUma reads an empty result as leave to simulate, and also to offer "Simular antes".
    if (!TConexaoEntreExecucoes::EmServidor(Destino)) return QString();
    return QStringLiteral(
               "A simulação trabalha numa cópia do arquivo de destino feita neste computador, e o "
               "banco de dados de destino %1 está em um servidor: o arquivo não pode ser copiado "
               "daqui. Simule com uma cópia local do arquivo; nada foi alterado.")
        .arg(Destino);
}

QString TSimulacao::NotaDoTopo(const QString& Destino) {
    // Destino must be the real database's path, not the working copy's, as the text calls it
    // unchanged.
    return QStringLiteral(
               "Simulação: a conversão foi feita numa cópia temporária do banco de dados de destino, "
               "apagada ao fim; o destino real %1 não foi alterado.")
        .arg(Destino);
}
