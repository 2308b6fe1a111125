#include "customers/ClientesController.h"

#include <memory>

#include "customers/Cliente.h"
#include "customers/ComplClientes.h"
#include "platform/ProgressWait.h"
#include "toolkit/classConversao.h"

std::vector<TLeituraOrigem> TClientesController::LeiturasOrigem() {
    return {
        {QStringLiteral("VDCLIENTE"),
         QStringLiteral("CODCLI RAZCLI NOMECLI ENDENT NUMENT BAIRENT UFENT CEPENT CPFCLI INSCCLI PESSOACLI "
                        "DDDFONECOB FONECOB DDDFAXCOB FAXCOB ENDCOB BAIRCOB UFCOB CEPCOB EMAILCLI OBSCLI "
                        "CIDENT CNPJCLI CIDCOB")
             .split(QLatin1Char(' '))}};
}

db::Query& TClientesController::BuscaClientesBDOrigem(db::Query& qryBusca) {
    qryBusca.SetSQL(QString());
    qryBusca.SetSQL(LeiturasOrigem().front().Select());
    platform::RunWaiting(QStringLiteral("lendo Clientes na origem"), [&] { qryBusca.Open(); });
    return qryBusca;
}

void TClientesController::PreencheDadosClientes(db::Connection& DbOrigem, db::Connection& DbDestino,
                                                platform::IProgressGauge& Barra,
                                                platform::IStatusLabel& lblInfo) {
    platform::ProcessMessages();
    const auto ConverteClientes = std::make_unique<TConverteCliente>(DbDestino);
    const auto ConverteComplClientes = std::make_unique<TConverteCompClie>(DbDestino);
    // The city lookups.
    const auto FConversao = std::make_unique<TConversao>(DbDestino);
    const auto qryBusca = std::make_unique<db::Query>(DbOrigem);

    TConversao::PEsvaziaAvisando(lblInfo, QStringLiteral("CLIENTE"),
                                 [&] { ConverteClientes->LimpaTabela(); });
    TConversao::PEsvaziaAvisando(lblInfo, QStringLiteral("COMPCLIE"),
                                 [&] { ConverteComplClientes->LimpaTabela(); });

    TConversao::PLeOrigem(QStringLiteral("Clientes"), 1, [&] { BuscaClientesBDOrigem(*qryBusca); });
    TConversao::PPercorreOrigem(*qryBusca, QStringLiteral("Clientes"), Barra, lblInfo, [&](int) {
        const auto campo = [&](const char* nome) { return qryBusca->FieldText(QString::fromLatin1(nome)); };
        TConverteCliente& c = *ConverteClientes;

        c.SetCodCliente(campo("CODCLI"));
        c.SetNome(campo("RAZCLI"));
        const QString NomeFantasia = campo("NOMECLI");
        c.SetNomeFantasia(TConversao::FTrim(NomeFantasia).isEmpty() ? c.Nome() : NomeFantasia);
        c.SetEndereco(campo("ENDENT") + QLatin1Char(' ') + campo("NUMENT"));
        c.SetCep(campo("CEPENT"));
        c.SetBairro(campo("BAIRENT"));
        c.SetEstado(campo("UFENT"));
        const QString CidadeEntrega = campo("CIDENT");
        c.SetCodCidade(TConversao::FTrim(CidadeEntrega).isEmpty()
                           ? QString()
                           : FConversao->FCidade(CidadeEntrega, c.Estado(), QString()));
        c.SetFone(campo("DDDFONECOB") + campo("FONECOB"));
        c.SetFax(campo("DDDFAXCOB") + campo("FAXCOB"));
        c.SetInscEst(campo("INSCCLI"));
        c.SetEmail(campo("EMAILCLI"));
        c.SetPessoa_FJ(campo("PESSOACLI"));
        c.SetObsercacao(campo("OBSCLI"));
        c.SetCgcCpf(c.Pessoa_FJ() == QLatin1String("F") ? campo("CPFCLI") : campo("CNPJCLI"));
        ConverteComplClientes->SetCodcliente(c.CodCliente());
        c.SetEnderecoCob(campo("ENDCOB"));
        c.SetBairroCob(campo("BAIRCOB"));
        c.SetCepCob(campo("CEPCOB"));
        c.SetEstadoCob(campo("UFCOB"));
        const QString CidadeCobranca = campo("CIDCOB");
        c.SetCodCidadeCob(TConversao::FTrim(CidadeCobranca).isEmpty()
                              ? QString()
                              : FConversao->FCidade(CidadeCobranca, c.EstadoCob(), QString()));
        // The delivery address is the main one, passed again through the delivery setters.
        c.SetEnderecoEntr(c.Endereco());
        c.SetBairroEntr(c.Bairro());
        c.SetCepEntr(c.Cep());
        c.SetCodCidadeEntr(c.CodCidade());
        c.SetEstadoEntr(c.Estado());
        c.SetAtivo(QStringLiteral("S"));

        // A customer without a name is not written; its values stay in the writers.
        if (!TConversao::FTrim(c.Nome()).isEmpty()) {
            c.ExecutaSql(1);
            ConverteComplClientes->ExecutaSql();
        }
    });
}
