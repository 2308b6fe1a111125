#pragma once
// TClassesConversaoController: one conversion run. It calls the ticked families in their fixed order
// inside the destination connection's default transaction, commits at the end or rolls back on the
// first error that reaches it, and reports the outcome in a message box.
//
// The run reaches the gauge, the label, the message boxes and the message pump only through the
// platform interfaces, so the window, the run without a window and the tests drive the same code.
// One instance serves one run; the connections, the gauge and the label are borrowed for the call.

#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "CopiaDeTrabalho.h"
#include "CopiaSeguranca.h"
#include "FalhasDaExecucao.h"
#include "NotasDaExecucao.h"
#include "db/Connection.h"
#include "db/Transaction.h"
#include "platform/Progress.h"
#include "platform/RunContext.h"
#include "toolkit/ChavesDestino.h"
#include "toolkit/EscritaDestino.h"
#include "toolkit/LeituraOrigem.h"
#include "toolkit/RelatorioExecucao.h"

struct ResultadoConferencia;

// The six families, in the fixed order of a run. A new family is a value here and a row of the family
// table (ClassesConversaoController.cpp), in the same place.
enum class Familia { Clientes, Fornecedores, Fabricantes, GruposProdutos, SubGruposProdutos, Produtos };
inline constexpr int kQuantasFamilias = static_cast<int>(Familia::Produtos) + 1;

// What the checks before a run do when origin rows would take one destination key.
struct OpcoesVerificacao {
    // Convert anyway, leaving out every row whose key an earlier row took (--pular-repetidos).
    bool PularRepetidos = false;
    // The window's question with the refusal's text: true converts without the repeated rows. Without
    // it the refusal is a warning box and the run does not start.
    std::function<bool(const QString& Texto)> PerguntaRepetidos;
};

// Which families the operator ticked: none until told.
struct FamiliasMarcadas {
    bool& operator[](Familia f) { return marcadas_[static_cast<size_t>(f)]; }
    bool operator[](Familia f) const { return marcadas_[static_cast<size_t>(f)]; }

private:
    std::array<bool, kQuantasFamilias> marcadas_{};
};

class TClassesConversaoController {
public:
    // One family step: what a PConverte... procedure does with the run's objects.
    using PassoFamilia =
        std::function<void(db::Connection& BDOrigem, db::Connection& BDDestino,
                           platform::IProgressGauge& Barra, platform::IStatusLabel& lblInfo)>;

    // Ambiente: the boxes, pump and wait display of the runs this controller makes (copied; what it
    // names must outlive the controller). A run sets it on both its connections while it lasts.
    explicit TClassesConversaoController(const platform::RunContext& Ambiente);
    const platform::RunContext& Ambiente() const { return FAmbiente; }

    // Every family in run order.
    static const std::array<Familia, kQuantasFamilias>& OrdemFamilias();
    // Parameter name of a family ("CLIENTES", ...).
    static QString NomeParametro(Familia f);
    // Lower-case name used on the command line ("clientes", "gruposprodutos", ...).
    static QString NomeComando(Familia f);
    // The object name of the family's check box in the window ("chkClientes").
    static QString NomeCaixa(Familia f);
    // Name as the operator reads it on the family's check box ("Grupos de produtos", ...).
    static QString NomeExibicao(Familia f);
    // Origin tables and columns the family reads (its controller's list), the tables alone, and the
    // destination tables it writes.
    static std::vector<TLeituraOrigem> LeiturasOrigem(Familia f);
    // The family's own step, as the family table gives it (a run may have it replaced, see
    // SubstituiPasso; this is always the family's).
    static PassoFamilia PassoDaFamilia(Familia f);
    static QStringList TabelasOrigem(Familia f);
    static QStringList TabelasDestino(Familia f);
    // Every destination table and column the family writes (its lookups' included), and how its origin
    // rows become the keys of its main destination table.
    static std::vector<TEscritaDestino> EscritasDestino(Familia f);
    static TRegraChave RegraChave(Familia f);
    // The tables the family's clearing empties before it writes (a subset of TabelasDestino).
    static QStringList TabelasEsvaziadas(Familia f);
    // Those of every ticked family, in the run's order.
    static QStringList TabelasEsvaziadas(const FamiliasMarcadas& Marcadas);
    // What a conversion of the ticked families will empty, said before anything is: every table with
    // the rows it holds now, and whether a backup is made first (Copia: the options the run will be
    // given), one line each. Empty when nothing is ticked.
    static QString TextoEsvaziamento(const FamiliasMarcadas& Marcadas, db::Connection& BDDestino,
                                     const OpcoesCopiaSeguranca& Copia);
    // The rows of a table, in the connection's default transaction (left active); -1 when they
    // cannot be counted (a lost link, a table the database lacks).
    static qint64 ContaLinhas(db::Connection& Banco, const QString& Tabela);
    // Families whose controller exists in this build, in run order.
    static std::vector<Familia> FamiliasDisponiveis();

