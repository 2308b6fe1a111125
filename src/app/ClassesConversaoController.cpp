#include "ClassesConversaoController.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "ArquivoOcorrencias.h"
#include "ConferenciaGravada.h"
#include "ConexaoEntreExecucoes.h"
#include "FormatosRelatorio.h"
#include "RestauracaoDestino.h"
#include "Simulacao.h"
#include "catalogue/Fabricante.h"
#include "catalogue/FabricantesController.h"
#include "catalogue/GrupoProduto.h"
#include "catalogue/GruposProdutosController.h"
#include "catalogue/SubGruposProdutos.h"
#include "catalogue/SubGruposProdutosController.h"
#include "customers/Cliente.h"
#include "customers/ClientesController.h"
#include "db/Query.h"
#include "platform/Contagens.h"
#include "platform/MessageBoxes.h"
#include "products/Produto.h"
#include "products/ProdutosController.h"
#include "suppliers/Fornecedor.h"
#include "suppliers/FornecedoresController.h"
#include "toolkit/ConsultasReferencia.h"
#include "toolkit/classConversao.h"
#include "toolkit/PassoFamilia.h"
#include "toolkit/RecusasDaExecucao.h"

namespace {

constexpr int Indice(Familia f) { return static_cast<int>(f); }

// What the commit points left of the failing family in the destination: its tables counted after the
// rollback, each -1 when the destination cannot answer.
void ContaRestantes(db::Connection& destino, const QStringList& tabelas, FalhaRelatorio& falha) {
    for (const QString& tabela : tabelas) {
        // A connection the failure closed stays closed: counting must not attach again.
        const qint64 linhas =
            destino.Connected() ? TClassesConversaoController::ContaLinhas(destino, tabela) : -1;
        try {
            if (destino.Connected()) TPassoFamilia::PCancelaTransacao(destino.DefaultTransaction());
        } catch (const std::exception&) {
            // A lost link: the count above already says so.
        }
        falha.RestouNoDestino.insert(tabela, linhas);
    }
}

// How many times work on a connection was committed: a family whose clearing committed made durable
// everything before it; one that failed before that left the family before it to the rollback.
struct ConfirmacoesDoDestino : db::ConnectionSlot {
    void WorkUndone() override {}
    void WorkCommitted() override { ++vezes; }
    quint64 vezes = 0;
};

// The rows of each table after the rollback, -1 where the destination cannot answer.
QMap<QString, qint64> ContaTabelas(db::Connection& destino, const QStringList& tabelas) {
    FalhaRelatorio contagem;
    ContaRestantes(destino, tabelas, contagem);
    return contagem.RestouNoDestino;
}

// What a family is, in one place: its names, what it reads and writes, what its report is told, and
// the step that runs it.
struct DescricaoFamilia {
    const char* parametro;  // in the run's parameter list
    const char* comando;    // on the command line
    const char* exibicao;   // on its check box
    const char* caixa;      // its check box's object name
    std::vector<TLeituraOrigem> (*leituras)();
    std::array<const char*, 3> destino;     // the tables it fills (nullptr past the last)
    std::array<const char*, 3> esvaziadas;  // those its clearing empties first
    std::vector<TEscritaDestino> (*escritas)();
    TRegraChave (*regra)();
    const char* principal;    // the report: one row here per written origin row
    const char* chaveOrigem;  // the origin column that names a row to the technician
    bool semNome;             // a row that writes nothing and raises nothing had no name
    std::vector<ColunaVerificada> (*verificadas)();  // the text columns checked for a cut
    void (*passo)(db::Connection&, db::Connection&, platform::IProgressGauge&, platform::IStatusLabel&);
};

const DescricaoFamilia& Descricao(Familia f) {
    using C = TClassesConversaoController;
    static const DescricaoFamilia familias[] = {
        {"CLIENTES",
         "clientes",
         "Clientes",
         "chkClientes",
         &TClientesController::LeiturasOrigem,
         {"CLIENTE", "NCLIENTE", "COMPCLIE"},
         {"CLIENTE", "COMPCLIE"},
         &TClientesController::EscritasDestino,
         &TClientesController::RegraChave,
         "CLIENTE",
         "CODCLI",
         true,
         &TConverteCliente::ColunasVerificadas,
         &C::PConverteClientes},
        {"FORNECEDORES",
         "fornecedores",
         "Fornecedores",
         "chkFornecedores",
         &TFornecedoresController::LeiturasOrigem,
         {"FORNECE"},
         {"FORNECE"},
         &TFornecedoresController::EscritasDestino,
         &TFornecedoresController::RegraChave,
         "FORNECE",
         "CODFOR",
         true,
         &TConverteFornece::ColunasVerificadas,
         &C::PConverteFornecedores},
        {"FABRICANTES",
         "fabricantes",
         "Fabricantes",
         "chkFabricantes",
         &TFabricantesController::LeiturasOrigem,
         {"CADFABR"},
         {"CADFABR"},
         &TFabricantesController::EscritasDestino,
         &TFabricantesController::RegraChave,
         "CADFABR",
         "DESCMARCA",
         false,
         &TFabricante::ColunasVerificadas,
         &C::PConverteFabricantes},
        {"GRUPOSPRODUTOS",
         "gruposprodutos",
         "Grupos de produtos",
         "chkGruposProdutos",
         &TClassPreencheDadosGruposProdutos::LeiturasOrigem,
         {"GRUPROD"},
         {"GRUPROD"},
         &TClassPreencheDadosGruposProdutos::EscritasDestino,
         &TClassPreencheDadosGruposProdutos::RegraChave,
         "GRUPROD",
         "DESCGRUP",
         false,
         &TConverteGruposProd::ColunasVerificadas,
         &C::PConverteGruposProdutos},
        {"SUBGRUPOSPRODUTOS",
         "subgruposprodutos",
         "Subgrupos de produtos",
         "chkSubGruposProdutos",
         &TSubGruposProdutosController::LeiturasOrigem,
         {"SUBGRUP", "GRUPROD"},
         {"SUBGRUP"},
         &TSubGruposProdutosController::EscritasDestino,
         &TSubGruposProdutosController::RegraChave,
         "SUBGRUP",
         "CODGRUP",
         false,
         &TConverteSubGrupo::ColunasVerificadas,
         &C::PConverteSubGruposProdutos},
        {"PRODUTOS",
         "produtos",
         "Produtos",
         "chkProdutos",
         &TProdutosController::LeiturasOrigem,
         {"PRODUTO", "COMPPROD", "PRODUTODETALHE"},
         {"PRODUTO", "COMPPROD", "PRODUTODETALHE"},
         &TProdutosController::EscritasDestino,
         &TProdutosController::RegraChave,
         "PRODUTO",
         "CODPROD",
         false,
         &TConverteProduto::ColunasVerificadas,
         &C::PConverteProdutos},
    };
    // One row per value of the enum, in its order: a family added to one and not the other stops here.
    static_assert(std::size(familias) == kQuantasFamilias);
    return familias[Indice(f)];
}

}  // namespace

