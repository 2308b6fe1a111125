#pragma once
// Move-only owners of the client's handles (attachment, transaction, statement, blob): whoever holds
// one releases it when it goes, on every path, errors included. Internal to the database layer: the
// public headers name the attachment and transaction owners only as incomplete types, so neither the
// client's header nor a raw handle is seen above this layer.

#include <ibase.h>

#include <type_traits>
#include <utility>

#include "db/ClientStatus.h"

namespace db {

class Charset;
class Connection;
class Transaction;

template <class Handle, void (*Release)(Handle*)>
class ClientHandle {
    // Zero is the client's "no handle" for every kind.
    static_assert(std::is_integral_v<Handle>, "a client handle is an integer the client fills");

public:
    ClientHandle() = default;
    ~ClientHandle() { Reset(); }
    ClientHandle(const ClientHandle&) = delete;
    ClientHandle& operator=(const ClientHandle&) = delete;
    ClientHandle(ClientHandle&& other) noexcept : handle_(std::exchange(other.handle_, 0)) {}
    ClientHandle& operator=(ClientHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, 0);
        }
        return *this;
    }

    // For the client call that fills or uses the handle.
    Handle* Ptr() { return &handle_; }
    bool Valid() const { return handle_ != 0; }
    // Lets go of the handle without a client call: the client has already released it (a successful
    // commit, rollback or detach clears it itself), or it went with its attachment.
    void Forget() { handle_ = 0; }
    // Releases the handle now (a failure to release is not reported: the handle is gone either way).
    void Reset() {
        if (handle_ != 0) Release(&handle_);
        handle_ = 0;
    }

private:
    Handle handle_ = 0;
};

inline void DropStatement(isc_stmt_handle* handle) {
    ClientStatus status;
    status.Call(ClientCall::Free,
                [&](ISC_STATUS* s) { return isc_dsql_free_statement(s, handle, DSQL_drop); });
}

inline void CloseBlob(isc_blob_handle* handle) {
    ClientStatus status;
    status.Call(ClientCall::CloseBlob, [&](ISC_STATUS* s) { return isc_close_blob(s, handle); });
}

// Releasing a transaction handle undoes its work; releasing an attachment detaches it.
inline void RollBackTransaction(isc_tr_handle* handle) {
    ClientStatus status;
    status.Call(ClientCall::Rollback, [&](ISC_STATUS* s) { return isc_rollback_transaction(s, handle); });
}

inline void DetachDatabase(isc_db_handle* handle) {
    ClientStatus status;
    status.Call(ClientCall::Detach, [&](ISC_STATUS* s) { return isc_detach_database(s, handle); });
}

using StatementHandle = ClientHandle<isc_stmt_handle, &DropStatement>;
using BlobHandle = ClientHandle<isc_blob_handle, &CloseBlob>;
// Classes, not aliases, so that Connection.h and Transaction.h can name them without this header.
class AttachmentHandle : public ClientHandle<isc_db_handle, &DetachDatabase> {};
class TransactionHandle : public ClientHandle<isc_tr_handle, &RollBackTransaction> {};

// The raw handles of a connection and of a transaction, for the layer's own client calls (a
// statement needs both), and the connection's character set for the texts they pass. Defined beside
// each class, which names this one its friend.
class ClientAccess {
public:
    static isc_db_handle* Attachment(Connection& connection);
    static isc_tr_handle* Handle(Transaction& transaction);
    static const Charset& Codec(const Connection& connection);
};

}  // namespace db