    // ---- the checks made before a run (the window's and the run without a window's) ----
    // Each box goes through Ambiente, or through the context of the destination connection checked.
    // True, after a warning box, when the destination path is empty.
    static bool VerificaCaminhoBDVazio(const QString& CaminhoDestino, const platform::RunContext& Ambiente);
    // True, after a warning box, when the destination connection does not answer (a failing liveness
    // test closes it).
    static bool VerificaConexaoBD(db::Connection& BDDestino);
    // True, after a warning box, when the origin names the destination's database: the same file
    // however each path reaches it, or the same path where no local file answers (a server's path, a
    // file that is not there). Needs nothing opened; an empty origin is never the destination.
    static bool VerificaMesmoBanco(const QString& CaminhoOrigem, const QString& CaminhoDestino,
                                   const platform::RunContext& Ambiente);
    // The checks made before anything is touched, after the two above. True, after a warning box that
    // names the file and the problem, when the run must not start: a ticked family this build does
    // not convert; with a family ticked, an origin not chosen, read-only, not opening, the same file
    // as the destination, or without the tables the ticked families read; a destination without the
    // tables they write. A closed origin connection is opened here (its path is the one chosen).
    // Then what the families would meet only after their first clearing: a destination column they
    // write that is missing; each family's origin rows read to their end (a file cut short); more
    // product groups than GRUPROD's codes can number; origin rows that the family's key rule turns into
    // one destination key (refused, or with Opcoes converted without the later rows: the keys are kept
    // beside the origin connection for the run, see TChavesRepetidas).
    static bool VerificaAntesDeConverter(const FamiliasMarcadas& Marcadas, db::Connection& BDOrigem,
                                         db::Connection& BDDestino, const OpcoesVerificacao& Opcoes = {});

    // ---- run parameter list ----
    // Appends the eight bare seed lines.
    static void pIniciaListaParametros(QStringList& MParams);
    // Sets NAME=S for each ticked family, in run order (a bare seed line has no name, so each setting
    // appends a new line).
    static void pCarregaParametros(QStringList& MParams, const FamiliasMarcadas& Marcadas);
    // Value of the first line "name=value" whose name matches, letter case free; "" when none.
    static QString ValorParametro(const QStringList& MParams, const QString& Nome);
    // Sets the value of the line with that name, appending "name=value" when there is none.
    static void DefineParametro(QStringList& MParams, const QString& Nome, const QString& Valor);

    // The run. True when it completed and was committed; false when an error ended it (the error box
    // has then been shown and the transaction rolled back). Nothing propagates. The boxes of the errors
    // a family goes on after are counted: when there were any, the closing box is a warning with the
    // counts instead of the success box (ConcluidaComErros tells). TransacaoOrigem is
    // accepted but neither started nor ended: the families read the origin in it as the origin
    // connection's default transaction.
    bool FEfetuaConversao(const QStringList& MParams, db::Connection& BDOrigem,
                          db::Transaction& TransacaoOrigem, db::Connection& BDDestino,
                          db::Transaction& Transacao, platform::IProgressGauge& Barra,
                          platform::IStatusLabel& lblInfo);

