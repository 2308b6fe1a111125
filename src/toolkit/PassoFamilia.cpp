#include "toolkit/PassoFamilia.h"

#include "db/DbError.h"
#include "toolkit/CapturaConferencia.h"
#include "toolkit/ConsultasReferencia.h"
#include "toolkit/RelatorioExecucao.h"

void TPassoFamilia::PPercorreOrigem(db::Query& qryBusca, const QString& Familia, platform::IProgressGauge& Barra,
                                 platform::IStatusLabel& lblInfo,
                                 const std::function<void(int vContaRegistro)>& GravaRegistro) {
    // The server counts the rows in the same snapshot, so no row is held to learn the count; over a
    // big table that takes a while.
    int linhas = 0;
    const platform::RunContext& ambiente = qryBusca.Database().Context();
    ambiente.RunWaiting(QStringLiteral("contando ") + Familia + QStringLiteral(" na origem"),
                        [&] { linhas = qryBusca.RecordCount(); });
    Barra.SetMax(linhas);
    const QString prefixo = QStringLiteral("Convertendo ") + Familia + QStringLiteral(" - Registro ");
    const QString total = QStringLiteral(" de ") + QString::number(Barra.Max());
    // The run's report sees every row: what it wrote, skipped or could not write.
    TRelatorioExecucao* relatorio = TRelatorioExecucao::Da(qryBusca.Database());
    const struct Origem {
        TRelatorioExecucao* relatorio;
        ~Origem() {
            if (relatorio) relatorio->EncerraOrigem();
        }
    } origem{relatorio};
    if (relatorio) relatorio->IniciaOrigem(qryBusca, Barra.Max());
    IColetorConferencia* conferencia = TCapturaConferencia::Da(qryBusca.Database());
    // The origin's next rows are read while this one is written to the destination.
    qryBusca.StartReadingAhead();
    for (int vContaRegistro = 1; !qryBusca.Eof(); ++vContaRegistro) {
        lblInfo.SetText(prefixo + QString::number(vContaRegistro) + total);
        ambiente.ProcessMessages();
        bool lendo = false;
        try {
            if (relatorio) relatorio->InicioRegistro(vContaRegistro);
            if (conferencia) conferencia->OrigemLida(vContaRegistro, qryBusca);
            GravaRegistro(vContaRegistro);
            if (relatorio) relatorio->FimRegistro();
            lendo = true;
            PLeOrigem(Familia, vContaRegistro + 1, [&qryBusca] { qryBusca.Next(); });
        } catch (...) {
            // Noted while the row is still there to name; the error goes on as it was.
            if (relatorio) relatorio->RegistroInterrompido(lendo);
            throw;
        }
        Barra.AddProgress(1);
    }
    lblInfo.SetText(QString());
    Barra.SetPosition(0);
    Barra.SetMax(0);
}

void TPassoFamilia::PAbreOrigem(db::Query& qryBusca, const QString& Familia) {
    qryBusca.Database().Context().RunWaiting(
        QStringLiteral("lendo ") + Familia + QStringLiteral(" na origem"), [&qryBusca] { qryBusca.Open(); });
}

void TPassoFamilia::PLeOrigem(const QString& Familia, int Registro, const std::function<void()>& Le) {
    try {
        Le();
    } catch (const db::DbError& e) {
        const QString coluna = e.Column().isEmpty() ? QString() : QStringLiteral(", coluna ") + e.Column();
        throw e.WithMessage(Familia + QStringLiteral(": registro ") + QString::number(Registro) +
                            QStringLiteral(" da origem") + coluna + QStringLiteral(": ") + e.Message());
    }
}

void TPassoFamilia::PConverteFamilia(db::Query& qryBusca, const QString& Familia,
                                  const std::vector<TEsvaziamento>& Esvaziar,
                                  const std::function<void()>& Abre, platform::IProgressGauge& Barra,
                                  platform::IStatusLabel& lblInfo,
                                  const std::function<void(int vContaRegistro)>& GravaRegistro) {
    for (const TEsvaziamento& e : Esvaziar)
        PEsvaziaAvisando(qryBusca.Database().Context(), lblInfo, e.Tabela, e.Limpa);
    PLeOrigem(Familia, 1, Abre);
    PPercorreOrigem(qryBusca, Familia, Barra, lblInfo, GravaRegistro);
}

// A run starts and ends here: the lookups' remembered codes belong to one run only, since between
// runs anyone may change the destination.
void TPassoFamilia::PIniciaTransacao(db::Transaction& Transacao) {
    TConsultasReferencia::PEsqueceReferencias(Transacao.Database(), QString());
    if (!Transacao.Active()) Transacao.Start();
}

void TPassoFamilia::PConfirmaTransacao(db::Transaction& Transacao) {
    TConsultasReferencia::PEsqueceReferencias(Transacao.Database(), QString());
    // A commit after hundreds of thousands of rows may take a while.
    if (Transacao.Active())
        Transacao.Database().Context().RunWaiting(QStringLiteral("confirmando a gravação no destino"),
                                                  [&] { Transacao.Commit(); });
}

void TPassoFamilia::PCancelaTransacao(db::Transaction& Transacao) {
    if (Transacao.Active()) Transacao.Rollback();
}

void TPassoFamilia::PEsvaziaAvisando(const platform::RunContext& Ambiente, platform::IStatusLabel& lblInfo,
                                     const QString& NomeTabela, const std::function<void()>& Limpa) {
    struct Restaura {
        platform::IStatusLabel& label;
        QString texto;
        ~Restaura() { label.SetText(texto); }
    } restaura{lblInfo, lblInfo.Text()};
    lblInfo.SetText(QStringLiteral("Esvaziando ") + NomeTabela + QStringLiteral("..."));
    // Painted before the statement that may wait.
    Ambiente.ProcessMessages();
    try {
        Limpa();
    } catch (const db::DbError& e) {
        throw e.WithMessage(QStringLiteral("Ao esvaziar a tabela ") + NomeTabela + QStringLiteral(": ") +
                            e.Message());
    }
}
