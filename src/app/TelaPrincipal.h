#pragma once
// TFPrincipal, the program's only window. It owns both database connections for the life of the
// process (ibdOrigem with its default transaction ibtTransacaoOrigem, ibdQuintor with
// ibtTransacaoQuintor), gathers the operator's choices and hands them to the conversion run. It does
// nothing else: the run, the settings and the checks live in the core library.

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "AdaptadoresQt.h"
#include "ClassesConversaoController.h"
#include "ConfiguracaoConexao.h"
#include "NotasDaExecucao.h"
#include "RotuloComLugar.h"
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
class QToolButton;

class TFPrincipal : public QWidget {
    Q_OBJECT
public:
    // Ambiente: the boxes, pump and wait display of the window (copied; what it names must outlive
    // the window). Its runs add the line under the gauge as their wait display.
    explicit TFPrincipal(const platform::RunContext& Ambiente, QWidget* parent = nullptr);
    ~TFPrincipal() override;

    db::Connection& ibdOrigem() { return FOrigem; }
    db::Transaction& ibtTransacaoOrigem() { return FOrigem.DefaultTransaction(); }
    db::Connection& ibdQuintor() { return FQuintor; }
    db::Transaction& ibtTransacaoQuintor() { return FQuintor.DefaultTransaction(); }
    // The gauge and label as the run sees them (the gauge measures the rate on the line under it).
    platform::IProgressGauge& Barra() { return *FRitmo; }
    // The label as the run sees it: the running family's place before the family's own text.
    platform::IStatusLabel& lblInfo() { return *FLugar; }

    // True, after a warning box, when no family is ticked: nothing is touched.
    bool VerificaNenhumaMarcada();
    bool VerificaCaminhoBDVazio();
    bool VerificaConexaoBD();
    void DesabilitaBotoes();
    void HabilitaBotoes();
    bool ConversaoEmAndamento() const { return FConvertendo; }

    // Called on each run's controller before the run (tests replace family steps here).
    void SetPreparaControlador(std::function<void(TClassesConversaoController&)> prepara) {
        FPreparaControlador = std::move(prepara);
    }

    // Called with the simulation's copy of the destination after the run on it, before it is deleted
    // (tests compare it with a real run here; nothing holds the copy during the call).
    void SetAntesDeApagarCopia(std::function<void(const QString&)> antes) {
        FAntesDeApagarCopia = std::move(antes);
    }
    // What the last run had to tell beside its closing box (for its report).
    const TNotasDaExecucao& NotasDaUltimaExecucao() const { return FNotas; }