    // The six family steps: each creates its family's controller, calls it and frees it.
    static void PConverteClientes(db::Connection& BDOrigem, db::Connection& BDDestino,
                                  platform::IProgressGauge& Barra, platform::IStatusLabel& lblInfo);
    static void PConverteFornecedores(db::Connection& BDOrigem, db::Connection& BDDestino,
                                      platform::IProgressGauge& Barra, platform::IStatusLabel& lblInfo);
    static void PConverteFabricantes(db::Connection& BDOrigem, db::Connection& BDDestino,
                                     platform::IProgressGauge& Barra, platform::IStatusLabel& lblInfo);
    static void PConverteGruposProdutos(db::Connection& BDOrigem, db::Connection& BDDestino,
                                        platform::IProgressGauge& Barra, platform::IStatusLabel& lblInfo);
    static void PConverteSubGruposProdutos(db::Connection& BDOrigem, db::Connection& BDDestino,
                                           platform::IProgressGauge& Barra, platform::IStatusLabel& lblInfo);
    static void PConverteProdutos(db::Connection& BDOrigem, db::Connection& BDDestino,
                                  platform::IProgressGauge& Barra, platform::IStatusLabel& lblInfo);

    // Replaces the step of one family for this instance (tests put their own steps here).
    void SubstituiPasso(Familia f, PassoFamilia passo);

    // Without a window: after LinhasPorFamilia error boxes of one family only a count every IntervaloMs
    // and a summary at its end (see TFalhasDaExecucao).
    void LimitaMensagens(int LinhasPorFamilia, qint64 IntervaloMs, TFalhasDaExecucao::Relogio Agora);
    // A backup of the destination before the first family empties a table (see TCopiaSeguranca);
    // without this call a run makes none. A backup that fails ends the run before anything is
    // touched (the box names the folder and the problem) and FEfetuaConversao returns false.
    void PedeCopiaSeguranca(const OpcoesCopiaSeguranca& Opcoes) { FCopiaSeguranca = Opcoes; }
    // A local destination is converted in a working copy (see TCopiaDeTrabalho), which takes its place
    // only when every family finished; until then the destination is held against every other program
    // and never written, so a run that fails or is stopped leaves it exactly as it was. The file it
    // replaced is the run's backup, kept beside it (ArquivoCopiaSeguranca) unless the backup was turned
    // off (PedeCopiaSeguranca) and no service-manager backup is made. A simulation works on such a copy
    // in the temporary folder and removes it. A destination on a server is converted in place, as
    // without this call.
    void TrabalhaNumaCopia() { FTrabalhaNumaCopia = true; }
    // Called with the working copy's path just before a simulation removes it (tests look at it).
    void AntesDeApagarCopia(std::function<void(const QString&)> Olha) {
        FAntesDeApagarCopia = std::move(Olha);
    }
    // What the run has to tell beside its closing box (the backup made and how to restore it; a
    // simulation's caller puts its own note at the top).
    TNotasDaExecucao& Notas() { return FNotas; }
    const TNotasDaExecucao& Notas() const { return FNotas; }
    // After a committed run: whether a family went on after errors (the closing box was the warning).
    bool ConcluidaComErros() const { return FConcluidaComErros; }
    // What the last run counted; nullptr before a run.
    const TFalhasDaExecucao* Falhas() const { return FFalhas.get(); }

