/*
 * Counts what goes wrong while the families of a run work and decides which boxes reach the
 * destination sink. Refused rows, uncleared tables and plain boxes enter by three overrides, are
 * charged to the newest entry of FContagens and pass through Mostra, which forwards or hides them.
 * IniciaFamilia has to come before a family's boxes and EncerraFamilia after them, because the
 * latter writes the summary of what was hidden. The counts stay after a family ends, and
 * HouveFalhas and TextoConclusao read them for the closing message.
 */
#include "FalhasDaExecucao.h"

#include "platform/Contagens.h"
#include "toolkit/RelatorioExecucao.h"

TFalhasDaExecucao::TFalhasDaExecucao(platform::IMessageBoxes* Destino)
    : FDestino(Destino != nullptr ? Destino : &platform::StandardErrorBoxes()) {}

void TFalhasDaExecucao::LimitaLinhas(int LinhasPorFamilia, qint64 IntervaloMs, Relogio Agora) {
    FLinhasPorFamilia = LinhasPorFamilia;
    FIntervaloMs = IntervaloMs;
    FAgora = std::move(Agora);
}

// Adds a new entry even when the name was used before. The push_back may move the vector, so a
// Contagem reference taken from Atual must not be used after this call.
void TFalhasDaExecucao::IniciaFamilia(const QString& Nome, const QString& CampoChave) {
    FCampoChave = CampoChave;
    FContagens.push_back(Contagem{});
    FContagens.back().Familia = Nome;
    FEmFamilia = true;
}

TFalhasDaExecucao::Contagem& TFalhasDaExecucao::Atual() {
    // A box outside any family (none is expected) is counted under an unnamed one.
    if (!FEmFamilia) IniciaFamilia(QString());
    return FContagens.back();
}

void TFalhasDaExecucao::EncerraFamilia() {
    if (!FEmFamilia) return;
    // Cleared before the summary, so a second call returns at once and a later box opens an
    // unnamed entry instead of adding to this family.
    FEmFamilia = false;
    const Contagem& c = FContagens.back();
    // With 20 boxes shown and 5 hidden, the summary reads 25 in total and 5 not shown. A family
    // silenced through ShowRepeatable gets none.
    if (c.Ocultas > 0 && !c.Silenciada)
        Repassa(platform::MessageKind::Warning,
                QStringLiteral("%1: %2 no total, %3.")
                    .arg(c.Familia,
                         platform::Contagem(c.Mostradas + c.Ocultas, QStringLiteral("mensagem de erro"),
                                QStringLiteral("mensagens de erro")),
                         platform::Contagem(c.Ocultas, QStringLiteral("não mostrada"), QStringLiteral("não mostradas"))));
}

void TFalhasDaExecucao::Repassa(platform::MessageKind kind, const QString& text) {
    FDestino->Show(kind, text);
}

void TFalhasDaExecucao::RegistroRecusado(const RecusaRegistro& Recusa) {
    Contagem& c = Atual();
    ++c.RegistrosNaoGravados;
    // The row the family could not write is the origin row it is on: the report lists it, and the box
    // names it, so that it reads as one row refused and not as the run's end.
    if (TRelatorioExecucao* relatorio = FRelatorio) {
        const OcorrenciaRelatorio o = relatorio->Rejeitado(Recusa);
        // A number above zero means the report tied the refusal to an origin row. Otherwise, or
        // with no report set, the family's own box is shown as an error.
        if (o.Registro > 0) {
            // A warning, not an error box: the run is not over.
            Mostra(c, platform::MessageKind::Warning, TextoRegistroRecusado(c.Familia, FCampoChave, o));
            return;
        }
    }
    Mostra(c, platform::MessageKind::Error, Recusa.Caixa);
}

void TFalhasDaExecucao::TabelaNaoEsvaziada(const QString& Tabela, const QString& Caixa) {
    Contagem& c = Atual();
    // The name is listed once, but the box goes to Mostra on each call. RegistrosNaoGravados is
    // untouched, since no row was refused.
    if (!FTabelas.contains(Tabela)) FTabelas << Tabela;
    Mostra(c, platform::MessageKind::Error, Caixa);
}

void TFalhasDaExecucao::Show(platform::MessageKind kind, const QString& text) {
    if (kind == platform::MessageKind::Error) {
        RecusaRegistro r;
        r.Motivo = text;
        r.Caixa = text;
        RegistroRecusado(r);
        return;
    }
    Contagem& c = Atual();
    ++c.Avisos;
    Mostra(c, kind, text);
}

