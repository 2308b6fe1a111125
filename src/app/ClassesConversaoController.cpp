#include "ClassesConversaoController.h"

#include <QDateTime>
#include <memory>
#include <stdexcept>

#include "catalogue/FabricantesController.h"
#include "catalogue/GruposProdutosController.h"
#include "catalogue/SubGruposProdutosController.h"
#include "customers/ClientesController.h"
#include "db/Query.h"
#include "platform/MessageBoxes.h"
#include "products/ProdutosController.h"
#include "suppliers/FornecedoresController.h"
#include "toolkit/classConversao.h"

namespace {

constexpr int Indice(Familia f) { return static_cast<int>(f); }

// What the commit points left of the failing family in the destination: its tables counted after the
// rollback, each -1 when the destination cannot answer.
void ContaRestantes(db::Connection& destino, const QStringList& tabelas, FalhaRelatorio& falha) {
    for (const QString& tabela : tabelas) {
        qint64 linhas = -1;
        // A connection the failure closed stays closed: counting must not attach again.
        if (!destino.Connected()) {
            falha.RestouNoDestino.insert(tabela, linhas);
            continue;
        }
        try {
            db::Query q(destino);
            q.SetSQL(QStringLiteral("SELECT COUNT(*) AS LINHAS FROM ") + tabela);
            q.Open();
            linhas = static_cast<qint64>(q.FieldFloat(QStringLiteral("LINHAS")));
            q.Close();
            TConversao::PCancelaTransacao(destino.DefaultTransaction());
        } catch (const std::exception&) {
            // A lost link: the report says the table could not be counted.
        }
        falha.RestouNoDestino.insert(tabela, linhas);
    }
}

// What a family is, in one place: its names, what it reads and writes, and the step that runs it.
struct DescricaoFamilia {
    const char* parametro;  // in the run's parameter list
    const char* comando;    // on the command line
    const char* exibicao;   // on its check box
    std::vector<TLeituraOrigem> (*leituras)();
    std::array<const char*, 3> destino;  // the tables it empties and fills (nullptr past the last)
    std::vector<TEscritaDestino> (*escritas)();
    TRegraChave (*regra)();
    void (*passo)(db::Connection&, db::Connection&, platform::IProgressGauge&, platform::IStatusLabel&);
};

const DescricaoFamilia& Descricao(Familia f) {
    using C = TClassesConversaoController;
    static const DescricaoFamilia familias[] = {
        {"CLIENTES", "clientes", "Clientes", &TClientesController::LeiturasOrigem,
         {"CLIENTE", "NCLIENTE", "COMPCLIE"}, &TClientesController::EscritasDestino,
         &TClientesController::RegraChave, &C::PConverteClientes},
        {"FORNECEDORES", "fornecedores", "Fornecedores", &TFornecedoresController::LeiturasOrigem, {"FORNECE"},
         &TFornecedoresController::EscritasDestino, &TFornecedoresController::RegraChave,
         &C::PConverteFornecedores},
        {"FABRICANTES", "fabricantes", "Fabricantes", &TFabricantesController::LeiturasOrigem, {"CADFABR"},
         &TFabricantesController::EscritasDestino, &TFabricantesController::RegraChave, &C::PConverteFabricantes},
        {"GRUPOSPRODUTOS", "gruposprodutos", "Grupos de Produtos",
         &TClassPreencheDadosGruposProdutos::LeiturasOrigem, {"GRUPROD"},
         &TClassPreencheDadosGruposProdutos::EscritasDestino, &TClassPreencheDadosGruposProdutos::RegraChave,
         &C::PConverteGruposProdutos},
        {"SUBGRUPOSPRODUTOS", "subgruposprodutos", "Subgrupos Produtos",
         &TSubGruposProdutosController::LeiturasOrigem, {"SUBGRUP", "GRUPROD"},
         &TSubGruposProdutosController::EscritasDestino, &TSubGruposProdutosController::RegraChave,
         &C::PConverteSubGruposProdutos},
        {"PRODUTOS", "produtos", "Produtos", &TProdutosController::LeiturasOrigem,
         {"PRODUTO", "COMPPROD", "PRODUTODETALHE"}, &TProdutosController::EscritasDestino,
         &TProdutosController::RegraChave, &C::PConverteProdutos},
    };
    return familias[Indice(f)];
}

}  // namespace