    // ---- a simulation, the closing, a stop ----
    // The run works on a copy of the destination: the closing box and the report say that nothing was
    // written to the destination, and the report names DestinoReal (when given), not the copy.
    void MarcaSimulacao(const QString& DestinoReal = QString()) {
        FSimulacao = true;
        FDestinoReal = DestinoReal;
    }
    bool Simulacao() const { return FSimulacao; }
    // In a window: the closing box of a simulation that ended without errors offers "Converter agora"
    // beside "Fechar" (the default); ConverterAgoraPedido tells whether the operator chose it.
    void OfereceConverterAgora() { FOfereceConverterAgora = true; }
    bool ConverterAgoraPedido() const { return FConverterAgoraPedido; }
    // Without a window the closing box's first line is the last line written: what it has to add (a
    // simulation's figures, what a stop left) is shown before it, in a box of its own.
    void ConclusaoNoFim() { FConclusaoNoFim = true; }
    // Asked after every row (and before the first family): when it answers true the run stops at that
    // point, rolls back to its last commit point, and its closing box says what was kept, which tables
    // were emptied and not filled again, and how to restore the destination. FEfetuaConversao then
    // returns false and Interrompida() tells.
    void ObservaParada(std::function<bool()> Pedida) { FParadaPedida = std::move(Pedida); }
    bool Interrompida() const { return FInterrompida; }
    // After a run that made a backup: its file (empty otherwise): the service manager's, or the file a
    // working copy replaced. And whether anything of the run was committed to the destination (so that
    // it is no longer as it was).
    const QString& ArquivoCopiaSeguranca() const { return FArquivoCopia; }
    bool AlgoConfirmado() const { return FAlgoConfirmado; }
    // After a run that failed or was stopped once something was committed, with a backup made before
    // it, and after a run whose working copy replaced the destination, the file replaced kept: in a
    // window the closing box offers "Restaurar o destino como estava"; true when the operator chose it
    // (the window then restores the backup over the destination).
    bool RestaurarPedido() const { return FRestaurarPedido; }

    // ---- the conference of the load ----
    // After a committed run, the conference of its families (TConferenciaCarga) before the closing
    // box: the rows the run refused or left out are accounted for, its lines close the box, its
    // differences go to a CSV beside the kept reports (and to Copia when given). A run whose
    // conference finds a difference closes with a warning that says the conversion finished but the
    // destination differs from the origin. Without this call a run makes none.
    // On a working copy the conference is the gate of the replacement: a copy that differs takes the
    // destination's place only when the operator says so (asked in a window's box); otherwise, and
    // always without a window unless SubstituiMesmoComDiferencas was called, the destination stays
    // as it was and the converted copy is kept beside it (CopiaRetida).
    void ConfereAoFim(QString Copia = QString()) {
        FConfere = true;
        FCopiaDiferencas = std::move(Copia);
    }
    void SubstituiMesmoComDiferencas() { FSubstituiComDiferencas = true; }
    // The converted copy the last run kept instead of replacing the destination; empty when none.
    const QString& CopiaRetida() const { return FCopiaRetida; }
    // The last run's conference; nullptr when it made none.
    const ResultadoConferencia* Conferencia() const { return FConferencia.get(); }
    // The last run's conference found a row that differs, is missing or is extra, or could not check.
    bool DestinoDifere() const;
    // Why the list of differences could not be written (empty when it was).
    const QString& ErroArquivoDiferencas() const { return FErroDiferencas; }

