// Value forms and value normalisation of TConversao.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "toolkit/classConversao.h"
#include "valores/RegrasValor.h"
#include "valores/TextoValor.h"

namespace {

// Runs values through the text functions of TConversao, valor and regra::inteiro and compares the
// results character by character. String-to-string rules are written as tables that Confere feeds
// to one function; rules of another shape are called directly. Number and date forms depend on
// process-wide separators, the short date format and the clock, which the TextoTest fixture holds
// for the length of a test and Formatos changes within it. The file rewrite works on real files in
// a temporary folder, and the last test compares a count made on raw bytes with the length of the
// normalised text.
QString Repete(QChar c, int n) { return QString(n, c); }

// Each test sets the process-wide formats and the clock it needs; both go back afterwards.
class TextoTest : public ::testing::Test {
protected:
    // Writes straight into the global settings, so a test may call it again for another
    // combination. The slash in the default short format stands for the current date separator:
    // with a hyphen set, today comes out as 05-02-2015.
    static void Formatos(QChar decimal, QChar data, const QString& curta = QStringLiteral("dd/mm/yyyy")) {
        platform::Formats().decimalSeparator = decimal;
        platform::Formats().dateSeparator = data;
        platform::Formats().shortDateFormat = curta;
    }

private:
    // Built before the test body runs, so what it keeps is the state from before the first call to
    // Formatos.
    platform::ScopedFormats formatos_;
    // Days are counted from 30/12/1899, and the fraction is the time of day: .75 is 18:00. A pin
    // away from midnight shows that the hour does not leak into today's date.
    platform::ScopedClockPin relogio_{42040.75};  // 5 February 2015, evening
};

struct CasoTexto {
    QString entrada;
    QString esperado;
};

// The function's type is deduced from its bare name, which works as long as that name is not
// overloaded. A mismatch does not stop the loop, so one run reports every wrong row, with its
// input in the trace.
template <typename F>
void Confere(const std::vector<CasoTexto>& casos, F funcao) {
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.entrada.toStdString());
        EXPECT_EQ(funcao(caso.entrada), caso.esperado);
    }
}

TEST_F(TextoTest, MaiusculoEMinusculoSoMudamAsLetrasAscii) {
    // The signs are the neighbours of the two letter ranges: ` and { stand just outside a-z, @ and
    // [ just outside A-Z. They are also 32 apart, so a range check one too wide would turn ` into
    // @ or { into [.
    Confere({{QString(), QString()},
             {QStringLiteral("abcxyz`{@["), QStringLiteral("ABCXYZ`{@[")},
             {QStringLiteral("São joão ñ é"), QStringLiteral("SãO JOãO ñ é")},
             {QStringLiteral("ÀÇ Já"), QStringLiteral("ÀÇ Já")}},
            TConversao::FMaiusculo);
    Confere({{QStringLiteral("ABCXYZ`{@["), QStringLiteral("abcxyz`{@[")},
             {QStringLiteral("SÃO JOÃO Ñ"), QStringLiteral("sÃo joÃo Ñ")}},
            TConversao::FMinusculo);
}

// Shifting codes by 32 is not enough here. It would turn ÷ into ×, and ÿ has its capital outside
// Latin-1. Unicode's own upper-casing would not do either, since it makes SS of ß and a Greek
// letter of µ. The mixed SãO PAULO is what FMaiusculo leaves behind, and it must still come out
// right.
TEST_F(TextoTest, MaiusculoComAcentosMudaCadaLetraLatinaParaASuaMaiuscula) {
    // One character for one, so a value cut to its column stays cut at the same place.
    Confere({{QString(), QString()},
             {QStringLiteral("São Paulo"), QStringLiteral("SÃO PAULO")},
             {QStringLiteral("SãO PAULO"), QStringLiteral("SÃO PAULO")},
             {QStringLiteral("belém-pa, açaí"), QStringLiteral("BELÉM-PA, AÇAÍ")},
             {QStringLiteral("ñ ü ø œ š ž ÿ"), QStringLiteral("Ñ Ü Ø Œ Š Ž Ÿ")},
             // no single capital, or not a letter of the Latin alphabet: left as it is
             {QStringLiteral("straße µm ÷ ª º 2³ ω"), QStringLiteral("STRAßE µM ÷ ª º 2³ ω")},
             {QStringLiteral("JÁ É"), QStringLiteral("JÁ É")}},
            valor::FMaiusculoComAcentos);
}

