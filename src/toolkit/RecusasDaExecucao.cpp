/*
 * Both calls look up the sink on the connection at each use, and exactly one outlet gets the
 * event: the sink, or else an error box.
 */
#include "toolkit/RecusasDaExecucao.h"

#include "platform/MessageBoxes.h"

void IRecusasDaExecucao::Registra(db::Connection& Banco, const RecusaRegistro& Recusa) {
    if (IRecusasDaExecucao* recusas = Da(Banco)) {
        recusas->RegistroRecusado(Recusa);
        return;
    }
    // Only the box text is shown here; Motivo and Coluna matter to a sink alone.
    Banco.Context().Show(platform::MessageKind::Error, Recusa.Caixa);
}

void IRecusasDaExecucao::NaoEsvaziada(db::Connection& Banco, const QString& Tabela, const QString& Caixa) {
    if (IRecusasDaExecucao* recusas = Da(Banco)) {
        recusas->TabelaNaoEsvaziada(Tabela, Caixa);
        return;
    }
    Banco.Context().Show(platform::MessageKind::Error, Caixa);
}
