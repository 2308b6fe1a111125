#include "suppliers/FornecedoresController.h"

#include <memory>

#include "platform/ProgressWait.h"
#include "suppliers/Fornecedor.h"
#include "toolkit/RegrasValor.h"
#include "toolkit/classConversao.h"

namespace {

// Whether the writer leaves the supplier without a name (and so does not write it).
bool SemNome(const QString& RAZFOR) {
    return regra::NomeVazio(RAZFOR, QLatin1Char('\''), &TConverteFornece::NomeDestino);
}

}  // namespace

std::vector<TLeituraOrigem> TFornecedoresController::LeiturasOrigem() {
    return {
        {QStringLiteral("CPFORNECED"),
         QStringLiteral("CODFOR RAZFOR NOMEFOR BAIRFOR CEPFOR CNPJFOR CONTFOR ENDFOR UFFOR DDDFAXFOR FAXFOR "
                        "DDDFONEFOR FONEFOR INSCFOR OBSFOR PESSOAFOR SITEFOR EMAILFOR ATIVOFOR NUMFOR CIDFOR")
             .split(QLatin1Char(' '))}};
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
            }};
}

db::Query& TFornecedoresController::BuscaFornecedoresBDOrigem(db::Query& qryBusca) {
    qryBusca.SetSQL(QString());
    qryBusca.SetSQL(LeiturasOrigem().front().Select());
    platform::RunWaiting(QStringLiteral("lendo Fornecedores na origem"), [&] { qryBusca.Open(); });
    return qryBusca;
}

void TFornecedoresController::PreencheConverteFornecedores(db::Connection& DbOrigem,
                                                           db::Connection& DbDestino,
                                                           platform::IProgressGauge& Barra,
                                                           platform::IStatusLabel& lblInfo) {
    const auto ConverteFornecedores = std::make_unique<TConverteFornece>(DbDestino);
    const auto qryBusca = std::make_unique<db::Query>(DbOrigem);
    // Serves the city lookup.
    const auto FConversao = std::make_unique<TConversao>(DbDestino);

    TConversao::PEsvaziaAvisando(lblInfo, QStringLiteral("FORNECE"),
                                 [&] { ConverteFornecedores->LimpaTabela(); });
    TConversao::PLeOrigem(QStringLiteral("Fornecedores"), 1, [&] { BuscaFornecedoresBDOrigem(*qryBusca); });

    const auto Campo = [&](const char* nome) { return qryBusca->FieldText(QString::fromLatin1(nome)); };
    const auto Vazio = [](const QString& v) { return TConversao::FTrim(v).isEmpty(); };
    TChavesDaFamilia chaves(DbOrigem, QStringLiteral("Fornecedores"), QStringLiteral("FORNECE.CODFORNEC"),
                            QStringLiteral("CODFOR"));
    TConversao::PPercorreOrigem(*qryBusca, QStringLiteral("Fornecedores"), Barra, lblInfo, [&](int registro) {
        // Converting without the repeated codes: a supplier whose code an earlier one took is left out
        // before any field is set.
        if (chaves.Ativa() && !SemNome(Campo("RAZFOR")) &&
            !chaves.Livre(TConverteFornece::CodigoDestino(Campo("CODFOR")), Campo("CODFOR"), registro))
            return;
        TConverteFornece& f = *ConverteFornecedores;
        f.SetCodFornec(Campo("CODFOR"));
        f.SetNome(Campo("RAZFOR"));
        // The trade name falls back on the name already normalised, so it is its first 40 characters.
        const QString nomeFantasia = Campo("NOMEFOR");
        f.SetNomeFantasia(Vazio(nomeFantasia) ? f.Nome() : nomeFantasia);
        f.SetEndereco(Campo("ENDFOR"));
        f.SetNumero(Campo("NUMFOR"));
        f.SetCep(Campo("CEPFOR"));
        f.SetBairro(Campo("BAIRFOR"));
        // The state is cut to two characters before the city is looked up with it.
        f.SetEstado(Campo("UFFOR"));
        const QString cidade = Campo("CIDFOR");
        f.SetCodCidade(Vazio(cidade) ? QString() : FConversao->FCidade(cidade, f.Estado(), QString()));
        f.SetFone(Campo("DDDFONEFOR") + Campo("FONEFOR"));
        f.SetFax(Campo("DDDFAXFOR") + Campo("FAXFOR"));
        f.SetInscEst(Campo("INSCFOR"));
        f.Setobservacao(Campo("OBSFOR"));
        f.SetHomePage(Campo("SITEFOR"));
        f.SetEmail(Campo("EMAILFOR"));
        f.SetPessoa_FJ(Campo("PESSOAFOR"));
        f.SetCgcCpf(Campo("CNPJFOR"));
        f.SetAtivo(Campo("ATIVOFOR"));
        // The contact is read with the rest and the destination has its column: it goes along.
        f.SetContato(Campo("CONTFOR"));
        // A supplier without a name is not written.
        if (!Vazio(f.Nome())) f.GravaFornecedor();
    });
}