bool& FamiliasMarcadas::operator[](Familia f) {
    switch (f) {
        case Familia::Clientes:
            return Clientes;
        case Familia::Fornecedores:
            return Fornecedores;
        case Familia::Fabricantes:
            return Fabricantes;
        case Familia::GruposProdutos:
            return GruposProdutos;
        case Familia::SubGruposProdutos:
            return SubGruposProdutos;
        case Familia::Produtos:
            break;
    }
    return Produtos;
}

bool FamiliasMarcadas::operator[](Familia f) const { return (*const_cast<FamiliasMarcadas*>(this))[f]; }

TClassesConversaoController::TClassesConversaoController() {
    for (Familia f : OrdemFamilias()) FPassos[Indice(f)] = Descricao(f).passo;
}

const std::array<Familia, 6>& TClassesConversaoController::OrdemFamilias() {
    static const std::array<Familia, 6> ordem{Familia::Clientes,          Familia::Fornecedores,
                                              Familia::Fabricantes,       Familia::GruposProdutos,
                                              Familia::SubGruposProdutos, Familia::Produtos};
    return ordem;
}


QString TClassesConversaoController::NomeParametro(Familia f) { return QString::fromLatin1(Descricao(f).parametro); }

QString TClassesConversaoController::NomeExibicao(Familia f) { return QString::fromUtf8(Descricao(f).exibicao); }

QString TClassesConversaoController::NomeComando(Familia f) { return QString::fromLatin1(Descricao(f).comando); }

std::vector<TLeituraOrigem> TClassesConversaoController::LeiturasOrigem(Familia f) { return Descricao(f).leituras(); }

QStringList TClassesConversaoController::TabelasOrigem(Familia f) {
    QStringList tabelas;
    for (const TLeituraOrigem& l : LeiturasOrigem(f))
        if (!tabelas.contains(l.Tabela)) tabelas << l.Tabela;
    return tabelas;
}

QStringList TClassesConversaoController::TabelasDestino(Familia f) {
    QStringList tabelas;
    for (const char* t : Descricao(f).destino)
        if (t) tabelas << QString::fromLatin1(t);
    return tabelas;
}

std::vector<TEscritaDestino> TClassesConversaoController::EscritasDestino(Familia f) {
    return Descricao(f).escritas();
}

TRegraChave TClassesConversaoController::RegraChave(Familia f) { return Descricao(f).regra(); }

std::vector<Familia> TClassesConversaoController::FamiliasDisponiveis() {
    return {Familia::Clientes,       Familia::Fornecedores,      Familia::Fabricantes,
            Familia::GruposProdutos, Familia::SubGruposProdutos, Familia::Produtos};
}

bool TClassesConversaoController::VerificaCaminhoBDVazio(const QString& CaminhoDestino) {
    if (!CaminhoDestino.isEmpty()) return false;
    platform::ShowMessage(platform::MessageKind::Warning,
                          QStringLiteral("O caminho do banco de dados está vazio!"));
    return true;
}

bool TClassesConversaoController::VerificaConexaoBD(db::Connection& BDDestino) {
    if (BDDestino.TestConnected()) return false;
    platform::ShowMessage(
        platform::MessageKind::Warning,
        QStringLiteral("Não foi possível se conectar ao Banco de Dados! Verifique sua conexão ou se o "
                       "arquivo selecionado é válido! "));
    return true;
}

void TClassesConversaoController::pIniciaListaParametros(QStringList& MParams) {
    MParams << QStringLiteral("CLIENTES") << QStringLiteral("FORNECEDORES") << QStringLiteral("FABRICANTES")
            << QStringLiteral("GRUPOSPRODUTOS") << QStringLiteral("SUBGRUPOSPRODUTOS")
            << QStringLiteral("PRODUTOS") << QStringLiteral("CAMINHO BD DESTINO")
            << QStringLiteral("CAMINHO BD ORIGEM");
}

void TClassesConversaoController::pCarregaParametros(QStringList& MParams, const FamiliasMarcadas& Marcadas) {
    for (Familia f : OrdemFamilias())
        if (Marcadas[f]) DefineParametro(MParams, NomeParametro(f), QStringLiteral("S"));
}