    // ---- the run's report ----
    // What the report needs to know of each family: its main table, the origin column that names a
    // row, why a row is skipped, and the text columns checked for cuts.
    static DeclaracaoFamiliaRelatorio DeclaracaoRelatorio(Familia f);
    // The last run's report (figures per family, the failure); nullptr before a run. It may still be
    // given notes (AdicionaNota) after the run.
    TRelatorioExecucao* Relatorio() { return FRelatorio.get(); }
    // Called with the finished report just before the closing box (without a window the table goes
    // there, so the closing text stays the last line).
    void AntesDaConclusao(std::function<void(const TRelatorioExecucao&)> Mostra) {
        FAntesDaConclusao = std::move(Mostra);
    }
    const TRelatorioExecucao* Relatorio() const { return FRelatorio.get(); }
    // Called as each ticked family starts, with its place among the ticked families (from 1) and how
    // many there are (the window's label shows "Produtos (6 de 6)").
    void AoIniciarFamilia(std::function<void(Familia, int Lugar, int Total)> Inicia) {
        FAoIniciarFamilia = std::move(Inicia);
    }

private:
    platform::RunContext FAmbiente;
    std::array<PassoFamilia, kQuantasFamilias> FPassos;
    int FLinhasPorFamilia = 0;
    qint64 FIntervaloMs = 0;
    TFalhasDaExecucao::Relogio FRelogio;
    std::unique_ptr<TFalhasDaExecucao> FFalhas;
    std::unique_ptr<TRelatorioExecucao> FRelatorio;
    std::function<void(const TRelatorioExecucao&)> FAntesDaConclusao;
    std::function<void(Familia, int, int)> FAoIniciarFamilia;
    bool FConcluidaComErros = false;
    OpcoesCopiaSeguranca FCopiaSeguranca;
    TNotasDaExecucao FNotas;
    bool FSimulacao = false;
    bool FTrabalhaNumaCopia = false;
    std::function<void(const QString&)> FAntesDeApagarCopia;
    QString FDestinoReal;
    bool FOfereceConverterAgora = false;
    bool FConverterAgoraPedido = false;
    bool FConclusaoNoFim = false;
    std::function<bool()> FParadaPedida;
    bool FInterrompida = false;
    QString FArquivoCopia;
    bool FAlgoConfirmado = false;
    bool FRestaurarPedido = false;
    QString FUsuarioDestino;
    bool FConfere = false;
    bool FSubstituiComDiferencas = false;
    QString FCopiaRetida;
    QString FCopiaDiferencas;
    std::shared_ptr<ResultadoConferencia> FConferencia;
    QString FErroDiferencas;

    // The closing box: its first line, and what follows it.
    // With OfereceRestauracao a window's box offers "Restaurar o destino como estava" beside OK.
    void Conclui(platform::MessageKind Tipo, const QString& Veredito, const QString& Detalhes,
                 bool OfereceRestauracao = false);
    // Lets the destination go and copies it into the working copy, to which the destination connection
    // then points. False after an error box (held by another program, not copied): nothing touched.
    bool FazCopiaDeTrabalho(TCopiaDeTrabalho& Copia, db::Connection& BDDestino,
                            platform::IStatusLabel& lblInfo);
    // After the final commit: the copy detached, then put in the destination's place (a simulation's
    // removed). Throws SubstituicaoRecusada when the destination changed or the rename failed. False
    // when the conference's differences held the replacement: the copy kept (CopiaRetida).
    bool ColocaNoLugar(TCopiaDeTrabalho& Copia, db::Connection& BDDestino);
    // The notes made since the report opened, added to it.
    void NotasNoRelatorio();
    // A simulation's figures per family (rows read, written, skipped, rejected).
    QString NumerosDaSimulacao() const;
    // What a stop or a failure left: the families kept, the tables emptied and not filled again, how
    // to restore.
    QString TextoParada(bool EmFamilia, Familia Atual) const;
    // What the rollback of a failed or stopped run left, for TextoParada: how many families stay
    // converted, whether the running family's clearing had committed, and the family before it when
    // the rollback undid its rows (with its emptied tables counted).
    struct EstadoDaParada {
        int Mantidas = 0;
        bool AtualEsvaziou = false;
        std::optional<Familia> Desfeita;
        QMap<QString, qint64> RestouDaDesfeita;
    };
    EstadoDaParada FParada;
    // After a failure: the family, origin row and key that failed; empty when no row was being read.
    QString LinhaRegistroQueFalhou() const;
};
