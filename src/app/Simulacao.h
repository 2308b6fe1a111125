#pragma once
// A simulation: the ticked families run on a working copy of the destination in the temporary folder
// (TCopiaDeTrabalho, made and removed by the run), so the real destination is untouched. A destination
// on a server cannot be copied from here and is refused.

#include <QString>

class TSimulacao {
public:
    // Why the destination cannot be simulated, as the warning box says it; empty when it can.
    static QString MotivoRecusa(const QString& Destino);

    // The note that opens the run's report.
    static QString NotaDoTopo(const QString& Destino);
};
