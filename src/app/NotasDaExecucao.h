#pragma once
// What a run has to tell beside its closing box, for the run's report: the notes that open it (a
// simulation says there that the real destination was not touched) and the others in the order they
// came (the backup made before emptying and the command that restores it). The closing box itself
// stays as it is; without a window each note goes to standard error as it is made (before the
// families run, so the closing box stays the last line).

#include <QString>
#include <QStringList>
#include <functional>

class TNotasDaExecucao {
public:
    // A note that goes before every other (the latest of these first).
    void AdicionaNoTopo(const QString& Nota);
    void Adiciona(const QString& Nota);
    // Every note, those of the top first.
    QStringList Linhas() const;
    bool Vazia() const { return FTopo.isEmpty() && FNotas.isEmpty(); }
    // Called with each note as it is added (nothing when not set).
    void AoAnotar(std::function<void(const QString&)> Anota) { FAoAnotar = std::move(Anota); }

private:
    std::function<void(const QString&)> FAoAnotar;
    QStringList FTopo;
    QStringList FNotas;
};
