// Counts as the technician reads them: thousands marked, the noun agreeing with the number.

#include <gtest/gtest.h>

#include "platform/Contagens.h"

namespace {

// The point is counted from the right and never comes first: 999 stays whole, 1234567 becomes
// "1.234.567", and the sign stays outside the groups in "-1.234". Of the counts here only 1 takes
// the singular; 0 takes the plural.
TEST(Contagens, MilharesSeparadosPorPontoESubstantivoNoNumeroCerto) {
    const struct {
        qint64 n;
        const char* milhares;
        const char* registros;
    } casos[] = {
        {0, "0", "0 registros"},
        {1, "1", "1 registro"},
        {2, "2", "2 registros"},
        {999, "999", "999 registros"},
        {1000, "1.000", "1.000 registros"},
        {1234, "1.234", "1.234 registros"},
        {1234567, "1.234.567", "1.234.567 registros"},
        {-1234, "-1.234", "-1.234 registros"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(platform::Milhares(c.n), QString::fromUtf8(c.milhares)) << c.n;
        EXPECT_EQ(platform::Registros(c.n), QString::fromUtf8(c.registros)) << c.n;
    }
    // The caller gives both forms in full because adjective and noun change together. 1 picks the
    // first form, 3000 the second, with its thousands marked as in Milhares.
    EXPECT_EQ(platform::Contagem(1, QStringLiteral("valor cortado"), QStringLiteral("valores cortados")),
              QStringLiteral("1 valor cortado"));
    EXPECT_EQ(platform::Contagem(3000, QStringLiteral("valor cortado"), QStringLiteral("valores cortados")),
              QStringLiteral("3.000 valores cortados"));
}

}  // namespace
