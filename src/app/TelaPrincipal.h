#pragma once
// TFPrincipal, the program's only window. It owns both database connections for the life of the
// process (ibdOrigem with its default transaction ibtTransacaoOrigem, ibdQuintor with
// ibtTransacaoQuintor), gathers the operator's choices and hands them to the conversion run. It does
// nothing else: the run, the settings and the checks live in the core library.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "AdaptadoresQt.h"
#include "ClassesConversaoController.h"
#include "ConfiguracaoConexao.h"
#include "db/Connection.h"
#include "db/Transaction.h"
#include "platform/ProgressRate.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QFrame;

class TFPrincipal : public QWidget {
    Q_OBJECT
public:
    explicit TFPrincipal(QWidget* parent = nullptr);
    ~TFPrincipal() override;

    db::Connection& ibdOrigem() { return FOrigem; }
    db::Transaction& ibtTransacaoOrigem() { return FOrigem.DefaultTransaction(); }
    db::Connection& ibdQuintor() { return FQuintor; }
    db::Transaction& ibtTransacaoQuintor() { return FQuintor.DefaultTransaction(); }
    // The gauge and label as the run sees them (the gauge measures the rate on the line under it).
    platform::IProgressGauge& Barra() { return *FRitmo; }
    platform::IStatusLabel& lblInfo() { return *FRotulo; }

    bool VerificaCaminhoBDVazio();
    bool VerificaConexaoBD();
    void DesabilitaBotoes();
    void HabilitaBotoes();
    bool ConversaoEmAndamento() const { return FConvertendo; }

    // Called on each run's controller before the run (tests replace family steps here).
    void SetPreparaControlador(std::function<void(TClassesConversaoController&)> prepara) {
        FPreparaControlador = std::move(prepara);
    }

    // Switches the application to the turquoise-and-grey look kept among the resources. When it
    // cannot be applied, says so in an error box and leaves the default look.
    static void AplicaEstiloVisual();

public slots:
    void btnAbrirOrigemClick();
    void btnAbrirQuintorClick();
    void btnConverterClick();
    void btnSairClick();
    // The connection settings dialog (header panel's context menu, or Ctrl+Shift+C).
    void AbreConfiguracao();
    // A database on a server for either side ("Banco de dados em servidor..." in the context menu of
    // that side's "Abrir"): asks for host:/path or host/port:path and checks it as a chosen file.
    void AbreServidorOrigem();
    void AbreServidorQuintor();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The open-database procedure; Escolhe asks the operator for the path (empty when cancelled).
    void AbreBancoDados(db::Connection& Banco, db::Transaction& Transacao, QLineEdit& Caminho,
                        LadoConexao Lado, bool& Pronto, const std::function<QString()>& Escolhe);
    // The procedure for one side, with the open dialog or with a server path asked for.
    void AbreLado(LadoConexao Lado, bool EmServidor);
    QString EscolheArquivo(const QString& NomeDialogo, const QString& Extensao, const QString& CaminhoAtual);
    QString PedeCaminhoServidor(const QString& NomeDialogo, const QString& CaminhoAtual);
    FamiliasMarcadas Marcadas() const;

    db::Connection FOrigem;
    db::Connection FQuintor;

    QFrame* pnlCabecalho;
    QLabel* imgLogo;
    QLabel* imgComp;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* edtCaminhoBDOrigem;
    QPushButton* btnAbrirOrigem;
    QLabel* Label1;
    QLineEdit* edtCaminhoBDDestino;
    QPushButton* btnAbrirQuintor;
    QGroupBox* gbxTabelasConverter;
    QCheckBox* chkClientes;
    QCheckBox* chkFornecedores;
    QCheckBox* chkFabricantes;
    QCheckBox* chkGruposProdutos;
    QCheckBox* chkSubGruposProdutos;
    QCheckBox* chkProdutos;
    QLabel* FlblInfo;
    QProgressBar* FBarraProgresso;
    // Under the gauge: the rate and time left, or what the run waits for.
    QLabel* lblRitmo;
    QPushButton* btnConverter;
    QPushButton* btnSair;

    std::unique_ptr<TBarraProgresso> FBarra;
    std::unique_ptr<TRotuloStatus> FRotulo;
    std::unique_ptr<TRotuloStatus> FLinhaRitmo;
    std::unique_ptr<platform::RateGauge> FRitmo;
    bool FConvertendo = false;
    // Each side's chosen database answered when it was chosen: a local file is attached again for
    // a run only then (a cancelled or failed choice leaves the side closed, as the checks expect).
    bool FOrigemPronta = false;
    bool FQuintorPronto = false;
    // The notice that a close was refused while a run goes on (shown without holding the run).
    QPointer<QWidget> FAvisoFechamento;
    std::function<void(TClassesConversaoController&)> FPreparaControlador;
};

// The main window while the program runs (set by the start-up).
extern TFPrincipal* FPrincipal;
