#include "customers/ComplClientes.h"

#include "platform/FormatSettings.h"
#include "toolkit/ColunaDeclarada.h"
#include "valores/RegrasValor.h"

// Every COMPCLIE column, in the insert's order; the customer writer sets them. The release date is
// carried in the form ExecutaSql makes of Data_lib.
const std::vector<ColunaDeclarada<TConverteCompClie>>& TConverteCompClie::Declaracao() {
    using W = TConverteCompClie;
    using D = Declara<W>;
    static const std::vector<ColunaDeclarada<W>> colunas = {
        D::Texto("CODCLIENTE", &W::FCodcliente),       D::Texto("REFCOMERCIAIS", &W::FRefComerciais),
        D::Texto("REFBANCARIAS", &W::FRefBancarias),   D::Texto("USUARIO", &W::FUsuario),
        D::DataSempre("DATA_LIB", &W::FData_libDestino), D::Texto("ENDERECONFE", &W::FEnderecoNfe),
        D::Texto("NUMERONFE", &W::FNumeroNfe),         D::Texto("COMPLEMENTONFE", &W::FComplementoNfe),
    };
    return colunas;
}

TConverteCompClie::TConverteCompClie(db::Connection& cBanco)
    : TConversao(cBanco),
      FInsercao(std::make_unique<TRegistroDestino<TConverteCompClie>>(cBanco, QStringLiteral("COMPCLIE"),
                                                                      ColunasDoComando(Declaracao(), NaInsercao))) {
    LimpaVariavel();
}

TConverteCompClie::~TConverteCompClie() = default;

void TConverteCompClie::SetCodcliente(const QString& Value) { FCodcliente = regra::Codigo(FTrim(Value), 8); }
void TConverteCompClie::SetRefComerciais(const QString& Value) { FRefComerciais = Value; }
void TConverteCompClie::SetRefBancarias(const QString& Value) { FRefBancarias = Value; }
void TConverteCompClie::SetUsuario(const QString& Value) { FUsuario = regra::Corta(Value, 10); }
void TConverteCompClie::SetData_lib(const QString& Value) { FData_lib = regra::Corta(Value, 10); }
void TConverteCompClie::SetEnderecoNfe(const QString& Value) { FEnderecoNfe = regra::Corta(Value, 60); }
void TConverteCompClie::SetNumeroNfe(const QString& Value) { FNumeroNfe = regra::Corta(Value, 5); }
void TConverteCompClie::SetComplementoNfe(const QString& Value) { FComplementoNfe = regra::Corta(Value, 60); }

void TConverteCompClie::LimpaVariavel() {
    Reinicia(*this, Declaracao());
    // Data_lib has no column of its own: the release date is made from it.
    FData_lib = QStringLiteral("01/01/1900");
}

bool TConverteCompClie::ExecutaSql() {
    // Read as day/month/year whatever the user's locale, and carried as day.month.year, the form the
    // destination reads day first: the stored day is the one Data_lib names.
    platform::FormatSettings diaMesAno;
    diaMesAno.dateSeparator = QLatin1Char('/');
    diaMesAno.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    FData_libDestino =
        platform::FormatDate(QStringLiteral("dd.mm.yyyy"), platform::StrToDate(FData_lib, diaMesAno));
    FInsercao->Executa(*this);
    LimpaVariavel();
    return true;
}

void TConverteCompClie::LimpaTabela() { PEsvaziaTabela(QStringLiteral("COMPCLIE")); }

QStringList TConverteCompClie::ColunasGravadas() {
    return NomesDasColunas(ColunasDoComando(Declaracao(), NaInsercao));
}
