/*
 * Converts customers from VDCLIENTE into a CLIENTE row and a COMPCLIE row that share one code.
 * PreencheDadosClientes builds the two writers, the city lookups and the key check, then hands
 * PConverteFamilia the table clearing, the opening of the origin query and a per-row step. That
 * step reads the current row of the shared query, fills the writers through their setters and
 * inserts the customer before its complement. The static declarations describe the same columns
 * and the same key rule that the conversion uses.
 */
#include "customers/ClientesController.h"

#include <memory>

#include "customers/Cliente.h"
#include "customers/ComplClientes.h"
#include "toolkit/ConsultasReferencia.h"
#include "toolkit/PassoFamilia.h"
#include "toolkit/classConversao.h"
#include "valores/RegrasValor.h"

namespace {

// Whether the writer leaves the customer without a name (and so does not write it).
bool SemNome(const QString& RAZCLI) {
    // Passing the writer's own NomeDestino makes this test follow the name the writer would store,
    // not the raw origin text.
    return regra::NomeVazio(RAZCLI, QLatin1Char('"'), &TConverteCliente::NomeDestino);
}

}  // namespace

std::vector<TLeituraOrigem> TClientesController::LeiturasOrigem() {
    return {{QStringLiteral("VDCLIENTE"), TConverteCliente::ColunasDeOrigem()}};
}

std::vector<TEscritaDestino> TClientesController::EscritasDestino() {
    // CIDADES is listed because the city lookup can add rows there while customers are converted.
    return {{QStringLiteral("CLIENTE"), TConverteCliente::ColunasGravadas()},
            {QStringLiteral("COMPCLIE"), TConverteCompClie::ColunasGravadas()},
            TConversao::EscritaDaConsulta(QStringLiteral("CIDADES"))};
}

TRegraChave TClientesController::RegraChave() {
    return {QStringLiteral("SELECT CODCLI, RAZCLI FROM VDCLIENTE"), QStringLiteral("VDCLIENTE"),
            QStringLiteral("CODCLI"), QStringLiteral("CLIENTE.CODCLIENTE"),
            [](const db::Query& q) -> std::optional<QString> {
                // A customer without a name is not written, so it takes no code.
                if (SemNome(q.FieldText(QStringLiteral("RAZCLI")))) return std::nullopt;
                // The same CodigoDestino feeds the repeated-code test in PreencheDadosClientes, so
                // both compare codes in their destination form.
                return TConverteCliente::CodigoDestino(q.FieldText(QStringLiteral("CODCLI")));
            },
            QString()};
}

db::Query& TClientesController::BuscaClientesBDOrigem(db::Query& qryBusca) {
    qryBusca.SetSQL(QString());
    // The select comes from the declared reading, so a column that the row step needs must be in
    // ColunasDeOrigem.
    qryBusca.SetSQL(LeiturasOrigem().front().Select());
    TPassoFamilia::PAbreOrigem(qryBusca, QStringLiteral("Clientes"));
    return qryBusca;
}

void TClientesController::PreencheDadosClientes(db::Connection& DbOrigem, db::Connection& DbDestino,
                                                platform::IProgressGauge& Barra,
                                                platform::IStatusLabel& lblInfo) {
    DbDestino.Context().ProcessMessages();
    const auto ConverteClientes = std::make_unique<TConverteCliente>(DbDestino);
    const auto ConverteComplClientes = std::make_unique<TConverteCompClie>(DbDestino);
    // The city lookups.
    const auto Consultas = std::make_unique<TConsultasReferencia>(DbDestino);
    const auto qryBusca = std::make_unique<db::Query>(DbOrigem);

    TChavesDaFamilia chaves(DbOrigem, QStringLiteral("Clientes"), QStringLiteral("CLIENTE.CODCLIENTE"),
                            QStringLiteral("CODCLI"));
    TPassoFamilia::PConverteFamilia(
        *qryBusca, QStringLiteral("Clientes"),
        {{QStringLiteral("CLIENTE"), [&] { ConverteClientes->LimpaTabela(); }},
         {QStringLiteral("COMPCLIE"), [&] { ConverteComplClientes->LimpaTabela(); }}},
        [&] { BuscaClientesBDOrigem(*qryBusca); }, Barra, lblInfo,
        [&](int registro) {
            const auto campo = [&](const QString& nome) { return qryBusca->FieldText(nome); };
            // Converting without the repeated codes: a customer whose code an earlier one took is left out
            // before any field is set.
            if (chaves.Ativa() && !SemNome(campo(QStringLiteral("RAZCLI"))) &&
                !chaves.Livre(TConverteCliente::CodigoDestino(campo(QStringLiteral("CODCLI"))),
                              campo(QStringLiteral("CODCLI")), registro))
                return;
            TConverteCliente& c = *ConverteClientes;

            // The columns read as they stand and the constants, then those made here.
            c.DefineDaOrigem(campo);
            const QString NomeFantasia = campo(QStringLiteral("NOMECLI"));
            // A blank trade name falls back to the customer's name, which DefineDaOrigem must have
            // set already.
            c.SetNomeFantasia(TConversao::FTrim(NomeFantasia).isEmpty() ? c.Nome() : NomeFantasia);
            // Street "RUA A" and number "12" give "RUA A 12"; with an empty number the joining
            // space is still passed.
            c.SetEndereco(campo(QStringLiteral("ENDENT")) + QLatin1Char(' ') +
                          campo(QStringLiteral("NUMENT")));
            const QString CidadeEntrega = campo(QStringLiteral("CIDENT"));
            // A blank city skips the lookup and gets an empty code. Otherwise the state narrows
            // the search, so it has to be set before this step.
            c.SetCodCidade(TConversao::FTrim(CidadeEntrega).isEmpty()
                               ? QString()
                               : Consultas->FCidade(CidadeEntrega, c.Estado(), QString()));
            // Area code and number are joined without a separator: "11" and "5551234" give
            // "115551234".
            c.SetFone(campo(QStringLiteral("DDDFONECOB")) + campo(QStringLiteral("FONECOB")));
            c.SetFax(campo(QStringLiteral("DDDFAXCOB")) + campo(QStringLiteral("FAXCOB")));
            // Only "F" selects CPFCLI; any other value, an empty one included, selects CNPJCLI.
            c.SetCgcCpf(c.Pessoa_FJ() == QLatin1String("F") ? campo(QStringLiteral("CPFCLI"))
                                                            : campo(QStringLiteral("CNPJCLI")));
            // Read back from the customer writer before its insert, so both rows carry the same
            // code.
            ConverteComplClientes->SetCodcliente(c.CodCliente());
            const QString CidadeCobranca = campo(QStringLiteral("CIDCOB"));
            c.SetCodCidadeCob(TConversao::FTrim(CidadeCobranca).isEmpty()
                                  ? QString()
                                  : Consultas->FCidade(CidadeCobranca, c.EstadoCob(), QString()));
            // The delivery address is the main one, passed again through the delivery setters.
            c.SetEnderecoEntr(c.Endereco());
            c.SetBairroEntr(c.Bairro());
            c.SetCepEntr(c.Cep());
            // Reuses the code already found for the main city, so no further lookup is made.
            c.SetCodCidadeEntr(c.CodCidade());
            c.SetEstadoEntr(c.Estado());

            // A customer without a name is not written; its values stay in the writers.
            if (!TConversao::FTrim(c.Nome()).isEmpty()) {
                c.ExecutaSql(1);
                ConverteComplClientes->ExecutaSql();
            }
        });
}
