// The Qt side of the platform interfaces: the message box the operator sees and the gauge's zero.

#include <QAbstractButton>
#include <QMessageBox>
#include <QProgressBar>

#include "AdaptadoresQt.h"
#include "Apoio.h"

namespace {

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
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        QString titulo;
        Qt::TextFormat formato = Qt::AutoText;
        int botoes = 0;
        apoio::Responde<QMessageBox>([&](QMessageBox& caixa) {
            texto = caixa.text();
            icone = caixa.icon();
            titulo = caixa.windowTitle();
            formato = caixa.textFormat();
            botoes = static_cast<int>(caixa.buttons().size());
            caixa.button(QMessageBox::Ok)->click();
        });
        TCaixasMensagemQt().Show(c.tipo, QStringLiteral("Erro na Exclusão da tabela <X>.\rmotivo\r\nfim"));
        EXPECT_EQ(texto, QStringLiteral("Erro na Exclusão da tabela <X>.\nmotivo\nfim"));
        EXPECT_EQ(icone, c.icone);
        EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(formato, Qt::PlainText);
        EXPECT_EQ(botoes, 1);
    }
}

TEST(AdaptadoresQt, GaugeReadsBackWhatWasSetAndShowsAnEmptyBarAtMaximumZero) {
    QProgressBar barra;
    TBarraProgresso g(barra);
    g.SetMax(3);
    g.AddProgress(1);
    g.AddProgress(1);
    EXPECT_EQ(barra.maximum(), 3);
    EXPECT_EQ(barra.value(), 2);
    g.SetPosition(0);
    g.SetMax(0);
    EXPECT_EQ(g.Max(), 0);
    EXPECT_EQ(g.Position(), 0);
    EXPECT_EQ(barra.value(), 0);
    EXPECT_GT(barra.maximum(), barra.minimum()) << "a zero range would show a busy indicator";
}

}  // namespace
