#include "catalogue/GrupoProduto.h"

TConverteGruposProd::TConverteGruposProd(db::Connection& cBanco) : TConversao(cBanco) { LimpaVariavel(); }

TConverteGruposProd::~TConverteGruposProd() = default;

void TConverteGruposProd::SetCodigo(const QString& Value) { FCodigo = StrZero(Value.right(3), 3); }

void TConverteGruposProd::SetDescricao(const QString& Value) { FDescricao = FTrim(Value).left(30); }

void TConverteGruposProd::LimpaVariavel() {
    FCodigo.clear();
    FDescricao.clear();
    FDiasEstoqueMaximo = 0;
    FDiasEstoqueMinimo = 0;
}

void TConverteGruposProd::LimpaTabela() {
    QAuxiliar->Close();
    QAuxiliar->SetSQL(QStringLiteral("Delete From GRUPROD"));
    QAuxiliar->Execute();
    QAuxiliar->Close();
    QAuxiliar->SetSQL(QStringLiteral("Commit;"));
    QAuxiliar->Execute();
}

bool TConverteGruposProd::ExecutaSql() {
    // Set on every call; the query keeps its prepared statement while the text stays the same.
    QDestino->SetSQL(
        QStringLiteral("INSERT INTO GRUPROD ( CODGRUPO, DESCRICAO, DIASESTMAXIMO, DIASESTMINIMO) "
                       "VALUES (:pCODGRUPO, :pDESCRICAO, :pDIASESTMAXIMO, :pDIASESTMINIMO) "));
    QDestino->SetParamText(QStringLiteral("pCODGRUPO"), FCodigo);
    QDestino->SetParamText(QStringLiteral("pDESCRICAO"), FDescricao);
    QDestino->SetParamInteger(QStringLiteral("pDIASESTMAXIMO"), FDiasEstoqueMaximo);
    QDestino->SetParamInteger(QStringLiteral("pDIASESTMINIMO"), FDiasEstoqueMinimo);
    QDestino->Execute();
    LimpaVariavel();
    return true;
}
