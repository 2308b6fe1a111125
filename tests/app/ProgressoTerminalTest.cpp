// Progress and boxes on a text stream: occasional lines when not on a terminal, a live line on one.

#include <QBuffer>
#include <QStringList>

#include "Apoio.h"
#include "ProgressoTerminal.h"
#include "platform/ProgressRate.h"

namespace {

// A family loop as the controllers run it, with a clock that advances per row.
void Familia(TProgressoTerminal& p, const QString& palavras, int linhas, qint64& agora, qint64 msPorLinha) {
    p.SetMax(linhas);
    for (int i = 1; i <= linhas; ++i) {
        // Each row follows the same order: label, count, then clock. Row i is therefore announced
        // at (i - 1) * msPorLinha, and the row numbers expected by the callers depend on that.
        // palavras is substituted first, so it must hold no place marker such as %2.
        p.SetText(QStringLiteral("Convertendo %1 - Registro %2 de %3").arg(palavras).arg(i).arg(linhas));
        p.AddProgress(1);
        agora += msPorLinha;
    }
    // The closing sequence of a family: empty label, then position and maximum back to zero. It
    // must leave no line of its own off a terminal, since the callers expect nothing after the
    // last row.
    p.SetText(QString());
    p.SetPosition(0);
    p.SetMax(0);
}

// Skipping empty parts drops the piece after the final newline, but it also means a blank line in
// the output would go unnoticed. Carriage returns stay in the strings and make a comparison fail.
QStringList Linhas(const QBuffer& b) {
    return QString::fromUtf8(b.data()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(ProgressoTerminal, OffATerminalAFamilyGivesItsFirstRowAnOccasionalRowAndItsLastRow) {
    // Middle rows are due two seconds after the last one written. At 1000 ms a row, rows 1, 3, 5
    // and 7 fall at 0, 2000, 4000 and 6000. At 500 ms, rows 1, 5 and 9 fall at 0, 2000 and 4000,
    // and row 10 is written at 4500 only because it is the last. With a clock that stands still,
    // 100000 rows give two lines; a single row is both first and last and is written once.
    const struct {
        const char* caso;
        int linhas;
        qint64 msPorLinha;
        QStringList registros;  // row numbers written
    } casos[] = {
        {"rapida e grande", 100000, 0, {QStringLiteral("1"), QStringLiteral("100000")}},
        {"uma linha so", 1, 0, {QStringLiteral("1")}},
        {"lenta",
         7,
         1000,
         {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7")}},
        {"meio segundo por linha",
         10,
         500,
         {QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("9"), QStringLiteral("10")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QBuffer saida;
        saida.open(QIODevice::WriteOnly);
        qint64 agora = 0;
        // The clock is read through a reference to agora, so the test decides when time passes and
        // nothing here sleeps. agora has to be declared before p to outlive it.
        TProgressoTerminal p(saida, false, 80, [&agora] { return agora; });
        Familia(p, QStringLiteral("Fabricantes"), c.linhas, agora, c.msPorLinha);
        QStringList esperadas;
        for (const QString& n : c.registros)
            esperadas << QStringLiteral("Convertendo Fabricantes - Registro %1 de %2").arg(n).arg(c.linhas);
        EXPECT_EQ(Linhas(saida), esperadas);
    }
}

TEST(ProgressoTerminal, AMessageComesAfterTheRowItIsAboutOnLinesOfItsOwn) {
    QBuffer saida;
    saida.open(QIODevice::WriteOnly);
    qint64 agora = 0;
    TProgressoTerminal p(saida, false, 80, [&agora] { return agora; });
    p.SetMax(3);
    p.SetText(QStringLiteral("Convertendo Grupos de produtos - Registro 1 de 3"));
    // The clock has not moved and this is not the last row, so the line is held back. It appears
    // in the output only because Show writes the pending row before the message.
    p.SetText(QStringLiteral("Convertendo Grupos de produtos - Registro 2 de 3"));
    p.Show(
        platform::MessageKind::Error,
        QStringLiteral(
            "Erro na Exclusão da tabela X.\rmotivo do servidor\r\nVerifique se a tabela está em Transação."));
    EXPECT_EQ(Linhas(saida), (QStringList{QStringLiteral("Convertendo Grupos de produtos - Registro 1 de 3"),
                                          QStringLiteral("Convertendo Grupos de produtos - Registro 2 de 3"),
                                          QStringLiteral("Erro na Exclusão da tabela X."),
                                          QStringLiteral("motivo do servidor"),
                                          QStringLiteral("Verifique se a tabela está em Transação.")}));
    // The message brought two carriage returns, one alone and one before a newline. Both must end
    // up as plain line breaks.
    EXPECT_FALSE(saida.data().contains('\r'));
    // Showing a message leaves the label as it was, so a caller can still read which row was being
    // converted.
    EXPECT_EQ(p.Text(), QStringLiteral("Convertendo Grupos de produtos - Registro 2 de 3"));
}

// The engine quotes stored values in its messages: a control character among them never reaches the
// terminal raw (an escape would drive it), on a terminal or off one.
TEST(ProgressoTerminal, ControlCharactersInAMessageAreWrittenAsCodePoints) {
    // The newline keeps its role as a line break, while the escape, 0x01, DEL, 0x81 and even the
    // tab turn into U+ and four hexadecimal digits. What followed the escape, "[2J", stays as
    // harmless text, and the printable Ç passes unchanged.
    const QString mensagem =
        QStringLiteral("violation of PRIMARY or UNIQUE KEY\nProblematic key value is (\"DESCRICAO\" = 'A") +
        QChar(0x1B) + QStringLiteral("[2JB") + QChar(0x01) + QChar(0x7F) + QChar(0x81) + QChar(0x09) +
        QStringLiteral("Ç')");
    for (const bool terminal : {false, true}) {
        SCOPED_TRACE(terminal ? "terminal" : "stream");
        QBuffer saida;
        saida.open(QIODevice::WriteOnly);
        TProgressoTerminal p(saida, terminal, 80, [] { return 0; });
        p.Show(platform::MessageKind::Error, mensagem);
        // No progress was drawn before the message, so even on a terminal there is no live line to
        // erase, and one expected list serves both modes.
        EXPECT_EQ(Linhas(saida), (QStringList{QStringLiteral("violation of PRIMARY or UNIQUE KEY"),
                                              QStringLiteral("Problematic key value is (\"DESCRICAO\" = "
                                                             "'AU+001B[2JBU+0001U+007FU+0081U+0009Ç')")}));
    }
}

TEST(ProgressoTerminal, OnATerminalOneLiveLineIsRedrawnAndMessagesStartOnACleanLine) {
    QBuffer saida;
    saida.open(QIODevice::WriteOnly);
    qint64 agora = 0;
    {
        // The inner scope makes the destructor run while saida still exists, so that its final
        // bytes can be checked below.
        TProgressoTerminal p(saida, true, 100, [&agora] { return agora; });
        p.SetMax(4);
        p.SetText(QStringLiteral("Convertendo Fabricantes - Registro 1 de 4"));
        p.AddProgress(1);
        p.SetText(QStringLiteral("Convertendo Fabricantes - Registro 2 de 4"));
        agora += 200;  // redrawn at most every 100 ms
        // This redraw picks up both the label set earlier and the new count: 2 of 4 is 50%, or 12
        // of the bar's 24 cells.
        p.AddProgress(1);
        const QString tela = QString::fromUtf8(saida.data());
        EXPECT_FALSE(tela.contains(QLatin1Char('\n'))) << "progress stays on one line";
        EXPECT_TRUE(tela.endsWith(
            QStringLiteral("\r") + QStringLiteral("Convertendo Fabricantes - Registro 2 de 4 [") +
            QString(12, QLatin1Char('#')) + QString(12, QLatin1Char('.')) + QStringLiteral("]  50%\x1b[K")))
            << tela.toStdString();
        // Each redraw starts with a carriage return, so the pieces are the successive states of
        // the line. Only what precedes the escape takes up columns; without an escape, left(-1)
        // returns the whole piece. The limit is 99 for a width of 100.
        for (const QString& linha : tela.split(QLatin1Char('\r')))
            EXPECT_LE(linha.left(linha.indexOf(QStringLiteral("\x1b["))).size(), 99) << "never wraps";

        saida.buffer().clear();
        // Clearing the bytes does not move the write position; without the seek the next output
        // would land at the old offset instead of at the start.
        saida.seek(0);
        p.Show(platform::MessageKind::Information, QStringLiteral("Conversão concluída com sucesso!"));
        EXPECT_TRUE(QString::fromUtf8(saida.data())
                        .startsWith(QStringLiteral("\r\x1b[KConversão concluída com sucesso!\n")));
        saida.buffer().clear();
        saida.seek(0);
    }
    EXPECT_EQ(QString::fromUtf8(saida.data()).right(4), QStringLiteral("\r\x1b[K"))
        << "the live line is erased at the end";
}

TEST(ProgressoTerminal, ALongTextIsShortenedSoTheLiveLineNeverWraps) {
    QBuffer saida;
    saida.open(QIODevice::WriteOnly);
    TProgressoTerminal p(saida, true, 50, [] { return qint64(0); });
    p.SetMax(10);
    p.SetText(QStringLiteral("Convertendo Subgrupos de produtos - Registro 1 de 10"));
    const QString tela = QString::fromUtf8(saida.data());
    const QString ultima = tela.mid(tela.lastIndexOf(QLatin1Char('\r')) + 1);
    // The label has 52 characters and is cut to 31, because the ten-cell bar with its brackets and
    // percentage needs 18: 31 + 18 = 49.
    EXPECT_EQ(ultima, QStringLiteral("Convertendo Subgrupos de produt [..........]   0%\x1b[K"));
    EXPECT_EQ(ultima.indexOf(QStringLiteral("\x1b[")), 49) << "one column short of the width";
}

// The line beside the gauge measured on the terminal's own gauge: off a terminal the rate follows the
// lines written in the middle of a family, never its first or last row; a wait is written on lines of
// its own, at most one every two seconds.
TEST(ProgressoTerminal, OffATerminalTheRateFollowsTheMiddleLinesAndAWaitHasLinesOfItsOwn) {
    QBuffer saida;
    saida.open(QIODevice::WriteOnly);
    qint64 agora = 0;
    TProgressoTerminal p(saida, false, 80, [&agora] { return agora; });
    // The gauge passes the counts on to p and writes the rate to p's second label. Both read the
    // same clock, so line spacing and rate agree.
    platform::RateGauge ritmo(p, p.LinhaRitmo(), [&agora] { return agora; });
    ritmo.SetMax(20);
    for (int i = 1; i <= 20; ++i) {
        // Row 5 is announced at 2000 ms with four rows counted: 2 a second, and the 16 left take 8
        // s. Row 9 has eight counted, so 12 left take 6 s.
        p.SetText(QStringLiteral("Convertendo Fabricantes - Registro %1 de 20").arg(i));
        agora += 500;
        ritmo.AddProgress(1);
    }
    p.SetText(QString());
    ritmo.SetPosition(0);
    ritmo.SetMax(0);
    // A clearing that waits, as the label and the wait display see it.
    agora += 1000;
    // Less than two seconds have passed since row 20, yet this label is written at once: the
    // family was closed, so it counts as a first line.
    p.SetText(QStringLiteral("Esvaziando GRUPROD..."));
    for (qint64 esperado : {2000, 3000, 4000}) {
        // The clock moves in step with the reported wait, which is the total so far in
        // milliseconds. The 3 s report comes one second after the 2 s one and is dropped; the 4 s
        // report is written.
        agora += esperado == 2000 ? 2000 : 1000;
        ritmo.Waiting(QStringLiteral("esvaziando GRUPROD"), esperado);
    }
    ritmo.WaitEnded();
    p.SetText(QString());
    const QString fabricantes = QStringLiteral("Convertendo Fabricantes - Registro %1 de 20");
    EXPECT_EQ(
        Linhas(saida),
        (QStringList{fabricantes.arg(1), fabricantes.arg(5) + QStringLiteral(" (2 registros/s — faltam 8 s)"),
                     fabricantes.arg(9) + QStringLiteral(" (2 registros/s — faltam 6 s)"),
                     fabricantes.arg(13) + QStringLiteral(" (2 registros/s — faltam 4 s)"),
                     fabricantes.arg(17) + QStringLiteral(" (2 registros/s — faltam 2 s)"),
                     fabricantes.arg(20), QStringLiteral("Esvaziando GRUPROD..."),
                     QStringLiteral("Aguardando: esvaziando GRUPROD — 2 s"),
                     QStringLiteral("Aguardando: esvaziando GRUPROD — 4 s")}));
}

TEST(ProgressoTerminal, OnATerminalTheRateFollowsTheBarAndKeepsItsPlaceOnANarrowOne) {
    const QString rotulo = QStringLiteral("Convertendo Fabricantes - Registro 1 de 4");
    const QString ritmo = QStringLiteral("12 registros/s — faltam 1 s");
    // The rate takes 27 columns. At width 100 the whole label fits with a bar of 21 cells; at 50
    // the label shrinks to "Con" so that the line fills 49 columns; at 30 the label is gone and
    // the rate itself is cut to ten characters. The bar keeps ten cells on both narrow widths.
    const struct {
        int largura;
        QString linha;
    } casos[] = {
        {100,
         rotulo + QStringLiteral(" [") + QString(21, QLatin1Char('.')) + QStringLiteral("]   0% ") + ritmo},
        {50, QStringLiteral("Con [..........]   0% ") + ritmo},
        {30, QStringLiteral(" [..........]   0% 12 registr")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.largura);
        QBuffer saida;
        saida.open(QIODevice::WriteOnly);
        TProgressoTerminal p(saida, true, c.largura, [] { return qint64(0); });
        p.SetMax(4);
        p.SetText(rotulo);
        // The clock never moves in this test, so a new rate has to be drawn without waiting for
        // the redraw interval.
        p.LinhaRitmo().SetText(ritmo);
        EXPECT_EQ(p.LinhaRitmo().Text(), ritmo);
        const QString tela = QString::fromUtf8(saida.data());
        const QString ultima = tela.mid(tela.lastIndexOf(QLatin1Char('\r')) + 1);
        EXPECT_EQ(ultima, c.linha + QStringLiteral("\x1b[K"));
        EXPECT_LE(ultima.indexOf(QStringLiteral("\x1b[")), c.largura - 1) << "never wraps";
    }
}

}  // namespace
