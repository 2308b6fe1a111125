/*
 * Puts progress, status text, message boxes and event handling of the platform interfaces onto Qt
 * widgets. The gauge and the label only point to widgets owned elsewhere, through pointers that
 * turn null when the widget is destroyed, so a late call draws nothing. The gauge's setters store
 * the value first and then redraw from the stored pair. Both plain message calls end in one
 * routine, while questions build a box of their own. Boxes block the caller until they are closed.
 */
#include "AdaptadoresQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <memory>
#include <vector>

TBarraProgresso::TBarraProgresso(QProgressBar& Barra)
    // A QProgressBar that was never set reads -1.
    : FBarra(&Barra), FMax(Barra.maximum()), FPosicao(qMax(Barra.value(), Barra.minimum())) {}

// The value is stored as given and limited only when drawn, so maximum and position may be set in
// either order: position 50 under a maximum of 10 shows as 50 once the maximum becomes 100.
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
    // The range goes first because QProgressBar ignores a value outside its current range. A
    // position of 250 with a maximum of 200 is drawn as 200.
    FBarra->setRange(0, qMax(FMax, 1));
    FBarra->setValue(qBound(0, FPosicao, qMax(FMax, 1)));
}

QString TRotuloStatus::Text() const { return FRotulo ? FRotulo->text() : QString(); }

void TRotuloStatus::SetText(const QString& text) {
    if (!FRotulo) return;
    FRotulo->setText(text);
}

void TCaixasMensagemQt::Show(platform::MessageKind kind, const QString& text) { Mostra(kind, text, false); }

bool TCaixasMensagemQt::ShowRepeatable(platform::MessageKind kind, const QString& text) {
    return Mostra(kind, text, true);
}

namespace {

QMessageBox::Icon Icone(platform::MessageKind kind) {
    if (kind == platform::MessageKind::Warning) return QMessageBox::Warning;
    if (kind == platform::MessageKind::Error) return QMessageBox::Critical;
    return QMessageBox::Information;
}

}  // namespace

int TCaixasMensagemQt::Ask(platform::MessageKind kind, const QString& text, const QStringList& buttons,
                           int defaultButton) {
    QMessageBox caixa(Icone(kind), QStringLiteral("Conversor Kelvora"), platform::ShownText(text),
                      QMessageBox::NoButton, QApplication::activeWindow());
    caixa.setObjectName(QStringLiteral("cxaPergunta"));
    caixa.setTextFormat(Qt::PlainText);
    std::vector<QPushButton*> botoes;
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton* b = caixa.addButton(buttons[i], QMessageBox::ActionRole);
        b->setObjectName(QStringLiteral("btnResposta%1").arg(i));
        botoes.push_back(b);
    }
    // An index out of range, such as -1, leaves the box without a chosen default or escape button.
    // Otherwise Esc or closing the box counts as the default answer.
    if (defaultButton >= 0 && defaultButton < buttons.size()) {
        caixa.setDefaultButton(botoes[static_cast<size_t>(defaultButton)]);
        caixa.setEscapeButton(botoes[static_cast<size_t>(defaultButton)]);
    }
    caixa.exec();
    // Buttons are matched by pointer, so two answers with the same caption still give different
    // indexes.
    for (size_t i = 0; i < botoes.size(); ++i)
        if (caixa.clickedButton() == botoes[i]) return static_cast<int>(i);
    return defaultButton;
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
    // Only a box that was given the check box can return true; it is read while the box, its
    // owner, still exists.
    return caixa.checkBox() != nullptr && caixa.checkBox()->isChecked();
}

// Pending user input is handled too, so slots of the window can run before this returns to its
// caller.
void TBombaMensagensQt::ProcessMessages() { QCoreApplication::processEvents(); }
