/*
 * Builds the two report windows from a TRelatorioExecucao: one run's report, and the list of
 * reports kept from earlier runs. The constructor stacks notes, family table, bar chart and HTML
 * details in one column, taking their texts from the relatorio functions. Saving goes from a
 * button through SalvaComo, which settles the path, to Salva, which writes the file and shows a
 * failure in the borrowed FCaixas. AbreAnteriores reads the kept files into a list and opens the
 * chosen one in a new TDialogoRelatorio that is a child of the list.
 */
#include "DialogoRelatorio.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <memory>

#include "EscolhasLembradas.h"
#include "FormatosRelatorio.h"
#include "platform/Contagens.h"
#include "platform/MessageBoxes.h"

namespace {

// Qt's parent owns what is made here.
template <class T, class... A>
T* Filho(A&&... a) {
    // The pointer comes back without an owner. A caller that passes no parent must hand the object
    // on itself, as Grafico does with its bar sets and axes, or it leaks.
    return std::make_unique<T>(std::forward<A>(a)...).release();
}

// Makes one row per family, in the order of r.Familias. The column count comes from
// CabecalhoFamilias, so LinhaFamilia must give its values in the same number and order: a value
// past the last heading would have no cell.
QTableWidget* TabelaFamilias(const TRelatorioExecucao& r, QWidget* pai) {
    const QStringList cabecalho = relatorio::CabecalhoFamilias();
    auto* t = Filho<QTableWidget>(static_cast<int>(r.Familias.size()), static_cast<int>(cabecalho.size()), pai);
    t->setObjectName(QStringLiteral("tblFamilias"));
    t->setHorizontalHeaderLabels(cabecalho);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    for (int i = 0; i < static_cast<int>(r.Familias.size()); ++i) {
        const FamiliaRelatorio& f = r.Familias[static_cast<size_t>(i)];
        const QStringList valores = relatorio::LinhaFamilia(f);
        for (int c = 0; c < valores.size(); ++c) {
            // The unique_ptr holds the item until setItem, which makes the table its owner.
            auto item = std::make_unique<QTableWidgetItem>(valores[c]);
            // Column 0 stays left-aligned as text; the columns after it line up on the right so
            // that figures compare digit by digit.
            if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(i, c, item.release());
        }
    }
    // Must come after the cells are filled and before the sums below, which read the sizes it
    // sets.
    t->resizeColumnsToContents();
    t->resizeRowsToContents();
    // Every row and column in sight, whole: the table takes the height of its rows and is never
    // narrower than its columns (six families never scroll).
    const int moldura = 2 * t->frameWidth();
    // With a header of 24 pixels, a frame of 1 on each side and six rows of 30, the height comes
    // to 24 + 2 + 180 = 206.
    int altura = t->horizontalHeader()->sizeHint().height() + moldura;
    for (int i = 0; i < t->rowCount(); ++i) altura += t->rowHeight(i);
    int largura = moldura;
    for (int c = 0; c < t->columnCount(); ++c) largura += t->columnWidth(c);
    t->setFixedHeight(altura);
    t->setMinimumWidth(largura);
    // The sums above leave no room for scroll bars: one that appeared would cover part of the last
    // row or column.
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return t;
}

// A family's label under its bars: its name over two lines when it has more than one word, broken
// where the wider line is narrowest ("Subgrupos" over "de produtos"), then its time. The axis draws
// it as rich text, where a line break is <br>.
QString RotuloCategoria(const QString& nome, const QString& tempo, const QFontMetrics& metricas) {
    // -1 means no break. A break must make the wider line narrower than the whole name, and a
    // later one must beat the best so far. Were all letters equally wide, "Subgrupos de produtos"
    // would start at 21; the space at 9 gives lines of 9 and 11, so 11 wins; the space at 12 gives
    // 12 and 8, and 12 does not beat 11.
    qsizetype quebra = -1;
    int maisLarga = metricas.horizontalAdvance(nome);
    // The loop ends when indexOf finds no further space and returns -1; a name that begins with a
    // space ends it at once and stays on one line.
    for (qsizetype i = nome.indexOf(u' '); i > 0; i = nome.indexOf(u' ', i + 1)) {
        const int larga = std::max(metricas.horizontalAdvance(nome.left(i)), metricas.horizontalAdvance(nome.mid(i + 1)));
        if (larga < maisLarga) {
            maisLarga = larga;
            quebra = i;
        }
    }
    // Each piece is escaped before the joining, so that a & or < in a name is drawn as itself
    // while the <br> stays a tag.
    const QString linhas = quebra < 0 ? nome.toHtmlEscaped()
                                      : nome.left(quebra).toHtmlEscaped() + QStringLiteral("<br>") +
                                            nome.mid(quebra + 1).toHtmlEscaped();
    return linhas + QStringLiteral("<br>") + tempo.toHtmlEscaped();
}

// Draws three bars per family. The order of the calls counts: the sets go into the series, the
// series into the chart, and each axis into the chart before the series is attached to it, because
// attachAxis needs both to belong to the same chart.
QChartView* Grafico(const TRelatorioExecucao& r, QWidget* pai) {
    auto grafico = std::make_unique<QChart>();
    auto serie = std::make_unique<QBarSeries>();
    QBarSet* gravados = Filho<QBarSet>(QStringLiteral("gravados"));
    QBarSet* pulados = Filho<QBarSet>(QStringLiteral("pulados"));
    QBarSet* rejeitados = Filho<QBarSet>(QStringLiteral("rejeitados"));
    gravados->setColor(QColor(0x1a, 0x9e, 0x98));
    pulados->setColor(QColor(0xf2, 0xa3, 0x3a));
    rejeitados->setColor(QColor(0xd9, 0x53, 0x4f));
    // The figures stand above the bars, on the chart's white: dark, not the sets' own light default.
    for (QBarSet* conjunto : {gravados, pulados, rejeitados}) conjunto->setLabelColor(QColor(0x33, 0x33, 0x33));
    auto* eixoX = Filho<QBarCategoryAxis>();
    QStringList categorias;
    // Starts at 1 so that a report with no rows at all still gives the value axis a range, 0 to 2,
    // instead of an empty one.
    qint64 maior = 1;
    for (const FamiliaRelatorio& f : r.Familias) {
        *gravados << static_cast<double>(f.Gravados);
        *pulados << static_cast<double>(f.Pulados);
        *rejeitados << static_cast<double>(f.Rejeitados);
        maior = std::max({maior, f.Gravados, f.Pulados, f.Rejeitados});
        categorias << RotuloCategoria(f.Nome, relatorio::Segundos(f.Milissegundos),
                                      QFontMetrics(eixoX->labelsFont()));
    }
    // The series takes the sets, the chart the series and axes.
    serie->append(gravados);
    serie->append(pulados);
    serie->append(rejeitados);
    // Each figure above its bar, inside the plot (a figure centred on a bar narrower than it, or on a
    // bar of a few rows, was cut at the plot's edges: "3000" read "000").
    serie->setLabelsVisible(true);
    serie->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    // The three bars of a category share 0.9 of its width. The width worked out at the end of this
    // function divides by the same 0.9, so change both together.
    serie->setBarWidth(0.9);
    // The chart takes the series, but the axes are attached to it further down, so a plain pointer
    // is kept.
    QBarSeries* s = serie.release();
    grafico->addSeries(s);
    eixoX->append(categorias);
    grafico->addAxis(eixoX, Qt::AlignBottom);
    s->attachAxis(eixoX);
    auto* eixoY = Filho<QValueAxis>();
    // Whole rows on the axis: one tick per row for small counts, round steps beyond; room above the
    // tallest bar for its figure.
    eixoY->setRange(0, static_cast<double>(maior) * 1.2);
    // "%i" shows whole numbers, so ticks must fall on whole values; otherwise two of them could
    // carry the same label.
    eixoY->setLabelFormat(QStringLiteral("%i"));
    // Replaces the range set above. With maior = 3 the axis runs from 0 to 4 with 5 ticks, one per
    // row, and the spare row holds the figure of the tallest bar. From 11 on, the range of 1.2
    // times maior (13.2 for 11) is kept and rounded by Qt.
    if (maior <= 10) {
        eixoY->setRange(0, static_cast<double>(maior + 1));
        eixoY->setTickCount(static_cast<int>(maior) + 2);
    }
    else
        eixoY->applyNiceNumbers();
    grafico->addAxis(eixoY, Qt::AlignLeft);
    s->attachAxis(eixoY);
    grafico->setTitle(QStringLiteral("Registros por família"));
    grafico->legend()->setAlignment(Qt::AlignBottom);
    grafico->setAnimationOptions(QChart::NoAnimation);
    // The view becomes the chart's owner, and pai the view's.
    auto* vista = Filho<QChartView>(grafico.release(), pai);
    vista->setObjectName(QStringLiteral("graficoRelatorio"));
    vista->setRenderHint(QPainter::Antialiasing);
    vista->setMinimumHeight(260);
    // Room for every family's label whole (the axis cuts a label wider than its category short):
    // the widest line of a label in each category, plus the value axis and the chart's margins.
    // The three bars of a category each as wide as the widest figure.
    const QFontMetrics metricas(eixoX->labelsFont());
    // Labels are split again at the <br> that RotuloCategoria put in, so a label counts by its
    // widest line and not by its whole text.
    int linha = 0;
    for (const QString& rotulo : categorias)
        for (const QString& parte : rotulo.split(QStringLiteral("<br>")))
            linha = std::max(linha, metricas.horizontalAdvance(parte));
    // The widest figure, measured in the font of the bar labels, plus 6 pixels of air.
    const int figura = QFontMetrics(gravados->labelFont()).horizontalAdvance(QString::number(maior)) + 6;
    // The wider need wins. With figures of 36 pixels the bars need 3 * 36 / 0.9 + 2 = 122; a label
    // line of 90 with characters of 7 needs 111; the category takes 122.
    const int categoria = std::max(linha + 3 * metricas.averageCharWidth(), static_cast<int>(3 * figura / 0.9) + 2);
    vista->setMinimumWidth(static_cast<int>(categorias.size()) * categoria +
                           metricas.horizontalAdvance(QString::number(maior)) + 120);
    return vista;
}

// Opens the folder of the kept reports and their lists of rows in the desktop's file manager.
QPushButton* BotaoPastaRelatorios(QWidget* pai) {
    // The folder is asked for again at each click, while the tooltip keeps the path found when the
    // button was made.
    auto* botao = Filho<QPushButton>(QStringLiteral("Abrir a pasta dos relatórios"), pai);
    botao->setObjectName(QStringLiteral("btnPastaRelatorios"));
    botao->setToolTip(relatorio::PastaGuardados());
    QObject::connect(botao, &QPushButton::clicked, pai,
                     [] { QDesktopServices::openUrl(QUrl::fromLocalFile(relatorio::PastaGuardados())); });
    return botao;
}

}  // namespace