// A longer code loses its tail and a shorter one is not padded: 8471.30 stays at six digits. Text
// without a digit gives an empty string.
TEST_F(TextoTest, CodigoFiscalSoComOsOitoPrimeirosDigitos) {
    Confere({{QStringLiteral("4011.10.00"), QStringLiteral("40111000")},
             {QStringLiteral(" 4011-10 00 "), QStringLiteral("40111000")},
             {QStringLiteral("40111000"), QStringLiteral("40111000")},
             {QStringLiteral("1234567890"), QStringLiteral("12345678")},
             {QStringLiteral("8471.30"), QStringLiteral("847130")},
             {QStringLiteral("isento"), QString()},
             {QStringLiteral(" . - "), QString()}},
            valor::FCodigoFiscal);
}

// The limit is the character code, with 32 the last one taken and ! (33) the first one kept.
// QString::trimmed is no substitute: it takes the non-breaking space and leaves codes such as 1.
TEST_F(TextoTest, TrimTiraCodigosAte32DasPontas) {
    Confere({{QString(), QString()},
             {QStringLiteral(" \t\r\n abc \x01\x1f "), QStringLiteral("abc")},
             {QStringLiteral("  a  b  "), QStringLiteral("a  b")},
             {QStringLiteral("!x!"), QStringLiteral("!x!")},
             // a non-breaking space (160) is not a blank here
             {QString(QChar(160)) + QStringLiteral("x "), QString(QChar(160)) + QStringLiteral("x")},
             {QStringLiteral("\x01\x02 "), QString()}},
            TConversao::FTrim);
}

TEST_F(TextoTest, LiteralDobraAsAspas) {
    // An empty value becomes an empty literal, not NULL. Two apostrophes become four, and the
    // enclosing pair makes six. Double quotes pass through untouched.
    Confere({{QString(), QStringLiteral("''")},
             {QStringLiteral("abc"), QStringLiteral("'abc'")},
             {QStringLiteral("D'Ávila"), QStringLiteral("'D''Ávila'")},
             {QStringLiteral("''"), QStringLiteral("''''''")},
             {QStringLiteral("\"x\""), QStringLiteral("'\"x\"'")}},
            TConversao::FLiteral);
}

TEST_F(TextoTest, NumeroChegaAoSqlComPontoEmQualquerSeparador) {
    struct Caso {
        double valor;
        const char* esperado;
    };
    // The expected texts have no thousands separator and no trailing zeros, 0.1 keeps its short
    // form, and a very small value goes over to exponent form.
    const Caso casos[] = {{2.5, "2.5"}, {1000.5, "1000.5"}, {1e-6, "1E-6"}, {10, "10"},
                          {0, "0"},     {-2.5, "-2.5"},     {0.1, "0.1"},   {123456789.125, "123456789.125"}};
    // SQL takes a point whatever the user's format says, so the expected text is the same in both
    // passes.
    for (const QChar decimal : {QLatin1Char(','), QLatin1Char('.')}) {
        Formatos(decimal, QLatin1Char('/'));
        for (const auto& caso : casos) {
            SCOPED_TRACE(std::string("separador ") + char(decimal.unicode()) + " valor " + caso.esperado);
            EXPECT_EQ(TConversao::FNumeroSql(caso.valor), QLatin1String(caso.esperado));
        }
    }
}

