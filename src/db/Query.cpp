#include "db/Query.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <algorithm>
#include <cstddef>

#include "db/Charset.h"
#include "db/ClientHandles.h"
#include "db/ClientStatus.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query_interno.h"
#include "db/Transaction.h"
#include "platform/RunContext.h"

namespace db {

namespace detail {

Texto::Texto(const QString& text) : sql(text) {
    parsed = ParseParameters(text);
    isCommit = IsCommitStatement(text);
    isSelect = LooksLikeSelect(text);
    static const QRegularExpression returning(QStringLiteral("\\bRETURNING\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    returnsRow = !isSelect && returning.match(parsed.text).hasMatch();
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

namespace {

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

Transaction& ReadyTransaction(Connection& connection) {
    connection.EnsureConnected();
    Transaction& tr = connection.DefaultTransaction();
    if (!tr.Active()) tr.Start();
    return tr;
}

void Prepare(Connection& connection, Texto& d, Transaction& tr) {
    if (d.prepared && d.stmt.Valid()) return;
    ClientStatus status;
    if (!d.stmt.Valid())
        status.Checked(ClientCall::Allocate, d.sql, [&](ISC_STATUS* s) {
            return isc_dsql_allocate_statement(s, ClientAccess::Attachment(connection), d.stmt.Ptr());
        });
    const QByteArray text = ClientAccess::Codec(connection).Encode(d.parsed.text);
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

}  // namespace detail

using namespace detail;

Query::Query(Connection& connection) : connection_(&connection), impl_(std::make_unique<QueryState>()) {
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
    QueryState& d = *impl_;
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
// at no cost; once a row is found held, the rest of the wait is a waiting call through the connection's
// context (RunWaiting): on a worker, while the window answers and its line says what the run waits for
// and for how long.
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
    connection.Context().RunWaiting(
        EsperaDoComando(sql),
        [&] {
            while (!tenta()) {
            }
        },
        total.elapsed());
}

void Query::Execute() {
    QueryState& d = *impl_;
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
    if (d.t->placeholderSlot.empty() && !d.t->prepared && !d.t->returnsRow) {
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
    // The row a RETURNING clause gave back is the query's one row, read by its fields until the
    // query is closed or given another statement; there is no cursor to move.
    if (out != nullptr) {
        d.eof = false;
        d.exhausted = true;
        d.rowNumber = 1;
    }
}

}  // namespace db
