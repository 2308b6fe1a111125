#pragma once
// The one error type of the database layer. It carries the client's own message text (the status
// vector as the client formatted it, lines joined by a line feed), which is the text shown to the
// operator, and beside it the SQL code, the engine (GDS) code, the operation that failed ("prepare",
// "commit", ...; empty for the layer's own errors) and the statement text it ran, when there was one.
// A fetch that failed because one value of the row cannot be given in the connection's character set
// also names that value's column (the name the statement gives it).
//
// When the engine refused a statement for a rule of the database (a constraint, a value that does not
// fit, a trigger's exception, a lock), Refusal() says which, with the names the engine gave in its
// status vector, so that the layers above can say it in the operator's words without reading the
// engine's English text.

#include <QString>
#include <stdexcept>
#include <utility>

namespace db {

enum class RefusalKind {
    None,
    Check,            // a CHECK constraint: Constraint, Table
    UniqueKey,        // a primary or unique key: Constraint, Table, Column and Value of the key
    ForeignKey,       // Constraint, Table, Column and Value of the key (a reference to nothing, or a
                      // row still referenced: ReferencesPresent)
    NotNull,          // Table, Column
    StringTooLong,    // Detail: the engine's lengths ("expected length 8, actual 10")
    NumericOverflow,  // a number past what its column holds
    Transliteration,  // a character the other character set cannot hold
    Exception,        // an exception a trigger or procedure raised: Constraint is its name, Value its message
    LockConflict,     // a row another transaction holds (a deadlock, an update conflict, a lock timeout)
};

struct Refusal {
    RefusalKind kind = RefusalKind::None;
    QString constraint;
    QString table;
    QString column;
    QString value;
    QString detail;
    bool referencesPresent = false;  // ForeignKey: deleting a row that others still point to
    QString trigger;                 // the trigger the engine says it was in, when it says one
};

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
    const Refusal& GetRefusal() const { return refusal_; }
    void SetRefusal(Refusal refusal) { refusal_ = std::move(refusal); }
    // The same error with another text (a prefix naming where it happened), codes, refusal and the
    // client's own text kept.
    DbError WithMessage(const QString& message) const;
    // The text as the client gave it, before any prefix.
    QString EngineText() const { return engineText_; }

private:
    QString message_;
    long sqlCode_;
    long gdsCode_;
    QString operation_;
    QString statement_;
    QString column_;
    QString engineText_;
    Refusal refusal_;
};

}  // namespace db
