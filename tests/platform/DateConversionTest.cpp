/*
 * Checks the conversions between calendar dates, day counts and text, in both directions. A day
 * count holds the date in its integer part, with 30 December 1899 as 0, and the time in its
 * fraction; the range runs from -657434 (1 January 100) to 2958465 (31 December 9999). Writing and
 * reading text depend on process-wide settings, so the tests set them through Use before they
 * convert. Where a missing or two-digit year matters, the clock is pinned as well.
 */
#include "PlatformFixture.h"

#include <cmath>
#include <limits>

using platform::ConvertError;
using platform::DateToStr;
using platform::DecodeDate;
using platform::EncodeDate;
using platform::FormatDate;
using platform::IsValidDayCount;
using platform::StrToDate;
using platform::TryEncodeDate;

namespace {

// Use takes the decimal separator, the date separator and the short date pattern, in this order.
// Only the last two matter to dates.
class DateConversion : public platformtest::FormatsTest {};

// One date and its count, checked in both directions: encoded from the fields and decoded from the
// count.
struct CalendarDay {
    int year, month, day;
    double dayCount;
};

TEST_F(DateConversion, EncodeDateCountsDaysFromThe30thOfDecember1899) {
    // Counts can be checked by hand: 1 January 1900 is 2, so 28 February, 58 days later, is 60.
    // With no 29 February that year, 1 March must be 61.
    const CalendarDay cases[] = {
        {1899, 12, 30, 0},       {1899, 12, 29, -1},      {1900, 1, 1, 2},          {1900, 2, 28, 60},
        {1900, 3, 1, 61},  // 1900 is no leap year
        {2000, 2, 29, 36585},    {2014, 12, 25, 41998},   {2015, 1, 1, 42005},      {100, 1, 1, -657434},
        {9999, 12, 31, 2958465}, {1600, 3, 1, -109511},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.dayCount) << c.year << "-" << c.month << "-" << c.day;
        // No row expects a 0 in any field, so a field that DecodeDate fails to write shows up.
        int y = 0, m = 0, d = 0;
        DecodeDate(c.dayCount, y, m, d);
        EXPECT_EQ(y, c.year);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(d, c.day);
    }
}

TEST_F(DateConversion, EveryDayOfTheRangeRoundTripsAndFollowsTheDayBefore) {
    // 31 December 99 is the day before the first count. It lies outside the range, but it lets the
    // first pass, 1 January 100, go through the same check as the others.
    int prevYear = 99, prevMonth = 12, prevDay = 31;
    for (int count = -657434; count <= 2958465; ++count) {
        int y = 0, m = 0, d = 0;
        DecodeDate(count, y, m, d);
        // A day follows as the next day of the month, the first of the next month or 1 January
        // after 31 December. The second form accepts any day as the end of a month, so month
        // lengths are left to the check after the loop: a skipped day would push the later dates
        // ahead of their counts.
        const bool nextDay = (y == prevYear && m == prevMonth && d == prevDay + 1) ||
                             (y == prevYear && m == prevMonth + 1 && d == 1) ||
                             (y == prevYear + 1 && m == 1 && d == 1 && prevMonth == 12 && prevDay == 31);
        // ASSERT stops at the first bad day. One wrong leap year could otherwise report a failure
        // for each of the following days, out of more than three million.
        ASSERT_TRUE(nextDay) << count << ": " << y << "-" << m << "-" << d;
        double back = 0;
        ASSERT_TRUE(TryEncodeDate(y, m, d, back)) << count;
        ASSERT_EQ(back, count);
        prevYear = y;
        prevMonth = m;
        prevDay = d;
    }
    // The number of steps is fixed, so ending exactly on 31 December 9999 shows that no day was
    // skipped or repeated on the way.
    EXPECT_EQ(prevYear, 9999);
    EXPECT_EQ(prevMonth, 12);
    EXPECT_EQ(prevDay, 31);
}

