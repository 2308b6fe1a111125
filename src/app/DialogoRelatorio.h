#pragma once
// TDialogoRelatorio: a run's report in the window. The per-family table (rows read, written, skipped,
// rejected, cut, time, rows per second), a bar chart of the rows written, skipped and rejected per
// family with each family's time under its name, and below them the details (notes, the failure,
// reference rows, cut and rejected rows in business terms). "Salvar HTML..." and "Salvar CSV..." write
// it as the run without a window's --relatorio does.
//
// TDialogoRelatorio::AbreAnteriores lists the reports kept in the user's data folder, newest first,
// and opens the chosen one in this dialog.

#include <QDialog>

#include "platform/MessageBoxes.h"
#include "toolkit/RelatorioExecucao.h"

class QListWidget;

class TDialogoRelatorio : public QDialog {
    Q_OBJECT
public:
    // Caixas shows what goes wrong while saving (borrowed; must outlive the dialog).
    TDialogoRelatorio(TRelatorioExecucao Relatorio, platform::IMessageBoxes& Caixas,
                      QWidget* parent = nullptr);
    ~TDialogoRelatorio() override;

    const TRelatorioExecucao& Relatorio() const { return FRelatorio; }
    // Writes the report to Caminho as the buttons do; a failure is shown in an error box.
    bool Salva(const QString& Caminho);

    // The list of kept reports (a dialog of its own, left open; closes with parent).
    static QDialog* AbreAnteriores(platform::IMessageBoxes& Caixas, QWidget* parent);

private:
    void SalvaComo(const QString& Filtro, const QString& Extensao);

    TRelatorioExecucao FRelatorio;
    platform::IMessageBoxes* FCaixas;
};
