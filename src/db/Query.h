#pragma once
// A statement object on one connection, running in that connection's default transaction.
//
// Rules every caller relies on:
//  - A statement executed, or a query opened, on a closed connection first connects it again with its
//    current path.
//  - When the default transaction is not active it is started first, and it stays active afterwards.
//  - An executed COMMIT statement ("COMMIT", "COMMIT;", "Commit;", any letter case) commits the
//    default transaction: it then reports inactive, and cursors opened in it count as closed.
//  - Replacing the statement text closes the query. A query keeps the statements of the last 16
//    texts it was given: a text that comes back runs on its statement prepared before, so a lookup
//    that switches between its search, its maximum and its insert prepares each once. Parameter
//    values are reset (NULL) whenever the text changes; setting the current text again keeps them.
//  - Parameters are named ":NAME" (letter case free), found outside quotes and comments. A parameter
//    never set is NULL. Parameter values survive re-execution until set again.
//  - Rows are streamed from a cursor; RecordCount asks the server for the count in the same
//    transaction, so no row is held in memory to learn it.
// The connection must outlive the query. Every handle is released by the destructor.

#include <QString>
#include <QtGlobal>
#include <memory>

namespace db {

class Connection;
namespace detail {
struct QueryState;  // client handles and buffers, defined in Query_interno.h
}

class Query {
public:
    explicit Query(Connection& connection);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Connection& Database() { return *connection_; }

    QString SQL() const;
    void SetSQL(const QString& text);

    // Runs the statement (an INSERT, UPDATE, DELETE, DDL, COMMIT ...). A SELECT is opened instead.
    // A statement with a RETURNING clause leaves the row it gave back to be read by the fields (Eof
    // false) until the query is closed or given another text.
    void Execute();
    // Opens the result set, positioned on its first row (Eof when there is none).
    void Open();
    // Closes the cursor; no error when already closed.
    void Close();
    bool Active() const;

    void First();  // back to the first row (the cursor is opened again when it has moved)
    void Next();
    void Last();  // streams to the last row, holding only one row
    bool Eof() const;
    // Number of rows of the open result set, counted by the server in the same transaction.
    int RecordCount();
    // From the current row on, the open cursor's next rows are fetched on a thread of their own, a
    // bounded number ahead, while the caller works on the current one; Next hands them over in order,
    // and a row the engine refuses fails in Next as it would have. For a long scan whose caller writes
    // elsewhere per row. Ends with the cursor; nothing happens when no row is left, or while a
    // replacement of the client's calls is installed (its calls stay on one thread).
    void StartReadingAhead();

    // Parameters by name; an unknown name throws DbError.
    void SetParamText(const QString& name, const QString& value);
    void SetParamInteger(const QString& name, qint64 value);
    void SetParamFloat(const QString& name, double value);
    // A day count (days since 30 December 1899, fraction = time of day).
    void SetParamDate(const QString& name, double dayCount);
    void SetParamNull(const QString& name);

    // Parameters by position: slot i is the i-th distinct name in the text, in order of first
    // occurrence. For writers that bind every value of a row and must not look names up per value.
    int ParamCount() const;
    void SetParamTextAt(int slot, const QString& value);
    void SetParamIntegerAt(int slot, qint64 value);
    void SetParamNullAt(int slot);

    // Fields of the current row by name (letter case free); an unknown name throws DbError.
    // NULL reads as the empty text and as 0. FieldFloat of a text column reads its number with a decimal
    // comma or point; a text that is no number throws DbError naming it.
    QString FieldText(const QString& name) const;
    double FieldFloat(const QString& name) const;
    bool FieldIsNull(const QString& name) const;
    bool HasField(const QString& name) const;
    // At least as many characters as FieldText would give, trailing blanks aside, read from the row
    // buffer without decoding it (a text's bytes: no character set takes fewer bytes than UTF-16 code
    // units); a column that is not text gives a large number. For checks that must not build a text
    // per row.
    int FieldTextSizeBound(const QString& name) const;
    // The same by the column's place in the row, found once by FieldIndex (which throws like the
    // reads by name): for a check that reads the same columns of every row of an open cursor. The
    // place holds while the statement is not changed.
    int FieldIndex(const QString& name) const;
    QString FieldTextAt(int index) const;
    double FieldFloatAt(int index) const;
    bool FieldIsNullAt(int index) const;
    int FieldTextSizeBoundAt(int index) const;
    // The text column's bytes in the row buffer as the connection's character set has them (a CHAR
    // with its padding), for a check that counts without decoding; NULL gives none. False, and
    // nothing set, for a column that is not text.
    bool FieldBytesAt(int index, const char*& bytes, int& n) const;

private:
    // The layer's own classes tell a query what happened to its transaction or its attachment.
    friend class Connection;
    friend class Transaction;
    void CursorEnded();       // the transaction has ended: the cursor counts as closed
    void ReleaseStatement();  // the attachment is going away: drop every handle

    Connection* connection_;
    std::unique_ptr<detail::QueryState> impl_;
};

}  // namespace db
