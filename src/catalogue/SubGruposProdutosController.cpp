#include "catalogue/SubGruposProdutosController.h"

#include <QHash>
#include <memory>
#include <optional>

#include "catalogue/SubGruposProdutos.h"
#include "toolkit/ConsultasReferencia.h"
#include "toolkit/PassoFamilia.h"
#include "toolkit/RecusasDaExecucao.h"
#include "toolkit/RelatorioExecucao.h"
#include "toolkit/classConversao.h"

namespace {

// FDescGrupoAntigo for the whole family: one statement on the origin, prepared once, and every answer
// remembered (the origin's snapshot does not change while the family runs). Nothing when the origin
// has no group with the code; a NULL description reads as empty text.
class TDescricoesPais {
public:
    explicit TDescricoesPais(db::Connection& origem) : qry_(origem) {
        qry_.SetSQL(QStringLiteral(" SELECT DESCGRUP FROM EQGRUPO WHERE EQGRUPO.CODGRUP = :PCODGRUP "));
    }
    const std::optional<QString>& Descricao(const QString& codigo) {
        auto it = respostas_.constFind(codigo);
        if (it != respostas_.constEnd()) return *it;
        qry_.SetParamText(QStringLiteral("PCODGRUP"), codigo);
        qry_.Open();
        std::optional<QString> descricao;
        if (!qry_.Eof()) descricao = qry_.FieldText(QStringLiteral("DESCGRUP"));
        qry_.Close();
        return *respostas_.insert(codigo, descricao);
    }

private:
    db::Query qry_;
    QHash<QString, std::optional<QString>> respostas_;
};

}  // namespace

std::vector<TLeituraOrigem> TSubGruposProdutosController::LeiturasOrigem() {
    // The parent's description is read by code from the same table; the level only chooses the rows.
    return {{QStringLiteral("EQGRUPO"), TConverteSubGrupo::ColunasDeOrigem() << QStringLiteral("NIVELGRUP")}};
}

std::vector<TEscritaDestino> TSubGruposProdutosController::EscritasDestino() {
    return {{QStringLiteral("SUBGRUP"), TConverteSubGrupo::ColunasGravadas()},
            TConversao::EscritaDaConsulta(QStringLiteral("GRUPROD"))};
}

QString TSubGruposProdutosController::ChaveSubGrupo(const QString& DescricaoPai,
                                                    const QString& CodigoOrigem) {
    // The parent group is found by its stored description, so two parents described alike are one
    // group; the subgroup code is the last two characters of the trimmed origin code, padded to three.
    return TConversao::FDescricaoGrupo(DescricaoPai) + QStringLiteral(" / ") +
           TConversao::StrZero(TConversao::FMaiusculo(TConversao::FTrim(CodigoOrigem).right(2)).left(3), 3);
}

TRegraChave TSubGruposProdutosController::RegraChave() {
    return {QStringLiteral("SELECT G.CODGRUP, (SELECT FIRST 1 P.DESCGRUP FROM EQGRUPO P "
                           "WHERE P.CODGRUP = SUBSTRING(G.CODGRUP FROM 1 FOR 4)) AS DESCPAI "
                           "FROM EQGRUPO G WHERE G.NIVELGRUP = 2"),
            QStringLiteral("EQGRUPO"), QStringLiteral("CODGRUP"),
            QStringLiteral("SUBGRUP.CODGRUPO, CODSUBGRUPO"),
            [](const db::Query& q) -> std::optional<QString> {
                return ChaveSubGrupo(q.FieldText(QStringLiteral("DESCPAI")),
                                     q.FieldText(QStringLiteral("CODGRUP")));
            },
            QString()};
}

db::Query& TSubGruposProdutosController::BuscaSubGruposProdutosBDOrigem(db::Query& qryBusca) {
    qryBusca.SetSQL(QString());
    qryBusca.SetSQL(LeiturasOrigem().front().Select(QStringLiteral("WHERE EQGRUPO.NIVELGRUP = 2")));
    TPassoFamilia::PAbreOrigem(qryBusca, QStringLiteral("Subgrupos de produtos"));
    return qryBusca;
}

QString TSubGruposProdutosController::FDescGrupoAntigo(db::Connection& pBanco, const QString& pCodGrupoAnt) {
    db::Query qry(pBanco);
    qry.SetSQL(QStringLiteral(" SELECT DESCGRUP FROM EQGRUPO WHERE EQGRUPO.CODGRUP = :PCODGRUP "));
    qry.SetParamText(QStringLiteral("PCODGRUP"), pCodGrupoAnt);
    qry.Open();
    return qry.Eof() ? QString() : qry.FieldText(QStringLiteral("DESCGRUP"));
}

