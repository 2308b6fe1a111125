#pragma once
// A connection to one Firebird database through the client library. A path with no host opens the
// file in-process through the embedded engine; "host:/path" reaches a server with the same code.
//
// Each connection owns its default transaction. Query objects attached to it run in that transaction.
// The connection must outlive every Query and Transaction that uses it.
//
// Threads. The connection, its transactions and its queries are used by one thread, the caller's,
// with two exceptions, each confined to this layer:
//  - A query reading ahead (Query::StartReadingAhead, db/ReadAhead) has a thread of its own make one
//    client call only: the fetch of that query's open cursor, with its own status vector, into its own
//    copy of the row's descriptor and its own row buffer. It touches no object of this layer, and hands
//    rows over under a lock of its own. Meanwhile the caller may run any other statement on the same
//    attachment: lookups, other queries' fetches, blob reads, a parent row read again, a count. That is
//    safe because the client library serialises the calls made on one attachment (each call holds the
//    attachment's lock for its whole duration, in the embedded engine and through a server alike), and
//    the two threads share no handle but the attachment and the transaction, which the fetch only uses.
//    What the caller must not do while the thread runs is end the cursor under it: closing the query,
//    replacing its text, ending its transaction (commit, rollback, a COMMIT statement), disconnecting or
//    dropping the attachment by force. Each of those first stops the thread and waits for it (the
//    reader is destroyed before the cursor ends), so the caller gets this for free.
//  - A statement that waits for a held row, and a commit or clearing made as a waiting call
//    (platform::RunContext::RunWaiting), is made on a worker thread while the caller's thread only
//    pumps the window's messages and waits for it: the two never use the connection at the same time.
// The threads started here are checked by the ThreadSanitizer build (KELVORA_TSAN) of this layer's
// tests.

#include <QString>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/RunContext.h"

namespace db {

class Transaction;
class Query;
class Charset;
class AttachmentHandle;

// What a higher layer keeps beside one connection for as long as the work on it lasts (a cache of
// codes it has read or written). The connection owns it and tells it when work may have been undone.
class ConnectionSlot {
public:
    virtual ~ConnectionSlot() = default;
    // A transaction of the connection rolled back, or the attachment went away: rows read or written
    // since the last commit may be gone.
    virtual void WorkUndone() = 0;
    // A transaction of the connection committed: the next one sees what other attachments committed
    // meanwhile, so whatever the slot knows of a whole table's contents may no longer hold.
    virtual void WorkCommitted() {}
};

class Connection {
public:
    Connection();
    ~Connection();  // rolls back an active default transaction and disconnects
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Passed unchanged to the client.
    QString DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const QString& path) { databaseName_ = path; }
    QString UserName() const { return userName_; }
    void SetUserName(const QString& name) { userName_ = name; }
    void SetPassword(const QString& password) { password_ = password; }
    // Another attachment to the same database as `other`, on the next Connect: its path, user name,
    // password, character set and lock wait (for a reader on a thread of its own, which must not share
    // this layer's objects with the caller's thread).
    void SetParametersOf(const Connection& other) {
        databaseName_ = other.databaseName_;
        userName_ = other.userName_;
        password_ = other.password_;
        characterSet_ = other.characterSet_;
        esperaBloqueio_ = other.esperaBloqueio_;
    }
    // Connection character set (default WIN1252). Takes effect at the next Connect.
    QString CharacterSet() const { return characterSet_; }
    // The text as this connection's character set can carry it (Charset::Fit); as it is before the
    // first connect.
    QString FitText(const QString& text) const;
    void SetCharacterSet(const QString& name) { characterSet_ = name; }
    // How long a transaction started from now on waits for a row another transaction holds, in
    // seconds, before the statement fails with the engine's lock time-out; 0 (the default) leaves
    // the server's own wait.
    int EsperaBloqueio() const { return esperaBloqueio_; }
    void SetEsperaBloqueio(int seconds) { esperaBloqueio_ = seconds > 0 ? seconds : 0; }

    // Attaches; throws DbError with the client's message (missing file, not a database, empty path...).
    void Connect();
    // Rolls back an active default transaction, releases every statement of the attached queries and
    // detaches. No error when already closed.
    void Disconnect();
    bool Connected() const;
    // Liveness: connected and a database-information request succeeds. When the request fails the
    // connection is forcibly closed and false is returned.
    bool TestConnected();
    // Connects when closed (the rule every statement follows).
    void EnsureConnected();

    // The database's SQL dialect (1 or 3), read when connecting; statements run in it.
    int SqlDialect() const { return dialect_; }

    Transaction& DefaultTransaction() { return *defaultTransaction_; }

    // The context of the run the connection serves (its message boxes, pump and wait display): the
    // writers, lookups and long calls made on it show and wait through it. The default context
    // (standard error, nothing to pump) until one is set; the context is borrowed and must outlive its
    // use. Set for a stretch of work by a ScopedContext.
    const platform::RunContext& Context() const { return context_ != nullptr ? *context_ : kDefaultContext; }
    void SetContext(const platform::RunContext* context) { context_ = context; }

    // The connection's one slot of type T (a ConnectionSlot), created empty on first use; it lives as
    // long as the connection.
    template <class T>
    T& Slot() {
        auto& slot = slots_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<T>();
        return static_cast<T&>(*slot);
    }
    // The slot of type T when one was created, else null.
    template <class T>
    T* FindSlot() {
        auto it = slots_.find(std::type_index(typeid(T)));
        return it == slots_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    // The layer's own classes reach the inside below; the raw attachment and the codec are reached
    // through ClientAccess (ClientHandles.h), which the layer's helper functions use too.
    friend class ClientAccess;
    friend class Query;
    friend class Transaction;

    const Charset& Codec() const { return *codec_; }
    void Register(Query* q) { queries_.insert(q); }
    void Unregister(Query* q) { queries_.erase(q); }
    void WorkUndone();     // tells every slot
    void WorkCommitted();  // tells every slot
    // Drops the attachment without asking anything of it (it broke, or its transaction could not be
    // ended): the transaction and statements are forgotten, the slots told, the detach's own failure
    // ignored. The next statement connects again.
    void CloseByForce();

    QString databaseName_;
    QString userName_{QStringLiteral("SYSDBA")};
    QString password_;
    QString characterSet_{QStringLiteral("WIN1252")};
    int esperaBloqueio_ = 0;
    // Before the transaction, so that it goes after it: an open transaction is rolled back first.
    std::unique_ptr<AttachmentHandle> attachment_;
    int dialect_ = 3;
    static inline const platform::RunContext kDefaultContext{};
    const platform::RunContext* context_ = nullptr;
    // Before the transaction: a transaction ending in its destructor may still tell the slots.
    std::map<std::type_index, std::unique_ptr<ConnectionSlot>> slots_;
    std::unique_ptr<Charset> codec_;
    std::unique_ptr<Transaction> defaultTransaction_;
    std::set<Query*> queries_;
};

// Sets one context on each of the given connections for the lifetime of this object, then puts back
// what each had before (the same connection given twice gets back what it had before the first).
class ScopedContext {
public:
    ScopedContext(const platform::RunContext& context, std::initializer_list<Connection*> connections) {
        for (Connection* c : connections) {
            previous_.emplace_back(c, &c->Context());
            c->SetContext(&context);
        }
    }
    ~ScopedContext() {
        for (auto it = previous_.rbegin(); it != previous_.rend(); ++it) it->first->SetContext(it->second);
    }
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;

private:
    std::vector<std::pair<Connection*, const platform::RunContext*>> previous_;
};

}  // namespace db
