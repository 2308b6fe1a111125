#include "catalogue/SubGruposProdutos.h"

TConverteSubGrupo::TConverteSubGrupo(db::Connection& cBanco)
    : TConversao(cBanco),
      SubGrup(std::make_unique<TRegistroDestino<TConverteSubGrupo>>(cBanco, QStringLiteral("subgrup"),
                                                                    ColunasDestino())) {}

std::vector<CampoDestino<TConverteSubGrupo>> TConverteSubGrupo::ColunasDestino() {
    using C = Colunas<TConverteSubGrupo>;
    return {C::Texto("subgrup.codgrupo", &TConverteSubGrupo::FCodGrupo),
            C::Texto("subgrup.codsubgrupo", &TConverteSubGrupo::FCodSubGrupo),
            C::Texto("subgrup.descricao", &TConverteSubGrupo::FDescricao)};
}

TConverteSubGrupo::~TConverteSubGrupo() = default;

void TConverteSubGrupo::SetCodSubGrupo(const QString& Value) { FCodSubGrupo = StrZero(Value.left(3), 3); }

void TConverteSubGrupo::SetDescricao(const QString& Value) { FDescricao = Value.left(30); }

void TConverteSubGrupo::SetCodGrupo(const QString& Value) { FCodGrupo = StrZero(Value.left(3), 3); }

void TConverteSubGrupo::GravaSubGrupo() { SubGrup->Executa(*this); }

void TConverteSubGrupo::LimpaTabela() { PEsvaziaTabela(QStringLiteral("SUBGRUP")); }

QStringList TConverteSubGrupo::ColunasGravadas() { return NomesDasColunas(ColunasDestino()); }