TEST_F(TextoTest, InteiroEmDecimal) {
    EXPECT_EQ(TConversao::FInteiroSql(0), QStringLiteral("0"));
    EXPECT_EQ(TConversao::FInteiroSql(-12), QStringLiteral("-12"));
    // This is 2^53 + 1, the first positive integer a double cannot hold. A conversion that went
    // through floating point would end in 992.
    EXPECT_EQ(TConversao::FInteiroSql(9007199254740993LL), QStringLiteral("9007199254740993"));
}

// Zeros go on the left until the text has the wanted number of characters, and a text already that
// long is returned whole. Blanks count as characters, so " 7" gets one zero, and so does ç,
// although it takes two bytes in UTF-8.
TEST_F(TextoTest, StrZeroCompletaSemCortarNemAparar) {
    struct Caso {
        QString valor;
        int qtd;
        QString esperado;
    };
    const Caso casos[] = {{QStringLiteral("7"), 3, QStringLiteral("007")},
                          {QStringLiteral(" 7"), 3, QStringLiteral("0 7")},
                          {QStringLiteral("123"), 3, QStringLiteral("123")},
                          {QStringLiteral("12345"), 3, QStringLiteral("12345")},
                          {QString(), 4, QStringLiteral("0000")},
                          {QStringLiteral("a"), 0, QStringLiteral("a")},
                          {QStringLiteral("ç"), 2, QStringLiteral("0ç")}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.valor.toStdString());
        EXPECT_EQ(TConversao::StrZero(caso.valor, caso.qtd), caso.esperado);
    }
}

// The word ISENTO alone, in whatever letter case, is kept in capitals together with the blanks
// around it. Other texts are reduced to their digits, except that one with ISEN inside a longer
// text is emptied: "IE isen 123" does not give 123.
TEST_F(TextoTest, TiraMascara) {
    Confere({{QStringLiteral("  isento "), QStringLiteral("  ISENTO ")},
             {QStringLiteral("\tIsento\n"), QStringLiteral("\tISENTO\n")},
             {QStringLiteral("Isenta"), QString()},
             {QStringLiteral("isentos"), QString()},
             {QStringLiteral("IE isen 123"), QString()},
             {QStringLiteral("123.456.789-09"), QStringLiteral("12345678909")},
             {QStringLiteral("(31) 3333-4444"), QStringLiteral("3133334444")},
             {QStringLiteral("abc"), QString()},
             {QString(), QString()}},
            TConversao::TiraMascara);
}

// The 100 characters are counted from the removed sign, and what stands before it is kept on top
// of them: "A-" followed by 100 b's and CD gives 101 characters, with CD lost. Values of ordinary
// length never reach the cut, but they do lose their outer blanks as soon as one sign is removed.
TEST_F(TextoTest, RemoveCaracterCortaCemDepoisDeCadaRemocao) {
    Confere({{QStringLiteral("30.140-071"), QStringLiteral("30140071")},
             {QStringLiteral("01/02/2003"), QStringLiteral("01022003")},
             {QStringLiteral("D'AVILA"), QStringLiteral("DAVILA")},
             {QStringLiteral("123.456.789-09"), QStringLiteral("12345678909")},
             // no removal, no trim
             {QStringLiteral("  abc  "), QStringLiteral("  abc  ")},
             {QString(), QString()},
             // a removal trims the whole text
             {QStringLiteral(" 12-3 "), QStringLiteral("123")},
             {QStringLiteral("- x"), QStringLiteral("x")},
             // only 100 characters after a removed one survive
             {QStringLiteral("-") + Repete('x', 150), Repete('x', 100)},
             {QStringLiteral("A-") + Repete('b', 100) + QStringLiteral("CD"),
              QStringLiteral("A") + Repete('b', 100)},
             {QStringLiteral("A-") + Repete('b', 99) + QStringLiteral("C"),
              QStringLiteral("A") + Repete('b', 99) + QStringLiteral("C")},
             // the cut can leave blanks at the end, which the trim then takes
             {QStringLiteral("a-") + Repete('b', 99) + QStringLiteral("  zzz"),
              QStringLiteral("a") + Repete('b', 99)},
             // the hyphen goes first; the later point then cuts what followed it
             {QStringLiteral("a.") + Repete('b', 120) + QStringLiteral("-c"),
              QStringLiteral("a") + Repete('b', 100)},
             {QStringLiteral("1.2-3"), QStringLiteral("123")}},
            TConversao::FRemoveCaracter);
}

