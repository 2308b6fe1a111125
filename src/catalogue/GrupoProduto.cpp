/*
 * Writes product groups into GRUPROD one row at a time. One declared column list drives the
 * insert, the reset and the lists of origin, checked and written columns. A caller sets the code
 * and description and calls ExecutaSql, which inserts the row and returns the fields to their
 * defaults; the two day counts therefore go in as zero unless they are set before each insert.
 */
#include "catalogue/GrupoProduto.h"

#include "toolkit/ColunaDeclarada.h"

TConverteGruposProd::TConverteGruposProd(db::Connection& cBanco)
    : TConversao(cBanco),
      Registro(std::make_unique<TRegistroDestino<TConverteGruposProd>>(cBanco, QStringLiteral("GRUPROD"),
                                                                       ColunasDoComando(Declaracao(), NaInsercao))) {
    LimpaVariavel();
}

// The code is the row's number among the origin's groups; the description is the group's, in capitals.
const std::vector<ColunaDeclarada<TConverteGruposProd>>& TConverteGruposProd::Declaracao() {
    using W = TConverteGruposProd;
    using D = Declara<W>;
    static const std::vector<ColunaDeclarada<W>> colunas = {
        D::Texto("CODGRUPO", &W::FCodigo, &W::SetCodigo).Esvaziada(),
        D::Texto("DESCRICAO", &W::FDescricao, &W::SetDescricao).Esvaziada().FeitaDe({"DESCGRUP"}).Verificada().UmaLinha(),
        D::Inteiro("DIASESTMAXIMO", &W::FDiasEstoqueMaximo),
        D::Inteiro("DIASESTMINIMO", &W::FDiasEstoqueMinimo),
    };
    return colunas;
}

QStringList TConverteGruposProd::ColunasDeOrigem() { return ::ColunasDeOrigem(Declaracao()); }

std::vector<ColunaVerificada> TConverteGruposProd::ColunasVerificadas() {
    return ::ColunasVerificadas(QStringLiteral("GRUPROD"), Declaracao());
}

TConverteGruposProd::~TConverteGruposProd() = default;

// Keeps the end of the number, not its start: 7 becomes 007 and 1001 becomes 001.
void TConverteGruposProd::SetCodigo(const QString& Value) { FCodigo = StrZero(Value.right(3), 3); }

// Trimming before the cut keeps leading blanks from using up part of the 30 characters.
void TConverteGruposProd::SetDescricao(const QString& Value) { FDescricao = FTrim(Value).left(30); }

void TConverteGruposProd::LimpaVariavel() { Reinicia(*this, Declaracao()); }

void TConverteGruposProd::LimpaTabela() { PEsvaziaTabela(QStringLiteral("GRUPROD")); }

bool TConverteGruposProd::ExecutaSql() {
    Registro->Executa(*this);
    // Reached only after a successful insert; when Executa throws, the fields still hold the
    // refused row.
    LimpaVariavel();
    return true;
}

QStringList TConverteGruposProd::ColunasGravadas() {
    return NomesDasColunas(ColunasDoComando(Declaracao(), NaInsercao));
}
