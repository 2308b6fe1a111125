// The Qt side of the platform interfaces: the message box the operator sees and the gauge's zero.

#include <QAbstractButton>
#include <QBuffer>
#include <QMessageBox>
#include <QProgressBar>

#include "AdaptadoresQt.h"
#include "Apoio.h"
#include "ProgressoTerminal.h"

namespace {

// Checks the message box and the progress gauge through the real Qt widgets. Since a shown box
// blocks its caller, each box test first queues an answer that reads the open box and presses Ok,
// then calls Show and compares what was read. The gauge test drives the adapter and reads both it
// and the bar beneath.
TEST(AdaptadoresQt, BoxesShowPlainTextWithOneOkButtonAndTheKindsIconAndTitle) {
    const struct {
        platform::MessageKind tipo;
        QMessageBox::Icon icone;
        const char* titulo;
    } casos[] = {{platform::MessageKind::Warning, QMessageBox::Warning, "Aviso"},
                 {platform::MessageKind::Error, QMessageBox::Critical, "Erro"},
                 {platform::MessageKind::Information, QMessageBox::Information, "Informação"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        QString texto;
        // These starting values match no expected result, so a box that was never read fails the
        // checks.
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        QString titulo;
        Qt::TextFormat formato = Qt::AutoText;
        int botoes = 0;
        // Must be queued before Show, which does not return until the box is closed; the timer
        // fires inside the box's own loop.
        apoio::Responde<QMessageBox>([&](QMessageBox& caixa) {
            texto = caixa.text();
            icone = caixa.icon();
            titulo = caixa.windowTitle();
            formato = caixa.textFormat();
            botoes = static_cast<int>(caixa.buttons().size());
            caixa.button(QMessageBox::Ok)->click();
        });
        // A lone \r and the pair \r\n must each become one \n, and <X> must survive as text rather
        // than be taken for a tag.
        TCaixasMensagemQt().Show(c.tipo, QStringLiteral("Erro na Exclusão da tabela <X>.\rmotivo\r\nfim"));
        EXPECT_EQ(texto, QStringLiteral("Erro na Exclusão da tabela <X>.\nmotivo\nfim"));
        EXPECT_EQ(icone, c.icone);
        EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(formato, Qt::PlainText);
        EXPECT_EQ(botoes, 1);
    }
}

// The box shows a stored value's control characters as the terminal does, by code point; a character
// outside the basic plane is one character, and half of one is named, not shown broken.
TEST(AdaptadoresQt, BoxesShowControlCharactersAsCodePointsAsTheTerminalDoes) {
    const QString riso = QString::fromUcs4(U"\U0001F600", 1);
    // The first half of the surrogate pair that encodes U+1F600, here without its second half.
    const QString meio = QString(QChar(0xD83D));
    const QString texto = QStringLiteral("Sino\u0007 C1\u0081 tab\t ") + riso + QStringLiteral(" meio ") +
                          meio + QStringLiteral("\rfim");
    QString mostrado;
    apoio::Responde<QMessageBox>([&](QMessageBox& caixa) {
        mostrado = caixa.text();
        caixa.button(QMessageBox::Ok)->click();
    });
    TCaixasMensagemQt().Show(platform::MessageKind::Error, texto);
    EXPECT_EQ(mostrado,
              QStringLiteral("SinoU+0007 C1U+0081 tabU+0009 ") + riso + QStringLiteral(" meio U+D83D\nfim"));
    // Counted in whole code points, so a pair split or escaped by halves would not be found.
    EXPECT_EQ(mostrado.toUcs4().count(U'\U0001F600'), 1);
    // The same form on the terminal.
    QBuffer saida;
    saida.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the terminal's life before the buffer is read.
        TProgressoTerminal terminal(saida, false, 80, [] { return 0; });
        terminal.Show(platform::MessageKind::Error, texto);
    }
    EXPECT_EQ(QString::fromUtf8(saida.data()), mostrado + QLatin1Char('\n'));
}

TEST(AdaptadoresQt, GaugeReadsBackWhatWasSetAndShowsAnEmptyBarAtMaximumZero) {
    QProgressBar barra;
    TBarraProgresso g(barra);
    g.SetMax(3);
    g.AddProgress(1);
    // Steps add up: 1 and 1 must read as 2.
    g.AddProgress(1);
    EXPECT_EQ(barra.maximum(), 3);
    EXPECT_EQ(barra.value(), 2);
    g.SetPosition(0);
    g.SetMax(0);
    // The gauge must report 0 although the bar's own range may not be empty.
    EXPECT_EQ(g.Max(), 0);
    EXPECT_EQ(g.Position(), 0);
    EXPECT_EQ(barra.value(), 0);
    EXPECT_GT(barra.maximum(), barra.minimum()) << "a zero range would show a busy indicator";
}

}  // namespace
