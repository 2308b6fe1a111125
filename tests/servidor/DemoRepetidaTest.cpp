// The demo is a realistic store (dotted and padded fiscal codes, a city longer than its column): every
// family converted three times into the same destination ends with success each time, and the
// reference rows do not pile up.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "support/TempDatabase.h"

namespace {

TEST(DemoRepetida, TresConversoesSeguidasNoMesmoDestinoTerminamComSucesso) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QProcess gera;
    gera.start(QStringLiteral(KELVORA_GERA_DEMO), {pasta.path()});
    ASSERT_TRUE(gera.waitForFinished(300000));
    ASSERT_EQ(gera.exitCode(), 0) << gera.readAllStandardError().toStdString();
    const QString familias = QString::fromUtf8(gera.readAllStandardOutput()).trimmed();
    const QString origem = QDir(pasta.path()).filePath(QStringLiteral("origem.fdb"));
    const QString destino = QDir(pasta.path()).filePath(QStringLiteral("destino.fb"));
    const auto linhas = [&](const char* sql) { return support::CommittedColumnValues(destino, QLatin1String(sql)); };
    QStringList primeiras;
    for (int vez = 1; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        QProcess programa;
        programa.start(QStringLiteral(KELVORA_PROGRAMA),
                       {QStringLiteral("--origem"), origem, QStringLiteral("--destino"), destino,
                        QStringLiteral("--familias"), familias, QStringLiteral("--sem-backup")});
        ASSERT_TRUE(programa.waitForFinished(300000));
        const QString erros = QString::fromUtf8(programa.readAllStandardError());
        EXPECT_EQ(programa.exitCode(), 0) << erros.toStdString();
        EXPECT_TRUE(erros.contains(QStringLiteral("Conversão concluída com sucesso!"))) << erros.toStdString();
        // The demo's 20 fiscal codes, as stored: their digits. "7318.15.00" and " 73181500 " are the
        // same code written two ways, stored once: 19 rows.
        const QStringList fiscais = linhas("SELECT CODIGONCM AS L FROM CLASFISC ORDER BY CODIGONCM");
        EXPECT_EQ(fiscais.size(), 19) << fiscais.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(fiscais.contains(QLatin1String("40111000"))) << fiscais.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(fiscais.contains(QLatin1String("73181500"))) << fiscais.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(linhas("SELECT COUNT(*) AS L FROM CIDADES WHERE CIDADE STARTING WITH 'VILA BELA DA SANT'"),
                  QStringList{QStringLiteral("1")});
        const QStringList contagem = linhas(
            "SELECT (SELECT COUNT(*) FROM CIDADES) || '|' || (SELECT COUNT(*) FROM CLASFISC) || '|' || "
            "(SELECT COUNT(*) FROM GRUPROD) || '|' || (SELECT COUNT(*) FROM CADFABR) || '|' || "
            "(SELECT COUNT(*) FROM PRODUTO) AS L FROM RDB$DATABASE");
        if (vez == 1)
            primeiras = contagem;
        else
            EXPECT_EQ(contagem, primeiras);
    }
}

}  // namespace
