/*
 * Holds one COMPPROD row in fields and inserts it on request. A single column table, Declaracao,
 * feeds the insert, the initial values and the list of column names, so a column added there
 * reaches all three.
 */
#include "products/CompProd.h"

#include <vector>

#include "toolkit/ColunaDeclarada.h"
#include "toolkit/RegistroDestino.h"

using W = TConverteCompProd;

// Every COMPPROD column, in the insert's order; the product writer sets them.
const std::vector<ColunaDeclarada<W>>& TConverteCompProd::Declaracao() {
    using D = Declara<W>;
    static const std::vector<ColunaDeclarada<W>> colunas = {
        D::Texto("codprod", &W::FCodProd, &W::SetCodProd),
        D::Texto("codempresa", &W::FCodEmpresa, &W::SetCodEmpresa).Inicial("00"),
        D::Texto("codgrade", &W::FCodGrade, &W::SetCodGrade).Inicial("0000"),
        D::Numero("estoque", &W::FEstoque),
        D::Numero("estoqueDisponivel", &W::FEstoqueDisp),
        D::Numero("estminimo", &W::FEstMinimo),
        D::Numero("estmaximo", &W::FEstMaximo),
        D::Numero("precomedio", &W::FPrecoMedio),
        D::Numero("precocusto", &W::FPrecoCusto),
        D::Numero("preconf", &W::FPrecoNF),
    };
    return colunas;
}

TConverteCompProd::TConverteCompProd(db::Connection& cBanco)
    : TConversao(cBanco),
      FInsercao(std::make_unique<TRegistroDestino<W>>(
          cBanco, QStringLiteral("compprod"),
          ColunasDoComando(Declaracao(), NaInsercao))) {
    // The company and grade defaults stand in the column table, not in the class, so they must be
    // applied here before the first row.
    LimpaVariavel();
}

// Defined here because the header only forward-declares TRegistroDestino, and unique_ptr needs the
// complete type to delete it.
TConverteCompProd::~TConverteCompProd() = default;

void TConverteCompProd::SetCodProd(const QString& Value) { FCodProd = StrZero(Value, 6); }

void TConverteCompProd::LimpaVariavel() { Reinicia(*this, Declaracao()); }

void TConverteCompProd::LimpaTabela() { PEsvaziaTabela(QStringLiteral("COMPPROD")); }

// Leaves the fields alone, unlike TConverteProduto::ExecutaSql, which clears them. The result is
// always true, so a failure can reach the caller only as an exception.
bool TConverteCompProd::ExecutaSql() {
    FInsercao->Executa(*this);
    return true;
}

QStringList TConverteCompProd::ColunasGravadas() {
    return NomesDasColunas(ColunasDoComando(Declaracao(), NaInsercao));
}
