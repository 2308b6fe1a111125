// The customer family on a realistic origin: the mapping of each origin column, the cities found or
// created, skipped nameless rows, one complement per written customer, and a row the destination
// refuses.
#include <gtest/gtest.h>

#include "ClientesFixture.h"
#include "customers/ClientesController.h"

namespace {

using clientes::Dia;

const QStringList kColunasCliente{
    "CODCLIENTE", "NOME",        "NOMEFANTASIA", "ENDERECO",  "BAIRRO",       "CODCIDADE", "ESTADO",
    "CEP",        "CGCCPF",      "INSCEST",      "PESSOA_FJ", "FONE",         "FAX",       "EMAIL",
    "OBSERVACAO", "ENDERECOCOB", "BAIRROCOB",    "CEPCOB",    "CODCIDADECOB", "ESTADOCOB", "ENDERECOENT",
    "BAIRROENT",  "CEPENT",      "CODCIDADEENT", "ESTADOENT", "ATIVO"};

class ClientesController : public clientes::Clientes {
protected:
    void Converte() { TClientesController().PreencheDadosClientes(origem, destino, barra, progresso); }
    QStringList Clientes() { return Valores("CLIENTE", kColunasCliente, "CODCLIENTE"); }
    QStringList Complementos() {
        return Valores("COMPCLIE", {"CODCLIENTE", "USUARIO", Dia("DATA_LIB")}, "CODCLIENTE");
    }
    QStringList Cidades() { return Valores("CIDADES", {"CODCIDADE", "CIDADE", "ESTADO"}, "CODCIDADE"); }
};

TEST_F(ClientesController, CasosDaOrigem) {
    PreparaDestino(
        {"INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00041', 'BELO HORIZONTE', 'MG')",
         "INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('00000099', 'ANTIGO')",
         "INSERT INTO COMPCLIE (CODCLIENTE) VALUES ('00000099')"});
    Origem({
        // A blank trade name takes the name; the address joins street and number; the person type F
        // takes the CPF; the billing city is created.
        {{"CODCLI", "1"},
         {"RAZCLI", QStringLiteral("  josé da silva  ")},
         {"NOMECLI", "   "},
         {"ENDENT", "Rua A"},
         {"NUMENT", "10"},
         {"BAIRENT", "Centro"},
         {"UFENT", "mg"},
         {"CEPENT", "30.140-071"},
         {"CIDENT", "Belo Horizonte"},
         {"PESSOACLI", "F"},
         {"CPFCLI", "123.456.789-09"},
         {"CNPJCLI", "11.222.333/0001-81"},
         {"INSCCLI", "isento"},
         {"DDDFONECOB", "(31)"},
         {"FONECOB", "3333-4444"},
         {"ENDCOB", "Rua B, 20"},
         {"BAIRCOB", " Savassi "},
         {"UFCOB", "sp"},
         {"CEPCOB", "01001-000"},
         {"CIDCOB", QStringLiteral("São Paulo")},
         {"EMAILCLI", " a@b.com "},
         {"OBSCLI", "bom pagador"}},
        // A code with a hyphen; no number after the street; f in lower case takes the CNPJ; the main
        // city found again; no billing city.
        {{"CODCLI", "12-3"},
         {"RAZCLI", QStringLiteral("Loja d'Água Ltda")},
         {"NOMECLI", "agua boa"},
         {"ENDENT", "Av Brasil"},
         {"NUMENT", ""},
         {"UFENT", "MG"},
         {"CIDENT", "BELO HORIZONTE"},
         {"PESSOACLI", "f"},
         {"CPFCLI", "123.456.789-09"},
         {"CNPJCLI", "11.222.333/0001-81"},
         {"DDDFAXCOB", "31"},
         {"FAXCOB", "3333-5555"}},
        // A name made only of double quotes: skipped, but its cities are looked up (and created).
        {{"CODCLI", "3"},
         {"RAZCLI", "\"\"\""},
         {"UFENT", "MG"},
         {"CIDENT", "Contagem"},
         {"UFCOB", "MG"},
         {"CIDCOB", "Betim"}},
        // After a row with cities, blank cities give empty codes; an empty person type takes the CNPJ.
        {{"CODCLI", "4"},
         {"RAZCLI", "Maria"},
         {"CIDENT", ""},
         {"CIDCOB", "  "},
         {"CPFCLI", "1"},
         {"CNPJCLI", "2"}},
        // A blank name and a NULL one: skipped.
        {{"CODCLI", "5"}, {"RAZCLI", "   "}},
        {{"CODCLI", "6"}},
    });

    Converte();

    EXPECT_EQ(
        Clientes(),
        QStringList({"00000001|JOSE DA SILVA|JOSE DA SILVA|Rua A 10|Centro|00041|MG|30140071|12345678909|"
                     "ISENTO|F|3133334444||a@b.com|bom pagador|Rua B, 20|Savassi|01001000|00042|SP|Rua A 10|"
                     "Centro|30140071|00041|MG|S",
                     "00000004|MARIA|MARIA||||||2|||||||||||||||||S",
                     "00000123|LOJA D'AGUA LTDA|AGUA BOA|Av Brasil||00041|MG||11222333000181||f||3133335555|"
                     "|||||||Av Brasil|||00041|MG|S"}));
    // The customer and its complement carry the same code.
    EXPECT_EQ(Complementos(),
              QStringList({"00000001||1900-1-1 0:0", "00000004||1900-1-1 0:0", "00000123||1900-1-1 0:0"}));
    EXPECT_EQ(Cidades(), QStringList({"00041|BELO HORIZONTE|MG", QStringLiteral("00042|SÃO PAULO|SP"),
                                      "00043|CONTAGEM|MG", "00044|BETIM|MG"}));
    // Each table being emptied is named while it is, then the label is put back.
    EXPECT_EQ(progresso.textos,
              QStringList({"Esvaziando CLIENTE...", "", "Esvaziando COMPCLIE...", "",
                           "Convertendo Clientes - Registro 1 de 6", "Convertendo Clientes - Registro 2 de 6",
                           "Convertendo Clientes - Registro 3 de 6", "Convertendo Clientes - Registro 4 de 6",
                           "Convertendo Clientes - Registro 5 de 6", "Convertendo Clientes - Registro 6 de 6",
                           ""}));
    // Each label is set before the gauge moves for its row, skipped rows included; then it is reset.
    EXPECT_EQ(progresso.posicoes, (std::vector<int>{0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(barra.max, 0);
    EXPECT_EQ(barra.position, 0);
}

TEST_F(ClientesController, OrigemVaziaEsvaziaOsDestinos) {
    PreparaDestino({"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('00000099', 'ANTIGO')",
                    "INSERT INTO COMPCLIE (CODCLIENTE) VALUES ('00000099')"});
    Converte();
    EXPECT_TRUE(Duraveis("SELECT CODCLIENTE AS L FROM CLIENTE").isEmpty());
    EXPECT_TRUE(Duraveis("SELECT CODCLIENTE AS L FROM COMPCLIE").isEmpty());
    EXPECT_EQ(progresso.Text(), QString());
    EXPECT_EQ(barra.max, 0);
}

// Two origin codes that become the same destination code: the second insert is refused, the error
// leaves the family with the label on that row, and the clearing before it is already durable.
TEST_F(ClientesController, CodigoRepetidoTerminaAFamilia) {
    PreparaDestino({"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('00000099', 'ANTIGO')"});
    Origem({{{"CODCLI", "1"}, {"RAZCLI", "Um"}},
            {{"CODCLI", "001"}, {"RAZCLI", "Outro"}},
            {{"CODCLI", "3"}, {"RAZCLI", "Tres"}}});
    try {
        Converte();
        FAIL() << "a repeated code was accepted";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.Message().contains("PK_CLIENTE")) << e.Message().toStdString();
    }
    EXPECT_EQ(progresso.Text(), "Convertendo Clientes - Registro 2 de 3");
    EXPECT_TRUE(Duraveis("SELECT CODCLIENTE AS L FROM CLIENTE").isEmpty());
    EXPECT_EQ(Linhas("SELECT CODCLIENTE AS L FROM COMPCLIE"), QStringList{"00000001"});
}

}  // namespace
