/*
 * Checks how the locale variables set the process-wide formats. The decimal separator comes from
 * LC_ALL, LC_NUMERIC or LANG, and the date separator and order from LC_ALL, LC_TIME or LANG, the
 * earlier name winning. Each case sets the variables first and then calls InitFormatsFromLocale,
 * whose result is read from Formats or seen through the conversions.
 */
#include "PlatformFixture.h"

using platformtest::LocaleEnvironment;

namespace {

class LocaleFormats : public platformtest::FormatsTest {
protected:
    // GoogleTest builds a new fixture object for each test, so this member lives exactly as long
    // as one test does.
    LocaleEnvironment environment_;  // restores the variables after each test
};

// A null pointer stands for an unset variable and "" for one set to nothing; the two are different
// cases.
struct LocaleCase {
    const char* lcAll;
    const char* lcNumeric;
    const char* lcTime;
    const char* lang;
    QChar decimalSeparator;
    QChar dateSeparator;
    const char* shortDateFormat;
};

// Keeps a null pointer apart from an empty text. Building a std::string from a null pointer is
// undefined, so the test for null has to come first.
std::optional<std::string> Value(const char* text) {
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

TEST_F(LocaleFormats, InitFormatsFromLocaleFollowsTheVariablesInTheirOrder) {
    // The pattern keeps "/" whatever the separator is: Swedish gives "yyyy/mm/dd" with '-', which
    // FormatDate writes as 2014-12-25. With no usable locale the result is '.', '/' and day first.
    // In the last row the point for decimals comes from en_US, and the point for dates from de_DE.
    const LocaleCase cases[] = {
        // LANG alone
        {nullptr, nullptr, nullptr, "pt_BR.UTF-8", ',', '/', "dd/mm/yyyy"},
        {nullptr, nullptr, nullptr, "pt_BR", ',', '/', "dd/mm/yyyy"},
        {nullptr, nullptr, nullptr, "pt_BR.ISO-8859-1@euro", ',', '/', "dd/mm/yyyy"},
        {nullptr, nullptr, nullptr, "C", '.', '/', "dd/mm/yyyy"},
        {nullptr, nullptr, nullptr, "C.UTF-8", '.', '/', "dd/mm/yyyy"},
        {nullptr, nullptr, nullptr, "POSIX", '.', '/', "dd/mm/yyyy"},
        {nullptr, nullptr, nullptr, nullptr, '.', '/', "dd/mm/yyyy"},
        {nullptr, nullptr, nullptr, "", '.', '/', "dd/mm/yyyy"},
        {nullptr, nullptr, nullptr, "xx_YY.UTF-8", '.', '/', "dd/mm/yyyy"},  // unknown language
        // other orders and separators of Qt's locale data
        {nullptr, nullptr, nullptr, "en_US.UTF-8", '.', '/', "m/d/yyyy"},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", ',', '.', "dd/mm/yyyy"},
        {nullptr, nullptr, nullptr, "nl_NL.UTF-8", ',', '-', "dd/mm/yyyy"},
        {nullptr, nullptr, nullptr, "sv_SE.UTF-8", ',', '-', "yyyy/mm/dd"},
        {nullptr, nullptr, nullptr, "hu_HU.UTF-8", ',', '.', "yyyy/mm/dd"},
        // LC_ALL wins over everything
        {"C", "pt_BR.UTF-8", "pt_BR.UTF-8", "pt_BR.UTF-8", '.', '/', "dd/mm/yyyy"},
        {"pt_BR.UTF-8", "C", "en_US.UTF-8", "C", ',', '/', "dd/mm/yyyy"},
        // an empty LC_ALL counts as unset
        {"", nullptr, nullptr, "pt_BR.UTF-8", ',', '/', "dd/mm/yyyy"},
        // the categories separately, over LANG
        {nullptr, "pt_BR.UTF-8", "C", "C", ',', '/', "dd/mm/yyyy"},
        {nullptr, "C", nullptr, "pt_BR.UTF-8", '.', '/', "dd/mm/yyyy"},
        {nullptr, nullptr, "en_US.UTF-8", "pt_BR.UTF-8", ',', '/', "m/d/yyyy"},
        {nullptr, "en_US.UTF-8", "de_DE.UTF-8", nullptr, '.', '.', "dd/mm/yyyy"},
    };
    for (const auto& c : cases) {
        // All four variables are set in each row, the null ones too, so nothing is carried over
        // from the row before or from the machine running the test.
        LocaleEnvironment::Set("LC_ALL", Value(c.lcAll));
        LocaleEnvironment::Set("LC_NUMERIC", Value(c.lcNumeric));
        LocaleEnvironment::Set("LC_TIME", Value(c.lcTime));
        LocaleEnvironment::Set("LANG", Value(c.lang));
        // Something unlike every expected result, so that nothing passes by being left alone.
        Use(QLatin1Char(';'), QLatin1Char('|'), QStringLiteral("yy|dd|mm"));
        platform::InitFormatsFromLocale();
        // The label shows an unset variable as "(unset)", while an empty one prints nothing after
        // the equals sign.
        const auto label = ::testing::Message() << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
                                                << " LC_NUMERIC=" << (c.lcNumeric ? c.lcNumeric : "(unset)")
                                                << " LC_TIME=" << (c.lcTime ? c.lcTime : "(unset)")
                                                << " LANG=" << (c.lang ? c.lang : "(unset)");
        EXPECT_EQ(platform::Formats().decimalSeparator, c.decimalSeparator) << label;
        EXPECT_EQ(platform::Formats().dateSeparator, c.dateSeparator) << label;
        EXPECT_EQ(platform::Formats().shortDateFormat, QLatin1String(c.shortDateFormat)) << label;
    }
}

TEST_F(LocaleFormats, ConversionsFollowTheBrazilianLocale) {
    // An LC_ALL or LC_NUMERIC inherited from the user's session would win over LANG, so the
    // variables are cleared first.
    LocaleEnvironment::ClearAll();
    LocaleEnvironment::Set("LANG", std::string("pt_BR.UTF-8"));
    platform::InitFormatsFromLocale();
    EXPECT_EQ(platform::FloatToStr(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(platform::StrToFloat(QStringLiteral("0,25")), 0.25);
    // The point is refused under this locale, not taken for a thousands mark, which would read
    // 0.25 as 25.
    EXPECT_THROW(platform::StrToFloat(QStringLiteral("0.25")), platform::ConvertError);
    // Day 42068 is 5 March 2015; month first would give "03/05/2015", so the text shows the order
    // as well as the separator.
    EXPECT_EQ(platform::DateToStr(42068), QStringLiteral("05/03/2015"));
    EXPECT_EQ(platform::StrToDate(QStringLiteral("05/03/2015")), 42068);
}

}  // namespace
