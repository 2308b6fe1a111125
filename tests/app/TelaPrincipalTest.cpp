// The main window as the operator meets it, on the offscreen platform: its controls, the checks
// before a run, the open dialogs, the run's boxes and what the controls do meanwhile, and "Sair".

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>

#include "Apoio.h"
#include "DialogoConfiguracao.h"
#include "SenhaConexao.h"
#include "TelaPrincipal.h"
#include "platform/Progress.h"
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

class Janela : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TFPrincipal::AplicaEstiloVisual(); }

    Janela() {
        platform::InstallMessagePump(&bomba);
        janela.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela));
    }
    ~Janela() override { platform::InstallMessagePump(nullptr); }

    template <class W>
    W* Controle(const char* nome) {
        W* w = janela.findChild<W*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }

    // Chooses a file in the side's open dialog, checking where the dialog starts.
    void Escolhe(const char* botao, const QString& arquivo) {
        apoio::Responde<QFileDialog>([arquivo](QFileDialog& d) {
            EXPECT_EQ(QDir(d.directory()).absolutePath(),
                      QDir(QCoreApplication::applicationDirPath()).absolutePath());
            // What the dialog does when the operator picks a file (its own file list loads in the
            // background, so driving the list itself would race with it).
            emit d.fileSelected(arquivo);
            static_cast<QDialog&>(d).done(QDialog::Accepted);
        });
        Controle<QPushButton>(botao)->click();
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
    platform::ScopedMessageBoxes caixasInstaladas{caixas};
    platform::PumpRecorder bomba;
    TFPrincipal janela;
};

TEST_F(Janela, EveryControlHasItsKindParentPlaceSizeAndText) {
    const struct {
        const char* nome;
        const char* tipo;
        const char* pai;
        QRect geometria;
        const char* texto;
    } controles[] = {
        {"pnlCabecalho", "QFrame", "FPrincipal", {0, 0, 633, 73}, ""},
        {"imgLogo", "QLabel", "pnlCabecalho", {1, 10, 137, 64}, ""},
        {"imgComp", "QLabel", "pnlCabecalho", {503, 1, 132, 71}, ""},
        {"Label2",
         "QLabel",
         "pnlCabecalho",
         {150, 25, 372, 18},
         "Ferramenta de Conversão de Dados - Kelvora"},
        {"Label3", "QLabel", "FPrincipal", {3, 79, 220, 13}, "Caminho do Banco de Dados do Cliente:"},
        {"edtCaminhoBDOrigem", "QLineEdit", "FPrincipal", {3, 94, 516, 21}, ""},
        {"btnAbrirOrigem", "QPushButton", "FPrincipal", {533, 91, 83, 25}, "Abrir"},
        {"Label1", "QLabel", "FPrincipal", {3, 131, 210, 13}, "Caminho do Banco de Dados Quintor: "},
        {"edtCaminhoBDDestino", "QLineEdit", "FPrincipal", {3, 145, 516, 21}, ""},
        {"btnAbrirQuintor", "QPushButton", "FPrincipal", {534, 142, 83, 25}, "Abrir"},
        {"gbxTabelasConverter", "QGroupBox", "FPrincipal", {4, 178, 612, 67}, "Tabelas à converter"},
        {"chkClientes", "QCheckBox", "gbxTabelasConverter", {13, 17, 97, 17}, "Clientes"},
        {"chkFornecedores", "QCheckBox", "gbxTabelasConverter", {205, 17, 97, 17}, "Fornecedores"},
        {"chkFabricantes", "QCheckBox", "gbxTabelasConverter", {412, 17, 97, 17}, "Fabricantes"},
        {"chkGruposProdutos", "QCheckBox", "gbxTabelasConverter", {13, 41, 141, 17}, "Grupos de Produtos"},
        {"chkSubGruposProdutos",
         "QCheckBox",
         "gbxTabelasConverter",
         {205, 41, 140, 17},
         "Subgrupos Produtos"},
        {"chkProdutos", "QCheckBox", "gbxTabelasConverter", {412, 41, 97, 17}, "Produtos"},
        {"Barra", "QProgressBar", "FPrincipal", {5, 265, 611, 15}, ""},
        {"btnConverter", "QPushButton", "FPrincipal", {445, 286, 83, 25}, "Converter"},
        {"btnSair", "QPushButton", "FPrincipal", {533, 286, 83, 25}, "Sair"},
    };
    for (const auto& c : controles) {
        SCOPED_TRACE(c.nome);
        const QWidget* w = Controle<QWidget>(c.nome);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), c.tipo);
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(c.pai));
        EXPECT_EQ(w->geometry(), c.geometria);
        EXPECT_EQ(TextoDe(w), QString::fromUtf8(c.texto));
    }
    const QLabel* info = Controle<QLabel>("lblInfo");
    EXPECT_EQ(info->pos(), QPoint(8, 248));
    EXPECT_EQ(info->text(), QString());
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
    // Whatever face stands in for Tahoma, every text fits its fixed box.
    for (const char* nome : {"Label1", "Label2", "Label3", "btnAbrirOrigem", "btnAbrirQuintor", "chkClientes",
                             "chkFornecedores", "chkFabricantes", "chkGruposProdutos", "chkSubGruposProdutos",
                             "chkProdutos", "btnConverter", "btnSair"}) {
        const QWidget* w = Controle<QWidget>(nome);
        EXPECT_LE(w->sizeHint().width(), w->width()) << nome;
    }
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

