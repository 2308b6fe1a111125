// Per-row cost of the rate measured beside the gauge, which every family row passes through.
//
// Drives N rows through a bare gauge, then through the rate gauge over the same gauge (real clock),
// and prints nanoseconds per row for each and how often the line was rewritten. Then times the long
// call that moves a statement off the window's thread (a thread started and joined around an empty
// call), which only the few calls that can be long pay.
//
// Usage: ritmo_bench [rows]   (default 10000000)

#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

#include "platform/ProgressRate.h"
#include "platform/RunContext.h"
#include "support/Gravadores.h"

namespace {

double NsPorLinha(platform::IProgressGauge& barra, int n) {
    barra.SetMax(n);
    QElapsedTimer relogio;
    relogio.start();
    for (int i = 0; i < n; ++i) barra.AddProgress(1);
    return static_cast<double>(relogio.nsecsElapsed()) / n;
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 10000000;
    if (n <= 0) return 1;

    support::GaugeRecorder nua;
    const double semRitmo = NsPorLinha(nua, n);

    support::GaugeRecorder barra;
    support::LabelRecorder linha;
    platform::RateGauge ritmo(barra, linha);
    QElapsedTimer total;
    total.start();
    const double comRitmo = NsPorLinha(ritmo, n);
    const double segundos = static_cast<double>(total.elapsed()) / 1000.0;

    std::printf("%d linhas\n", n);
    std::printf("%-34s %9.1f ns/linha\n", "barra sem ritmo", semRitmo);
    std::printf("%-34s %9.1f ns/linha\n", "barra com ritmo", comRitmo);
    std::printf("%-34s %9ld em %.2f s (%s)\n", "textos escritos na linha", linha.changes, segundos,
                linha.text.toUtf8().constData());

    // A long call on a worker thread, as the window makes it (a pump makes RunWaiting use the thread).
    support::PumpRecorder bomba;
    const platform::RunContext ambiente(nullptr, &bomba);
    const int chamadas = 2000;
    QElapsedTimer relogio;
    relogio.start();
    for (int i = 0; i < chamadas; ++i) ambiente.RunWaiting(QStringLiteral("nada"), [] {});
    std::printf("%-34s %9.1f us/chamada\n", "chamada longa numa thread",
                static_cast<double>(relogio.nsecsElapsed()) / chamadas / 1000.0);
    return 0;
}
