#pragma once
// The character-set check in the window: the sampled origin values as the chosen connection character
// set reads them, a warning beside each one that looks wrong, and the set chooser (changing it reads
// the same values again in the new set). Before a run it shows "Continuar" and "Cancelar"; from the
// button beside the origin's path, "OK" and "Cancelar". What the technician chose is for the caller
// to apply.

#include <QDialog>
#include <vector>

#include "AmostrasCaracteres.h"

class QComboBox;
class QLabel;
class QTableWidget;

class TDialogoCaracteres : public QDialog {
    Q_OBJECT
public:
    enum class Modo { AntesDaConversao, Consulta };
    TDialogoCaracteres(std::vector<AmostraCaracteres> Amostras, const QString& Conjunto, Modo Modo,
                       QWidget* parent = nullptr);

    QString ConjuntoEscolhido() const;

private:
    void Preenche();

    std::vector<AmostraCaracteres> FAmostras;
    QComboBox* cbxConjunto;
    QLabel* lblResumo;
    QTableWidget* tblAmostras;
};
