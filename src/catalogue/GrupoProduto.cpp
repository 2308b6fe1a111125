#include "catalogue/GrupoProduto.h"

TConverteGruposProd::TConverteGruposProd(db::Connection& cBanco)
    : TConversao(cBanco),
      Registro(std::make_unique<TRegistroDestino<TConverteGruposProd>>(cBanco, QStringLiteral("GRUPROD"),
                                                                       ColunasDestino())) {
    LimpaVariavel();
}

std::vector<CampoDestino<TConverteGruposProd>> TConverteGruposProd::ColunasDestino() {
    using C = Colunas<TConverteGruposProd>;
    return {C::Texto("CODGRUPO", &TConverteGruposProd::FCodigo),
            C::Texto("DESCRICAO", &TConverteGruposProd::FDescricao),
            C::Inteiro("DIASESTMAXIMO", &TConverteGruposProd::FDiasEstoqueMaximo),
            C::Inteiro("DIASESTMINIMO", &TConverteGruposProd::FDiasEstoqueMinimo)};
}

TConverteGruposProd::~TConverteGruposProd() = default;

void TConverteGruposProd::SetCodigo(const QString& Value) { FCodigo = StrZero(Value.right(3), 3); }

void TConverteGruposProd::SetDescricao(const QString& Value) { FDescricao = FTrim(Value).left(30); }

void TConverteGruposProd::LimpaVariavel() {
    FCodigo.clear();
    FDescricao.clear();
    FDiasEstoqueMaximo = 0;
    FDiasEstoqueMinimo = 0;
}

void TConverteGruposProd::LimpaTabela() { PEsvaziaTabela(QStringLiteral("GRUPROD")); }

bool TConverteGruposProd::ExecutaSql() {
    Registro->Executa(*this);
    LimpaVariavel();
    return true;
}

QStringList TConverteGruposProd::ColunasGravadas() { return NomesDasColunas(ColunasDestino()); }