    // Switches the application to the turquoise-and-grey look kept among the resources. When it
    // cannot be applied, says so in an error box of Ambiente and leaves the default look.
    static void AplicaEstiloVisual(const platform::RunContext& Ambiente);

public slots:
    void btnAbrirOrigemClick();
    void btnAbrirQuintorClick();
    void btnConverterClick();
    // The ticked families on a copy of the destination, deleted afterwards (a local file only).
    void btnSimularClick();
    // The character-set check from the button beside the origin's path.
    void btnCaracteresOrigemClick();
    void btnSairClick();
    // Asks the run to stop at the next row (the button shown while a run goes on).
    void btnPararClick();
    // The connection settings dialog ("Opções" in the header, its context menu, or Ctrl+Shift+C).
    void AbreConfiguracao();
    // A database on a server for either side ("Banco de dados em servidor..." in the context menu of
    // that side's "Abrir", or "Opções" in the header): asks for host:/path or host/port:path and checks
    // it as a chosen file.
    void AbreServidorOrigem();
    void AbreServidorQuintor();
    // The conference of the load alone ("Opções > Conferir destino"): the ticked families' destination
    // rows checked against the origin, with the gauge and the family's label, stoppable with "Parar";
    // nothing is converted or written. Its result in a box, its differences in a CSV.
    void ConfereDestino();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Local files are attached for a run or a conference only, and let go when it ends (or does not
    // start).
    struct LadosAnexados {
        explicit LadosAnexados(TFPrincipal& j);
        ~LadosAnexados();
        LadosAnexados(const LadosAnexados&) = delete;
        LadosAnexados& operator=(const LadosAnexados&) = delete;
        TFPrincipal& janela;
    };
    // The controls while a run or a conference goes on: all disabled, "Parar" in place of "Simular".
    void IniciaAndamento();
    // The controls back as they are between runs: "Simular" in place of "Parar", buttons enabled.
    void TerminaAndamento();
    // The open-database procedure; Escolhe asks the operator for the path (empty when cancelled).
    void AbreBancoDados(db::Connection& Banco, db::Transaction& Transacao, QLineEdit& Caminho,
                        LadoConexao Lado, bool& Pronto, const std::function<QString()>& Escolhe);
    // The procedure for one side, with the open dialog or with a server path asked for.
    void AbreLado(LadoConexao Lado, bool EmServidor);
    QString EscolheArquivo(const QString& NomeDialogo, const QString& Extensao, const QString& CaminhoAtual);
    // The title says which side the path is for.
    QString PedeCaminhoServidor(LadoConexao Lado, const QString& CaminhoAtual);
    FamiliasMarcadas Marcadas() const;
    // The check box of a family.
    QCheckBox* Caixa(Familia f) const;
    // What the last start left chosen: the ticked families, and each side's database (a local file
    // only while it is still there). The databases are only named here; they are opened, as a
    // chosen one is, when the first run needs them (a server that does not answer must not hold
    // the window's start).
    void RestauraEscolhas();
    // Opens the sides restored by RestauraEscolhas and not opened since, as choosing them does
    // (with its boxes). False when one did not open: the run must not start.
    bool AbreLembrados();
    // The settings, the earlier reports and the server entries from a visible button in the header.
    void CriaMenuOpcoes(QAction* Configuracao, QAction* Anteriores);
    // Tab goes through the controls as they are laid out: top to bottom, left to right.
    void DefineOrdemTab();
    // The controls in the window's layouts, and the window's fixed size.
    void DispoeControles();
    // A run on the destination, or on its copy when Simular, and the one the technician chose after it.
    void Executa(bool Simular);
    // What comes after one run: nothing, the simulation chosen in the question before emptying, or
    // the conversion chosen in a simulation's closing box.
    enum class Seguinte { Nada, Simulacao, Conversao };
    // One run; JaConfirmada skips the question before emptying (answered for this conversion already).
    Seguinte ExecutaUma(bool Simular, bool JaConfirmada);
    // Just before the run's closing box: "Parar" gone, the stop's label and the rate line emptied,
    // the notice that refused a close closed.
    void MostraFimDaExecucao();
    // The character-set check before a run: the dialog only when a sampled value looks wrong. False
    // when the technician cancelled, or the origin could not be opened again in the set chosen there.
    bool VerificaCaracteresAntes();
    // The refusal of origin rows that would repeat a destination key, with the way to convert without
    // them: true when the technician chose "Converter sem os repetidos".
    bool PerguntaRepetidos(const QString& Texto);
    // Puts the backup made before the run back in place of the destination and shows its tables;
    // false (after the error box) when it could not.
    bool RestauraDestino(const QString& Copia, const QString& Usuario);
    // Keeps the origin's set in the settings and opens the origin again in it when it is open.
    bool TrocaConjuntoOrigem(const QString& Conjunto);

    // Before the connections, which borrow it.
    platform::RunContext FAmbiente;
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
    // The families' check boxes, in the run's order (Caixa).
    std::array<QCheckBox*, kQuantasFamilias> FCaixas{};
    QLabel* FlblInfo;
    QProgressBar* FBarraProgresso;
    // Under the gauge: the rate and time left, or what the run waits for.
    QLabel* lblRitmo;
    QPushButton* btnCaracteresOrigem;
    QPushButton* btnSimular;
    QPushButton* btnConverter;
    QPushButton* btnSair;
    QPushButton* btnParar;
    QLabel* lblSimulacao;
    QToolButton* btnOpcoes;

    std::unique_ptr<TBarraProgresso> FBarra;
    std::unique_ptr<TRotuloStatus> FRotulo;
    std::unique_ptr<TRotuloComLugar> FLugar;
    std::unique_ptr<TRotuloStatus> FLinhaRitmo;
    std::unique_ptr<platform::RateGauge> FRitmo;
    bool FConvertendo = false;
    bool FPararPedido = false;
    // Each side's chosen database answered when it was chosen: a local file is attached again for
    // a run only then (a cancelled or failed choice leaves the side closed, as the checks expect).
    bool FOrigemPronta = false;
    bool FQuintorPronto = false;
    // Each side's database restored from the last start and not opened yet.
    bool FOrigemLembrada = false;
    bool FQuintorLembrado = false;
    // The notice that a close was refused while a run goes on (shown without holding the run).
    QPointer<QWidget> FAvisoFechamento;
    std::function<void(TClassesConversaoController&)> FPreparaControlador;
    std::function<void(const QString&)> FAntesDeApagarCopia;
    TNotasDaExecucao FNotas;
};

// The main window while the program runs (set by the start-up).
extern TFPrincipal* FPrincipal;
