// The report in the window, on the offscreen platform: offered after the closing box with its table and
// chart, saved from its buttons' code, and the kept reports listed newest first from the header's menu.

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include "DialogoRelatorio.h"
#include "EscolhasLembradas.h"
#include "FormatosRelatorio.h"
#include "RelatorioFixture.h"
#include "TelaPrincipal.h"
#include "support/Gravadores.h"

namespace {

const QString kSucesso = QStringLiteral("Conversão concluída com sucesso!");

class RelatorioNaJanela : public relatorio_teste::Relatorio {
protected:
    static void SetUpTestSuite() { TFPrincipal::AplicaEstiloVisual(platform::RunContext()); }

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
    support::PumpRecorder bomba;
    platform::RunContext ambienteJanela{&caixasJanela};
    TFPrincipal janela{ambienteJanela};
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
    // Which run each was: its title, then both files.
    EXPECT_EQ(lista->item(0)->text(),
              relatorio::Titulo(*maisNovo) +
                  QStringLiteral("\n    Origem: %1\n    Destino: %2").arg(caminhoOrigem_, caminhoDestino_));
    EXPECT_EQ(lista->item(0)->data(Qt::UserRole).toString(), relatorio::Guardados().front());
    EXPECT_GT(maisNovo->Inicio, relatorio::Le(relatorio::Guardados().back())->Inicio);

    lista->setCurrentRow(1);
    janela.findChild<QPushButton*>(QStringLiteral("btnAbrirRelatorio"))->click();
    const auto abertos = Dialogos();
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(abertos.front()->Relatorio().ParaJson(),
              relatorio::Le(relatorio::Guardados().back())->ParaJson());

    // Both dialogs open the folder the reports and their lists of rows are kept in (taken here
    // where the desktop would open it).
    QTextBrowser aberta;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &aberta, "setSource");
    const struct Solta {
        ~Solta() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    } solta;
    for (QWidget* dialogo : {static_cast<QWidget*>(lista->window()), static_cast<QWidget*>(abertos.front())}) {
        aberta.setSource(QUrl());
        auto* pasta = dialogo->findChild<QPushButton*>(QStringLiteral("btnPastaRelatorios"));
        ASSERT_NE(pasta, nullptr) << dialogo->objectName().toStdString();
        EXPECT_EQ(pasta->text(), QStringLiteral("Abrir a pasta dos relatórios"));
        pasta->click();
        EXPECT_EQ(aberta.source(), QUrl::fromLocalFile(relatorio::PastaGuardados()))
            << dialogo->objectName().toStdString();
    }
}

// A report of all six families, with counts and times as a big run makes them.
TRelatorioExecucao SeisFamilias() {
    TRelatorioExecucao r;
    r.Inicio = QDateTime(QDate(2026, 12, 15), QTime(20, 15, 30));
    r.Fim = r.Inicio.addSecs(3600);
    r.Confirmada = true;
    qint64 n = 0;
    for (Familia f : TClassesConversaoController::OrdemFamilias()) {
        FamiliaRelatorio familia;
        familia.Nome = TClassesConversaoController::NomeExibicao(f);
        familia.TotalOrigem = familia.Lidos = 1234567 - ++n;
        familia.Gravados = familia.Lidos - 1000 * n;
        familia.Pulados = 900 + n;
        familia.Rejeitados = 99 + n;
        familia.Cortes.insert(QStringLiteral("T.C"), 12345);
        familia.Milissegundos = 1234567 + n;
        familia.Concluida = true;
        r.Familias.push_back(std::move(familia));
    }
    return r;
}

// The text an item of the chart's scene shows, its lines joined by blanks.
QString TextoDoItem(const QGraphicsTextItem& item) {
    QString t = item.toPlainText();
    t.replace(QChar::LineSeparator, u' ').replace(u'\n', u' ');
    return t.simplified();
}

// Six families at the dialog's own size: every name and time under the bars whole (the chart cuts a
// label that does not fit its category to "..."), and every cell and heading of the table whole, with
// no row or column out of sight.
TEST_F(RelatorioNaJanela, SeisFamiliasCabemInteirasNoGraficoENaTabela) {
    const TRelatorioExecucao modelo = SeisFamilias();
    QStringList rotulos;
    for (const FamiliaRelatorio& f : modelo.Familias)
        rotulos << f.Nome + u' ' + relatorio::Segundos(f.Milissegundos);
    TDialogoRelatorio d(SeisFamilias(), caixasJanela, &janela);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QCoreApplication::processEvents();

    auto* vista = d.findChild<QChartView*>(QStringLiteral("graficoRelatorio"));
    ASSERT_NE(vista, nullptr);
    QStringList textos;
    for (QGraphicsItem* item : vista->scene()->items())
        if (auto* texto = dynamic_cast<QGraphicsTextItem*>(item); texto && texto->isVisible())
            textos << TextoDoItem(*texto);
    for (const QString& rotulo : rotulos) EXPECT_TRUE(textos.contains(rotulo)) << rotulo.toStdString();
    for (const QString& t : textos) EXPECT_FALSE(t.endsWith(QStringLiteral("..."))) << t.toStdString();

    auto* tabela = d.findChild<QTableWidget*>(QStringLiteral("tblFamilias"));
    ASSERT_NE(tabela, nullptr);
    ASSERT_EQ(tabela->rowCount(), 6);
    const QFontMetrics metricas(tabela->font());
    const QFontMetrics metricasCabecalho(tabela->horizontalHeader()->font());
    int larguras = 0;
    for (int c = 0; c < tabela->columnCount(); ++c) {
        const int largura = tabela->columnWidth(c);
        larguras += largura;
        EXPECT_LE(metricasCabecalho.horizontalAdvance(tabela->horizontalHeaderItem(c)->text()), largura) << c;
        for (int l = 0; l < tabela->rowCount(); ++l)
            EXPECT_LE(metricas.horizontalAdvance(tabela->item(l, c)->text()), largura)
                << tabela->item(l, c)->text().toStdString();
    }
    int alturas = 0;
    for (int l = 0; l < tabela->rowCount(); ++l) alturas += tabela->rowHeight(l);
    EXPECT_LE(larguras, tabela->viewport()->width()) << "every column in sight";
    EXPECT_LE(alturas, tabela->viewport()->height()) << "every row in sight";
}