void TSubGruposProdutosController::PreencheDadosSubGruposProdutos(db::Connection& DbOrigem,
                                                                  db::Connection& DbDestino,
                                                                  platform::IProgressGauge& Barra,
                                                                  platform::IStatusLabel& lblInfo) {
    const auto ConverteSubGruposProdutos = std::make_unique<TConverteSubGrupo>(DbDestino);
    const auto qryBusca = std::make_unique<db::Query>(DbOrigem);
    // Serves the group lookup.
    const auto Consultas = std::make_unique<TConsultasReferencia>(DbDestino);
    TDescricoesPais descricoesPais(DbOrigem);

    TChavesDaFamilia chaves(DbOrigem, QStringLiteral("Subgrupos de produtos"),
                            QStringLiteral("SUBGRUP.CODGRUPO, CODSUBGRUPO"), QStringLiteral("CODGRUP"));
    TPassoFamilia::PConverteFamilia(
        *qryBusca, QStringLiteral("Subgrupos de produtos"),
        {{QStringLiteral("SUBGRUP"), [&] { ConverteSubGruposProdutos->LimpaTabela(); }}},
        [&] { BuscaSubGruposProdutosBDOrigem(*qryBusca); }, Barra, lblInfo,
        [&](int registro) {
            const QString codigoOrigem = qryBusca->FieldText(QStringLiteral("CODGRUP"));
            // Converting without the repeated codes: a subgroup whose group and code an earlier one took is
            // left out.
            if (chaves.Ativa() &&
                !chaves.Livre(ChaveSubGrupo(descricoesPais.Descricao(codigoOrigem.left(4)).value_or(QString()),
                                            codigoOrigem),
                              codigoOrigem, registro))
                return;
            // A subgroup whose parent the origin does not have (or has without a description) has no
            // group to be filed under: it is refused, named, rather than filed under a group with an
            // empty description made up for it.
            const std::optional<QString>& pai = descricoesPais.Descricao(codigoOrigem.left(4));
            const QString descricaoPai = TConversao::FDescricaoGrupo(pai.value_or(QString()));
            if (descricaoPai.isEmpty()) {
                IRecusasDaExecucao::Registra(
                    DbDestino,
                    RecusaRegistro::DaFamilia(
                        QStringLiteral(
                            "Subgrupos de produtos: o subgrupo %1 não foi gravado; a conversão continua.")
                            .arg(codigoOrigem),
                        QStringLiteral("o grupo '%1' %2.")
                            .arg(codigoOrigem.left(4),
                                 pai ? QStringLiteral("não tem descrição na origem")
                                     : QStringLiteral("não existe na origem (EQGRUPO)"))));
                return;
            }
            // The subgroup's own code is taken after trimming, its parent's before: leading blanks shift
            // the parent key but not the subgroup code.
            ConverteSubGruposProdutos->SetCodSubGrupo(
                TConversao::FMaiusculo(TConversao::FTrim(codigoOrigem).right(2)));
            // Searched in the form the product group family stored it, so blanks around the parent's
            // description neither lose its subgroups nor create a second group.
            ConverteSubGruposProdutos->SetCodGrupo(Consultas->FGrupo(descricaoPai));
            // Converting without the repeated lookup keys: a parent described as an earlier group is
            // that group, and the subgroup filed under it is listed.
            const QString primeiro = TChavesRepetidas::Primeiro(DbOrigem, QStringLiteral("GRUPROD.DESCRICAO"), descricaoPai);
            if (!primeiro.isEmpty() && TConversao::FTrim(primeiro) != TConversao::FTrim(codigoOrigem.left(4)))
                if (TRelatorioExecucao* relatorio = TRelatorioExecucao::Da(DbDestino))
                    relatorio->CorteDeReferencia(
                        QStringLiteral("SUBGRUP.CODGRUPO"), codigoOrigem.left(4), ConverteSubGruposProdutos->CodGrupo(),
                        QStringLiteral("o grupo '%1' da origem tem a mesma descrição que o grupo '%2': subgrupo "
                                       "arquivado sob o grupo '%2'")
                            .arg(codigoOrigem.left(4), primeiro));
            ConverteSubGruposProdutos->SetDescricao(
                TConversao::FMaiusculo(qryBusca->FieldText(QStringLiteral("DESCGRUP"))));
            ConverteSubGruposProdutos->GravaSubGrupo();
        });
}
