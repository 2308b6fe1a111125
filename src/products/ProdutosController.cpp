#include "products/ProdutosController.h"

#include <QHash>
#include <memory>
#include <optional>

#include "products/CompProd.h"
#include "products/Produto.h"
#include "products/ProdutoDetalhe.h"
#include "toolkit/ConsultasReferencia.h"
#include "toolkit/PassoFamilia.h"
#include "toolkit/RecusasDaExecucao.h"
#include "toolkit/RelatorioExecucao.h"
#include "toolkit/classConversao.h"
#include "valores/TextoValor.h"

namespace {

// One description of an origin table by its code. Within one family run (the origin does not change
// during it) the whole table is read once, at the first code asked for, into a map by code: an origin
// such as EQMARCA has no index on its code, and a query per code would scan the table for each one.
// The map holds the reference table, never the products. Codes are compared as the database compares
// them (trailing blanks do not count); a code given twice keeps the first row read, as the query by code
// does.
class DescricoesDaOrigem {
public:
    DescricoesDaOrigem(db::Connection& banco, QString porCodigo, QString parametro, QString tabela,
                       QString colunaCodigo, QString campo)
        : consulta_(banco), porCodigo_(std::move(porCodigo)), parametro_(std::move(parametro)),
          tabela_(std::move(tabela)), colunaCodigo_(std::move(colunaCodigo)), campo_(std::move(campo)) {}
    static DescricoesDaOrigem Grupos(db::Connection& banco) {
        return {banco,
                QStringLiteral(" SELECT DESCGRUP FROM EQGRUPO WHERE EQGRUPO.CODGRUP = :PCODGRUP "),
                QStringLiteral("PCODGRUP"),
                QStringLiteral("EQGRUPO"),
                QStringLiteral("CODGRUP"),
                QStringLiteral("DESCGRUP")};
    }
    static DescricoesDaOrigem Marcas(db::Connection& banco) {
        return {banco,
                QStringLiteral("SELECT DESCMARCA FROM EQMARCA WHERE CODMARCA = :PCODMARCA "),
                QStringLiteral("PCODMARCA"),
                QStringLiteral("EQMARCA"),
                QStringLiteral("CODMARCA"),
                QStringLiteral("DESCMARCA")};
    }

    // One code, read now by a query of its own.
    QString Le(const QString& codigo) {
        consulta_.Close();
        consulta_.SetSQL(porCodigo_);
        consulta_.SetParamText(parametro_, codigo);
        consulta_.Open();
        const QString descricao = consulta_.Eof() ? QString() : consulta_.FieldText(campo_);
        consulta_.Close();
        return descricao;
    }
    // The description from the map of the whole table, read at the first call, or nothing when the
    // origin has no row with the code (a NULL description reads as empty text).
    std::optional<QString> LeUmaVez(const QString& codigo) {
        if (!carregadas_) Carrega();
        const auto it = lidas_.constFind(valor::FSemBrancosAoFim(codigo));
        if (it == lidas_.constEnd()) return std::nullopt;
        return *it;
    }

private:
    void Carrega() {
        consulta_.Close();
        consulta_.SetSQL(QStringLiteral("SELECT %1, %2 FROM %3").arg(colunaCodigo_, campo_, tabela_));
        consulta_.Open();
        for (; !consulta_.Eof(); consulta_.Next()) {
            if (consulta_.FieldIsNull(colunaCodigo_)) continue;
            const QString chave = valor::FSemBrancosAoFim(consulta_.FieldText(colunaCodigo_));
            if (!lidas_.contains(chave)) lidas_.insert(chave, consulta_.FieldText(campo_));
        }
        consulta_.Close();
        carregadas_ = true;
    }

    db::Query consulta_;
    QString porCodigo_;
    QString parametro_;
    QString tabela_;
    QString colunaCodigo_;
    QString campo_;
    bool carregadas_ = false;
    QHash<QString, QString> lidas_;
};

// A price column: its number when its text is not blank, else 0.
double Preco(const db::Query& qry, const QString& campo) {
    return TConversao::FTrim(qry.FieldText(campo)).isEmpty() ? 0 : qry.FieldFloat(campo);
}

}  // namespace

std::vector<TLeituraOrigem> TProdutosController::LeiturasOrigem() {
    // The products, then what the group and manufacturer lookups read by code.
    return {{QStringLiteral("EQPRODUTO"), TConverteProduto::ColunasDeOrigem()},
            {QStringLiteral("EQGRUPO"), {QStringLiteral("CODGRUP"), QStringLiteral("DESCGRUP")}},
            {QStringLiteral("EQMARCA"), {QStringLiteral("CODMARCA"), QStringLiteral("DESCMARCA")}}};
}