TEST_F(Janela, TabOrderFollowsTheListedSequence) {
    const QStringList esperada{QStringLiteral("pnlCabecalho"),
                               QStringLiteral("edtCaminhoBDOrigem"),
                               QStringLiteral("btnAbrirOrigem"),
                               QStringLiteral("btnAbrirQuintor"),
                               QStringLiteral("edtCaminhoBDDestino"),
                               QStringLiteral("btnConverter"),
                               QStringLiteral("btnSair"),
                               QStringLiteral("gbxTabelasConverter"),
                               QStringLiteral("chkClientes"),
                               QStringLiteral("chkFornecedores"),
                               QStringLiteral("chkProdutos"),
                               QStringLiteral("chkSubGruposProdutos"),
                               QStringLiteral("chkGruposProdutos"),
                               QStringLiteral("chkFabricantes")};
    QStringList ordem;
    for (QWidget* w = janela.nextInFocusChain(); w != &janela; w = w->nextInFocusChain())
        if (esperada.contains(w->objectName())) ordem << w->objectName();
    EXPECT_EQ(ordem, esperada);
}

TEST_F(Janela, ConverterWithAnEmptyDestinationPathOnlyWarns) {
    Controle<QLineEdit>("edtCaminhoBDOrigem")->setText(QStringLiteral("/algum/lugar/origem.fdb"));
    Controle<QCheckBox>("chkFabricantes")->setChecked(true);
    bool executou = false;
    janela.SetPreparaControlador([&](TClassesConversaoController&) { executou = true; });

    Controle<QPushButton>("btnConverter")->click();

    ASSERT_EQ(caixas.mostradas.size(), 1u);
    EXPECT_EQ(caixas.mostradas[0].tipo, platform::MessageKind::Warning);
    EXPECT_EQ(caixas.mostradas[0].texto, QStringLiteral("O caminho do banco de dados está vazio!"));
    EXPECT_FALSE(executou);
    EXPECT_EQ(Habilitados(), std::vector<bool>(11, true));
}

