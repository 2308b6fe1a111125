/*
 * Writes product subgroups into SUBGRUP one row at a time, using one declared column list for the
 * insert and for the lists of origin, checked and written columns. The caller must set group code,
 * subgroup code and description before each GravaSubGrupo, because a field left unset would carry
 * the previous row's value into the next insert.
 */
#include "catalogue/SubGruposProdutos.h"

#include "toolkit/ColunaDeclarada.h"

TConverteSubGrupo::TConverteSubGrupo(db::Connection& cBanco)
    : TConversao(cBanco),
      SubGrup(std::make_unique<TRegistroDestino<TConverteSubGrupo>>(cBanco, QStringLiteral("subgrup"),
                                                                    ColunasDoComando(Declaracao(), NaInsercao))) {}

// The group is found by its parent's description, the subgroup's code is the end of the origin's code,
// the description is the subgroup's, in capitals. Nothing resets the fields.
const std::vector<ColunaDeclarada<TConverteSubGrupo>>& TConverteSubGrupo::Declaracao() {
    using W = TConverteSubGrupo;
    using D = Declara<W>;
    // Both codes come from the one origin code: for 010203 the controller looks up the parent by
    // 0102 and takes 03 as the subgroup's own part.
    static const std::vector<ColunaDeclarada<W>> colunas = {
        D::Texto("subgrup.codgrupo", &W::FCodGrupo, &W::SetCodGrupo).FeitaDe({"CODGRUP"}),
        D::Texto("subgrup.codsubgrupo", &W::FCodSubGrupo, &W::SetCodSubGrupo).FeitaDe({"CODGRUP"}),
        D::Texto("subgrup.descricao", &W::FDescricao, &W::SetDescricao).FeitaDe({"DESCGRUP"}).Verificada().UmaLinha(),
    };
    return colunas;
}

QStringList TConverteSubGrupo::ColunasDeOrigem() { return ::ColunasDeOrigem(Declaracao()); }

std::vector<ColunaVerificada> TConverteSubGrupo::ColunasVerificadas() {
    return ::ColunasVerificadas(QStringLiteral("SUBGRUP"), Declaracao());
}

TConverteSubGrupo::~TConverteSubGrupo() = default;

// The controller passes at most two characters, so 03 is stored as 003.
void TConverteSubGrupo::SetCodSubGrupo(const QString& Value) { FCodSubGrupo = StrZero(Value.left(3), 3); }

void TConverteSubGrupo::SetDescricao(const QString& Value) { FDescricao = Value.left(30); }

void TConverteSubGrupo::SetCodGrupo(const QString& Value) { FCodGrupo = StrZero(Value.left(3), 3); }

// An error from the insert passes straight to the caller, with the fields unchanged.
void TConverteSubGrupo::GravaSubGrupo() { SubGrup->Executa(*this); }

void TConverteSubGrupo::LimpaTabela() { PEsvaziaTabela(QStringLiteral("SUBGRUP")); }

QStringList TConverteSubGrupo::ColunasGravadas() {
    return NomesDasColunas(ColunasDoComando(Declaracao(), NaInsercao));
}
