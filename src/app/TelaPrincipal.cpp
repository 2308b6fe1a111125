#include "TelaPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QToolButton>
#include <QVBoxLayout>

#include "AmostrasCaracteres.h"
#include "ConexaoEntreExecucoes.h"
#include "DialogoCaracteres.h"
#include "DialogoConfiguracao.h"
#include "ConferenciaGravada.h"
#include "DialogoRelatorio.h"
#include "EscolhasLembradas.h"
#include "FilhoQt.h"
#include "FormatosRelatorio.h"
#include "CopiaDeTrabalho.h"
#include "RestauracaoDestino.h"
#include "Simulacao.h"
#include "db/DbError.h"
#include "platform/MessageBoxes.h"
#include "toolkit/classConversao.h"

TFPrincipal* FPrincipal = nullptr;

// Outside any namespace, as Qt's resource registration requires.
static void RegistraRecursos() {
    static const bool registrados = [] {
        Q_INIT_RESOURCE(kelvora);
        return true;
    }();
    Q_UNUSED(registrados);
}

namespace {

QFont Fonte(int pontos, bool negrito) {
    QFont f;
    // Tahoma is seldom installed on Linux: narrow faces stand in before the default sans serif.
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"),
                   QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial")});
    f.setStyleHint(QFont::SansSerif);
    if (pontos > 0)
        f.setPointSize(pontos);
    else
        f.setPixelSize(11);  // Tahoma 8 pt at the desktop's usual 96 dpi
    f.setBold(negrito);
    return f;
}

QIcon IconeDoisEstados(const QString& nome) {
    QIcon icone;
    icone.addPixmap(QPixmap(QStringLiteral(":/figuras/%1.png").arg(nome)), QIcon::Normal);
    icone.addPixmap(QPixmap(QStringLiteral(":/figuras/%1-desabilitado.png").arg(nome)), QIcon::Disabled);
    return icone;
}

// The header's pictures are drawn at the size they are shown (resources/figuras/GeraFiguras.cpp).
QPixmap Figura(const QString& nome) { return QPixmap(QStringLiteral(":/figuras/%1.png").arg(nome)); }

// A layout inside another one, which owns it.
template <class L>
L* Dentro(QBoxLayout* pai, int estica = 0) {
    L* l = std::make_unique<L>().release();
    pai->addLayout(l, estica);
    return l;
}

void ShowErro(const platform::RunContext& ambiente, const QString& texto) {
    ambiente.Show(platform::MessageKind::Error, texto);
}

}  // namespace

