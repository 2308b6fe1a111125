#pragma once
// A simulation: the ticked families run on a copy of the destination in a temporary folder, and the
// copy goes away afterwards, so the real destination is untouched. The copy is a plain file copy,
// made while no attachment of this process holds the destination (the embedded engine opens a local
// file for one process only, so nothing else writes it then). A destination on a server cannot be
// copied from here and is refused.

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TSimulacao {
public:
    TSimulacao();
    ~TSimulacao();  // removes the copy and its folder
    TSimulacao(const TSimulacao&) = delete;
    TSimulacao& operator=(const TSimulacao&) = delete;

    // Why the destination cannot be simulated, as the warning box says it; empty when it can.
    static QString MotivoRecusa(const QString& Destino);

    // Copies the destination (a local file nobody in this process holds) into a new temporary
    // folder. False, with the reason in Erro, when it could not be copied.
    bool Copia(const QString& Destino, QString& Erro);
    QString CaminhoCopia() const { return FCopia; }

    // Removes the copies (and their folders) that runs of this user left in the temporary folder when
    // they were killed before removing them: those whose process is gone. Returns how many.
    static int ApagaCopiasAbandonadas();

    // The note that opens the run's report.
    static QString NotaDoTopo(const QString& Destino);

private:
    std::unique_ptr<QTemporaryDir> FPasta;
    QString FCopia;
};
