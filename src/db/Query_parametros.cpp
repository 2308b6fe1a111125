// The values of a query's parameters, by name or by position, and their binding to the client's input
// descriptor.

#include <QString>
#include <cmath>
#include <cstddef>
#include <vector>

#include "db/Charset.h"
#include "db/ClientHandles.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Query_interno.h"

namespace db {

namespace detail {

// The descriptor receives pointers into `values` and `storage`, not copies, so neither may be
// resized or changed between this call and the execute that reads them. A parameter used twice in
// the text has two placeholders with the same index: {0, 1, 0} yields three variables, the first
// and third pointing at the same ParamValue.
void BindInput(Descriptor& in, std::vector<std::max_align_t>& storage, const std::vector<int>& placeholders,
               std::vector<ParamValue>& values, int charsetId) {
    const int n = static_cast<int>(placeholders.size());
    // The descriptor only grows. One left larger by an earlier call is reused, with sqld giving
    // the number of variables in use and the loop rewriting each of those in full.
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
                // The low bit of sqltype marks the variable as nullable, which makes the client
                // look at its flag; -1 there means null. The type itself does not matter for a
                // null, but the data pointer still gets a real address.
                v.sqltype = SQL_TEXT | 1;
                v.sqllen = 0;
                v.sqldata = &empty;
                flags[i] = -1;
                break;
            case ParamValue::Kind::Text:
                v.sqltype = SQL_TEXT | 1;
                v.sqlsubtype = static_cast<ISC_SHORT>(charsetId);
                // The cast to a 16-bit length holds because BindText refuses more than 32767
                // encoded bytes. An empty text keeps its flag at 0, so it is sent as a zero-length
                // string and not as null.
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

}  // namespace detail

using namespace detail;

namespace {

// Splits a day count into the client's date and its time of day in ten-thousandths of a second.
// For 2.5 the date is 2 + 15018 = 15020 and the time is 0.5 * 864000000 = 432000000.
ISC_TIMESTAMP ToTimestamp(double dayCount) {
    double days = std::floor(dayCount);
    double fraction = dayCount - days;
    // Negative day counts keep the time as the absolute fraction.
    if (dayCount < 0) {
        // -1.25 becomes day -1 with fraction 0.25, where floor would have given day -2 and 0.75.
        days = std::trunc(dayCount);
        fraction = std::fabs(dayCount - days);
    }
    ISC_TIMESTAMP ts;
    ts.timestamp_date = static_cast<ISC_DATE>(days + kClientDateOffset);
    ts.timestamp_time = static_cast<ISC_TIME>(std::llround(fraction * kTimeUnitsPerDay));
    return ts;
}

}  // namespace

// Tries the name as given, then in upper case, and throws when neither is known. The returned
// reference points into d.values and lasts only until that vector changes.
static ParamValue& Slot(QueryState& d, const QString& name) {
    auto it = d.t->slotByName.constFind(name);  // callers mostly spell the name as the text does
    if (it == d.t->slotByName.constEnd()) {
        it = d.t->slotByName.constFind(name.toUpper());
        if (it == d.t->slotByName.constEnd())
            throw DbError(QStringLiteral("Parâmetro desconhecido: ") + name);
        d.t->slotByName.insert(name, it.value());  // remember this spelling for the next row
        // Looked up afresh because the insertion may have rehashed the table and left `it`
        // invalid.
        return d.values[d.t->slotByName.value(name)];
    }
    return d.values[it.value()];
}

static ParamValue& SlotAt(QueryState& d, int slot) {
    if (slot < 0 || slot >= static_cast<int>(d.values.size()))
        throw DbError(QStringLiteral("Parâmetro fora do comando: posição %1").arg(slot));
    return d.values[slot];
}

// Encoded when bound: a character the connection's set cannot hold is reported here.
static void BindText(Connection& connection, ParamValue& p, const QString& value, const QString& name) {
    // Setting the same text again keeps the bytes already made, but only while the parameter is
    // still of kind Text and the connection's codec has the name they were encoded under.
    const bool connected = connection.Connected();
    if (connected && p.kind == ParamValue::Kind::Text && p.source == value &&
        p.encodedAs == ClientAccess::Codec(connection).Name())
        return;
    // If encoding throws or the result is too long, the parameter stays null, and the shortcut
    // above cannot mistake the partial bytes for a finished value.
    p.kind = ParamValue::Kind::Null;  // until the new bytes are made
    if (connected) {
        ClientAccess::Codec(connection).EncodeInto(value, p.text);
        p.encodedAs = ClientAccess::Codec(connection).Name();
    } else {
        Charset(connection.CharacterSet()).EncodeInto(value, p.text);
        // With no codec name recorded, the same text is normally encoded again once the connection
        // is open.
        p.encodedAs.clear();
    }
    // The limit counts encoded bytes, not characters: 20000 two-byte characters make 40000 bytes
    // and are refused.
    if (p.text.size() > 32767)
        throw DbError(QStringLiteral("Valor de texto longo demais para o parâmetro ") + name);
    p.source = value;
    p.kind = ParamValue::Kind::Text;
}

void Query::SetParamText(const QString& name, const QString& value) {
    BindText(*connection_, Slot(*impl_, name), value, name);
}

// Counts distinct parameters, not placeholders: a name that appears twice in the text has one
// slot.
int Query::ParamCount() const { return static_cast<int>(impl_->values.size()); }

void Query::SetParamTextAt(int slot, const QString& value) {
    // SlotAt has to come first: its range check also covers the unchecked paramSlots[slot] below.
    ParamValue& p = SlotAt(*impl_, slot);
    BindText(*connection_, p, value, impl_->t->paramSlots[slot]);
}

void Query::SetParamIntegerAt(int slot, qint64 value) {
    ParamValue& p = SlotAt(*impl_, slot);
    p.integer = value;
    p.kind = ParamValue::Kind::Integer;
}

// Only the kind changes. The old value stays in its field unread, since BindInput chooses the
// field by kind.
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

}  // namespace db
