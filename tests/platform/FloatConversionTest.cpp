/*
 * Checks how doubles become text and how text becomes doubles under the process-wide decimal
 * separator. FloatToStr keeps at most 15 significant digits, so a value may come back slightly
 * changed, while its text must not. Reading is strict: StrToFloat throws ConvertError on the texts
 * for which TryStrToFloat returns false. Tests where the separator matters set it through Use
 * before they convert.
 */
#include "PlatformFixture.h"

#include <cmath>
#include <limits>

using platform::ConvertError;
using platform::FloatToStr;
using platform::StrToFloat;
using platform::TryStrToFloat;

namespace {

class FloatConversion : public platformtest::FormatsTest {};

// Both texts belong to the same value and may differ only in the decimal separator.
struct FloatText {
    double value;
    const char* point;  // with "." as the decimal separator
    const char* comma;  // with ","
};

TEST_F(FloatConversion, FloatToStrWritesTheGeneralFormWithEitherSeparator) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The plain form runs from 0.0001 up to 15 integer digits; 0.00001 and 1e15 already take an
    // exponent, written without a plus sign or leading zeros. Rounding comes before that choice,
    // which is why 999999999999999.9 ends up as "1E15". Negative zero loses its sign.
    const FloatText cases[] = {
        {0.0, "0", "0"},
        {-0.0, "0", "0"},
        {10.0, "10", "10"},
        {100.0, "100", "100"},
        {2.5, "2.5", "2,5"},
        {-0.5, "-0.5", "-0,5"},
        {12345.678, "12345.678", "12345,678"},
        {1234567.0, "1234567", "1234567"},  // no thousands separators
        {0.1, "0.1", "0,1"},
        {0.1 + 0.2, "0.3", "0,3"},  // 15 digits hide the binary noise
        {1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
        {2.0 / 3.0, "0.666666666666667", "0,666666666666667"},
        {0.0001, "0.0001", "0,0001"},
        {0.00012, "0.00012", "0,00012"},
        {0.00001, "1E-5", "1E-5"},
        {0.000001, "1E-6", "1E-6"},
        {1.5e-7, "1.5E-7", "1,5E-7"},
        {-1e-10, "-1E-10", "-1E-10"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {-123456789012345.0, "-123456789012345", "-123456789012345"},
        {1e15, "1E15", "1E15"},
        {1234567890123456.0, "1.23456789012346E15", "1,23456789012346E15"},
        {999999999999999.9, "1E15", "1E15"},  // rounding to 15 digits carries into the exponent
        {99999.5, "99999.5", "99999,5"},
        {1e20, "1E20", "1E20"},
        {-2.5e100, "-2.5E100", "-2,5E100"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308", "1,79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324", "4,94065645841247E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN", "NAN"},
        {inf, "INF", "INF"},
        {-inf, "-INF", "-INF"},
    };
    // Each value is written under both separators in turn, so a separator remembered from an
    // earlier call would fail.
    for (const auto& c : cases) {
        Use(QLatin1Char('.'), QLatin1Char('/'), QStringLiteral("dd/mm/yyyy"));
        EXPECT_EQ(FloatToStr(c.value), QLatin1String(c.point)) << c.point;
        Use(QLatin1Char(','), QLatin1Char('/'), QStringLiteral("dd/mm/yyyy"));
        EXPECT_EQ(FloatToStr(c.value), QLatin1String(c.comma)) << c.comma;
    }
}

struct TextValue {
    QChar separator;
    const char* text;
    double value;
};

// Spaces and tabs around the number are skipped, and a digit may be missing on one side of the
// separator. The values are compared exactly, so even the 30-digit text must give the same double
// as the literal beside it.
TEST_F(FloatConversion, StrToFloatReadsTheProcessWideSeparator) {
    const QChar point('.');
    const QChar comma(',');
    const TextValue cases[] = {
        {point, "2.5", 2.5},
        {point, "  -1.5E3 ", -1500.0},
        {point, "\t7\t", 7.0},
        {point, "+7", 7.0},
        {point, "1E-6", 1e-6},
        {point, "1e-6", 1e-6},
        {point, "1E+2", 100.0},
        {point, ".5", 0.5},
        {point, "5.", 5.0},
        {point, "0", 0.0},
        {point, "00012", 12.0},
        {point, "41998", 41998.0},
        {point, "0.1", 0.1},
        {point, "123456789012345678901234567890", 123456789012345678901234567890.0},
        {point, "1E-400", 0.0},  // too small to hold
        {comma, "2,5", 2.5},
        {comma, " -0,5 ", -0.5},
        {comma, "1,5E-7", 1.5e-7},
        {comma, "41998", 41998.0},
    };
    for (const auto& c : cases) {
        Use(c.separator, QLatin1Char('/'), QStringLiteral("dd/mm/yyyy"));
        EXPECT_EQ(StrToFloat(QLatin1String(c.text)), c.value) << c.text;
        // No row expects -1, so a conversion that returns true without storing its result is
        // noticed.
        double tried = -1;
        EXPECT_TRUE(TryStrToFloat(QLatin1String(c.text), tried)) << c.text;
        EXPECT_EQ(tried, c.value) << c.text;
    }
}

TEST_F(FloatConversion, StrToFloatRejectsAnythingElse) {
    const QChar point('.');
    const QChar comma(',');
    // The text is a QString because a null string and digits from outside Latin-1 could not be
    // told through the plain char pointers of the other tables.
    const struct {
        QChar separator;
        QString text;
    } cases[] = {
        {point, QString()},
        {point, QStringLiteral("   ")},
        {point, QStringLiteral("abc")},
        {point, QStringLiteral("2,5")},        // the other separator
        {comma, QStringLiteral("2.5")},
        {point, QStringLiteral("1,000.5")},    // thousands separators
        {comma, QStringLiteral("1.000,5")},
        {point, QStringLiteral("1.2.3")},
        {point, QStringLiteral(".")},
        {point, QStringLiteral("-")},
        {point, QStringLiteral("--1")},
        {point, QStringLiteral("E5")},
        {point, QStringLiteral("1E")},
        {point, QStringLiteral("1E+")},
        {point, QStringLiteral("1E2.5")},
        {point, QStringLiteral("1 2")},
        {point, QStringLiteral("1.5abc")},
        {point, QStringLiteral("0x10")},
        {point, QStringLiteral("NAN")},
        {point, QStringLiteral("INF")},
        {point, QStringLiteral("1E400")},      // too large to hold
        {point, QStringLiteral("\u0661\u0662")},  // digits of another script
        {point, QStringLiteral("12\u00a0")},      // a no-break space is not a blank
    };
    for (const auto& c : cases) {
        Use(c.separator, QLatin1Char('/'), QStringLiteral("dd/mm/yyyy"));
        double tried = -1;
        EXPECT_FALSE(TryStrToFloat(c.text, tried)) << c.text.toStdString();
        EXPECT_EQ(tried, -1) << "a failed conversion leaves the value alone: " << c.text.toStdString();
        EXPECT_THROW(StrToFloat(c.text), ConvertError) << c.text.toStdString();
    }
}

TEST_F(FloatConversion, ConvertErrorNamesTheText) {
    try {
        // If nothing is thrown, FAIL records it and leaves the test, so the checks in the handler
        // cannot be passed over silently.
        StrToFloat(QStringLiteral("abc"));
        FAIL() << "no error";
    } catch (const ConvertError& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("'abc'"))) << error.Message().toStdString();
        // what() must carry the same text in UTF-8, the encoding that fromStdString expects.
        EXPECT_EQ(QString::fromStdString(error.what()), error.Message());
    }
}

// Fifteen digits leave a relative error of at most 5e-15, within the 1e-14 allowed. One third, for
// example, is written as 0.333333333333333 and misses by about 3.3e-16, where 3.3e-15 is accepted.
// For 0.0 the tolerance is zero, so it must come back exactly.
TEST_F(FloatConversion, TextWrittenByFloatToStrReadsBackWithinFifteenDigits) {
    const double values[] = {0.0, 2.5, -0.5, 1e-6, 1.5e-7, 1e20, 123456789012345.0, 1.0 / 3.0, -98765.4321,
                             3.14159265358979, 1e-300, 6.02214076e23};
    for (const QChar separator : {QChar('.'), QChar(',')}) {
        Use(separator, QLatin1Char('/'), QStringLiteral("dd/mm/yyyy"));
        for (const double value : values) {
            const QString text = FloatToStr(value);
            const double back = StrToFloat(text);
            EXPECT_NEAR(back, value, std::abs(value) * 1e-14) << text.toStdString();
            // Writing the value that was read must give the same text again, so repeated saving
            // and loading does not drift.
            EXPECT_EQ(FloatToStr(back), text);
        }
    }
}

}  // namespace