TEST_F(TextoTest, SoNumeroERetiraTraco) {
    // The last row holds an Arabic-Indic one and a full-width two. QChar::isDigit accepts both, so
    // the rule has to compare with 0-9 itself.
    Confere({{QStringLiteral("(31) 3333-4444"), QStringLiteral("3133334444")},
             {QStringLiteral("isento 12"), QStringLiteral("12")},
             {QStringLiteral("abc"), QString()},
             // digits of other scripts are not 0-9
             {QString(QChar(0x0661)) + QString(QChar(0xFF12)) + QStringLiteral("3"), QStringLiteral("3")}},
            TConversao::FSoNumero);
    // Hyphens go and nothing else does: the point and the slash, which FRemoveCaracter takes out
    // as well, stay here, and so do the outer blanks.
    Confere({{QStringLiteral("a-b--c"), QStringLiteral("abc")},
             {QStringLiteral(" x. / "), QStringLiteral(" x. / ")},
             {QStringLiteral("---"), QString()}},
            TConversao::FRetiraTraco);
}

// Plain a-z become capitals and accented letters listed in the table become their bare capital,
// one character for one. Muñoz shows the two apart: its plain letters are raised, while ñ is not
// listed and stays small. The colon and the semicolon both become a point.
TEST_F(TextoTest, RetiraAcentoPelaTabela) {
    Confere({{QStringLiteral("São João; Ação"), QStringLiteral("SAO JOAO. ACAO")},
             {QStringLiteral("Muñoz"), QStringLiteral("MUñOZ")},
             {QStringLiteral("ÀÁÂÃÄàáâãä"), QStringLiteral("AAAAAAAAAA")},
             {QStringLiteral("ÈÉÊèéê"), QStringLiteral("EEEEEE")},
             {QStringLiteral("ÌÍÎìíî"), QStringLiteral("IIIIII")},
             {QStringLiteral("ÒÓÔÕÖòóôõö"), QStringLiteral("OOOOOOOOOO")},
             {QStringLiteral("ÙÚÜùúü"), QStringLiteral("UUUUUU")},
             {QStringLiteral("Çç:;"), QStringLiteral("CC..")},
             // outside the table: unchanged, small letters stay small
             {QStringLiteral("ËëÏïÛûÑñÝýØ×÷"), QStringLiteral("ËëÏïÛûÑñÝýØ×÷")},
             {QStringLiteral("€Ωā"), QStringLiteral("€Ωā")},
             // a combining accent is its own character and stays
             {QStringLiteral("e\u0301"), QStringLiteral("E\u0301")},
             {QString(), QString()}},
            TConversao::FRetiraAcento);
}

// A longer run still ends as one blank, because the trim that follows the first pair takes the
// rest of the run: in "a   b" the third blank goes that way.
TEST_F(TextoTest, RemoveDuploEspaco) {
    Confere({{QStringLiteral("  a   b  c  "), QStringLiteral("a b c")},
             {QStringLiteral("a b"), QStringLiteral("a b")},
             {QStringLiteral("   "), QString()},
             {QString(), QString()},
             // tabs are not reduced...
             {QStringLiteral("a\t\tb"), QStringLiteral("a\t\tb")},
             {QStringLiteral("a \t  b"), QStringLiteral("a \t b")},
             // ...but after a pair of blanks the rest is trimmed, taking them with it
             {QStringLiteral("a  \t\x01 b"), QStringLiteral("a b")},
             {QStringLiteral("\ta  b\n"), QStringLiteral("a b")}},
            TConversao::RemoveDuploEspaco);
}

