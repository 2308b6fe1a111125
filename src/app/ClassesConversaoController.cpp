#include "ClassesConversaoController.h"

#include <memory>
#include <stdexcept>

#include "catalogue/FabricantesController.h"
#include "catalogue/GruposProdutosController.h"
#include "catalogue/SubGruposProdutosController.h"
#include "customers/ClientesController.h"
#include "platform/MessageBoxes.h"
#include "toolkit/classConversao.h"

namespace {

constexpr int Indice(Familia f) { return static_cast<int>(f); }

// A family whose controller is not part of this build ends the run with this error, never a success.
[[noreturn]] void FamiliaIndisponivel(const QString& nome) {
    throw std::runtime_error(
        QStringLiteral("A conversão de %1 ainda não está disponível nesta versão.").arg(nome).toStdString());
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

TClassesConversaoController::TClassesConversaoController()
    : FPassos{&PConverteClientes,       &PConverteFornecedores,      &PConverteFabricantes,
              &PConverteGruposProdutos, &PConverteSubGruposProdutos, &PConverteProdutos} {}

const std::array<Familia, 6>& TClassesConversaoController::OrdemFamilias() {
    static const std::array<Familia, 6> ordem{Familia::Clientes,          Familia::Fornecedores,
                                              Familia::Fabricantes,       Familia::GruposProdutos,
                                              Familia::SubGruposProdutos, Familia::Produtos};
    return ordem;
}

QString TClassesConversaoController::NomeParametro(Familia f) {
    static const char* const nomes[] = {"CLIENTES",       "FORNECEDORES",      "FABRICANTES",
                                        "GRUPOSPRODUTOS", "SUBGRUPOSPRODUTOS", "PRODUTOS"};
    return QString::fromLatin1(nomes[Indice(f)]);
}

QString TClassesConversaoController::NomeComando(Familia f) {
    static const char* const nomes[] = {"clientes",       "fornecedores",      "fabricantes",
                                        "gruposprodutos", "subgruposprodutos", "produtos"};
    return QString::fromLatin1(nomes[Indice(f)]);
}

std::vector<Familia> TClassesConversaoController::FamiliasDisponiveis() {
    // Suppliers and products are not part of this build yet; list a family here when its
    // PConverte... step calls its controller.
    return {Familia::Clientes, Familia::Fabricantes, Familia::GruposProdutos, Familia::SubGruposProdutos};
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

bool TClassesConversaoController::FEfetuaConversao(const QStringList& MParams, db::Connection& BDOrigem,
                                                   db::Transaction& /*TransacaoOrigem*/,
                                                   db::Connection& BDDestino, db::Transaction& Transacao,
                                                   platform::IProgressGauge& Barra,
                                                   platform::IStatusLabel& lblInfo) {
    bool resultado = false;
    // Used for its transaction operations only; freed when the run ends, whatever the outcome.
    std::unique_ptr<TConversao> conversao;
    QString motivo;
    try {
        conversao = std::make_unique<TConversao>(BDDestino);
        Barra.SetPosition(0);
        conversao->PIniciaTransacao(Transacao);
        for (Familia f : OrdemFamilias())
            if (ValorParametro(MParams, NomeParametro(f)) == QLatin1String("S"))
                FPassos[Indice(f)](BDOrigem, BDDestino, Barra, lblInfo);
        conversao->PConfirmaTransacao(Transacao);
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
    platform::ShowMessage(platform::MessageKind::Error,
                          QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ") + motivo);
    Barra.SetPosition(0);
    Barra.SetMax(0);
    return resultado;
}

// ---- family steps ----
// Each step creates its family's controller, calls it with both connections, the gauge and the label,
// and frees it. Until a family's controller is part of the build its step ends the run with an error.

void TClassesConversaoController::PConverteClientes(db::Connection& BDOrigem, db::Connection& BDDestino,
                                                    platform::IProgressGauge& Barra,
                                                    platform::IStatusLabel& lblInfo) {
    const auto controlador = std::make_unique<TClientesController>();
    controlador->PreencheDadosClientes(BDOrigem, BDDestino, Barra, lblInfo);
}

void TClassesConversaoController::PConverteFornecedores(db::Connection&, db::Connection&,
                                                        platform::IProgressGauge&, platform::IStatusLabel&) {
    FamiliaIndisponivel(QStringLiteral("Fornecedores"));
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

void TClassesConversaoController::PConverteProdutos(db::Connection&, db::Connection&,
                                                    platform::IProgressGauge&, platform::IStatusLabel&) {
    FamiliaIndisponivel(QStringLiteral("Produtos"));
}
