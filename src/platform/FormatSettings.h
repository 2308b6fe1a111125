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

// Reads LC_NUMERIC / LC_TIME (then LC_ALL, LANG) and sets the separators and short date format from
// them. Unknown or "C" locales keep the defaults above.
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

// Calendar <-> day count. EncodeDate throws ConvertError outside 1 January 100 .. 31 December 9999 or
// for an impossible day.
double EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, double& value);
void DecodeDate(double dayCount, int& year, int& month, int& day);
// True when the day count lies within 1 January 100 .. 31 December 9999.
bool IsValidDayCount(double dayCount);

// Date to text by a pattern (see FormatSettings::shortDateFormat for the tokens).
QString FormatDate(const QString& pattern, double dayCount);
// Date to text in the process-wide short date format.
QString DateToStr(double dayCount);
// Text in the process-wide short date format (day, month and year in the order of the pattern, split
// on the date separator) to a day count. Throws ConvertError.
double StrToDate(const QString& text);

}  // namespace platform
