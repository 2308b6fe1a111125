// Another user holding rows of a table a family empties, through a server that shares the destination:
// the run waits only the lock wait of the settings, says on the label what it waits for, and the error
// that ends the wait names the table. The destination keeps the other user's work and nothing of the
// run. Also how the lock wait is given: the settings file and the command line.

#include <QSettings>
#include <QSpinBox>

#include "Apoio.h"
#include "ClassesConversaoController.h"
#include "ConfiguracaoConexao.h"
#include "DialogoConfiguracao.h"
#include "ExecucaoSemJanela.h"
#include "support/Gravadores.h"
#include "support/ServidorFirebird.h"
#include "support/TempDatabase.h"

namespace {

// Every text the label was given, in order.
class LabelHistorico : public support::LabelRecorder {
public:
    void SetText(const QString& value) override {
        support::LabelRecorder::SetText(value);
        historico << value;
    }
    QStringList historico;
};

// The closing text goes on with the file that lists every refused row.
const QString kDica = QStringLiteral(". Cada registro não gravado está em ");
// What the engine says when the wait for a held row runs out.
const QString kConflito = QStringLiteral("update conflicts with concurrent update");

struct CasoBloqueio {
    const char* nome;
    Familia familia;
    QString tabela;
    QString mudanca;   // the other user's uncommitted change to the table's first row
    QString conteudo;  // the table's rows as "code|description"
    bool confirmada;
    // The boxes the run shows, each checked by its start and by containing the client's own text.
    QStringList inicioCaixas;
    QString conclusao;  // the closing box in full; empty for a run that failed
    QStringList linhasDepois;
};

TEST(EsperaPorBloqueio, AHeldTableEndsTheWaitWithItsNameAndTheDestinationKeepsTheHoldersWork) {
    if (support::ServidorFirebird::Programa().isEmpty())
        GTEST_SKIP() << "the Firebird server (Debian package firebird3.0-server) is not installed";
    const std::vector<CasoBloqueio> casos = {
        // The manufacturers go on after a failed clearing: their two rows are refused (the codes are
        // taken), and the run is committed with the closing warning.
        {"manufacturers",
         Familia::Fabricantes,
         QStringLiteral("CADFABR"),
         QStringLiteral("UPDATE CADFABR SET DESCRICAO = 'DO OUTRO' WHERE CODFABRIC = '00001'"),
         QStringLiteral("SELECT CODFABRIC || '|' || DESCRICAO AS L FROM CADFABR ORDER BY 1"),
         true,
         {QStringLiteral("Erro na Exclusão da tabela CADFABR.\r"),
          QStringLiteral("Fabricantes: o registro 1 da origem (DESCMARCA "),
          QStringLiteral("Fabricantes: o registro 2 da origem (DESCMARCA ")},
         QStringLiteral("Conversão concluída com erros: Fabricantes: 2 registros não gravados; tabela não "
                        "esvaziada: CADFABR") +
             kDica,
         {QStringLiteral("00001|DO OUTRO"), QStringLiteral("00002|VELHA 2")}},
        // A product group clearing error ends the run.
        {"product groups",
         Familia::GruposProdutos,
         QStringLiteral("GRUPROD"),
         QStringLiteral("UPDATE GRUPROD SET DESCRICAO = 'DO OUTRO' WHERE CODGRUPO = '001'"),
         QStringLiteral("SELECT CODGRUPO || '|' || DESCRICAO AS L FROM GRUPROD ORDER BY 1"),
         false,
         {QStringLiteral("Ocorreu um erro durante a conversão! Motivo: Ao esvaziar a tabela GRUPROD: ")},
         QString(),
         {QStringLiteral("001|DO OUTRO"), QStringLiteral("002|VELHO 2")}},
        // The customers wait on their first table the same way, and their clearing error ends the run.
        {"customers",
         Familia::Clientes,
         QStringLiteral("CLIENTE"),
         QStringLiteral("UPDATE CLIENTE SET NOME = 'DO OUTRO' WHERE CODCLIENTE = '00000001'"),
         QStringLiteral("SELECT CODCLIENTE || '|' || NOME AS L FROM CLIENTE ORDER BY 1"),
         false,
         {QStringLiteral("Ocorreu um erro durante a conversão! Motivo: Ao esvaziar a tabela CLIENTE: ")},
         QString(),
         {QStringLiteral("00000001|DO OUTRO"), QStringLiteral("00000002|VELHO 2")}},
    };

    support::TempDatabases bancos;
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    apoio::Executa(
        origem,
        {QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('1', 'Marca 1')"),
         QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('2', 'Marca 2')"),
         QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) VALUES ('0001', 1, 'Grupo')"),
         QStringLiteral("INSERT INTO VDCLIENTE (CODCLI, RAZCLI) VALUES ('1', 'Cliente')")});
    std::vector<QString> destinos;
    // One destination per case, each made before the server shares it.
    while (destinos.size() < casos.size()) {
        destinos.push_back(
            bancos.Create(support::Schema::Destino, QStringLiteral("destino_%1.fb").arg(destinos.size())));
        apoio::Executa(
            destinos.back(),
            {QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00001', 'VELHA 1')"),
             QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00002', 'VELHA 2')"),
             QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('001', 'VELHO 1')"),
             QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('002', 'VELHO 2')"),
             QStringLiteral("INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('00000001', 'VELHO 1')"),
             QStringLiteral("INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('00000002', 'VELHO 2')")});
    }

