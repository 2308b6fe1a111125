/*
 * Shows sampled origin values as a chosen character set reads them and lets the operator try
 * another set. The constructor builds the widgets and fills the table once; after that each change
 * of the combo box runs Preenche again over the same samples, without going back to the database.
 * The caller reads the result from ConjuntoEscolhido after the dialog closes.
 */
#include "DialogoCaracteres.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

#include "ConfiguracaoConexao.h"
#include "FilhoQt.h"

TDialogoCaracteres::TDialogoCaracteres(std::vector<AmostraCaracteres> Amostras, const QString& Conjunto,
                                       Modo Modo, QWidget* parent)
    : QDialog(parent), FAmostras(std::move(Amostras)) {
    setObjectName(QStringLiteral("dlgCaracteres"));
    setWindowTitle(QStringLiteral("Caracteres da origem"));
    resize(720, 380);
    auto* layout = Filho<QVBoxLayout>(this, QStringLiteral("layCaracteres"));
    lblResumo = Filho<QLabel>(this, QStringLiteral("lblResumo"));
    lblResumo->setWordWrap(true);
    layout->addWidget(lblResumo);

    auto* formulario = std::make_unique<QFormLayout>().release();
    layout->addLayout(formulario);  // the outer layout owns it from here
    cbxConjunto = Filho<QComboBox>(this, QStringLiteral("cbxConjunto"));
    cbxConjunto->addItems(TConfiguracaoConexao::CharsetsSuportados());
    // Selects an existing entry; a set that is not in the list leaves the first one selected.
    cbxConjunto->setCurrentText(Conjunto);
    formulario->addRow(QStringLiteral("Conjunto de caracteres da origem:"), cbxConjunto);

    tblAmostras = Filho<QTableWidget>(this, QStringLiteral("tblAmostras"));
    tblAmostras->setColumnCount(3);
    tblAmostras->setHorizontalHeaderLabels(
        {QStringLiteral("Tabela.Coluna"), QStringLiteral("Valor como será lido"), QStringLiteral("Aviso")});
    tblAmostras->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblAmostras->horizontalHeader()->setStretchLastSection(true);
    tblAmostras->verticalHeader()->setVisible(false);
    layout->addWidget(tblAmostras);

    auto* botoes = Filho<QDialogButtonBox>(this, QStringLiteral("btnsCaracteres"));
    // The parameter hides the enum of the same name, but a name before "::" is looked up only
    // among types and namespaces, so Modo::AntesDaConversao still finds the enum.
    if (Modo == Modo::AntesDaConversao) {
        botoes->addButton(QStringLiteral("Continuar"), QDialogButtonBox::AcceptRole)
            ->setObjectName(QStringLiteral("btnContinuar"));
        botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)
            ->setObjectName(QStringLiteral("btnCancelar"));
    } else {
        botoes->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    }
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(botoes);

    // Connected only now: Preenche uses the table and the summary label, and the setCurrentText
    // above would have called it before the table existed. The first fill is therefore called by
    // hand.
    connect(cbxConjunto, &QComboBox::currentTextChanged, this, [this] { Preenche(); });
    Preenche();
}

QString TDialogoCaracteres::ConjuntoEscolhido() const { return cbxConjunto->currentText(); }

// Rebuilds every row for the current set. Setting an item in an occupied cell deletes the old
// item, so repeated fills need no clearing.
void TDialogoCaracteres::Preenche() {
    const QString conjunto = ConjuntoEscolhido();
    tblAmostras->setRowCount(static_cast<int>(FAmostras.size()));
    int suspeitas = 0;
    for (int i = 0; i < static_cast<int>(FAmostras.size()); ++i) {
        const AmostraCaracteres& a = FAmostras[static_cast<std::size_t>(i)];
        const LeituraCaracteres l = TAmostrasCaracteres::Le(a, conjunto);
        // Counts values, not cells: a sample with a problem adds one here, though all three of its
        // cells turn dark red.
        if (l.Problema != ProblemaCaracteres::Nenhum) ++suspeitas;
        const QString celulas[] = {a.Tabela + QLatin1Char('.') + a.Coluna,
                                   TAmostrasCaracteres::Visivel(l.Texto), l.Aviso};
        // The 3 must match both the column count set in the constructor and the length of celulas.
        for (int c = 0; c < 3; ++c) {
            auto item = std::make_unique<QTableWidgetItem>(celulas[c]);
            if (l.Problema != ProblemaCaracteres::Nenhum) item->setForeground(QColor(0x80, 0x00, 0x00));
            tblAmostras->setItem(i, c, item.release());  // the table owns the item
        }
    }
    tblAmostras->resizeColumnsToContents();
    // The empty list is tested first because it also has zero suspects, and would otherwise be
    // reported as values that look correct.
    if (FAmostras.empty())
        lblResumo->setText(
            QStringLiteral("Nenhum valor com acentos ou outros caracteres além do ASCII foi "
                           "encontrado nas tabelas de origem."));
    else if (suspeitas == 0)
        lblResumo->setText(
            QStringLiteral("Os valores abaixo, lidos como %1, parecem corretos.").arg(conjunto));
    else
        lblResumo->setText(QStringLiteral("%1 dos valores abaixo, lidos como %2, parecem errados. Confira se "
                                          "o conjunto de caracteres da origem é o certo antes de converter.")
                               .arg(suspeitas)
                               .arg(conjunto));
}