// A replacement keeps 50 characters after the sign and then trims the whole text; without a
// replacement the text is returned untouched, blanks included. In the last row of the first table
// the second slash lies beyond those 50, so it is cut off instead of becoming a point.
TEST_F(TextoTest, TrocaDeSeparadoresCortaCinquenta) {
    Confere({{QStringLiteral("01/02/2003"), QStringLiteral("01.02.2003")},
             {QString(), QString()},
             {QStringLiteral(" abc "), QStringLiteral(" abc ")},
             {QStringLiteral(" a/b "), QStringLiteral("a.b")},
             {QStringLiteral("x/") + Repete('y', 60), QStringLiteral("x.") + Repete('y', 50)},
             {QStringLiteral("x/") + Repete('y', 50) + QStringLiteral("/z"),
              QStringLiteral("x.") + Repete('y', 50)}},
            TConversao::FBarraPonto);
    // Empty input becomes a zero amount, but a single blank is not empty and passes through. A
    // thousands point is kept, so 1.234,56 comes out with two points.
    Confere({{QString(), QStringLiteral("0.00")},
             {QStringLiteral("1.234,56"), QStringLiteral("1.234.56")},
             {QStringLiteral("1,5"), QStringLiteral("1.5")},
             {QStringLiteral("10"), QStringLiteral("10")},
             {QStringLiteral(" "), QStringLiteral(" ")},
             {QStringLiteral("1,") + Repete('9', 55), QStringLiteral("1.") + Repete('9', 50)}},
            TConversao::FVirgulaPonto);
    // The mirror of the rule above: points become commas, a comma already there stays, and the
    // empty amount is written with a comma.
    Confere({{QString(), QStringLiteral("0,00")},
             {QStringLiteral("1.234,56"), QStringLiteral("1,234,56")},
             {QStringLiteral("2.5 "), QStringLiteral("2,5")},
             {QStringLiteral("1.") + Repete('9', 55), QStringLiteral("1,") + Repete('9', 50)}},
            TConversao::FPontoVirgula);
}

