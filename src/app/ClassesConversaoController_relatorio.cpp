// What the run's report is told of each family: its main table, the origin column that names a row to
// the technician, why a row is skipped, and which destination text columns are checked for a cut and
// from which origin columns they come. The normalisers are each column's own rule without its width,
// so a value is reported cut exactly when the width took characters from it.

#include "ClassesConversaoController.h"
#include "customers/Cliente.h"
#include "products/Produto.h"
#include "suppliers/Fornecedor.h"

namespace {

ColunaVerificada Coluna(const char* tabela, const char* coluna, QStringList origem,
                        QString (*normaliza)(const QString&), const char* separador = "",
                        bool primeiroNaoVazio = false) {
    ColunaVerificada c;
    c.Tabela = QString::fromLatin1(tabela);
    c.Coluna = QString::fromLatin1(coluna);
    c.Origem = std::move(origem);
    c.Separador = QString::fromLatin1(separador);
    c.PrimeiroNaoVazio = primeiroNaoVazio;
    c.Normaliza = normaliza;
    return c;
}

}  // namespace

DeclaracaoFamiliaRelatorio TClassesConversaoController::DeclaracaoRelatorio(Familia f) {
    const QString semNome = QStringLiteral("sem nome");
    DeclaracaoFamiliaRelatorio d;
    switch (f) {
        case Familia::Clientes: {
            d.TabelaPrincipal = QStringLiteral("CLIENTE");
            d.ChaveOrigem = QStringLiteral("CODCLI");
            d.MotivoPulo = semNome;
            d.Colunas = TConverteCliente::ColunasVerificadas();
            break;
        }
        case Familia::Fornecedores: {
            d.TabelaPrincipal = QStringLiteral("FORNECE");
            d.ChaveOrigem = QStringLiteral("CODFOR");
            d.MotivoPulo = semNome;
            d.Colunas = TConverteFornece::ColunasVerificadas();
            break;
        }
        case Familia::Fabricantes:
            d.TabelaPrincipal = QStringLiteral("CADFABR");
            d.ChaveOrigem = QStringLiteral("DESCMARCA");
            d.Colunas = {Coluna("CADFABR", "DESCRICAO", {QStringLiteral("DESCMARCA")}, nullptr)};
            break;
        case Familia::GruposProdutos:
            d.TabelaPrincipal = QStringLiteral("GRUPROD");
            d.ChaveOrigem = QStringLiteral("DESCGRUP");
            d.Colunas = {Coluna("GRUPROD", "DESCRICAO", {QStringLiteral("DESCGRUP")}, nullptr)};
            break;
        case Familia::SubGruposProdutos:
            d.TabelaPrincipal = QStringLiteral("SUBGRUP");
            d.ChaveOrigem = QStringLiteral("CODGRUP");
            d.Colunas = {Coluna("SUBGRUP", "DESCRICAO", {QStringLiteral("DESCGRUP")}, nullptr)};
            break;
        case Familia::Produtos:
            d.TabelaPrincipal = QStringLiteral("PRODUTO");
            d.ChaveOrigem = QStringLiteral("CODPROD");
            d.Colunas = TConverteProduto::ColunasVerificadas();
            break;
    }
    return d;
}
