#include "db/Transaction.h"

#include "db/ClientStatus.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"

namespace db {

Transaction::Transaction(Connection& connection) : connection_(connection) {}

Transaction::~Transaction() {
    if (!Active()) return;
    EndCursors();
    ClientStatus status;
    status.Call(ClientCall::Rollback, [&](ISC_STATUS* s) { return isc_rollback_transaction(s, &handle_); });
    handle_ = 0;
    connection_.WorkUndone();
}

void Transaction::Start() {
    if (Active()) return;
    connection_.EnsureConnected();
    // No parameter block: the server's defaults (read-write, concurrency, wait).
    ClientStatus status;
    isc_tr_handle handle = 0;
    status.Checked(ClientCall::Start, QString(), [&](ISC_STATUS* s) {
        return isc_start_transaction(s, &handle, 1, connection_.Handle(), 0, nullptr);
    });
    handle_ = handle;
}

void Transaction::Commit() {
    if (!Active()) throw DbError(QStringLiteral("A transação não está ativa."));
    EndCursors();
    ClientStatus status;
    status.Checked(ClientCall::Commit, QString(),
                   [&](ISC_STATUS* s) { return isc_commit_transaction(s, &handle_); });
    handle_ = 0;
}

void Transaction::Rollback() {
    if (!Active()) throw DbError(QStringLiteral("A transação não está ativa."));
    EndCursors();
    ClientStatus status;
    // Told before the outcome: a rollback that fails may still have undone work.
    connection_.WorkUndone();
    if (status.Call(ClientCall::Rollback,
                    [&](ISC_STATUS* s) { return isc_rollback_transaction(s, &handle_); }) != 0 &&
        status.Failed()) {
        handle_ = 0;
        connection_.CloseByForce();
        status.Raise(ClientCall::Rollback);
    }
    handle_ = 0;
}

void Transaction::Abandon() {
    cursors_.clear();
    handle_ = 0;
}

void Transaction::EndCursors() {
    // Cursors cannot outlive their transaction: close them first, so that no query fetches from an
    // ended transaction and closing them again later is no error.
    const std::set<Query*> open = std::move(cursors_);
    cursors_.clear();
    for (Query* q : open) q->CursorEnded();
}

}  // namespace db
