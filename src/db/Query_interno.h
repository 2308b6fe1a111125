#pragma once
// The inside of Query, shared by the files its source is split into: Query.cpp (statement texts and
// running them), Query_cursor.cpp (result sets), Query_parametros.cpp (parameter values and binding
// them) and Query_campos.cpp (the current row's fields). Internal to the database layer: it includes
// the client's C header.

#include <ibase.h>

#include <QHash>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "db/ClientHandles.h"
#include "db/ReadAhead.h"
#include "db/SqlText.h"

namespace db {

class Connection;
class Transaction;

namespace detail {

// Day count of the client's date zero (17 November 1858) in the desktop day count.
constexpr int kClientDateOffset = 15018;
constexpr double kTimeUnitsPerDay = 86400.0 * ISC_TIME_SECONDS_PRECISION;

inline int CharsetId(const QString& name) {
    if (name == QLatin1String("WIN1252")) return 53;
    if (name == QLatin1String("ISO8859_1")) return 21;
    if (name == QLatin1String("UTF8")) return 4;
    if (name == QLatin1String("UNICODE_FSS")) return 3;
    return 0;  // NONE
}

// An XSQLDA with room for n variables, in storage that does not move.
class Descriptor {
public:
    explicit Descriptor(int n = 1) { Resize(n); }
    void Resize(int n) {
        n = std::max(n, 1);
        const size_t bytes = XSQLDA_LENGTH(n);
        storage_.assign((bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t),
                        std::max_align_t{});
        da_ = reinterpret_cast<XSQLDA*>(storage_.data());
        da_->version = SQLDA_VERSION1;
        da_->sqln = static_cast<ISC_SHORT>(n);
        da_->sqld = 0;
    }
    XSQLDA* operator->() { return da_; }
    XSQLDA* Get() { return da_; }
    const XSQLDA* Get() const { return da_; }

private:
    std::vector<std::max_align_t> storage_;
    XSQLDA* da_ = nullptr;
};

struct ParamValue {
    enum class Kind { Null, Text, Integer, Float, Timestamp } kind = Kind::Null;
    QByteArray text;
    // A text value: the text as given and the character set its bytes are in, so that binding the
    // same text again (a writer's unchanged columns, row after row) keeps the bytes already made.
    QString source;
    QString encodedAs;
    ISC_INT64 integer = 0;
    double number = 0;
    ISC_TIMESTAMP timestamp{};
};

// One statement text with what the client knows of it. A query keeps a few of these, so that a text
// that comes back finds its statement already prepared.
struct Texto {
    QString sql;
    ParsedSql parsed;
    bool isCommit = false;  // what the text is, worked out once when it is first set
    bool isSelect = false;
    // An INSERT, UPDATE or DELETE with a RETURNING clause: executed through a prepared statement, so
    // the one row it gives back can be read (never in one immediate call, which would drop it).
    bool returnsRow = false;
    std::vector<QString> paramSlots;   // unique names
    std::vector<int> placeholderSlot;  // per "?" in order: index into values
    QHash<QString, int> slotByName;

    StatementHandle stmt;
    bool prepared = false;
    int stmtType = 0;
    Descriptor out;
    std::vector<std::max_align_t> rowStorage;  // column data and null flags of the current row
    size_t rowBytes = 0;
    QHash<QString, int> fieldByName;

    explicit Texto(const QString& text);
    void Drop();  // releases the client's statement; the text is prepared again when used
};

// How many texts a query keeps prepared: enough for a lookup's search, maximum and inserts, bounded so
// that a query fed a new literal text per row holds no more than this many statements on the server.
constexpr size_t kTextosGuardados = 16;

// What a query holds: its texts with their statements, the values of the current text's
// parameters, and its cursor.
struct QueryState {
    // The texts this query has run, the least recently set first; the current one is `t`, the last.
    std::vector<std::unique_ptr<Texto>> textos;
    Texto* t = nullptr;
    std::vector<ParamValue> values;  // of the current text; reset whenever the text changes

    Descriptor in;
    std::vector<std::max_align_t> inStorage;

    bool cursorOpen = false;
    bool eof = true;
    bool exhausted = false;  // the cursor has delivered its last row (after Last)
    long rowNumber = 0;
    Transaction* cursorTransaction = nullptr;
    // The open cursor's rows fetched ahead on a thread of their own, when asked for; ended before the
    // cursor is.
    std::unique_ptr<ReadAhead> ahead;

    QueryState() {
        textos.push_back(std::make_unique<Texto>(QString()));
        t = textos.back().get();
    }
};

// Lays out the output row: every column's data then its null flag, aligned.
void LayoutRow(XSQLDA* out, std::vector<std::max_align_t>& storage, size_t& rowBytes);
// Fills an input descriptor from parameter values, one variable per placeholder.
void BindInput(Descriptor& in, std::vector<std::max_align_t>& storage, const std::vector<int>& placeholders,
               std::vector<ParamValue>& values, int charsetId);
// Connects and starts the default transaction when needed: the rules every statement follows.
Transaction& ReadyTransaction(Connection& connection);
// Prepares the text on the connection when it is not prepared yet, and learns its columns.
void Prepare(Connection& connection, Texto& d, Transaction& tr);

}  // namespace detail
}  // namespace db
