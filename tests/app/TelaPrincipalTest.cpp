// The main window as the operator meets it, on the offscreen platform: its controls, the checks
// before a run, the open dialogs, the run's boxes and what the controls do meanwhile, and "Sair".

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <optional>

#include "AdaptadoresQt.h"
#include "Apoio.h"
#include "DialogoConfiguracao.h"
#include "DialogoRelatorio.h"
#include "EscolhasLembradas.h"
#include "FormatosRelatorio.h"
#include "SenhaConexao.h"
#include "TelaPrincipal.h"
#include "TraducoesQt.h"
#include "db/DbError.h"
#include "platform/Progress.h"
#include "support/Gravadores.h"
#include "support/ServidorFirebird.h"
#include "support/TempDatabase.h"

namespace {

const QString kAvisoConexao = QStringLiteral(
    "Não foi possível se conectar ao Banco de Dados! Verifique sua conexão ou se o arquivo selecionado é "
    "válido! ");
const QString kSucesso = QStringLiteral("Conversão concluída com sucesso!");
const QString kErro = QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ");

QString TextoDe(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    return QString();
}

// Origin brands for a real manufacturer run of n rows.
void MarcasNaOrigem(const QString& origem, int n) {
    QStringList comandos;
    for (int i = 1; i <= n; ++i)
        comandos
            << QStringLiteral("INSERT INTO EQMARCA (CODMARCA, DESCMARCA) VALUES ('%1', 'Marca %1')").arg(i);
    apoio::Executa(origem, comandos);
}

class Janela : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TFPrincipal::AplicaEstiloVisual(platform::RunContext()); }

    Janela() {
        // Each test starts as on a first start: no folder used before.
        QSettings(QStringLiteral("Kelvora"), QStringLiteral("ConversorKelvora"))
            .remove(QStringLiteral("dialogo/ultimaPasta"));
        janela.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela));
    }

    template <class W>
    W* Controle(const char* nome) {
        return apoio::Controle<W>(janela, nome);
    }

    // Chooses a file in the side's open dialog.
    void Escolhe(const char* botao, const QString& arquivo) { apoio::EscolheArquivo(janela, botao, arquivo); }
    // A fresh origin with n brands and a destination with what NoDestino puts there, both chosen in the
    // window.
    std::pair<QString, QString> EscolheBancosComMarcas(int n, const QStringList& NoDestino = {}) {
        const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
        const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
        MarcasNaOrigem(origem, n);
        if (!NoDestino.isEmpty()) apoio::Executa(destino, NoDestino);
        Escolhe("btnAbrirOrigem", origem);
        Escolhe("btnAbrirQuintor", destino);
        return {origem, destino};
    }
    void Cancela(const char* botao) {
        apoio::Responde<QFileDialog>([](QFileDialog& d) { d.reject(); });
        Controle<QPushButton>(botao)->click();
    }

    // The enabled state of everything DesabilitaBotoes switches, and of the check boxes inside.
    std::vector<bool> Habilitados() {
        std::vector<bool> estados;
        for (const char* nome : {"btnAbrirOrigem", "btnAbrirQuintor", "btnConverter", "btnSair",
                                 "gbxTabelasConverter", "chkClientes", "chkFornecedores", "chkFabricantes",
                                 "chkGruposProdutos", "chkSubGruposProdutos", "chkProdutos"})
            estados.push_back(janela.findChild<QWidget*>(QString::fromLatin1(nome))->isEnabled());
        return estados;
    }

    support::TempDatabases bancos;
    apoio::Caixas caixas;
    // The window's boxes and pump: the recorders, unless a test puts others in (support::Trocada).
    support::BoxesSwitch caixasDaJanela{caixas};
    support::PumpRecorder bomba;
    support::PumpSwitch bombaTrocavel{bomba};
    platform::RunContext ambiente{&caixasDaJanela, &bombaTrocavel};
    TFPrincipal janela{ambiente};
};

TEST_F(Janela, TemUmIconeQuadrado) {
    const QIcon icone = janela.windowIcon();
    ASSERT_FALSE(icone.isNull());
    QList<QSize> tamanhos = icone.availableSizes();
    std::sort(tamanhos.begin(), tamanhos.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(tamanhos, (QList<QSize>{{48, 48}, {128, 128}, {256, 256}}));
}

TEST_F(Janela, EveryControlHasItsKindParentAndText) {
    const struct {
        const char* nome;
        const char* tipo;
        const char* pai;
        const char* texto;
    } controles[] = {
        {"pnlCabecalho", "QFrame", "FPrincipal", ""},
        {"imgLogo", "QLabel", "pnlCabecalho", ""},
        {"imgComp", "QLabel", "pnlCabecalho", ""},
        {"Label2", "QLabel", "pnlCabecalho", "Ferramenta de Conversão de Dados - Kelvora"},
        {"lblSimulacao", "QLabel", "pnlCabecalho", "SIMULAÇÃO: nada será gravado no destino"},
        {"btnOpcoes", "QToolButton", "pnlCabecalho", "Opções"},
        {"Label3", "QLabel", "FPrincipal", "Caminho do Banco de Dados do Cliente:"},
        {"btnCaracteresOrigem", "QPushButton", "FPrincipal", "Caracteres..."},
        {"edtCaminhoBDOrigem", "QLineEdit", "FPrincipal", ""},
        {"btnAbrirOrigem", "QPushButton", "FPrincipal", "Abrir"},
        {"Label1", "QLabel", "FPrincipal", "Caminho do Banco de Dados Quintor: "},
        {"edtCaminhoBDDestino", "QLineEdit", "FPrincipal", ""},
        {"btnAbrirQuintor", "QPushButton", "FPrincipal", "Abrir"},
        {"gbxTabelasConverter", "QGroupBox", "FPrincipal", "Tabelas à converter"},
        {"chkClientes", "QCheckBox", "gbxTabelasConverter", "Clientes"},
        {"chkFornecedores", "QCheckBox", "gbxTabelasConverter", "Fornecedores"},
        {"chkFabricantes", "QCheckBox", "gbxTabelasConverter", "Fabricantes"},
        {"chkGruposProdutos", "QCheckBox", "gbxTabelasConverter", "Grupos de produtos"},
        {"chkSubGruposProdutos", "QCheckBox", "gbxTabelasConverter", "Subgrupos de produtos"},
        {"chkProdutos", "QCheckBox", "gbxTabelasConverter", "Produtos"},
        {"lblInfo", "QLabel", "FPrincipal", ""},
        {"Barra", "QProgressBar", "FPrincipal", ""},
        {"lblRitmo", "QLabel", "FPrincipal", ""},
        {"btnSimular", "QPushButton", "FPrincipal", "Simular"},
        {"btnParar", "QPushButton", "FPrincipal", "Parar"},
        {"btnConverter", "QPushButton", "FPrincipal", "Converter"},
        {"btnSair", "QPushButton", "FPrincipal", "Sair"},
    };
    for (const auto& c : controles) {
        SCOPED_TRACE(c.nome);
        const QWidget* w = Controle<QWidget>(c.nome);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), c.tipo);
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(c.pai));
        EXPECT_EQ(TextoDe(w), QString::fromUtf8(c.texto));
    }
}

