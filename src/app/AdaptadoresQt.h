#pragma once
// Thin adapters from the platform interfaces to Qt: the window's gauge and label, message boxes as
// QMessageBox, and message pumping as QCoreApplication::processEvents.

#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include "platform/MessageBoxes.h"
#include "platform/Progress.h"

// Keeps the gauge's own maximum and position, so that a maximum of 0 reads back as 0 and shows an
// empty bar (a QProgressBar with a zero range would show a busy indicator instead).
class TBarraProgresso : public platform::IProgressGauge {
public:
    explicit TBarraProgresso(QProgressBar& Barra);
    int Max() const override { return FMax; }
    void SetMax(int value) override;
    int Position() const override { return FPosicao; }
    void SetPosition(int value) override;

private:
    void Mostra();
    QPointer<QProgressBar> FBarra;
    int FMax;
    int FPosicao;
};

// The status label (its place and size are its layout's).
class TRotuloStatus : public platform::IStatusLabel {
public:
    explicit TRotuloStatus(QLabel& Rotulo) : FRotulo(&Rotulo) {}
    QString Text() const override;
    void SetText(const QString& text) override;

private:
    QPointer<QLabel> FRotulo;
};

// Modal boxes with one OK button, over the active window.
class TCaixasMensagemQt : public platform::IMessageBoxes {
public:
    void Show(platform::MessageKind kind, const QString& text) override;
    // The same box with a check box (object name "chkNaoMostrarMais") to show no more of them.
    bool ShowRepeatable(platform::MessageKind kind, const QString& text) override;
    // A box "cxaPergunta" with one button per answer, named "btnResposta0", "btnResposta1", ... in
    // the order given.
    int Ask(platform::MessageKind kind, const QString& text, const QStringList& buttons,
            int defaultButton) override;

private:
    bool Mostra(platform::MessageKind kind, const QString& text, bool oferecerSilencio);
};

class TBombaMensagensQt : public platform::IMessagePump {
public:
    void ProcessMessages() override;
};
