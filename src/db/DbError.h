#pragma once
// The one error type of the database layer. It carries the client's own message text (the status
// vector as the client formats it, lines joined by a line feed), the SQL code and the engine (GDS) code.

#include <QString>
#include <stdexcept>

namespace db {

class DbError : public std::runtime_error {
public:
    DbError(const QString& message, long sqlCode = 0, long gdsCode = 0);
    QString Message() const { return message_; }
    long SqlCode() const { return sqlCode_; }
    long GdsCode() const { return gdsCode_; }

private:
    QString message_;
    long sqlCode_;
    long gdsCode_;
};

}  // namespace db