// Relatorio has been moved from once the member is built, so the body reads FRelatorio. Notes, the
// list-file line and the check's lines get a widget only when there is something to show.
TDialogoRelatorio::TDialogoRelatorio(TRelatorioExecucao Relatorio, platform::IMessageBoxes& Caixas,
                                     QWidget* parent)
    : QDialog(parent), FRelatorio(std::move(Relatorio)), FCaixas(&Caixas) {
    setObjectName(QStringLiteral("dlgRelatorio"));
    setWindowTitle(QStringLiteral("Relatório da conversão"));
    auto* layout = Filho<QVBoxLayout>(this);
    auto* titulo = Filho<QLabel>(relatorio::Titulo(FRelatorio), this);
    titulo->setObjectName(QStringLiteral("lblTituloRelatorio"));
    layout->addWidget(titulo);
    for (const QString& nota : FRelatorio.Notas) {
        // The note is escaped first because the bold tags make the label rich text.
        auto* n = Filho<QLabel>(QStringLiteral("<b>") + nota.toHtmlEscaped() + QStringLiteral("</b>"), this);
        n->setWordWrap(true);
        layout->addWidget(n);
    }
    if (!FRelatorio.ArquivoOcorrencias.isEmpty()) {
        auto* arquivo =
            Filho<QLabel>(relatorio::LinhaArquivoOcorrencias(FRelatorio.ArquivoOcorrencias), this);
        arquivo->setObjectName(QStringLiteral("lblArquivoOcorrencias"));
        arquivo->setWordWrap(true);
        // Selectable, so that the path can be copied.
        arquivo->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(arquivo);
    }
    layout->addWidget(TabelaFamilias(FRelatorio, this));
    if (!FRelatorio.Conferencia.isEmpty()) {
        auto* conferencia = Filho<QLabel>(FRelatorio.Conferencia.join(QLatin1Char('\n')), this);
        conferencia->setObjectName(QStringLiteral("lblConferencia"));
        conferencia->setWordWrap(true);
        conferencia->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(conferencia);
    }
    // Chart and details have the same stretch and share spare height evenly; the table above keeps
    // its fixed height.
    layout->addWidget(Grafico(FRelatorio, this), 1);
    auto* detalhes = Filho<QTextBrowser>(this);
    detalhes->setObjectName(QStringLiteral("txtDetalhes"));
    detalhes->setHtml(relatorio::Html(FRelatorio, false));
    layout->addWidget(detalhes, 1);

    auto* botoes = Filho<QHBoxLayout>();
    auto* html = Filho<QPushButton>(QStringLiteral("Salvar HTML..."), this);
    html->setObjectName(QStringLiteral("btnSalvarHtml"));
    auto* csv = Filho<QPushButton>(QStringLiteral("Salvar CSV..."), this);
    csv->setObjectName(QStringLiteral("btnSalvarCsv"));
    auto* fechar = Filho<QPushButton>(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFecharRelatorio"));
    botoes->addWidget(html);
    botoes->addWidget(csv);
    botoes->addWidget(BotaoPastaRelatorios(this));
    botoes->addStretch();
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    connect(html, &QPushButton::clicked, this,
            [this] { SalvaComo(QStringLiteral("Página HTML (*.html)"), QStringLiteral(".html")); });
    connect(csv, &QPushButton::clicked, this,
            [this] { SalvaComo(QStringLiteral("Planilha CSV (*.csv)"), QStringLiteral(".csv")); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    resize(820, 720);
}

TDialogoRelatorio::~TDialogoRelatorio() = default;

// True once the file is written. SalvaComo relies on the result to decide whether the folder is
// worth remembering.
bool TDialogoRelatorio::Salva(const QString& Caminho) {
    QString erro;
    if (relatorio::Grava(FRelatorio, Caminho, &erro)) return true;
    FCaixas->Show(platform::MessageKind::Error, erro);
    return false;
}

void TDialogoRelatorio::SalvaComo(const QString& Filtro, const QString& Extensao) {
    QFileDialog dialogo(this, QStringLiteral("Salvar relatório"));
    dialogo.setObjectName(QStringLiteral("dlgSalvarRelatorio"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setNameFilter(Filtro);
    // Where the last report was saved, while that folder exists.
    dialogo.setDirectory(TEscolhasLembradas::PastaSalvar());
    // The run's start makes the suggested name, so reports of different runs do not propose the
    // same file: one begun at 14:07:09 ends in "-140709.html".
    dialogo.selectFile(QStringLiteral("relatorio-") +
                       FRelatorio.Inicio.toString(QStringLiteral("yyyyMMdd-HHmmss")) + Extensao);
    // Filled by the signal when a file is chosen; it stays empty if the dialog closes without one,
    // which the test after exec also covers.
    QString caminho;
    connect(&dialogo, &QFileDialog::fileSelected, &dialogo,
            [&caminho](const QString& escolhido) { caminho = escolhido; });
    if (dialogo.exec() != QDialog::Accepted || caminho.isEmpty()) return;
    // "vendas" becomes "vendas.html" and "vendas.HTML" stays; under the HTML filter "vendas.csv"
    // becomes "vendas.csv.html".
    if (!caminho.endsWith(Extensao, Qt::CaseInsensitive)) caminho += Extensao;
    if (Salva(caminho)) TEscolhasLembradas::GravaPastaSalvar(caminho);
}

// The dialog is shown without blocking and deletes itself when closed, so the caller must neither
// delete it nor use the pointer after that. Caixas must outlive it and the reports opened from it.
QDialog* TDialogoRelatorio::AbreAnteriores(platform::IMessageBoxes& Caixas, QWidget* parent) {
    auto* dialogo = Filho<QDialog>(parent);
    dialogo->setObjectName(QStringLiteral("dlgRelatoriosAnteriores"));
    dialogo->setWindowTitle(QStringLiteral("Relatórios anteriores"));
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = Filho<QVBoxLayout>(dialogo);
    auto* lista = Filho<QListWidget>(dialogo);
    lista->setObjectName(QStringLiteral("lstRelatorios"));
    for (const QString& arquivo : relatorio::Guardados()) {
        // A file that cannot be read is left out without a message, and the others are still
        // listed.
        const auto r = relatorio::Le(arquivo);
        if (!r) continue;
        // Which run it was: its files under its title.
        auto item = std::make_unique<QListWidgetItem>(
            relatorio::Titulo(*r) + QStringLiteral("\n    Origem: %1\n    Destino: %2").arg(r->Origem, r->Destino));
        // The item keeps the path, not the report, which is read again when opened.
        item->setData(Qt::UserRole, arquivo);
        lista->addItem(item.release());
    }
    if (lista->count() > 0) lista->setCurrentRow(0);
    layout->addWidget(lista);
    auto* botoes = Filho<QHBoxLayout>();
    auto* abrir = Filho<QPushButton>(QStringLiteral("Abrir"), dialogo);
    abrir->setObjectName(QStringLiteral("btnAbrirRelatorio"));
    // Counts the entries that were readable, so the button is off when none of the kept files
    // could be read.
    abrir->setEnabled(lista->count() > 0);
    auto* fechar = Filho<QPushButton>(QStringLiteral("Fechar"), dialogo);
    botoes->addWidget(BotaoPastaRelatorios(dialogo));
    botoes->addStretch();
    botoes->addWidget(abrir);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    // Serves both the button and the double click. Nothing opens when no row is current or when
    // the file has gone or become unreadable since the list was filled.
    const auto abre = [dialogo, lista, caixas = &Caixas] {
        const QListWidgetItem* item = lista->currentItem();
        if (!item) return;
        auto r = relatorio::Le(item->data(Qt::UserRole).toString());
        if (!r) return;
        // A child of the list: closing the list deletes it and, with it, the reports opened from
        // it.
        auto* d = Filho<TDialogoRelatorio>(std::move(*r), *caixas, dialogo);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->show();
    };
    connect(abrir, &QPushButton::clicked, dialogo, abre);
    connect(lista, &QListWidget::itemDoubleClicked, dialogo, abre);
    connect(fechar, &QPushButton::clicked, dialogo, &QDialog::close);
    dialogo->resize(520, 360);
    dialogo->show();
    return dialogo;
}