// Where each control stands, told by its neighbours: the header over the two sides, each side's label
// over its path and "Abrir" beside it, the families, the label, the gauge, and the rate line left of
// the buttons; the right-hand column shares its edge. Every control lies inside the window, none over
// another, and every text is whole: as wide as the font draws it, with its icon or tick, and as tall.
TEST_F(Janela, CadaControleFicaEntreSeusVizinhosInteiroENaoCobreOutro) {
    const auto retangulo = [&](const QString& nome) {
        const QWidget* w = janela.findChild<QWidget*>(nome);
        return w ? QRect(w->mapTo(&janela, QPoint(0, 0)), w->size()) : QRect();
    };
    enum class Lado { Esquerda, Acima, MesmaEsquerda, MesmaDireita };
    const struct {
        const char* a;
        Lado lado;
        const char* b;
    } relacoes[] = {
        {"imgLogo", Lado::Esquerda, "Label2"},
        {"Label2", Lado::Esquerda, "imgComp"},
        {"btnOpcoes", Lado::Esquerda, "imgComp"},
        {"btnOpcoes", Lado::Acima, "Label2"},
        {"Label2", Lado::Acima, "lblSimulacao"},
        {"Label2", Lado::MesmaEsquerda, "lblSimulacao"},
        {"pnlCabecalho", Lado::Acima, "Label3"},
        {"pnlCabecalho", Lado::Acima, "btnCaracteresOrigem"},
        {"Label3", Lado::Esquerda, "btnCaracteresOrigem"},
        {"Label3", Lado::Acima, "edtCaminhoBDOrigem"},
        {"Label3", Lado::MesmaEsquerda, "edtCaminhoBDOrigem"},
        {"btnCaracteresOrigem", Lado::Acima, "edtCaminhoBDOrigem"},
        {"btnCaracteresOrigem", Lado::MesmaDireita, "edtCaminhoBDOrigem"},
        {"edtCaminhoBDOrigem", Lado::Esquerda, "btnAbrirOrigem"},
        {"edtCaminhoBDOrigem", Lado::Acima, "Label1"},
        {"btnAbrirOrigem", Lado::Acima, "Label1"},
        {"Label1", Lado::Acima, "edtCaminhoBDDestino"},
        {"Label1", Lado::MesmaEsquerda, "edtCaminhoBDDestino"},
        {"edtCaminhoBDDestino", Lado::Esquerda, "btnAbrirQuintor"},
        {"edtCaminhoBDDestino", Lado::Acima, "gbxTabelasConverter"},
        {"btnAbrirQuintor", Lado::Acima, "gbxTabelasConverter"},
        {"gbxTabelasConverter", Lado::Acima, "lblInfo"},
        {"lblInfo", Lado::Acima, "Barra"},
        {"Barra", Lado::Acima, "lblRitmo"},
        {"Barra", Lado::Acima, "btnSimular"},
        {"lblRitmo", Lado::Esquerda, "btnSimular"},
        {"btnSimular", Lado::Esquerda, "btnConverter"},
        {"btnConverter", Lado::Esquerda, "btnSair"},
        {"edtCaminhoBDOrigem", Lado::MesmaEsquerda, "gbxTabelasConverter"},
        {"gbxTabelasConverter", Lado::MesmaEsquerda, "Barra"},
        {"btnAbrirOrigem", Lado::MesmaDireita, "btnSair"},
        {"btnAbrirQuintor", Lado::MesmaDireita, "btnSair"},
        {"gbxTabelasConverter", Lado::MesmaDireita, "btnSair"},
        {"Barra", Lado::MesmaDireita, "btnSair"},
    };
    // The simulation's notice has its place while hidden (the title never moves), and a run shows it.
    Controle<QLabel>("lblSimulacao")->show();
    janela.layout()->activate();
    for (const auto& r : relacoes) {
        const QRect a = retangulo(QString::fromLatin1(r.a));
        const QRect b = retangulo(QString::fromLatin1(r.b));
        const bool mesmaLinha = a.top() <= b.bottom() && b.top() <= a.bottom();
        switch (r.lado) {
            case Lado::Esquerda:
                EXPECT_TRUE(a.right() < b.left() && mesmaLinha) << r.a << " left of " << r.b;
                break;
            case Lado::Acima:
                EXPECT_LT(a.bottom(), b.top()) << r.a << " above " << r.b;
                break;
            case Lado::MesmaEsquerda:
                EXPECT_EQ(a.left(), b.left()) << r.a << " and " << r.b;
                break;
            case Lado::MesmaDireita:
                EXPECT_EQ(a.right(), b.right()) << r.a << " and " << r.b;
                break;
        }
    }

    // Every named control in sight, so that one added later is held to the same rules.
    std::vector<const QWidget*> vistos;
    for (const QWidget* w : janela.findChildren<QWidget*>())
        if (w->isVisible() && !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            vistos.push_back(w);
    for (const char* nome : {"imgLogo", "lblSimulacao", "btnOpcoes", "btnCaracteresOrigem",
                             "edtCaminhoBDDestino", "chkProdutos", "lblInfo", "lblRitmo", "btnSair"})
        EXPECT_NE(std::find(vistos.begin(), vistos.end(), Controle<QWidget>(nome)), vistos.end()) << nome;
    for (const QWidget* w : vistos) {
        const std::string nome = w->objectName().toStdString();
        const QRect r = retangulo(w->objectName());
        EXPECT_TRUE(janela.rect().contains(r)) << nome << " inside the window";
        for (const QWidget* outro : vistos) {
            if (outro != w && !w->isAncestorOf(outro) && !outro->isAncestorOf(w)) {
                EXPECT_FALSE(r.intersects(retangulo(outro->objectName())))
                    << nome << " over " << outro->objectName().toStdString();
            }
        }
        const QString texto = TextoDe(w);
        if (texto.isEmpty() || qobject_cast<const QLineEdit*>(w)) continue;
        EXPECT_GE(w->width(), w->fontMetrics().horizontalAdvance(texto))
            << nome << ": " << texto.toStdString();
        EXPECT_GE(w->height(), w->fontMetrics().height()) << nome;
        if (!qobject_cast<const QGroupBox*>(w)) {
            EXPECT_LE(w->sizeHint().width(), w->width()) << nome << ": with its icon or tick";
        }
    }
    Controle<QLabel>("lblSimulacao")->hide();
}

// The running family's label and the rate line take the texts a run gives them without moving a
// control or the window's edge: a text longer than its line is cut at the window's edge or at
// "Simular", never pushing the buttons.
TEST_F(Janela, UmTextoLongoNoRotuloOuNaLinhaDoRitmoNaoMoveOsControles) {
    const auto lugares = [&] {
        std::vector<QRect> r{janela.geometry()};
        for (const char* nome : {"lblInfo", "Barra", "lblRitmo", "btnSimular", "btnConverter", "btnSair"})
            r.push_back(Controle<QWidget>(nome)->geometry());
        return r;
    };
    const std::vector<QRect> antes = lugares();
    const QString registro = QStringLiteral("Convertendo Subgrupos de produtos - Registro 19.980 de 19.980");
    janela.lblInfo().SetText(registro + QStringLiteral(" — ") + registro + QStringLiteral(" — ") + registro);
    const QString espera = QStringLiteral("registro de PRODUTODETALHE bloqueado por outra conexão");
    Controle<QLabel>("lblRitmo")->setText(QStringLiteral("Aguardando: %1 — 1 min 05 s").arg(espera));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    janela.layout()->activate();
    EXPECT_EQ(lugares(), antes);
}

// The group's boxes are the family registry's, one per family and no other, labelled and named by it,
// in the run's order three to a row: each row under the one before, a box right of the one before it
// on its row and in its column's place, none over another and none cut by the group's frame.
TEST_F(Janela, AsCaixasDasFamiliasVemDoRegistroTresPorLinhaNaOrdemDaExecucao) {
    const auto* grupo = Controle<QGroupBox>("gbxTabelasConverter");
    std::vector<const QCheckBox*> porOrdem;
    for (Familia f : TClassesConversaoController::OrdemFamilias()) {
        const auto* caixa = grupo->findChild<QCheckBox*>(TClassesConversaoController::NomeCaixa(f),
                                                         Qt::FindDirectChildrenOnly);
        ASSERT_NE(caixa, nullptr) << TClassesConversaoController::NomeCaixa(f).toStdString();
        EXPECT_EQ(caixa->text(), TClassesConversaoController::NomeExibicao(f));
        porOrdem.push_back(caixa);
    }
    EXPECT_EQ(static_cast<size_t>(grupo->findChildren<QCheckBox*>().size()), porOrdem.size())
        << "a box of no family";
    const QRect dentro = grupo->contentsRect();  // under the title, inside the frame
    for (size_t i = 0; i < porOrdem.size(); ++i) {
        const QCheckBox* caixa = porOrdem[i];
        const std::string nome = caixa->objectName().toStdString();
        const QRect r = caixa->geometry();
        EXPECT_TRUE(dentro.contains(r)) << nome;
        EXPECT_LE(caixa->sizeHint().width(), r.width()) << nome << ": its tick and its whole text";
        EXPECT_GE(r.width(), caixa->fontMetrics().horizontalAdvance(caixa->text())) << nome;
        if (i % 3 != 0) {
            const QRect antes = porOrdem[i - 1]->geometry();
            EXPECT_EQ(r.top(), antes.top()) << nome << " on the row of the box before it";
            EXPECT_GT(r.left(), antes.right()) << nome << " right of the box before it";
        } else if (i > 0) {
            EXPECT_GT(r.top(), porOrdem[i - 1]->geometry().bottom()) << nome << " starts a row below";
        }
        if (i >= 3) {
            const QRect acima = porOrdem[i - 3]->geometry();
            EXPECT_EQ(r.left(), acima.left()) << nome << " in the column of the box above it";
            EXPECT_GT(r.top(), acima.bottom()) << nome;
        }
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(r.intersects(porOrdem[j]->geometry()))
                << nome << " over " << porOrdem[j]->objectName().toStdString();
    }
}

TEST_F(Janela, WindowIsFixedAndStartsWithEverythingEnabledAndNothingTicked) {
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Conversor Kelvora"));
    EXPECT_EQ(janela.size(), QSize(629, 313));
    EXPECT_EQ(janela.minimumSize(), janela.maximumSize());
    EXPECT_FALSE(janela.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(janela.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(janela.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_EQ(janela.font().pixelSize(), 11);

    const QLabel* titulo = Controle<QLabel>("Label2");
    EXPECT_TRUE(titulo->font().bold());
    EXPECT_GT(QFontInfo(titulo->font()).pixelSize(),
              QFontInfo(Controle<QLabel>("Label3")->font()).pixelSize());
    EXPECT_TRUE(titulo->font().families().startsWith(QStringLiteral("Tahoma")));
    EXPECT_EQ(titulo->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));
    for (const char* negrito :
         {"Label1", "Label3", "lblInfo", "gbxTabelasConverter", "chkClientes", "chkProdutos"})
        EXPECT_TRUE(Controle<QWidget>(negrito)->font().bold()) << negrito;

    for (const char* caixa : {"chkClientes", "chkFornecedores", "chkFabricantes", "chkGruposProdutos",
                              "chkSubGruposProdutos", "chkProdutos"})
        EXPECT_FALSE(Controle<QCheckBox>(caixa)->isChecked()) << caixa;
    EXPECT_FALSE(Controle<QLineEdit>("edtCaminhoBDOrigem")->isEnabled());
    EXPECT_FALSE(Controle<QLineEdit>("edtCaminhoBDDestino")->isEnabled());
    EXPECT_EQ(Habilitados(), std::vector<bool>(11, true)) << "\"Converter\" too is enabled from the start";

    const QProgressBar* barra = Controle<QProgressBar>("Barra");
    EXPECT_EQ(barra->value(), 0);
    EXPECT_TRUE(barra->isTextVisible());
    EXPECT_EQ(barra->orientation(), Qt::Horizontal);

    EXPECT_EQ(Controle<QLabel>("imgLogo")->pixmap().size(), QSize(137, 64));
    EXPECT_EQ(Controle<QLabel>("imgComp")->pixmap().size(), QSize(132, 71));
    for (const char* botao : {"btnAbrirOrigem", "btnAbrirQuintor", "btnConverter", "btnSair"}) {
        const QIcon icone = Controle<QPushButton>(botao)->icon();
        ASSERT_FALSE(icone.isNull()) << botao;
        EXPECT_NE(icone.pixmap(16, QIcon::Normal).toImage(), icone.pixmap(16, QIcon::Disabled).toImage())
            << botao;
    }
    EXPECT_FALSE(qApp->styleSheet().isEmpty()) << "the turquoise-and-grey look is applied";
}

// Tab goes through the controls as they stand, top to bottom and left to right along a row, and
// Shift+Tab comes back the same way (the disabled path boxes take no focus).
TEST_F(Janela, TabSegueOsControlesComoEstaoDispostos) {
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    const QStringList esperada{QStringLiteral("btnOpcoes"),
                               QStringLiteral("btnCaracteresOrigem"),
                               QStringLiteral("btnAbrirOrigem"),
                               QStringLiteral("btnAbrirQuintor"),
                               QStringLiteral("chkClientes"),
                               QStringLiteral("chkFornecedores"),
                               QStringLiteral("chkFabricantes"),
                               QStringLiteral("chkGruposProdutos"),
                               QStringLiteral("chkSubGruposProdutos"),
                               QStringLiteral("chkProdutos"),
                               QStringLiteral("btnSimular"),
                               QStringLiteral("btnConverter"),
                               QStringLiteral("btnSair")};
    const auto percorre = [&](Qt::KeyboardModifiers modificador) {
        Controle<QWidget>("btnOpcoes")->setFocus(Qt::TabFocusReason);
        QStringList ordem;
        for (int i = 0; i <= esperada.size(); ++i) {
            QWidget* foco = QApplication::focusWidget();
            ordem << (foco ? foco->objectName() : QStringLiteral("(nenhum)"));
            if (foco) QTest::keyClick(foco, Qt::Key_Tab, modificador);
        }
        return ordem;
    };
    EXPECT_EQ(percorre(Qt::NoModifier), esperada + QStringList{esperada.first()}) << "and round again";
    QStringList deVolta{esperada.first()};
    for (qsizetype i = esperada.size() - 1; i >= 0; --i) deVolta << esperada[i];
    EXPECT_EQ(percorre(Qt::ShiftModifier), deVolta);

    // The order is the layout's: each control below the one before, or beside it on its right.
    for (qsizetype i = 1; i < esperada.size(); ++i) {
        const auto canto = [&](const QString& nome) {
            const QWidget* w = janela.findChild<QWidget*>(nome);
            return w->mapTo(&janela, QPoint(0, 0));
        };
        const QPoint antes = canto(esperada[i - 1]);
        const QPoint depois = canto(esperada[i]);
        const bool mesmaLinha = std::abs(depois.y() - antes.y()) < 8;
        EXPECT_TRUE(mesmaLinha ? depois.x() > antes.x() : depois.y() > antes.y())
            << esperada[i - 1].toStdString() << " -> " << esperada[i].toStdString();
    }
}

TEST_F(Janela, ConverterWithAnEmptyDestinationPathOnlyWarns) {
    Controle<QLineEdit>("edtCaminhoBDOrigem")->setText(QStringLiteral("/algum/lugar/origem.fdb"));
    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    bool executou = false;
    janela.SetPreparaControlador([&](TClassesConversaoController&) { executou = true; });

    Controle<QPushButton>("btnConverter")->click();

    ASSERT_EQ(caixas.mostradas.size(), 1u);
    EXPECT_EQ(caixas.mostradas[0].tipo, platform::MessageKind::Warning);
    EXPECT_EQ(caixas.mostradas[0].texto, QStringLiteral("O caminho do banco de dados de destino está vazio!"));
    EXPECT_FALSE(executou);
    EXPECT_EQ(Habilitados(), std::vector<bool>(11, true));
}

TEST_F(Janela, OpenDialogsMatchTheExtensionInAnyCaseAndOfferAllFiles) {
    const QString pasta = bancos.Folder();
    for (const char* nome : {"a.FDB", "b.fdb", "c.Fdb", "d.FB", "e.fb", "f.fB", "g.txt", "h.fdbx"}) {
        QFile f(QDir(pasta).filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* botao;
        const char* dialogo;
        const char* descricao;
        QStringList encontrados;
    } lados[] = {{"btnAbrirOrigem",
                  "dlgCaminhoOrigem",
                  "*.FDB",
                  {QStringLiteral("a.FDB"), QStringLiteral("b.fdb"), QStringLiteral("c.Fdb")}},
                 {"btnAbrirQuintor",
                  "dlgCaminhoQuintor",
                  "*.FB",
                  {QStringLiteral("d.FB"), QStringLiteral("e.fb"), QStringLiteral("f.fB")}}};
    for (const auto& lado : lados) {
        SCOPED_TRACE(lado.botao);
        QStringList filtros;
        QString objeto;
        apoio::Responde<QFileDialog>([&](QFileDialog& d) {
            filtros = d.nameFilters();
            objeto = d.objectName();
            d.reject();
        });
        Controle<QPushButton>(lado.botao)->click();
        EXPECT_EQ(objeto, QString::fromLatin1(lado.dialogo));
        ASSERT_EQ(filtros.size(), 2);
        EXPECT_EQ(filtros[1], QStringLiteral("Todos os arquivos (*)"));
        const QString filtro = filtros[0];
        EXPECT_TRUE(filtro.startsWith(QString::fromLatin1(lado.descricao) + QLatin1Char(' ')))
            << filtro.toStdString();
        const QRegularExpressionMatch padroes =
            QRegularExpression(QStringLiteral("\\((.*)\\)")).match(filtro);
        ASSERT_TRUE(padroes.hasMatch());
        const QStringList achados = QDir(pasta).entryList(padroes.captured(1).split(QLatin1Char(' ')),
                                                          QDir::Files | QDir::CaseSensitive, QDir::Name);
        EXPECT_EQ(achados, lado.encontrados);
    }
    EXPECT_TRUE(caixas.mostradas.empty());
}

// The embedded engine holds a local file for this process alone while it is attached: between runs
// the window lets both files go, so another program (isql here, in a process of its own) opens them.
TEST_F(Janela, ChosenLocalFilesAreCheckedThenLetGoAndAttachedOnlyDuringARun) {
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    apoio::Executa(origem, {QStringLiteral("INSERT INTO EQMARCA (DESCMARCA) VALUES ('marca um')"),
                            QStringLiteral("INSERT INTO EQMARCA (DESCMARCA) VALUES ('marca dois')")});
    Escolhe("btnAbrirOrigem", origem);
    Escolhe("btnAbrirQuintor", destino);

    EXPECT_EQ(Controle<QLineEdit>("edtCaminhoBDOrigem")->text(), origem);
    EXPECT_EQ(Controle<QLineEdit>("edtCaminhoBDDestino")->text(), destino);
    EXPECT_TRUE(caixas.mostradas.empty()) << "both files answered when chosen";
    EXPECT_EQ(janela.ibdQuintor().DatabaseName(), destino);
    EXPECT_EQ(janela.ibdQuintor().UserName(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(janela.ibdQuintor().CharacterSet(), QStringLiteral("WIN1252"));
    EXPECT_FALSE(janela.ibdOrigem().Connected());
    EXPECT_FALSE(janela.ibdQuintor().Connected());
    EXPECT_NO_THROW(support::RunIsql(origem, QStringLiteral("SELECT COUNT(*) FROM EQMARCA;")));
    EXPECT_NO_THROW(support::RunIsql(destino, QStringLiteral("SELECT COUNT(*) FROM CADFABR;")));

    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    // Attached while the family runs (the destination's connection to the working copy the run
    // converts).
    bool anexadosDurante = false;
    janela.SetPreparaControlador([&](TClassesConversaoController& c) {
        c.SubstituiPasso(Familia::Fabricantes, [&](db::Connection& o, db::Connection& d,
                                                   platform::IProgressGauge& g, platform::IStatusLabel& l) {
            TClassesConversaoController::PConverteFabricantes(o, d, g, l);
            anexadosDurante = janela.ibdOrigem().Connected() && janela.ibdQuintor().Connected();
        });
    });
    Controle<QPushButton>("btnConverter")->click();
    ASSERT_EQ(caixas.Vereditos(), QStringList{kSucesso});
    EXPECT_TRUE(caixas.Textos().front().contains(QStringLiteral("\rConferência do destino: tudo confere.\r")))
        << caixas.Textos().front().toStdString();
    EXPECT_TRUE(anexadosDurante);
    EXPECT_FALSE(janela.ibdOrigem().Connected());
    EXPECT_FALSE(janela.ibdQuintor().Connected());
    const QString contagem = support::RunIsql(destino, QStringLiteral("SELECT COUNT(*) FROM CADFABR;"));
    EXPECT_TRUE(contagem.simplified().endsWith(QStringLiteral(" 2"))) << contagem.toStdString();
    EXPECT_NO_THROW(support::RunIsql(origem, QStringLiteral("SELECT COUNT(*) FROM EQMARCA;")));

    // A second run attaches again, and work left pending on the side is rolled back by a new choice.
    caixas.mostradas.clear();
    Controle<QPushButton>("btnConverter")->click();
    EXPECT_EQ(caixas.Vereditos(), QStringList{kSucesso});
    db::Query q(janela.ibdQuintor());
    q.SetSQL(QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00009', 'PENDENTE')"));
    q.Execute();
    Escolhe("btnAbrirQuintor", destino);
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 2);
    EXPECT_FALSE(janela.ibdQuintor().Connected());
}

// The file answered when chosen, but was replaced before "Converter": the liveness check before the
// run still stops it with its warning, and the file is not held afterwards.
TEST_F(Janela, AFileThatStopsBeingADatabaseBetweenChoiceAndRunStopsAtTheConnectionCheck) {
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    Escolhe("btnAbrirQuintor", destino);
    ASSERT_TRUE(caixas.mostradas.empty());
    {
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, 'x'));
    }
    bool executou = false;
    janela.SetPreparaControlador([&](TClassesConversaoController&) { executou = true; });
    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    Controle<QPushButton>("btnConverter")->click();
    EXPECT_EQ(caixas.Textos(), QStringList{kAvisoConexao});
    EXPECT_FALSE(executou);
    EXPECT_FALSE(janela.ibdQuintor().Connected());
    EXPECT_EQ(Habilitados(), std::vector<bool>(11, true));
}

TEST_F(Janela, CancellingASecondChoiceKeepsThePathButLeavesTheConnectionClosed) {
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    Escolhe("btnAbrirQuintor", destino);
    ASSERT_TRUE(caixas.mostradas.empty());

    Cancela("btnAbrirQuintor");
    EXPECT_EQ(Controle<QLineEdit>("edtCaminhoBDDestino")->text(), destino);
    EXPECT_FALSE(janela.ibdQuintor().Connected());
    EXPECT_FALSE(janela.ibtTransacaoQuintor().Active());

    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    Controle<QPushButton>("btnConverter")->click();
    ASSERT_EQ(caixas.mostradas.size(), 1u);
    EXPECT_EQ(caixas.mostradas[0].tipo, platform::MessageKind::Warning);
    EXPECT_EQ(caixas.mostradas[0].texto, kAvisoConexao);
}

TEST_F(Janela, AFileThatIsNotADatabaseShowsTheClientsErrorAndThenTheConnectionWarning) {
    const QString lixo = QDir(bancos.Folder()).filePath(QStringLiteral("nao-e-banco.fb"));
    {
        QFile f(lixo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    Escolhe("btnAbrirQuintor", lixo);
    ASSERT_EQ(caixas.mostradas.size(), 1u);
    EXPECT_EQ(caixas.mostradas[0].tipo, platform::MessageKind::Error);
    EXPECT_FALSE(caixas.mostradas[0].texto.isEmpty());
    EXPECT_EQ(Controle<QLineEdit>("edtCaminhoBDDestino")->text(), lixo);
    EXPECT_FALSE(janela.ibdQuintor().Connected());
    EXPECT_FALSE(janela.ibtTransacaoQuintor().Active());

    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    Controle<QPushButton>("btnConverter")->click();
    ASSERT_EQ(caixas.mostradas.size(), 2u);
    EXPECT_EQ(caixas.mostradas[1].texto, kAvisoConexao);
    EXPECT_TRUE(kAvisoConexao.endsWith(QLatin1Char(' ')));
}

TEST_F(Janela, DuringARunTheControlsAreDisabledAndClosingIsRefusedAfterItAllIsBack) {
    EscolheBancosComMarcas(3);
    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    TBarraProgresso(*Controle<QProgressBar>("Barra")).SetMax(100);
    auto* barra = Controle<QProgressBar>("Barra");
    barra->setValue(50);
    std::vector<bool> duranteACaixa;
    bool fechou = true;
    QPointer<QMessageBox> aviso;
    bool avisoVisivel = false;
    int barraSobACaixa = -1;
    caixas.AoMostrar = [&](platform::MessageKind, const QString&) {
        duranteACaixa = Habilitados();
        // Under the success box the gauge shows the run finished.
        barraSobACaixa = barra->value() * 100 / std::max(1, barra->maximum());
        fechou = janela.close();
        aviso = janela.findChild<QMessageBox*>(QStringLiteral("cxaFechamentoRecusado"));
        avisoVisivel = aviso && aviso->isVisible();
    };

    Controle<QPushButton>("btnConverter")->click();

    ASSERT_EQ(caixas.mostradas.size(), 1u);
    // The verdict, then the conference of the load.
    EXPECT_TRUE(caixas.mostradas[0].texto.startsWith(kSucesso)) << caixas.mostradas[0].texto.toStdString();
    EXPECT_TRUE(caixas.mostradas[0].texto.contains(QStringLiteral("Conferência do destino: tudo confere.")))
        << caixas.mostradas[0].texto.toStdString();
    EXPECT_EQ(caixas.mostradas[0].tipo, platform::MessageKind::Information);
    EXPECT_EQ(duranteACaixa, std::vector<bool>(11, false));
    EXPECT_EQ(barraSobACaixa, 100);
    EXPECT_EQ(Controle<QLabel>("lblRitmo")->text(), QString()) << "no rate on the idle window";
    EXPECT_FALSE(fechou);
    // The notice was up while the run went on, and went with it.
    ASSERT_TRUE(avisoVisivel);
    ASSERT_FALSE(aviso.isNull());
    EXPECT_FALSE(aviso->isVisible());
    EXPECT_EQ(aviso->icon(), QMessageBox::Warning);
    EXPECT_EQ(aviso->text(),
              QStringLiteral("Há uma conversão em andamento. Aguarde o término antes de fechar o programa."));
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(Habilitados(), std::vector<bool>(11, true));
    EXPECT_EQ(barra->value(), 0);
    EXPECT_EQ(janela.Barra().Position(), 0);
    EXPECT_FALSE(janela.ibtTransacaoQuintor().Active()) << "the run committed";
}

TEST_F(Janela, TheRunDrivesTheWindowsOwnLabelAndGaugeAndAnErrorLeavesThemAsTheRunSays) {
    Escolhe("btnAbrirOrigem", bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb")));
    Escolhe("btnAbrirQuintor", bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb")));
    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    QString rotuloNaJanela;
    int posicaoNaJanela = -1;
    std::vector<bool> duranteOPasso;
    janela.SetPreparaControlador([&](TClassesConversaoController& c) {
        c.SubstituiPasso(Familia::Fabricantes, [&](db::Connection&, db::Connection& d,
                                                   platform::IProgressGauge& b, platform::IStatusLabel& l) {
            b.SetMax(4);
            b.AddProgress(1);
            b.AddProgress(1);
            l.SetText(QStringLiteral("Convertendo Fabricantes - Registro 3 de 4"));
            d.Context().ProcessMessages();
            rotuloNaJanela = Controle<QLabel>("lblInfo")->text();
            posicaoNaJanela = Controle<QProgressBar>("Barra")->value();
            duranteOPasso = Habilitados();
            throw db::DbError(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint"));
        });
    });

    Controle<QPushButton>("btnConverter")->click();

    EXPECT_EQ(rotuloNaJanela,
              QStringLiteral("Fabricantes (1 de 1) — Convertendo Fabricantes - Registro 3 de 4"));
    EXPECT_EQ(posicaoNaJanela, 2);
    EXPECT_EQ(duranteOPasso, std::vector<bool>(11, false));
    EXPECT_GT(bomba.calls, 0);
    ASSERT_EQ(caixas.mostradas.size(), 1u);
    EXPECT_EQ(caixas.mostradas[0].tipo, platform::MessageKind::Error);
    EXPECT_EQ(caixas.mostradas[0].texto, kErro + QStringLiteral("violation of PRIMARY or UNIQUE KEY "
                                                                "constraint\rO destino não foi alterado."));
    EXPECT_EQ(janela.Barra().Position(), 0);
    EXPECT_EQ(janela.Barra().Max(), 0);
    EXPECT_EQ(Controle<QProgressBar>("Barra")->value(), 0);
    EXPECT_EQ(Controle<QLabel>("lblInfo")->text(),
              QStringLiteral("Fabricantes (1 de 1) — Convertendo Fabricantes - Registro 3 de 4"));
    EXPECT_EQ(Habilitados(), std::vector<bool>(11, true));
}

// The label puts the running family's place among the ticked ones before what the family writes,
// from the family's start (before its first word) to its end.
TEST_F(Janela, ORotuloDizOLugarDaFamiliaEntreAsMarcadas) {
    Escolhe("btnAbrirOrigem", bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb")));
    Escolhe("btnAbrirQuintor", bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb")));
    for (const char* caixa : {"chkClientes", "chkFabricantes", "chkProdutos"})
        Controle<QCheckBox>(caixa)->setChecked(true);
    QStringList vistos;
    janela.SetPreparaControlador([&](TClassesConversaoController& c) {
        for (const Familia f : {Familia::Clientes, Familia::Fabricantes, Familia::Produtos})
            c.SubstituiPasso(f, [&](db::Connection&, db::Connection&, platform::IProgressGauge&,
                                    platform::IStatusLabel& l) {
                const auto olha = [&] { vistos << Controle<QLabel>("lblInfo")->text(); };
                olha();
                l.SetText(QStringLiteral("Esvaziando X..."));
                olha();
                // A family that puts back what the label said gets no second place.
                const QString antes = l.Text();
                l.SetText(QStringLiteral("Registro 1"));
                l.SetText(antes);
                olha();
                l.SetText(QString());
                olha();
            });
    });
    Controle<QPushButton>("btnConverter")->click();
    ASSERT_FALSE(caixas.Textos().isEmpty());
    EXPECT_EQ(caixas.Vereditos().back(), kSucesso);
    QStringList esperados;
    for (const QString& lugar : {QStringLiteral("Clientes (1 de 3)"), QStringLiteral("Fabricantes (2 de 3)"),
                                 QStringLiteral("Produtos (3 de 3)")})
        esperados << lugar << lugar + QStringLiteral(" — Esvaziando X...")
                  << lugar + QStringLiteral(" — Esvaziando X...") << QString();
    EXPECT_EQ(vistos, esperados);
}

TEST_F(Janela, SairRollsBackTheDestinationTransactionAndCloses) {
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    Escolhe("btnAbrirQuintor", destino);
    db::Query q(janela.ibdQuintor());
    q.SetSQL(QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00001', 'PENDENTE')"));
    q.Execute();
    ASSERT_TRUE(janela.ibtTransacaoQuintor().Active());

    Controle<QPushButton>("btnSair")->click();

    EXPECT_FALSE(janela.ibtTransacaoQuintor().Active());
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 0);
    EXPECT_TRUE(caixas.mostradas.empty());
}

TEST_F(Janela, SettingsDialogSavesUserAndCharacterSetsButNeverThePassword) {
    const QString senha = QStringLiteral("s3gr3d0-de-teste");
    apoio::Responde<TDialogoConfiguracao>([&](TDialogoConfiguracao& d) {
        d.findChild<QLineEdit*>(QStringLiteral("edtUsuario"))->setText(QStringLiteral("  OPERADOR "));
        d.findChild<QComboBox*>(QStringLiteral("cbxCharsetDestino"))
            ->setCurrentText(QStringLiteral("ISO8859_1"));
        d.findChild<QLineEdit*>(QStringLiteral("edtSenha"))->setText(senha);
        EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("chkGuardarSenha"))->isEnabled())
            << "no keyring answers in the tests";
        d.accept();
    });
    QAction* acao = janela.findChild<QAction*>(QStringLiteral("actConfiguracao"));
    ASSERT_NE(acao, nullptr);
    EXPECT_EQ(acao->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    EXPECT_TRUE(Controle<QWidget>("pnlCabecalho")->actions().contains(acao))
        << "reachable from the header's menu";
    acao->trigger();

    const QString arquivo =
        QSettings(QStringLiteral("Kelvora"), QStringLiteral("ConversorKelvora")).fileName();
    EXPECT_TRUE(arquivo.startsWith(apoio::PastaConfiguracoes())) << arquivo.toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    EXPECT_TRUE(conteudo.contains("OPERADOR"));
    EXPECT_TRUE(conteudo.contains("ISO8859_1"));
    EXPECT_FALSE(conteudo.contains(senha.toUtf8()));
    EXPECT_EQ(TSenhaConexao::Conhecida(QStringLiteral("OPERADOR")), std::optional<QString>(senha));

    // The next choice of a database logs in with them.
    Escolhe("btnAbrirQuintor", bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb")));
    EXPECT_EQ(janela.ibdQuintor().UserName(), QStringLiteral("OPERADOR"));
    EXPECT_EQ(janela.ibdQuintor().CharacterSet(), QStringLiteral("ISO8859_1"));
    EXPECT_EQ(janela.ibdOrigem().CharacterSet(), QStringLiteral("WIN1252"));

    TSenhaConexao::EsqueceSessao();
    QFile::remove(arquivo);
}

// ---- the window as a technician meets it: the run never paused, the dialogs' language and start
// folder, the keyboard, the tick, a database on a server ----

// "Parar" is the one control that works during a run: pressed while the manufacturers are about to
// run, the run stops at their first row, rolls back to their clearing (the last commit point) and the
// closing box says what was kept, what was emptied, and how to restore; the groups never run.
// Before "Converter" empties anything the window asks once, listing each table with its rows and the
// backup; "Cancelar" (the default) touches nothing, "Simular antes" runs on a copy, "Converter" runs.
TEST_F(Janela, AntesDeEsvaziarPerguntaComAsTabelasESeusRegistros) {
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    MarcasNaOrigem(origem, 3);
    apoio::Executa(destino,
                   {QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('99999', 'ANTIGO')"),
                    QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('998', 'A')"),
                    QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('999', 'B')")});
    Escolhe("btnAbrirOrigem", origem);
    Escolhe("btnAbrirQuintor", destino);
    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    Controle<QCheckBox>("chkGruposProdutos")->setChecked(true);
    TCaixasMensagemQt caixasQt;
    const support::Trocada reais(caixasDaJanela, caixasQt);

    // Answers the question with one button, and every box after it with OK; returns the boxes' texts.
    const auto Pergunta = [&](int botao) {
        QStringList vistas;
        QString padrao;
        std::function<void(QMessageBox&)> responde = [&](QMessageBox& caixa) {
            vistas << caixa.objectName() + QLatin1Char('|') + caixa.text();
            if (caixa.objectName() == QStringLiteral("cxaPergunta") && vistas.size() == 1) {
                if (caixa.defaultButton()) padrao = caixa.defaultButton()->objectName();
                caixa.findChild<QPushButton*>(QStringLiteral("btnResposta%1").arg(botao))->click();
                if (botao != 2) apoio::Responde<QMessageBox>(responde);
                return;
            }
            caixa.accept();
        };
        apoio::Responde<QMessageBox>(responde);
        Controle<QPushButton>("btnConverter")->click();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &janela) w->close();
        EXPECT_EQ(padrao, QStringLiteral("btnResposta2")) << "Cancelar is the default";
        return vistas;
    };

    QStringList vistas = Pergunta(2);
    ASSERT_EQ(vistas.size(), 1);
    const QStringList linhas = vistas[0].split(u'\n');
    EXPECT_EQ(linhas, (QStringList{
                          QStringLiteral("cxaPergunta|A conversão vai esvaziar estas tabelas do destino %1 e "
                                         "preenchê-las com os dados da origem:")
                              .arg(destino),
                          QStringLiteral("  CADFABR (Fabricantes): 1 registro"),
                          QStringLiteral("  GRUPROD (Grupos de produtos): 2 registros"),
                          QStringLiteral("A conversão trabalha numa cópia do destino e só a põe no lugar "
                                         "dele quando todas as famílias chegarem ao fim; uma falha ou uma "
                                         "parada deixa o destino como está. O arquivo substituído fica ao "
                                         "lado dele como cópia de segurança: %1.antes-AAAAMMDD-HHMMSS.")
                              .arg(destino),
                          QStringLiteral("Converter agora?")}));
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 1) << "Cancelar touches nothing";
    EXPECT_TRUE(
        QDir(QFileInfo(destino).absolutePath())
            .entryList({QStringLiteral("*.fbk"), QStringLiteral("*.trabalho"), QStringLiteral("*.antes-*")})
            .isEmpty());

    vistas = Pergunta(1);
    ASSERT_EQ(vistas.size(), 2) << vistas.join('\n').toStdString();
    EXPECT_TRUE(vistas[1].contains(QStringLiteral("Simulação concluída: nada foi gravado no destino.")))
        << vistas[1].toStdString();
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 1) << "a simulation leaves it";

    vistas = Pergunta(0);
    ASSERT_EQ(vistas.size(), 2) << vistas.join('\n').toStdString();
    EXPECT_TRUE(vistas[1].contains(QStringLiteral("|Conversão concluída com sucesso!\n")))
        << vistas[1].toStdString();
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 3);
}

// A destination that another program holds (here isql, as the business system would) between its choice
// and "Converter": the box names the file and the engine's reason and says to close that program.
TEST_F(Janela, UmDestinoAbertoEmOutroProgramaENomeadoComOMotivo) {
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) GTEST_SKIP() << "isql-fb (Debian package firebird3.0-utils) is not installed";
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    Escolhe("btnAbrirOrigem", origem);
    Escolhe("btnAbrirQuintor", destino);
    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    QProcess outro;
    outro.start(isql, {QStringLiteral("-user"), QStringLiteral("SYSDBA"), destino});
    ASSERT_TRUE(outro.waitForStarted());
    // Attached once it has answered a statement.
    outro.write("SELECT 1 FROM RDB$DATABASE;\n");
    ASSERT_TRUE(outro.waitForReadyRead(30000));

    Controle<QPushButton>("btnConverter")->click();
    outro.closeWriteChannel();
    outro.waitForFinished();

    ASSERT_EQ(caixas.mostradas.size(), 1u) << caixas.Textos().join('\n').toStdString();
    EXPECT_EQ(caixas.mostradas[0].tipo, platform::MessageKind::Error);
    const QString& texto = caixas.mostradas[0].texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("O banco de dados de destino %1 está aberto em outro programa").arg(destino)))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Feche o sistema de gestão ou qualquer outro programa que o use")));
    EXPECT_TRUE(texto.contains(QStringLiteral("\rMotivo: ")));
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 0);
}

TEST_F(Janela, PararTerminaAExecucaoNoProximoRegistroEDizOQueFicou) {
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    MarcasNaOrigem(origem, 50);
    apoio::Executa(destino,
                   {QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('99999', 'ANTIGO')"),
                    QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('999', 'ANTIGO')")});
    Escolhe("btnAbrirOrigem", origem);
    Escolhe("btnAbrirQuintor", destino);
    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    Controle<QCheckBox>("chkGruposProdutos")->setChecked(true);
    EXPECT_FALSE(Controle<QPushButton>("btnParar")->isVisible()) << "only while a run goes on";
    const QRect simular = Controle<QPushButton>("btnSimular")->geometry();
    bool pararDisponivel = false;
    QRect ondeParar;
    QString rotuloAoParar;
    janela.SetPreparaControlador([&](TClassesConversaoController& c) {
        c.SubstituiPasso(Familia::Fabricantes, [&](db::Connection& o, db::Connection& d,
                                                   platform::IProgressGauge& g, platform::IStatusLabel& l) {
            auto* parar = Controle<QPushButton>("btnParar");
            pararDisponivel = parar->isVisible() && parar->isEnabled();
            // Laid out as the window's own pump would before the next row.
            janela.layout()->activate();
            ondeParar = parar->geometry();
            // A close refused meanwhile leaves its notice up until the run ends.
            janela.close();
            parar->click();
            rotuloAoParar = Controle<QLabel>("lblInfo")->text();
            // The rate as a longer family would have it when the stop comes.
            struct ComRitmo : platform::IProgressGauge {
                platform::IProgressGauge& g;
                QLabel* ritmo;
                ComRitmo(platform::IProgressGauge& g, QLabel* ritmo) : g(g), ritmo(ritmo) {}
                int Max() const override { return g.Max(); }
                void SetMax(int v) override { g.SetMax(v); }
                int Position() const override { return g.Position(); }
                void SetPosition(int v) override { g.SetPosition(v); }
                void AddProgress(int v) override {
                    ritmo->setText(QStringLiteral("1.386 registros/s — faltam 21 s"));
                    g.AddProgress(v);
                }
            } comRitmo(g, Controle<QLabel>("lblRitmo"));
            TClassesConversaoController::PConverteFabricantes(o, d, comRitmo, l);
        });
    });
    // What the window shows under the closing box: a finished run, not one still stopping.
    struct {
        bool parar = true, simular = false, aviso = true;
        QString rotulo = QStringLiteral("?"), ritmo = QStringLiteral("?");
    } sobACaixa;
    caixas.AoMostrar = [&](platform::MessageKind, const QString&) {
        const auto* aviso = janela.findChild<QMessageBox*>(QStringLiteral("cxaFechamentoRecusado"));
        sobACaixa = {Controle<QPushButton>("btnParar")->isVisible(), Controle<QPushButton>("btnSimular")->isVisible(),
                     aviso != nullptr && aviso->isVisible(), Controle<QLabel>("lblInfo")->text(),
                     Controle<QLabel>("lblRitmo")->text()};
    };

    Controle<QPushButton>("btnConverter")->click();

    EXPECT_TRUE(pararDisponivel);
    EXPECT_EQ(ondeParar, simular) << "in the place of \"Simular\"";
    EXPECT_EQ(rotuloAoParar, QStringLiteral("Parando no próximo registro..."));
    EXPECT_FALSE(sobACaixa.parar);
    EXPECT_TRUE(sobACaixa.simular);
    EXPECT_FALSE(sobACaixa.aviso);
    EXPECT_EQ(sobACaixa.rotulo, QString());
    EXPECT_EQ(sobACaixa.ritmo, QString());
    ASSERT_EQ(caixas.mostradas.size(), 1u) << caixas.Textos().join('\n').toStdString();
    EXPECT_EQ(caixas.mostradas[0].tipo, platform::MessageKind::Warning);
    // The manufacturers emptied their table in the working copy only: the destination keeps its rows.
    EXPECT_EQ(caixas.mostradas[0].texto,
              QStringLiteral("Conversão interrompida a pedido.\rO destino não foi alterado."));
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 1);
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("GRUPROD")), 1) << "the groups never ran";
    EXPECT_FALSE(Controle<QPushButton>("btnParar")->isVisible());
    EXPECT_TRUE(Controle<QPushButton>("btnSimular")->isVisible());
    EXPECT_EQ(Habilitados(), std::vector<bool>(11, true));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != &janela) w->close();
}

// The close box pressed while a real run goes on, with the window's own message pump: the refusal is
// a notice that does not hold the run, which goes on to its last row and ends while the notice is
// still up.
TEST_F(Janela, AClosePressedDuringARunNeverPausesIt) {
    const auto [origem, destino] = EscolheBancosComMarcas(300);
    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    TBombaMensagensQt bombaDaJanela;
    std::optional<support::Trocada<support::PumpSwitch>> bombaReal;
    bombaReal.emplace(bombaTrocavel, bombaDaJanela);

    QString rotuloAoFechar;
    bool fechou = true;
    bool avisoModal = true;
    int avisos = 0;
    // Fires from the run's pumping of messages once the rows are being converted (the first pumping
    // shows the clearing), as a click on the close box would.
    QTimer fechamento;
    fechamento.setInterval(0);
    QObject::connect(&fechamento, &QTimer::timeout, &janela, [&] {
        const QString rotulo = Controle<QLabel>("lblInfo")->text();
        if (!rotulo.contains(QStringLiteral(" — Convertendo "))) return;
        fechamento.stop();
        rotuloAoFechar = rotulo;
        fechou = janela.close();
        // A second attempt brings the same notice forward rather than a second one.
        janela.close();
        const auto avisosAbertos = janela.findChildren<QMessageBox*>(QStringLiteral("cxaFechamentoRecusado"));
        avisos = static_cast<int>(avisosAbertos.size());
        avisoModal = avisosAbertos.isEmpty() || avisosAbertos.front()->isModal();
    });
    fechamento.start();
    bool avisoAbertoNoFim = false;
    caixas.AoMostrar = [&](platform::MessageKind, const QString&) {
        const auto* aviso = janela.findChild<QMessageBox*>(QStringLiteral("cxaFechamentoRecusado"));
        avisoAbertoNoFim = aviso != nullptr && aviso->isVisible();
    };
    Controle<QPushButton>("btnConverter")->click();
    bombaReal.reset();

    EXPECT_TRUE(rotuloAoFechar.startsWith(
        QStringLiteral("Fabricantes (1 de 1) — Convertendo Fabricantes - Registro ")))
        << rotuloAoFechar.toStdString();
    EXPECT_FALSE(rotuloAoFechar.endsWith(QStringLiteral("300 de 300"))) << "the close came before the end";
    EXPECT_FALSE(fechou);
    EXPECT_EQ(caixas.Vereditos(), QStringList{kSucesso});
    // The run went on to its end with the notice up, unanswered; the notice went before the closing
    // box, not under it.
    EXPECT_FALSE(avisoAbertoNoFim);
    EXPECT_EQ(avisos, 1);
    EXPECT_FALSE(avisoModal);
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 300);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(janela.isVisible());
    // Once the run is over the close box closes.
    EXPECT_TRUE(janela.close());
}

// With no family ticked, "Converter" and "Simular" say so and do nothing else: no run, no report
// kept, the gauge as it was, the destination untouched.
TEST_F(Janela, SemNenhumaFamiliaMarcadaConverterESimularSoAvisam) {
    const auto [origem, destino] = EscolheBancosComMarcas(3);
    janela.Barra().SetMax(10);
    janela.Barra().SetPosition(4);
    bool executou = false;
    janela.SetPreparaControlador([&](TClassesConversaoController&) { executou = true; });
    const qsizetype guardados = relatorio::Guardados().size();
    for (const char* botao : {"btnConverter", "btnSimular"}) {
        caixas.mostradas.clear();
        Controle<QPushButton>(botao)->click();
        ASSERT_EQ(caixas.mostradas.size(), 1u) << botao;
        EXPECT_EQ(caixas.mostradas[0].tipo, platform::MessageKind::Warning);
        EXPECT_EQ(caixas.mostradas[0].texto,
                  QStringLiteral("Nenhuma tabela está marcada em \"Tabelas à converter\": marque ao menos uma "
                                 "antes de converter ou simular."));
    }
    EXPECT_TRUE(caixas.perguntas.empty());
    EXPECT_FALSE(executou);
    EXPECT_EQ(relatorio::Guardados().size(), guardados);
    EXPECT_EQ(Controle<QProgressBar>("Barra")->maximum(), 10);
    EXPECT_EQ(Controle<QProgressBar>("Barra")->value(), 4);
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 0);
    EXPECT_EQ(Habilitados(), std::vector<bool>(11, true));
}

// Answers the Esperadas boxes of one press with real Qt boxes: each question (cxaPergunta) with the
// next button of Respostas, every other box with OK; returns each box's text with its buttons' texts
// before it.
QStringList RespondeCaixas(QAbstractButton* botao, std::vector<int> respostas, int esperadas) {
    QStringList vistas;
    std::function<void(QMessageBox&)> responde = [&](QMessageBox& caixa) {
        QStringList nomes;
        for (int i = 0; caixa.findChild<QPushButton*>(QStringLiteral("btnResposta%1").arg(i)); ++i)
            nomes << caixa.findChild<QPushButton*>(QStringLiteral("btnResposta%1").arg(i))->text();
        vistas << nomes.join(u'/') + u'|' + caixa.text();
        if (vistas.size() < esperadas) apoio::Responde<QMessageBox>(responde);
        if (caixa.objectName() == QStringLiteral("cxaPergunta") && !respostas.empty()) {
            const int i = respostas.front();
            respostas.erase(respostas.begin());
            caixa.findChild<QPushButton*>(QStringLiteral("btnResposta%1").arg(i))->click();
            return;
        }
        caixa.accept();
    };
    apoio::Responde<QMessageBox>(responde);
    botao->click();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() != QStringLiteral("FPrincipal")) w->close();
    return vistas;
}