std::vector<TEscritaDestino> TProdutosController::EscritasDestino() {
    return {{QStringLiteral("PRODUTO"), TConverteProduto::ColunasGravadas()},
            {QStringLiteral("COMPPROD"), TConverteCompProd::ColunasGravadas()},
            {QStringLiteral("PRODUTODETALHE"), TConverteProdutoDetalhe::ColunasGravadas()},
            TConversao::EscritaDaConsulta(QStringLiteral("GRUPROD")),
            TConversao::EscritaDaConsulta(QStringLiteral("CADFABR")),
            TConversao::EscritaDaConsulta(QStringLiteral("CLASFISC"))};
}

TRegraChave TProdutosController::RegraChave() {
    return {QStringLiteral("SELECT CODPROD FROM EQPRODUTO"), QStringLiteral("EQPRODUTO"),
            QStringLiteral("CODPROD"), QStringLiteral("PRODUTO.CODPROD"),
            [](const db::Query& q) -> std::optional<QString> {
                return TConverteProduto::CodigoDestino(q.FieldText(QStringLiteral("CODPROD")));
            },
            QString()};
}

db::Query& TProdutosController::BuscaProdutosBDOrigem(db::Query& qryBusca) {
    qryBusca.SetSQL(QString());
    qryBusca.SetSQL(LeiturasOrigem().front().Select());
    TPassoFamilia::PAbreOrigem(qryBusca, QStringLiteral("Produtos"));
    return qryBusca;
}

QString TProdutosController::FDescGrupoAntigo(db::Connection& pBanco, const QString& pCodGrupoAnt) {
    return DescricoesDaOrigem::Grupos(pBanco).Le(pCodGrupoAnt);
}

QString TProdutosController::FRetornaDescMarcaAntiga(db::Connection& DbOrigem, const QString& pCodMarcaAnt) {
    return DescricoesDaOrigem::Marcas(DbOrigem).Le(pCodMarcaAnt);
}