    support::ServidorFirebird servidor;
    apoio::Ambiente senha("ISC_PASSWORD", servidor.Senha().toUtf8());
    TConfiguracaoConexao config;
    config.EsperaBloqueio = 1;
    for (size_t i = 0; i < casos.size(); ++i) {
        const CasoBloqueio& caso = casos[i];
        SCOPED_TRACE(caso.nome);
        const QString destino = servidor.Caminho(destinos[i]);
        // The other user: an uncommitted change to the first row of the table.
        db::Connection outro;
        outro.SetDatabaseName(destino);
        db::Query mudanca(outro);
        mudanca.SetSQL(caso.mudanca);
        mudanca.Execute();

        db::Connection ibdOrigem;
        db::Connection ibdQuintor;
        config.AbreBanco(ibdOrigem, ibdOrigem.DefaultTransaction(), LadoConexao::Origem, origem, {});
        config.AbreBanco(ibdQuintor, ibdQuintor.DefaultTransaction(), LadoConexao::Destino, destino, {});
        apoio::Caixas caixas;
        const platform::RunContext ambiente(&caixas);
        support::GaugeRecorder barra;
        LabelHistorico lblInfo;
        FamiliasMarcadas marcadas;
        marcadas[caso.familia] = true;
        QStringList MParams;
        TClassesConversaoController::pIniciaListaParametros(MParams);
        TClassesConversaoController::pCarregaParametros(MParams, marcadas);
        TClassesConversaoController run(ambiente);
        EXPECT_EQ(run.FEfetuaConversao(MParams, ibdOrigem, ibdOrigem.DefaultTransaction(), ibdQuintor,
                                       ibdQuintor.DefaultTransaction(), barra, lblInfo),
                  caso.confirmada);

        // What the run waited for, then the label as it was.
        ASSERT_GE(lblInfo.historico.size(), 2);
        EXPECT_EQ(lblInfo.historico.mid(0, 2),
                  (QStringList{QStringLiteral("Esvaziando %1...").arg(caso.tabela), QString()}));
        QStringList esperadas = caso.inicioCaixas;
        if (!caso.conclusao.isEmpty()) esperadas << caso.conclusao;
        ASSERT_EQ(caixas.mostradas.size(), static_cast<size_t>(esperadas.size()))
            << caixas.Textos().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(caixas.mostradas[0].texto.startsWith(esperadas[0]))
            << caixas.mostradas[0].texto.toStdString();
        // The client's own text is kept beside the table's name.
        EXPECT_TRUE(caixas.mostradas[0].texto.contains(kConflito)) << caixas.mostradas[0].texto.toStdString();
        for (qsizetype j = 1; j < esperadas.size(); ++j) {
            if (j == esperadas.size() - 1 && !caso.conclusao.isEmpty())
                EXPECT_TRUE(caixas.mostradas[j].texto.startsWith(caso.conclusao) &&
                            caixas.mostradas[j].texto.endsWith(QStringLiteral("-rejeitados.csv.")))
                    << caixas.mostradas[j].texto.toStdString();
            else
                EXPECT_TRUE(caixas.mostradas[j].texto.startsWith(esperadas[j]))
                    << caixas.mostradas[j].texto.toStdString();
        }

        ibdQuintor.Disconnect();
        ibdOrigem.Disconnect();
        outro.DefaultTransaction().Commit();
        outro.Disconnect();
        EXPECT_EQ(support::CommittedColumnValues(destino, caso.conteudo), caso.linhasDepois);
    }
}

