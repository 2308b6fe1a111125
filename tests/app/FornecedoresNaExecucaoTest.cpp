// The supplier family inside the real run, from the run's parameter list and from the program without a
// window: what becomes durable, and what the operator sees when a repeated code ends the run.

#include <QStringList>

#include "Apoio.h"
#include "ClassesConversaoController.h"
#include "suppliers/FornecedoresFixture.h"

namespace {

using fornecedores::kCidades;
using fornecedores::kFornece;

class FornecedoresNaExecucao : public fornecedores::Fornecedores {
protected:
    // The run as the window starts it, suppliers and manufacturers ticked.
    bool ExecutaFornecedoresEFabricantes() {
        origem.DefaultTransaction().Start();
        destino.DefaultTransaction().Start();
        FamiliasMarcadas marcadas;
        marcadas[Familia::Fornecedores] = marcadas[Familia::Fabricantes] = true;
        QStringList lista;
        TClassesConversaoController::pIniciaListaParametros(lista);
        TClassesConversaoController::pCarregaParametros(lista, marcadas);
        return TClassesConversaoController(ambiente).FEfetuaConversao(
            lista, origem, origem.DefaultTransaction(), destino, destino.DefaultTransaction(), barra,
            progresso);
    }
    // The stored code, name and city code of every supplier.
    QStringList CodigoNomeCidade(const QStringList& linhas) {
        QStringList r;
        for (const QString& l : linhas) r << l.section(u'|', 0, 1) + u'|' + l.section(u'|', 7, 7);
        return r;
    }
};

TEST_F(FornecedoresNaExecucao, ConvertemEFicamConfirmados) {
    Origem({{.CODFOR = "123",
             .RAZFOR = QStringLiteral("Ferragens São José Ltda"),
             .CIDFOR = "Belo Horizonte",
             .UFFOR = "MG",
             .DDDFONEFOR = "31",
             .FONEFOR = "3333-4444",
             .ATIVOFOR = "s"},
            {.CODFOR = "124", .RAZFOR = " ", .CIDFOR = "Contagem", .UFFOR = "MG"},
            {.CODFOR = "125", .RAZFOR = "Tintas Minas", .CIDFOR = "belo horizonte", .UFFOR = "MG"}});
    Marcas({QStringLiteral("Tramontina")});

    EXPECT_TRUE(ExecutaFornecedoresEFabricantes());

    // The supplier without a name was skipped: the closing box names the list that holds it.
    const QStringList caixas = TextosDasCaixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(
        caixas[0].startsWith(QStringLiteral("Conversão concluída com sucesso!\rTodos os registros não "
                                            "gravados, pulados e valores cortados ou alterados, um por linha: ")))
        << caixas[0].toStdString();
    EXPECT_EQ(CodigoNomeCidade(Duraveis(kFornece)),
              (QStringList{"000123|FERRAGENS SAO JOSE LTDA|00001", "000125|TINTAS MINAS|00001"}));
    EXPECT_EQ(Duraveis(kCidades), (QStringList{"00001|BELO HORIZONTE|MG|", "00002|CONTAGEM|MG|"}));
    EXPECT_EQ(Duraveis(catalogo::kFabricantes), QStringList{"00001|TRAMONTINA"});
    EXPECT_EQ(progresso.Text(), QString());
}

TEST_F(FornecedoresNaExecucao, CodigoRepetidoTerminaAExecucaoComOErroDoBanco) {
    PreparaDestino({QStringLiteral("INSERT INTO FORNECE (CODFORNEC, NOME) VALUES ('000001', 'VELHO')"),
                    QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00009', 'ANTIGO')")});
    Origem({{.CODFOR = "1234567", .RAZFOR = "Um", .CIDFOR = "Nova Cidade", .UFFOR = "MG"},
            {.CODFOR = "123456", .RAZFOR = "Dois"}});
    Marcas({QStringLiteral("Tramontina")});

    EXPECT_FALSE(ExecutaFornecedoresEFabricantes());

    ASSERT_EQ(caixas.shown.size(), 1u) << TextosDasCaixas().join('\n').toStdString();
    EXPECT_EQ(caixas.shown[0].kind, platform::MessageKind::Error);
    const QString& texto = caixas.shown[0].text;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("PK_FORNECE"))) << texto.toStdString();
    // The clearing was committed; the first supplier and its new city were rolled back; the
    // manufacturers never ran.
    EXPECT_TRUE(Duraveis(kFornece).isEmpty());
    EXPECT_TRUE(Duraveis(kCidades).isEmpty());
    EXPECT_EQ(Duraveis(catalogo::kFabricantes), QStringList{"00009|ANTIGO"});
    EXPECT_EQ(progresso.Text(), QStringLiteral("Convertendo Fornecedores - Registro 2 de 2"));
    EXPECT_EQ(barra.max, 0);
    EXPECT_EQ(barra.position, 0);
}

TEST_F(FornecedoresNaExecucao, SemJanelaConvertem) {
    Origem({{.CODFOR = "7", .RAZFOR = QStringLiteral("d'Ávila Comércio"), .CIDFOR = "Betim", .UFFOR = "MG"}});
    origem.Disconnect();
    destino.Disconnect();
    const apoio::Saida s =
        apoio::RodaPrograma({QStringLiteral("--origem"), caminhoOrigem_, QStringLiteral("--destino"),
                             caminhoDestino_, QStringLiteral("--familias"), QStringLiteral("fornecedores")});
    const QString erros = s.linhasDeErro.join(u'\n');
    EXPECT_EQ(s.codigo, 0) << erros.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral("Conversão concluída com sucesso!"))) << erros.toStdString();
    EXPECT_EQ(CodigoNomeCidade(Duraveis(kFornece)), QStringList{"000007|DAVILA COMERCIO|00001"});
}

}  // namespace