// A simulation that ended without errors offers the conversion itself; "Fechar" (the default)
// leaves the destination as it was. From "Simular antes" the conversion is not asked about again.
TEST_F(Janela, UmaSimulacaoSemErrosOfereceConverterAgora) {
    const auto [origem, destino] = EscolheBancosComMarcas(3);
    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    TCaixasMensagemQt caixasQt;
    const support::Trocada reais(caixasDaJanela, caixasQt);
    const QString simulada = QStringLiteral("Converter agora/Fechar|Simulação concluída: nada foi gravado no destino.");

    QStringList vistas = RespondeCaixas(Controle<QPushButton>("btnSimular"), {1}, 1);
    ASSERT_EQ(vistas.size(), 1) << vistas.join('\n').toStdString();
    EXPECT_TRUE(vistas[0].startsWith(simulada)) << vistas[0].toStdString();
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 0);

    // From "Simular": the conversion asks its question as any conversion does.
    vistas = RespondeCaixas(Controle<QPushButton>("btnSimular"), {0, 0}, 3);
    ASSERT_EQ(vistas.size(), 3) << vistas.join('\n').toStdString();
    EXPECT_TRUE(vistas[0].startsWith(simulada)) << vistas[0].toStdString();
    EXPECT_TRUE(vistas[1].startsWith(QStringLiteral("Converter/Simular antes/Cancelar|A conversão vai esvaziar")))
        << vistas[1].toStdString();
    EXPECT_TRUE(vistas[2].contains(QStringLiteral("|Conversão concluída com sucesso!\nConferência do destino: tudo confere.")))
        << vistas[2].toStdString();
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 3);

    // From "Simular antes": the question was answered already.
    vistas = RespondeCaixas(Controle<QPushButton>("btnConverter"), {1, 0}, 3);
    ASSERT_EQ(vistas.size(), 3) << vistas.join('\n').toStdString();
    EXPECT_TRUE(vistas[0].startsWith(QStringLiteral("Converter/Simular antes/Cancelar|"))) << vistas[0].toStdString();
    EXPECT_TRUE(vistas[1].startsWith(simulada)) << vistas[1].toStdString();
    EXPECT_TRUE(vistas[2].contains(QStringLiteral("|Conversão concluída com sucesso!\nConferência do destino: tudo confere.")))
        << vistas[2].toStdString();
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 3);
}

