#include "db/Query.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#include "db/Charset.h"
#include "db/ClientHandles.h"
#include "db/ClientStatus.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ReadAhead.h"
#include "db/SqlText.h"
#include "db/Transaction.h"
#include "platform/FormatSettings.h"
#include "platform/ProgressWait.h"

namespace db {

namespace {

// Day count of the client's date zero (17 November 1858) in the desktop day count.
constexpr int kClientDateOffset = 15018;
constexpr double kTimeUnitsPerDay = 86400.0 * ISC_TIME_SECONDS_PRECISION;

int CharsetId(const QString& name) {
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

ISC_TIMESTAMP ToTimestamp(double dayCount) {
    double days = std::floor(dayCount);
    double fraction = dayCount - days;
    // Negative day counts keep the time as the absolute fraction.
    if (dayCount < 0) {
        days = std::trunc(dayCount);
        fraction = std::fabs(dayCount - days);
    }
    ISC_TIMESTAMP ts;
    ts.timestamp_date = static_cast<ISC_DATE>(days + kClientDateOffset);
    ts.timestamp_time = static_cast<ISC_TIME>(std::llround(fraction * kTimeUnitsPerDay));
    return ts;
}

double FromClient(ISC_DATE date, ISC_TIME time) {
    const double days = static_cast<double>(date) - kClientDateOffset;
    const double fraction = time / kTimeUnitsPerDay;
    return days < 0 ? days - fraction : days + fraction;
}

QString TimeText(ISC_TIME time) {
    const unsigned seconds = time / ISC_TIME_SECONDS_PRECISION;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// One statement text with what the client knows of it. A query keeps a few of these, so that a text
// that comes back finds its statement already prepared.
struct Texto {
    QString sql;
    ParsedSql parsed;
    bool isCommit = false;  // what the text is, worked out once when it is first set
    bool isSelect = false;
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

Texto::Texto(const QString& text) : sql(text) {
    parsed = ParseParameters(text);
    isCommit = IsCommitStatement(text);
    isSelect = LooksLikeSelect(text);
    for (const QString& name : parsed.paramNames) {
        auto it = slotByName.constFind(name);
        int slot;
        if (it == slotByName.constEnd()) {
            slot = static_cast<int>(paramSlots.size());
            paramSlots.push_back(name);
            slotByName.insert(name, slot);
        } else {
            slot = it.value();
        }
        placeholderSlot.push_back(slot);
    }
}

void Texto::Drop() {
    prepared = false;
    stmt.Reset();
}

// How many texts a query keeps prepared: enough for a lookup's search, maximum and inserts, bounded so
// that a query fed a new literal text per row holds no more than this many statements on the server.
constexpr size_t kTextosGuardados = 16;

struct Query::Impl {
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

    Impl() {
        textos.push_back(std::make_unique<Texto>(QString()));
        t = textos.back().get();
    }
};

Query::Query(Connection& connection) : connection_(&connection), impl_(std::make_unique<Impl>()) {
    connection_->Register(this);
}

Query::~Query() {
    if (impl_->cursorOpen && impl_->cursorTransaction) impl_->cursorTransaction->DetachCursor(this);
    ReleaseStatement();
    connection_->Unregister(this);
}

QString Query::SQL() const { return impl_->t->sql; }

void Query::SetSQL(const QString& text) {
    Close();
    Impl& d = *impl_;
    if (text == d.t->sql) return;  // the same text keeps its statement and its parameter values
    auto it = std::find_if(d.textos.begin(), d.textos.end(),
                           [&text](const std::unique_ptr<Texto>& x) { return x->sql == text; });
    std::unique_ptr<Texto> escolhido;
    if (it != d.textos.end()) {
        escolhido = std::move(*it);
        d.textos.erase(it);
    } else {
        escolhido = std::make_unique<Texto>(text);
        if (d.textos.size() >= kTextosGuardados) {
            d.textos.front()->Drop();  // never the current text: that one is the last
            d.textos.erase(d.textos.begin());
        }
    }
    d.t = escolhido.get();
    d.textos.push_back(std::move(escolhido));
    d.values.assign(d.t->paramSlots.size(), ParamValue{});
}

namespace {

// Lays out the output row: every column's data then its null flag, aligned.
void LayoutRow(XSQLDA* out, std::vector<std::max_align_t>& storage, size_t& rowBytes) {
    size_t offset = 0;
    std::vector<size_t> dataAt(out->sqld), nullAt(out->sqld);
    for (int i = 0; i < out->sqld; ++i) {
        XSQLVAR& v = out->sqlvar[i];
        size_t size = v.sqllen;
        if ((v.sqltype & ~1) == SQL_VARYING) size += 2;
        offset = (offset + 7) & ~size_t(7);
        dataAt[i] = offset;
        offset += std::max<size_t>(size, 1);
        offset = (offset + 1) & ~size_t(1);
        nullAt[i] = offset;
        offset += sizeof(short);
    }
    rowBytes = std::max<size_t>(offset, 1);
    storage.assign((rowBytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t), std::max_align_t{});
    char* base = reinterpret_cast<char*>(storage.data());
    for (int i = 0; i < out->sqld; ++i) {
        XSQLVAR& v = out->sqlvar[i];
        v.sqltype |= 1;  // always report NULL
        v.sqldata = base + dataAt[i];
        v.sqlind = reinterpret_cast<short*>(base + nullAt[i]);
    }
}

// Fills an input descriptor from parameter values, one variable per placeholder.
void BindInput(Descriptor& in, std::vector<std::max_align_t>& storage, const std::vector<int>& placeholders,
               std::vector<ParamValue>& values, int charsetId) {
    const int n = static_cast<int>(placeholders.size());
    if (in->sqln < n) in.Resize(n);
    in->sqld = static_cast<ISC_SHORT>(n);
    // One null flag per placeholder; every other value lives in its ParamValue.
    const size_t needed = (n * sizeof(short) + sizeof(std::max_align_t)) / sizeof(std::max_align_t) + 1;
    if (storage.size() < needed) storage.resize(needed);
    short* flags = reinterpret_cast<short*>(storage.data());
    static char empty = 0;
    for (int i = 0; i < n; ++i) {
        ParamValue& p = values[placeholders[i]];
        XSQLVAR& v = in->sqlvar[i];
        v.sqlscale = 0;
        v.sqlsubtype = 0;
        v.sqlind = &flags[i];
        flags[i] = 0;
        switch (p.kind) {
            case ParamValue::Kind::Null:
                v.sqltype = SQL_TEXT | 1;
                v.sqllen = 0;
                v.sqldata = &empty;
                flags[i] = -1;
                break;
            case ParamValue::Kind::Text:
                v.sqltype = SQL_TEXT | 1;
                v.sqlsubtype = static_cast<ISC_SHORT>(charsetId);
                v.sqllen = static_cast<ISC_SHORT>(p.text.size());
                v.sqldata = p.text.isEmpty() ? &empty : p.text.data();
                break;
            case ParamValue::Kind::Integer:
                v.sqltype = SQL_INT64 | 1;
                v.sqllen = sizeof(ISC_INT64);
                v.sqldata = reinterpret_cast<char*>(&p.integer);
                break;
            case ParamValue::Kind::Float:
                v.sqltype = SQL_DOUBLE | 1;
                v.sqllen = sizeof(double);
                v.sqldata = reinterpret_cast<char*>(&p.number);
                break;
            case ParamValue::Kind::Timestamp:
                v.sqltype = SQL_TIMESTAMP | 1;
                v.sqllen = sizeof(ISC_TIMESTAMP);
                v.sqldata = reinterpret_cast<char*>(&p.timestamp);
                break;
        }
    }
}

int StatementType(isc_stmt_handle* stmt, const QString& sql) {
    const char items[] = {isc_info_sql_stmt_type};
    char answer[16] = {};
    ClientStatus status;
    status.Checked(ClientCall::StatementInfo, sql, [&](ISC_STATUS* s) {
        return isc_dsql_sql_info(s, stmt, sizeof(items), items, sizeof(answer), answer);
    });
    if (answer[0] != isc_info_sql_stmt_type) return 0;
    const short len = static_cast<short>(isc_vax_integer(answer + 1, 2));
    return static_cast<int>(isc_vax_integer(answer + 3, len));
}

}  // namespace

// Connects and starts the default transaction when needed: the rules every statement follows.
static Transaction& ReadyTransaction(Connection& connection) {
    connection.EnsureConnected();
    Transaction& tr = connection.DefaultTransaction();
    if (!tr.Active()) tr.Start();
    return tr;
}

static void Prepare(Connection& connection, Texto& d, Transaction& tr) {
    if (d.prepared && d.stmt.Valid()) return;
    ClientStatus status;
    if (!d.stmt.Valid())
        status.Checked(ClientCall::Allocate, d.sql, [&](ISC_STATUS* s) {
            return isc_dsql_allocate_statement(s, ClientAccess::Attachment(connection), d.stmt.Ptr());
        });
    const QByteArray text = connection.Codec().Encode(d.parsed.text);
    if (text.size() > 65535) throw DbError(QStringLiteral("Comando SQL longo demais."));
    d.out.Resize(20);
    status.Checked(ClientCall::Prepare, d.sql, [&](ISC_STATUS* s) {
        return isc_dsql_prepare(s, ClientAccess::Handle(tr), d.stmt.Ptr(),
                                static_cast<unsigned short>(text.size()), text.constData(),
                                static_cast<unsigned short>(connection.SqlDialect()), d.out.Get());
    });
    if (d.out->sqld > d.out->sqln) {
        d.out.Resize(d.out->sqld);
        status.Checked(ClientCall::Describe, d.sql, [&](ISC_STATUS* s) {
            return isc_dsql_describe(s, d.stmt.Ptr(), SQLDA_VERSION1, d.out.Get());
        });
    }
    LayoutRow(d.out.Get(), d.rowStorage, d.rowBytes);
    d.fieldByName.clear();
    for (int i = 0; i < d.out->sqld; ++i) {
        const XSQLVAR& v = d.out->sqlvar[i];
        QString name = QString::fromUtf8(v.aliasname, v.aliasname_length).toUpper();
        if (!d.fieldByName.contains(name)) d.fieldByName.insert(name, i);
    }
    d.stmtType = StatementType(d.stmt.Ptr(), d.sql);
    d.prepared = true;
}

namespace {

// What a statement that waits for a held row is waiting for, in the wait line's words.
QString EsperaDoComando(const QString& sql) {
    static const QRegularExpression comando(
        QStringLiteral("^\\s*(?:INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+(\"[^\"]+\"|[A-Za-z0-9_$]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = comando.match(sql);
    return m.hasMatch()
               ? QStringLiteral("registro de %1 bloqueado por outra conexão").arg(m.captured(1).toUpper())
               : QStringLiteral("registro bloqueado por outra conexão");
}

// Whether a failed attempt ended because its slice of the lock wait ran out: it failed with one of the
// engine's answers to a held row (which it gives at once too, when the holder has committed or the
// row is the transaction's own) after waiting most of a slice (more than one second).
bool FatiaEsgotada(const ClientStatus& status, qint64 duracaoMs) {
    if (duracaoMs < kFatiaEsperaBloqueio * 1000 - 1100) return false;
    for (const ISC_STATUS code : {isc_lock_timeout, isc_lock_conflict, isc_deadlock, isc_update_conflict,
                                  isc_unique_key_violation, isc_no_dup})
        if (status.Contains(code)) return true;
    return false;
}

}  // namespace

// Makes one DML call. With a lock wait set, the engine gives up on a held row after one slice
// (Transaction::Start); the call is then made again, the statement having left nothing behind, until
// the connection's whole wait is spent, when the last answer is the error. The first try is made here
// at no cost; once a row is found held, the rest of the wait is a waiting call (platform::RunWaiting):
// on a worker, while the window answers and its line says what the run waits for and for how long.
template <class F>
void ExecutaEsperandoBloqueio(Connection& connection, const QString& sql, F&& chamada) {
    const int espera = connection.EsperaBloqueio();
    // A wait no longer than a slice is the engine's own, in one piece.
    const bool emFatias = espera > kFatiaEsperaBloqueio;
    QElapsedTimer total;
    total.start();
    // True when the call is done; false when its slice ran out with wait left; throws otherwise.
    const auto tenta = [&]() -> bool {
        ClientStatus status;
        QElapsedTimer tentativa;
        tentativa.start();
        if (status.Call(ClientCall::Execute, chamada) == 0 || !status.Failed()) return true;
        if (!emFatias || !FatiaEsgotada(status, tentativa.elapsed()) ||
            total.elapsed() + 500 >= qint64{espera} * 1000)
            status.Raise(ClientCall::Execute, sql);
        return false;
    };
    if (tenta()) return;
    platform::RunWaiting(
        EsperaDoComando(sql),
        [&] {
            while (!tenta()) {
            }
        },
        total.elapsed());
}

void Query::Execute() {
    Impl& d = *impl_;
    if (d.t->isCommit) {
        // Commits the running transaction through the client: everything so far becomes durable and the
        // transaction reports inactive until the next statement starts it again.
        Transaction& tr = ReadyTransaction(*connection_);
        Close();
        tr.Commit();
        return;
    }
    if (d.t->isSelect) {
        Open();
        return;
    }
    Close();
    Transaction& tr = ReadyTransaction(*connection_);
    if (d.t->placeholderSlot.empty() && !d.t->prepared) {
        // A statement with its values written into the text is run once, without a handle of its own.
        const QByteArray text = connection_->Codec().Encode(d.t->parsed.text);
        if (text.size() > 65535) throw DbError(QStringLiteral("Comando SQL longo demais."));
        ExecutaEsperandoBloqueio(*connection_, d.t->sql, [&](ISC_STATUS* s) {
            return isc_dsql_execute_immediate(
                s, ClientAccess::Attachment(*connection_), ClientAccess::Handle(tr),
                static_cast<unsigned short>(text.size()), text.constData(),
                static_cast<unsigned short>(connection_->SqlDialect()), nullptr);
        });
        return;
    }
    Prepare(*connection_, *d.t, tr);
    if (d.t->stmtType == isc_info_sql_stmt_select || d.t->stmtType == isc_info_sql_stmt_select_for_upd) {
        Open();
        return;
    }
    BindInput(d.in, d.inStorage, d.t->placeholderSlot, d.values, CharsetId(connection_->Codec().Name()));
    XSQLDA* out =
        (d.t->stmtType == isc_info_sql_stmt_exec_procedure && d.t->out->sqld > 0) ? d.t->out.Get() : nullptr;
    ExecutaEsperandoBloqueio(*connection_, d.t->sql, [&](ISC_STATUS* s) {
        return isc_dsql_execute2(s, ClientAccess::Handle(tr), d.t->stmt.Ptr(), SQLDA_VERSION1,
                                 d.t->placeholderSlot.empty() ? nullptr : d.in.Get(), out);
    });
}

// The statement as a derived table takes it: its text without the blanks and semicolons at its end.
static QString SelectInterno(const Texto& t) {
    QString inner = t.parsed.text.trimmed();
    while (inner.endsWith(u';')) inner.chop(1);
    return inner;
}

// Whether the one value of column `column` in row `row` (from 1) of the query's result can be read in
// the connection's character set: the query is read again as a derived table giving that column
// alone, in the same transaction (the same snapshot) with the same parameters. Only a value the
// engine has to hand over is transliterated, so the other columns of the row do not take part.
// Returns false only for that failure; a probe that fails otherwise says nothing (true).
static bool ColumnReads(Connection& connection, Transaction& tr, Query::Impl& d, int column, long row) {
    const QString inner = SelectInterno(*d.t);
    QStringList names;
    for (int i = 0; i < d.t->out->sqld; ++i) names << QStringLiteral("K_C%1").arg(i + 1);
    const QString sql = QStringLiteral("SELECT K_C%1 FROM (").arg(column + 1) + inner +
                        QStringLiteral("\n) K_LINHA (") + names.join(QStringLiteral(", ")) +
                        QStringLiteral(") ROWS %1 TO %1").arg(row);
    try {
        const QByteArray text = connection.Codec().Encode(sql);
        ClientStatus status;
        StatementHandle stmt;
        status.Checked(ClientCall::Allocate, sql, [&](ISC_STATUS* s) {
            return isc_dsql_allocate_statement(s, ClientAccess::Attachment(connection), stmt.Ptr());
        });
        Descriptor out(1);
        status.Checked(ClientCall::Prepare, sql, [&](ISC_STATUS* s) {
            return isc_dsql_prepare(s, ClientAccess::Handle(tr), stmt.Ptr(),
                                    static_cast<unsigned short>(text.size()), text.constData(),
                                    static_cast<unsigned short>(connection.SqlDialect()), out.Get());
        });
        std::vector<std::max_align_t> rowStorage;
        size_t rowBytes = 0;
        LayoutRow(out.Get(), rowStorage, rowBytes);
        Descriptor in;
        std::vector<std::max_align_t> inStorage;
        BindInput(in, inStorage, d.t->placeholderSlot, d.values, CharsetId(connection.Codec().Name()));
        status.Checked(ClientCall::Execute, sql, [&](ISC_STATUS* s) {
            return isc_dsql_execute(s, ClientAccess::Handle(tr), stmt.Ptr(), SQLDA_VERSION1,
                                    d.t->placeholderSlot.empty() ? nullptr : in.Get());
        });
        const ISC_STATUS rc = status.Call(ClientCall::Fetch, [&](ISC_STATUS* s) {
            return isc_dsql_fetch(s, stmt.Ptr(), SQLDA_VERSION1, out.Get());
        });
        return rc == 0 || rc == 100 || !status.CharacterSetFailure();
    } catch (const DbError&) {
        return true;
    }
}

// A row the engine refused. When a value of the row cannot be given in the connection's set, the
// error also names the first column whose value is the cause.
[[noreturn]] static void RaiseRefusedRow(Connection& connection, Query::Impl& d, const DbError& error,
                                         bool characterSetFailure) {
    if (characterSetFailure && d.cursorTransaction != nullptr) {
        for (int i = 0; i < d.t->out->sqld; ++i) {
            const int type = d.t->out->sqlvar[i].sqltype & ~1;
            if (type != SQL_TEXT && type != SQL_VARYING) continue;
            if (!ColumnReads(connection, *d.cursorTransaction, d, i, d.rowNumber + 1)) {
                const XSQLVAR& v = d.t->out->sqlvar[i];
                throw DbError(error.Message(), error.SqlCode(), error.GdsCode(), error.Operation(),
                              error.Statement(), QString::fromUtf8(v.aliasname, v.aliasname_length));
            }
        }
    }
    throw error;
}

static bool Fetch(Connection& connection, Query::Impl& d) {
    if (d.ahead) {
        switch (d.ahead->Take(reinterpret_cast<char*>(d.t->rowStorage.data()))) {
            case ReadAhead::Result::Row:
                return true;
            case ReadAhead::Result::End:
                return false;
            case ReadAhead::Result::Failed: {
                // The probe of the refused row runs on this connection: the reading thread is let go
                // first.
                const DbError error = d.ahead->Failure();
                const bool characterSetFailure = d.ahead->CharacterSetFailure();
                d.ahead.reset();
                RaiseRefusedRow(connection, d, error, characterSetFailure);
            }
        }
    }
    ClientStatus status;
    const ISC_STATUS rc = status.Call(ClientCall::Fetch, [&](ISC_STATUS* s) {
        return isc_dsql_fetch(s, d.t->stmt.Ptr(), SQLDA_VERSION1, d.t->out.Get());
    });
    if (rc == 100) return false;
    if (rc == 0) return true;
    RaiseRefusedRow(connection, d, status.Error(ClientCall::Fetch, d.t->sql), status.CharacterSetFailure());
}

void Query::Open() {
    Close();
    Impl& d = *impl_;
    Transaction& tr = ReadyTransaction(*connection_);
    Prepare(*connection_, *d.t, tr);
    if (d.t->out->sqld == 0) throw DbError(QStringLiteral("O comando não devolve linhas: ") + d.t->sql);
    BindInput(d.in, d.inStorage, d.t->placeholderSlot, d.values, CharsetId(connection_->Codec().Name()));
    ClientStatus status;
    status.Checked(ClientCall::Execute, d.t->sql, [&](ISC_STATUS* s) {
        return isc_dsql_execute(s, ClientAccess::Handle(tr), d.t->stmt.Ptr(), SQLDA_VERSION1,
                                d.t->placeholderSlot.empty() ? nullptr : d.in.Get());
    });
    d.cursorOpen = true;
    d.cursorTransaction = &tr;
    tr.AttachCursor(this);
    d.exhausted = false;
    d.rowNumber = 0;
    d.eof = !Fetch(*connection_, d);
    if (!d.eof) d.rowNumber = 1;
}

void Query::Close() {
    Impl& d = *impl_;
    if (!d.cursorOpen) return;
    if (d.cursorTransaction) d.cursorTransaction->DetachCursor(this);
    CursorEnded();
}

void Query::CursorEnded() {
    Impl& d = *impl_;
    d.ahead.reset();
    if (!d.cursorOpen) return;
    d.cursorOpen = false;
    d.cursorTransaction = nullptr;
    d.eof = true;
    d.exhausted = false;
    if (d.t->stmt.Valid()) {
        ClientStatus status;  // closing a cursor the server already closed is no error here
        status.Call(ClientCall::Free,
                    [&](ISC_STATUS* s) { return isc_dsql_free_statement(s, d.t->stmt.Ptr(), DSQL_close); });
    }
}

void Query::ReleaseStatement() {
    Impl& d = *impl_;
    d.ahead.reset();
    if (d.cursorOpen && d.cursorTransaction) d.cursorTransaction->DetachCursor(this);
    d.cursorOpen = false;
    d.cursorTransaction = nullptr;
    d.eof = true;
    for (const auto& texto : d.textos) texto->Drop();
}

bool Query::Active() const { return impl_->cursorOpen; }

void Query::StartReadingAhead() {
    Impl& d = *impl_;
    if (!d.cursorOpen || d.eof || d.exhausted || d.ahead || ClientCalls::Replaced()) return;
    d.ahead = std::make_unique<ReadAhead>(d.t->stmt.Ptr(), d.t->out.Get(),
                                          reinterpret_cast<const char*>(d.t->rowStorage.data()),
                                          d.t->rowBytes, d.t->sql);
}

bool Query::Eof() const { return impl_->eof; }

void Query::Next() {
    Impl& d = *impl_;
    if (!d.cursorOpen) throw DbError(QStringLiteral("A consulta não está aberta."));
    if (d.eof) return;
    if (d.exhausted || !Fetch(*connection_, d)) {
        d.eof = true;
        d.exhausted = true;
        return;
    }
    ++d.rowNumber;
}

void Query::Last() {
    Impl& d = *impl_;
    if (!d.cursorOpen) throw DbError(QStringLiteral("A consulta não está aberta."));
    if (d.eof || d.exhausted) return;
    // Stream to the end keeping only the latest row.
    std::vector<std::max_align_t> saved = d.t->rowStorage;
    while (Fetch(*connection_, d)) {
        std::copy(d.t->rowStorage.begin(), d.t->rowStorage.end(), saved.begin());
        ++d.rowNumber;
    }
    std::copy(saved.begin(), saved.end(), d.t->rowStorage.begin());
    d.exhausted = true;
}

void Query::First() {
    Impl& d = *impl_;
    if (!d.cursorOpen) throw DbError(QStringLiteral("A consulta não está aberta."));
    if (d.rowNumber <= 1 && !d.exhausted) return;
    Open();  // the same snapshot: the transaction has not changed
}

int Query::RecordCount() {
    Impl& d = *impl_;
    if (!d.cursorOpen) return 0;
    Transaction& tr = ReadyTransaction(*connection_);
    const QString sql =
        QStringLiteral("SELECT COUNT(*) FROM (") + SelectInterno(*d.t) + QStringLiteral("\n) K_CONTAGEM");
    const QByteArray text = connection_->Codec().Encode(sql);
    ClientStatus status;
    StatementHandle stmt;
    status.Checked(ClientCall::Allocate, sql, [&](ISC_STATUS* s) {
        return isc_dsql_allocate_statement(s, ClientAccess::Attachment(*connection_), stmt.Ptr());
    });
    Descriptor out(1);
    status.Checked(ClientCall::Prepare, sql, [&](ISC_STATUS* s) {
        return isc_dsql_prepare(s, ClientAccess::Handle(tr), stmt.Ptr(),
                                static_cast<unsigned short>(text.size()), text.constData(),
                                static_cast<unsigned short>(connection_->SqlDialect()), out.Get());
    });
    double count = 0;
    short flag = 0;
    out->sqlvar[0].sqltype = SQL_DOUBLE | 1;
    out->sqlvar[0].sqlscale = 0;
    out->sqlvar[0].sqllen = sizeof(double);
    out->sqlvar[0].sqldata = reinterpret_cast<char*>(&count);
    out->sqlvar[0].sqlind = &flag;
    Descriptor in;
    std::vector<std::max_align_t> inStorage;
    BindInput(in, inStorage, d.t->placeholderSlot, d.values, CharsetId(connection_->Codec().Name()));
    status.Checked(ClientCall::Execute, sql, [&](ISC_STATUS* s) {
        return isc_dsql_execute2(s, ClientAccess::Handle(tr), stmt.Ptr(), SQLDA_VERSION1,
                                 d.t->placeholderSlot.empty() ? nullptr : in.Get(), out.Get());
    });
    return static_cast<int>(count);
}

static ParamValue& Slot(Query::Impl& d, const QString& name) {
    auto it = d.t->slotByName.constFind(name);  // callers mostly spell the name as the text does
    if (it == d.t->slotByName.constEnd()) {
        it = d.t->slotByName.constFind(name.toUpper());
        if (it == d.t->slotByName.constEnd())
            throw DbError(QStringLiteral("Parâmetro desconhecido: ") + name);
        d.t->slotByName.insert(name, it.value());  // remember this spelling for the next row
        return d.values[d.t->slotByName.value(name)];
    }
    return d.values[it.value()];
}

static ParamValue& SlotAt(Query::Impl& d, int slot) {
    if (slot < 0 || slot >= static_cast<int>(d.values.size()))
        throw DbError(QStringLiteral("Parâmetro fora do comando: posição %1").arg(slot));
    return d.values[slot];
}

// Encoded when bound: a character the connection's set cannot hold is reported here.
static void BindText(Connection& connection, ParamValue& p, const QString& value, const QString& name) {
    const bool connected = connection.Connected();
    if (connected && p.kind == ParamValue::Kind::Text && p.source == value &&
        p.encodedAs == connection.Codec().Name())
        return;
    p.kind = ParamValue::Kind::Null;  // until the new bytes are made
    if (connected) {
        connection.Codec().EncodeInto(value, p.text);
        p.encodedAs = connection.Codec().Name();
    } else {
        Charset(connection.CharacterSet()).EncodeInto(value, p.text);
        p.encodedAs.clear();
    }
    if (p.text.size() > 32767)
        throw DbError(QStringLiteral("Valor de texto longo demais para o parâmetro ") + name);
    p.source = value;
    p.kind = ParamValue::Kind::Text;
}

void Query::SetParamText(const QString& name, const QString& value) {
    BindText(*connection_, Slot(*impl_, name), value, name);
}

int Query::ParamCount() const { return static_cast<int>(impl_->values.size()); }

void Query::SetParamTextAt(int slot, const QString& value) {
    ParamValue& p = SlotAt(*impl_, slot);
    BindText(*connection_, p, value, impl_->t->paramSlots[slot]);
}

void Query::SetParamIntegerAt(int slot, qint64 value) {
    ParamValue& p = SlotAt(*impl_, slot);
    p.integer = value;
    p.kind = ParamValue::Kind::Integer;
}

void Query::SetParamNullAt(int slot) { SlotAt(*impl_, slot).kind = ParamValue::Kind::Null; }

void Query::SetParamInteger(const QString& name, qint64 value) {
    ParamValue& p = Slot(*impl_, name);
    p.integer = value;
    p.kind = ParamValue::Kind::Integer;
}

void Query::SetParamFloat(const QString& name, double value) {
    ParamValue& p = Slot(*impl_, name);
    p.number = value;
    p.kind = ParamValue::Kind::Float;
}

void Query::SetParamDate(const QString& name, double dayCount) {
    ParamValue& p = Slot(*impl_, name);
    p.timestamp = ToTimestamp(dayCount);
    p.kind = ParamValue::Kind::Timestamp;
}

void Query::SetParamNull(const QString& name) { Slot(*impl_, name).kind = ParamValue::Kind::Null; }

namespace {

const XSQLVAR& Field(Query::Impl& d, const QString& name) {
    if (!d.cursorOpen && d.eof) throw DbError(QStringLiteral("A consulta não está aberta: campo ") + name);
    auto it = d.t->fieldByName.constFind(name);
    if (it == d.t->fieldByName.constEnd()) {
        it = d.t->fieldByName.constFind(name.toUpper());
        if (it == d.t->fieldByName.constEnd()) throw DbError(QStringLiteral("Campo desconhecido: ") + name);
        const int index = it.value();
        d.t->fieldByName.insert(name, index);  // remember this spelling for the next row
        return d.t->out.Get()->sqlvar[index];
    }
    return d.t->out.Get()->sqlvar[it.value()];
}

// The column's value as the client wrote it into the row buffer (which need not be aligned for T).
template <typename T>
T Read(const XSQLVAR& v) {
    T x;
    std::memcpy(&x, v.sqldata, sizeof x);
    return x;
}

ISC_INT64 IntegerOf(const XSQLVAR& v) {
    switch (v.sqltype & ~1) {
        case SQL_SHORT:
            return Read<ISC_SHORT>(v);
        case SQL_LONG:
            return Read<ISC_LONG>(v);
        default:
            return Read<ISC_INT64>(v);
    }
}

double Scaled(ISC_INT64 value, int scale) { return static_cast<double>(value) * std::pow(10.0, scale); }

}  // namespace

static QString BlobText(Connection& connection, Transaction* tr, const XSQLVAR& v) {
    if (!tr) throw DbError(QStringLiteral("A transação do campo BLOB terminou."));
    ISC_QUAD id = Read<ISC_QUAD>(v);
    ClientStatus status;
    BlobHandle blob;  // closed on every way out
    status.Checked(ClientCall::OpenBlob, QString(), [&](ISC_STATUS* s) {
        return isc_open_blob2(s, ClientAccess::Attachment(connection), ClientAccess::Handle(*tr), blob.Ptr(),
                              &id, 0, nullptr);
    });
    QByteArray bytes;
    char segment[8192];
    for (;;) {
        unsigned short got = 0;
        const ISC_STATUS rc = status.Call(ClientCall::GetSegment, [&](ISC_STATUS* s) {
            return isc_get_segment(s, blob.Ptr(), &got, sizeof segment, segment);
        });
        if (rc != 0 && rc != isc_segment) {
            if (rc == isc_segstr_eof) break;
            status.Raise(ClientCall::GetSegment);
        }
        bytes.append(segment, got);
    }
    blob.Reset();
    return v.sqlsubtype == 1 ? connection.Codec().Decode(bytes.constData(), static_cast<int>(bytes.size()))
                             : QString::fromLatin1(bytes);
}

bool Query::HasField(const QString& name) const { return impl_->t->fieldByName.contains(name.toUpper()); }

bool Query::FieldIsNull(const QString& name) const {
    const XSQLVAR& v = Field(*impl_, name);
    return *v.sqlind == -1;
}

int Query::FieldTextSizeBound(const QString& name) const {
    const XSQLVAR& v = Field(*impl_, name);
    if (*v.sqlind == -1) return 0;
    const char* bytes = nullptr;
    int n = 0;
    switch (v.sqltype & ~1) {
        case SQL_TEXT:
            bytes = v.sqldata;
            n = v.sqllen;
            break;
        case SQL_VARYING:
            bytes = v.sqldata + 2;
            n = Read<short>(v);
            break;
        default:
            return std::numeric_limits<int>::max();
    }
    while (n > 0 && bytes[n - 1] == ' ') --n;
    return n;
}

QString Query::FieldText(const QString& name) const {
    const XSQLVAR& v = Field(*impl_, name);
    if (*v.sqlind == -1) return QString();
    const Charset& codec = connection_->Codec();
    switch (v.sqltype & ~1) {
        case SQL_TEXT:
            return codec.Decode(v.sqldata, v.sqllen);
        case SQL_VARYING:
            return codec.Decode(v.sqldata + 2, Read<short>(v));
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            const ISC_INT64 value = IntegerOf(v);
            return v.sqlscale == 0 ? QString::number(value) : platform::FloatToStr(Scaled(value, v.sqlscale));
        }
        case SQL_FLOAT:
            return platform::FloatToStr(Read<float>(v));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return platform::FloatToStr(Read<double>(v));
        case SQL_TIMESTAMP: {
            const auto ts = Read<ISC_TIMESTAMP>(v);
            const QString date =
                platform::DateToStr(static_cast<double>(ts.timestamp_date) - kClientDateOffset);
            return ts.timestamp_time == 0 ? date : date + u' ' + TimeText(ts.timestamp_time);
        }
        case SQL_TYPE_DATE:
            return platform::DateToStr(static_cast<double>(Read<ISC_DATE>(v)) - kClientDateOffset);
        case SQL_TYPE_TIME:
            return TimeText(Read<ISC_TIME>(v));
        case SQL_BOOLEAN:
            return *reinterpret_cast<const unsigned char*>(v.sqldata) ? QStringLiteral("True")
                                                                      : QStringLiteral("False");
        case SQL_BLOB:
            return BlobText(*connection_, impl_->cursorTransaction, v);
        default:
            throw DbError(QStringLiteral("Tipo de campo não suportado: ") + name);
    }
}

double Query::FieldFloat(const QString& name) const {
    const XSQLVAR& v = Field(*impl_, name);
    if (*v.sqlind == -1) return 0;
    switch (v.sqltype & ~1) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            return Scaled(IntegerOf(v), v.sqlscale);
        case SQL_FLOAT:
            return Read<float>(v);
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return Read<double>(v);
        case SQL_TIMESTAMP: {
            const auto ts = Read<ISC_TIMESTAMP>(v);
            return FromClient(ts.timestamp_date, ts.timestamp_time);
        }
        case SQL_TYPE_DATE:
            return FromClient(Read<ISC_DATE>(v), 0);
        default: {
            const QString text = FieldText(name).trimmed();
            double value = 0;
            if (text.isEmpty()) return 0;
            if (!platform::TryStrToFloat(text, value))
                throw DbError(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
            return value;
        }
    }
}

}  // namespace db
