#include "platform/FormatSettings.h"

#include "platform/Clock.h"

#include <QLocale>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

namespace platform {

namespace {

// 30 December 1899 is day 0; these are the first and last days a day count may name.
constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;
constexpr double kMinDayCount = -657434.0;  // 1 January 100
constexpr double kMaxDayCount = 2958465.0;  // 31 December 9999

// Days from 1 March of year 0 of the proleptic Gregorian calendar, shifted so that 1 January 1970 is 0.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2 ? 1 : 0));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

const long long kEpoch = DaysFromCivil(1899, 12, 30);

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

bool IsBlank(QChar c) { return c.unicode() <= 32; }

// ---- number to text --------------------------------------------------------------------------

QString FloatToStrWith(double value, QChar decimalSeparator) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0) return QStringLiteral("0");  // also -0

    // 15 significant digits, correctly rounded: "d.dddddddddddddde+xx". to_chars, unlike printf, does
    // not follow the C locale that the application object sets from the environment.
    std::array<char, 40> buffer{};
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific, 14);
    const std::string text(buffer.data(), written.ptr);
    const std::size_t ePos = text.find('e');
    const bool negative = text[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < ePos; ++i)
        if (text[i] != '.') digits += text[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::atoi(text.c_str() + ePos + 1);

    QString out;
    if (negative) out += QLatin1Char('-');
    if (exponent < -4 || exponent >= 15) {
        out += QLatin1Char(digits[0]);
        if (digits.size() > 1) {
            out += decimalSeparator;
            out += QLatin1String(digits.c_str() + 1);
        }
        out += QLatin1Char('E');
        out += QString::number(exponent);
    } else if (exponent >= 0) {
        const auto intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += QLatin1String(digits.c_str());
            out += QString(static_cast<qsizetype>(intDigits - digits.size()), QLatin1Char('0'));
        } else {
            out += QLatin1String(digits.c_str(), static_cast<qsizetype>(intDigits));
            out += decimalSeparator;
            out += QLatin1String(digits.c_str() + intDigits);
        }
    } else {
        out += QLatin1Char('0');
        out += decimalSeparator;
        out += QString(-exponent - 1, QLatin1Char('0'));
        out += QLatin1String(digits.c_str());
    }
    return out;
}

// ---- text to number --------------------------------------------------------------------------

// [sign] digits [separator digits] [E [sign] digits], at least one mantissa digit, blanks around.
bool ParseFloat(const QString& text, QChar decimalSeparator, double& value) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;

    std::string ascii;  // the same number with a point, for from_chars (independent of the C locale)
    ascii.reserve(static_cast<std::size_t>(end - begin));
    qsizetype i = begin;
    auto digitsAt = [&]() {
        int count = 0;
        while (i < end && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
            ascii += static_cast<char>(text[i].unicode());
            ++i;
            ++count;
        }
        return count;
    };

    if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-')) ascii += '-';
        ++i;
    }
    int mantissaDigits = digitsAt();
    if (i < end && text[i] == decimalSeparator) {
        ascii += '.';
        ++i;
        mantissaDigits += digitsAt();
    }
    if (mantissaDigits == 0) return false;
    bool negativeExponent = false;
    if (i < end && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        ascii += 'e';
        ++i;
        if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            negativeExponent = text[i] == QLatin1Char('-');
            if (negativeExponent) ascii += '-';
            ++i;
        }
        if (digitsAt() == 0) return false;
    }
    if (i != end) return false;

    double result = 0;
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), result);
    if (ec == std::errc::result_out_of_range && negativeExponent) {
        result = ascii[0] == '-' ? -0.0 : 0.0;  // too small to hold: zero
    } else if (ec != std::errc() || ptr != ascii.data() + ascii.size()) {
        return false;  // too large to hold
    }
    value = result;
    return true;
}

// ---- dates -----------------------------------------------------------------------------------

QString Padded(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// The small form of an ASCII letter; 0 for every other character.
char AsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z') return static_cast<char>(u - u'A' + 'a');
    if (u >= u'a' && u <= u'z') return static_cast<char>(u);
    return 0;
}

int RunLength(const QString& text, qsizetype from, char letter) {
    int n = 0;
    while (from + n < text.size() && AsciiLetter(text[from + n]) == letter) ++n;
    return n;
}

QString FormatDateUncached(const QString& pattern, double dayCount, QChar dateSeparator);

// The families write today's date, or one fixed date, on every row: the last few texts made are kept
// (per thread) and given again for the same pattern, day and separator.
QString FormatDateWith(const QString& pattern, double dayCount, QChar dateSeparator) {
    struct Made {
        QString pattern;
        double dayCount = 0;
        QChar separator;
        QString text;
    };
    constexpr std::size_t kKept = 4;
    thread_local std::array<Made, kKept> made;
    thread_local std::size_t next = 0;
    const double day = std::trunc(dayCount);
    for (const Made& m : made)
        if (!m.text.isEmpty() && m.dayCount == day && m.separator == dateSeparator && m.pattern == pattern)
            return m.text;
    QString text = FormatDateUncached(pattern, day, dateSeparator);
    if (!text.isEmpty()) {
        made[next] = Made{pattern, day, dateSeparator, text};
        next = (next + 1) % kKept;
    }
    return text;
}

