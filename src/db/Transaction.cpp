#include "db/Transaction.h"

#include <vector>

#include "db/ClientHandles.h"
#include "db/ClientStatus.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"

namespace db {

Transaction::Transaction(Connection& connection)
    : connection_(connection), handle_(std::make_unique<TransactionHandle>()) {}

isc_tr_handle* ClientAccess::Handle(Transaction& transaction) { return transaction.handle_->Ptr(); }

bool Transaction::Active() const { return handle_->Valid(); }

Transaction::~Transaction() {
    if (!Active()) return;
    EndCursors();
    handle_->Reset();  // rolls back; an error is swallowed here only
    connection_.WorkUndone();
}

void Transaction::Start() {
    if (Active()) return;
    connection_.EnsureConnected();
    // The server's defaults (read-write, concurrency, wait); with a lock wait set, the same written
    // out plus the time-out, so that a row held by another attachment ends in an error, not for ever.
    // The engine waits one slice at a time: the statement tries again until the whole wait is spent
    // (Query::Execute), and between slices the window shows the wait and answers.
    std::vector<char> tpb;
    if (somenteLeitura_)
        tpb = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_nowait};
    else if (const int espera = connection_.EsperaBloqueio(); espera > 0) {
        const int fatia = espera > kFatiaEsperaBloqueio ? kFatiaEsperaBloqueio : espera;
        tpb = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait, isc_tpb_lock_timeout, 4};
        for (int i = 0; i < 4; ++i) tpb.push_back(static_cast<char>((fatia >> (8 * i)) & 0xFF));
    }
    ClientStatus status;
    status.Checked(ClientCall::Start, QString(), [&](ISC_STATUS* s) {
        return isc_start_transaction(s, handle_->Ptr(), 1, ClientAccess::Attachment(connection_),
                                     static_cast<unsigned short>(tpb.size()),
                                     tpb.empty() ? nullptr : tpb.data());
    });
}

void Transaction::Commit() {
    if (!Active()) throw DbError(QStringLiteral("A transação não está ativa."));
    EndCursors();
    ClientStatus status;
    status.Checked(ClientCall::Commit, QString(),
                   [&](ISC_STATUS* s) { return isc_commit_transaction(s, handle_->Ptr()); });
    handle_->Forget();  // the client has released it
    connection_.WorkCommitted();
}

void Transaction::Rollback() {
    if (!Active()) throw DbError(QStringLiteral("A transação não está ativa."));
    EndCursors();
    ClientStatus status;
    // Told before the outcome: a rollback that fails may still have undone work.
    connection_.WorkUndone();
    if (status.Call(ClientCall::Rollback,
                    [&](ISC_STATUS* s) { return isc_rollback_transaction(s, handle_->Ptr()); }) != 0 &&
        status.Failed()) {
        // Never asked again: the attachment goes, and the server undoes the work with it.
        handle_->Forget();
        connection_.CloseByForce();
        status.Raise(ClientCall::Rollback);
    }
    handle_->Forget();  // the client has released it
}

void Transaction::Abandon() {
    cursors_.clear();
    handle_->Forget();
}

void Transaction::EndCursors() {
    // Cursors cannot outlive their transaction: close them first, so that no query fetches from an
    // ended transaction and closing them again later is no error.
    const std::set<Query*> open = std::move(cursors_);
    cursors_.clear();
    for (Query* q : open) q->CursorEnded();
}

}  // namespace db
