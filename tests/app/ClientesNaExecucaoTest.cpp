// The customer family inside the real run, from the run's parameter list and from the program without
// a window: what becomes durable, and what the operator sees when a customer is refused.

#include <QStringList>

#include "Apoio.h"
#include "ClassesConversaoController.h"
#include "customers/ClientesFixture.h"

namespace {

// Sends three small customers through the whole run, once as the window starts it and once through
// the program, and compares what was committed. Each durable row is flattened by SQL into one text
// line, so a test can compare whole tables as string lists. The second customer's code decides the
// outcome: a distinct one converts, a repeated one stops the run.
const QString kClientes = QStringLiteral(
    "SELECT CODCLIENTE || '|' || NOME || '|' || CODCIDADE AS L FROM CLIENTE "
    "ORDER BY CODCLIENTE");
const QString kComplementos = QStringLiteral(
    "SELECT CODCLIENTE || '|' || EXTRACT(YEAR FROM DATA_LIB) AS L FROM COMPCLIE ORDER BY CODCLIENTE");

class ClientesNaExecucao : public clientes::Clientes {
protected:
    bool Executa(std::initializer_list<Familia> familias) {
        return apoio::ExecutaComoAJanela(familias, origem, destino, barra, progresso);
    }
    // The codes are padded to eight digits in the destination, so "2" gives 00000002 while "001"
    // becomes 00000001 and collides with customer "1". The second customer has no city, which
    // leaves the last part of its line empty; the two customers from Betim share city 00001.
    void TresClientes(const QString& segundoCodigo) {
        Origem({{{"CODCLI", "1"}, {"RAZCLI", "Um"}, {"CIDENT", "Betim"}, {"UFENT", "MG"}},
                {{"CODCLI", segundoCodigo}, {"RAZCLI", "Dois"}},
                {{"CODCLI", "3"}, {"RAZCLI", "Tres"}, {"CIDENT", "Betim"}, {"UFENT", "MG"}}});
    }
};

TEST_F(ClientesNaExecucao, ClientesEComplementosFicamConfirmados) {
    TresClientes(QStringLiteral("2"));
    Marcas({QStringLiteral("Tramontina")});

    EXPECT_TRUE(Executa({Familia::Clientes, Familia::Fabricantes}));

    EXPECT_EQ(TextosDasCaixas(), QStringList{QStringLiteral("Conversão concluída com sucesso!")});
    EXPECT_EQ(Duraveis(kClientes),
              QStringList({"00000001|UM|00001", "00000002|DOIS|", "00000003|TRES|00001"}));
    EXPECT_EQ(Duraveis(kComplementos), QStringList({"00000001|1900", "00000002|1900", "00000003|1900"}));
    EXPECT_EQ(Duraveis(catalogo::kFabricantes), QStringList{"00001|TRAMONTINA"});
}

TEST_F(ClientesNaExecucao, CodigoRepetidoTerminaAExecucaoComOErroDoBanco) {
    TresClientes(QStringLiteral("001"));
    // An old row that must be gone afterwards, which shows that the clearing survived the
    // rollback.
    PreparaDestino({"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('00000099', 'ANTIGO')"});

    EXPECT_FALSE(Executa({Familia::Clientes, Familia::Fabricantes}));

    // ASSERT, because the lines below index the first box.
    ASSERT_EQ(caixas.shown.size(), 1u) << TextosDasCaixas().join('\n').toStdString();
    EXPECT_EQ(caixas.shown[0].kind, platform::MessageKind::Error);
    const QString& texto = caixas.shown[0].text;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("PK_CLIENTE"))) << texto.toStdString();
    // The clearing was a commit point; the customer written since was rolled back; the label keeps the
    // refused row; the manufacturers never ran.
    EXPECT_TRUE(Duraveis(kClientes).isEmpty());
    EXPECT_TRUE(Duraveis(kComplementos).isEmpty());
    EXPECT_EQ(progresso.Text(), QStringLiteral("Convertendo Clientes - Registro 2 de 3"));
    EXPECT_EQ(barra.max, 0);
}

TEST_F(ClientesNaExecucao, SemJanelaOsClientesConvertem) {
    TresClientes(QStringLiteral("2"));
    // The program opens both files itself, and the engine holds a local file while this process is
    // attached to it, so both sides are released first.
    origem.Disconnect();
    destino.Disconnect();
    const apoio::Saida s =
        apoio::RodaPrograma({QStringLiteral("--origem"), caminhoOrigem_, QStringLiteral("--destino"),
                             caminhoDestino_, QStringLiteral("--familias"), QStringLiteral("clientes")});
    const QString erros = s.linhasDeErro.join(u'\n');
    EXPECT_EQ(s.codigo, 0) << erros.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral("Conversão concluída com sucesso!"))) << erros.toStdString();
    EXPECT_EQ(Duraveis(kClientes),
              QStringList({"00000001|UM|00001", "00000002|DOIS|", "00000003|TRES|00001"}));
}

}  // namespace