namespace {

// Index of the first line whose name (the text before its first "=") matches; a line without "=" has
// no name.
int IndiceDoNome(const QStringList& MParams, const QString& Nome) {
    for (int i = 0; i < MParams.size(); ++i) {
        const int igual = MParams[i].indexOf(QLatin1Char('='));
        if (igual >= 0 && QStringView(MParams[i]).left(igual).compare(Nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

}  // namespace

QString TClassesConversaoController::ValorParametro(const QStringList& MParams, const QString& Nome) {
    const int i = IndiceDoNome(MParams, Nome);
    if (i < 0) return QString();
    return MParams[i].mid(MParams[i].indexOf(QLatin1Char('=')) + 1);
}

void TClassesConversaoController::DefineParametro(QStringList& MParams, const QString& Nome,
                                                  const QString& Valor) {
    const int i = IndiceDoNome(MParams, Nome);
    const QString linha = Nome + QLatin1Char('=') + Valor;
    if (Valor.isEmpty()) {
        // An empty value removes the name, as a name without value is never found.
        if (i >= 0) MParams.removeAt(i);
    } else if (i >= 0) {
        MParams[i] = linha;
    } else {
        MParams.append(linha);
    }
}

void TClassesConversaoController::SubstituiPasso(Familia f, PassoFamilia passo) {
    FPassos[Indice(f)] = std::move(passo);
}

void TClassesConversaoController::LimitaMensagens(int LinhasPorFamilia, qint64 IntervaloMs,
                                                  TFalhasDaExecucao::Relogio Agora) {
    FLinhasPorFamilia = LinhasPorFamilia;
    FIntervaloMs = IntervaloMs;
    FRelogio = std::move(Agora);
}

bool TClassesConversaoController::FEfetuaConversao(const QStringList& MParams, db::Connection& BDOrigem,
                                                   db::Transaction& /*TransacaoOrigem*/,
                                                   db::Connection& BDDestino, db::Transaction& Transacao,
                                                   platform::IProgressGauge& Barra,
                                                   platform::IStatusLabel& lblInfo) {
    bool resultado = false;
    FConcluidaComErros = false;
    // The repeated keys the checks let this run leave out serve this run only.
    const struct EsqueceRepetidas {
        db::Connection& origem;
        ~EsqueceRepetidas() { TChavesRepetidas::Esquece(origem); }
    } esqueceRepetidas{BDOrigem};
    // Before the first family empties a table; a run with nothing ticked touches nothing.
    bool algumaMarcada = false;
    for (Familia f : OrdemFamilias())
        algumaMarcada = algumaMarcada || ValorParametro(MParams, NomeParametro(f)) == QLatin1String("S");
    if (algumaMarcada &&
        !TCopiaSeguranca::Faz(FCopiaSeguranca, BDDestino, FNotas, lblInfo, QDateTime::currentDateTime()))
        return false;
    // Every box a family shows and goes on after passes through the tally, which shows it (or not)
    // through the boxes installed before the run.
    FFalhas = std::make_unique<TFalhasDaExecucao>(platform::InstalledMessageBoxes());
    if (FLinhasPorFamilia > 0) FFalhas->LimitaLinhas(FLinhasPorFamilia, FIntervaloMs, FRelogio);
    // Used for its transaction operations only; freed when the run ends, whatever the outcome.
    std::unique_ptr<TConversao> conversao;
    QString motivo;
    // The report of this run: its families record into it while it is installed.
    FRelatorio = std::make_unique<TRelatorioExecucao>();
    FRelatorio->Inicio = QDateTime::currentDateTime();
    FRelatorio->Origem = BDOrigem.DatabaseName();
    FRelatorio->Destino = BDDestino.DatabaseName();
    // The notes made so far (a simulation, the backup) open the report.
    FRelatorio->Notas = FNotas.Linhas();
    const TRelatorioExecucao::Instalacao relatorioInstalado(*FRelatorio);
    Familia familiaAtual = Familia::Clientes;
    bool emFamilia = false;
    try {
        conversao = std::make_unique<TConversao>(BDDestino);
        Barra.SetPosition(0);
        conversao->PIniciaTransacao(Transacao);
        {
            const platform::ScopedMessageBoxes contadas(*FFalhas);
            for (Familia f : OrdemFamilias()) {
                if (ValorParametro(MParams, NomeParametro(f)) != QLatin1String("S")) continue;
                FFalhas->IniciaFamilia(NomeExibicao(f));
                FRelatorio->IniciaFamilia(NomeExibicao(f), DeclaracaoRelatorio(f));
                familiaAtual = f;
                emFamilia = true;
                // The family's summary is written also when an error ends it.
                struct Encerra {
                    TFalhasDaExecucao& falhas;
                    TRelatorioExecucao& relatorio;
                    bool concluida = false;
                    ~Encerra() {
                        falhas.EncerraFamilia();
                        relatorio.EncerraFamilia(concluida);
                    }
                } encerra{*FFalhas, *FRelatorio};
                FPassos[Indice(f)](BDOrigem, BDDestino, Barra, lblInfo);
                encerra.concluida = true;
                emFamilia = false;
            }
        }
        conversao->PConfirmaTransacao(Transacao);
        // A run that went on after errors is committed as before, but never reported as a success.
        FConcluidaComErros = FFalhas->HouveFalhas();
        FRelatorio->Confirmada = true;
        FRelatorio->ComErros = FConcluidaComErros;
        FRelatorio->Fim = QDateTime::currentDateTime();
        if (FAntesDaConclusao) FAntesDaConclusao(*FRelatorio);
        if (FConcluidaComErros)
            platform::ShowMessage(platform::MessageKind::Warning, FFalhas->TextoConclusao());
        else
            platform::ShowMessage(platform::MessageKind::Information,
                                  QStringLiteral("Conversão concluída com sucesso!"));
        resultado = true;
        Barra.SetPosition(0);
        return resultado;
    } catch (const std::exception& e) {
        motivo = TConversao::FMensagemErro(e);
    } catch (...) {
        motivo = QStringLiteral("erro desconhecido.");
    }
    try {
        TConversao::PCancelaTransacao(Transacao);
    } catch (...) {
        // The connection may be gone; the first error is the one the operator needs to see.
    }
    FRelatorio->Falhou(motivo);
    if (emFamilia) ContaRestantes(BDDestino, TabelasDestino(familiaAtual), FRelatorio->Falha);
    FRelatorio->Fim = QDateTime::currentDateTime();
    if (FAntesDaConclusao) FAntesDaConclusao(*FRelatorio);
    platform::ShowMessage(platform::MessageKind::Error,
                          QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ") + motivo);
    Barra.SetPosition(0);
    Barra.SetMax(0);
    return resultado;
}

// ---- family steps ----
// Each step creates its family's controller, calls it with both connections, the gauge and the label,
// and frees it.

void TClassesConversaoController::PConverteClientes(db::Connection& BDOrigem, db::Connection& BDDestino,
                                                    platform::IProgressGauge& Barra,
                                                    platform::IStatusLabel& lblInfo) {
    const auto controlador = std::make_unique<TClientesController>();
    controlador->PreencheDadosClientes(BDOrigem, BDDestino, Barra, lblInfo);
}

void TClassesConversaoController::PConverteFornecedores(db::Connection& BDOrigem, db::Connection& BDDestino,
                                                        platform::IProgressGauge& Barra,
                                                        platform::IStatusLabel& lblInfo) {
    const auto controlador = std::make_unique<TFornecedoresController>();
    controlador->PreencheConverteFornecedores(BDOrigem, BDDestino, Barra, lblInfo);
}

void TClassesConversaoController::PConverteFabricantes(db::Connection& BDOrigem, db::Connection& BDDestino,
                                                       platform::IProgressGauge& Barra,
                                                       platform::IStatusLabel& lblInfo) {
    const auto controlador = std::make_unique<TFabricantesController>();
    controlador->PreencheDadosFabricantes(BDOrigem, BDDestino, Barra, lblInfo);
}

void TClassesConversaoController::PConverteGruposProdutos(db::Connection& BDOrigem, db::Connection& BDDestino,
                                                          platform::IProgressGauge& Barra,
                                                          platform::IStatusLabel& lblInfo) {
    const auto controlador = std::make_unique<TClassPreencheDadosGruposProdutos>();
    controlador->PreencheDadosGruposProdutos(BDOrigem, BDDestino, Barra, lblInfo);
}

void TClassesConversaoController::PConverteSubGruposProdutos(db::Connection& BDOrigem,
                                                             db::Connection& BDDestino,
                                                             platform::IProgressGauge& Barra,
                                                             platform::IStatusLabel& lblInfo) {
    const auto controlador = std::make_unique<TSubGruposProdutosController>();
    controlador->PreencheDadosSubGruposProdutos(BDOrigem, BDDestino, Barra, lblInfo);
}

void TClassesConversaoController::PConverteProdutos(db::Connection& BDOrigem, db::Connection& BDDestino,
                                                    platform::IProgressGauge& Barra,
                                                    platform::IStatusLabel& lblInfo) {
    const auto controlador = std::make_unique<TProdutosController>();
    controlador->PreencheDadosProdutos(BDOrigem, BDDestino, Barra, lblInfo);
}