TEST_F(TextoTest, ValidaDataReescreveOArgumento) {
    struct Caso {
        QChar decimal;
        QChar separador;
        QString entrada;
        QString esperado;
    };
    const QChar ponto('.'), virgula(','), barra('/'), hifen('-');
    // An empty text or the one blank mask "  -   -" means today, while other blank texts do not:
    // three blanks are emptied, and a mask with other spacing just has its hyphens turned into
    // points. Slashes are looked for before hyphens, and one kind is replaced, so 1/2-3 keeps its
    // hyphen. What is left is read as a day count whose fraction is dropped: 41998,75 is still
    // 25/12/2014.
    const Caso casos[] = {
        // today, in the short date format (not turned into points)
        {ponto, barra, QString(), QStringLiteral("05/02/2015")},
        {ponto, barra, QStringLiteral("  -   -"), QStringLiteral("05/02/2015")},
        {ponto, hifen, QString(), QStringLiteral("05-02-2015")},
        // separators become points; no calendar check
        {ponto, barra, QStringLiteral("31/02/2015"), QStringLiteral("31.02.2015")},
        {ponto, barra, QStringLiteral("2014-12-25"), QStringLiteral("2014.12.25")},
        {ponto, barra, QStringLiteral("25.12.2014"), QStringLiteral("25.12.2014")},
        {ponto, barra, QStringLiteral("1/2-3"), QStringLiteral("1.2-3")},
        {ponto, barra, QStringLiteral("-5"), QStringLiteral(".5")},
        {ponto, barra, QStringLiteral(" -  - "), QStringLiteral(" .  . ")},
        // a day count, written day/month/year with the date separator
        {ponto, barra, QStringLiteral("41998"), QStringLiteral("25/12/2014")},
        {virgula, barra, QStringLiteral("41998"), QStringLiteral("25/12/2014")},
        {ponto, hifen, QStringLiteral("41998"), QStringLiteral("25-12-2014")},
        {virgula, hifen, QStringLiteral("41998"), QStringLiteral("25-12-2014")},
        {virgula, barra, QStringLiteral("41998,75"), QStringLiteral("25/12/2014")},
        {ponto, barra, QStringLiteral(" 41998 "), QStringLiteral("25/12/2014")},
        {ponto, barra, QStringLiteral("0"), QStringLiteral("30/12/1899")},
        {ponto, barra, QStringLiteral("2958465"), QStringLiteral("31/12/9999")},
        // not a number in the current format, or outside the years 100..9999: emptied
        {ponto, barra, QStringLiteral("41998,5"), QString()},
        {ponto, barra, QStringLiteral("abc"), QString()},
        {ponto, barra, QStringLiteral("   "), QString()},
        {ponto, barra, QStringLiteral("2958466"), QString()},
        {virgula, barra, QStringLiteral("3000000"), QString()},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE("entrada [" + caso.entrada.toStdString() + "] decimal " + char(caso.decimal.unicode()) +
                     " data " + char(caso.separador.unicode()));
        // Set before the call, because the decimal separator decides whether the text reads as a
        // number and the date separator goes into the result.
        Formatos(caso.decimal, caso.separador);
        // The function takes its argument by reference and overwrites it, so it gets a copy. The
        // returned text and the rewritten variable must agree, including when the date is emptied.
        QString Data = caso.entrada;
        const QString resultado = TConversao::FValidaData(Data);
        EXPECT_EQ(resultado, caso.esperado);
        EXPECT_EQ(Data, caso.esperado);
    }
}

TEST_F(TextoTest, ValidaDataDeHojeSegueOFormatoCurto) {
    // Replaces the fixture's evening with midnight of the same day.
    platform::PinClock(42040);
    // The slashes in this pattern come out as hyphens, because the separator setting decides the
    // sign and the pattern just the order.
    Formatos(QLatin1Char('.'), QLatin1Char('-'), QStringLiteral("yyyy/mm/dd"));
    QString Data;
    EXPECT_EQ(TConversao::FValidaData(Data), QStringLiteral("2015-02-05"));
    // the day count ignores the short format: always day, month, year
    Data = QStringLiteral("41998");
    EXPECT_EQ(TConversao::FValidaData(Data), QStringLiteral("25-12-2014"));
}

// Cuts by position: four characters of year, two of month, two of day, and whatever follows is
// dropped. Nothing is validated, so a short text leaves its missing parts empty and 2014122 gets
// the one-digit day 2.
TEST_F(TextoTest, TrataOrdemData) {
    Confere({{QStringLiteral("20141225"), QStringLiteral("25/12/2014")},
             {QStringLiteral("2014"), QStringLiteral("//2014")},
             {QStringLiteral("201412"), QStringLiteral("/12/2014")},
             {QStringLiteral("2014122"), QStringLiteral("2/12/2014")},
             {QStringLiteral("20141225xx"), QStringLiteral("25/12/2014")},
             {QString(), QStringLiteral("//")}},
            TConversao::TrataOrdemData);
}