TFPrincipal::TFPrincipal(const platform::RunContext& Ambiente, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      FAmbiente(Ambiente) {
    // What is done on either side outside a run shows and waits through the window's context.
    FOrigem.SetContext(&FAmbiente);
    FQuintor.SetContext(&FAmbiente);
    RegistraRecursos();
    setObjectName(QStringLiteral("FPrincipal"));
    setWindowTitle(QStringLiteral("Conversor Kelvora"));
    // The square badge the menus show, in each size drawn for it.
    {
        QIcon icone;
        for (const int lado : {48, 128, 256}) icone.addFile(QStringLiteral(":/figuras/icone-%1.png").arg(lado));
        setWindowIcon(icone);
    }
    setFont(Fonte(0, false));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    // Created in tab order: the focus chain follows creation. DispoeControles places them.
    pnlCabecalho = Filho<QFrame>(this, QStringLiteral("pnlCabecalho"));
    QPalette branco = pnlCabecalho->palette();
    branco.setColor(QPalette::Window, Qt::white);
    pnlCabecalho->setPalette(branco);
    pnlCabecalho->setAutoFillBackground(true);

    imgLogo = Filho<QLabel>(pnlCabecalho, QStringLiteral("imgLogo"));
    imgLogo->setPixmap(Figura(QStringLiteral("logo")));
    imgComp = Filho<QLabel>(pnlCabecalho, QStringLiteral("imgComp"));
    imgComp->setPixmap(Figura(QStringLiteral("comp")));
    Label2 = Filho<QLabel>(pnlCabecalho, QStringLiteral("Label2"));
    Label2->setText(QStringLiteral("Ferramenta de Conversão de Dados - Kelvora"));
    Label2->setFont(Fonte(11, true));
    QPalette bordo = Label2->palette();
    bordo.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    Label2->setPalette(bordo);

    Label3 = Filho<QLabel>(this, QStringLiteral("Label3"));
    Label3->setText(QStringLiteral("Caminho do Banco de Dados do Cliente:"));
    Label3->setFont(Fonte(0, true));
    edtCaminhoBDOrigem = Filho<QLineEdit>(this, QStringLiteral("edtCaminhoBDOrigem"));
    edtCaminhoBDOrigem->setEnabled(false);
    btnCaracteresOrigem = Filho<QPushButton>(this, QStringLiteral("btnCaracteresOrigem"));
    btnCaracteresOrigem->setText(QStringLiteral("Caracteres..."));
    btnCaracteresOrigem->setToolTip(
        QStringLiteral("Mostra valores da origem como o conjunto de caracteres escolhido os lê"));
    btnAbrirOrigem = Filho<QPushButton>(this, QStringLiteral("btnAbrirOrigem"));
    btnAbrirOrigem->setText(QStringLiteral("Abrir"));
    btnAbrirOrigem->setIcon(IconeDoisEstados(QStringLiteral("abrir")));

    Label1 = Filho<QLabel>(this, QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Caminho do Banco de Dados Quintor: "));
    Label1->setFont(Fonte(0, true));
    btnAbrirQuintor = Filho<QPushButton>(this, QStringLiteral("btnAbrirQuintor"));
    btnAbrirQuintor->setText(QStringLiteral("Abrir"));
    btnAbrirQuintor->setIcon(IconeDoisEstados(QStringLiteral("abrir")));
    edtCaminhoBDDestino = Filho<QLineEdit>(this, QStringLiteral("edtCaminhoBDDestino"));
    edtCaminhoBDDestino->setEnabled(false);

    btnSimular = Filho<QPushButton>(this, QStringLiteral("btnSimular"));
    btnSimular->setText(QStringLiteral("Simular"));
    btnSimular->setToolTip(
        QStringLiteral("Converte numa cópia do destino, apagada ao fim: o destino não muda"));
    btnConverter = Filho<QPushButton>(this, QStringLiteral("btnConverter"));
    btnConverter->setText(QStringLiteral("Converter"));
    btnConverter->setIcon(IconeDoisEstados(QStringLiteral("converter")));
    btnSair = Filho<QPushButton>(this, QStringLiteral("btnSair"));
    btnSair->setText(QStringLiteral("Sair"));
    btnSair->setIcon(IconeDoisEstados(QStringLiteral("sair")));

    gbxTabelasConverter = Filho<QGroupBox>(this, QStringLiteral("gbxTabelasConverter"));
    gbxTabelasConverter->setTitle(QStringLiteral("Tabelas à converter"));
    gbxTabelasConverter->setFont(Fonte(0, true));
    // Each family's box, named and labelled as the family table says, in the run's order.
    for (Familia f : TClassesConversaoController::OrdemFamilias()) {
        QCheckBox* c = Filho<QCheckBox>(gbxTabelasConverter, TClassesConversaoController::NomeCaixa(f));
        c->setText(TClassesConversaoController::NomeExibicao(f));
        c->setFont(gbxTabelasConverter->font());  // the box's bold, as its check boxes show it
        FCaixas[static_cast<size_t>(f)] = c;
    }

    FlblInfo = Filho<QLabel>(this, QStringLiteral("lblInfo"));
    FlblInfo->setFont(Fonte(0, true));
    FBarraProgresso = Filho<QProgressBar>(this, QStringLiteral("Barra"));
    FBarraProgresso->setOrientation(Qt::Horizontal);
    FBarraProgresso->setRange(0, 100);
    FBarraProgresso->setValue(0);
    FBarraProgresso->setTextVisible(true);
    FBarraProgresso->setFormat(QStringLiteral("%p%"));
    FBarra = std::make_unique<TBarraProgresso>(*FBarraProgresso);
    FRotulo = std::make_unique<TRotuloStatus>(*FlblInfo);
    FLugar = std::make_unique<TRotuloComLugar>(*FRotulo);
    lblRitmo = Filho<QLabel>(this, QStringLiteral("lblRitmo"));
    FLinhaRitmo = std::make_unique<TRotuloStatus>(*lblRitmo);
    FRitmo = std::make_unique<platform::RateGauge>(*FBarra, *FLinhaRitmo);

    connect(btnAbrirOrigem, &QPushButton::clicked, this, &TFPrincipal::btnAbrirOrigemClick);
    connect(btnAbrirQuintor, &QPushButton::clicked, this, &TFPrincipal::btnAbrirQuintorClick);
    connect(btnConverter, &QPushButton::clicked, this, &TFPrincipal::btnConverterClick);
    connect(btnSimular, &QPushButton::clicked, this, &TFPrincipal::btnSimularClick);
    connect(btnCaracteresOrigem, &QPushButton::clicked, this, &TFPrincipal::btnCaracteresOrigemClick);
    connect(btnSair, &QPushButton::clicked, this, &TFPrincipal::btnSairClick);
    // In the place of "Simular" while a run goes on (the only control enabled then): the run stops at
    // the next row and rolls back to its last commit point.
    btnParar = Filho<QPushButton>(this, QStringLiteral("btnParar"));
    btnParar->setText(QStringLiteral("Parar"));
    btnParar->setToolTip(
        QStringLiteral("Para a conversão no próximo registro e desfaz o que veio depois do último ponto de "
                       "confirmação"));
    btnParar->hide();
    connect(btnParar, &QPushButton::clicked, this, &TFPrincipal::btnPararClick);
    // Under the header's title while a simulation runs: nothing it does reaches the destination.
    lblSimulacao = Filho<QLabel>(pnlCabecalho, QStringLiteral("lblSimulacao"));
    lblSimulacao->setText(QStringLiteral("SIMULAÇÃO: nada será gravado no destino"));
    lblSimulacao->setFont(Fonte(0, true));
    QPalette vermelho = lblSimulacao->palette();
    vermelho.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
    lblSimulacao->setPalette(vermelho);
    lblSimulacao->hide();
    // Enter presses the focused button, as Space does (outside a dialog Qt only does so for these).
    for (QPushButton* b :
         {btnAbrirOrigem, btnCaracteresOrigem, btnAbrirQuintor, btnSimular, btnConverter, btnSair})
        b->setAutoDefault(true);

    // A database on a server, from the context menu of each side's "Abrir".
    const auto servidor = [this](QPushButton* botao, const QString& nome, void (TFPrincipal::*abre)()) {
        QAction* acao =
            std::make_unique<QAction>(QStringLiteral("Banco de dados em servidor..."), this).release();
        acao->setObjectName(nome);
        connect(acao, &QAction::triggered, this, abre);
        botao->addAction(acao);
        botao->setContextMenuPolicy(Qt::ActionsContextMenu);
    };
    servidor(btnAbrirOrigem, QStringLiteral("actServidorOrigem"), &TFPrincipal::AbreServidorOrigem);
    servidor(btnAbrirQuintor, QStringLiteral("actServidorQuintor"), &TFPrincipal::AbreServidorQuintor);

    // The settings: "Opções" in the header, the header's context menu and a shortcut.
    QAction* configuracao =
        std::make_unique<QAction>(QStringLiteral("Configurações de conexão..."), this).release();
    configuracao->setObjectName(QStringLiteral("actConfiguracao"));
    configuracao->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    configuracao->setShortcutContext(Qt::WindowShortcut);
    connect(configuracao, &QAction::triggered, this, &TFPrincipal::AbreConfiguracao);
    addAction(configuracao);
    pnlCabecalho->addAction(configuracao);
    // Every run's report is kept; the header's menu opens the earlier ones.
    QAction* anteriores =
        std::make_unique<QAction>(QStringLiteral("Relatórios anteriores..."), this).release();
    anteriores->setObjectName(QStringLiteral("actRelatoriosAnteriores"));
    connect(anteriores, &QAction::triggered, this,
            [this] { TDialogoRelatorio::AbreAnteriores(FAmbiente.Boxes(), this); });
    pnlCabecalho->addAction(anteriores);
    pnlCabecalho->setContextMenuPolicy(Qt::ActionsContextMenu);
    CriaMenuOpcoes(configuracao, anteriores);
    DefineOrdemTab();
    DispoeControles();

    RestauraEscolhas();
    // Each change of the ticked families is kept for the next start.
    for (Familia f : TClassesConversaoController::OrdemFamilias())
        connect(Caixa(f), &QCheckBox::toggled, this,
                [this] { TEscolhasLembradas::GravaFamilias(Marcadas()); });
}

void TFPrincipal::CriaMenuOpcoes(QAction* Configuracao, QAction* Anteriores) {
    // In the white header, above the title's right end, left of the second picture.
    btnOpcoes = Filho<QToolButton>(pnlCabecalho, QStringLiteral("btnOpcoes"));
    btnOpcoes->setText(QStringLiteral("Opções"));
    btnOpcoes->setToolTip(
        QStringLiteral("Configurações de conexão, relatórios anteriores e bancos de dados em servidor"));
    btnOpcoes->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnOpcoes->setPopupMode(QToolButton::InstantPopup);
    btnOpcoes->setFocusPolicy(Qt::StrongFocus);
    auto* menu = Filho<QMenu>(btnOpcoes, QStringLiteral("mnuOpcoes"));
    menu->addAction(Configuracao);
    menu->addAction(Anteriores);
    menu->addSeparator();
    // The menu names the side, which each "Abrir"'s own menu does not need to.
    const auto servidor = [this, menu](const QString& nome, const QString& texto,
                                       void (TFPrincipal::*abre)()) {
        QAction* acao = menu->addAction(texto);
        acao->setObjectName(nome);
        connect(acao, &QAction::triggered, this, abre);
    };
    servidor(QStringLiteral("actMenuServidorOrigem"),
             QStringLiteral("Banco de dados de origem em servidor..."), &TFPrincipal::AbreServidorOrigem);
    servidor(QStringLiteral("actMenuServidorQuintor"),
             QStringLiteral("Banco de dados de destino em servidor..."), &TFPrincipal::AbreServidorQuintor);
    menu->addSeparator();
    servidor(QStringLiteral("actConferirDestino"), QStringLiteral("Conferir destino"), &TFPrincipal::ConfereDestino);
    btnOpcoes->setMenu(menu);
}

void TFPrincipal::DefineOrdemTab() {
    // "Parar" stands where "Simular" stands and is shown instead of it during a run.
    std::vector<QWidget*> ordem{btnOpcoes,      btnCaracteresOrigem, edtCaminhoBDOrigem,
                                btnAbrirOrigem, edtCaminhoBDDestino, btnAbrirQuintor};
    for (Familia f : TClassesConversaoController::OrdemFamilias()) ordem.push_back(Caixa(f));
    ordem.insert(ordem.end(), {btnSimular, btnParar, btnConverter, btnSair});
    QWidget* anterior = nullptr;
    for (QWidget* w : ordem) {
        if (anterior) setTabOrder(anterior, w);
        anterior = w;
    }
}

void TFPrincipal::DispoeControles() {
    // The header: the logo; "Opções" above the title's right end, the title, the simulation's notice
    // under it (its line kept while hidden, so the title never moves); the second picture.
    auto* cabecalho = Filho<QHBoxLayout>(pnlCabecalho, QStringLiteral("layCabecalho"));
    cabecalho->setContentsMargins(1, 1, 0, 1);
    cabecalho->setSpacing(6);
    cabecalho->addWidget(imgLogo, 0, Qt::AlignBottom);
    auto* meio = Dentro<QVBoxLayout>(cabecalho, 1);
    meio->setSpacing(2);
    auto* linhaOpcoes = Dentro<QHBoxLayout>(meio);
    linhaOpcoes->addStretch(1);
    linhaOpcoes->addWidget(btnOpcoes);
    meio->addWidget(Label2);
    QSizePolicy guardaLugar = lblSimulacao->sizePolicy();
    guardaLugar.setRetainSizeWhenHidden(true);
    lblSimulacao->setSizePolicy(guardaLugar);
    meio->addWidget(lblSimulacao);
    meio->addStretch(1);
    cabecalho->addWidget(imgComp, 0, Qt::AlignTop);

    auto* janela = Filho<QVBoxLayout>(this, QStringLiteral("layPrincipal"));
    janela->setContentsMargins(0, 0, 0, 0);
    janela->setSpacing(0);
    janela->addWidget(pnlCabecalho);
    auto* corpo = Dentro<QVBoxLayout>(janela, 1);
    corpo->setContentsMargins(4, 1, 13, 2);
    corpo->setSpacing(0);

    // Each side: its label (the origin's with "Caracteres..." over the path's right end), then its
    // path with its "Abrir" beside it; the buttons in a column of their own.
    auto* caminhos = Dentro<QGridLayout>(corpo);
    caminhos->setHorizontalSpacing(14);
    caminhos->setVerticalSpacing(2);
    auto* linhaOrigem = std::make_unique<QHBoxLayout>().release();
    caminhos->addLayout(linhaOrigem, 0, 0);
    linhaOrigem->addWidget(Label3, 0, Qt::AlignBottom);
    linhaOrigem->addStretch(1);
    linhaOrigem->addWidget(btnCaracteresOrigem);
    caminhos->addWidget(edtCaminhoBDOrigem, 1, 0);
    caminhos->addWidget(btnAbrirOrigem, 1, 1);
    caminhos->setRowMinimumHeight(2, 10);  // between the two sides
    caminhos->addWidget(Label1, 3, 0);
    caminhos->addWidget(edtCaminhoBDDestino, 4, 0);
    caminhos->addWidget(btnAbrirQuintor, 4, 1);
    corpo->addSpacing(8);

    // The families' boxes in the run's order, three to a row.
    auto* familias = Filho<QGridLayout>(gbxTabelasConverter, QStringLiteral("layFamilias"));
    familias->setContentsMargins(12, 9, 9, 8);
    familias->setHorizontalSpacing(12);
    familias->setVerticalSpacing(10);
    constexpr int kPorLinha = 3;
    const auto& ordem = TClassesConversaoController::OrdemFamilias();
    for (int lugar = 0; lugar < static_cast<int>(ordem.size()); ++lugar)
        familias->addWidget(Caixa(ordem[static_cast<size_t>(lugar)]), lugar / kPorLinha, lugar % kPorLinha);
    for (int coluna = 0; coluna < kPorLinha; ++coluna) familias->setColumnStretch(coluna, 1);
    corpo->addWidget(gbxTabelasConverter);

    // The running family's label, the gauge, and under it the rate line beside the buttons; "Parar"
    // stands where "Simular" stands, only one of them shown. A long label is cut at the window's
    // edge, never widening the window or pushing the buttons.
    corpo->addStretch(1);
    FlblInfo->setMinimumHeight(FlblInfo->fontMetrics().height());
    FlblInfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    corpo->addWidget(FlblInfo);
    corpo->addSpacing(3);
    // As low as its percentage allows.
    FBarraProgresso->setMaximumHeight(FBarraProgresso->minimumSizeHint().height());
    corpo->addWidget(FBarraProgresso);
    corpo->addSpacing(3);
    auto* rodape = Dentro<QHBoxLayout>(corpo);
    rodape->setSpacing(5);
    lblRitmo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lblRitmo->setMinimumHeight(lblRitmo->fontMetrics().height());
    rodape->addWidget(lblRitmo, 1, Qt::AlignTop);
    for (QPushButton* b : {btnSimular, btnParar, btnConverter, btnSair}) rodape->addWidget(b);

    // The buttons of the paths' column and of the last row: one size, the window's usual button or
    // larger when a text needs it.
    const std::initializer_list<QPushButton*> principais{btnAbrirOrigem, btnAbrirQuintor, btnSimular,
                                                         btnParar,       btnConverter,    btnSair};
    QSize botao(83, 25);
    for (QPushButton* b : principais) botao = botao.expandedTo(b->sizeHint());
    for (QPushButton* b : principais) b->setMinimumSize(botao);

    // The window keeps the size it was drawn at, grown to what its layout needs when a stand-in face
    // is wider than the one it was drawn for: no text is ever cut.
    ensurePolished();
    setFixedSize(QSize(629, 313).expandedTo(janela->totalMinimumSize()));
}

QCheckBox* TFPrincipal::Caixa(Familia f) const { return FCaixas[static_cast<size_t>(f)]; }

void TFPrincipal::RestauraEscolhas() {
    const FamiliasMarcadas marcadas = TEscolhasLembradas::Familias();
    for (Familia f : TClassesConversaoController::OrdemFamilias()) Caixa(f)->setChecked(marcadas[f]);
    const TConfiguracaoConexao config = TConfiguracaoConexao::Carrega();
    for (const LadoConexao lado : {LadoConexao::Origem, LadoConexao::Destino}) {
        const QString caminho = TEscolhasLembradas::Caminho(lado);
        // A local file that went away since is not offered again: the side starts empty.
        if (caminho.isEmpty() ||
            (!TConexaoEntreExecucoes::EmServidor(caminho) && !QFileInfo(caminho).isFile()))
            continue;
        const bool origem = lado == LadoConexao::Origem;
        // A working copy that a killed run left beside the destination goes at this start.
        if (!origem && !TConexaoEntreExecucoes::EmServidor(caminho))
            TCopiaDeTrabalho::ApagaAbandonadas(QFileInfo(caminho).absolutePath());
        config.Prepara(origem ? FOrigem : FQuintor, lado, caminho);
        (origem ? edtCaminhoBDOrigem : edtCaminhoBDDestino)->setText(caminho);
        (origem ? FOrigemLembrada : FQuintorLembrado) = true;
    }
}

bool TFPrincipal::AbreLembrados() {
    for (const LadoConexao lado : {LadoConexao::Origem, LadoConexao::Destino}) {
        const bool origem = lado == LadoConexao::Origem;
        bool& lembrado = origem ? FOrigemLembrada : FQuintorLembrado;
        if (!lembrado) continue;
        lembrado = false;
        db::Connection& banco = origem ? FOrigem : FQuintor;
        const QString caminho = banco.DatabaseName();
        bool& pronto = origem ? FOrigemPronta : FQuintorPronto;
        AbreBancoDados(banco, banco.DefaultTransaction(), origem ? *edtCaminhoBDOrigem : *edtCaminhoBDDestino,
                       lado, pronto, [&caminho] { return caminho; });
        if (!pronto) return false;
    }
    return true;
}

TFPrincipal::~TFPrincipal() = default;

void TFPrincipal::AplicaEstiloVisual(const platform::RunContext& Ambiente) {
    RegistraRecursos();
    QFile arquivo(QStringLiteral(":/estilo/turquesa-cinza.qss"));
    if (!arquivo.open(QIODevice::ReadOnly)) {
        ShowErro(Ambiente, QStringLiteral("Não foi possível aplicar o estilo visual Turquesa e Cinza: %1")
                               .arg(arquivo.errorString()));
        return;
    }
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    QPalette paleta = QApplication::palette();
    paleta.setColor(QPalette::Window, QColor(0xd9, 0xde, 0xdf));
    paleta.setColor(QPalette::Button, QColor(0xd9, 0xde, 0xdf));
    paleta.setColor(QPalette::Highlight, QColor(0x1a, 0x9c, 0x9c));
    paleta.setColor(QPalette::HighlightedText, Qt::white);
    QApplication::setPalette(paleta);
    qApp->setStyleSheet(QString::fromUtf8(arquivo.readAll()));
}

FamiliasMarcadas TFPrincipal::Marcadas() const {
    FamiliasMarcadas m;
    for (Familia f : TClassesConversaoController::OrdemFamilias()) m[f] = Caixa(f)->isChecked();
    return m;
}

void TFPrincipal::AbreBancoDados(db::Connection& Banco, db::Transaction& Transacao, QLineEdit& Caminho,
                                 LadoConexao Lado, bool& Pronto, const std::function<QString()>& Escolhe) {
    try {
        if (Transacao.Active()) Transacao.Rollback();
    } catch (const std::exception&) {
        // A connection that already broke has nothing left to roll back; it is closed next.
    }
    try {
        Banco.Disconnect();
    } catch (const db::DbError& e) {
        ShowErro(FAmbiente, e.Message());
    }
    Pronto = false;
    // A new choice replaces what the last start left on this side.
    (Lado == LadoConexao::Origem ? FOrigemLembrada : FQuintorLembrado) = false;
    const QString arquivo = Escolhe();
    if (arquivo.isEmpty()) return;
    Caminho.setText(arquivo);
    TConfiguracaoConexao::GravaUltimaPasta(arquivo);
    const auto pedeSenha = [this](const QString& usuario, const QString& banco) -> std::optional<QString> {
        bool ok = false;
        const QString senha = QInputDialog::getText(
            this, QStringLiteral("Senha"), QStringLiteral("Senha do usuário %1 para %2:").arg(usuario, banco),
            QLineEdit::Password, QString(), &ok);
        if (!ok) return std::nullopt;
        return senha;
    };
    try {
        TConfiguracaoConexao::Carrega().AbreBanco(Banco, Transacao, Lado, arquivo, pedeSenha);
    } catch (const std::exception& e) {
        const QString motivo = TConversao::FMensagemErro(e);
        // Held by the business system (or isql): say which file, why, and what to close.
        ShowErro(FAmbiente,
                 Lado == LadoConexao::Destino && TRestauracaoDestino::OcupadoPorOutroPrograma(motivo)
                     ? TRestauracaoDestino::TextoOcupado(arquivo, motivo)
                     : TConfiguracaoConexao::MensagemErroConexao(Lado, arquivo, motivo));
    }
    // Checked; a local file is let go until a run needs it.
    Pronto = Banco.Connected();
    if (Pronto) TEscolhasLembradas::GravaCaminho(Lado, arquivo);
    TConexaoEntreExecucoes::Solta(Banco);
}

QString TFPrincipal::EscolheArquivo(const QString& NomeDialogo, const QString& Extensao,
                                    const QString& CaminhoAtual) {
    QFileDialog dialogo(this);
    dialogo.setObjectName(NomeDialogo);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setOption(QFileDialog::HideNameFilterDetails);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setDirectory(TConfiguracaoConexao::PastaInicial(CaminhoAtual));
    // The extension matches in any letter case: "*.FDB" also finds base.fdb.
    QString padrao = QStringLiteral("*.");
    for (QChar c : Extensao) padrao += QStringLiteral("[%1%2]").arg(c.toUpper(), c.toLower());
    dialogo.setNameFilters(
        {QStringLiteral("*.%1 (%2)").arg(Extensao, padrao), QStringLiteral("Todos os arquivos (*)")});
    QString arquivo;
    connect(&dialogo, &QFileDialog::fileSelected, &dialogo,
            [&arquivo](const QString& escolhido) { arquivo = escolhido; });
    if (dialogo.exec() != QDialog::Accepted) return QString();
    return arquivo;
}

QString TFPrincipal::PedeCaminhoServidor(LadoConexao Lado, const QString& CaminhoAtual) {
    const bool origem = Lado == LadoConexao::Origem;
    QInputDialog dialogo(this);
    dialogo.setObjectName(origem ? QStringLiteral("dlgServidorOrigem") : QStringLiteral("dlgServidorQuintor"));
    dialogo.setWindowTitle(origem ? QStringLiteral("Banco de dados de origem em servidor")
                                  : QStringLiteral("Banco de dados de destino em servidor"));
    dialogo.setLabelText(
        QStringLiteral("Caminho do banco de dados no servidor\n"
                       "(servidor:/pasta/arquivo ou servidor/porta:/pasta/arquivo):"));
    dialogo.setTextValue(TConexaoEntreExecucoes::EmServidor(CaminhoAtual) ? CaminhoAtual : QString());
    if (dialogo.exec() != QDialog::Accepted) return QString();
    const QString caminho = TConexaoEntreExecucoes::CaminhoServidorValido(dialogo.textValue());
    if (caminho.isEmpty())
        FAmbiente.Show(platform::MessageKind::Warning,
                       QStringLiteral("O caminho informado não é de um banco de dados em servidor. "
                                      "Informe servidor:/pasta/arquivo ou "
                                      "servidor/porta:/pasta/arquivo."));
    return caminho;
}

void TFPrincipal::AbreLado(LadoConexao Lado, bool EmServidor) {
    const bool origem = Lado == LadoConexao::Origem;
    db::Connection& banco = origem ? FOrigem : FQuintor;
    QLineEdit& caminho = origem ? *edtCaminhoBDOrigem : *edtCaminhoBDDestino;
    const QString atual = caminho.text();
    AbreBancoDados(
        banco, banco.DefaultTransaction(), caminho, Lado, origem ? FOrigemPronta : FQuintorPronto, [&] {
            if (EmServidor) return PedeCaminhoServidor(Lado, atual);
            return EscolheArquivo(
                origem ? QStringLiteral("dlgCaminhoOrigem") : QStringLiteral("dlgCaminhoQuintor"),
                origem ? QStringLiteral("FDB") : QStringLiteral("FB"), atual);
        });
}

void TFPrincipal::btnAbrirOrigemClick() { AbreLado(LadoConexao::Origem, false); }

void TFPrincipal::btnAbrirQuintorClick() { AbreLado(LadoConexao::Destino, false); }

void TFPrincipal::AbreServidorOrigem() {
    if (!FConvertendo) AbreLado(LadoConexao::Origem, true);
}

void TFPrincipal::AbreServidorQuintor() {
    if (!FConvertendo) AbreLado(LadoConexao::Destino, true);
}

bool TFPrincipal::VerificaNenhumaMarcada() {
    const FamiliasMarcadas marcadas = Marcadas();
    for (Familia f : TClassesConversaoController::OrdemFamilias())
        if (marcadas[f]) return false;
    FAmbiente.Show(platform::MessageKind::Warning,
                   QStringLiteral("Nenhuma tabela está marcada em \"Tabelas à converter\": marque ao menos uma "
                                  "antes de converter ou simular."));
    return true;
}

bool TFPrincipal::VerificaCaminhoBDVazio() {
    return TClassesConversaoController::VerificaCaminhoBDVazio(edtCaminhoBDDestino->text(), FAmbiente);
}

bool TFPrincipal::VerificaConexaoBD() { return TClassesConversaoController::VerificaConexaoBD(FQuintor); }

void TFPrincipal::DesabilitaBotoes() {
    btnAbrirOrigem->setEnabled(false);
    btnAbrirQuintor->setEnabled(false);
    btnConverter->setEnabled(false);
    btnSimular->setEnabled(false);
    btnCaracteresOrigem->setEnabled(false);
    btnSair->setEnabled(false);
    btnOpcoes->setEnabled(false);
    gbxTabelasConverter->setEnabled(false);
}

void TFPrincipal::HabilitaBotoes() {
    btnAbrirOrigem->setEnabled(true);
    btnAbrirQuintor->setEnabled(true);
    btnConverter->setEnabled(true);
    btnSimular->setEnabled(true);
    btnCaracteresOrigem->setEnabled(true);
    btnSair->setEnabled(true);
    btnOpcoes->setEnabled(true);
    gbxTabelasConverter->setEnabled(true);
}

void TFPrincipal::btnPararClick() {
    if (!FConvertendo) return;
    FPararPedido = true;
    btnParar->setEnabled(false);
    FRotulo->SetText(QStringLiteral("Parando no próximo registro..."));
}

void TFPrincipal::btnConverterClick() { Executa(false); }

void TFPrincipal::btnSimularClick() { Executa(true); }

void TFPrincipal::Executa(bool Simular) {
    bool confirmada = false;
    for (;;) {
        const Seguinte seguinte = ExecutaUma(Simular, confirmada);
        if (seguinte == Seguinte::Nada) return;
        // "Simular antes" answered the question before emptying, and so did a simulation's "Converter
        // agora" when that simulation came from it; one started from "Simular" did not.
        confirmada = seguinte == Seguinte::Simulacao || confirmada;
        Simular = seguinte == Seguinte::Simulacao;
    }
}

TFPrincipal::Seguinte TFPrincipal::ExecutaUma(bool Simular, bool JaConfirmada) {
    if (FConvertendo) return Seguinte::Nada;
    // A run with nothing ticked would convert nothing and still end as a success.
    if (VerificaNenhumaMarcada()) return Seguinte::Nada;
    if (VerificaCaminhoBDVazio()) return Seguinte::Nada;
    const QString destinoReal = FQuintor.DatabaseName();
    if (Simular && !TSimulacao::MotivoRecusa(destinoReal).isEmpty()) {
        FAmbiente.Show(platform::MessageKind::Warning, TSimulacao::MotivoRecusa(destinoReal));
        return Seguinte::Nada;
    }
    // The same database on both sides is told as such before either side is asked to answer (a
    // server that does not answer would otherwise hide it).
    if (TClassesConversaoController::VerificaMesmoBanco(FOrigem.DatabaseName(), destinoReal, FAmbiente))
        return Seguinte::Nada;
    if (!AbreLembrados()) return Seguinte::Nada;
    const LadosAnexados anexados(*this);
    // A destination that answered when chosen and no longer does: held by another program, most often
    // the business system, which the operator is told to close (the generic warning below names
    // neither the file nor the reason).
    if (FQuintorPronto && !FQuintor.Connected() &&
        !TConexaoEntreExecucoes::EmServidor(FQuintor.DatabaseName())) {
        try {
            FQuintor.Connect();
            FQuintor.DefaultTransaction().Start();
        } catch (const db::DbError& e) {
            // Any other reason is told by the check below.
            if (TRestauracaoDestino::OcupadoPorOutroPrograma(e.Message())) {
                ShowErro(FAmbiente, TRestauracaoDestino::TextoOcupado(FQuintor.DatabaseName(), e.Message()) +
                                        QStringLiteral("\rNada foi alterado."));
                return Seguinte::Nada;
            }
        }
    }
    if (VerificaConexaoBD()) return Seguinte::Nada;
    OpcoesVerificacao opcoes;
    opcoes.PerguntaRepetidos = [this](const QString& texto) { return PerguntaRepetidos(texto); };
    if (TClassesConversaoController::VerificaAntesDeConverter(Marcadas(), FOrigem, FQuintor, opcoes)) return Seguinte::Nada;
    if (!VerificaCaracteresAntes()) return Seguinte::Nada;
    const TConfiguracaoConexao config = TConfiguracaoConexao::Carrega();
    // Before anything is emptied, once: what the ticked families empty and whether a backup comes
    // first. "Cancelar" is what Enter and Escape press.
    if (!Simular && !JaConfirmada) {
        const QString texto = TClassesConversaoController::TextoEsvaziamento(
            Marcadas(), FQuintor, {config.CopiaSeguranca, config.PastaCopiaSeguranca});
        if (!texto.isEmpty()) {
            // Only a local destination can be simulated: a server's is not offered what it would refuse.
            const bool simulavel = TSimulacao::MotivoRecusa(destinoReal).isEmpty();
            QStringList botoes{QStringLiteral("Converter"), QStringLiteral("Simular antes"), QStringLiteral("Cancelar")};
            if (!simulavel) botoes.removeAt(1);
            int resposta = FAmbiente.Ask(platform::MessageKind::Warning,
                                         texto + QStringLiteral("\rConverter agora?"), botoes,
                                         static_cast<int>(botoes.size()) - 1);
            if (!simulavel && resposta == 1) resposta = 2;
            if (resposta == 2) return Seguinte::Nada;
            // The simulation attaches again what it needs.
            if (resposta == 1) return Seguinte::Simulacao;
        }
    }
    IniciaAndamento();
    if (Simular) {
        lblSimulacao->show();
        setWindowTitle(QStringLiteral("Conversor Kelvora — SIMULAÇÃO (nada será gravado no destino)"));
    }
    // Whatever happens in the run, the controls come back, and the notice that refused a close goes
    // with the run it was about.
    struct Reabilita {
        TFPrincipal& janela;
        ~Reabilita() {
            janela.lblSimulacao->hide();
            janela.setWindowTitle(QStringLiteral("Conversor Kelvora"));
            if (janela.FAvisoFechamento) janela.FAvisoFechamento->close();
            janela.TerminaAndamento();
        }
    } reabilita{*this};
    Seguinte seguinte = Seguinte::Nada;
    {
        QStringList MParams;
        TClassesConversaoController::pIniciaListaParametros(MParams);
        TClassesConversaoController::pCarregaParametros(MParams, Marcadas());
        // What a long call waits for goes to the line under the gauge.
        TClassesConversaoController ClasseConversaoController(FAmbiente.WithWaitDisplay(FRitmo.get()));
        ClasseConversaoController.ObservaParada([this] { return FPararPedido; });
        ClasseConversaoController.AoIniciarFamilia([this](Familia f, int lugar, int total) {
            FLugar->DefineLugar(TClassesConversaoController::NomeExibicao(f), lugar, total);
        });
        // A local destination is converted in a working copy that takes its place only at the end; a
        // simulation's copy is removed instead.
        ClasseConversaoController.TrabalhaNumaCopia();
        if (Simular) {
            ClasseConversaoController.MarcaSimulacao(destinoReal);
            ClasseConversaoController.OfereceConverterAgora();
            if (FAntesDeApagarCopia) ClasseConversaoController.AntesDeApagarCopia(FAntesDeApagarCopia);
        } else {
            ClasseConversaoController.PedeCopiaSeguranca({config.CopiaSeguranca, config.PastaCopiaSeguranca});
        }
        ClasseConversaoController.ConfereAoFim();
        // Under the closing box the window already shows a finished run.
        ClasseConversaoController.AntesDaConclusao([this](const TRelatorioExecucao&) { MostraFimDaExecucao(); });
        if (FPreparaControlador) FPreparaControlador(ClasseConversaoController);
        // The run catches its own errors and reports them; nothing comes back here.
        ClasseConversaoController.FEfetuaConversao(MParams, FOrigem, FOrigem.DefaultTransaction(), FQuintor,
                                                   FQuintor.DefaultTransaction(), *FRitmo, *FLugar);
        FLugar->DefineLugar(QString(), 0, 0);
        FNotas = ClasseConversaoController.Notas();
        if (ClasseConversaoController.ConverterAgoraPedido()) seguinte = Seguinte::Conversao;
        // "Restaurar o destino como estava" in the closing box: the backup back in its place now, and
        // the report kept says so.
        TRelatorioExecucao* relatorio = ClasseConversaoController.Relatorio();
        if (ClasseConversaoController.RestaurarPedido() &&
            RestauraDestino(ClasseConversaoController.ArquivoCopiaSeguranca(), config.Usuario()) && relatorio)
            relatorio::RegistraRestauracao(*relatorio, QDateTime::currentDateTime(),
                                           ClasseConversaoController.ArquivoCopiaSeguranca());
        // After the closing box: the report is kept and offered (a simulation's is only kept when the
        // conversion follows at once: that one's report comes next).
        if (relatorio) relatorio::Guarda(*relatorio);
        if (relatorio && seguinte != Seguinte::Conversao) {
            auto* dialogo =
                std::make_unique<TDialogoRelatorio>(std::move(*relatorio), FAmbiente.Boxes(), this).release();
            dialogo->setAttribute(Qt::WA_DeleteOnClose);
            dialogo->show();
        }
    }
    if (Simular) FRotulo->SetText(QStringLiteral("Simulação: o destino real não foi alterado."));
    return seguinte;
}

void TFPrincipal::ConfereDestino() {
    if (FConvertendo) return;
    if (VerificaCaminhoBDVazio()) return;
    if (TClassesConversaoController::VerificaMesmoBanco(FOrigem.DatabaseName(), FQuintor.DatabaseName(), FAmbiente))
        return;
    const FamiliasMarcadas marcadas = Marcadas();
    bool alguma = false;
    for (Familia f : TClassesConversaoController::OrdemFamilias()) alguma = alguma || marcadas[f];
    if (!alguma) {
        FAmbiente.Show(platform::MessageKind::Warning,
                       QStringLiteral("Marque as famílias a conferir antes de conferir o destino."));
        return;
    }
    if (!AbreLembrados()) return;
    const LadosAnexados anexados(*this);
    if (VerificaConexaoBD()) return;
    if (!FOrigem.Connected()) {
        FAmbiente.Show(platform::MessageKind::Warning,
                       QStringLiteral("Abra o banco de dados de origem antes de conferir o destino."));
        return;
    }
    IniciaAndamento();
    struct Reabilita {
        TFPrincipal& janela;
        ~Reabilita() {
            janela.FLugar->DefineLugar(QString(), 0, 0);
            janela.TerminaAndamento();
        }
    } reabilita{*this};
    const db::ScopedContext ambiente(FAmbiente, {&FOrigem, &FQuintor});
    TConferenciaCarga conferente(FOrigem, FQuintor);
    conferente.ObservaParada([this] { return FPararPedido; });
    conferente.AoIniciarFamilia([this](Familia f, int lugar, int total) {
        FLugar->DefineLugar(TClassesConversaoController::NomeExibicao(f), lugar, total);
    });
    QString erro;
    const ResultadoConferencia r = ConfereComArquivo(conferente, marcadas, *FRitmo, *FLugar, QString(), &erro);
    QStringList linhas = conferencia::LinhasArquivos(r) + conferencia::Linhas(r);
    if (!erro.isEmpty()) linhas << erro;
    FAmbiente.Show(r.TudoConfere() ? platform::MessageKind::Information : platform::MessageKind::Warning,
                   linhas.join(QLatin1Char('\r')));
}

TFPrincipal::LadosAnexados::LadosAnexados(TFPrincipal& j) : janela(j) {
    TConexaoEntreExecucoes::Anexa(janela.FOrigem, janela.FOrigemPronta);
    TConexaoEntreExecucoes::Anexa(janela.FQuintor, janela.FQuintorPronto);
}

TFPrincipal::LadosAnexados::~LadosAnexados() {
    TConexaoEntreExecucoes::Solta(janela.FOrigem);
    TConexaoEntreExecucoes::Solta(janela.FQuintor);
}

void TFPrincipal::TerminaAndamento() {
    FConvertendo = false;
    btnParar->hide();
    btnSimular->show();
    HabilitaBotoes();
}

void TFPrincipal::IniciaAndamento() {
    DesabilitaBotoes();
    FConvertendo = true;
    FPararPedido = false;
    btnSimular->hide();
    btnParar->setEnabled(true);
    btnParar->show();
}

void TFPrincipal::MostraFimDaExecucao() {
    btnParar->hide();
    btnSimular->show();
    // A stop asked for has come: the label no longer says it is coming. A failure's label keeps the
    // failing family's last progress text.
    if (FPararPedido) FRotulo->SetText(QString());
    FLinhaRitmo->SetText(QString());
    if (FAvisoFechamento) FAvisoFechamento->close();
}

bool TFPrincipal::PerguntaRepetidos(const QString& Texto) {
    QMessageBox caixa(QMessageBox::Warning, QStringLiteral("Aviso"), platform::ShownText(Texto),
                      QMessageBox::NoButton, this);
    caixa.setObjectName(QStringLiteral("caixaRepetidos"));
    caixa.setTextFormat(Qt::PlainText);
    QPushButton* converter =
        caixa.addButton(QStringLiteral("Converter sem os repetidos"), QMessageBox::AcceptRole);
    converter->setObjectName(QStringLiteral("btnConverterSemRepetidos"));
    QPushButton* cancelar = caixa.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("btnCancelarRepetidos"));
    // Nothing is converted unless the technician says so.
    caixa.setDefaultButton(cancelar);
    caixa.exec();
    return caixa.clickedButton() == converter;
}

bool TFPrincipal::RestauraDestino(const QString& Copia, const QString& Usuario) {
    const QString destino = FQuintor.DatabaseName();
    // This window lets go of the destination first: a restore refuses a file anyone holds.
    TConexaoEntreExecucoes::Solta(FQuintor);
    FRotulo->SetText(QStringLiteral("Restaurando o destino a partir de %1...").arg(Copia));
    FAmbiente.ProcessMessages();
    QString erro;
    const bool restaurado = TRestauracaoDestino::Restaura(Copia, destino, Usuario, erro);
    FRotulo->SetText(QString());
    if (!restaurado) {
        ShowErro(FAmbiente, erro);
        return false;
    }
    QString contagem;
    try {
        contagem = TRestauracaoDestino::TextoContagem(TRestauracaoDestino::ContaTabelas(destino, Usuario));
    } catch (const db::DbError& e) {
        contagem = QStringLiteral("As tabelas do destino não puderam ser contadas: ") + e.Message();
    }
    FAmbiente.Show(
        platform::MessageKind::Information,
        QStringLiteral("Destino restaurado como estava antes da conversão: %1\r%2").arg(destino, contagem));
    return true;
}

bool TFPrincipal::VerificaCaracteresAntes() {
    const FamiliasMarcadas marcadas = Marcadas();
    bool alguma = false;
    for (Familia f : TClassesConversaoController::OrdemFamilias()) alguma = alguma || marcadas[f];
    if (!alguma) return true;
    std::vector<AmostraCaracteres> amostras;
    try {
        db::Connection bruta;
        TAmostrasCaracteres::AbreBruta(TConfiguracaoConexao::Carrega(), FOrigem.DatabaseName(), bruta);
        amostras = TAmostrasCaracteres::Le(bruta, TAmostrasCaracteres::TabelasDe(marcadas));
    } catch (const db::DbError&) {
        // The checks before the run opened the origin already; a sample that cannot be read is no
        // reason to hold the run.
        return true;
    }
    const QString conjunto = FOrigem.CharacterSet();
    if (!TAmostrasCaracteres::HaSuspeita(amostras, conjunto)) return true;
    TDialogoCaracteres dialogo(std::move(amostras), conjunto, TDialogoCaracteres::Modo::AntesDaConversao,
                               this);
    if (dialogo.exec() != QDialog::Accepted) return false;
    return dialogo.ConjuntoEscolhido() == conjunto || TrocaConjuntoOrigem(dialogo.ConjuntoEscolhido());
}

bool TFPrincipal::TrocaConjuntoOrigem(const QString& Conjunto) {
    TConfiguracaoConexao config = TConfiguracaoConexao::Carrega();
    config.CharsetOrigem = Conjunto;
    config.Grava();
    const bool aberta = FOrigem.Connected();
    FOrigem.SetCharacterSet(Conjunto);
    if (!aberta) return true;
    try {
        FOrigem.Disconnect();
        FOrigem.Connect();
        FOrigem.DefaultTransaction().Start();
    } catch (const db::DbError& e) {
        ShowErro(FAmbiente, TConfiguracaoConexao::MensagemErroConexao(LadoConexao::Origem,
                                                                      FOrigem.DatabaseName(), e.Message()) +
                                QStringLiteral("\rNada foi alterado."));
        return false;
    }
    return true;
}

void TFPrincipal::btnCaracteresOrigemClick() {
    if (FConvertendo) return;
    const QString origem = FOrigem.DatabaseName();
    if (origem.trimmed().isEmpty()) {
        FAmbiente.Show(platform::MessageKind::Warning,
                       QStringLiteral("Escolha o banco de dados de origem antes de verificar os seus "
                                      "caracteres."));
        return;
    }
    std::vector<AmostraCaracteres> amostras;
    try {
        db::Connection bruta;
        TAmostrasCaracteres::AbreBruta(TConfiguracaoConexao::Carrega(), origem, bruta);
        amostras = TAmostrasCaracteres::Le(bruta, TAmostrasCaracteres::TabelasDe(Marcadas()));
    } catch (const db::DbError& e) {
        ShowErro(FAmbiente,
                 TConfiguracaoConexao::MensagemErroConexao(LadoConexao::Origem, origem, e.Message()));
        return;
    }
    const QString conjunto = FOrigem.CharacterSet();
    TDialogoCaracteres dialogo(std::move(amostras), conjunto, TDialogoCaracteres::Modo::Consulta, this);
    if (dialogo.exec() == QDialog::Accepted && dialogo.ConjuntoEscolhido() != conjunto)
        TrocaConjuntoOrigem(dialogo.ConjuntoEscolhido());
}

void TFPrincipal::btnSairClick() {
    try {
        if (FQuintor.DefaultTransaction().Active()) FQuintor.DefaultTransaction().Rollback();
    } catch (const db::DbError& e) {
        ShowErro(FAmbiente, e.Message());
    }
    close();
}

void TFPrincipal::AbreConfiguracao() {
    if (FConvertendo) return;
    TDialogoConfiguracao::Executa(FAmbiente.Boxes(), this);
}

void TFPrincipal::closeEvent(QCloseEvent* event) {
    if (FConvertendo) {
        // The run is on the stack below this event: closing now would pull the window from under it.
        // The refusal is a notice that does not hold the run (a modal box would stop it until
        // answered); a second attempt brings the same notice forward.
        event->ignore();
        if (!FAvisoFechamento) {
            auto aviso = std::make_unique<QMessageBox>(
                QMessageBox::Warning, QStringLiteral("Conversor Kelvora"),
                QStringLiteral("Há uma conversão em andamento. Aguarde o término antes de fechar "
                               "o programa."),
                QMessageBox::Ok, this);
            aviso->setObjectName(QStringLiteral("cxaFechamentoRecusado"));
            aviso->setWindowModality(Qt::NonModal);
            aviso->setAttribute(Qt::WA_DeleteOnClose);
            FAvisoFechamento = aviso.release();
        }
        FAvisoFechamento->show();
        FAvisoFechamento->raise();
        return;
    }
    event->accept();
}
