#pragma once
// The run's gauge, status label and message boxes on a text stream (standard error for the run
// without a window).
//
// On a terminal the label's text and the gauge are drawn as one live line, redrawn at most ten times
// a second. Elsewhere (a pipe, a file, a log) the label's text is written as occasional lines: the
// first row of each family, then at most one line every two seconds, then its last row, so a large
// table never gives one line per row. Every message-box text is written on its own line(s).
//
// The line beside the gauge (LinhaRitmo: the rate and time left, or what the run waits for) is drawn
// after the bar on a terminal. Elsewhere it follows, in parentheses, the occasional lines written in
// the middle of a family; a text of it that comes while no row moves (a wait) is written on a line of
// its own, at most one every two seconds.

#include <QIODevice>
#include <QString>
#include <functional>

#include "platform/MessageBoxes.h"
#include "platform/Progress.h"

class TProgressoTerminal : public platform::IProgressGauge,
                           public platform::IStatusLabel,
                           public platform::IMessageBoxes {
public:
    // Milliseconds from any fixed start; tests pass their own clock.
    using Relogio = std::function<qint64()>;

    // The device must outlive this object. Largura: the terminal's width in columns.
    TProgressoTerminal(QIODevice& Saida, bool Terminal, int Largura = 80, Relogio Agora = {});
    ~TProgressoTerminal() override;
    TProgressoTerminal(const TProgressoTerminal&) = delete;
    TProgressoTerminal& operator=(const TProgressoTerminal&) = delete;

    int Max() const override { return FMax; }
    void SetMax(int value) override;
    int Position() const override { return FPosicao; }
    void SetPosition(int value) override;

    QString Text() const override { return FTexto; }
    void SetText(const QString& text) override;

    void Show(platform::MessageKind kind, const QString& text) override;

    // Leaves the terminal on a clean line (the live line is erased).
    void Encerra();

    // The line beside the gauge; lives as long as this object.
    platform::IStatusLabel& LinhaRitmo() { return FLinhaRitmo; }

private:
    class TLinhaRitmo : public platform::IStatusLabel {
    public:
        explicit TLinhaRitmo(TProgressoTerminal& Dono) : FDono(Dono) {}
        QString Text() const override { return FDono.FRitmo; }
        void SetText(const QString& text) override { FDono.MudaRitmo(text); }

    private:
        TProgressoTerminal& FDono;
    };
    void MudaRitmo(const QString& texto);

    void DesenhaLinhaViva(bool forcar);
    void ApagaLinhaViva();
    void Escreve(const QString& texto);
    qint64 AgoraMs() const;

    QIODevice& FSaida;
    bool FTerminal;
    int FLargura;
    Relogio FAgora;
    int FMax = 0;
    int FPosicao = 0;
    QString FTexto;
    bool FLinhaVivaNaTela = false;
    qint64 FUltimoDesenho = -1;
    // Line mode: the last text seen and whether it was written.
    QString FUltimoTexto;
    bool FUltimoEscrito = true;
    qint64 FUltimaLinha = -1;
    qint64 FUltimaMudanca = -1;  // line mode: when the label's text last changed
    QString FRitmo;
    TLinhaRitmo FLinhaRitmo{*this};
};
