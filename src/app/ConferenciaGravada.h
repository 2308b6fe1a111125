#pragma once
// A conference of the load with its list of differences written: every difference goes, as it is
// found, to a CSV file kept beside the run's reports (conferencia::CaminhoGuardado), which is then
// copied where the operator asked (--diferencas). The window, the run and the run without a window
// all call this.

#include <QString>

#include "ConferenciaCarga.h"

// Runs Conferencia over the ticked families. Copia: where the CSV is copied too (empty: nowhere).
// ErroArquivo: why a file could not be written (left empty when both were); the conference itself
// goes on without its file then.
ResultadoConferencia ConfereComArquivo(TConferenciaCarga& Conferencia, const FamiliasMarcadas& Marcadas,
                                       platform::IProgressGauge& Barra, platform::IStatusLabel& lblInfo,
                                       const QString& Copia, QString* ErroArquivo);