TEST_F(TextoTest, ValidaTelefone) {
    // The order of steps decides the odd rows. Leading zeros go first, then blanks and signs, then
    // eight characters get 31 in front, and last a leading zero is dropped. So "0 0 12345678"
    // becomes 012345678, nine characters, and loses its zero without gaining an area code, while
    // "0 0 1234567" becomes 01234567, gains 31 and keeps the zero. An opening parenthesis shields
    // the zero behind it.
    Confere({{QStringLiteral("(031) 3333-4444"), QStringLiteral("(031)33334444")},
             {QStringLiteral("0031 3333-4444"), QStringLiteral("3133334444")},
             {QStringLiteral("3333-4444"), QStringLiteral("3133334444")},
             {QStringLiteral(" 3333 4444 "), QStringLiteral("3133334444")},
             {QStringLiteral("031.3333.4444"), QStringLiteral("3133334444")},
             // a zero that blanks kept from the leading zeros loses one more
             {QStringLiteral("0 0 12345678"), QStringLiteral("12345678")},
             // eight characters get the area code before the zero check
             {QStringLiteral("0 0 1234567"), QStringLiteral("3101234567")},
             {QString(), QString()}},
            TConversao::FValidaTelefone);
}

// Up to 11 characters give F, from 12 on J, and empty counts as F. Mask signs count as well:
// 123.456.789-01 has 14 characters and is taken for J, so the mask has to be removed before
// asking.
TEST_F(TextoTest, RetornaFJPeloComprimento) {
    Confere({{QStringLiteral("12345678901"), QStringLiteral("F")},
             {QStringLiteral("12345678000195"), QStringLiteral("J")},
             {QStringLiteral("123.456.789-01"), QStringLiteral("J")},
             {QStringLiteral("123456789012"), QStringLiteral("J")},
             {QString(), QStringLiteral("F")}},
            TConversao::FRetornaFJ);
}

// Works on real files, since the function takes a path and changes the file in place. The folder
// and its contents go away with the fixture, so tests do not see one another's files.
class RemoveByteCDXTest : public ::testing::Test {
protected:
    // The file is closed when the QFile goes out of scope, so the bytes are on disk before the
    // caller passes the path on. EXPECT is used because ASSERT cannot stand in a method that
    // returns a value.
    QString Grava(const QString& nome, const QByteArray& conteudo) {
        const QString caminho = pasta_.filePath(nome);
        QFile arquivo(caminho);
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(conteudo);
        return caminho;
    }
    static QByteArray Le(const QString& caminho) {
        QFile arquivo(caminho);
        EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly));
        return arquivo.readAll();
    }
    QTemporaryDir pasta_;
};