TEST_F(DateConversion, ImpossibleOrOutOfRangeDatesAreRefused) {
    // The first two rows are the days just outside the range. The others have an impossible field
    // or a day their month lacks, such as 29 February in 1900, which is divisible by 100 but not
    // by 400.
    const struct {
        int year, month, day;
    } cases[] = {
        {99, 12, 31}, {10000, 1, 1}, {0, 1, 1},    {-5, 1, 1},    {2015, 2, 29}, {1900, 2, 29},
        {2016, 2, 30}, {2015, 4, 31}, {2015, 13, 1}, {2015, 0, 1}, {2015, 1, 0},  {2015, 1, 32},
    };
    for (const auto& c : cases) {
        // A refusal must leave the output as it was, so the -1 set here has to survive the call.
        double value = -1;
        EXPECT_FALSE(TryEncodeDate(c.year, c.month, c.day, value)) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(value, -1);
        EXPECT_THROW(EncodeDate(c.year, c.month, c.day), ConvertError);
    }
}

// Cutting toward zero differs from rounding down below zero: -0.5 is still 30 December 1899, where
// rounding down would give the 29th. It also widens the accepted counts to everything strictly
// between -657435 and 2958466, so -657434.5 is valid and -657435.0 is not.
TEST_F(DateConversion, TheDateIsTheIntegerPartTowardZero) {
    const struct {
        double dayCount;
        bool valid;
        int year, month, day;
    } cases[] = {
        {41998.75, true, 2014, 12, 25},
        {-1.25, true, 1899, 12, 29},  // the time is the absolute fraction, the date stays
        {-0.5, true, 1899, 12, 30},
        {-657434.5, true, 100, 1, 1},
        {2958465.999, true, 9999, 12, 31},
        {-657435.0, false, 0, 0, 0},
        {2958466.0, false, 0, 0, 0},
        {1e300, false, 0, 0, 0},
        {std::numeric_limits<double>::quiet_NaN(), false, 0, 0, 0},
        {std::numeric_limits<double>::infinity(), false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidDayCount(c.dayCount), c.valid) << c.dayCount;
        int y = 0, m = 0, d = 0;
        if (c.valid) {
            DecodeDate(c.dayCount, y, m, d);
            EXPECT_EQ(y, c.year) << c.dayCount;
            EXPECT_EQ(m, c.month) << c.dayCount;
            EXPECT_EQ(d, c.day) << c.dayCount;
        } else {
            // A NaN compares false with both limits, so a check that only looks for counts below
            // or above the range would let it pass. Decoding and formatting must both throw for
            // it, as for the infinity and the counts out of range.
            EXPECT_THROW(DecodeDate(c.dayCount, y, m, d), ConvertError) << c.dayCount;
            EXPECT_THROW(FormatDate(QStringLiteral("dd/mm/yyyy"), c.dayCount), ConvertError) << c.dayCount;
        }
    }
}

// The separator is the process-wide one in force for the row, which replaces each "/" of the
// pattern.
struct PatternCase {
    const char* pattern;
    QChar separator;
    double dayCount;
    const char* text;
};

// Letter case makes no difference in the tokens. A single d or m writes no leading zero, yy gives
// the last two digits and yyyy pads to four, so the year 100 comes out as "0100". For 5 March
// 2015, "d/m/yy" gives "5/3/15".
TEST_F(DateConversion, FormatDateWritesThePatternTokens) {
    const double christmas = 41998;   // 25 December 2014
    const double march5 = 42068;      // 5 March 2015
    const PatternCase cases[] = {
        {"dd/mm/yyyy", '/', christmas, "25/12/2014"},
        {"dd/mm/yyyy", '.', christmas, "25.12.2014"},
        {"dd/mm/yyyy", '-', christmas, "25-12-2014"},
        {"DD/MM/YYYY", '/', march5, "05/03/2015"},
        {"Dd/mM/yYyY", '.', march5, "05.03.2015"},
        {"d/m/yy", '/', march5, "5/3/15"},
        {"d/m/yyyy", '/', christmas, "25/12/2014"},
        {"mm/dd/yyyy", '/', march5, "03/05/2015"},
        {"yyyy/mm/dd", '.', christmas, "2014.12.25"},
        {"yyyy-mm-dd", '.', christmas, "2014-12-25"},  // only "/" stands for the separator
        {"dd/mm/yyyy", '/', -657434, "01/01/0100"},
        {"dd/mm/yy", '/', EncodeDate(2005, 7, 9), "09/07/05"},
        {"dd/mm/yyyy", '/', 2958465.5, "31/12/9999"},
        {"Hoje: dd/mm/yyyy!", '/', christmas, "Hoje: 25/12/2014!"},  // other characters copied
        {"", '/', christmas, ""},
    };
    for (const auto& c : cases) {
        // Only the separator matters here: FormatDate gets its pattern as an argument, so the
        // short date pattern is the same for each row.
        Use(QLatin1Char('.'), c.separator, QStringLiteral("dd/mm/yyyy"));
        EXPECT_EQ(FormatDate(QLatin1String(c.pattern), c.dayCount), QLatin1String(c.text)) << c.pattern;
    }
}

