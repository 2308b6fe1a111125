/*
 * Writes PRODUTODETALHE rows from fields that hold one row at a time. A single declaration ties
 * each column name to its field and feeds the insert, the update, the reset and the list of
 * written columns, so the four stay in step. The caller sets the code and the values, then runs
 * the insert or the update, which reads the fields straight from this object.
 */
#include "products/ProdutoDetalhe.h"

#include <vector>

#include "toolkit/ColunaDeclarada.h"
#include "toolkit/RegistroDestino.h"

using W = TConverteProdutoDetalhe;

// The destination rows of the writer's statements.
struct TConverteProdutoDetalhe::Tabela {
    // Every PRODUTODETALHE column, in the order both statements name them; the code only in the
    // insert (the update finds its row by it).
    static const std::vector<ColunaDeclarada<W>>& Declaracao();
    static std::vector<CampoDestino<W>> ColunasDaAtualizacao();
};

const std::vector<ColunaDeclarada<W>>& TConverteProdutoDetalhe::Tabela::Declaracao() {
    using D = Declara<W>;
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. Name and field are paired by member pointer; the order of the fields in the class
    // does not matter.
    static const std::vector<ColunaDeclarada<W>> colunas = {
        D::Texto("CODPROD", &W::FCODPROD).SoNaInsercao(),
        D::Texto("CONTROLERECEITUARIO", &W::FCONTROLERECEITUARIO),
        D::Texto("CODIGOATIVIDADE", &W::FCODIGOATIVIDADE),
        D::Texto("CODIGOLISTASERVICO", &W::FCODIGOLISTASERVICO),
        D::Texto("ESPELHOMERCSERV", &W::FESPELHOMERCSERV),
        D::Texto("IMPORTADOPORTOSEGURO", &W::FIMPORTADOPORTOSEGURO),
        D::Inteiro("CODPROMOCAO", &W::FCODPROMOCAO),
        D::Numero("ALIQPIS", &W::FALIQPIS),
        D::Texto("PIS_CST", &W::FPIS_CST),
        D::Texto("PISENT_CST", &W::FPISENT_CST),
        D::Inteiro("PIS_ST", &W::FPIS_ST),
        D::Numero("ALIQCOFINS", &W::FALIQCOFINS),
        D::Numero("ALIQPISENT", &W::FALIQPISENT),
        D::Numero("ALIQCOFINSENT", &W::FALIQCOFINSENT),
        D::Texto("COFINS_CST", &W::FCOFINS_CST),
        D::Texto("COFINSENT_CST", &W::FCOFINSENT_CST),
        D::Inteiro("COFINS_ST", &W::FCOFINS_ST),
        D::Texto("CODCSOSN", &W::FCODCSOSN),
        D::Numero("PRECOMAXVENDA", &W::FPRECOMAXVENDA),
        D::Inteiro("PONTOBONUS", &W::FPONTOBONUS),
    };
    return colunas;
}

std::vector<CampoDestino<W>> TConverteProdutoDetalhe::Tabela::ColunasDaAtualizacao() {
    std::vector<CampoDestino<W>> colunas = ColunasDoComando(Declaracao(), NaAtualizacao);
    // SoNaInsercao kept CODPROD out of the list above, so it comes back here as the key that finds
    // the row, after the nineteen columns to change.
    colunas.push_back(Colunas<W>::Chave("CODPROD", &W::FCODPROD));
    return colunas;
}

TConverteProdutoDetalhe::TConverteProdutoDetalhe(db::Connection& cBanco)
    : TConversao(cBanco),
      FInsercao(std::make_unique<TRegistroDestino<W>>(cBanco, QStringLiteral("PRODUTODETALHE"),
                                                      ColunasDoComando(Tabela::Declaracao(), NaInsercao))),
      FAtualizacao(std::make_unique<TRegistroDestino<W>>(cBanco, QStringLiteral("PRODUTODETALHE"),
                                                         Tabela::ColunasDaAtualizacao(),
                                                         ComandoDestino::Atualizacao)) {
    LimpaVariavel();
}

// Defined here because the header only forward-declares TRegistroDestino, and destroying the
// unique_ptr members needs the complete type.
TConverteProdutoDetalhe::~TConverteProdutoDetalhe() = default;

void TConverteProdutoDetalhe::LimpaVariavel() { Reinicia(*this, Tabela::Declaracao()); }

void TConverteProdutoDetalhe::LimpaTabela() { PEsvaziaTabela(QStringLiteral("PRODUTODETALHE")); }

bool TConverteProdutoDetalhe::ExecutaSql() {
    FInsercao->Executa(*this);
    // Skipped when Executa raises: the rejected row's values then stay in the fields.
    LimpaVariavel();
    return true;
}

bool TConverteProdutoDetalhe::AtualizaProdutoDetalhe() {
    FAtualizacao->Executa(*this);
    LimpaVariavel();
    return true;
}

QStringList TConverteProdutoDetalhe::ColunasGravadas() {
    return NomesDasColunas(ColunasDoComando(Tabela::Declaracao(), NaInsercao));
}
