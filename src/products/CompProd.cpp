#include "products/CompProd.h"

#include <vector>

#include "toolkit/RegistroDestino.h"

using W = TConverteCompProd;
using C = Colunas<TConverteCompProd>;

std::vector<CampoDestino<W>> TConverteCompProd::ColunasDaLinha() {
    return {C::Texto("codprod", &W::FCodProd),           C::Texto("codempresa", &W::FCodEmpresa),
            C::Texto("codgrade", &W::FCodGrade),         C::Numero("estoque", &W::FEstoque),
            C::Numero("estoqueDisponivel", &W::FEstoqueDisp), C::Numero("estminimo", &W::FEstMinimo),
            C::Numero("estmaximo", &W::FEstMaximo),      C::Numero("precomedio", &W::FPrecoMedio),
            C::Numero("precocusto", &W::FPrecoCusto),    C::Numero("preconf", &W::FPrecoNF)};
}

TConverteCompProd::TConverteCompProd(db::Connection& cBanco)
    : TConversao(cBanco),
      FInsercao(std::make_unique<TRegistroDestino<W>>(
          cBanco, QStringLiteral("compprod"),
          ColunasDaLinha())) {
    LimpaVariavel();
}

TConverteCompProd::~TConverteCompProd() = default;

void TConverteCompProd::SetCodProd(const QString& Value) { FCodProd = StrZero(Value, 6); }

void TConverteCompProd::LimpaVariavel() {
    SetCodProd(QString());
    SetCodEmpresa(QStringLiteral("00"));
    SetCodGrade(QStringLiteral("0000"));
    SetEstoque(0);
    SetPrecoCusto(0);
}

void TConverteCompProd::LimpaTabela() { PEsvaziaTabela(QStringLiteral("COMPPROD")); }

bool TConverteCompProd::ExecutaSql() {
    FInsercao->Executa(*this);
    return true;
}

QStringList TConverteCompProd::ColunasGravadas() { return NomesDasColunas(ColunasDaLinha()); }