// A run that fails after its family emptied its table: on a local destination it worked in a copy,
// so the box says the destination was not changed and offers no restore; the report kept says it
// failed and the rows it read, and the list of earlier reports shows it. A run that finishes
// offers the way back, and once restored the report kept says so.
TEST_F(Janela, UmaFalhaOfereceARestauracaoQueFicaNoRelatorio) {
    const auto [origem, destino] = EscolheBancosComMarcas(
        5, {QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('99999', 'ANTIGO')")});
    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    janela.SetPreparaControlador([&](TClassesConversaoController& c) {
        c.SubstituiPasso(Familia::Fabricantes, [](db::Connection& o, db::Connection& d,
                                                  platform::IProgressGauge& g, platform::IStatusLabel& l) {
            TClassesConversaoController::PConverteFabricantes(o, d, g, l);
            throw db::DbError(QStringLiteral("falha de teste"));
        });
    });
    TCaixasMensagemQt caixasQt;
    const support::Trocada reais(caixasDaJanela, caixasQt);

    QStringList vistas = RespondeCaixas(Controle<QPushButton>("btnConverter"), {0}, 2);

    ASSERT_EQ(vistas.size(), 2) << vistas.join('\n').toStdString();
    const QStringList linhas = vistas[1].split(u'\n');
    ASSERT_EQ(linhas.size(), 2) << vistas[1].toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("|") + kErro + QStringLiteral("falha de teste"));
    EXPECT_EQ(linhas[1], QStringLiteral("O destino não foi alterado."));
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 1) << "the brand it had";

    const auto guardado = relatorio::Le(relatorio::Guardados().front());
    ASSERT_TRUE(guardado.has_value());
    EXPECT_FALSE(guardado->Restaurado.isValid());
    EXPECT_TRUE(relatorio::Titulo(*guardado).endsWith(QStringLiteral(": falhou")))
        << relatorio::Titulo(*guardado).toStdString();
    ASSERT_EQ(guardado->Familias.size(), 1u);
    EXPECT_EQ(guardado->Familias[0].Lidos, 5);

    auto* lista = TDialogoRelatorio::AbreAnteriores(caixas, &janela)->findChild<QListWidget*>(
        QStringLiteral("lstRelatorios"));
    ASSERT_NE(lista, nullptr);
    ASSERT_GT(lista->count(), 0);
    EXPECT_EQ(lista->item(0)->text(), relatorio::Titulo(*guardado) +
                                          QStringLiteral("\n    Origem: %1\n    Destino: %2").arg(origem, destino));
    lista->window()->close();

    // Without the failure the run finishes and its box offers the file it replaced; taken, the
    // destination has its brand again and the report kept says it was restored.
    janela.SetPreparaControlador({});
    vistas = RespondeCaixas(Controle<QPushButton>("btnConverter"), {0, 1}, 3);
    ASSERT_EQ(vistas.size(), 3) << vistas.join('\n').toStdString();
    EXPECT_TRUE(vistas[1].startsWith(QStringLiteral("OK/Restaurar o destino como estava|Conversão concluída com sucesso!")))
        << vistas[1].toStdString();
    EXPECT_TRUE(vistas[2].startsWith(QStringLiteral("|Destino restaurado como estava antes da conversão: ")))
        << vistas[2].toStdString();
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 1) << "the brand it had";
    const auto restaurado = relatorio::Le(relatorio::Guardados().front());
    ASSERT_TRUE(restaurado.has_value());
    EXPECT_TRUE(restaurado->Restaurado.isValid());
}

