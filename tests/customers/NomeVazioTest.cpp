// The check before a run judges whether a customer or a supplier would be left without a name, and so
// takes no code, by a shortcut for plain text: it must agree with the writers' own rule on every value.

#include <gtest/gtest.h>

#include <QString>

#include "customers/Cliente.h"
#include "suppliers/Fornecedor.h"
#include "valores/RegrasValor.h"

namespace {

TEST(NomeVazio, ConcordaComARegraDoNomeDeClientesEFornecedores) {
    const QString valores[] = {
        QString(),
        QStringLiteral("   "),
        QStringLiteral("\t \n"),
        QStringLiteral("Ana"),
        QStringLiteral("  Ana  "),
        QStringLiteral("\"\""),
        QStringLiteral(" \" \" "),
        QStringLiteral("''"),
        QStringLiteral(" ' "),
        QStringLiteral("D'Ávila"),
        QStringLiteral("Ção"),
        QStringLiteral("\u00A0"),
        QStringLiteral("\u0301"),
        QStringLiteral("\"Casa\" d'Água"),
        QStringLiteral("\x01"),
        QStringLiteral("~"),
    };
    for (const QString& v : valores) {
        SCOPED_TRACE(v.toStdString());
        EXPECT_EQ(regra::NomeVazio(v, QLatin1Char('"'), &TConverteCliente::NomeDestino),
                  TConversao::FTrim(TConverteCliente::NomeDestino(v)).isEmpty());
        EXPECT_EQ(regra::NomeVazio(v, QLatin1Char('\''), &TConverteFornece::NomeDestino),
                  TConversao::FTrim(TConverteFornece::NomeDestino(v)).isEmpty());
    }
}

}  // namespace
