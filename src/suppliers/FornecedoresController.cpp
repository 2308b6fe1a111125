#include "suppliers/FornecedoresController.h"

#include <memory>

#include "suppliers/Fornecedor.h"
#include "toolkit/ConsultasReferencia.h"
#include "toolkit/PassoFamilia.h"
#include "toolkit/classConversao.h"
#include "valores/RegrasValor.h"

namespace {

// Whether the writer leaves the supplier without a name (and so does not write it).
bool SemNome(const QString& RAZFOR) {
    return regra::NomeVazio(RAZFOR, QLatin1Char('\''), &TConverteFornece::NomeDestino);
}

}  // namespace

std::vector<TLeituraOrigem> TFornecedoresController::LeiturasOrigem() {
    return {{QStringLiteral("CPFORNECED"), TConverteFornece::ColunasDeOrigem()}};
}

std::vector<TEscritaDestino> TFornecedoresController::EscritasDestino() {
    return {{QStringLiteral("FORNECE"), TConverteFornece::ColunasGravadas()},
            TConversao::EscritaDaConsulta(QStringLiteral("CIDADES"))};
}

TRegraChave TFornecedoresController::RegraChave() {
    return {QStringLiteral("SELECT CODFOR, RAZFOR FROM CPFORNECED"), QStringLiteral("CPFORNECED"),
            QStringLiteral("CODFOR"), QStringLiteral("FORNECE.CODFORNEC"),
            [](const db::Query& q) -> std::optional<QString> {
                // A supplier without a name is not written, so it takes no code.
                if (SemNome(q.FieldText(QStringLiteral("RAZFOR")))) return std::nullopt;
                return TConverteFornece::CodigoDestino(q.FieldText(QStringLiteral("CODFOR")));
            },
            QString()};
}

db::Query& TFornecedoresController::BuscaFornecedoresBDOrigem(db::Query& qryBusca) {
    qryBusca.SetSQL(QString());
    qryBusca.SetSQL(LeiturasOrigem().front().Select());
    TPassoFamilia::PAbreOrigem(qryBusca, QStringLiteral("Fornecedores"));
    return qryBusca;
}

void TFornecedoresController::PreencheConverteFornecedores(db::Connection& DbOrigem,
                                                           db::Connection& DbDestino,
                                                           platform::IProgressGauge& Barra,
                                                           platform::IStatusLabel& lblInfo) {
    const auto ConverteFornecedores = std::make_unique<TConverteFornece>(DbDestino);
    const auto qryBusca = std::make_unique<db::Query>(DbOrigem);
    // Serves the city lookup.
    const auto Consultas = std::make_unique<TConsultasReferencia>(DbDestino);

    const auto Campo = [&](const char* nome) { return qryBusca->FieldText(QString::fromLatin1(nome)); };
    const auto Vazio = [](const QString& v) { return TConversao::FTrim(v).isEmpty(); };
    TChavesDaFamilia chaves(DbOrigem, QStringLiteral("Fornecedores"), QStringLiteral("FORNECE.CODFORNEC"),
                            QStringLiteral("CODFOR"));
    TPassoFamilia::PConverteFamilia(
        *qryBusca, QStringLiteral("Fornecedores"),
        {{QStringLiteral("FORNECE"), [&] { ConverteFornecedores->LimpaTabela(); }}},
        [&] { BuscaFornecedoresBDOrigem(*qryBusca); }, Barra, lblInfo,
        [&](int registro) {
            // Converting without the repeated codes: a supplier whose code an earlier one took is left out
            // before any field is set.
            if (chaves.Ativa() && !SemNome(Campo("RAZFOR")) &&
                !chaves.Livre(TConverteFornece::CodigoDestino(Campo("CODFOR")), Campo("CODFOR"), registro))
                return;
            TConverteFornece& f = *ConverteFornecedores;
            // The columns read as they stand, then those made here.
            f.DefineDaOrigem([&](const QString& coluna) { return qryBusca->FieldText(coluna); });
            // The trade name falls back on the name already normalised, so it is its first 40 characters.
            const QString nomeFantasia = Campo("NOMEFOR");
            f.SetNomeFantasia(Vazio(nomeFantasia) ? f.Nome() : nomeFantasia);
            // The state is cut to two characters before the city is looked up with it.
            const QString cidade = Campo("CIDFOR");
            f.SetCodCidade(Vazio(cidade) ? QString() : Consultas->FCidade(cidade, f.Estado(), QString()));
            f.SetFone(Campo("DDDFONEFOR") + Campo("FONEFOR"));
            f.SetFax(Campo("DDDFAXFOR") + Campo("FAXFOR"));
            // A supplier without a name is not written.
            if (!Vazio(f.Nome())) f.GravaFornecedor();
        });
}