QString SemAtalho(QString texto) { return texto.remove(QLatin1Char('&')); }

// Qt's own dialogs speak Portuguese whatever the locale the program starts under (C.UTF-8 on many
// machines): the open dialog's buttons, the settings dialog's, and the dates and month names Qt
// writes.
TEST_F(Janela, QtsDialogsAndDatesArePortugueseWhateverTheLocale) {
    struct Desinstala {
        ~Desinstala() { TTraducoesQt::Remove(*qApp); }
    } desinstala;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(TTraducoesQt::Instala(*qApp)) << "Qt's translations are installed (qt6-translations-l10n)";
    EXPECT_EQ(QLocale().name(), QStringLiteral("pt_BR"));
    EXPECT_TRUE(QLocale().toString(QDate(2026, 12, 18), QStringLiteral("d MMM")).startsWith(QStringLiteral("18 dez")))
        << QLocale().toString(QDate(2026, 12, 18), QStringLiteral("d MMM")).toStdString();

    QStringList botoesAbrir;
    apoio::Responde<QFileDialog>([&](QFileDialog& d) {
        const auto* caixa = d.findChild<QDialogButtonBox*>();
        if (caixa != nullptr)
            for (const QAbstractButton* b : caixa->buttons()) botoesAbrir << SemAtalho(b->text());
        d.reject();
    });
    Controle<QPushButton>("btnAbrirQuintor")->click();
    botoesAbrir.sort();
    EXPECT_EQ(botoesAbrir, (QStringList{QStringLiteral("Abrir"), QStringLiteral("Cancelar")}));

    QStringList botoesConfiguracao;
    apoio::Responde<TDialogoConfiguracao>([&](TDialogoConfiguracao& d) {
        for (const QAbstractButton* b : d.findChild<QDialogButtonBox*>()->buttons())
            botoesConfiguracao << SemAtalho(b->text());
        d.reject();
    });
    janela.AbreConfiguracao();
    botoesConfiguracao.sort();
    EXPECT_EQ(botoesConfiguracao, (QStringList{QStringLiteral("Cancelar"), QStringLiteral("OK")}));
    // The program's own texts stay as they are.
    EXPECT_EQ(Controle<QPushButton>("btnAbrirQuintor")->text(), QStringLiteral("Abrir"));
    EXPECT_EQ(Controle<QPushButton>("btnSair")->text(), QStringLiteral("Sair"));
}

