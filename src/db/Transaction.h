#pragma once
// A transaction on one connection, with the server's default parameters (read-write, concurrency:
// a snapshot, waiting for locks); when the connection sets a lock wait (Connection::EsperaBloqueio),
// a statement that meets a row another transaction holds fails after that many seconds (waited in
// slices of kFatiaEsperaBloqueio seconds, see Query::Execute). Ending it (commit,
// rollback, or an executed COMMIT statement) closes every cursor that was open in it: those queries then
// report closed, and closing them again is no error. A rollback tells the connection's slots
// (Connection::Slot) that work may have been undone.

#include <memory>
#include <set>

namespace db {

class Connection;
class Query;
class TransactionHandle;

// The engine's lock time-out of one slice of a statement's wait, in seconds, when the whole wait is
// longer. The engine counts it in whole seconds of the clock: a slice ends after more than one second
// and at most two.
constexpr int kFatiaEsperaBloqueio = 2;

class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();  // rolls back when still active; errors are swallowed there only
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Start connects the connection when closed. Start on an active transaction is no error (nothing
    // happens); Commit and Rollback on an inactive one throw DbError.
    // A commit that fails leaves the transaction active with its work, for the caller to roll back.
    // A rollback that fails ends it all the same: its handle is forgotten and the connection closed
    // by force, so that its work can never be committed by a later statement (the server undoes it
    // when the attachment goes); the error is then thrown.
    void Start();
    void Commit();
    void Rollback();
    bool Active() const;
    // From the next Start on: a read-only snapshot (concurrency, no wait), for work that must never
    // write (a conference of the load); a statement that would write fails in the engine.
    void SetSomenteLeitura(bool somenteLeitura) { somenteLeitura_ = somenteLeitura; }
    bool SomenteLeitura() const { return somenteLeitura_; }

    // The connection the transaction belongs to.
    Connection& Database() { return connection_; }

private:
    // The layer's own classes reach the inside below; the raw handle is reached through ClientAccess
    // (ClientHandles.h).
    friend class ClientAccess;
    friend class Connection;
    friend class Query;

    void AttachCursor(Query* q) { cursors_.insert(q); }
    void DetachCursor(Query* q) { cursors_.erase(q); }
    // Forgets the handle without a client call (the attachment is going away).
    void Abandon();
    void EndCursors();
    Connection& connection_;
    std::unique_ptr<TransactionHandle> handle_;
    std::set<Query*> cursors_;
    bool somenteLeitura_ = false;
};

}  // namespace db
