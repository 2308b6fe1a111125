#pragma once
// The one place that reads the client's status vector. Internal to the database layer: it includes the
// client's C header, which nothing above this layer sees.

#include <ibase.h>

#include <QString>

namespace db {

class ClientStatus {
public:
    ISC_STATUS* Vector() { return status_; }
    bool Failed() const { return status_[0] == 1 && status_[1] != 0; }
    // Throws DbError with the client's formatted message, its SQL code and engine code, prefixed by
    // nothing: the message is the client's own text.
    [[noreturn]] void Raise() const;
    // Calls Raise when the client call failed.
    void Check(ISC_STATUS result) const {
        if (result != 0 && Failed()) Raise();
    }

private:
    ISC_STATUS_ARRAY status_{};
};

}  // namespace db
