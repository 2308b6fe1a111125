// Edit distance with adjacent transpositions, and the similarity made of it.

#include <gtest/gtest.h>

#include "toolkit/classConversao.h"

namespace {

// Checks an edit distance and the similarity derived from it against tables worked out by hand.
// The similarity is 1 minus the distance divided by the length of the longer string, so
// pedra/padre gives 1 - 2/5 = 0.6, and two empty strings, which have no length to divide by, count
// as equal at 1.0. Both tests feed the same row type to CalculaDiferencaStrings and then to
// RetornaSimilaridadeStrings, once per setting of its letter-case flag.
struct Caso {
    QString str1;
    QString str2;
    // Letter case counts in the distance too: Maria/maria is 1 here, although the similarity that
    // ignores case is 1.0.
    int distancia;
    double similaridade;          // letter case counts
    double similaridadeSemCaixa;  // letter case ignored
};

TEST(Similaridade, TabelaDeReferencia) {
    // A swapped pair is not edited again afterwards. That is why ca/abc costs 3: swapping to ac
    // and then inserting b between the two letters would cost 2, but is not allowed.
    const Caso casos[] = {
        {QStringLiteral("pedra"), QStringLiteral("padre"), 2, 0.6, 0.6},
        {QStringLiteral("rodrigues"), QStringLiteral("rodriguez"), 1, 8.0 / 9, 8.0 / 9},
        {QStringLiteral("ab"), QStringLiteral("ba"), 1, 0.5, 0.5},
        {QStringLiteral("abc"), QStringLiteral("acb"), 1, 2.0 / 3, 2.0 / 3},
        {QStringLiteral("ca"), QStringLiteral("abc"), 3, 0, 0},
        {QStringLiteral("abcd"), QStringLiteral("badc"), 2, 0.5, 0.5},
        {QStringLiteral("Maria"), QStringLiteral("maria"), 1, 0.8, 1.0},
        {QString(), QStringLiteral("abc"), 3, 0, 0},
        {QString(), QString(), 0, 1.0, 1.0},
        {QStringLiteral("abc"), QStringLiteral("abc"), 0, 1.0, 1.0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.str1.toStdString() + " / " + caso.str2.toStdString());
        EXPECT_EQ(TConversao::CalculaDiferencaStrings(caso.str1, caso.str2), caso.distancia);
        EXPECT_NEAR(TConversao::RetornaSimilaridadeStrings(caso.str1, caso.str2, false), caso.similaridade,
                    1e-12);
        EXPECT_NEAR(TConversao::RetornaSimilaridadeStrings(caso.str1, caso.str2, true),
                    caso.similaridadeSemCaixa, 1e-12);
    }
}

TEST(Similaridade, DistanciasAlemDaTabela) {
    // With one letter on either side this makes 100 characters, so two replacements give 1 - 2/100
    // = 0.98.
    const QString as(98, QLatin1Char('a'));
    const Caso casos[] = {
        {QStringLiteral("kitten"), QStringLiteral("sitting"), 3, 4.0 / 7, 4.0 / 7},
        {QStringLiteral("abcdef"), QStringLiteral("abcxef"), 1, 5.0 / 6, 5.0 / 6},
        {QStringLiteral("a"), QString(), 1, 0, 0},
        {QStringLiteral("abc"), QStringLiteral("xabcx"), 2, 0.6, 0.6},
        // only ASCII letters fold; an accented capital still differs
        {QStringLiteral("JOÃO"), QStringLiteral("joão"), 4, 0, 0.75},
        // longer than the row kept on the stack
        {QStringLiteral("x") + as + QStringLiteral("y"), QStringLiteral("z") + as + QStringLiteral("w"), 2,
         0.98, 0.98},
        {QString(200, QLatin1Char('a')), QString(150, QLatin1Char('b')), 200, 0, 0},
        // a long common prefix is stripped before the swap is found
        {QString(150, QLatin1Char('b')) + QStringLiteral("ab"),
         QString(150, QLatin1Char('b')) + QStringLiteral("ba"), 1, 1 - 1.0 / 152, 1 - 1.0 / 152},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.str1.left(20).toStdString() + " / " + caso.str2.left(20).toStdString());
        EXPECT_EQ(TConversao::CalculaDiferencaStrings(caso.str1, caso.str2), caso.distancia);
        // The distance must not depend on argument order, whichever string is the longer or the
        // empty one.
        EXPECT_EQ(TConversao::CalculaDiferencaStrings(caso.str2, caso.str1), caso.distancia);
        EXPECT_NEAR(TConversao::RetornaSimilaridadeStrings(caso.str1, caso.str2, false), caso.similaridade,
                    1e-12);
        EXPECT_NEAR(TConversao::RetornaSimilaridadeStrings(caso.str1, caso.str2, true),
                    caso.similaridadeSemCaixa, 1e-12);
    }
}

}  // namespace
