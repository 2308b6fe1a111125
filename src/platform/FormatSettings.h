#pragma once
// Process-wide number and date formats, and the conversions that follow them.
//
// Dates are day counts: a double holding the days since 30 December 1899, the fraction being the time
// of day. The settings start from the user's locale (InitFormatsFromLocale); tests set them directly.
// Single-threaded: the settings are read and written on the user-interface thread only.

#include <QChar>
#include <QString>
#include <stdexcept>

namespace platform {

struct FormatSettings {
    QChar decimalSeparator{'.'};
    QChar dateSeparator{'/'};
    // Pattern in the form "dd/mm/yyyy": d, dd, m, mm, yy, yyyy in any letter case; "/" stands for
    // dateSeparator. Other characters are copied.
    QString shortDateFormat{QStringLiteral("dd/mm/yyyy")};
};

// The one process-wide instance.
FormatSettings& Formats();

// Keeps the process-wide settings of the moment and puts them back when it goes (tests that change
// them).
class ScopedFormats {
public:
    ScopedFormats() : saved_(Formats()) {}
    explicit ScopedFormats(const FormatSettings& use) : saved_(Formats()) { Formats() = use; }
    ~ScopedFormats() { Formats() = saved_; }
    ScopedFormats(const ScopedFormats&) = delete;
    ScopedFormats& operator=(const ScopedFormats&) = delete;

private:
    FormatSettings saved_;
};

// Sets the separators and the short date format from the user's locale: the decimal separator from the
// first set of LC_ALL, LC_NUMERIC, LANG; the date separator and short date format (day, month and year
// in the locale's order, always a four-digit year) from the first set of LC_ALL, LC_TIME, LANG. The
// locale data is Qt's own, whatever the system has installed. Unknown, "C" or "POSIX" locales, or none,
// give the defaults above.
void InitFormatsFromLocale();

// Raised when text does not convert to a number or a date.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const QString& message);
    QString Message() const { return message_; }

private:
    QString message_;
};

// Number to text in the general form: at most 15 significant digits, no thousands separators, no
// trailing zeros, the process-wide decimal separator; exponent form with a capital E and no "+" or
// leading zeros in the exponent when the magnitude is very large or small (1E-6, 1E20).
QString FloatToStr(double value);

// Text to number with the process-wide decimal separator; surrounding blanks allowed. Throws
// ConvertError on anything else.
double StrToFloat(const QString& text);
bool TryStrToFloat(const QString& text, double& value);
// Text to number as stores keep a number in a text column: with the process-wide separator, or else a
// decimal comma, or else a decimal point ("12,50" and "12.50" are both 12.5); no thousands separators.
bool TryStrToFloatAnySeparator(const QString& text, double& value);

// Calendar <-> day count. EncodeDate throws ConvertError outside 1 January 100 .. 31 December 9999 or
// for an impossible day.
double EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, double& value);
// DecodeDate takes the date part of the day count (its integer part, toward zero) and throws
// ConvertError when the count is not IsValidDayCount.
void DecodeDate(double dayCount, int& year, int& month, int& day);
// True when the day count lies within 1 January 100 .. 31 December 9999.
bool IsValidDayCount(double dayCount);

// Date to text by a pattern (see FormatSettings::shortDateFormat for the tokens): d and m without a
// leading zero, dd and mm with two digits, yy the last two digits of the year, yyyy (three or more y)
// four digits. Throws ConvertError when the day count is not IsValidDayCount.
QString FormatDate(const QString& pattern, double dayCount);
// Date to text in the process-wide short date format.
QString DateToStr(double dayCount);
// Text in the process-wide short date format (day, month and year in the order of the pattern, split
// on the date separator) to a day count. Surrounding blanks are allowed. Day and month alone give a
// date of this year; a year of one or two digits falls within the 100 years that start 50 years before
// this one. Throws ConvertError.
double StrToDate(const QString& text);
// The same with the date separator and short date format of the given settings ("01/01/1900" read as
// day/month/year whatever the process-wide settings are).
double StrToDate(const QString& text, const FormatSettings& settings);

}  // namespace platform
