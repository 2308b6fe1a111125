#pragma once
// TFalhasDaExecucao: what a family goes on after (a refused row, a failing lookup, a table that could
// not be emptied). While a run's families work it is the run's sink of refusals on both connections
// (IRecusasDaExecucao) and stands in front of the run's own boxes (the boxes of the run's context): it
// counts every refused row, warning and table for the closing message, lists each refused row in the
// run's report, and limits how many boxes are shown.
// The run's own closing box is shown past it.
//
// In the window each box offers to show no more of that family's errors in this run; without a window
// a family's first boxes are written and after them only a count now and then and a summary at the
// family's end. Either way every box is counted.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/MessageBoxes.h"
#include "toolkit/RecusasDaExecucao.h"
#include "toolkit/RelatorioExecucao.h"

class TFalhasDaExecucao final : public platform::IMessageBoxes, public IRecusasDaExecucao {
public:
    // Milliseconds from any fixed start.
    using Relogio = std::function<qint64()>;

    // Destino shows what passes (not owned, must outlive this; nullptr: the default boxes on standard
    // error).
    explicit TFalhasDaExecucao(platform::IMessageBoxes* Destino);

    // Without a window: after LinhasPorFamilia boxes of one family, only a count at most every
    // IntervaloMs and a summary when the family ends. Off (0) by default.
    void LimitaLinhas(int LinhasPorFamilia, qint64 IntervaloMs, Relogio Agora);
    // The run's report (not owned; null: none), which names the origin row a refused write was on.
    void UsaRelatorio(TRelatorioExecucao* Relatorio) { FRelatorio = Relatorio; }

    // The family whose boxes come next (its name as the operator reads it) and the origin column that
    // names its rows (for the box of a refused row).
    void IniciaFamilia(const QString& Nome, const QString& CampoChave = QString());
    // The family ended, normally or not: the summary of what was not shown.
    void EncerraFamilia();

    // A row the family could not write: counted, listed in the report with its reason and column, and
    // shown as the row the report names (TextoRegistroRecusado) or, outside the origin's rows, as the
    // family's own box.
    void RegistroRecusado(const RecusaRegistro& Recusa) override;
    // Counted once per table, its box shown.
    void TabelaNaoEsvaziada(const QString& Tabela, const QString& Caixa) override;
    // A warning box is counted as a warning. An error box that comes as text only (no family of the run
    // shows one) is counted as a refused row whose reason is the whole text.
    void Show(platform::MessageKind kind, const QString& text) override;

    bool HouveFalhas() const;
    // "Conversão concluída com erros: " followed by the counts and the file that lists every row not
    // written (ArquivoOcorrencias; without one, the report's first few).
    QString TextoConclusao(const QString& ArquivoOcorrencias = QString()) const;
    // The box of one row the family could not write: family, origin row and key, the column when the
    // destination named it, the reason, and that the run goes on.
    static QString TextoRegistroRecusado(const QString& Familia, const QString& CampoChave,
                                         const OcorrenciaRelatorio& o);

    // What was counted for one family.
    struct Contagem {
        QString Familia;
        int RegistrosNaoGravados = 0;  // error boxes: a row the family could not write
        int Avisos = 0;                // warning boxes: a lookup that failed
        int Mostradas = 0;
        int Ocultas = 0;
        bool Silenciada = false;
        qint64 UltimaContagem = -1;
    };
    const std::vector<Contagem>& Contagens() const { return FContagens; }
    // Tables that a clearing could not empty, in order.
    const QStringList& TabelasNaoEsvaziadas() const { return FTabelas; }

private:
    void Repassa(platform::MessageKind kind, const QString& text);
    // Shows the box, or counts it when the family's boxes are silenced or past their lines.
    void Mostra(Contagem& c, platform::MessageKind kind, const QString& text);
    Contagem& Atual();

    platform::IMessageBoxes* FDestino;
    int FLinhasPorFamilia = 0;
    qint64 FIntervaloMs = 0;
    Relogio FAgora;
    std::vector<Contagem> FContagens;
    bool FEmFamilia = false;
    QString FCampoChave;
    QStringList FTabelas;
    TRelatorioExecucao* FRelatorio = nullptr;
};