TClassesConversaoController::TClassesConversaoController(const platform::RunContext& Ambiente)
    : FAmbiente(Ambiente) {
    for (Familia f : OrdemFamilias()) FPassos[Indice(f)] = Descricao(f).passo;
}

const std::array<Familia, kQuantasFamilias>& TClassesConversaoController::OrdemFamilias() {
    // The enum's order is the run's.
    static const std::array<Familia, kQuantasFamilias> ordem = [] {
        std::array<Familia, kQuantasFamilias> o{};
        for (int i = 0; i < kQuantasFamilias; ++i) o[static_cast<size_t>(i)] = static_cast<Familia>(i);
        return o;
    }();
    return ordem;
}

QString TClassesConversaoController::NomeParametro(Familia f) {
    return QString::fromLatin1(Descricao(f).parametro);
}

QString TClassesConversaoController::NomeExibicao(Familia f) {
    return QString::fromUtf8(Descricao(f).exibicao);
}

DeclaracaoFamiliaRelatorio TClassesConversaoController::DeclaracaoRelatorio(Familia f) {
    const DescricaoFamilia& d = Descricao(f);
    DeclaracaoFamiliaRelatorio r;
    r.TabelaPrincipal = QString::fromLatin1(d.principal);
    r.ChaveOrigem = QString::fromLatin1(d.chaveOrigem);
    if (d.semNome) r.MotivoPulo = QStringLiteral("sem nome");
    r.Colunas = d.verificadas();
    return r;
}

QString TClassesConversaoController::NomeCaixa(Familia f) { return QString::fromLatin1(Descricao(f).caixa); }

QString TClassesConversaoController::NomeComando(Familia f) {
    return QString::fromLatin1(Descricao(f).comando);
}

std::vector<TLeituraOrigem> TClassesConversaoController::LeiturasOrigem(Familia f) {
    return Descricao(f).leituras();
}

TClassesConversaoController::PassoFamilia TClassesConversaoController::PassoDaFamilia(Familia f) {
    return Descricao(f).passo;
}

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

QStringList TClassesConversaoController::TabelasEsvaziadas(Familia f) {
    QStringList tabelas;
    for (const char* t : Descricao(f).esvaziadas)
        if (t) tabelas << QString::fromLatin1(t);
    return tabelas;
}

QStringList TClassesConversaoController::TabelasEsvaziadas(const FamiliasMarcadas& Marcadas) {
    QStringList tabelas;
    for (Familia f : OrdemFamilias())
        if (Marcadas[f]) tabelas << TabelasEsvaziadas(f);
    return tabelas;
}

QString TClassesConversaoController::TextoEsvaziamento(const FamiliasMarcadas& Marcadas,
                                                       db::Connection& BDDestino,
                                                       const OpcoesCopiaSeguranca& Copia) {
    QStringList linhas;
    for (Familia f : OrdemFamilias()) {
        if (!Marcadas[f]) continue;
        for (const QString& tabela : TabelasEsvaziadas(f)) {
            const qint64 n = ContaLinhas(BDDestino, tabela);
            linhas << QStringLiteral("  %1 (%2): %3")
                          .arg(tabela, NomeExibicao(f),
                               n < 0 ? QStringLiteral("não foi possível contar") : platform::Registros(n));
        }
    }
    try {
        // The count leaves nothing behind to hold.
        TPassoFamilia::PCancelaTransacao(BDDestino.DefaultTransaction());
    } catch (const std::exception&) {
        // A lost link shows in the run's own checks.
    }
    if (linhas.isEmpty()) return QString();
    const QString destino = BDDestino.DatabaseName();
    QString copia;
    if (TConexaoEntreExecucoes::EmServidor(destino)) {
        copia = QStringLiteral(
            "O destino está em um servidor: a conversão grava diretamente nele, e uma falha ou uma parada "
            "o deixa convertido em parte até que seja restaurado.");
        if (Copia.Ativa)
            copia +=
                QStringLiteral(" O conversor não faz cópia de segurança dele; faça-a no servidor antes.");
        else
            copia += QStringLiteral(" Não será feita cópia de segurança do destino antes (desligada).");
    } else {
        copia = QStringLiteral(
            "A conversão trabalha numa cópia do destino e só a põe no lugar dele quando todas as famílias "
            "chegarem ao fim; uma falha ou uma parada deixa o destino como está.");
        copia += Copia.Ativa ? QStringLiteral(
                                   " O arquivo substituído fica ao lado dele como cópia de "
                                   "segurança: %1.antes-AAAAMMDD-HHMMSS.")
                                   .arg(QFileInfo(destino).absoluteFilePath())
                             : QStringLiteral(
                                   " O arquivo substituído será apagado (cópia de segurança "
                                   "desligada).");
    }
    return QStringLiteral(
               "A conversão vai esvaziar estas tabelas do destino %1 e preenchê-las com os dados da "
               "origem:\r")
               .arg(destino) +
           linhas.join(QLatin1Char('\r')) + QLatin1Char('\r') + copia;
}

