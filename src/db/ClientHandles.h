#pragma once
// Move-only owners of the client's statement and blob handles: whoever holds one releases it when it
// goes, on every path, errors included. Internal to the database layer.
//
// The attachment and transaction handles are owned by Connection and Transaction themselves, whose
// public headers hold them as unsigned int so that the client's header stays out of them; the
// assertions below keep that type and the client's in step.

#include <ibase.h>

#include <type_traits>
#include <utility>

#include "db/ClientStatus.h"

namespace db {

static_assert(std::is_same_v<isc_db_handle, unsigned int>, "Connection holds the attachment as unsigned int");
static_assert(std::is_same_v<isc_tr_handle, unsigned int>, "Transaction holds its handle as unsigned int");

template <class Handle, void (*Release)(Handle*)>
class ClientHandle {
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

using StatementHandle = ClientHandle<isc_stmt_handle, &DropStatement>;
using BlobHandle = ClientHandle<isc_blob_handle, &CloseBlob>;

}  // namespace db