// Where each side's open dialog starts: the folder of that side's current path, else the last folder
// a database was chosen from, else the user's home (never the program's folder).
TEST_F(Janela, OpenDialogsStartInTheCurrentPathsFolderElseTheLastFolderUsedElseHome) {
    const QDir raiz(bancos.Folder());
    for (const char* pasta : {"casa", "clientes", "quintor", "apagada"})
        ASSERT_TRUE(raiz.mkpath(QLatin1String(pasta)));
    const QString casa = raiz.filePath(QStringLiteral("casa"));
    apoio::Ambiente home("HOME", casa.toUtf8());
    const auto inicio = [&](const char* botao) {
        QString pasta;
        apoio::Responde<QFileDialog>([&](QFileDialog& d) {
            pasta = QDir(d.directory()).absolutePath();
            d.reject();
        });
        Controle<QPushButton>(botao)->click();
        return pasta;
    };
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("clientes/origem.fdb"));
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("quintor/destino.fb"));
    const QString apagado = bancos.Create(support::Schema::Destino, QStringLiteral("apagada/velho.fb"));

    EXPECT_EQ(inicio("btnAbrirOrigem"), casa) << "first start: nothing chosen, nothing kept";
    EXPECT_NE(inicio("btnAbrirQuintor"), QDir(QCoreApplication::applicationDirPath()).absolutePath());

    Escolhe("btnAbrirOrigem", origem);
    EXPECT_EQ(inicio("btnAbrirOrigem"), raiz.filePath(QStringLiteral("clientes"))) << "the side's own path";
    EXPECT_EQ(inicio("btnAbrirQuintor"), raiz.filePath(QStringLiteral("clientes"))) << "the last folder used";

    Escolhe("btnAbrirQuintor", destino);
    EXPECT_EQ(inicio("btnAbrirQuintor"), raiz.filePath(QStringLiteral("quintor")));
    Escolhe("btnAbrirOrigem", origem);
    EXPECT_EQ(inicio("btnAbrirOrigem"), raiz.filePath(QStringLiteral("clientes")))
        << "a side's own path comes before the last folder used";

    // The current path's folder is gone: the last folder used; that gone as well: home.
    Escolhe("btnAbrirQuintor", apagado);
    Escolhe("btnAbrirOrigem", origem);
    ASSERT_TRUE(QDir(raiz.filePath(QStringLiteral("apagada"))).removeRecursively());
    EXPECT_EQ(inicio("btnAbrirQuintor"), raiz.filePath(QStringLiteral("clientes")));
    ASSERT_TRUE(QDir(raiz.filePath(QStringLiteral("clientes"))).removeRecursively());
    EXPECT_EQ(inicio("btnAbrirQuintor"), casa);

    // The last folder is kept in the settings, for the next start of the program.
    TFPrincipal outra(ambiente);
    Escolhe("btnAbrirQuintor", destino);
    QString pastaNaOutra;
    apoio::Responde<QFileDialog>([&](QFileDialog& d) {
        pastaNaOutra = QDir(d.directory()).absolutePath();
        d.reject();
    });
    outra.findChild<QPushButton*>(QStringLiteral("btnAbrirOrigem"))->click();
    EXPECT_EQ(pastaNaOutra, raiz.filePath(QStringLiteral("quintor")));
}