// Row 12 of Clientes with key 7 in CODIGO and column NOME gives "Clientes: o registro 12 da origem
// (CODIGO 7), coluna NOME, não foi gravado." and then the reason. Empty key or column parts are
// left out.
QString TFalhasDaExecucao::TextoRegistroRecusado(const QString& Familia, const QString& CampoChave,
                                                 const OcorrenciaRelatorio& o) {
    QString t = QStringLiteral("%1: o registro %2 da origem").arg(Familia).arg(o.Registro);
    if (!o.Chave.isEmpty())
        t += CampoChave.isEmpty() ? QStringLiteral(" (%1)").arg(o.Chave)
                                  : QStringLiteral(" (%1 %2)").arg(CampoChave, o.Chave);
    if (!o.Coluna.isEmpty()) t += QStringLiteral(", coluna ") + o.Coluna + QLatin1Char(',');
    return t + QStringLiteral(" não foi gravado. Motivo: ") + o.Motivo +
           QStringLiteral("\rA conversão continua com o próximo registro.");
}

void TFalhasDaExecucao::Mostra(Contagem& c, platform::MessageKind kind, const QString& text) {
    if (c.Silenciada) {
        ++c.Ocultas;
        return;
    }
    if (FLinhasPorFamilia > 0 && c.Mostradas >= FLinhasPorFamilia) {
        ++c.Ocultas;
        const qint64 agora = FAgora ? FAgora() : 0;
        // UltimaContagem starts at -1, so the first hidden box reports a count at once. With a
        // limit of 3 and an interval of 5000 ms, box 4 writes a count, a box 2 s later only adds
        // to Ocultas, and one 5 s later writes the new total.
        if (c.UltimaContagem < 0 || agora - c.UltimaContagem >= FIntervaloMs) {
            c.UltimaContagem = agora;
            Repassa(platform::MessageKind::Warning,
                    QStringLiteral("%1: %2 até agora.")
                        .arg(c.Familia, platform::Contagem(c.Ocultas, QStringLiteral("mensagem de erro não mostrada"),
                                               QStringLiteral("mensagens de erro não mostradas"))));
        }
        return;
    }
    ++c.Mostradas;
    if (FLinhasPorFamilia > 0) {
        Repassa(kind, text);
        return;
    }
    // The answer is kept per family, so silencing one leaves the next family's boxes visible. With
    // a line limit this is not reached and Silenciada stays false.
    c.Silenciada = FDestino->ShowRepeatable(kind, text);
}

bool TFalhasDaExecucao::HouveFalhas() const {
    // Tables are checked apart because they add to no family's counts.
    if (!FTabelas.isEmpty()) return true;
    for (const Contagem& c : FContagens)
        if (c.RegistrosNaoGravados > 0 || c.Avisos > 0) return true;
    return false;
}

// The opening words always announce errors, so call this only when HouveFalhas is true. Two
// refused rows and one warning in Clientes give "Clientes: 2 registros não gravados, 1 aviso";
// families are joined by semicolons and the tables come last.
QString TFalhasDaExecucao::TextoConclusao(const QString& ArquivoOcorrencias) const {
    QStringList partes;
    for (const Contagem& c : FContagens) {
        QStringList desta;
        if (c.RegistrosNaoGravados > 0)
            desta << platform::Contagem(c.RegistrosNaoGravados, QStringLiteral("registro não gravado"),
                            QStringLiteral("registros não gravados"));
        if (c.Avisos > 0) desta << platform::Contagem(c.Avisos, QStringLiteral("aviso"), QStringLiteral("avisos"));
        if (!desta.isEmpty())
            partes << (c.Familia.isEmpty() ? QString() : c.Familia + QStringLiteral(": ")) +
                          desta.join(QStringLiteral(", "));
    }
    if (!FTabelas.isEmpty())
        partes << (FTabelas.size() == 1 ? QStringLiteral("tabela não esvaziada: ")
                                        : QStringLiteral("tabelas não esvaziadas: ")) +
                      FTabelas.join(QStringLiteral(", "));
    // The boxes may have been silenced or cut short: the file lists every row.
    return QStringLiteral("Conversão concluída com erros: ") + partes.join(QStringLiteral("; ")) +
           (ArquivoOcorrencias.isEmpty()
                ? QStringLiteral(". O relatório da conversão lista os primeiros de cada família.")
                : QStringLiteral(". Cada registro não gravado está em ") + ArquivoOcorrencias +
                      QLatin1Char('.'));
}
