#include "AdaptadoresQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <memory>

TBarraProgresso::TBarraProgresso(QProgressBar& Barra)
    // A QProgressBar that was never set reads -1.
    : FBarra(&Barra), FMax(Barra.maximum()), FPosicao(qMax(Barra.value(), Barra.minimum())) {}

void TBarraProgresso::SetMax(int value) {
    FMax = value;
    Mostra();
}

void TBarraProgresso::SetPosition(int value) {
    FPosicao = value;
    Mostra();
}

void TBarraProgresso::Mostra() {
    if (!FBarra) return;
    FBarra->setRange(0, qMax(FMax, 1));
    FBarra->setValue(qBound(0, FPosicao, qMax(FMax, 1)));
}

QString TRotuloStatus::Text() const { return FRotulo ? FRotulo->text() : QString(); }

void TRotuloStatus::SetText(const QString& text) {
    if (!FRotulo) return;
    FRotulo->setText(text);
    if (FAjustaTamanho) FRotulo->adjustSize();
}

void TCaixasMensagemQt::Show(platform::MessageKind kind, const QString& text) { Mostra(kind, text, false); }

bool TCaixasMensagemQt::ShowRepeatable(platform::MessageKind kind, const QString& text) {
    return Mostra(kind, text, true);
}

bool TCaixasMensagemQt::Mostra(platform::MessageKind kind, const QString& text, bool oferecerSilencio) {
    QMessageBox::Icon icone = QMessageBox::Information;
    QString titulo = QStringLiteral("Informação");
    if (kind == platform::MessageKind::Warning) {
        icone = QMessageBox::Warning;
        titulo = QStringLiteral("Aviso");
    } else if (kind == platform::MessageKind::Error) {
        icone = QMessageBox::Critical;
        titulo = QStringLiteral("Erro");
    }
    // Shown as on the terminal: lines broken, control characters as code points. A server message is
    // plain text, never markup.
    QMessageBox caixa(icone, titulo, platform::ShownText(text), QMessageBox::Ok,
                      QApplication::activeWindow());
    caixa.setTextFormat(Qt::PlainText);
    if (oferecerSilencio) {
        // The box owns its check box.
        QCheckBox* naoMostrar = std::make_unique<QCheckBox>(
                                    QStringLiteral("Não mostrar mais erros desta família nesta conversão"))
                                    .release();
        naoMostrar->setObjectName(QStringLiteral("chkNaoMostrarMais"));
        caixa.setCheckBox(naoMostrar);
    }
    caixa.exec();
    return caixa.checkBox() != nullptr && caixa.checkBox()->isChecked();
}

void TBombaMensagensQt::ProcessMessages() { QCoreApplication::processEvents(); }