// Enter on a focused button presses it, as Space does.
TEST_F(Janela, EnterPressesTheFocusedButton) {
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(tecla);
        bool abriu = false;
        apoio::Responde<QFileDialog>([&](QFileDialog& d) {
            abriu = true;
            d.reject();
        });
        auto* botao = Controle<QPushButton>("btnAbrirQuintor");
        botao->setFocus();
        QTest::keyClick(botao, tecla);  // the dialog runs, and is answered, inside the press
        EXPECT_TRUE(abriu);
    }
}

// What the technician chose is there at the next start of the program: both files and the ticked
// families (an unticked one stays unticked), and a run from the new window uses those files. A local
// file that went away is not offered again; a server's path is offered without being reached at the
// start, and reached, with the open procedure's own box, when a run needs it.
TEST_F(Janela, OsUltimosArquivosEAsFamiliasVoltamNoInicioSeguinte) {
    const auto [origem, destino] = EscolheBancosComMarcas(3);
    for (const char* caixa : {"chkClientes", "chkFabricantes", "chkProdutos"})
        Controle<QCheckBox>(caixa)->setChecked(true);
    Controle<QCheckBox>("chkClientes")->setChecked(false);
    const auto marcadas = [](const QWidget& w) {
        QStringList m;
        for (const QCheckBox* c : w.findChildren<QCheckBox*>())
            if (c->isChecked()) m << c->objectName();
        m.sort();
        return m;
    };
    {
        TFPrincipal seguinte(ambiente);
        seguinte.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&seguinte));
        EXPECT_EQ(apoio::Controle<QLineEdit>(seguinte, "edtCaminhoBDOrigem")->text(), origem);
        EXPECT_EQ(apoio::Controle<QLineEdit>(seguinte, "edtCaminhoBDDestino")->text(), destino);
        EXPECT_EQ(marcadas(seguinte), (QStringList{"chkFabricantes", "chkProdutos"}));
        EXPECT_FALSE(seguinte.ibdOrigem().Connected()) << "named, not held";
        EXPECT_FALSE(seguinte.ibdQuintor().Connected());
        apoio::Controle<QCheckBox>(seguinte, "chkProdutos")->setChecked(false);
        apoio::Controle<QPushButton>(seguinte, "btnConverter")->click();
        ASSERT_FALSE(caixas.Textos().isEmpty());
        EXPECT_EQ(caixas.Vereditos().back(), kSucesso) << caixas.Textos().join('\n').toStdString();
        EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 3);
        EXPECT_FALSE(seguinte.ibdQuintor().Connected()) << "let go after the run, as a chosen file";
    }

    ASSERT_TRUE(QFile::remove(origem));
    const QString remoto = QStringLiteral("127.0.0.1/1:/nenhum/destino.fb");  // nothing answers there
    TEscolhasLembradas::GravaCaminho(LadoConexao::Destino, remoto);
    caixas.mostradas.clear();
    TFPrincipal terceira(ambiente);
    terceira.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&terceira));
    EXPECT_EQ(apoio::Controle<QLineEdit>(terceira, "edtCaminhoBDOrigem")->text(), QString());
    EXPECT_EQ(apoio::Controle<QLineEdit>(terceira, "edtCaminhoBDDestino")->text(), remoto);
    EXPECT_EQ(marcadas(terceira), (QStringList{"chkFabricantes"}));
    EXPECT_TRUE(caixas.mostradas.empty()) << "nothing was reached at the start";
    bool executou = false;
    terceira.SetPreparaControlador([&](TClassesConversaoController&) { executou = true; });
    apoio::Controle<QPushButton>(terceira, "btnConverter")->click();
    ASSERT_EQ(caixas.mostradas.size(), 1u) << caixas.Textos().join('\n').toStdString();
    EXPECT_EQ(caixas.mostradas[0].tipo, platform::MessageKind::Error);
    EXPECT_TRUE(caixas.mostradas[0].texto.startsWith(
        QStringLiteral("Não foi possível abrir o banco de dados de destino ") + remoto))
        << caixas.mostradas[0].texto.toStdString();
    EXPECT_FALSE(executou);
}

// Picks an entry of the menu the button opens, as the operator does (the menu runs inside the click).
void EscolheNoMenu(QToolButton& botao, const QString& entrada) {
    QTimer::singleShot(50, [entrada] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no menu open";
            return;
        }
        for (QAction* a : menu->actions())
            if (a->text() == entrada) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        ADD_FAILURE() << "no entry " << entrada.toStdString();
        menu->close();
    });
    QTest::mouseClick(&botao, Qt::LeftButton);
}

// The settings, the earlier reports and a database on a server, from "Opções" in the header (a
// right-click or a shortcut is nothing a technician sees).
TEST_F(Janela, OpcoesNoCabecalhoLevaAsConfiguracoesAosRelatoriosEAoServidor) {
    auto* opcoes = Controle<QToolButton>("btnOpcoes");
    ASSERT_NE(opcoes, nullptr);
    EXPECT_TRUE(opcoes->isVisible());
    EXPECT_EQ(opcoes->text(), QStringLiteral("Opções"));
    EXPECT_LE(opcoes->sizeHint().width(), opcoes->width()) << "its text fits";
    const QRect noCabecalho = opcoes->geometry();
    for (const char* vizinho : {"imgLogo", "imgComp", "Label2"})
        EXPECT_FALSE(noCabecalho.intersects(Controle<QWidget>(vizinho)->geometry())) << vizinho;

    const struct {
        const char* entrada;
        const char* dialogo;
    } casos[] = {{"Configurações de conexão...", "dlgConfiguracao"},
                 {"Banco de dados de origem em servidor...", "dlgServidorOrigem"},
                 {"Banco de dados de destino em servidor...", "dlgServidorQuintor"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        QString aberto;
        apoio::Responde<QDialog>([&](QDialog& d) {
            aberto = d.objectName();
            d.reject();
        });
        EscolheNoMenu(*opcoes, QString::fromUtf8(c.entrada));
        EXPECT_EQ(aberto, QString::fromLatin1(c.dialogo));
    }
    EscolheNoMenu(*opcoes, QStringLiteral("Relatórios anteriores..."));
    auto* anteriores = janela.findChild<QDialog*>(QStringLiteral("dlgRelatoriosAnteriores"));
    ASSERT_NE(anteriores, nullptr);
    EXPECT_TRUE(anteriores->isVisible());
    anteriores->close();

    // During a run the menu is out of reach with the other controls.
    Escolhe("btnAbrirOrigem", bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb")));
    Escolhe("btnAbrirQuintor", bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb")));
    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    bool duranteARun = true;
    janela.SetPreparaControlador([&](TClassesConversaoController& c) {
        c.SubstituiPasso(Familia::Fabricantes,
                         [&](db::Connection&, db::Connection&, platform::IProgressGauge&,
                             platform::IStatusLabel&) { duranteARun = opcoes->isEnabled(); });
    });
    Controle<QPushButton>("btnConverter")->click();
    EXPECT_FALSE(duranteARun);
    EXPECT_TRUE(opcoes->isEnabled());
}

// A ticked box shows a tick: light pixels on the box's turquoise face, which an unticked box (all
// white) and a plain turquoise square lack together.
TEST_F(Janela, ATickedBoxShowsATick) {
    auto* caixa = Controle<QCheckBox>("chkClientes");
    const auto contagem = [&](bool marcada) {
        caixa->setChecked(marcada);
        QStyleOptionButton opcao;
        opcao.initFrom(caixa);
        const QRect indicador = caixa->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opcao, caixa);
        const QImage imagem = caixa->grab().toImage();
        std::pair<int, int> claroETurquesa{0, 0};
        for (int y = indicador.top() + 2; y <= indicador.bottom() - 2; ++y)
            for (int x = indicador.left() + 2; x <= indicador.right() - 2; ++x) {
                const QColor c = imagem.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 200 && c.blue() > 200) ++claroETurquesa.first;
                if (c.red() < 90 && c.green() > 120 && c.blue() > 120) ++claroETurquesa.second;
            }
        return claroETurquesa;
    };
    const auto [claroMarcada, turquesaMarcada] = contagem(true);
    const auto [claroDesmarcada, turquesaDesmarcada] = contagem(false);
    EXPECT_GE(claroMarcada, 5) << "the tick";
    EXPECT_GE(turquesaMarcada, 5) << "the turquoise face around it";
    EXPECT_EQ(turquesaDesmarcada, 0);
    EXPECT_GT(claroDesmarcada, claroMarcada);
}

// A database on a server given in the window, for both sides, converting through a Firebird server
// the test starts on a private port.
TEST_F(Janela, ADatabaseOnAServerIsGivenInTheWindowAndConverts) {
    if (support::ServidorFirebird::Programa().isEmpty())
        GTEST_SKIP() << "the Firebird server (Debian package firebird3.0-server) is not installed";
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    MarcasNaOrigem(origem, 25);
    support::ServidorFirebird servidor;
    apoio::Ambiente senha("ISC_PASSWORD", servidor.Senha().toUtf8());

    QAction* acaoOrigem = janela.findChild<QAction*>(QStringLiteral("actServidorOrigem"));
    QAction* acaoQuintor = janela.findChild<QAction*>(QStringLiteral("actServidorQuintor"));
    ASSERT_NE(acaoOrigem, nullptr);
    ASSERT_NE(acaoQuintor, nullptr);
    EXPECT_EQ(acaoQuintor->text(), QStringLiteral("Banco de dados em servidor..."));
    EXPECT_TRUE(Controle<QPushButton>("btnAbrirQuintor")->actions().contains(acaoQuintor))
        << "in the context menu of the side's \"Abrir\"";
    EXPECT_TRUE(Controle<QPushButton>("btnAbrirOrigem")->actions().contains(acaoOrigem));
    QStringList titulos;
    const auto informa = [&](QAction* acao, const QString& texto) {
        apoio::Responde<QInputDialog>([texto, &titulos](QInputDialog& d) {
            titulos << d.windowTitle();
            d.setTextValue(texto);
            d.accept();
        });
        acao->trigger();
    };

    // Not a server path: said so, and the side stays closed.
    informa(acaoQuintor, QStringLiteral("/só/um/arquivo.fb"));
    ASSERT_EQ(caixas.mostradas.size(), 1u);
    EXPECT_EQ(caixas.mostradas[0].tipo, platform::MessageKind::Warning);
    EXPECT_TRUE(Controle<QLineEdit>("edtCaminhoBDDestino")->text().isEmpty());
    caixas.mostradas.clear();

    informa(acaoOrigem, servidor.Caminho(origem));
    informa(acaoQuintor, QStringLiteral("  ") + servidor.Caminho(destino));
    EXPECT_TRUE(caixas.mostradas.empty()) << caixas.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Controle<QLineEdit>("edtCaminhoBDDestino")->text(), servidor.Caminho(destino));
    // A server shares its databases: the attachments are kept as chosen.
    EXPECT_TRUE(janela.ibdOrigem().Connected());
    EXPECT_TRUE(janela.ibdQuintor().Connected());
    EXPECT_TRUE(janela.ibtTransacaoQuintor().Active());

    // Each dialog says which side it asks for.
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Banco de dados de destino em servidor"),
                                    QStringLiteral("Banco de dados de origem em servidor"),
                                    QStringLiteral("Banco de dados de destino em servidor")}));

    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    Controle<QPushButton>("btnConverter")->click();
    EXPECT_EQ(caixas.Vereditos(), QStringList{kSucesso});
    // A destination on a server cannot be simulated: the question before emptying does not offer it.
    ASSERT_EQ(caixas.perguntas.size(), 1u);
    EXPECT_EQ(caixas.perguntas[0].botoes, (QStringList{QStringLiteral("Converter"), QStringLiteral("Cancelar")}));
    EXPECT_TRUE(janela.ibdQuintor().Connected());
    EXPECT_EQ(apoio::Linhas(servidor.Caminho(destino), QStringLiteral("CADFABR")), 25);

    // The liveness check still guards a server path: with the server gone, the run stops at it.
    janela.ibdOrigem().Disconnect();
    servidor.Para();
    caixas.mostradas.clear();
    Controle<QPushButton>("btnConverter")->click();
    EXPECT_EQ(caixas.Textos(), QStringList{kAvisoConexao});
    EXPECT_FALSE(janela.ibdQuintor().Connected());
}

