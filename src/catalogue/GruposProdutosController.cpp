/*
 * Converts the first-level groups of EQGRUPO into numbered GRUPROD rows.
 * PreencheDadosGruposProdutos gives the shared family step one callback to empty the table, one to
 * open the origin query and one to write the current row through a single reused writer. Later
 * families find a group by its description, so ChaveDescricao decides which groups count as the
 * same, both in the key rule and when repeats are left out during conversion.
 */
#include "catalogue/GruposProdutosController.h"

#include <memory>

#include "catalogue/GrupoProduto.h"
#include "toolkit/PassoFamilia.h"
#include "toolkit/classConversao.h"
#include "valores/TextoValor.h"

std::vector<TLeituraOrigem> TClassPreencheDadosGruposProdutos::LeiturasOrigem() {
    // The level only chooses the rows; the code names a group to the technician when two are described
    // alike.
    return {{QStringLiteral("EQGRUPO"), TConverteGruposProd::ColunasDeOrigem() << QStringLiteral("NIVELGRUP")
                                                                                 << QStringLiteral("CODGRUP")}};
}

// FDescricaoGrupo is also what the subgroup family applies to a parent's description before
// looking its group up, so a change to that form affects both families. Control characters become
// blanks before the trailing blanks are removed, so one at the very end does not make a different
// key.
std::optional<QString> TClassPreencheDadosGruposProdutos::ChaveDescricao(const QString& DescricaoOrigem) {
    // As written: a control character is a blank there.
    const QString chave = valor::FSemBrancosAoFim(valor::FSemControle(TConversao::FDescricaoGrupo(DescricaoOrigem)));
    // A group without a key skips the repeat check in the row callback and is still written.
    if (chave.isEmpty()) return std::nullopt;
    return chave;
}

TRegraChave TClassPreencheDadosGruposProdutos::RegraChave() {
    // The level filter stands in both statements of this rule and in the select of
    // BuscaGruposProdutosBDOrigem. They must stay alike, or the check would cover other rows than
    // the conversion writes.
    return {QStringLiteral("SELECT CODGRUP, DESCGRUP FROM EQGRUPO WHERE NIVELGRUP = 1"), QStringLiteral("EQGRUPO"),
            QStringLiteral("CODGRUP"), QStringLiteral("GRUPROD.DESCRICAO"), [](const db::Query& q) {
                return ChaveDescricao(q.FieldText(QStringLiteral("DESCGRUP")));
            },
            QStringLiteral("SELECT 1 AS LIDA FROM EQGRUPO WHERE NIVELGRUP = 1")};
}

std::vector<TEscritaDestino> TClassPreencheDadosGruposProdutos::EscritasDestino() {
    return {{QStringLiteral("GRUPROD"), TConverteGruposProd::ColunasGravadas()}};
}

db::Query& TClassPreencheDadosGruposProdutos::BuscaGruposProdutosBDOrigem(db::Query& qryBusca) {
    qryBusca.SetSQL(QString());
    // The column list comes from LeiturasOrigem, so a field the row callback reads must be
    // declared there first.
    qryBusca.SetSQL(LeiturasOrigem().front().Select(QStringLiteral("WHERE EQGRUPO.NIVELGRUP = 1")));
    TPassoFamilia::PAbreOrigem(qryBusca, QStringLiteral("Grupos de produtos"));
    return qryBusca;
}

void TClassPreencheDadosGruposProdutos::PreencheDadosGruposProdutos(db::Connection& DbOrigem,
                                                                    db::Connection& DbDestino,
                                                                    platform::IProgressGauge& Barra,
                                                                    platform::IStatusLabel& lblInfo) {
    const auto ConverteGruposProdutos = std::make_unique<TConverteGruposProd>(DbDestino);
    const auto qryBusca = std::make_unique<db::Query>(DbOrigem);
    TChavesDaFamilia chaves(DbOrigem, QStringLiteral("Grupos de produtos"), QStringLiteral("GRUPROD.DESCRICAO"),
                            QStringLiteral("CODGRUP"));

    TPassoFamilia::PConverteFamilia(
        *qryBusca, QStringLiteral("Grupos de produtos"),
        {{QStringLiteral("GRUPROD"), [&] { ConverteGruposProdutos->LimpaTabela(); }}},
        [&] { BuscaGruposProdutosBDOrigem(*qryBusca); }, Barra, lblInfo,
        [&](int vContaRegistro) {
            // Converting without the repeated keys: a group described as an earlier one is left out,
            // and its subgroups and products are filed under that earlier one (each listed there).
            if (chaves.Ativa())
                if (const auto chave = ChaveDescricao(qryBusca->FieldText(QStringLiteral("DESCGRUP"))))
                    if (!chaves.Livre(*chave, qryBusca->FieldText(QStringLiteral("CODGRUP")), vContaRegistro))
                        return;
            // SetCodigo keeps the last three digits: row 12 is stored as 012, and row 1001 comes
            // out as 001, the code of row 1. A group left out as a repeat still uses up its row
            // number, which leaves a gap.
            ConverteGruposProdutos->SetCodigo(QString::number(vContaRegistro));
            ConverteGruposProdutos->SetDescricao(
                TConversao::FMaiusculo(qryBusca->FieldText(QStringLiteral("DESCGRUP"))));
            // The insert also resets the writer, so both setters must run again for the next row.
            // The day counts are not set here and go in as zero.
            ConverteGruposProdutos->ExecutaSql();
        });
}