TEST_F(RemoveByteCDXTest, SoOFlagUmViraZero) {
    struct Caso {
        const char* nome;
        int tamanho;
        char flag;
        char esperado;
    };
    // The byte is compared as a whole, not bit by bit: 3 and 7 have the lowest bit set and still
    // stay. A length of 29 is the shortest that contains offset 28.
    const Caso casos[] = {{"com_indice.dbf", 64, 1, 0},
                          {"sem_indice.dbf", 64, 0, 0},
                          {"outro_flag.dbf", 64, 3, 3},
                          {"memo_flag.dbf", 64, 7, 7},
                          {"justo.dbf", 29, 1, 0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QByteArray conteudo(caso.tamanho, '\x01');
        // Gives neighbouring bytes different values, none of them 0 within 64 bytes, so a zero
        // written at another offset or a shifted block would show in the comparison.
        for (int i = 0; i < caso.tamanho; ++i) conteudo[i] = char(i * 7 + 1);
        conteudo[28] = caso.flag;
        const QString caminho = Grava(QLatin1String(caso.nome), conteudo);
        TConversao::PRemoveByteCDX(caminho);
        QByteArray esperado = conteudo;
        esperado[28] = caso.esperado;
        EXPECT_EQ(Le(caminho), esperado);
    }
}

TEST_F(RemoveByteCDXTest, ArquivoCurtoFicaComoEsta) {
    // 28 bytes end at offset 27, one short of the flag. The file must be neither lengthened nor
    // reported as an error, and the same goes for an empty one. Filling with 1 makes a clear at a
    // wrong offset visible.
    for (const int tamanho : {0, 1, 28}) {
        SCOPED_TRACE(tamanho);
        const QByteArray conteudo(tamanho, '\x01');
        const QString caminho = Grava(QStringLiteral("curto%1.dbf").arg(tamanho), conteudo);
        TConversao::PRemoveByteCDX(caminho);
        EXPECT_EQ(Le(caminho), conteudo);
    }
}

TEST_F(RemoveByteCDXTest, ArquivoAusenteLevantaErroSemCriarOArquivo) {
    const QString caminho = pasta_.filePath(QStringLiteral("nao_existe.dbf"));
    try {
        TConversao::PRemoveByteCDX(caminho);
        // Reached when the call returns normally. An exception of a type other than runtime_error
        // is not caught below and fails the test too.
        FAIL() << "no error for a missing file";
    } catch (const std::runtime_error& erro) {
        EXPECT_TRUE(QString::fromStdString(erro.what()).contains(caminho)) << erro.what();
    }
    // Opening a missing file for reading and writing would create it, so the error alone does not
    // prove that nothing was left behind.
    EXPECT_FALSE(QFile::exists(caminho));
}

// The report's check counts a masked value's characters on its bytes and decodes it only past that
// count: the count must never fall below what the mask rule leaves, in either character set a
// connection reads the origin in, or a cut tax number or phone would go unreported.
TEST(LimiteNosBytes, NuncaMenorQueONormalizado) {
    // Mixes masks, the ISENTO spellings, accented letters and full-width digits. The last two take
    // more bytes than characters in UTF-8, and Latin-1 cannot hold the full-width ones at all.
    const char* const valores[] = {"123.456.789-09", "12.345.678/0001-99", "  01310-100  ", "ISENTO",
                                   " isento ", "Isento de inscrição", "ISENTA", "12a34", "(11) 98765-4321",
                                   "１２３", "ção-123", "", "   ", "''12'", "1 2 3"};
    struct Regra {
        const char* nome;
        QString (*normaliza)(const QString&);
    };
    for (const Regra& r : {Regra{"SemMascara", regra::inteiro::SemMascara}, Regra{"Digitos", regra::inteiro::Digitos}}) {
        // The counter is looked up by the address of the rule function. A null result ends the
        // test here, since calling it below would crash.
        const auto limite = regra::inteiro::LimiteDe(r.normaliza);
        ASSERT_NE(limite, nullptr) << r.nome;
        for (const char* v : valores) {
            const QString texto = QString::fromUtf8(v);
            const qsizetype normalizado = r.normaliza(texto).size();
            // The expected length comes from the decoded text and serves both encodings.
            for (const QByteArray& bytes : {texto.toUtf8(), texto.toLatin1()}) {
                const int n = limite(bytes.constData(), static_cast<int>(bytes.size()));
                // A count that is too high costs a needless decode; one that is too low would hide
                // a value that is too long.
                EXPECT_GE(n, normalizado) << r.nome << " " << v;
            }
        }
        // Digits among the mask's signs and blanks are counted exactly: a value that fits is never
        // decoded.
        for (const char* v : {"123.456.789-09", "12.345.678/0001-99", "  01310-100  ", "", "1 2 3"}) {
            // Plain ASCII has the same bytes in both character sets, so one pass is enough.
            const QByteArray bytes(v);
            EXPECT_EQ(limite(bytes.constData(), static_cast<int>(bytes.size())),
                      r.normaliza(QString::fromLatin1(v)).size())
                << r.nome << " " << v;
        }
    }
    // The other rules have no count of their own.
    EXPECT_EQ(regra::inteiro::LimiteDe(regra::inteiro::SemApostrofo), nullptr);
    // Having no rule is a valid question with the same answer as a rule without a counter, so a
    // caller can test the result alone.
    EXPECT_EQ(regra::inteiro::LimiteDe(nullptr), nullptr);
}

}  // namespace