// Each bar's figure stands whole where the chart draws it: a figure wider than its bar, beside the
// plot's edge, lost its first digits there ("3000" read "000").
TEST_F(RelatorioNaJanela, OsNumerosDasBarrasFicamInteiros) {
    TRelatorioExecucao r = SeisFamilias();
    for (FamiliaRelatorio& f : r.Familias) {
        f.Gravados = 2987;
        f.Pulados = 13;
        f.Rejeitados = 7;
    }
    TDialogoRelatorio d(std::move(r), caixasJanela, &janela);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QCoreApplication::processEvents();
    auto* vista = d.findChild<QChartView*>(QStringLiteral("graficoRelatorio"));
    ASSERT_NE(vista, nullptr);
    const QRectF grafico = vista->chart()->mapRectToScene(vista->chart()->plotArea());
    int vistos = 0;
    std::vector<QRectF> figuras;
    for (QGraphicsItem* item : vista->scene()->items()) {
        auto* texto = dynamic_cast<QGraphicsTextItem*>(item);
        if (!texto || !texto->isVisible()) continue;
        const QString t = TextoDoItem(*texto);
        if (t != QStringLiteral("2.987") && t != QStringLiteral("2987") && t != QStringLiteral("13") &&
            t != QStringLiteral("7"))
            continue;
        ++vistos;
        const QRectF onde = texto->mapRectToScene(texto->boundingRect());
        figuras.push_back(onde);
        // Dark on the chart's white background.
        EXPECT_LT(texto->defaultTextColor().lightness(), 100) << t.toStdString();
        EXPECT_TRUE(grafico.contains(onde)) << t.toStdString() << " at " << onde.x() << "," << onde.y() << " "
                                            << onde.width() << "x" << onde.height() << " outside the plot "
                                            << grafico.x() << "," << grafico.y() << " " << grafico.width() << "x"
                                            << grafico.height();
    }
    EXPECT_EQ(vistos, 18) << "three figures a family";
    // And none over another.
    for (size_t i = 0; i < figuras.size(); ++i)
        for (size_t j = i + 1; j < figuras.size(); ++j) EXPECT_FALSE(figuras[i].intersects(figuras[j])) << i << " " << j;
}

// "Salvar HTML..." and "Salvar CSV..." start where the last report was saved (the home folder the
// first time), at the next start of the program too.
TEST_F(RelatorioNaJanela, OsDialogosDeSalvarLembramAPasta) {
    const QDir raiz(Pasta());
    for (const char* pasta : {"casa", "salvos"}) ASSERT_TRUE(raiz.mkpath(QLatin1String(pasta)));
    apoio::Ambiente home("HOME", raiz.filePath(QStringLiteral("casa")).toUtf8());
    const auto salva = [&](TDialogoRelatorio& d, const char* botao, const QString& arquivo) {
        QString inicio;
        apoio::Responde<QFileDialog>([&](QFileDialog& dialogo) {
            inicio = QDir(dialogo.directory()).absolutePath();
            if (arquivo.isEmpty()) {
                dialogo.reject();
                return;
            }
            emit dialogo.fileSelected(arquivo);
            static_cast<QDialog&>(dialogo).done(QDialog::Accepted);
        });
        d.findChild<QPushButton*>(QString::fromLatin1(botao))->click();
        return inicio;
    };
    const QString html = raiz.filePath(QStringLiteral("salvos/seis.html"));
    {
        TDialogoRelatorio d(SeisFamilias(), caixasJanela, &janela);
        EXPECT_EQ(salva(d, "btnSalvarHtml", html), raiz.filePath(QStringLiteral("casa")));
        EXPECT_TRUE(QFileInfo::exists(html));
        // It lists names and tax numbers: its owner's alone, as the kept ones are.
        EXPECT_EQ(QFile::permissions(html) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther),
                  QFileDevice::Permissions{});
        EXPECT_EQ(salva(d, "btnSalvarCsv", QString()), raiz.filePath(QStringLiteral("salvos")));
    }
    TDialogoRelatorio outro(SeisFamilias(), caixasJanela, &janela);
    EXPECT_EQ(salva(outro, "btnSalvarCsv", QString()), raiz.filePath(QStringLiteral("salvos")));
    ASSERT_TRUE(QDir(raiz.filePath(QStringLiteral("salvos"))).removeRecursively());
    EXPECT_EQ(salva(outro, "btnSalvarCsv", QString()), raiz.filePath(QStringLiteral("casa")))
        << "a folder that went away: home";
}

}  // namespace
