#include "products/ProdutoDetalhe.h"

#include <vector>

#include "toolkit/RegistroDestino.h"

using W = TConverteProdutoDetalhe;
using C = Colunas<TConverteProdutoDetalhe>;

// The destination rows of the writer's statements.
struct TConverteProdutoDetalhe::Tabela {
    // Every column but the key, in the order both statements name them.
    static std::vector<CampoDestino<W>> ColunasDoDetalhe();
    static std::vector<CampoDestino<W>> ColunasDaInsercao();
    static std::vector<CampoDestino<W>> ColunasDaAtualizacao();
};

std::vector<CampoDestino<W>> TConverteProdutoDetalhe::Tabela::ColunasDoDetalhe() {
    return {C::Texto("CONTROLERECEITUARIO", &W::FCONTROLERECEITUARIO),
            C::Texto("CODIGOATIVIDADE", &W::FCODIGOATIVIDADE),
            C::Texto("CODIGOLISTASERVICO", &W::FCODIGOLISTASERVICO),
            C::Texto("ESPELHOMERCSERV", &W::FESPELHOMERCSERV),
            C::Texto("IMPORTADOPORTOSEGURO", &W::FIMPORTADOPORTOSEGURO),
            C::Inteiro("CODPROMOCAO", &W::FCODPROMOCAO),
            C::Numero("ALIQPIS", &W::FALIQPIS),
            C::Texto("PIS_CST", &W::FPIS_CST),
            C::Texto("PISENT_CST", &W::FPISENT_CST),
            C::Inteiro("PIS_ST", &W::FPIS_ST),
            C::Numero("ALIQCOFINS", &W::FALIQCOFINS),
            C::Numero("ALIQPISENT", &W::FALIQPISENT),
            C::Numero("ALIQCOFINSENT", &W::FALIQCOFINSENT),
            C::Texto("COFINS_CST", &W::FCOFINS_CST),
            C::Texto("COFINSENT_CST", &W::FCOFINSENT_CST),
            C::Inteiro("COFINS_ST", &W::FCOFINS_ST),
            C::Texto("CODCSOSN", &W::FCODCSOSN),
            C::Numero("PRECOMAXVENDA", &W::FPRECOMAXVENDA),
            C::Inteiro("PONTOBONUS", &W::FPONTOBONUS)};
}

std::vector<CampoDestino<W>> TConverteProdutoDetalhe::Tabela::ColunasDaInsercao() {
    std::vector<CampoDestino<W>> colunas = ColunasDoDetalhe();
    colunas.insert(colunas.begin(), C::Texto("CODPROD", &W::FCODPROD));
    return colunas;
}

std::vector<CampoDestino<W>> TConverteProdutoDetalhe::Tabela::ColunasDaAtualizacao() {
    std::vector<CampoDestino<W>> colunas = ColunasDoDetalhe();
    colunas.push_back(C::Chave("CODPROD", &W::FCODPROD));
    return colunas;
}

TConverteProdutoDetalhe::TConverteProdutoDetalhe(db::Connection& cBanco)
    : TConversao(cBanco),
      FInsercao(std::make_unique<TRegistroDestino<W>>(cBanco, QStringLiteral("PRODUTODETALHE"),
                                                      Tabela::ColunasDaInsercao())),
      FAtualizacao(std::make_unique<TRegistroDestino<W>>(cBanco, QStringLiteral("PRODUTODETALHE"),
                                                         Tabela::ColunasDaAtualizacao(),
                                                         ComandoDestino::Atualizacao)) {
    LimpaVariavel();
}

TConverteProdutoDetalhe::~TConverteProdutoDetalhe() = default;

void TConverteProdutoDetalhe::LimpaVariavel() {
    for (QString W::*Campo :
         {&W::FCODPROD, &W::FCONTROLERECEITUARIO, &W::FCODIGOATIVIDADE, &W::FCODIGOLISTASERVICO,
          &W::FESPELHOMERCSERV, &W::FIMPORTADOPORTOSEGURO, &W::FPIS_CST, &W::FPISENT_CST, &W::FCOFINS_CST,
          &W::FCOFINSENT_CST, &W::FCODCSOSN})
        (this->*Campo).clear();
    for (double W::*Campo :
         {&W::FALIQPIS, &W::FALIQCOFINS, &W::FPRECOMAXVENDA, &W::FALIQPISENT, &W::FALIQCOFINSENT})
        this->*Campo = 0;
    FCODPROMOCAO = FPIS_ST = FCOFINS_ST = FPONTOBONUS = 0;
}

void TConverteProdutoDetalhe::LimpaTabela() { PEsvaziaTabela(QStringLiteral("PRODUTODETALHE")); }

bool TConverteProdutoDetalhe::ExecutaSql() {
    FInsercao->Executa(*this);
    LimpaVariavel();
    return true;
}

bool TConverteProdutoDetalhe::AtualizaProdutoDetalhe() {
    FAtualizacao->Executa(*this);
    LimpaVariavel();
    return true;
}

QStringList TConverteProdutoDetalhe::ColunasGravadas() { return NomesDasColunas(Tabela::ColunasDaInsercao()); }