// The time is dropped, not rounded: 41998.9 is still 25 December. The separator and then the
// pattern change between the calls, to show that both are read at the time of the call.
TEST_F(DateConversion, DateToStrFollowsTheShortDateFormat) {
    Use(QLatin1Char(','), QLatin1Char('/'), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(DateToStr(41998.9), QStringLiteral("25/12/2014"));
    Use(QLatin1Char(','), QLatin1Char('.'), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(DateToStr(41998), QStringLiteral("25.12.2014"));
    Use(QLatin1Char('.'), QLatin1Char('/'), QStringLiteral("m/d/yyyy"));
    EXPECT_EQ(DateToStr(42068), QStringLiteral("3/5/2015"));
}

// The refusal test uses the same rows but never looks at dayCount, which is 0 there.
struct ReadCase {
    QChar separator;
    const char* shortDateFormat;
    const char* text;
    double dayCount;
};

TEST_F(DateConversion, StrToDateReadsTheFieldsInThePatternOrder) {
    // 1 June 2014: the year of day-and-month texts, and two-digit years fall within 1964 .. 2063.
    const platform::ScopedClockPin clock(41791.5);
    // With the clock in 2014 the window for two-digit years starts 50 years back, so 64 is 1964
    // and 63 is 2063. Without the pin these rows would change their meaning as the years pass. A
    // three-digit year is taken as written: "1/1/100" is the year 100.
    const ReadCase cases[] = {
        {'/', "dd/mm/yyyy", "25/12/2014", 41998},
        {'/', "dd/mm/yyyy", "  25/12/2014  ", 41998},
        {'/', "dd/mm/yyyy", "5/3/2015", 42068},
        {'/', "dd/mm/yyyy", "01/01/1900", 2},
        {'/', "dd/mm/yyyy", "29/02/2016", EncodeDate(2016, 2, 29)},
        {'/', "dd/mm/yyyy", "1/1/100", -657434},
        {'/', "dd/mm/yyyy", "31/12/9999", 2958465},
        {'.', "dd/mm/yyyy", "25.12.2014", 41998},
        {'-', "DD/MM/YYYY", "25-12-2014", 41998},
        {'/', "mm/dd/yyyy", "12/25/2014", 41998},
        {'/', "m/d/yyyy", "3/5/2015", 42068},
        {'/', "yyyy/mm/dd", "2014/12/25", 41998},
        {'/', "dd/mm/yyyy", "25/12", 41998},          // this year
        {'/', "mm/dd/yyyy", "12/25", 41998},
        {'/', "dd/mm/yyyy", "25/12/14", 41998},       // two-digit years: 1964 .. 2063
        {'/', "dd/mm/yyyy", "1/1/64", EncodeDate(1964, 1, 1)},
        {'/', "dd/mm/yyyy", "31/12/63", EncodeDate(2063, 12, 31)},
        {'/', "dd/mm/yyyy", "1/1/99", EncodeDate(1999, 1, 1)},
    };
    for (const auto& c : cases) {
        Use(QLatin1Char('.'), c.separator, QLatin1String(c.shortDateFormat));
        EXPECT_EQ(StrToDate(QLatin1String(c.text)), c.dayCount) << c.shortDateFormat << " " << c.text;
    }
}

TEST_F(DateConversion, StrToDateRefusesBadTextAndImpossibleDates) {
    const platform::ScopedClockPin clock(41791.5);
    // The fields are never swapped to make a date fit: "25/13/2014" fails day first, and
    // "25/12/2014" fails month first. An empty field, a trailing separator or leftover text also
    // refuses the whole text.
    const ReadCase cases[] = {
        {'/', "dd/mm/yyyy", "", 0},
        {'/', "dd/mm/yyyy", "   ", 0},
        {'/', "dd/mm/yyyy", "abc", 0},
        {'/', "dd/mm/yyyy", "25", 0},
        {'/', "dd/mm/yyyy", "25/", 0},
        {'/', "dd/mm/yyyy", "25/12/", 0},
        {'/', "dd/mm/yyyy", "25//2014", 0},
        {'/', "dd/mm/yyyy", "25/12/2014x", 0},
        {'/', "dd/mm/yyyy", "25/12/2014/1", 0},
        {'/', "dd/mm/yyyy", "25/12/10000", 0},
        {'/', "dd/mm/yyyy", "25.12.2014", 0},   // not the date separator
        {'.', "dd/mm/yyyy", "25/12/2014", 0},
        {'/', "dd/mm/yyyy", "31/02/2015", 0},
        {'/', "dd/mm/yyyy", "29/02/2015", 0},
        {'/', "dd/mm/yyyy", "0/12/2014", 0},
        {'/', "dd/mm/yyyy", "25/13/2014", 0},
        {'/', "mm/dd/yyyy", "25/12/2014", 0},   // month 25
        {'/', "dd/mm/yyyy", "-1/12/2014", 0},
        {'/', "dd/mm/yyyy", "1/1/0099", 0},     // four digits: the year 99, before 1 January 100
    };
    for (const auto& c : cases) {
        Use(QLatin1Char('.'), c.separator, QLatin1String(c.shortDateFormat));
        EXPECT_THROW(StrToDate(QLatin1String(c.text)), ConvertError) << c.shortDateFormat << " " << c.text;
    }
}

TEST_F(DateConversion, StrToDateWithItsOwnSettingsIgnoresTheProcessWideOnes) {
    // The process-wide settings differ from the defaults in both separator and order, so a call
    // that used them by mistake could not read these texts.
    Use(QLatin1Char('.'), QLatin1Char('-'), QStringLiteral("mm/dd/yyyy"));
    // A default FormatSettings reads day, month and year separated by "/".
    platform::FormatSettings dayMonthYear;
    EXPECT_EQ(StrToDate(QStringLiteral("01/01/1900"), dayMonthYear), 2);
    EXPECT_EQ(StrToDate(QStringLiteral("25/12/2014"), dayMonthYear), 41998);
    EXPECT_THROW(StrToDate(QStringLiteral("25/12/2014")), ConvertError);
}

// The patterns all have four-digit years, so the texts name their year in full and no pinned clock
// is needed. A two-digit year would move the year 100 into the window around the current year.
TEST_F(DateConversion, DateToStrReadsBackWithEverySeparatorAndOrder) {
    const struct {
        QChar separator;
        const char* format;
    } settings[] = {{'/', "dd/mm/yyyy"}, {'.', "dd/mm/yyyy"}, {'-', "d/m/yyyy"}, {'/', "mm/dd/yyyy"},
                    {'/', "yyyy/mm/dd"}};
    // Both ends of the range and the days around zero, all whole, since the text carries no time.
    const double days[] = {-657434, -1, 0, 2, 41998, 42068, 2958465};
    for (const auto& s : settings) {
        Use(QLatin1Char('.'), s.separator, QLatin1String(s.format));
        for (const double day : days) EXPECT_EQ(StrToDate(DateToStr(day)), day) << s.format << " " << day;
    }
}

}  // namespace
