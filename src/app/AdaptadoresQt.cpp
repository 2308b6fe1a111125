#include "AdaptadoresQt.h"

#include <QApplication>
#include <QMessageBox>

TBarraProgresso::TBarraProgresso(QProgressBar& Barra)
    : FBarra(&Barra), FMax(Barra.maximum()), FPosicao(Barra.value()) {}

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
    FRotulo->adjustSize();
}

void TCaixasMensagemQt::Show(platform::MessageKind kind, const QString& text) {
    QWidget* pai = QApplication::activeWindow();
    switch (kind) {
        case platform::MessageKind::Warning:
            QMessageBox::warning(pai, QStringLiteral("Aviso"), text);
            break;
        case platform::MessageKind::Error:
            QMessageBox::critical(pai, QStringLiteral("Erro"), text);
            break;
        case platform::MessageKind::Information:
            QMessageBox::information(pai, QStringLiteral("Informação"), text);
            break;
    }
}

void TBombaMensagensQt::ProcessMessages() { QCoreApplication::processEvents(); }
