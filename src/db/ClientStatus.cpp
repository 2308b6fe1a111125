/*
 * Turns the client's status vector after a failed call into a DbError that callers can inspect
 * without parsing message text. Raise throws what Error builds: the client's own message lines,
 * the SQL and engine codes, and a classified refusal. For the refusal, the flat vector is first
 * cut into entries of one engine code with its arguments, and those are then searched by code, so
 * the classification rests on codes and argument positions. The methods only read the vector, so a
 * failure has to be read before the same object makes another client call, which writes over it.
 */
#include "db/ClientStatus.h"

#include <QRegularExpression>
#include <QStringList>
#include <initializer_list>
#include <vector>

#include "db/DbError.h"

namespace db {

namespace {

// One cluster of the status vector: an engine code and the arguments that follow it.
struct Entrada {
    ISC_STATUS code = 0;
    // In the order the engine gave them, numbers turned to text, so a position here is the
    // parameter's position in the engine's message.
    QStringList args;
};

// Walks the vector cluster by cluster, each argument joining the latest engine code. For example
// {gds, A, string, "X", number, 5, end} is read at 0, 2 and 4 and gives one entry, A with "X" and
// "5". A vector still all zeros gives no entries, since the end mark is zero.
std::vector<Entrada> Entradas(const ISC_STATUS* status) {
    std::vector<Entrada> entradas;
    for (size_t i = 0; i < ISC_STATUS_LENGTH && status[i] != isc_arg_end;) {
        const ISC_STATUS tipo = status[i];
        if (tipo == isc_arg_gds) {
            entradas.push_back({status[i + 1], {}});
            i += 2;
        } else if (tipo == isc_arg_cstring) {
            // This kind takes three slots: the mark, the length, then the pointer. The length is
            // passed on because the text need not end in a null.
            if (!entradas.empty())
                entradas.back().args << QString::fromLocal8Bit(reinterpret_cast<const char*>(status[i + 2]),
                                                               static_cast<qsizetype>(status[i + 1]));
            i += 3;
        } else if (tipo == isc_arg_string || tipo == isc_arg_interpreted || tipo == isc_arg_sql_state) {
            // Already formatted texts and the SQL state are stepped over but not kept: as
            // arguments they would shift the positions Recusa reads.
            if (!entradas.empty() && tipo == isc_arg_string)
                entradas.back().args << QString::fromLocal8Bit(reinterpret_cast<const char*>(status[i + 1]));
            i += 2;
        } else if (tipo == isc_arg_number) {
            if (!entradas.empty()) entradas.back().args << QString::number(status[i + 1]);
            i += 2;
        } else {
            i += 2;
        }
    }
    return entradas;
}

// The pointer leads into the given vector, so it holds only while that vector lives unchanged.
const Entrada* Acha(const std::vector<Entrada>& entradas, ISC_STATUS code) {
    for (const Entrada& e : entradas)
        if (e.code == code) return &e;
    return nullptr;
}

// The first entry with one of the codes, in the order given.
const Entrada* AchaUm(const std::vector<Entrada>& entradas, std::initializer_list<ISC_STATUS> codes) {
    // The order of the codes decides, not their order in the vector: an earlier code wins even
    // when its entry comes later.
    for (ISC_STATUS code : codes)
        if (const Entrada* e = Acha(entradas, code)) return e;
    return nullptr;
}

// A null entry or a missing argument gives an empty text, so Recusa can read positions without
// checking each one.
QString Arg(const Entrada* e, qsizetype i) { return e && i < e->args.size() ? e->args[i] : QString(); }

// A name as the engine quotes it in a text ("\"CLIENTE\".\"NOME\"") without its quotes.
QString SemAspas(QString nome) {
    nome.remove(QLatin1Char('"'));
    return nome;
}

// What the engine refused, from the codes and names of its status vector.
Refusal Recusa(const std::vector<Entrada>& entradas) {
    Refusal r;
    // Free texts the engine adds (an exception's name and message).
    QStringList textos;
    for (const Entrada& e : entradas)
        if (e.code == isc_random) textos << e.args;
    // The key's value: ("CODGRUPO" = '001', "CODSUBGRUPO" = '002'), each column with its value.
    if (const Entrada* e = Acha(entradas, isc_idx_key_value)) {
        // The quoted form is tried first, so a comma or a doubled quote inside a value does not
        // end it: "A" = 'D''X, Y' is one pair.
        static const QRegularExpression par(QStringLiteral("\"([^\"]*)\" = ('(?:[^']|'')*'|[^,]*)"));
        QStringList colunas, valores;
        for (auto it = par.globalMatch(Arg(e, 0)); it.hasNext();) {
            const auto m = it.next();
            colunas << m.captured(1);
            QString v = m.captured(2).trimmed();
            // Strips the outer quotes and undoes the doubling: 'D''X' becomes D'X. The length test
            // keeps a lone quote, which both starts and ends with one, from being taken for a
            // pair.
            if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
                v = v.mid(1, v.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
            valores << v;
        }
        r.column = colunas.join(QStringLiteral(", "));
        // When no pair is recognised, the engine's whole text is kept as the value and the column
        // stays empty.
        r.value = colunas.isEmpty() ? Arg(e, 0) : valores.join(QStringLiteral(", "));
    }
    // "At trigger 'FORNECE_CNPJ' line: 1, col: 111" (the engine's call stack): the first trigger named.
    static const QRegularExpression gatilho(QStringLiteral("(?:^|At )trigger '([^']*)'"));
    for (const Entrada& e : entradas) {
        if (e.code != isc_stack_trace && e.code != isc_random) continue;
        for (const QString& a : e.args)
            if (const auto m = gatilho.match(a); m.hasMatch() && r.trigger.isEmpty()) r.trigger = m.captured(1);
    }
    // The order of the tests is the precedence: the first code found settles the kind, even if the
    // vector also holds a later one.
    if (const Entrada* e = Acha(entradas, isc_unique_key_violation)) {
        r.kind = RefusalKind::UniqueKey;
        r.constraint = Arg(e, 0);
        r.table = Arg(e, 1);
    } else if (const Entrada* e = Acha(entradas, isc_no_dup)) {
        r.kind = RefusalKind::UniqueKey;
        // Here the engine names just the unique index, so that goes in as the constraint and the
        // table stays unset.
        r.constraint = Arg(e, 0);
    } else if (const Entrada* e = Acha(entradas, isc_foreign_key)) {
        r.kind = RefusalKind::ForeignKey;
        r.constraint = Arg(e, 0);
        r.table = Arg(e, 1);
        // True when rows still refer to the one being deleted or changed; false when the row
        // referred to is what is missing.
        r.referencesPresent = Acha(entradas, isc_foreign_key_references_present) != nullptr;
    } else if (const Entrada* e = Acha(entradas, isc_check_constraint)) {
        r.kind = RefusalKind::Check;
        r.constraint = Arg(e, 0);
        r.table = Arg(e, 1);
    } else if (const Entrada* e = AchaUm(entradas, {isc_not_valid_for, isc_not_valid})) {
        // "validation error for column "T"."C", value "*** null ***""; the longer form names what
        // was validated first.
        const qsizetype k = e->code == isc_not_valid_for ? 1 : 0;
        r.kind = RefusalKind::NotNull;
        // Replaces whatever the key value gave. "CLIENTE"."NOME" gives table CLIENTE and column
        // NOME; a name without a dot is taken as the column alone. Splitting an empty text still
        // gives one empty part, so back() has something to return.
        const QStringList partes = SemAspas(Arg(e, k)).split(QLatin1Char('.'));
        r.table = partes.size() > 1 ? partes.front() : QString();
        r.column = partes.back();
        r.value = Arg(e, k + 1);
    } else if (const Entrada* e = Acha(entradas, isc_except2)) {
        r.kind = RefusalKind::Exception;
        r.constraint = Arg(e, 0);
        r.value = textos.value(0);
    } else if (Acha(entradas, isc_except)) {
        // The exception's number, then its name and its message as free texts.
        r.kind = RefusalKind::Exception;
        // A single free text is taken as the message, and the name is left empty. This relies on
        // textos keeping the vector's order.
        r.constraint = textos.size() > 1 ? textos[0] : QString();
        r.value = textos.size() > 1 ? textos[1] : textos.value(0);
    } else if (Acha(entradas, isc_transliteration_failed) || Acha(entradas, isc_malformed_string)) {
        r.kind = RefusalKind::Transliteration;
    } else if (Acha(entradas, isc_string_truncation)) {
        r.kind = RefusalKind::StringTooLong;
        const Entrada* limites = Acha(entradas, isc_trunc_limits);
        // Expected length, then actual: limits 10 and 14 give "10/14".
        if (limites) r.detail = Arg(limites, 0) + QLatin1Char('/') + Arg(limites, 1);
    } else if (Acha(entradas, isc_numeric_out_of_range) ||
               (Acha(entradas, isc_arith_except) && entradas.size() == 1)) {
        // The general arithmetic code also heads other failures, such as a truncated string, so by
        // itself it means overflow only when it is the sole entry.
        r.kind = RefusalKind::NumericOverflow;
    } else if (Acha(entradas, isc_lock_conflict) || Acha(entradas, isc_deadlock) ||
               Acha(entradas, isc_update_conflict) || Acha(entradas, isc_lock_timeout)) {
        r.kind = RefusalKind::LockConflict;
        // The number of the transaction in the way, as text, when the engine tells it.
        if (const Entrada* e = Acha(entradas, isc_concurrent_transaction)) r.detail = Arg(e, 0);
    }
    // With no code recognised the kind keeps its default, though a trigger or key value found
    // above is still returned.
    return r;
}

}  // namespace

QString ClientStatus::OperationName(ClientCall kind) {
    switch (kind) {
        case ClientCall::Attach:
            return QStringLiteral("attach");
        case ClientCall::DatabaseInfo:
            return QStringLiteral("database info");
        case ClientCall::Detach:
            return QStringLiteral("detach");
        case ClientCall::Start:
            return QStringLiteral("start transaction");
        case ClientCall::Commit:
            return QStringLiteral("commit");
        case ClientCall::Rollback:
            return QStringLiteral("rollback");
        case ClientCall::Allocate:
            return QStringLiteral("allocate statement");
        case ClientCall::Prepare:
            return QStringLiteral("prepare");
        case ClientCall::Describe:
            return QStringLiteral("describe");
        case ClientCall::StatementInfo:
            return QStringLiteral("statement info");
        case ClientCall::Execute:
            return QStringLiteral("execute");
        case ClientCall::Fetch:
            return QStringLiteral("fetch");
        case ClientCall::Free:
            return QStringLiteral("free statement");
        case ClientCall::OpenBlob:
            return QStringLiteral("open blob");
        case ClientCall::GetSegment:
            return QStringLiteral("read blob");
        case ClientCall::CloseBlob:
            return QStringLiteral("close blob");
        case ClientCall::ServiceAttach:
            return QStringLiteral("attach service manager");
        case ClientCall::ServiceStart:
            return QStringLiteral("start service");
        case ClientCall::ServiceQuery:
            return QStringLiteral("query service");
        case ClientCall::ServiceDetach:
            return QStringLiteral("detach service manager");
    }
    // Reached only by a value outside the cases above. There is no default label, so a compiler
    // that checks enum switches can point out a kind added without a name.
    return QString();
}

void ClientStatus::Raise(ClientCall operation, const QString& statement, const QString& column) const {
    throw Error(operation, statement, column);
}

DbError ClientStatus::Error(ClientCall operation, const QString& statement, const QString& column) const {
    QStringList lines;
    char buffer[1024];
    // fb_interpret moves this cursor on by one message per call, until it returns 0; status_
    // itself stays at the start for the reads below.
    const ISC_STATUS* cursor = status_;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) lines << QString::fromLocal8Bit(buffer);
    const long sqlCode = isc_sqlcode(status_);
    // The first engine code, often just the general kind of failure; the more exact cause may come
    // later in the vector.
    const long gdsCode = static_cast<long>(status_[1]);
    DbError error(lines.join(u'\n'), sqlCode, gdsCode, OperationName(operation), statement, column);
    error.SetRefusal(Recusa(Entradas(status_)));
    return error;
}

// Steps by whole clusters so that a length, number or pointer equal to the code is not taken for
// it. With {gds, A, cstring, 4, text, gds, B} it stops at 0, 2 and 5, and finds B at the last.
bool ClientStatus::Contains(ISC_STATUS code) const {
    // Clusters of (kind, value), a text given with its length taking one more, up to the end mark.
    for (size_t i = 0; i + 1 < ISC_STATUS_LENGTH && status_[i] != isc_arg_end;) {
        if (status_[i] == isc_arg_gds && status_[i + 1] == code) return true;
        i += status_[i] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

}  // namespace db
