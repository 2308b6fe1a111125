#include "db/DesligamentoCliente.h"

#include <ibase.h>

namespace db {

namespace {

// Asked by the client before it shuts down: non-zero refuses.
int RecusaSinal(const int motivo, const int /*mascara*/, void* /*arg*/) {
    return motivo == fb_shutrsn_signal ? 1 : 0;
}

}  // namespace

bool RecusaDesligamentoPorSinal() {
    static const bool registrado = [] {
        ISC_STATUS_ARRAY status{};
        return fb_shutdown_callback(status, &RecusaSinal, fb_shut_confirmation, nullptr) == 0;
    }();
    return registrado;
}

}  // namespace db
