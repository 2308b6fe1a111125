#pragma once
// The one error type of the database layer. It carries the client's own message text (the status
// vector as the client formatted it, lines joined by a line feed), which is the text shown to the
// operator, and beside it the SQL code, the engine (GDS) code, the operation that failed ("prepare",
// "commit", ...; empty for the layer's own errors) and the statement text it ran, when there was one.
// A fetch that failed because one value of the row cannot be given in the connection's character set
// also names that value's column (the name the statement gives it).

#include <QString>
#include <stdexcept>

namespace db {

class DbError : public std::runtime_error {
public:
    DbError(const QString& message, long sqlCode = 0, long gdsCode = 0, const QString& operation = QString(),
            const QString& statement = QString(), const QString& column = QString());
    QString Message() const { return message_; }
    long SqlCode() const { return sqlCode_; }
    long GdsCode() const { return gdsCode_; }
    QString Operation() const { return operation_; }
    QString Statement() const { return statement_; }
    QString Column() const { return column_; }

private:
    QString message_;
    long sqlCode_;
    long gdsCode_;
    QString operation_;
    QString statement_;
    QString column_;
};

}  // namespace db
