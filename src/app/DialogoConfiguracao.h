#pragma once
// The connection settings dialog: user name, each side's connection character set, how long a run
// waits for a row another user holds, whether a run backs the destination up first and where, and a
// password
// that stays in memory for this session or goes to the system keyring when one answers. It never
// writes the password to the settings file. New settings take effect the next time a database is
// opened.

#include <QDialog>

#include "platform/MessageBoxes.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

class TDialogoConfiguracao : public QDialog {
    Q_OBJECT
public:
    // Caixas shows what could not be saved (borrowed; must outlive the dialog).
    explicit TDialogoConfiguracao(platform::IMessageBoxes& Caixas, QWidget* parent = nullptr);

    // Shows the dialog modally and saves what the operator accepted. True when accepted.
    static bool Executa(platform::IMessageBoxes& Caixas, QWidget* parent);

    // Saves the fields (user name and character sets to the settings file; the password to the
    // session, and to the keyring when asked).
    void Grava();

private:
    QLineEdit* edtUsuario;
    QComboBox* cbxCharsetOrigem;
    QComboBox* cbxCharsetDestino;
    QSpinBox* spnEsperaBloqueio;
    QCheckBox* chkCopiaSeguranca;
    QLineEdit* edtPastaCopiaSeguranca;
    QLineEdit* edtSenha;
    QCheckBox* chkGuardarSenha;
    platform::IMessageBoxes* FCaixas;
};
