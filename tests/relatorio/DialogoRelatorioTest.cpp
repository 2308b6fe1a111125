// The report in the window, on the offscreen platform: offered after the closing box with its table and
// chart, saved from its buttons' code, and the kept reports listed newest first from the header's menu.

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "DialogoRelatorio.h"
#include "FormatosRelatorio.h"
#include "RelatorioFixture.h"
#include "TelaPrincipal.h"
#include "support/Gravadores.h"

namespace {

const QString kSucesso = QStringLiteral("Conversão concluída com sucesso!");

class RelatorioNaJanela : public relatorio_teste::Relatorio {
protected:
    static void SetUpTestSuite() { TFPrincipal::AplicaEstiloVisual(); }

    RelatorioNaJanela() {
        janela.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela));
    }

    template <class W>
    W* Controle(const char* nome) {
        return apoio::Controle<W>(janela, nome);
    }
    void Escolhe(const char* botao, const QString& arquivo) { apoio::EscolheArquivo(janela, botao, arquivo); }
    std::vector<TDialogoRelatorio*> Dialogos() {
        std::vector<TDialogoRelatorio*> d;
        for (TDialogoRelatorio* x : janela.findChildren<TDialogoRelatorio*>())
            if (x->isVisible()) d.push_back(x);
        return d;
    }
    void Converte() {
        // The fixture's own connections let go, as the window holds the files only while it runs.
        origem.Disconnect();
        destino.Disconnect();
        Escolhe("btnAbrirOrigem", caminhoOrigem_);
        Escolhe("btnAbrirQuintor", caminhoDestino_);
        Controle<QCheckBox>("chkClientes")->setChecked(true);
        Controle<QCheckBox>("chkFabricantes")->setChecked(true);
        Controle<QPushButton>("btnConverter")->click();
    }

    apoio::Caixas caixasJanela;
    platform::ScopedMessageBoxes instaladas{caixasJanela};
    support::PumpRecorder bomba;
    TFPrincipal janela;
};

TEST_F(RelatorioNaJanela, DepoisDaCaixaFinalOferecidoComTabelaEGrafico) {
    OrigemConhecida();
    int dialogosDuranteACaixa = -1;
    caixasJanela.AoMostrar = [&](platform::MessageKind, const QString& texto) {
        if (texto.startsWith(QStringLiteral("Conversão concluída"))) dialogosDuranteACaixa = static_cast<int>(Dialogos().size());
    };
    Converte();
    // The closing text is the run's, unchanged; the report comes after it.
    ASSERT_FALSE(caixasJanela.Textos().isEmpty());
    EXPECT_TRUE(caixasJanela.Textos().back().startsWith(
        QStringLiteral("Conversão concluída com erros: Fabricantes: 1 registro não gravado")))
        << caixasJanela.Textos().join('\n').toStdString();
    EXPECT_EQ(dialogosDuranteACaixa, 0);
    const auto dialogos = Dialogos();
    ASSERT_EQ(dialogos.size(), 1u);
    TDialogoRelatorio& d = *dialogos.front();

    auto* tabela = d.findChild<QTableWidget*>(QStringLiteral("tblFamilias"));
    ASSERT_NE(tabela, nullptr);
    ASSERT_EQ(tabela->rowCount(), 2);
    QStringList clientes;
    for (int c = 0; c < 6; ++c) clientes << tabela->item(0, c)->text();
    EXPECT_EQ(clientes, (QStringList{"Clientes", "4", "3", "1", "0", "3"}));

    auto* vista = d.findChild<QChartView*>(QStringLiteral("graficoRelatorio"));
    ASSERT_NE(vista, nullptr);
    ASSERT_EQ(vista->chart()->series().size(), 1);
    auto* barras = qobject_cast<QBarSeries*>(vista->chart()->series().front());
    ASSERT_NE(barras, nullptr);
    std::vector<std::vector<double>> valores;
    for (QBarSet* conjunto : barras->barSets()) {
        std::vector<double> v;
        for (int i = 0; i < conjunto->count(); ++i) v.push_back(conjunto->at(i));
        valores.push_back(v);
    }
    // Written, skipped, rejected; customers then manufacturers.
    EXPECT_EQ(valores, (std::vector<std::vector<double>>{{3, 2}, {1, 0}, {0, 1}}));

    const QString html = Pasta() + QStringLiteral("/janela.html");
    EXPECT_TRUE(d.Salva(html));
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("<svg")));

    // For the README's picture: KELVORA_CAPTURA_RELATORIO=docs/relatorio.png
    const QString captura = qEnvironmentVariable("KELVORA_CAPTURA_RELATORIO");
    if (!captura.isEmpty()) {
        d.resize(760, 640);
        QCoreApplication::processEvents();
        EXPECT_TRUE(d.grab().save(captura));
    }
}

TEST_F(RelatorioNaJanela, RelatoriosAnterioresDoMaisNovoAbremNoMesmoDialogo) {
    OrigemConhecida();
    Converte();
    for (TDialogoRelatorio* d : Dialogos()) d->close();
    QTest::qWait(20);  // kept reports are named by their start, to the millisecond
    Converte();
    for (TDialogoRelatorio* d : Dialogos()) d->close();
    ASSERT_EQ(relatorio::Guardados().size(), 2);

    QAction* acao = nullptr;
    for (QAction* a : Controle<QFrame>("pnlCabecalho")->actions())
        if (a->text() == QStringLiteral("Relatórios anteriores...")) acao = a;
    ASSERT_NE(acao, nullptr);
    acao->trigger();
    auto* lista = janela.findChild<QListWidget*>(QStringLiteral("lstRelatorios"));
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->count(), 2);
    const auto maisNovo = relatorio::Le(relatorio::Guardados().front());
    ASSERT_TRUE(maisNovo.has_value());
    EXPECT_EQ(lista->item(0)->text(), relatorio::Titulo(*maisNovo));
    EXPECT_EQ(lista->item(0)->data(Qt::UserRole).toString(), relatorio::Guardados().front());
    EXPECT_GT(maisNovo->Inicio, relatorio::Le(relatorio::Guardados().back())->Inicio);

    lista->setCurrentRow(1);
    janela.findChild<QPushButton*>(QStringLiteral("btnAbrirRelatorio"))->click();
    const auto abertos = Dialogos();
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(abertos.front()->Relatorio().ParaJson(),
              relatorio::Le(relatorio::Guardados().back())->ParaJson());
}

}  // namespace