QString FormatDateUncached(const QString& pattern, double dayCount, QChar dateSeparator) {
    int year = 0, month = 0, day = 0;
    DecodeDate(dayCount, year, month, day);
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        const char lower = AsciiLetter(c);
        if (lower == 'd' || lower == 'm') {
            // dd or mm take two letters of a run, a single d or m one.
            const int run = RunLength(pattern, i, lower);
            const int value = lower == 'd' ? day : month;
            if (run >= 2) {
                out += Padded(value, 2);
                i += 2;
            } else {
                out += QString::number(value);
                i += 1;
            }
        } else if (lower == 'y') {
            // y or yy: the last two digits; three or more: the whole year in four digits.
            const int run = RunLength(pattern, i, 'y');
            out += run <= 2 ? Padded(year % 100, 2) : Padded(year, 4);
            i += run;
        } else if (c == QLatin1Char('/')) {
            out += dateSeparator;
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

enum class DateOrder { DMY, MDY, YMD };

// The order of day, month and year follows the first of the three letters in the pattern.
DateOrder OrderOf(const QString& pattern) {
    for (const QChar c : pattern) {
        const char lower = AsciiLetter(c);
        if (lower == 'd') return DateOrder::DMY;
        if (lower == 'm') return DateOrder::MDY;
        if (lower == 'y') return DateOrder::YMD;
    }
    return DateOrder::DMY;
}

// Up to four digits; the count of digits read goes to length.
bool ScanNumber(const QString& text, qsizetype& i, int& value, int& length) {
    value = 0;
    length = 0;
    while (i < text.size() && length < 4 && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        value = value * 10 + (text[i].unicode() - '0');
        ++length;
        ++i;
    }
    return length > 0;
}

bool ScanSeparator(const QString& text, qsizetype& i, QChar separator) {
    if (i < text.size() && text[i] == separator) {
        ++i;
        return true;
    }
    return false;
}

bool ParseDate(const QString& text, const FormatSettings& settings, double& value) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!ScanNumber(text, i, n1, l1) || !ScanSeparator(text, i, settings.dateSeparator) ||
        !ScanNumber(text, i, n2, l2))
        return false;
    const DateOrder order = OrderOf(settings.shortDateFormat);
    int year = 0, month = 0, day = 0;
    if (ScanSeparator(text, i, settings.dateSeparator)) {
        if (!ScanNumber(text, i, n3, l3)) return false;
        int yearLength = 0;
        switch (order) {
        case DateOrder::DMY: day = n1; month = n2; year = n3; yearLength = l3; break;
        case DateOrder::MDY: month = n1; day = n2; year = n3; yearLength = l3; break;
        case DateOrder::YMD: year = n1; month = n2; day = n3; yearLength = l1; break;
        }
        if (yearLength <= 2) {
            // A two-digit year falls within the 100 years that start 50 years before this one.
            int thisYear = 0, unusedMonth = 0, unusedDay = 0;
            DecodeDate(Today(), thisYear, unusedMonth, unusedDay);
            const int centuryBase = thisYear - 50;
            year += centuryBase / 100 * 100;
            if (year < centuryBase) year += 100;
        }
    } else {
        // Day and month alone: this year.
        int unusedMonth = 0, unusedDay = 0;
        DecodeDate(Today(), year, unusedMonth, unusedDay);
        if (order == DateOrder::MDY) {
            month = n1;
            day = n2;
        } else {
            day = n1;
            month = n2;
        }
    }
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    if (i != text.size()) return false;
    return TryEncodeDate(year, month, day, value);
}

// ---- locale ----------------------------------------------------------------------------------

// The first of LC_ALL, the category's own variable and LANG that is set and not empty.
QString LocaleNameFor(const char* category) {
    for (const char* variable : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return QString::fromLocal8Bit(value);
    }
    return {};
}

// A POSIX locale name (language_TERRITORY.codeset@modifier) as a Qt locale; nullopt for C, POSIX, an
// empty name or a language Qt does not know.
std::optional<QLocale> QtLocaleFor(const QString& posixName) {
    QString name = posixName;
    for (const QChar stop : {QLatin1Char('.'), QLatin1Char('@')}) {
        const qsizetype at = name.indexOf(stop);
        if (at >= 0) name.truncate(at);
    }
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX")) return std::nullopt;
    QLocale locale(name);
    if (locale.language() == QLocale::C) return std::nullopt;
    return locale;
}