// What another user holds while a run waits for it, and what the run then says.
struct EsperaNaJanela {
    const char* nome;
    const char* destinoAntes;  // a row the destination has before the run, or nullptr
    const char* doOutro;       // the other user's uncommitted statement
    const char* linha;         // the wait line, with the seconds as (\\d+)
    const char* inicio;        // how the error box's text begins, after the error's own opening
    const char* erro;          // what else it holds
};

// A statement that waits for rows another user holds, through a server the test starts: a clearing
// (made on a worker, the window's thread waiting for it) and a row's insert (made on the window's
// thread, one slice of the wait at a time). Meanwhile the window goes on (a timer of its own keeps
// firing, a close is refused) and the line under the gauge says what the run waits for, with growing
// seconds; then the lock error, and the other user's row is as that user left it.
TEST_F(Janela, WhileAStatementWaitsTheWindowGoesOnAndTheLineUnderTheGaugeSaysWhatItWaitsFor) {
    if (support::ServidorFirebird::Programa().isEmpty())
        GTEST_SKIP() << "the Firebird server (Debian package firebird3.0-server) is not installed";
    const EsperaNaJanela casos[] = {
        {"a clearing", "INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('001', 'VELHO')",
         "UPDATE GRUPROD SET DESCRICAO = 'DO OUTRO' WHERE CODGRUPO = '001'",
         "^Aguardando: esvaziando GRUPROD — (\\d+) s$",
         "Ao esvaziar a tabela GRUPROD: ", "update conflicts with concurrent update"},
        {"a row's insert", nullptr, "INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('001', 'DO OUTRO')",
         "^Aguardando: registro de GRUPROD bloqueado por outra conexão — (\\d+) s$",
         "Grupos de produtos: registro 1 da origem", "(\"CODGRUPO\" = '001')"},
    };
    // Long enough to be seen past the two seconds after which a wait is told.
    QSettings configuracoes(QStringLiteral("Kelvora"), QStringLiteral("ConversorKelvora"));
    configuracoes.setValue(QStringLiteral("conexao/esperaBloqueio"), 6);
    configuracoes.sync();
    const struct Restaura {
        QSettings& s;
        ~Restaura() { s.remove(QStringLiteral("conexao/esperaBloqueio")); }
    } restaura{configuracoes};
    support::ServidorFirebird servidor;
    apoio::Ambiente senha("ISC_PASSWORD", servidor.Senha().toUtf8());
    for (const EsperaNaJanela& c : casos) {
        SCOPED_TRACE(c.nome);
        caixas.mostradas.clear();
        const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
        const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
        apoio::Executa(origem, {QStringLiteral("INSERT INTO EQGRUPO (CODGRUP, NIVELGRUP, DESCGRUP) "
                                               "VALUES ('0001', 1, 'Grupo')")});
        if (c.destinoAntes) apoio::Executa(destino, {QString::fromUtf8(c.destinoAntes)});

        // The other user: an uncommitted change to the table the family writes.
        db::Connection outro;
        outro.SetDatabaseName(servidor.Caminho(destino));
        db::Query mudanca(outro);
        mudanca.SetSQL(QString::fromUtf8(c.doOutro));
        mudanca.Execute();

        for (const auto& [acao, caminho] : {std::pair{"actServidorOrigem", servidor.Caminho(origem)},
                                            std::pair{"actServidorQuintor", servidor.Caminho(destino)}}) {
            apoio::Responde<QInputDialog>([caminho](QInputDialog& d) {
                d.setTextValue(caminho);
                d.accept();
            });
            Controle<QAction>(acao)->trigger();
        }
        ASSERT_TRUE(caixas.mostradas.empty()) << caixas.Textos().join(QLatin1Char('|')).toStdString();
        Controle<QCheckBox>("chkGruposProdutos")->setChecked(true);
        TBombaMensagensQt bombaDaJanela;
        std::optional<support::Trocada<support::PumpSwitch>> bombaReal;
        bombaReal.emplace(bombaTrocavel, bombaDaJanela);

        // The window's own timer: each firing records the line's text when it changed.
        const QLabel* linha = Controle<QLabel>("lblRitmo");
        QStringList textos;
        int disparosEsperando = 0;
        std::optional<bool> fechouEsperando;
        QTimer relogio;
        relogio.setInterval(50);
        QObject::connect(&relogio, &QTimer::timeout, &janela, [&] {
            const QString texto = linha->text();
            if (texto.startsWith(QStringLiteral("Aguardando: "))) {
                ++disparosEsperando;
                if (!fechouEsperando) fechouEsperando = janela.close();
            }
            if (textos.isEmpty() || textos.last() != texto) textos << texto;
        });
        relogio.start();
        Controle<QPushButton>("btnConverter")->click();
        relogio.stop();
        bombaReal.reset();

        QStringList esperas = textos.filter(QStringLiteral("Aguardando: "));
        ASSERT_GE(esperas.size(), 2) << textos.join(QLatin1Char('|')).toStdString();
        int segundosAntes = 1;
        for (const QString& texto : esperas) {
            const QRegularExpressionMatch m = QRegularExpression(QString::fromUtf8(c.linha)).match(texto);
            ASSERT_TRUE(m.hasMatch()) << texto.toStdString();
            EXPECT_GT(m.captured(1).toInt(), segundosAntes) << "seconds that grow, from two on";
            segundosAntes = m.captured(1).toInt();
        }
        // Many firings while the statement waited: the window never froze.
        EXPECT_GE(disparosEsperando, 10);
        EXPECT_EQ(fechouEsperando, std::optional<bool>(false)) << "a close during the wait is refused";
        if (auto* aviso = janela.findChild<QMessageBox*>(QStringLiteral("cxaFechamentoRecusado")))
            aviso->close();
        // Then the error as without the line.
        ASSERT_EQ(caixas.mostradas.size(), 1u) << caixas.Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(caixas.mostradas[0].texto.startsWith(kErro + QString::fromUtf8(c.inicio)))
            << caixas.mostradas[0].texto.toStdString();
        EXPECT_TRUE(caixas.mostradas[0].texto.contains(QString::fromUtf8(c.erro)))
            << caixas.mostradas[0].texto.toStdString();
        EXPECT_EQ(linha->text(), QString()) << "the line is emptied when the run ends";

        janela.ibdQuintor().Disconnect();
        janela.ibdOrigem().Disconnect();
        outro.DefaultTransaction().Commit();
        outro.Disconnect();
        EXPECT_EQ(support::CommittedColumnValues(servidor.Caminho(destino),
                                                 QStringLiteral("SELECT DESCRICAO AS L FROM GRUPROD")),
                  QStringList{QStringLiteral("DO OUTRO")});
        QFile::remove(origem);
        QFile::remove(destino);
    }
}

}  // namespace

namespace {

// "Opções > Conferir destino": the ticked families checked against the origin, nothing converted or
// written; a changed row is named in a warning box.
TEST_F(Janela, ConferirDestinoDizSeODestinoConfereComAOrigem) {
    const auto [origem, destino] = EscolheBancosComMarcas(20);
    QStringList convertidos;
    for (int i = 1; i <= 20; ++i)
        convertidos << QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('%1', 'MARCA %2')")
                           .arg(i, 5, 10, QLatin1Char('0'))
                           .arg(i);
    apoio::Executa(destino, convertidos);
    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    auto* conferir = janela.findChild<QAction*>(QStringLiteral("actConferirDestino"));
    ASSERT_NE(conferir, nullptr);

    EscolheNoMenu(*Controle<QToolButton>("btnOpcoes"), QStringLiteral("Conferir destino"));
    ASSERT_EQ(caixas.mostradas.size(), 1u) << caixas.Textos().join('\n').toStdString();
    EXPECT_EQ(caixas.mostradas[0].tipo, platform::MessageKind::Information);
    EXPECT_TRUE(caixas.mostradas[0].texto.contains(QStringLiteral(
        "Conferência do destino: tudo confere.\rFabricantes: 20 na origem = 20 no destino iguais; 0 diferentes, "
        "0 faltando, 0 a mais")))
        << caixas.mostradas[0].texto.toStdString();

    apoio::Executa(destino, {QStringLiteral("UPDATE CADFABR SET DESCRICAO = 'OUTRA' WHERE CODFABRIC = '00007'")});
    conferir->trigger();
    ASSERT_EQ(caixas.mostradas.size(), 2u);
    EXPECT_EQ(caixas.mostradas[1].tipo, platform::MessageKind::Warning);
    EXPECT_TRUE(caixas.mostradas[1].texto.contains(QStringLiteral("\r  CADFABR.DESCRICAO: 1")))
        << caixas.mostradas[1].texto.toStdString();
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 20);
    EXPECT_EQ(Habilitados(), std::vector<bool>(11, true));
}

}  // namespace
