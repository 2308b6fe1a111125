#include "support/ClienteFalho.h"

namespace support {

namespace {

ISC_STATUS Falha(ISC_STATUS* status, ISC_STATUS codigo) {
    status[0] = isc_arg_gds;
    status[1] = codigo;
    status[2] = isc_arg_end;
    return codigo;
}

// On a broken link the server undoes the transaction and drops the attachment on its own: these calls
// still reach the client so that the real database ends as the server would leave it.
bool Libera(db::ClientCall kind) {
    return kind == db::ClientCall::Free || kind == db::ClientCall::CloseBlob ||
           kind == db::ClientCall::Detach || kind == db::ClientCall::Rollback ||
           kind == db::ClientCall::ServiceDetach;
}

}  // namespace

ClienteFalho::ClienteFalho(std::vector<FalhaDoCliente> regras) : anterior_(db::ClientCalls::Install(this)) {
    for (FalhaDoCliente& f : regras) regras_.push_back({f});
}

ClienteFalho::~ClienteFalho() { db::ClientCalls::Install(anterior_); }

ISC_STATUS ClienteFalho::Call(db::ClientCall kind, ISC_STATUS* status, const db::RealCall& real) {
    if (conexaoPerdida_) {
        // The client still lets go of what it held; the caller is told the link is gone.
        if (Libera(kind)) real(status);
        falhadas_.push_back(kind);
        return Falha(status, isc_net_write_err);
    }
    for (Regra& r : regras_) {
        if (r.usada || (r.falha.tipo && *r.falha.tipo != kind)) continue;
        if (++r.vistas < r.falha.enesima) continue;
        r.usada = true;
        conexaoPerdida_ = r.falha.perdeConexao;
        falhadas_.push_back(kind);
        return Falha(status, r.falha.codigo);
    }
    return real(status);
}

}  // namespace support
