#pragma once
// The client calls of the database layer with chosen failures: every call goes to the real client
// except the ones a rule picks, which fail as the client fails (a status vector with the rule's engine
// code, the call not made). A rule picks the Nth call of a kind counted from installation, or the Nth
// call of any kind. A rule may also lose the connection: from its failure on, every call fails with
// "Error writing data to the connection.", as on a link that broke (rollbacks and releasing calls
// still reach the client then, reported failed: the server undoes the work of a broken link itself).
//
// Installed for the life of the object (the layer is single-threaded, like the tests using this).

#include <ibase.h>

#include <optional>
#include <vector>

#include "db/ClientCalls.h"

namespace support {

struct FalhaDoCliente {
    std::optional<db::ClientCall> tipo;  // nullopt: a call of any kind
    int enesima = 1;
    ISC_STATUS codigo = isc_net_write_err;
    bool perdeConexao = false;
};

class ClienteFalho : public db::ClientCalls {
public:
    explicit ClienteFalho(std::vector<FalhaDoCliente> regras);
    ~ClienteFalho() override;
    ClienteFalho(const ClienteFalho&) = delete;
    ClienteFalho& operator=(const ClienteFalho&) = delete;

    ISC_STATUS Call(db::ClientCall kind, ISC_STATUS* status, const db::RealCall& real) override;

    // The calls it made fail, in order.
    const std::vector<db::ClientCall>& Falhadas() const { return falhadas_; }

private:
    struct Regra {
        FalhaDoCliente falha;
        int vistas = 0;
        bool usada = false;
    };
    std::vector<Regra> regras_;
    std::vector<db::ClientCall> falhadas_;
    bool conexaoPerdida_ = false;
    db::ClientCalls* anterior_;
};

}  // namespace support
