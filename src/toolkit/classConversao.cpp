#include "toolkit/classConversao.h"

#include <QFile>
#include <exception>

#include "db/DbError.h"
#include "platform/FormatSettings.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgressWait.h"
#include "toolkit/RelatorioExecucao.h"

namespace {

// The destination triggers that writers may switch off while they load, in the order they are switched.
constexpr const char* kTriggers[] = {"PRODUTO_BI0", "MVGERAL_AD0",  "MVGERAL_AI0",
                                     "MVGERAL_AU0", "MVGERAL_BD0",  "MVGERAL_BI0",
                                     "MVGERAL_BU0", "COMPCLIE_AI0", "COMPCLIE_AU0"};

void SwitchTriggers(db::Connection& DbDestino, db::Transaction& Transacao, const char* state,
                    const QString& failureText) {
    db::Query QryExecuta(DbDestino);
    try {
        TConversao::PIniciaTransacao(Transacao);
        for (const char* name : kTriggers) {
            QryExecuta.SetSQL(
                QStringLiteral("ALTER TRIGGER %1 %2").arg(QLatin1String(name), QLatin1String(state)));
            QryExecuta.Execute();
        }
        TConversao::PConfirmaTransacao(Transacao);
    } catch (const std::exception& e) {
        platform::ShowMessage(platform::MessageKind::Warning, failureText + TConversao::FMensagemErro(e));
        TConversao::PCancelaTransacao(Transacao);
    }
}

}  // namespace

QString TConversao::FMensagemErro(const std::exception& Erro) {
    if (const auto* erroBanco = dynamic_cast<const db::DbError*>(&Erro)) return erroBanco->Message();
    if (const auto* erroConversao = dynamic_cast<const platform::ConvertError*>(&Erro))
        return erroConversao->Message();
    return QString::fromUtf8(Erro.what());
}