qint64 TClassesConversaoController::ContaLinhas(db::Connection& Banco, const QString& Tabela) {
    try {
        db::Query q(Banco);
        q.SetSQL(QStringLiteral("SELECT COUNT(*) AS LINHAS FROM ") + Tabela);
        q.Open();
        const auto linhas = static_cast<qint64>(q.FieldFloat(QStringLiteral("LINHAS")));
        q.Close();
        return linhas;
    } catch (const std::exception&) {
        // A lost link, a table the database lacks: the caller says it could not be counted.
        return -1;
    }
}

TRegraChave TClassesConversaoController::RegraChave(Familia f) { return Descricao(f).regra(); }

std::vector<Familia> TClassesConversaoController::FamiliasDisponiveis() {
    return {Familia::Clientes,       Familia::Fornecedores,      Familia::Fabricantes,
            Familia::GruposProdutos, Familia::SubGruposProdutos, Familia::Produtos};
}

bool TClassesConversaoController::VerificaCaminhoBDVazio(const QString& CaminhoDestino,
                                                         const platform::RunContext& Ambiente) {
    if (!CaminhoDestino.isEmpty()) return false;
    Ambiente.Show(platform::MessageKind::Warning, QStringLiteral("O caminho do banco de dados de destino está vazio!"));
    return true;
}

