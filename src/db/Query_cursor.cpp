// The result set of a query: opening it, moving through its rows (fetched here or ahead on a thread of
// their own), counting them, and naming the column of a row the engine refuses.

#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <vector>

#include "db/Charset.h"
#include "db/ClientHandles.h"
#include "db/ClientStatus.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Query_interno.h"
#include "db/Transaction.h"

namespace db {

using namespace detail;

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
static bool ColumnReads(Connection& connection, Transaction& tr, QueryState& d, int column, long row) {
    const QString inner = SelectInterno(*d.t);
    QStringList names;
    for (int i = 0; i < d.t->out->sqld; ++i) names << QStringLiteral("K_C%1").arg(i + 1);
    const QString sql = QStringLiteral("SELECT K_C%1 FROM (").arg(column + 1) + inner +
                        QStringLiteral("\n) K_LINHA (") + names.join(QStringLiteral(", ")) +
                        QStringLiteral(") ROWS %1 TO %1").arg(row);
    try {
        const QByteArray text = ClientAccess::Codec(connection).Encode(sql);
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
        BindInput(in, inStorage, d.t->placeholderSlot, d.values,
                  CharsetId(ClientAccess::Codec(connection).Name()));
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
[[noreturn]] static void RaiseRefusedRow(Connection& connection, QueryState& d, const DbError& error,
                                         bool characterSetFailure) {
    if (characterSetFailure && d.cursorTransaction != nullptr) {
        for (int i = 0; i < d.t->out->sqld; ++i) {
            const int type = d.t->out->sqlvar[i].sqltype & ~1;
            if (type != SQL_TEXT && type != SQL_VARYING) continue;
            if (!ColumnReads(connection, *d.cursorTransaction, d, i, d.rowNumber + 1)) {
                const XSQLVAR& v = d.t->out->sqlvar[i];
                DbError named(error.Message(), error.SqlCode(), error.GdsCode(), error.Operation(),
                              error.Statement(), QString::fromUtf8(v.aliasname, v.aliasname_length));
                named.SetRefusal(error.GetRefusal());
                throw named;
            }
        }
    }
    throw error;
}

static bool Fetch(Connection& connection, QueryState& d) {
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
    QueryState& d = *impl_;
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
    QueryState& d = *impl_;
    if (!d.cursorOpen) {
        d.eof = true;  // the row a RETURNING clause gave back is let go too
        return;
    }
    if (d.cursorTransaction) d.cursorTransaction->DetachCursor(this);
    CursorEnded();
}

void Query::CursorEnded() {
    QueryState& d = *impl_;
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
    QueryState& d = *impl_;
    d.ahead.reset();
    if (d.cursorOpen && d.cursorTransaction) d.cursorTransaction->DetachCursor(this);
    d.cursorOpen = false;
    d.cursorTransaction = nullptr;
    d.eof = true;
    for (const auto& texto : d.textos) texto->Drop();
}

bool Query::Active() const { return impl_->cursorOpen; }

void Query::StartReadingAhead() {
    QueryState& d = *impl_;
    if (!d.cursorOpen || d.eof || d.exhausted || d.ahead || ClientCalls::Replaced()) return;
    d.ahead = std::make_unique<ReadAhead>(d.t->stmt.Ptr(), d.t->out.Get(),
                                          reinterpret_cast<const char*>(d.t->rowStorage.data()),
                                          d.t->rowBytes, d.t->sql);
}

bool Query::Eof() const { return impl_->eof; }

void Query::Next() {
    QueryState& d = *impl_;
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
    QueryState& d = *impl_;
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
    QueryState& d = *impl_;
    if (!d.cursorOpen) throw DbError(QStringLiteral("A consulta não está aberta."));
    if (d.rowNumber <= 1 && !d.exhausted) return;
    Open();  // the same snapshot: the transaction has not changed
}

int Query::RecordCount() {
    QueryState& d = *impl_;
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

}  // namespace db