TEST(EsperaPorBloqueio, TheWaitComesFromTheSettingsAndTheCommandLine) {
    // Saved and read back; a value the dialog could not have saved falls back to the default.
    QSettings(QStringLiteral("Kelvora"), QStringLiteral("ConversorKelvora"))
        .remove(QStringLiteral("conexao/esperaBloqueio"));
    EXPECT_EQ(TConfiguracaoConexao::Carrega().EsperaBloqueio, 30);
    TConfiguracaoConexao config = TConfiguracaoConexao::Carrega();
    config.EsperaBloqueio = 7;
    config.Grava();
    EXPECT_EQ(TConfiguracaoConexao::Carrega().EsperaBloqueio, 7);
    QSettings(QStringLiteral("Kelvora"), QStringLiteral("ConversorKelvora"))
        .setValue(QStringLiteral("conexao/esperaBloqueio"), QStringLiteral("-4"));
    EXPECT_EQ(TConfiguracaoConexao::Carrega().EsperaBloqueio, 30);
    // The settings dialog shows it with the others and saves what the operator set.
    QSettings(QStringLiteral("Kelvora"), QStringLiteral("ConversorKelvora"))
        .remove(QStringLiteral("conexao/esperaBloqueio"));
    {
        apoio::Caixas caixas;
        TDialogoConfiguracao dialogo(caixas);
        auto* espera = dialogo.findChild<QSpinBox*>(QStringLiteral("spnEsperaBloqueio"));
        ASSERT_NE(espera, nullptr);
        EXPECT_EQ(espera->value(), 30);
        espera->setValue(12);
        dialogo.Grava();
        EXPECT_EQ(TConfiguracaoConexao::Carrega().EsperaBloqueio, 12);
        // The window allows what --espera-bloqueio allows: both ends of the box are taken there, a
        // second past either is refused.
        const struct {
            int segundos;
            bool aceito;
        } limites[] = {{espera->minimum(), true},
                       {espera->maximum(), true},
                       {espera->minimum() - 1, false},
                       {espera->maximum() + 1, false}};
        for (const auto& l : limites) {
            const ArgumentosSemJanela a =
                AnalisaArgumentos({QStringLiteral("--familias"), QStringLiteral("fabricantes"),
                                   QStringLiteral("--espera-bloqueio"), QString::number(l.segundos)});
            EXPECT_EQ(a.Erro.isEmpty(), l.aceito) << l.segundos << " " << a.Erro.toStdString();
        }
    }
    QSettings(QStringLiteral("Kelvora"), QStringLiteral("ConversorKelvora"))
        .remove(QStringLiteral("conexao/esperaBloqueio"));

    struct Caso {
        QStringList argumentos;
        std::optional<int> espera;
        bool usoIncorreto;
    };
    const QStringList base = {QStringLiteral("--familias"), QStringLiteral("fabricantes")};
    for (const Caso& c : std::vector<Caso>{
             {{}, std::nullopt, false},
             {{QStringLiteral("--espera-bloqueio"), QStringLiteral("5")}, 5, false},
             {{QStringLiteral("--espera-bloqueio=0")}, 0, false},
             {{QStringLiteral("--espera-bloqueio"), QStringLiteral("-1")}, std::nullopt, true},
             {{QStringLiteral("--espera-bloqueio"), QStringLiteral("meio")}, std::nullopt, true},
             {{QStringLiteral("--espera-bloqueio"), QStringLiteral("3601")}, std::nullopt, true},
             {{QStringLiteral("--espera-bloqueio")}, std::nullopt, true},
         }) {
        SCOPED_TRACE(c.argumentos.join(QLatin1Char(' ')).toStdString());
        const ArgumentosSemJanela a = AnalisaArgumentos(base + c.argumentos);
        EXPECT_EQ(!a.Erro.isEmpty(), c.usoIncorreto) << a.Erro.toStdString();
        if (!c.usoIncorreto) {
            EXPECT_EQ(a.EsperaBloqueio, c.espera);
        }
    }
    EXPECT_TRUE(TextoAjuda().contains(QStringLiteral("--espera-bloqueio SEGUNDOS")));
}

}  // namespace
