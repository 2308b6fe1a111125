/*
 * Edits the connection settings: user, character sets, lock wait, backup options and password. The
 * constructor fills the fields from the stored configuration, Executa shows the dialog modally,
 * and Grava writes the fields back only after it was accepted. The password travels apart from the
 * rest: it goes to TSenhaConexao, for the session and, when ticked, for the system keyring, and
 * not into the configuration object.
 */
#include "DialogoConfiguracao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

#include "ConfiguracaoConexao.h"
#include "FilhoQt.h"
#include "SenhaConexao.h"
#include "platform/MessageBoxes.h"
#include "toolkit/classConversao.h"

// Caixas is kept as a pointer for the warning in Grava, so it must outlive the dialog.
TDialogoConfiguracao::TDialogoConfiguracao(platform::IMessageBoxes& Caixas, QWidget* parent)
    : QDialog(parent), FCaixas(&Caixas) {
    setObjectName(QStringLiteral("dlgConfiguracao"));
    setWindowTitle(QStringLiteral("Configurações de conexão"));
    const TConfiguracaoConexao config = TConfiguracaoConexao::Carrega();

    auto* layout = Filho<QVBoxLayout>(this, QStringLiteral("layConfiguracao"));
    auto* formulario = std::make_unique<QFormLayout>().release();
    layout->addLayout(formulario);  // the outer layout owns it from here

    edtUsuario = Filho<QLineEdit>(this, QStringLiteral("edtUsuario"));
    edtUsuario->setText(config.UsuarioGravado);
    // A copy without the stored user makes Usuario() answer with the user that applies when the
    // field is left blank; the placeholder shows that name, while the field itself holds only what
    // was stored.
    TConfiguracaoConexao semGravado = config;
    semGravado.UsuarioGravado.clear();
    edtUsuario->setPlaceholderText(semGravado.Usuario());
    formulario->addRow(QStringLiteral("Usuário:"), edtUsuario);

    cbxCharsetOrigem = Filho<QComboBox>(this, QStringLiteral("cbxCharsetOrigem"));
    cbxCharsetOrigem->addItems(TConfiguracaoConexao::CharsetsSuportados());
    cbxCharsetOrigem->setCurrentText(config.CharsetOrigem);
    formulario->addRow(QStringLiteral("Caracteres da origem:"), cbxCharsetOrigem);
    cbxCharsetDestino = Filho<QComboBox>(this, QStringLiteral("cbxCharsetDestino"));
    cbxCharsetDestino->addItems(TConfiguracaoConexao::CharsetsSuportados());
    cbxCharsetDestino->setCurrentText(config.CharsetDestino);
    formulario->addRow(QStringLiteral("Caracteres do destino:"), cbxCharsetDestino);
    spnEsperaBloqueio = Filho<QSpinBox>(this, QStringLiteral("spnEsperaBloqueio"));
    // The range comes before the value: a spin box starts with a maximum of 99 and would cut a
    // larger stored wait down to it.
    spnEsperaBloqueio->setRange(0, TConfiguracaoConexao::kEsperaBloqueioMaxima);
    spnEsperaBloqueio->setSuffix(QStringLiteral(" s"));
    // Shown in place of the number at the minimum, so a wait of 0 reads "a do servidor".
    spnEsperaBloqueio->setSpecialValueText(QStringLiteral("a do servidor"));
    spnEsperaBloqueio->setValue(config.EsperaBloqueio);
    spnEsperaBloqueio->setToolTip(
        QStringLiteral("Quanto a conversão espera por um registro que outro usuário está alterando "
                       "antes de desistir com um erro."));
    formulario->addRow(QStringLiteral("Espera por bloqueio:"), spnEsperaBloqueio);

    chkCopiaSeguranca =
        Filho<QCheckBox>(this, QStringLiteral("chkCopiaSeguranca"),
                         QStringLiteral("Fazer cópia de segurança do destino antes de converter"));
    chkCopiaSeguranca->setChecked(config.CopiaSeguranca);
    formulario->addRow(QString(), chkCopiaSeguranca);
    edtPastaCopiaSeguranca = Filho<QLineEdit>(this, QStringLiteral("edtPastaCopiaSeguranca"));
    edtPastaCopiaSeguranca->setText(config.PastaCopiaSeguranca);
    edtPastaCopiaSeguranca->setPlaceholderText(QStringLiteral("(a pasta do banco de dados de destino)"));
    auto* escolhe = Filho<QPushButton>(this, QStringLiteral("btnPastaCopiaSeguranca"), QStringLiteral("..."));
    connect(escolhe, &QPushButton::clicked, this, [this] {
        const QString pasta = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Pasta das cópias de segurança"), edtPastaCopiaSeguranca->text());
        // A cancelled folder chooser returns an empty string, and the folder typed before stays.
        if (!pasta.isEmpty()) edtPastaCopiaSeguranca->setText(pasta);
    });
    auto* linhaPasta = std::make_unique<QHBoxLayout>().release();
    linhaPasta->addWidget(edtPastaCopiaSeguranca);
    linhaPasta->addWidget(escolhe);
    formulario->addRow(QStringLiteral("Pasta da cópia:"), linhaPasta);  // the form owns it from here
    for (QWidget* w : std::initializer_list<QWidget*>{edtPastaCopiaSeguranca, escolhe}) {
        // The toggled signal reports only later changes, and the box was ticked before this
        // connection, so the starting state is set by hand. Disabling keeps the text: Grava stores
        // the folder even with the backup turned off.
        w->setEnabled(config.CopiaSeguranca);
        connect(chkCopiaSeguranca, &QCheckBox::toggled, w, &QWidget::setEnabled);
    }

    edtSenha = Filho<QLineEdit>(this, QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setPlaceholderText(QStringLiteral("(em branco: manter)"));
    formulario->addRow(QStringLiteral("Senha:"), edtSenha);
    chkGuardarSenha = Filho<QCheckBox>(this, QStringLiteral("chkGuardarSenha"),
                                       QStringLiteral("Guardar a senha no chaveiro do sistema"));
    // Asked once, as the dialog opens; the answer settles both the check box and the notice below
    // it. Without a keyring the box stays disabled and unticked, so Grava stops after the session
    // password.
    const bool chaveiro = TSenhaConexao::ChaveiroDisponivel();
    chkGuardarSenha->setEnabled(chaveiro);
    formulario->addRow(QString(), chkGuardarSenha);
    auto* aviso = Filho<QLabel>(this, QStringLiteral("lblAvisoSenha"));
    aviso->setWordWrap(true);
    aviso->setText(chaveiro
                       ? QStringLiteral("A senha nunca é gravada no arquivo de configurações.")
                       : QStringLiteral("Nenhum chaveiro do sistema responde: a senha fica só na memória "
                                        "enquanto o programa estiver aberto."));
    layout->addWidget(aviso);

    auto* botoes = Filho<QDialogButtonBox>(this, QStringLiteral("btnsConfiguracao"));
    botoes->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Accepting only closes the dialog; the saving is left to Executa.
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(botoes);
}

// True means the dialog was accepted and Grava ran, even if the keyring then refused the password;
// in that case the operator has already seen the warning. Cancelling changes nothing.
bool TDialogoConfiguracao::Executa(platform::IMessageBoxes& Caixas, QWidget* parent) {
    TDialogoConfiguracao dialogo(Caixas, parent);
    if (dialogo.exec() != QDialog::Accepted) return false;
    dialogo.Grava();
    return true;
}

void TDialogoConfiguracao::Grava() {
    // Loaded again rather than built from scratch, so a setting without a field here is written
    // back as it was stored.
    TConfiguracaoConexao config = TConfiguracaoConexao::Carrega();
    config.UsuarioGravado = TConversao::FTrim(edtUsuario->text());
    config.CharsetOrigem = cbxCharsetOrigem->currentText();
    config.CharsetDestino = cbxCharsetDestino->currentText();
    config.EsperaBloqueio = spnEsperaBloqueio->value();
    config.CopiaSeguranca = chkCopiaSeguranca->isChecked();
    config.PastaCopiaSeguranca = edtPastaCopiaSeguranca->text().trimmed();
    config.Grava();
    const QString senha = edtSenha->text();
    // Blank means keep the current password. The other settings are already saved at this point,
    // so returning here loses nothing. The text is not trimmed, since spaces may belong to a
    // password.
    if (senha.isEmpty()) return;
    // The session gets the password before the keyring is tried, so a refusal there still leaves
    // it usable until the program closes.
    TSenhaConexao::DefineNaSessao(senha);
    if (!chkGuardarSenha->isChecked()) return;
    QString erro;
    // The entry is saved under Usuario(), the user in effect, and not the field's text, which may
    // be blank. A failure is only a warning: the settings and the session password stand.
    if (!TSenhaConexao::GravaNoChaveiro(config.Usuario(), senha, erro))
        FCaixas->Show(platform::MessageKind::Warning,
                      QStringLiteral("A senha não foi guardada no chaveiro do sistema: %1").arg(erro));
}
