/*
 * Stores each note before handing it to the callback, so Linhas called from there already includes
 * it.
 */
#include "NotasDaExecucao.h"

void TNotasDaExecucao::AdicionaNoTopo(const QString& Nota) {
    FTopo.prepend(Nota);
    if (FAoAnotar) FAoAnotar(Nota);
}

void TNotasDaExecucao::Adiciona(const QString& Nota) {
    FNotas.append(Nota);
    if (FAoAnotar) FAoAnotar(Nota);
}

QStringList TNotasDaExecucao::Linhas() const { return FTopo + FNotas; }
