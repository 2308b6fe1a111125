#include "catalogue/SubGruposProdutos.h"

TConverteSubGrupo::TConverteSubGrupo(db::Connection& cBanco)
    : TConversao(cBanco), SubGrup(std::make_unique<db::Query>(cBanco)) {
    SubGrup->SetSQL(
        QStringLiteral(" insert into subgrup ( subgrup.codgrupo, subgrup.codsubgrupo, subgrup.descricao ) "
                       "values (:pCodGrupo, :pCodSubGrupo, :pDescricao ) "));
}

TConverteSubGrupo::~TConverteSubGrupo() = default;

void TConverteSubGrupo::SetCodSubGrupo(const QString& Value) { FCodSubGrupo = StrZero(Value.left(3), 3); }

void TConverteSubGrupo::SetDescricao(const QString& Value) { FDescricao = Value.left(30); }

void TConverteSubGrupo::SetCodGrupo(const QString& Value) { FCodGrupo = StrZero(Value.left(3), 3); }

void TConverteSubGrupo::GravaSubGrupo() {
    SubGrup->SetParamText(QStringLiteral("pCodGrupo"), FCodGrupo);
    SubGrup->SetParamText(QStringLiteral("pCodSubGrupo"), FCodSubGrupo);
    SubGrup->SetParamText(QStringLiteral("pDescricao"), FDescricao);
    SubGrup->Execute();
}

void TConverteSubGrupo::LimpaTabela() {
    QAuxiliar->Close();
    QAuxiliar->SetSQL(QStringLiteral("DELETE FROM SUBGRUP"));
    QAuxiliar->Execute();
    QAuxiliar->Close();
    QAuxiliar->SetSQL(QStringLiteral("COMMIT;"));
    QAuxiliar->Execute();
}
