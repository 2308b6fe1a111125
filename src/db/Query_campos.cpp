// The fields of a query's current row: read from the row buffer as text, as a number or as NULL.

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "db/Charset.h"
#include "db/ClientHandles.h"
#include "db/ClientStatus.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Query_interno.h"
#include "db/Transaction.h"
#include "platform/FormatSettings.h"

namespace db {

using namespace detail;

namespace {

// Turns the client's date and time into one day count. Before day zero the time of day is
// subtracted, since the fraction counts away from zero there: day -2 with a quarter of a day gives
// -2.25, not -1.75.
double FromClient(ISC_DATE date, ISC_TIME time) {
    const double days = static_cast<double>(date) - kClientDateOffset;
    const double fraction = time / kTimeUnitsPerDay;
    return days < 0 ? days - fraction : days + fraction;
}

// Fractions of a second are cut off, not rounded. With 10000 units to the second, 1234567 units
// are 123 whole seconds and read 00:02:03.
QString TimeText(ISC_TIME time) {
    const unsigned seconds = time / ISC_TIME_SECONDS_PRECISION;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Finds a column by name, first in the spelling given and then in upper case, the form Prepare
// stores. The reference points into the statement's own descriptor, so it is good only while that
// statement stays prepared as it is.
const XSQLVAR& Field(QueryState& d, const QString& name) {
    // Both conditions are needed: the row of a RETURNING clause has no cursor, but Execute sets
    // eof to false for it, so its fields can still be read.
    if (!d.cursorOpen && d.eof) throw DbError(QStringLiteral("A consulta não está aberta: campo ") + name);
    auto it = d.t->fieldByName.constFind(name);
    if (it == d.t->fieldByName.constEnd()) {
        it = d.t->fieldByName.constFind(name.toUpper());
        if (it == d.t->fieldByName.constEnd()) throw DbError(QStringLiteral("Campo desconhecido: ") + name);
        // Copied out before the insert, which may rehash the table and leave the iterator invalid.
        const int index = it.value();
        d.t->fieldByName.insert(name, index);  // remember this spelling for the next row
        return d.t->out.Get()->sqlvar[index];
    }
    return d.t->out.Get()->sqlvar[it.value()];
}

// The column at `index` of the current row; an index the row does not have throws.
const XSQLVAR& FieldAt(QueryState& d, int index) {
    if (!d.cursorOpen && d.eof)
        throw DbError(QStringLiteral("A consulta não está aberta: campo ") + QString::number(index + 1));
    // The messages count columns from 1, so index 0 is reported as column 1.
    if (index < 0 || index >= d.t->out.Get()->sqld)
        throw DbError(QStringLiteral("Campo desconhecido: ") + QString::number(index + 1));
    return d.t->out.Get()->sqlvar[index];
}

// The column's value as the client wrote it into the row buffer (which need not be aligned for T).
template <typename T>
T Read(const XSQLVAR& v) {
    T x;
    std::memcpy(&x, v.sqldata, sizeof x);
    return x;
}

ISC_INT64 IntegerOf(const XSQLVAR& v) {
    // The lowest bit of sqltype only says that the column may be null, and LayoutRow sets it on
    // every column; it is masked off before types are compared. Callers pass only the three
    // integer types, so the default is the 64-bit one.
    switch (v.sqltype & ~1) {
        case SQL_SHORT:
            return Read<ISC_SHORT>(v);
        case SQL_LONG:
            return Read<ISC_LONG>(v);
        default:
            return Read<ISC_INT64>(v);
    }
}

// The scale is a power of ten, negative for decimals: 12345 with scale -2 gives 123.45. Beyond
// 2^53 a double no longer holds every integer, so the last digits may change.
double Scaled(ISC_INT64 value, int scale) { return static_cast<double>(value) * std::pow(10.0, scale); }

}  // namespace

// The row buffer holds only the blob's id; the content is fetched here, whole, in the transaction
// passed in, and a null one is refused.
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
        // Call is used instead of Checked because two non-zero answers are normal here.
        // isc_segment means the buffer was too small and the rest of the segment comes next: 20000
        // bytes arrive as 8192, 8192 and 3616. isc_segstr_eof ends the loop.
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
    // Text (subtype 1) is decoded only once all pieces are joined, so a character of several bytes
    // split between two reads stays whole. Other subtypes give one character per byte, with the
    // byte's value.
    return v.sqlsubtype == 1
               ? ClientAccess::Codec(connection).Decode(bytes.constData(), static_cast<int>(bytes.size()))
               : QString::fromLatin1(bytes);
}

// Needs no open row, but the names are filled in by Prepare, so a text not yet prepared has no
// fields.
bool Query::HasField(const QString& name) const { return impl_->t->fieldByName.contains(name.toUpper()); }

bool Query::FieldIsNull(const QString& name) const {
    const XSQLVAR& v = Field(*impl_, name);
    return *v.sqlind == -1;
}

int Query::FieldIndex(const QString& name) const {
    const XSQLVAR& v = Field(*impl_, name);
    // The position is the distance from the first descriptor of the array in which Field found the
    // column.
    return static_cast<int>(&v - impl_->t->out.Get()->sqlvar);
}

int Query::FieldTextSizeBound(const QString& name) const { return FieldTextSizeBoundAt(FieldIndex(name)); }

namespace {

// A text column's bytes in the row buffer (a null gives none); false for a column that is not text.
bool BytesOf(const XSQLVAR& v, const char*& bytes, int& n) {
    switch (v.sqltype & ~1) {
        case SQL_TEXT:
            bytes = v.sqldata;
            n = *v.sqlind == -1 ? 0 : v.sqllen;
            return true;
        case SQL_VARYING:
            // A VARYING value starts with its two-byte length, followed by the characters. That
            // length is the row's own; sqllen is only the column's declared maximum.
            bytes = v.sqldata + 2;
            n = *v.sqlind == -1 ? 0 : Read<short>(v);
            return true;
        default:
            return false;
    }
}

}  // namespace

bool Query::FieldBytesAt(int index, const char*& bytes, int& n) const {
    return BytesOf(FieldAt(*impl_, index), bytes, n);
}

int Query::FieldTextSizeBoundAt(int index) const {
    const XSQLVAR& v = FieldAt(*impl_, index);
    const char* bytes = nullptr;
    int n = 0;
    // A null of any type holds no text; a text's null gives no bytes.
    if (!BytesOf(v, bytes, n)) return *v.sqlind == -1 ? 0 : std::numeric_limits<int>::max();
    // A CHAR column is padded with blanks to its width: eight of them are passed at a time.
    constexpr std::uint64_t kOitoBrancos = 0x2020202020202020ULL;
    // For example, 20 bytes holding ABC and 17 blanks go from 20 to 12 to 4 here, and the loop
    // below takes the last blank, leaving 3. The pattern's bytes are all equal, so byte order does
    // not matter.
    while (n >= 8) {
        std::uint64_t oito;
        std::memcpy(&oito, bytes + n - 8, 8);
        if (oito != kOitoBrancos) break;
        n -= 8;
    }
    while (n > 0 && bytes[n - 1] == ' ') --n;
    return n;
}

namespace {

// A column's value as text; `name` names it in an error (empty: the column's own name).
QString TextOf(Connection& connection, QueryState& d, const XSQLVAR& v, const QString& name) {
    if (*v.sqlind == -1) return QString();
    const Charset& codec = ClientAccess::Codec(connection);
    switch (v.sqltype & ~1) {
        case SQL_TEXT:
            return codec.Decode(v.sqldata, v.sqllen);
        case SQL_VARYING:
            return codec.Decode(v.sqldata + 2, Read<short>(v));
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            const ISC_INT64 value = IntegerOf(v);
            // Without a scale the digits are printed straight from the integer, so large keys stay
            // exact; only scaled values pass through a double.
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
            // A time of exactly zero is left out. Half a second past midnight is not zero, so it
            // prints the date followed by 00:00:00.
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
            return BlobText(connection, d.cursorTransaction, v);
        default:
            throw DbError(QStringLiteral("Tipo de campo não suportado: ") +
                          (name.isEmpty() ? QString::fromUtf8(v.aliasname, v.aliasname_length) : name));
    }
}

}  // namespace

QString Query::FieldText(const QString& name) const {
    return TextOf(*connection_, *impl_, Field(*impl_, name), name);
}

QString Query::FieldTextAt(int index) const {
    const XSQLVAR& v = FieldAt(*impl_, index);
    return TextOf(*connection_, *impl_, v, QString());
}

double Query::FieldFloat(const QString& name) const { return FieldFloatAt(FieldIndex(name)); }

bool Query::FieldIsNullAt(int index) const { return *FieldAt(*impl_, index).sqlind == -1; }

// Numbers and dates are converted straight from the row buffer. Every other type goes through its
// text, which must then read as a number.
double Query::FieldFloatAt(int index) const {
    const XSQLVAR& v = FieldAt(*impl_, index);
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
            // Trimming removes the padding of a CHAR column, so one holding only blanks counts as
            // empty and gives 0 instead of an error.
            const QString text = FieldTextAt(index).trimmed();
            double value = 0;
            if (text.isEmpty()) return 0;
            // A number kept as text is read with a decimal comma or point, as stores wrote it.
            if (!platform::TryStrToFloatAnySeparator(text, value))
                throw DbError(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
            return value;
        }
    }
}

}  // namespace db
