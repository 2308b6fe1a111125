#pragma once
// The one way the database layer calls the Firebird client. Every call that talks to the client (attach,
// statements, transactions, fetches, blobs) goes through Run with its kind; nothing else in the layer
// names a client entry point that can fail. Internal to the layer: it includes the client's C header.
//
// Normally Run makes the call at once. A test may install its own ClientCalls (tests/support has one
// that makes the Nth call of a kind fail as the client would, with a status vector of its choosing),
// so that failure paths such as a commit or a rollback that fails can be driven on a real database.

#include <ibase.h>

#include <utility>

namespace db {

// What a client call does, for a replacement that fails calls by kind.
enum class ClientCall {
    Attach,
    DatabaseInfo,
    Detach,
    Start,
    Commit,
    Rollback,
    Allocate,
    Prepare,
    Describe,
    StatementInfo,
    Execute,  // a prepared statement, an immediate statement or opening a cursor
    Fetch,
    Free,
    OpenBlob,
    GetSegment,
    CloseBlob,
    ServiceAttach,  // the service manager, for a backup or a restore
    ServiceStart,
    ServiceQuery,
    ServiceDetach,
};

// A borrowed reference to the real call: cheap to pass, valid only during Run.
class RealCall {
public:
    template <class F>
    explicit RealCall(F& f)
        : object_(&f), call_([](void* o, ISC_STATUS* status) { return (*static_cast<F*>(o))(status); }) {}
    ISC_STATUS operator()(ISC_STATUS* status) const { return call_(object_, status); }

private:
    void* object_;
    ISC_STATUS (*call_)(void*, ISC_STATUS*);
};

class ClientCalls {
public:
    virtual ~ClientCalls() = default;
    // Makes the call (or not) and returns what the client returned; status is the call's vector.
    virtual ISC_STATUS Call(ClientCall kind, ISC_STATUS* status, const RealCall& real) = 0;

    // Installs a replacement for the whole process (not owned; nullptr: the client itself). Returns the
    // one it replaces. Installed while no query reads ahead (no reading ahead starts while one is).
    static ClientCalls* Install(ClientCalls* calls);
    // Whether a replacement is installed: the layer then makes every call on the caller's thread, so
    // that a replacement counting calls sees them in order.
    static bool Replaced() { return installed_ != nullptr; }

    template <class F>
    static ISC_STATUS Run(ClientCall kind, ISC_STATUS* status, F&& call) {
        if (!installed_) return call(status);
        return installed_->Call(kind, status, RealCall(call));
    }

private:
    static ClientCalls* installed_;
};

}  // namespace db