// Turns a Qt short date pattern ("dd/MM/yyyy", "M/d/yy", "dd.MM.yy", "y. MM. dd.") into our form: the
// day, month and year fields in the same order joined by "/", the year always in four digits, and the
// first separator between the fields as the date separator. False when the pattern has no numeric
// day, month and year (then the defaults stay).
bool ShortDateFromQt(const QString& qtPattern, QString& pattern, QChar& separator) {
    QString fields[3];
    int count = 0;
    bool seenD = false, seenM = false, seenY = false;
    QChar firstSeparator;
    QChar blankSeparator;
    qsizetype i = 0;
    while (i < qtPattern.size()) {
        const QChar c = qtPattern[i];
        if (c == QLatin1Char('\'')) {  // quoted literal text
            const qsizetype close = qtPattern.indexOf(QLatin1Char('\''), i + 1);
            i = close < 0 ? qtPattern.size() : close + 1;
            continue;
        }
        if (c.isLetter()) {
            qsizetype run = 1;
            while (i + run < qtPattern.size() && qtPattern[i + run] == c) ++run;
            if (count == 3) return false;
            if (c == QLatin1Char('d') && run <= 2 && !seenD) {
                fields[count++] = run == 1 ? QStringLiteral("d") : QStringLiteral("dd");
                seenD = true;
            } else if (c == QLatin1Char('M') && run <= 2 && !seenM) {
                fields[count++] = run == 1 ? QStringLiteral("m") : QStringLiteral("mm");
                seenM = true;
            } else if (c == QLatin1Char('y') && !seenY) {
                fields[count++] = QStringLiteral("yyyy");
                seenY = true;
            } else {
                return false;  // month or weekday names, eras and the like
            }
            i += run;
            continue;
        }
        if (count > 0 && count < 3) {
            if (c == QLatin1Char(' ')) {
                if (blankSeparator.isNull()) blankSeparator = c;
            } else if (firstSeparator.isNull()) {
                firstSeparator = c;
            }
        }
        ++i;
    }
    if (count != 3) return false;
    separator = firstSeparator.isNull() ? blankSeparator : firstSeparator;
    if (separator.isNull()) return false;
    pattern = fields[0] + QLatin1Char('/') + fields[1] + QLatin1Char('/') + fields[2];
    return true;
}

}  // namespace

FormatSettings& Formats() {
    static FormatSettings settings;
    return settings;
}

void InitFormatsFromLocale() {
    FormatSettings settings;
    if (const auto numeric = QtLocaleFor(LocaleNameFor("LC_NUMERIC"))) {
        const QString point = numeric->decimalPoint();
        if (!point.isEmpty()) settings.decimalSeparator = point[0];
    }
    if (const auto time = QtLocaleFor(LocaleNameFor("LC_TIME"))) {
        QString pattern;
        QChar separator;
        if (ShortDateFromQt(time->dateFormat(QLocale::ShortFormat), pattern, separator)) {
            settings.shortDateFormat = pattern;
            settings.dateSeparator = separator;
        }
    }
    Formats() = settings;
}

ConvertError::ConvertError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

QString FloatToStr(double value) { return FloatToStrWith(value, Formats().decimalSeparator); }

double StrToFloat(const QString& text) {
    double value = 0;
    if (!ParseFloat(text, Formats().decimalSeparator, value))
        throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

bool TryStrToFloat(const QString& text, double& value) {
    return ParseFloat(text, Formats().decimalSeparator, value);
}

bool TryStrToFloatAnySeparator(const QString& text, double& value) {
    return ParseFloat(text, Formats().decimalSeparator, value) || ParseFloat(text, QLatin1Char(','), value) ||
           ParseFloat(text, QLatin1Char('.'), value);
}

bool TryEncodeDate(int year, int month, int day, double& value) {
    if (year < kMinYear || year > kMaxYear || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return false;
    value = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                                kEpoch);
    return true;
}

double EncodeDate(int year, int month, int day) {
    double value = 0;
    if (!TryEncodeDate(year, month, day, value))
        throw ConvertError(QStringLiteral("Invalid argument to date encode"));
    return value;
}

bool IsValidDayCount(double dayCount) {
    // The date is the integer part taken toward zero, so -657434.5 still names 1 January 100.
    return dayCount > kMinDayCount - 1 && dayCount < kMaxDayCount + 1;
}

void DecodeDate(double dayCount, int& year, int& month, int& day) {
    if (!IsValidDayCount(dayCount))
        throw ConvertError(QStringLiteral("Invalid argument to date decode"));
    CivilFromDays(static_cast<long long>(std::trunc(dayCount)) + kEpoch, year, month, day);
}

QString FormatDate(const QString& pattern, double dayCount) {
    return FormatDateWith(pattern, dayCount, Formats().dateSeparator);
}

QString DateToStr(double dayCount) { return FormatDate(Formats().shortDateFormat, dayCount); }

double StrToDate(const QString& text) { return StrToDate(text, Formats()); }

double StrToDate(const QString& text, const FormatSettings& settings) {
    double value = 0;
    if (!ParseDate(text, settings, value))
        throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return value;
}

}  // namespace platform
