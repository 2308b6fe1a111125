#pragma once
// The one place that reads the client's status vector, and the one way the layer calls the client:
// Call makes a client call of a given kind with this status vector (through ClientCalls, the seam
// tests can replace), Checked also turns a failure into a DbError. Internal to the database layer: it
// includes the client's C header, which nothing above this layer sees.

#include <ibase.h>

#include <QString>

#include "db/ClientCalls.h"
#include "db/DbError.h"

namespace db {

class ClientStatus {
public:
    ISC_STATUS* Vector() { return status_; }
    bool Failed() const { return status_[0] == 1 && status_[1] != 0; }
    // Throws DbError with the client's formatted message (the message is the client's own text), its
    // SQL code and engine code, the operation's name and the statement text.
    [[noreturn]] void Raise(ClientCall operation, const QString& statement = QString(),
                            const QString& column = QString()) const;
    // The error Raise throws, made without throwing it (to be raised later, or on another thread).
    DbError Error(ClientCall operation, const QString& statement = QString(),
                  const QString& column = QString()) const;
    // Whether the engine code appears anywhere in the vector (a failure's cause may follow its kind).
    bool Contains(ISC_STATUS code) const;
    // Whether the engine could not give a value in the connection's character set.
    bool CharacterSetFailure() const {
        return Contains(isc_transliteration_failed) || Contains(isc_malformed_string);
    }
    // Calls Raise when the client call failed.
    void Check(ISC_STATUS result, ClientCall operation, const QString& statement = QString()) const {
        if (result != 0 && Failed()) Raise(operation, statement);
    }

    // Makes the call with this vector and returns the client's result (for calls whose failure is
    // looked at by the caller, or ignored because nothing can be done: releasing what is gone).
    template <class F>
    ISC_STATUS Call(ClientCall kind, F&& call) {
        return ClientCalls::Run(kind, status_, call);
    }
    // Makes the call and raises its failure.
    template <class F>
    void Checked(ClientCall kind, const QString& statement, F&& call) {
        Check(Call(kind, call), kind, statement);
    }

    // The operation's name as a DbError carries it.
    static QString OperationName(ClientCall kind);

private:
    ISC_STATUS_ARRAY status_{};
};

}  // namespace db