void TProdutosController::PreencheDadosProdutos(db::Connection& DbOrigem, db::Connection& DbDestino,
                                                platform::IProgressGauge& Barra,
                                                platform::IStatusLabel& lblInfo) {
    const auto ConverteProdutos = std::make_unique<TConverteProduto>(DbDestino);
    const auto ConverteCompProd = std::make_unique<TConverteCompProd>(DbDestino);
    const auto ConverteProdutoDetalhe = std::make_unique<TConverteProdutoDetalhe>(DbDestino);
    // Serves the group, manufacturer and fiscal class lookups.
    const auto Consultas = std::make_unique<TConsultasReferencia>(DbDestino);
    const auto qryBusca = std::make_unique<db::Query>(DbOrigem);
    DescricoesDaOrigem grupos = DescricoesDaOrigem::Grupos(DbOrigem);
    DescricoesDaOrigem marcas = DescricoesDaOrigem::Marcas(DbOrigem);

    const auto Campo = [&](const char* nome) { return qryBusca->FieldText(QLatin1String(nome)); };
    TChavesDaFamilia chaves(DbOrigem, QStringLiteral("Produtos"), QStringLiteral("PRODUTO.CODPROD"),
                            QStringLiteral("CODPROD"));
    TPassoFamilia::PConverteFamilia(
        *qryBusca, QStringLiteral("Produtos"),
        {{QStringLiteral("PRODUTO"), [&] { ConverteProdutos->LimpaTabela(); }},
         {QStringLiteral("COMPPROD"), [&] { ConverteCompProd->LimpaTabela(); }},
         {QStringLiteral("PRODUTODETALHE"), [&] { ConverteProdutoDetalhe->LimpaTabela(); }}},
        [&] { BuscaProdutosBDOrigem(*qryBusca); }, Barra, lblInfo,
        [&](int registro) {
            // Converting without the repeated codes: a product whose code an earlier one took is left out
            // before any field is set.
            if (chaves.Ativa() &&
                !chaves.Livre(TConverteProduto::CodigoDestino(Campo("CODPROD")), Campo("CODPROD"), registro))
                return;
            TConverteProduto& p = *ConverteProdutos;
            // The columns read as they stand and the constants, then those made here.
            p.DefineDaOrigem([&](const QString& coluna) { return qryBusca->FieldText(coluna); });
            // The group is searched in the form the group family stored its description (trimmed), so
            // blanks around an origin description do not make a second group. Its key is taken before
            // trimming, the subgroup's own code after.
            // A reference whose origin row is missing (or has no description) is left empty, and the
            // row listed: never a group with an empty description, nor a subgroup code no row has.
            const auto Lista = [&](const char* coluna, const QString& lido, const QString& gravado,
                                   const QString& motivo) {
                if (TRelatorioExecucao* relatorio = TRelatorioExecucao::Da(DbDestino))
                    relatorio->CorteDeReferencia(QLatin1String(coluna), lido, gravado, motivo);
            };
            const auto SemReferencia = [&](const char* coluna, const QString& lido, const QString& motivo) {
                Lista(coluna, lido, QString(), motivo);
            };
            // Converting without the repeated lookup keys: a product whose group (or brand) is
            // described as an earlier one is filed under that one, and listed.
            const auto ArquivadoSobOPrimeiro = [&](const char* coluna, const QString& chaves, const QString& chave,
                                                   const QString& codigo, const QString& gravado,
                                                   const QString& oque) {
                const QString primeiro = TChavesRepetidas::Primeiro(DbOrigem, chaves, chave);
                if (primeiro.isEmpty() || TConversao::FTrim(primeiro) == TConversao::FTrim(codigo)) return;
                Lista(coluna, codigo, gravado,
                      QStringLiteral("%1 '%2' da origem tem a mesma descrição que %1 '%3': produto arquivado sob %1 "
                                     "'%3'")
                          .arg(oque, codigo, primeiro));
            };
            const QString codGrupo = Campo("CODGRUP");
            const QString codGrupoAparado = TConversao::FTrim(codGrupo);
            if (!codGrupoAparado.isEmpty()) {
                const std::optional<QString> grupo = grupos.LeUmaVez(codGrupo.left(4));
                const QString descricao = grupo ? TConversao::FDescricaoGrupo(*grupo) : QString();
                if (descricao.isEmpty()) {
                    SemReferencia("PRODUTO.CODGRUPO", codGrupo,
                                  QStringLiteral("o grupo '%1' %2: produto gravado sem grupo e sem subgrupo")
                                      .arg(codGrupo.left(4), grupo ? QStringLiteral("não tem descrição na origem")
                                                                   : QStringLiteral("não existe na origem (EQGRUPO)")));
                } else {
                    p.SetCodGrupo(Consultas->FGrupo(descricao));
                    ArquivadoSobOPrimeiro("PRODUTO.CODGRUPO", QStringLiteral("GRUPROD.DESCRICAO"), descricao,
                                          codGrupo.left(4), p.CodGrupo(), QStringLiteral("o grupo"));
                    // The subgroup's code by the subgroup family's own rule (upper-cased), so that the
                    // product points at the SUBGRUP row that family wrote ("0001ab" is subgroup 0AB).
                    if (codGrupoAparado.size() > 4) {
                        if (grupos.LeUmaVez(codGrupo))
                            p.SetCodSubGrupo(TConversao::FMaiusculo(codGrupoAparado.right(2)));
                        else
                            SemReferencia("PRODUTO.CODSUBGRUPO", codGrupo,
                                          QStringLiteral("o subgrupo '%1' não existe na origem (EQGRUPO): produto "
                                                         "gravado sem subgrupo")
                                              .arg(codGrupo));
                    }
                }
            }
            const QString codMarca = Campo("CODMARCA");
            if (!TConversao::FTrim(codMarca).isEmpty()) {
                const std::optional<QString> descricaoMarca = marcas.LeUmaVez(codMarca.left(30));
                if (!descricaoMarca || TConversao::FTrim(*descricaoMarca).isEmpty())
                    SemReferencia("PRODUTO.CODFABRIC", codMarca,
                                  QStringLiteral("a marca '%1' %2: produto gravado sem fabricante")
                                      .arg(codMarca, descricaoMarca ? QStringLiteral("não tem descrição na origem")
                                                                    : QStringLiteral("não existe na origem (EQMARCA)")));
                const QString marca = TConversao::FMaiusculo(descricaoMarca.value_or(QString()));
                bool semFabricante = false;
                p.SetFCodFabric(Consultas->FFabricante(marca, &semFabricante));
                if (!semFabricante)
                    ArquivadoSobOPrimeiro("PRODUTO.CODFABRIC", QStringLiteral("CADFABR.DESCRICAO"), marca.left(30),
                                          codMarca.left(30), p.CodFabric(), QStringLiteral("a marca"));
                // Never a product pointing at a manufacturer code no row has: the product is refused
                // with its manufacturer (counted and listed as not written).
                if (semFabricante) {
                    IRecusasDaExecucao::Registra(
                        DbDestino,
                        RecusaRegistro::DaFamilia(
                            QStringLiteral("Produtos: o produto %1 não foi gravado; a conversão continua.")
                                .arg(Campo("CODPROD")),
                            QStringLiteral("o fabricante '%1' (CODMARCA %2) não pôde ser gravado em CADFABR.")
                                .arg(marca, codMarca)));
                    p.LimpaVariavel();
                    return;
                }
            }
            p.SetUnidSaida(p.UnidEntrada());
            const QString codFisc = Campo("CODFISC");
            if (!TConversao::FTrim(codFisc).isEmpty())
                p.SetCodClasFis(Consultas->FRetornaCodClasFis(codFisc));
            ConverteCompProd->SetCodProd(p.CodProd());
            ConverteProdutoDetalhe->SetCODPROD(p.CodProd());
            p.SetPreco(Preco(*qryBusca, QStringLiteral("PRECOBASEPROD")));
            p.SetPreco2(Preco(*qryBusca, QStringLiteral("PRECOATACADO")));

            p.ExecutaSql();
            ConverteCompProd->ExecutaSql();
            ConverteProdutoDetalhe->ExecutaSql();
        });
}
