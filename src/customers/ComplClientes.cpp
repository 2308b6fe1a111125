#include "customers/ComplClientes.h"

#include "platform/FormatSettings.h"
#include "valores/RegrasValor.h"

std::vector<CampoDestino<TConverteCompClie>> TConverteCompClie::ColunasDaLinha() {
    using C = Colunas<TConverteCompClie>;
    using W = TConverteCompClie;
    return {C::Texto("CODCLIENTE", &W::FCodcliente),         C::Texto("REFCOMERCIAIS", &W::FRefComerciais),
            C::Texto("REFBANCARIAS", &W::FRefBancarias),     C::Texto("USUARIO", &W::FUsuario),
            C::DataSempre("DATA_LIB", &W::FData_libDestino), C::Texto("ENDERECONFE", &W::FEnderecoNfe),
            C::Texto("NUMERONFE", &W::FNumeroNfe),           C::Texto("COMPLEMENTONFE", &W::FComplementoNfe)};
}

TConverteCompClie::TConverteCompClie(db::Connection& cBanco)
    : TConversao(cBanco),
      FInsercao(std::make_unique<TRegistroDestino<TConverteCompClie>>(cBanco, QStringLiteral("COMPCLIE"),
                                                                      ColunasDaLinha())) {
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
    FCodcliente.clear();
    FRefComerciais.clear();
    FRefBancarias.clear();
    FUsuario.clear();
    FData_lib = QStringLiteral("01/01/1900");
    FEnderecoNfe.clear();
    FNumeroNfe.clear();
    FComplementoNfe.clear();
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

QStringList TConverteCompClie::ColunasGravadas() { return NomesDasColunas(ColunasDaLinha()); }