void TConversao::PPercorreOrigem(db::Query& qryBusca, const QString& Familia, platform::IProgressGauge& Barra,
                                 platform::IStatusLabel& lblInfo,
                                 const std::function<void(int vContaRegistro)>& GravaRegistro) {
    // The server counts the rows in the same snapshot, so no row is held to learn the count; over a
    // big table that takes a while.
    int linhas = 0;
    platform::RunWaiting(QStringLiteral("contando ") + Familia + QStringLiteral(" na origem"),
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
    // The origin's next rows are read while this one is written to the destination.
    qryBusca.StartReadingAhead();
    for (int vContaRegistro = 1; !qryBusca.Eof(); ++vContaRegistro) {
        lblInfo.SetText(prefixo + QString::number(vContaRegistro) + total);
        platform::ProcessMessages();
        bool lendo = false;
        try {
            if (relatorio) relatorio->InicioRegistro(vContaRegistro);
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

void TConversao::PLeOrigem(const QString& Familia, int Registro, const std::function<void()>& Le) {
    try {
        Le();
    } catch (const db::DbError& e) {
        const QString coluna = e.Column().isEmpty() ? QString() : QStringLiteral(", coluna ") + e.Column();
        throw db::DbError(Familia + QStringLiteral(": registro ") + QString::number(Registro) +
                              QStringLiteral(" da origem") + coluna + QStringLiteral(": ") + e.Message(),
                          e.SqlCode(), e.GdsCode(), e.Operation(), e.Statement(), e.Column());
    }
}

void TConversao::PConverteFamilia(db::Query& qryBusca, const QString& Familia,
                                  const std::vector<TEsvaziamento>& Esvaziar,
                                  const std::function<void()>& Abre, platform::IProgressGauge& Barra,
                                  platform::IStatusLabel& lblInfo,
                                  const std::function<void(int vContaRegistro)>& GravaRegistro) {
    for (const TEsvaziamento& e : Esvaziar) PEsvaziaAvisando(lblInfo, e.Tabela, e.Limpa);
    PLeOrigem(Familia, 1, Abre);
    PPercorreOrigem(qryBusca, Familia, Barra, lblInfo, GravaRegistro);
}

TConversao::TConversao(db::Connection& cBanco)
    : TConsultasReferencia(cBanco),
      QDestino(std::make_unique<db::Query>(cBanco)),
      QAuxiliar(std::make_unique<db::Query>(cBanco)),
      cnBanco(&cBanco) {}

TConversao::~TConversao() = default;

// A run starts and ends here: the lookups' remembered codes belong to one run only, since between
// runs anyone may change the destination.
void TConversao::PIniciaTransacao(db::Transaction& Transacao) {
    PEsqueceReferencias(Transacao.Database(), QString());
    if (!Transacao.Active()) Transacao.Start();
}

void TConversao::PConfirmaTransacao(db::Transaction& Transacao) {
    PEsqueceReferencias(Transacao.Database(), QString());
    // A commit after hundreds of thousands of rows may take a while.
    if (Transacao.Active())
        platform::RunWaiting(QStringLiteral("confirmando a gravação no destino"),
                             [&] { Transacao.Commit(); });
}

void TConversao::PCancelaTransacao(db::Transaction& Transacao) {
    if (Transacao.Active()) Transacao.Rollback();
}

void TConversao::PEsvaziaTabela(const QString& NomeTabela) {
    PEsqueceReferencias(*cnBanco, NomeTabela);
    // A big table, or rows another user holds, keep the DELETE (and its commit) waiting.
    platform::RunWaiting(QStringLiteral("esvaziando ") + NomeTabela, [&] {
        QAuxiliar->Close();
        QAuxiliar->SetSQL(QStringLiteral("Delete from ") + NomeTabela);
        QAuxiliar->Execute();
        QAuxiliar->Close();
        QAuxiliar->SetSQL(QStringLiteral("Commit;"));
        QAuxiliar->Execute();
    });
}

void TConversao::PLimpaTabela(const QString& NomeTabela) {
    PEsqueceReferencias(*cnBanco, NomeTabela);
    try {
        db::Query QLimpa(*cnBanco);
        platform::RunWaiting(QStringLiteral("esvaziando ") + NomeTabela, [&] {
            QLimpa.SetSQL(QStringLiteral("DELETE FROM ") + NomeTabela);
            QLimpa.Execute();
            QLimpa.SetSQL(QStringLiteral("COMMIT"));
            QLimpa.Execute();
        });
    } catch (const std::exception& e) {
        ErroGravacao = true;
        platform::ShowMessage(platform::MessageKind::Error,
                              QStringLiteral("Erro na Exclusão da tabela ") + NomeTabela +
                                  QStringLiteral(".\r") + TConversao::FMensagemErro(e) +
                                  QStringLiteral("\rVerifique se a tabela está em Transação."));
    }
}

void TConversao::PEsvaziaAvisando(platform::IStatusLabel& lblInfo, const QString& NomeTabela,
                                  const std::function<void()>& Limpa) {
    struct Restaura {
        platform::IStatusLabel& label;
        QString texto;
        ~Restaura() { label.SetText(texto); }
    } restaura{lblInfo, lblInfo.Text()};
    lblInfo.SetText(QStringLiteral("Esvaziando ") + NomeTabela + QStringLiteral("..."));
    // Painted before the statement that may wait.
    platform::ProcessMessages();
    try {
        Limpa();
    } catch (const db::DbError& e) {
        throw db::DbError(
            QStringLiteral("Ao esvaziar a tabela ") + NomeTabela + QStringLiteral(": ") + e.Message(),
            e.SqlCode(), e.GdsCode(), e.Operation(), e.Statement(), e.Column());
    }
}

void TConversao::DesativaTriggers(db::Connection& DbDestino, db::Transaction& Transacao) {
    SwitchTriggers(DbDestino, Transacao, "INACTIVE", QStringLiteral("Erro ao desativar as Triggers: "));
}

void TConversao::AtivaTriggers(db::Connection& DbDestino, db::Transaction& Transacao) {
    SwitchTriggers(DbDestino, Transacao, "ACTIVE", QStringLiteral("Erro ao ativar as Triggers: "));
}

void TConversao::PRemoveByteCDX(const QString& NomeArquivo) {
    // Byte 28 of a dBASE/FoxPro table is its flags byte; 1 means "has a structural CDX index".
    constexpr qint64 PosicaoFlag = 28;
    QFile Arquivo(NomeArquivo);
    if (!Arquivo.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                                     .arg(NomeArquivo, Arquivo.errorString())
                                     .toStdString());
    if (Arquivo.size() <= PosicaoFlag) return;
    char Flag = 0;
    if (!Arquivo.seek(PosicaoFlag) || Arquivo.read(&Flag, 1) != 1)
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                     .arg(NomeArquivo, Arquivo.errorString())
                                     .toStdString());
    if (Flag != 1) return;
    const char Zero = 0;
    if (!Arquivo.seek(PosicaoFlag) || Arquivo.write(&Zero, 1) != 1 || !Arquivo.flush())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                     .arg(NomeArquivo, Arquivo.errorString())
                                     .toStdString());
}
