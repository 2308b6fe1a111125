#include "toolkit/classConversao.h"

#include <exception>

#include "db/DbError.h"
#include "platform/MessageBoxes.h"

namespace {

// The destination triggers that writers may switch off while they load, in the order they are switched.
constexpr const char* kTriggers[] = {"PRODUTO_BI0", "MVGERAL_AD0", "MVGERAL_AI0", "MVGERAL_AU0", "MVGERAL_BD0",
                                     "MVGERAL_BI0", "MVGERAL_BU0", "COMPCLIE_AI0", "COMPCLIE_AU0"};

// The error's own message, whatever its kind.
QString MessageOf(const std::exception& e) {
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&e)) return dbError->Message();
    return QString::fromUtf8(e.what());
}

void SwitchTriggers(db::Connection& DbDestino, db::Transaction& Transacao, const char* state,
                    const QString& failureText) {
    db::Query QryExecuta(DbDestino);
    try {
        TConversao::PIniciaTransacao(Transacao);
        for (const char* name : kTriggers) {
            QryExecuta.SetSQL(QStringLiteral("ALTER TRIGGER %1 %2").arg(QLatin1String(name), QLatin1String(state)));
            QryExecuta.Execute();
        }
        TConversao::PConfirmaTransacao(Transacao);
    } catch (const std::exception& e) {
        platform::ShowMessage(platform::MessageKind::Warning, failureText + MessageOf(e));
        TConversao::PCancelaTransacao(Transacao);
    }
}

}  // namespace

TConversao::TConversao(db::Connection& cBanco)
    : QDestino(std::make_unique<db::Query>(cBanco)), QAuxiliar(std::make_unique<db::Query>(cBanco)), cnBanco(&cBanco) {}

TConversao::~TConversao() = default;

void TConversao::PIniciaTransacao(db::Transaction& Transacao) {
    if (!Transacao.Active()) Transacao.Start();
}

void TConversao::PConfirmaTransacao(db::Transaction& Transacao) {
    if (Transacao.Active()) Transacao.Commit();
}

void TConversao::PCancelaTransacao(db::Transaction& Transacao) {
    if (Transacao.Active()) Transacao.Rollback();
}

void TConversao::PLimpaTabela(const QString& NomeTabela) {
    try {
        db::Query QLimpa(*cnBanco);
        QLimpa.SetSQL(QStringLiteral("DELETE FROM ") + NomeTabela);
        QLimpa.Execute();
        QLimpa.SetSQL(QStringLiteral("COMMIT"));
        QLimpa.Execute();
    } catch (const std::exception& e) {
        ErroGravacao = true;
        platform::ShowMessage(platform::MessageKind::Error,
                              QStringLiteral("Erro na Exclusão da tabela ") + NomeTabela + QStringLiteral(".\r") +
                                  MessageOf(e) + QStringLiteral("\rVerifique se a tabela está em Transação."));
    }
}

void TConversao::DesativaTriggers(db::Connection& DbDestino, db::Transaction& Transacao) {
    SwitchTriggers(DbDestino, Transacao, "INACTIVE", QStringLiteral("Erro ao desativar as Triggers: "));
}

void TConversao::AtivaTriggers(db::Connection& DbDestino, db::Transaction& Transacao) {
    SwitchTriggers(DbDestino, Transacao, "ACTIVE", QStringLiteral("Erro ao ativar as Triggers: "));
}
