/*
 * Blocks the two stop signals and leaves a detached thread collecting them with sigwait; the run
 * polls the outcome through one atomic, where zero means no signal yet.
 */
#include "platform/SinaisDeParada.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

namespace platform {

namespace {

// Written by the waiting thread, read by the run after each row.
std::atomic<int> gSinal{0};

}  // namespace

void TomaSinaisDeParada() {
    static const bool tomados = [] {
        sigset_t sinais;
        sigemptyset(&sinais);
        sigaddset(&sinais, SIGINT);
        sigaddset(&sinais, SIGTERM);
        // Blocked before the thread starts: the thread inherits the mask, and sigwait needs its
        // signals blocked.
        pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
        std::thread([sinais] {
            for (;;) {
                int sinal = 0;
                if (sigwait(&sinais, &sinal) != 0) continue;
                int nenhum = 0;
                // Stores only over zero, so a later signal never replaces the first.
                gSinal.compare_exchange_strong(nenhum, sinal);
            }
        }).detach();
        return true;
    }();
    (void)tomados;
}

SinalDeParada SinalRecebido() {
    switch (gSinal.load()) {
        case 0:
            return SinalDeParada::Nenhum;
        case SIGTERM:
            return SinalDeParada::Termino;
        default:
            return SinalDeParada::Interrupcao;
    }
}

}  // namespace platform