bool TClassesConversaoController::VerificaConexaoBD(db::Connection& BDDestino) {
    if (BDDestino.TestConnected()) return false;
    BDDestino.Context().Show(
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

namespace {

// Thrown from the gauge when a stop was asked for. Not a std::exception, so that no handler of one
// row's error takes it for that row's.
struct ParadaPedida {};

// The converted working copy could not take the destination's place.
struct SubstituicaoRecusada {
    QString motivo;
};

// What a run on a working copy says when it fails or is stopped.
const QString kDestinoIntacto = QStringLiteral("O destino não foi alterado.");

// The gauge the families advance once per row: a stop asked for ends the row loop there, after the
// row that was being written.
class BarraComParada : public platform::IProgressGauge {
public:
    BarraComParada(platform::IProgressGauge& barra, const std::function<bool()>& pedida)
        : barra_(barra), pedida_(pedida) {}
    int Max() const override { return barra_.Max(); }
    void SetMax(int value) override { barra_.SetMax(value); }
    int Position() const override { return barra_.Position(); }
    void SetPosition(int value) override { barra_.SetPosition(value); }
    void AddProgress(int delta) override {
        barra_.AddProgress(delta);
        if (pedida_ && pedida_()) throw ParadaPedida{};
    }

private:
    platform::IProgressGauge& barra_;
    const std::function<bool()>& pedida_;
};

QString Registros(qint64 n) {
    return n < 0 ? QStringLiteral("não foi possível contar") : platform::Registros(n);
}

}  // namespace

void TClassesConversaoController::Conclui(platform::MessageKind Tipo, const QString& Veredito,
                                          const QString& Detalhes, bool OfereceRestauracao) {
    if (OfereceRestauracao && !FConclusaoNoFim) {
        const QString texto = Detalhes.isEmpty() ? Veredito : Veredito + QLatin1Char('\r') + Detalhes;
        const int resposta = FAmbiente.Ask(
            Tipo, texto, {QStringLiteral("OK"), QStringLiteral("Restaurar o destino como estava")}, 0);
        FRestaurarPedido = resposta == 1;
        if (resposta >= 0) return;
    }
    if (Detalhes.isEmpty()) {
        FAmbiente.Show(Tipo, Veredito);
    } else if (FConclusaoNoFim) {
        FAmbiente.Show(platform::MessageKind::Information, Detalhes);
        FAmbiente.Show(Tipo, Veredito);
    } else {
        FAmbiente.Show(Tipo, Veredito + QLatin1Char('\r') + Detalhes);
    }
}

QString TClassesConversaoController::NumerosDaSimulacao() const {
    QStringList linhas;
    for (const FamiliaRelatorio& f : FRelatorio->Familias)
        linhas << QStringLiteral("%1: %2 lidos, %3 gravados na cópia, %4 pulados, %5 não gravados")
                      .arg(f.Nome)
                      .arg(f.Lidos)
                      .arg(f.Gravados)
                      .arg(f.Pulados)
                      .arg(f.Rejeitados);
    return linhas.join(QLatin1Char('\r'));
}

QString TClassesConversaoController::LinhaRegistroQueFalhou() const {
    const FalhaRelatorio& falha = FRelatorio->Falha;
    if (!falha.Houve || falha.Registro <= 0) return QString();
    QString linha = QStringLiteral("Registro da origem que falhou: %1, registro %2")
                        .arg(falha.Familia, platform::Milhares(falha.Registro));
    if (!falha.Chave.isEmpty()) {
        for (Familia f : OrdemFamilias())
            if (NomeExibicao(f) == falha.Familia)
                linha += QStringLiteral(" (%1 %2)").arg(QString::fromLatin1(Descricao(f).chaveOrigem), falha.Chave);
    }
    return linha + QLatin1Char('.');
}

QString TClassesConversaoController::TextoParada(bool EmFamilia, Familia Atual) const {
    QStringList linhas;
    if (FSimulacao) {
        linhas << QStringLiteral("Nada foi gravado no destino: a simulação trabalhava numa cópia.");
        return linhas.join(QLatin1Char('\r'));
    }
    const auto tabelas = [](const QMap<QString, qint64>& contagem) {
        QStringList t;
        for (auto it = contagem.cbegin(); it != contagem.cend(); ++it)
            t << QStringLiteral("%1 (%2)").arg(it.key(), Registros(it.value()));
        return t.join(QStringLiteral(", "));
    };
    // Each family's clearing committed everything before it: the families before the one that was
    // running stay, unless that one failed before its clearing committed; a family whose rows were
    // undone keeps its tables emptied.
    QStringList mantidas;
    for (int i = 0; i < FParada.Mantidas; ++i) mantidas << FRelatorio->Familias[static_cast<size_t>(i)].Nome;
    linhas << (mantidas.isEmpty() ? QStringLiteral("Nenhuma família ficou convertida no destino.")
                                  : QStringLiteral("Ficaram convertidas no destino: ") +
                                        mantidas.join(QStringLiteral(", ")) + QLatin1Char('.'));
    if (FParada.Desfeita)
        linhas << QStringLiteral("%1 foi desfeita: as suas tabelas foram esvaziadas e não foram preenchidas "
                                 "de novo: %2.")
                      .arg(NomeExibicao(*FParada.Desfeita), tabelas(FParada.RestouDaDesfeita));
    if (EmFamilia) {
        linhas << (FParada.AtualEsvaziou
                       ? QStringLiteral("%1 não chegou ao fim; as suas tabelas foram esvaziadas e não foram "
                                        "preenchidas de novo: %2.")
                       : QStringLiteral("%1 não chegou ao fim, antes de esvaziar as suas tabelas, que ficaram "
                                        "como estavam: %2."))
                      .arg(NomeExibicao(Atual), tabelas(FRelatorio->Falha.RestouNoDestino));
    } else if (!FParada.Desfeita) {
        linhas << QStringLiteral("Nenhuma tabela foi esvaziada.");
    }
    // In a window the box itself offers the restore; without one, the command that does it.
    if (!FArquivoCopia.isEmpty() && FAlgoConfirmado)
        linhas << (FConclusaoNoFim
                       ? QStringLiteral("Para voltar o destino ao que era antes da conversão: %1")
                             .arg(TCopiaSeguranca::ComandoRestauracao(FArquivoCopia, FRelatorio->Destino,
                                                                      FUsuarioDestino))
                       : QStringLiteral(
                             "Para voltar o destino ao que era antes da conversão, restaure a cópia "
                             "de segurança %1.")
                             .arg(FArquivoCopia));
    else if (FAlgoConfirmado && TConexaoEntreExecucoes::EmServidor(FRelatorio->Destino))
        linhas << QStringLiteral("O conversor não faz cópia de segurança de um destino em um servidor: para voltar "
                                 "o destino ao que era antes da conversão, restaure no servidor a cópia de "
                                 "segurança feita antes dela.");
    return linhas.join(QLatin1Char('\r'));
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
    FInterrompida = false;
    FAlgoConfirmado = false;
    FRestaurarPedido = false;
    FConverterAgoraPedido = false;
    FArquivoCopia.clear();
    FCopiaRetida.clear();
    FUsuarioDestino = BDDestino.UserName();
    // The run's boxes, pump and wait display reach what it starts on either connection.
    const db::ScopedContext ambienteNasConexoes(FAmbiente, {&BDOrigem, &BDDestino});
    // Before the first family empties a table; a run with nothing ticked touches nothing.
    int marcadas = 0;
    for (Familia f : OrdemFamilias())
        if (ValorParametro(MParams, NomeParametro(f)) == QLatin1String("S")) ++marcadas;
    const QString destinoReal = BDDestino.DatabaseName();
    const bool naCopia =
        FTrabalhaNumaCopia && marcadas > 0 && !TConexaoEntreExecucoes::EmServidor(destinoReal);
    TCopiaDeTrabalho copiaTrabalho;
    // Whatever happens, the run lets go of the working copy and the connection names the destination
    // again (detached: the window attaches it for its next run). Declared after the copy, so that the
    // copy is detached before it is removed.
    struct VoltaAoDestino {
        db::Connection& banco;
        const QString& caminho;
        bool ativa = false;
        ~VoltaAoDestino() {
            if (!ativa) return;
            TConexaoEntreExecucoes::Solta(banco);
            banco.SetDatabaseName(caminho);
        }
    } voltaAoDestino{BDDestino, destinoReal};
    if (naCopia) {
        if (!FazCopiaDeTrabalho(copiaTrabalho, BDDestino, lblInfo)) return false;
        voltaAoDestino.ativa = true;
    } else if (marcadas > 0 && !TCopiaSeguranca::Faz(FCopiaSeguranca, BDDestino, FNotas, lblInfo,
                                                     QDateTime::currentDateTime(), &FArquivoCopia)) {
        return false;
    }
    // Every box a family shows and goes on after passes through the tally, which shows it (or not)
    // through the run's own boxes.
    FFalhas = std::make_unique<TFalhasDaExecucao>(&FAmbiente.Boxes());
    if (FLinhasPorFamilia > 0) FFalhas->LimitaLinhas(FLinhasPorFamilia, FIntervaloMs, FRelogio);
    // Used for its transaction operations only; freed when the run ends, whatever the outcome.
    std::unique_ptr<TConversao> conversao;
    QString motivo;
    // The report of this run: its families record into it while it is installed.
    FRelatorio = std::make_unique<TRelatorioExecucao>();
    FFalhas->UsaRelatorio(FRelatorio.get());
    FRelatorio->Inicio = QDateTime::currentDateTime();
    FRelatorio->Origem = BDOrigem.DatabaseName();
    FRelatorio->Destino = destinoReal;
    FRelatorio->Simulacao = FSimulacao;
    // The notes made so far (a simulation, the backup) open the report.
    FRelatorio->Notas = FNotas.Linhas();
    // Every skipped, rejected and cut row, as it happens, beside the kept report.
    TArquivoOcorrencias ocorrencias;
    QString campoChave;
    // The origin rows each family refused or left out: the conference accounts for them.
    std::array<QSet<int>, kQuantasFamilias> naoGravados;
    FConferencia.reset();
    FErroDiferencas.clear();
    {
        QString erro;
        const bool aberto = ocorrencias.Abre(relatorio::CaminhoOcorrencias(FRelatorio->Inicio), &erro);
        FRelatorio->AoRegistrarOcorrencia([&ocorrencias, &campoChave, &naoGravados](const FamiliaRelatorio& f,
                                                                                   const OcorrenciaRelatorio& o) {
            ocorrencias.Escreve(f, campoChave, o);
            if (o.tipo == OcorrenciaRelatorio::Tipo::Cortado) return;
            for (Familia x : OrdemFamilias())
                if (NomeExibicao(x) == f.Nome) naoGravados[Indice(x)].insert(o.Registro);
        });
        if (!aberto)
            FRelatorio->AdicionaNota(
                QStringLiteral("Não foi possível gravar a lista dos registros não gravados em %1: %2")
                    .arg(ocorrencias.Caminho(), erro));
    }
    // Closed before the closing box, so that the file is whole when the box names it.
    const auto fechaOcorrencias = [this, &ocorrencias] {
        if (ocorrencias.Aberto() && ocorrencias.Fecha())
            FRelatorio->ArquivoOcorrencias = ocorrencias.Caminho();
        FRelatorio->AoRegistrarOcorrencia({});
    };
    // The line that points to the file, when it lists a row and the box has not named it yet.
    const auto linhaOcorrencias = [this, &ocorrencias] {
        if (FConclusaoNoFim || FRelatorio->ArquivoOcorrencias.isEmpty() || ocorrencias.Linhas() == 0)
            return QString();
        return relatorio::LinhaArquivoOcorrencias(FRelatorio->ArquivoOcorrencias);
    };
    const auto junta = [](const QString& a, const QString& b) {
        return a.isEmpty() ? b : b.isEmpty() ? a : a + QLatin1Char('\r') + b;
    };
    const TRelatorioExecucao::Instalacao relatorioInstalado(*FRelatorio, {&BDOrigem, &BDDestino});
    FamiliasMarcadas marcadasNaExecucao;
    for (Familia f : OrdemFamilias())
        marcadasNaExecucao[f] = ValorParametro(MParams, NomeParametro(f)) == QLatin1String("S");
    // The lookups search the reference tables this run empties as it stores them, the others as the
    // business system's own.
    const TTabelasEsvaziadas esvaziadas{TabelasEsvaziadas(marcadasNaExecucao)};
    const TConsultasReferencia::EsvaziadasNaExecucao esvaziadasNoDestino(esvaziadas, {&BDDestino});
    // The working copy is written by this run alone: the lookups keep what they read across commits.
    static const TDestinoSoDaExecucao soDaExecucao;
    std::optional<TConsultasReferencia::SoEstaExecucaoGrava> copiaSoDaExecucao;
    if (naCopia) copiaSoDaExecucao.emplace(soDaExecucao, std::initializer_list<db::Connection*>{&BDDestino});
    BarraComParada barra(Barra, FParadaPedida);
    Familia familiaAtual = Familia::Clientes;
    bool emFamilia = false;
    int concluidas = 0;
    quint64 confirmacoesNoInicio = 0;
    try {
        conversao = std::make_unique<TConversao>(BDDestino);
        Barra.SetPosition(0);
        conversao->PIniciaTransacao(Transacao);
        if (FParadaPedida && FParadaPedida()) throw ParadaPedida{};
        {
            const platform::RunContext contadas = FAmbiente.WithBoxes(*FFalhas);
            const db::ScopedContext contadasNasConexoes(contadas, {&BDOrigem, &BDDestino});
            const IRecusasDaExecucao::Instalacao recusasContadas(*FFalhas, {&BDOrigem, &BDDestino});
            for (Familia f : OrdemFamilias()) {
                if (ValorParametro(MParams, NomeParametro(f)) != QLatin1String("S")) continue;
                DeclaracaoFamiliaRelatorio declaracao = DeclaracaoRelatorio(f);
                campoChave = declaracao.ChaveOrigem;
                FFalhas->IniciaFamilia(NomeExibicao(f), declaracao.ChaveOrigem);
                FRelatorio->IniciaFamilia(NomeExibicao(f), std::move(declaracao));
                familiaAtual = f;
                emFamilia = true;
                confirmacoesNoInicio = BDDestino.Slot<ConfirmacoesDoDestino>().vezes;
                if (FAoIniciarFamilia) FAoIniciarFamilia(f, concluidas + 1, marcadas);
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
                FPassos[Indice(f)](BDOrigem, BDDestino, barra, lblInfo);
                encerra.concluida = true;
                emFamilia = false;
                ++concluidas;
            }
        }
        conversao->PConfirmaTransacao(Transacao);
        // The conference of what this run left in the destination (the working copy, before it takes
        // the destination's place), against the origin.
        QString linhasConferencia;
        if (FConfere && concluidas > 0) {
            TConferenciaCarga conferente(BDOrigem, BDDestino);
            conferente.AposExecucao(naoGravados);
            conferente.ObservaParada(FParadaPedida);
            conferente.AoIniciarFamilia(FAoIniciarFamilia);
            FConferencia = std::make_shared<ResultadoConferencia>(
                ConfereComArquivo(conferente, marcadasNaExecucao, Barra, lblInfo, FCopiaDiferencas, &FErroDiferencas));
            linhasConferencia = conferencia::Linhas(*FConferencia).join(QLatin1Char('\r'));
            FRelatorio->Conferencia = conferencia::LinhasArquivos(*FConferencia) + conferencia::Linhas(*FConferencia);
            // Without a window its lines come before the report's table, so that the list of rows
            // and the closing line stay the last ones.
            if (FConclusaoNoFim) {
                FAmbiente.Show(DestinoDifere() ? platform::MessageKind::Warning : platform::MessageKind::Information,
                               linhasConferencia);
                linhasConferencia.clear();
            }
        }
        // The finished run's copy takes the destination's place when the conference found it right,
        // or the operator accepted its differences; otherwise it is kept and the destination stays.
        const bool retida = naCopia && !ColocaNoLugar(copiaTrabalho, BDDestino);
        FAlgoConfirmado = concluidas > 0 && !retida;
        // A run that went on after errors is committed, but never reported as a success.
        FConcluidaComErros = FFalhas->HouveFalhas();
        FRelatorio->Confirmada = true;
        FRelatorio->ComErros = FConcluidaComErros;
        FRelatorio->Fim = QDateTime::currentDateTime();
        fechaOcorrencias();
        if (FAntesDaConclusao) FAntesDaConclusao(*FRelatorio);
        // Under the closing box the gauge is full; it goes back to 0 when the box is closed, which
        // also clears the rate beside it (it measured the last family, not the idle window).
        Barra.SetMax(1);
        Barra.SetPosition(1);
        const QString arquivo = FRelatorio->ArquivoOcorrencias;
        // The file a working copy replaced is the way back, offered in a window's closing box.
        const bool restauravel = naCopia && !FSimulacao && !FArquivoCopia.isEmpty();
        if (FSimulacao) {
            // Never read as a conversion: the box says first that the destination got nothing.
            const QString erros = FConcluidaComErros ? FFalhas->TextoConclusao(arquivo).replace(
                                                           QStringLiteral("Conversão concluída com erros: "),
                                                           QStringLiteral("Erros na cópia: "))
                                                     : linhaOcorrencias();
            const QString veredito = QStringLiteral("Simulação concluída: nada foi gravado no destino.");
            const QString detalhes = junta(junta(NumerosDaSimulacao(), erros), linhasConferencia);
            // A simulation without errors, whose copy the conference found right, offers the way on:
            // the conversion itself.
            const int resposta =
                FOfereceConverterAgora && !FConcluidaComErros && !DestinoDifere() && !FConclusaoNoFim
                    ? FAmbiente.Ask(platform::MessageKind::Information, junta(veredito, detalhes),
                                    {QStringLiteral("Converter agora"), QStringLiteral("Fechar")}, 1)
                    : -1;
            FConverterAgoraPedido = resposta == 0;
            if (resposta < 0)
                Conclui(FConcluidaComErros || DestinoDifere() ? platform::MessageKind::Warning
                                                              : platform::MessageKind::Information,
                        veredito, detalhes);
        } else if (DestinoDifere()) {
            const QString lista = FConferencia->ArquivoDiferencas.isEmpty()
                                      ? QString()
                                      : QStringLiteral(" Veja cada diferença em %1.").arg(FConferencia->ArquivoDiferencas);
            Conclui(platform::MessageKind::Warning,
                    (retida ? QStringLiteral("Conversão feita na cópia, mas ela difere da origem: o destino não "
                                             "foi alterado. A cópia convertida ficou em %1.")
                                  .arg(FCopiaRetida)
                            : QStringLiteral("Conversão concluída, mas o destino difere da origem.")) +
                        lista,
                    junta(linhasConferencia,
                          FConcluidaComErros ? FFalhas->TextoConclusao(arquivo) : linhaOcorrencias()));
        } else if (FConcluidaComErros) {
            Conclui(platform::MessageKind::Warning, FFalhas->TextoConclusao(arquivo), linhasConferencia, restauravel);
        } else {
            Conclui(platform::MessageKind::Information, QStringLiteral("Conversão concluída com sucesso!"),
                    junta(linhaOcorrencias(), linhasConferencia), restauravel);
        }
        resultado = true;
        Barra.SetPosition(0);
        return resultado;
    } catch (const ParadaPedida&) {
        FInterrompida = true;
        motivo = QStringLiteral("interrompida a pedido do operador.");
    } catch (const SubstituicaoRecusada& e) {
        motivo = e.motivo;
    } catch (const std::exception& e) {
        motivo = TConversao::FMensagemErro(e);
    } catch (...) {
        motivo = QStringLiteral("erro desconhecido.");
    }
    try {
        TPassoFamilia::PCancelaTransacao(Transacao);
    } catch (...) {
        // The connection may be gone; the first error is the one the operator needs to see.
    }
    // Each family's clearing commits what came before it: a failure in a family whose clearing did
    // not commit (or in the final commit) undid the family before it too.
    const bool atualEsvaziou =
        emFamilia && BDDestino.Slot<ConfirmacoesDoDestino>().vezes > confirmacoesNoInicio;
    const bool anteriorDesfeita = concluidas > 0 && (!emFamilia || !atualEsvaziou);
    // On a working copy nothing reached the destination.
    FAlgoConfirmado = !naCopia && (concluidas > 0 || atualEsvaziou);
    FRelatorio->Falhou(motivo);
    FRelatorio->Interrompida = FInterrompida;
    // The origin row the destination refused is named in the box, whatever the family (a row that
    // could not be read names itself already).
    if (const FalhaRelatorio& falha = FRelatorio->Falha;
        !FInterrompida && falha.Registro > 0 && !motivo.startsWith(falha.Familia + QStringLiteral(": registro ")))
        motivo = QStringLiteral("%1: registro %2 da origem%3: ")
                     .arg(falha.Familia)
                     .arg(falha.Registro)
                     .arg(falha.Chave.isEmpty() || campoChave.isEmpty()
                              ? QString()
                              : QStringLiteral(" (%1 %2)").arg(campoChave, falha.Chave)) +
                 motivo;
    // The figures count what the rollback left, not what it undid; only what a family emptied is told
    // (a table it only adds to, NCLIENTE, was never emptied).
    const auto contaFamilia = [&](Familia f, FamiliaRelatorio& figuras) {
        const QMap<QString, qint64> restou = ContaTabelas(BDDestino, TabelasEsvaziadas(f));
        for (auto it = restou.cbegin(); it != restou.cend(); ++it) {
            if (it.value() < 0) continue;
            figuras.GravadosPorTabela[it.key()] = it.value();
            if (it.key().compare(figuras.TabelaPrincipal, Qt::CaseInsensitive) == 0) figuras.Gravados = it.value();
        }
        return restou;
    };
    if (emFamilia && !FRelatorio->Familias.empty() && !naCopia)
        FRelatorio->Falha.RestouNoDestino = contaFamilia(familiaAtual, FRelatorio->Familias.back());
    FParada = {};
    FParada.Mantidas = anteriorDesfeita ? concluidas - 1 : concluidas;
    FParada.AtualEsvaziou = atualEsvaziou;
    if (anteriorDesfeita && !naCopia) {
        Familia anterior = familiaAtual;
        int visto = 0;
        for (Familia f : OrdemFamilias())
            if (ValorParametro(MParams, NomeParametro(f)) == QLatin1String("S") && ++visto == concluidas) anterior = f;
        FParada.Desfeita = anterior;
        FParada.RestouDaDesfeita =
            contaFamilia(anterior, FRelatorio->Familias[static_cast<size_t>(concluidas - 1)]);
    }
    if (naCopia && !FSimulacao) {
        FRelatorio->AdicionaNota(kDestinoIntacto);
        // The working copy is let go: no row of the run is in the destination.
        for (FamiliaRelatorio& f : FRelatorio->Familias) {
            f.Gravados = 0;
            for (qint64& n : f.GravadosPorTabela) n = 0;
        }
    }
    FRelatorio->Fim = QDateTime::currentDateTime();
    fechaOcorrencias();
    if (FAntesDaConclusao) FAntesDaConclusao(*FRelatorio);
    // The way back: the backup made before this run, once the run left the destination changed.
    const bool restauravel = !FSimulacao && !FArquivoCopia.isEmpty() && FAlgoConfirmado;
    if (FInterrompida && naCopia && !FSimulacao) {
        Conclui(platform::MessageKind::Warning, QStringLiteral("Conversão interrompida a pedido."),
                junta(kDestinoIntacto, linhaOcorrencias()));
    } else if (FInterrompida) {
        Conclui(platform::MessageKind::Warning,
                FSimulacao ? QStringLiteral("Simulação interrompida a pedido: nada foi gravado no destino.")
                           : QStringLiteral("Conversão interrompida a pedido: o que veio depois do último "
                                            "ponto de confirmação foi desfeito."),
                junta(TextoParada(emFamilia, familiaAtual), linhaOcorrencias()), restauravel);
    } else if (FSimulacao) {
        Conclui(
            platform::MessageKind::Error,
            QStringLiteral("Ocorreu um erro durante a simulação (nada foi gravado no destino)! Motivo: ") +
                motivo,
            junta(LinhaRegistroQueFalhou(), linhaOcorrencias()));
    } else {
        // As a stop does: the row that failed, what stayed, what was emptied, the way back.
        Conclui(platform::MessageKind::Error,
                QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ") + motivo,
                junta(junta(LinhaRegistroQueFalhou(),
                            naCopia ? kDestinoIntacto : TextoParada(emFamilia, familiaAtual)),
                      linhaOcorrencias()),
                restauravel);
    }
    Barra.SetPosition(0);
    Barra.SetMax(0);
    return resultado;
}

bool TClassesConversaoController::FazCopiaDeTrabalho(TCopiaDeTrabalho& Copia, db::Connection& BDDestino,
                                                     platform::IStatusLabel& lblInfo) {
    const QString destino = BDDestino.DatabaseName();
    // The engine holds a file it has attached: this process lets it go before it takes it.
    TConexaoEntreExecucoes::Solta(BDDestino);
    // A simulation's copy goes to the temporary folder: its destination's folder may be read-only.
    const QString pasta = FSimulacao ? QDir::tempPath() : QString();
    TCopiaDeTrabalho::ApagaAbandonadas(pasta.isEmpty() ? QFileInfo(destino).absolutePath() : pasta);
    lblInfo.SetText(QStringLiteral("Copiando o destino para a conversão..."));
    QString erro;
    bool feita = false;
    FAmbiente.RunWaiting(QStringLiteral("copiando o destino"),
                         [&] { feita = Copia.Faz(destino, pasta, erro); });
    lblInfo.SetText(QString());
    if (!feita) {
        FAmbiente.Show(
            platform::MessageKind::Error,
            Copia.Ocupado()
                ? TRestauracaoDestino::TextoOcupado(destino, erro) + QStringLiteral("\rNada foi alterado.")
                : QStringLiteral("Não foi possível copiar o banco de dados de destino %1 para %2: "
                                 "%3\rA conversão não foi iniciada; nada foi alterado.")
                      .arg(destino,
                           FSimulacao ? QStringLiteral("a simulação")
                                      : QStringLiteral("a conversão na pasta dele"),
                           erro));
        return false;
    }
    // Every statement of the run goes to the copy from here (a closed connection attaches again with
    // its path at its first statement).
    BDDestino.SetDatabaseName(Copia.Caminho());
    if (FSimulacao) {
        FNotas.AdicionaNoTopo(TSimulacao::NotaDoTopo(destino));
    }
    return true;
}

bool TClassesConversaoController::ColocaNoLugar(TCopiaDeTrabalho& Copia, db::Connection& BDDestino) {
    // The engine lets go of the copy before it is renamed or removed; from here the connection names
    // the destination again.
    TConexaoEntreExecucoes::Solta(BDDestino);
    BDDestino.SetDatabaseName(Copia.Destino());
    if (FSimulacao) {
        if (FAntesDeApagarCopia) FAntesDeApagarCopia(Copia.Caminho());
        Copia.Encerra();
        return true;
    }
    const QString destino = Copia.Destino();
    // A copy the conference found different from the origin replaces nothing unless the operator
    // says so; a box that does not ask (no window) keeps the destination.
    if (DestinoDifere() && !FSubstituiComDiferencas &&
        FAmbiente.Ask(platform::MessageKind::Warning,
                      QStringLiteral("A conferência encontrou diferenças entre a cópia convertida e a origem "
                                     "(veja cada uma na lista da conferência). Pôr a cópia convertida no "
                                     "lugar do destino %1 mesmo assim?")
                          .arg(destino),
                      {QStringLiteral("Substituir o destino"), QStringLiteral("Manter o destino como estava")},
                      1) != 0) {
        Copia.Guarda();
        FCopiaRetida = Copia.Caminho();
        FRelatorio->CopiaRetida = FCopiaRetida;
        Copia.Encerra();
        FNotas.Adiciona(
            QStringLiteral("O destino %1 não foi substituído: a conferência encontrou diferenças. A cópia "
                           "convertida ficou em %2; para usá-la mesmo assim (com o sistema de gestão "
                           "fechado): %3")
                .arg(destino, FCopiaRetida,
                     TCopiaSeguranca::ComandoRestauracao(FCopiaRetida, destino, FUsuarioDestino)));
        NotasNoRelatorio();
        return false;
    }
    const QString anterior = TCopiaDeTrabalho::NomeAnterior(destino, QDateTime::currentDateTime());
    QString erro;
    bool posta = false;
    FAmbiente.RunWaiting(QStringLiteral("pondo a cópia convertida no lugar do destino"),
                         [&] { posta = Copia.Substitui(anterior, erro); });
    if (!posta) throw SubstituicaoRecusada{erro};
    if (!FCopiaSeguranca.Ativa) {
        QFile::remove(anterior);
        FNotas.Adiciona(
            QStringLiteral("O destino %1 foi substituído pela cópia convertida; o arquivo anterior "
                           "foi apagado (cópia de segurança desligada).")
                .arg(destino));
    } else {
        FArquivoCopia = anterior;
        FNotas.Adiciona(
            QStringLiteral(
                "O destino %1 foi substituído pela cópia convertida; o arquivo anterior ficou em %2.")
                .arg(destino, anterior));
        FNotas.Adiciona(QStringLiteral("Para restaurar o destino como estava antes da conversão (com o "
                                       "sistema de gestão fechado): %1")
                            .arg(TCopiaSeguranca::ComandoRestauracao(anterior, destino, FUsuarioDestino)));
    }
    NotasNoRelatorio();
    return true;
}

void TClassesConversaoController::NotasNoRelatorio() {
    // The report was opened with the notes made before the families.
    const QStringList linhas = FNotas.Linhas();
    for (const QString& nota : linhas)
        if (!FRelatorio->Notas.contains(nota)) FRelatorio->AdicionaNota(nota);
}

bool TClassesConversaoController::DestinoDifere() const {
    return FConferencia && !FConferencia->Interrompida && !FConferencia->TudoConfere();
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
