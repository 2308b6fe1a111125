#include "ProgressoTerminal.h"

#include <QElapsedTimer>
#include <utility>

namespace {

constexpr qint64 kIntervaloLinhaViva = 100;  // ms between redraws of the live line
constexpr qint64 kIntervaloLinhas = 2000;    // ms between progress lines when not on a terminal
constexpr qint64 kParadoMs = 1000;           // ms without a new row after which the run is waiting
constexpr int kLarguraBarra = 24;
constexpr int kLarguraBarraMinima = 10;

}  // namespace

TProgressoTerminal::TProgressoTerminal(QIODevice& Saida, bool Terminal, int Largura, Relogio Agora)
    : FSaida(Saida), FTerminal(Terminal), FLargura(Largura > 20 ? Largura : 80), FAgora(std::move(Agora)) {
    if (!FAgora) {
        auto cronometro = std::make_shared<QElapsedTimer>();
        cronometro->start();
        FAgora = [cronometro] { return cronometro->elapsed(); };
    }
}

TProgressoTerminal::~TProgressoTerminal() { Encerra(); }

qint64 TProgressoTerminal::AgoraMs() const { return FAgora(); }

void TProgressoTerminal::Escreve(const QString& texto) { FSaida.write(texto.toUtf8()); }

void TProgressoTerminal::SetMax(int value) {
    FMax = value;
    if (FTerminal) DesenhaLinhaViva(true);
}

void TProgressoTerminal::SetPosition(int value) {
    FPosicao = value;
    if (FTerminal) DesenhaLinhaViva(FMax > 0 && FPosicao >= FMax);
}

void TProgressoTerminal::SetText(const QString& text) {
    const bool comecou = FTexto.isEmpty();
    FTexto = text;
    if (FTerminal) {
        // A family's first row and its end are always drawn.
        DesenhaLinhaViva(comecou || text.isEmpty());
        return;
    }
    if (text.isEmpty()) {
        // A family ended: its last row is written if it was not.
        if (!FUltimoEscrito) Escreve(FUltimoTexto + QLatin1Char('\n'));
        FUltimoTexto.clear();
        FUltimoEscrito = true;
        FUltimaLinha = -1;
        return;
    }
    const qint64 agora = AgoraMs();
    FUltimoTexto = text;
    FUltimaMudanca = agora;
    if (FUltimaLinha < 0 || agora - FUltimaLinha >= kIntervaloLinhas) {
        // A line in the middle of a family carries the rate; the first and the last rows do not.
        const bool meio = !comecou && !FRitmo.isEmpty() && !(FMax > 0 && FPosicao + 1 >= FMax);
        Escreve(text + (meio ? QStringLiteral(" (") + FRitmo + QLatin1Char(')') : QString()) +
                QLatin1Char('\n'));
        FUltimaLinha = agora;
        FUltimoEscrito = true;
    } else {
        FUltimoEscrito = false;
    }
}

void TProgressoTerminal::MudaRitmo(const QString& texto) {
    if (texto == FRitmo) return;
    FRitmo = texto;
    if (FTerminal) {
        DesenhaLinhaViva(true);
        return;
    }
    if (texto.isEmpty()) return;
    // Rows that move write their own lines (with the rate); a text that comes while none has moved
    // for a second is a wait.
    const qint64 agora = AgoraMs();
    if (FUltimaMudanca >= 0 && agora - FUltimaMudanca < kParadoMs) return;
    if (FUltimaLinha >= 0 && agora - FUltimaLinha < kIntervaloLinhas) return;
    if (!FUltimoEscrito) {
        Escreve(FUltimoTexto + QLatin1Char('\n'));
        FUltimoEscrito = true;
    }
    Escreve(platform::ShownText(texto) + QLatin1Char('\n'));
    FUltimaLinha = agora;
}

void TProgressoTerminal::Show(platform::MessageKind, const QString& text) {
    if (FTerminal) {
        ApagaLinhaViva();
    } else if (!FUltimoEscrito) {
        // The row the message is about (a failing row keeps its text on the label).
        Escreve(FUltimoTexto + QLatin1Char('\n'));
        FUltimoEscrito = true;
    }
    Escreve(platform::ShownText(text) + QLatin1Char('\n'));
    if (FTerminal) DesenhaLinhaViva(true);
}

void TProgressoTerminal::Encerra() {
    if (FTerminal) ApagaLinhaViva();
}

void TProgressoTerminal::ApagaLinhaViva() {
    if (!FLinhaVivaNaTela) return;
    Escreve(QStringLiteral("\r\x1b[K"));
    FLinhaVivaNaTela = false;
}

void TProgressoTerminal::DesenhaLinhaViva(bool forcar) {
    const qint64 agora = AgoraMs();
    if (!forcar && FUltimoDesenho >= 0 && agora - FUltimoDesenho < kIntervaloLinhaViva) return;
    FUltimoDesenho = agora;
    if (FTexto.isEmpty() && FMax <= 0 && FRitmo.isEmpty()) {
        ApagaLinhaViva();
        return;
    }
    const int percentual = FMax > 0 ? static_cast<int>(qBound(0LL, FPosicao * 100LL / FMax, 100LL)) : 0;
    // The rate after the bar keeps what fits beside a bar of minimum width.
    QString ritmo = FRitmo.isEmpty() ? QString() : QLatin1Char(' ') + FRitmo;
    ritmo.truncate(qMax(0, FLargura - 1 - (kLarguraBarraMinima + 7) - 1));
    const int larguraRitmo = static_cast<int>(ritmo.size());
    // The bar gives way to the text down to a minimum width.
    const int larguraBarra =
        qBound(kLarguraBarraMinima, FLargura - 1 - 9 - static_cast<int>(FTexto.size()) - larguraRitmo,
               kLarguraBarra);
    const int cheios = percentual * larguraBarra / 100;
    const QString barra = QLatin1Char('[') + QString(cheios, QLatin1Char('#')) +
                          QString(larguraBarra - cheios, QLatin1Char('.')) + QLatin1Char(']') +
                          QStringLiteral(" %1%").arg(percentual, 3);
    // The text is shortened so that the line never wraps.
    const int espacoTexto = FLargura - 1 - static_cast<int>(barra.size()) - 1 - larguraRitmo;
    QString texto = FTexto;
    if (texto.size() > espacoTexto) texto = texto.left(qMax(0, espacoTexto));
    Escreve(QStringLiteral("\r") + texto + QLatin1Char(' ') + barra + ritmo + QStringLiteral("\x1b[K"));
    FLinhaVivaNaTela = true;
}
