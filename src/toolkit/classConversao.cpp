/*
 * Prepares the destination for loading: empties tables, switches triggers off and on, and clears
 * the index flag of a dBASE/FoxPro file. Both clearings follow one order: stop if a conference is
 * active, drop the remembered references, then delete and commit as one waiting call. They differ
 * in the statement they use and in whether an error reaches the caller. The two trigger methods
 * share one helper that works inside the caller's transaction, while the file routine touches no
 * database.
 */
#include "toolkit/classConversao.h"

#include <QFile>
#include <exception>

#include "db/DbError.h"
#include "platform/FormatSettings.h"
#include "platform/MessageBoxes.h"
#include "toolkit/CapturaConferencia.h"
#include "toolkit/RecusasDaExecucao.h"
#include "toolkit/RelatorioExecucao.h"

namespace {

// The destination triggers that writers may switch off while they load, in the order they are switched.
constexpr const char* kTriggers[] = {"PRODUTO_BI0", "MVGERAL_AD0",  "MVGERAL_AI0",
                                     "MVGERAL_AU0", "MVGERAL_BD0",  "MVGERAL_BI0",
                                     "MVGERAL_BU0", "COMPCLIE_AI0", "COMPCLIE_AU0"};

// All the triggers switch or none does: if the fourth ALTER fails, the first three are cancelled
// with it. The statement is given only DbDestino, so Transacao has to be the transaction in which
// that connection's statements run.
void SwitchTriggers(db::Connection& DbDestino, db::Transaction& Transacao, const char* state,
                    const QString& failureText) {
    db::Query QryExecuta(DbDestino);
    try {
        TPassoFamilia::PIniciaTransacao(Transacao);
        for (const char* name : kTriggers) {
            // DDL takes no parameters, so name and state go in as text, as in ALTER TRIGGER
            // PRODUTO_BI0 INACTIVE.
            QryExecuta.SetSQL(
                QStringLiteral("ALTER TRIGGER %1 %2").arg(QLatin1String(name), QLatin1String(state)));
            QryExecuta.Execute();
        }
        // Kept inside the try so that a failing commit is also shown and cancelled.
        TPassoFamilia::PConfirmaTransacao(Transacao);
    } catch (const std::exception& e) {
        DbDestino.Context().Show(platform::MessageKind::Warning, failureText + TConversao::FMensagemErro(e));
        TPassoFamilia::PCancelaTransacao(Transacao);
    }
}

}  // namespace

TConversao::TConversao(db::Connection& cBanco)
    : TConsultasReferencia(cBanco),
      QDestino(std::make_unique<db::Query>(cBanco)),
      QAuxiliar(std::make_unique<db::Query>(cBanco)),
      cnBanco(&cBanco) {}

TConversao::~TConversao() = default;

void TConversao::PEsvaziaTabela(const QString& NomeTabela) {
    if (TCapturaConferencia::Da(*cnBanco)) return;  // a conference empties nothing
    // Done before the DELETE, so the references are dropped even when the deletion then fails.
    PEsqueceReferencias(*cnBanco, NomeTabela);
    // A big table, or rows another user holds, keep the DELETE (and its commit) waiting.
    cnBanco->Context().RunWaiting(QStringLiteral("esvaziando ") + NomeTabela, [&] {
        // QAuxiliar is shared by successive calls and may still be open, so it is closed before
        // its text changes.
        QAuxiliar->Close();
        QAuxiliar->SetSQL(QStringLiteral("Delete from ") + NomeTabela);
        QAuxiliar->Execute();
        QAuxiliar->Close();
        // This commits whatever is pending in the transaction, not just the DELETE.
        QAuxiliar->SetSQL(QStringLiteral("Commit;"));
        QAuxiliar->Execute();
    });
}

void TConversao::PLimpaTabela(const QString& NomeTabela) {
    if (TCapturaConferencia::Da(*cnBanco)) return;  // a conference empties nothing
    PEsqueceReferencias(*cnBanco, NomeTabela);
    try {
        // A local statement leaves QDestino and QAuxiliar as they were, and it is already
        // destroyed when the handler below runs.
        db::Query QLimpa(*cnBanco);
        cnBanco->Context().RunWaiting(QStringLiteral("esvaziando ") + NomeTabela, [&] {
            QLimpa.SetSQL(QStringLiteral("DELETE FROM ") + NomeTabela);
            QLimpa.Execute();
            QLimpa.SetSQL(QStringLiteral("COMMIT"));
            QLimpa.Execute();
        });
    } catch (const std::exception& e) {
        // A later successful clearing does not reset this flag, so a caller that wants the result
        // of one table must set it to false first.
        ErroGravacao = true;
        IRecusasDaExecucao::NaoEsvaziada(*cnBanco, NomeTabela,
                                         QStringLiteral("Erro na Exclusão da tabela ") + NomeTabela +
                                             QStringLiteral(".\r") + TConversao::FMensagemErro(e) +
                                             QStringLiteral("\rVerifique se a tabela está em Transação."));
    }
}

void TConversao::DesativaTriggers(db::Connection& DbDestino, db::Transaction& Transacao) {
    SwitchTriggers(DbDestino, Transacao, "INACTIVE", QStringLiteral("Erro ao desativar as Triggers: "));
}

// Every trigger in the list ends active, including one that was already inactive before
// DesativaTriggers ran.
void TConversao::AtivaTriggers(db::Connection& DbDestino, db::Transaction& Transacao) {
    SwitchTriggers(DbDestino, Transacao, "ACTIVE", QStringLiteral("Erro ao ativar as Triggers: "));
}

void TConversao::PRemoveByteCDX(const QString& NomeArquivo) {
    // Byte 28 of a dBASE/FoxPro table is its flags byte; 1 means "has a structural CDX index".
    constexpr qint64 PosicaoFlag = 28;
    QFile Arquivo(NomeArquivo);
    // ExistingOnly makes a wrong path fail here; ReadWrite alone would create an empty file.
    if (!Arquivo.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                                     .arg(NomeArquivo, Arquivo.errorString())
                                     .toStdString());
    // Offsets count from zero, so a file of 28 bytes ends at offset 27 and has no flag to clear.
    if (Arquivo.size() <= PosicaoFlag) return;
    char Flag = 0;
    if (!Arquivo.seek(PosicaoFlag) || Arquivo.read(&Flag, 1) != 1)
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                     .arg(NomeArquivo, Arquivo.errorString())
                                     .toStdString());
    // Only the exact value 1 is cleared, so zeroing the byte never drops another flag, and a
    // second call changes nothing.
    if (Flag != 1) return;
    const char Zero = 0;
    // The read moved the position to 29, so the file must seek back before writing. The flush
    // brings out a write error here, where it can still be thrown, rather than when the file
    // closes.
    if (!Arquivo.seek(PosicaoFlag) || Arquivo.write(&Zero, 1) != 1 || !Arquivo.flush())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                     .arg(NomeArquivo, Arquivo.errorString())
                                     .toStdString());
}