TEST_F(Janela, OpenDialogsStartInTheProgramFolderAndMatchTheExtensionInAnyCase) {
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
        QString filtro;
        QString objeto;
        QString inicio;
        apoio::Responde<QFileDialog>([&](QFileDialog& d) {
            filtro = d.nameFilters().value(0);
            objeto = d.objectName();
            inicio = QDir(d.directory()).absolutePath();
            d.reject();
        });
        Controle<QPushButton>(lado.botao)->click();
        EXPECT_EQ(objeto, QString::fromLatin1(lado.dialogo));
        EXPECT_EQ(inicio, QDir(QCoreApplication::applicationDirPath()).absolutePath());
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

TEST_F(Janela, ChoosingADatabaseConnectsItAndStartsItsTransaction) {
    const QString origem = bancos.Create(support::Schema::Origem, QStringLiteral("origem.fdb"));
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    Escolhe("btnAbrirOrigem", origem);
    Escolhe("btnAbrirQuintor", destino);

    EXPECT_EQ(Controle<QLineEdit>("edtCaminhoBDOrigem")->text(), origem);
    EXPECT_EQ(Controle<QLineEdit>("edtCaminhoBDDestino")->text(), destino);
    EXPECT_TRUE(janela.ibdOrigem().Connected());
    EXPECT_TRUE(janela.ibtTransacaoOrigem().Active());
    EXPECT_TRUE(janela.ibdQuintor().Connected());
    EXPECT_TRUE(janela.ibtTransacaoQuintor().Active());
    EXPECT_EQ(janela.ibdQuintor().UserName(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(janela.ibdQuintor().CharacterSet(), QStringLiteral("WIN1252"));

    // Choosing again rolls back the previous transaction's work first.
    db::Query q(janela.ibdQuintor());
    q.SetSQL(QStringLiteral("INSERT INTO CADFABR (CODFABRIC, DESCRICAO) VALUES ('00001', 'PENDENTE')"));
    q.Execute();
    Escolhe("btnAbrirQuintor", destino);
    EXPECT_EQ(apoio::Linhas(destino, QStringLiteral("CADFABR")), 0);
    EXPECT_TRUE(janela.ibtTransacaoQuintor().Active());
    EXPECT_TRUE(caixas.mostradas.empty());
}

TEST_F(Janela, CancellingASecondChoiceKeepsThePathButLeavesTheConnectionClosed) {
    const QString destino = bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb"));
    Escolhe("btnAbrirQuintor", destino);
    ASSERT_TRUE(janela.ibdQuintor().Connected());

    Cancela("btnAbrirQuintor");
    EXPECT_EQ(Controle<QLineEdit>("edtCaminhoBDDestino")->text(), destino);
    EXPECT_FALSE(janela.ibdQuintor().Connected());
    EXPECT_FALSE(janela.ibtTransacaoQuintor().Active());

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

    Controle<QPushButton>("btnConverter")->click();
    ASSERT_EQ(caixas.mostradas.size(), 2u);
    EXPECT_EQ(caixas.mostradas[1].texto, kAvisoConexao);
    EXPECT_TRUE(kAvisoConexao.endsWith(QLatin1Char(' ')));
}

TEST_F(Janela, DuringARunTheControlsAreDisabledAndClosingIsRefusedAfterItAllIsBack) {
    Escolhe("btnAbrirQuintor", bancos.Create(support::Schema::Destino, QStringLiteral("destino.fb")));
    TBarraProgresso(*Controle<QProgressBar>("Barra")).SetMax(100);
    auto* barra = Controle<QProgressBar>("Barra");
    barra->setValue(50);
    std::vector<bool> duranteACaixa;
    bool fechou = true;
    caixas.AoMostrar = [&](platform::MessageKind, const QString&) {
        duranteACaixa = Habilitados();
        fechou = janela.close();
    };

    Controle<QPushButton>("btnConverter")->click();

    ASSERT_GE(caixas.mostradas.size(), 2u);
    EXPECT_EQ(caixas.mostradas[0].texto, kSucesso);
    EXPECT_EQ(caixas.mostradas[0].tipo, platform::MessageKind::Information);
    EXPECT_EQ(duranteACaixa, std::vector<bool>(11, false));
    EXPECT_FALSE(fechou);
    EXPECT_EQ(caixas.mostradas[1].tipo, platform::MessageKind::Warning);
    EXPECT_EQ(caixas.mostradas[1].texto,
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
        c.SubstituiPasso(Familia::Fabricantes, [&](db::Connection&, db::Connection&,
                                                   platform::IProgressGauge& b, platform::IStatusLabel& l) {
            b.SetMax(4);
            b.AddProgress(1);
            b.AddProgress(1);
            l.SetText(QStringLiteral("Convertendo Fabricantes - Registro 3 de 4"));
            platform::ProcessMessages();
            rotuloNaJanela = Controle<QLabel>("lblInfo")->text();
            posicaoNaJanela = Controle<QProgressBar>("Barra")->value();
            duranteOPasso = Habilitados();
            throw db::DbError(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint"));
        });
    });

    Controle<QPushButton>("btnConverter")->click();

    EXPECT_EQ(rotuloNaJanela, QStringLiteral("Convertendo Fabricantes - Registro 3 de 4"));
    EXPECT_EQ(posicaoNaJanela, 2);
    EXPECT_EQ(duranteOPasso, std::vector<bool>(11, false));
    EXPECT_GT(bomba.calls, 0);
    ASSERT_EQ(caixas.mostradas.size(), 1u);
    EXPECT_EQ(caixas.mostradas[0].tipo, platform::MessageKind::Error);
    EXPECT_EQ(caixas.mostradas[0].texto,
              kErro + QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint"));
    EXPECT_EQ(janela.Barra().Position(), 0);
    EXPECT_EQ(janela.Barra().Max(), 0);
    EXPECT_EQ(Controle<QProgressBar>("Barra")->value(), 0);
    EXPECT_EQ(Controle<QLabel>("lblInfo")->text(),
              QStringLiteral("Convertendo Fabricantes - Registro 3 de 4"));
    EXPECT_EQ(Habilitados(), std::vector<bool>(11, true));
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

}  // namespace
