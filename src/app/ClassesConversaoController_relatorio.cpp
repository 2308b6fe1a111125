// What the run's report is told of each family: its main table, the origin column that names a row to
// the technician, why a row is skipped, and which destination text columns are checked for a cut and
// from which origin columns they come. The normalisers are each column's own rule without its width,
// so a value is reported cut exactly when the width took characters from it.

#include "ClassesConversaoController.h"
#include "toolkit/GravadorRegistro.h"
#include "toolkit/classConversao.h"

namespace {

QString Sem(const QString& v, QChar c) {
    if (!v.contains(c)) return TConversao::FTrim(v);
    QString r = v;
    r.remove(c);
    return TConversao::FTrim(r);
}
// Customers drop double quotes, suppliers apostrophes; upper-casing and accents keep the length.
QString SemAspasDuplas(const QString& v) { return Sem(v, QLatin1Char('"')); }
QString SemApostrofo(const QString& v) { return Sem(v, QLatin1Char('\'')); }
// Phones keep their digits.
QString Digitos(const QString& v) { return TConversao::FSoNumero(v); }
// Postal codes and tax numbers: the mask off (digits, or ISENTO), dots, dashes and slashes out.
QString SemMascara(const QString& v) {
    return TConversao::FRemoveCaracter(TConversao::TiraMascara(TConversao::FTrim(v)));
}

// The customer's tax number comes from the CPF for a person (type F as written), else the CNPJ.
QStringList CpfOuCnpj(const TGravadorRegistro& gravador) {
    for (int i = 0; i < gravador.Colunas(); ++i)
        if (gravador.Coluna(i).nome.compare(QLatin1String("pessoa_fj"), Qt::CaseInsensitive) == 0)
            return {gravador.TextoDe(i) == QLatin1String("F") ? QStringLiteral("CPFCLI")
                                                              : QStringLiteral("CNPJCLI")};
    return {QStringLiteral("CNPJCLI")};
}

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

// The same column compared with the origin columns the row as written names.
ColunaVerificada PorRegistro(ColunaVerificada c, QStringList (*origem)(const TGravadorRegistro&)) {
    c.OrigemDoRegistro = origem;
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
            const auto t = SemAspasDuplas;
            d.Colunas = {
                Coluna("CLIENTE", "NOME", {QStringLiteral("RAZCLI")}, t),
                Coluna("CLIENTE", "NOMEFANTASIA", {QStringLiteral("NOMECLI"), QStringLiteral("RAZCLI")}, t,
                       "", true),
                Coluna("CLIENTE", "ENDERECO", {QStringLiteral("ENDENT"), QStringLiteral("NUMENT")}, t, " "),
                Coluna("CLIENTE", "BAIRRO", {QStringLiteral("BAIRENT")}, t),
                Coluna("CLIENTE", "ESTADO", {QStringLiteral("UFENT")}, t),
                Coluna("CLIENTE", "CEP", {QStringLiteral("CEPENT")}, SemMascara),
                Coluna("CLIENTE", "FONE", {QStringLiteral("DDDFONECOB"), QStringLiteral("FONECOB")}, Digitos),
                Coluna("CLIENTE", "FAX", {QStringLiteral("DDDFAXCOB"), QStringLiteral("FAXCOB")}, Digitos),
                Coluna("CLIENTE", "INSCEST", {QStringLiteral("INSCCLI")}, SemMascara),
                PorRegistro(Coluna("CLIENTE", "CGCCPF", {QStringLiteral("CNPJCLI")}, SemMascara), CpfOuCnpj),
                Coluna("CLIENTE", "EMAIL", {QStringLiteral("EMAILCLI")}, t),
                Coluna("CLIENTE", "OBSERVACAO", {QStringLiteral("OBSCLI")}, t),
                Coluna("CLIENTE", "ENDERECOCOB", {QStringLiteral("ENDCOB")}, t),
                Coluna("CLIENTE", "BAIRROCOB", {QStringLiteral("BAIRCOB")}, t),
                Coluna("CLIENTE", "CEPCOB", {QStringLiteral("CEPCOB")}, SemMascara),
                Coluna("CLIENTE", "ESTADOCOB", {QStringLiteral("UFCOB")}, t),
            };
            break;
        }
        case Familia::Fornecedores: {
            d.TabelaPrincipal = QStringLiteral("FORNECE");
            d.ChaveOrigem = QStringLiteral("CODFOR");
            d.MotivoPulo = semNome;
            const auto t = SemApostrofo;
            d.Colunas = {
                Coluna("FORNECE", "NOME", {QStringLiteral("RAZFOR")}, t),
                Coluna("FORNECE", "NOMEFANTASIA", {QStringLiteral("NOMEFOR"), QStringLiteral("RAZFOR")}, t,
                       "", true),
                Coluna("FORNECE", "CONTATO", {QStringLiteral("CONTFOR")}, t),
                Coluna("FORNECE", "ENDERECO", {QStringLiteral("ENDFOR")}, t),
                Coluna("FORNECE", "NUMERO", {QStringLiteral("NUMFOR")}, t),
                Coluna("FORNECE", "BAIRRO", {QStringLiteral("BAIRFOR")}, t),
                Coluna("FORNECE", "ESTADO", {QStringLiteral("UFFOR")}, t),
                Coluna("FORNECE", "CEP", {QStringLiteral("CEPFOR")}, SemMascara),
                Coluna("FORNECE", "FONE", {QStringLiteral("DDDFONEFOR"), QStringLiteral("FONEFOR")}, Digitos),
                Coluna("FORNECE", "FAX", {QStringLiteral("DDDFAXFOR"), QStringLiteral("FAXFOR")}, Digitos),
                Coluna("FORNECE", "INSCEST", {QStringLiteral("INSCFOR")}, SemMascara),
                Coluna("FORNECE", "CGCCPF", {QStringLiteral("CNPJFOR")}, SemMascara),
                Coluna("FORNECE", "OBSERVACAO", {QStringLiteral("OBSFOR")}, t),
                Coluna("FORNECE", "HOMEPAGE", {QStringLiteral("SITEFOR")}, t),
            };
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
            d.Colunas = {
                Coluna("PRODUTO", "DESCRICAO", {QStringLiteral("DESCPROD")}, nullptr),
                Coluna("PRODUTO", "REFERENCIA", {QStringLiteral("CODBARPROD")}, nullptr),
                Coluna("PRODUTO", "REFFABRICANTE", {QStringLiteral("REFPROD")}, nullptr),
                Coluna("PRODUTO", "UNIDADEENT", {QStringLiteral("CODUNID")}, nullptr),
            };
            break;
    }
    return d;
}
