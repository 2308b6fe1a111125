#include "products/Produto.h"

#include <QLatin1String>
#include <vector>

#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "toolkit/RegistroDestino.h"
#include "toolkit/RegrasValor.h"

using W = TConverteProduto;
using C = Colunas<TConverteProduto>;

struct TConverteProduto::RelPrFo {
    QString Produto;
    QString Fornecedor;
    QString CodProdFornec;
};

struct TConverteProduto::Inventa {
    QString Data;
    QString CodProd;
    double PrecoCusto = 0;
};

namespace {

// The statement's date form: dd.mm.yyyy, which the destination reads day first whatever the machine's
// date settings; the time of day is dropped.
QString TextoData(double Data) { return platform::FormatDate(QStringLiteral("dd.mm.yyyy"), Data); }

// A registration date as the statement receives it. A text that reads as a date in the process-wide
// short date format (the day/month/year form this writer fixes) is handed over in the dd.mm.yyyy form:
// the destination reads a slash or dash form month first and would store another day. Any other text
// goes as it stands, for the destination to read or refuse.
QString TextoCadastro(const QString& Texto) {
    if (Texto.isEmpty()) return Texto;
    try {
        return TextoData(platform::StrToDate(Texto));
    } catch (const platform::ConvertError&) {
        return Texto;
    }
}

}  // namespace

// The destination rows of the writer's statements.
struct TConverteProduto::Tabela {
    // Every PRODUTO column the insert names but the dates, in its order; the update picks its columns
    // from here by name.
    static std::vector<CampoDestino<W>> ColunasDoProduto();
    static std::vector<CampoDestino<W>> ColunasDaInsercao();
    static std::vector<CampoDestino<W>> ColunasDaAtualizacao();
};

std::vector<CampoDestino<W>> TConverteProduto::Tabela::ColunasDoProduto() {
    return {
        C::Texto("CODPROD", &W::FCodProd),
        C::Texto("TIPOPROD", &W::FTipoProd),
        C::Texto("ATIVO", &W::FAtivado),
        C::Texto("PRODBLOQUEADO", &W::FProdBloqueado),
        C::Texto("CONTROLESERIE", &W::FControleSerie),
        C::Texto("REFERENCIA", &W::FReferencia),
        C::Texto("REFFABRICANTE", &W::FRefFabricante),
        C::Texto("DESCRICAO", &W::FDescricao),
        C::Texto("DESCRICAO2", &W::FDescricao2),
        C::Texto("DESCRICAO3", &W::FDescricao3),
        C::Texto("FORNEC_ULT_ENT1", &W::FFornec_Ult_Ent1),
        C::Texto("CODGRUPO", &W::FCodGrupo),
        C::Texto("CODSUBGRUPO", &W::FCodSubGrupo),
        C::Texto("PRINCIPALFORNEC", &W::FPrincipalFornecedor),
        C::Texto("EMBALAGEM", &W::FEmbalagem),
        C::Texto("CODFABRIC", &W::FCodFabric),
        C::Texto("OBSERVACAO", &W::FObservacao),
        C::Texto("CODLOCAL", &W::FCodLocal),
        C::Texto("CODCLASFIS", &W::FCodClasFis),
        C::Numero("ALIQICMSREG00", &W::FAliqIcmsReg00),
        C::Numero("BASEICMSREG00", &W::FBaseIcmsReg00),
        C::Numero("BASEICMSREG02", &W::FBaseIcmsReg02),
        C::Texto("CODTRIBUT00", &W::FCodTribut00),
        C::Texto("CODTRIBUT01", &W::FCodTribut01),
        C::Numero("ALIQICMSPDV", &W::FAliqIcmsPdv),
        C::Texto("SUBSTRIB", &W::FSubsTrib),
        C::Numero("AliqIpi", &W::FAliqIpi),
        C::Numero("AliqISS", &W::FAliqIss),
        C::Numero("PESO", &W::FPeso),
        C::Texto("UNIDADEENT", &W::FUnidEntrada),
        C::Texto("UNIDADESAIDA", &W::FUnidSaida),
        C::Texto("CodFamilia", &W::FCodFamilia),
        C::Texto("CodTipoProduto", &W::FCodTipoProduto),
        C::Texto("CodVolume", &W::FCodVolume),
        C::Texto("TipoEntrega", &W::FTipoEntrega),
        C::Texto("CodGeneroItem", &W::FCodGeneroItem),
        C::Numero("SUGESTAO", &W::FSugestao),
        C::Numero("PRECO", &W::FPreco),
        C::Texto("DESCRICAOPRECO", &W::FDescricaoPreco),
        C::Numero("PRECO2", &W::FPreco2),
        C::Texto("DESCRICAOPRECO2", &W::FDescricaoPreco2),
        C::Numero("PRECO3", &W::FPreco3),
        C::Texto("DESCRICAOPRECO3", &W::FDescricaoPreco3),
        C::Numero("PRECO4", &W::FPreco4),
        C::Texto("DESCRICAOPRECO4", &W::FDescricaoPreco4),
        C::Numero("PRECO_ANTERIOR", &W::FPreco_Anterior),
        C::Numero("Pr_Ult_Ent1", &W::FPrUltEnt1),
        C::Numero("Lucro", &W::FLucro),
        C::Numero("Lucro2", &W::Flucro2),
        C::Numero("Lucro3", &W::FLucro3),
        C::Numero("Lucro4", &W::FLucro4),
        C::Numero("EstMinimo", &W::FEstMinimo),
        C::Numero("EstMaximo", &W::FEstMaximo),
        C::Numero("Comissao", &W::FComissao),
        C::Numero("Perc_Iva", &W::FPercIva),
        C::Numero("FatorConversao", &W::FFatorConversao),
        C::Texto("MultDivide", &W::FMultiplicaDifica),
        C::Numero("ValorIpi", &W::FValorIpi),
        C::Numero("PrecoPromo", &W::FPrecoPromo),
        C::Texto("Fracionado", &W::FFracionado),
        C::Texto("CAMPOLIVRE1", &W::FCampoLivre1),
        C::Texto("CAMPOLIVRE2", &W::FCampoLivre2),
        C::Texto("CAMPOLIVRE3", &W::FCampoLivre3),
        C::Texto("CAMPOLIVRE4", &W::FCampoLivre4),
        C::Texto("mensagem00", &W::FMensagem00),
        C::Numero("aliqicmsreg01", &W::FAliqIcmsReg01),
        C::Numero("BaseIcmsReg01", &W::FBaseIcmsReg01),
        C::Texto("mensagem01", &W::FMensagem01),
        C::Numero("aliqicmsreg02", &W::FAliqIcmsReg02),
        C::Texto("CODTRIBUT02", &W::FCodTribut02),
        C::Texto("mensagem02", &W::FMensagem02),
        C::Numero("aliqicmsreg03", &W::FAliqIcmsReg03),
        C::Numero("BaseIcmsReg03", &W::FBaseIcmsReg03),
        C::Texto("CODTRIBUT03", &W::FCodTribut03),
        C::Texto("mensagem03", &W::FMensagem03),
        C::Numero("AliqIcmsDiversos", &W::FAliqIcmsDiversos),
        C::Numero("BaseIcmsdiversos", &W::FBaseIcmsdiversos),
        C::Texto("CodTributDiversos", &W::FCodTributDiversos),
        C::Texto("MensagemDiversos", &W::FMensagemDiversos),
        C::Numero("lucrosubstrib", &W::Flucrosubstrib),
        C::Texto("substribsaida", &W::FSubsTribSaida),
        C::Numero("PERCPERDA", &W::FPercPerda),
        C::Numero("percbasesubstribsaida", &W::FPercBaseSubsTribSaida),
        C::Numero("PercIcmsSubsTribSaida", &W::FPercIcmsSubsTribSaida),
        C::Texto("substribsaidaR1", &W::FSubsTribSaidaR1),
        C::Numero("percbasesubstribsaidaR1", &W::FPercBaseSubsTribSaidaR1),
        C::Numero("PercIcmsSubsTribSaidaR1", &W::FPercIcmsSubsTribSaidaR1),
        C::Texto("substribsaidaR2", &W::FSubsTribSaidaR2),
        C::Numero("percbasesubstribsaidaR2", &W::FPercBaseSubsTribSaidaR2),
        C::Numero("PercIcmsSubsTribSaidaR2", &W::FPercIcmsSubsTribSaidaR2),
        C::Texto("substribsaidaR3", &W::FSubsTribSaidaR3),
        C::Numero("percbasesubstribsaidaR3", &W::FPercBaseSubsTribSaidaR3),
        C::Numero("PercIcmsSubsTribSaidaR3", &W::FPercIcmsSubsTribSaidaR3),
        C::Texto("substribsaidaR4", &W::FSubsTribSaidaR4),
        C::Numero("percbasesubstribsaidaR4", &W::FPercBaseSubsTribSaidaR4),
        C::Texto("ControleLote", &W::FControleLote),
        C::Numero("PercIcmsSubsTribSaidaR4", &W::FPercIcmsSubsTribSaidaR4),
        C::Numero("Quant_Ult_Ent1", &W::FQuant_Ult_Ent1),
        C::Texto("CFOPFORAUF", &W::FCFOPForaUF),
        C::Texto("CFOPDENTROUF", &W::FCFOPDentroUF),
        C::Inteiro("DIASESTMINIMO", &W::FDiasEstMinimo),
        C::Inteiro("DIASESTMAXIMO", &W::FDiasEstMaximo),
        C::Inteiro("grade", &W::FGRADE),
    };
}

std::vector<CampoDestino<W>> TConverteProduto::Tabela::ColunasDaInsercao() {
    std::vector<CampoDestino<W>> colunas = ColunasDoProduto();
    // The dates come after PrecoPromo, each only while it holds a date.
    const std::vector<CampoDestino<W>> datas = {
        C::Data("DT_CADASTRO", &W::FTextoDt_Cadastro),
        C::Data("Data_Ult_Ent1", &W::FTextoData_Ult_Ent),
        C::Data("Data_Ult_Reajuste", &W::FTextoData_Ult_Rea),
        C::Data("Data_Ult_Alteracao", &W::FTextoData_Ult_Alt),
    };
    colunas.insert(colunas.begin() + 59, datas.begin(), datas.end());
    return colunas;
}

std::vector<CampoDestino<W>> TConverteProduto::Tabela::ColunasDaAtualizacao() {
    static const char* const nomes[] = {"TIPOPROD",
                                        "ATIVO",
                                        "PRODBLOQUEADO",
                                        "CONTROLESERIE",
                                        "CONTROLELOTE",
                                        "REFERENCIA",
                                        "REFFABRICANTE",
                                        "DESCRICAO",
                                        "DESCRICAO2",
                                        "DESCRICAO3",
                                        "FORNEC_ULT_ENT1",
                                        "CODGRUPO",
                                        "CODSUBGRUPO",
                                        "PRINCIPALFORNEC",
                                        "EMBALAGEM",
                                        "CODFABRIC",
                                        "OBSERVACAO",
                                        "CODLOCAL",
                                        "CODCLASFIS",
                                        "ALIQICMSREG00",
                                        "BASEICMSREG00",
                                        "BASEICMSREG02",
                                        "CODTRIBUT00",
                                        "CODTRIBUT01",
                                        "ALIQICMSPDV",
                                        "SUBSTRIB",
                                        "AliqIpi",
                                        "PESO",
                                        "UNIDADEENT",
                                        "UNIDADESAIDA",
                                        "CodFamilia",
                                        "CodTipoProduto",
                                        "CodVolume",
                                        "TipoEntrega",
                                        "PRECO",
                                        "SUGESTAO",
                                        "DESCRICAOPRECO",
                                        "PRECO2",
                                        "DESCRICAOPRECO2",
                                        "PRECO3",
                                        "DESCRICAOPRECO3",
                                        "PRECO4",
                                        "DESCRICAOPRECO4",
                                        "PRECO_ANTERIOR",
                                        "Pr_Ult_Ent1",
                                        "Lucro",
                                        "Lucro2",
                                        "Lucro3",
                                        "Lucro4",
                                        "EstMinimo",
                                        "EstMaximo",
                                        "Comissao",
                                        "Perc_Iva",
                                        "FatorConversao",
                                        "MultDivide",
                                        "ValorIpi",
                                        "PrecoPromo",
                                        "DT_CADASTRO",
                                        "Data_Ult_Ent1",
                                        "Data_Ult_Reajuste",
                                        "Data_Ult_Alteracao",
                                        "Fracionado",
                                        "CAMPOLIVRE1",
                                        "CAMPOLIVRE2",
                                        "CAMPOLIVRE3",
                                        "CAMPOLIVRE4",
                                        "mensagem00",
                                        "aliqicmsreg01",
                                        "BaseIcmsReg01",
                                        "mensagem01",
                                        "aliqicmsreg02",
                                        "CODTRIBUT02",
                                        "mensagem02",
                                        "aliqicmsreg03",
                                        "BaseIcmsReg03",
                                        "CODTRIBUT03",
                                        "mensagem03",
                                        "AliqIcmsDiversos",
                                        "BaseIcmsdiversos",
                                        "CodTributDiversos",
                                        "MensagemDiversos",
                                        "CodGeneroItem",
                                        "lucrosubstrib",
                                        "substribsaida",
                                        "percbasesubstribsaida",
                                        "PERCPERDA",
                                        "PercIcmsSubsTribSaida",
                                        "substribsaidaR1",
                                        "percbasesubstribsaidaR1",
                                        "PercIcmsSubsTribSaidaR1",
                                        "substribsaidaR2",
                                        "percbasesubstribsaidaR2",
                                        "PercIcmsSubsTribSaidaR2",
                                        "substribsaidaR3",
                                        "percbasesubstribsaidaR3",
                                        "PercIcmsSubsTribSaidaR3",
                                        "substribsaidaR4",
                                        "percbasesubstribsaidaR4",
                                        "PercIcmsSubsTribSaidaR4",
                                        "Quant_Ult_Ent1",
                                        "CFOPFORAUF",
                                        "CFOPDENTROUF",
                                        "DIASESTMINIMO",
                                        "DIASESTMAXIMO"};
    const std::vector<CampoDestino<W>> todas = ColunasDoProduto();
    std::vector<CampoDestino<W>> colunas;
    for (const char* nome : nomes) {
        const QLatin1String n(nome);
        if (n == QLatin1String("DT_CADASTRO"))
            colunas.push_back(C::Data(nome, &W::FTextoDt_Cadastro));  // NULL while empty
        else if (n == QLatin1String("Data_Ult_Ent1"))
            colunas.push_back(C::DataSempre(nome, &W::FTextoData_Ult_Ent));
        else if (n == QLatin1String("Data_Ult_Reajuste"))
            colunas.push_back(C::DataSempre(nome, &W::FTextoData_Ult_Rea));
        else if (n == QLatin1String("Data_Ult_Alteracao"))
            colunas.push_back(C::DataSempre(nome, &W::FTextoData_Ult_Alt));
        else
            for (const auto& c : todas)
                if (c.coluna.nome.compare(n, Qt::CaseInsensitive) == 0) colunas.push_back(c);
    }
    colunas.push_back(C::Chave("CODPROD", &W::FCodProd));
    return colunas;
}

TConverteProduto::TConverteProduto(db::Connection& cBanco)
    : TConversao(cBanco),
      FInsercao(std::make_unique<TRegistroDestino<W>>(cBanco, QStringLiteral("PRODUTO"),
                                                      Tabela::ColunasDaInsercao())),
      FAtualizacao(std::make_unique<TRegistroDestino<W>>(
          cBanco, QStringLiteral("PRODUTO"), Tabela::ColunasDaAtualizacao(), ComandoDestino::Atualizacao)),
      FAtualizacaoPreco(std::make_unique<TRegistroDestino<W>>(
          cBanco, QStringLiteral("PRODUTO"),
          std::vector<CampoDestino<W>>{
              C::Texto("REFERENCIA", &W::FReferencia), C::Texto("REFFABRICANTE", &W::FRefFabricante),
              C::Texto("CODGRUPO", &W::FCodGrupo), C::Texto("PRINCIPALFORNEC", &W::FPrincipalFornecedor),
              C::Numero("PRECO", &W::FPreco), C::Numero("PRECO2", &W::FPreco2),
              C::Numero("PRECO3", &W::FPreco3), C::Numero("PRECO4", &W::FPreco4),
              C::Chave("CODPROD", &W::FCodProd)},
          ComandoDestino::Atualizacao)),
      FControleSerieParafat(std::make_unique<TRegistroDestino<W>>(
          cBanco, QStringLiteral("PARAFAT"),
          std::vector<CampoDestino<W>>{C::Texto("CONTROLESERIE", &W::FStatusSerie)},
          ComandoDestino::Atualizacao)),
      FRelPrFo(std::make_unique<TRegistroDestino<RelPrFo>>(
          cBanco, QStringLiteral("RELPRFO"),
          std::vector<CampoDestino<RelPrFo>>{
              Colunas<RelPrFo>::Texto("codprod", &RelPrFo::Produto),
              Colunas<RelPrFo>::Texto("codfornec", &RelPrFo::Fornecedor),
              Colunas<RelPrFo>::Fixo("principal", "\"S\""),
              Colunas<RelPrFo>::Texto("codprodfornec", &RelPrFo::CodProdFornec)})),
      FInventa(std::make_unique<TRegistroDestino<Inventa>>(
          cBanco, QStringLiteral("INVENTA"),
          std::vector<CampoDestino<Inventa>>{
              Colunas<Inventa>::Fixo("codempresa", "\"00\""),
              Colunas<Inventa>::DataSempre("datainv", &Inventa::Data),
              Colunas<Inventa>::Fixo("documento", "\"1\""), Colunas<Inventa>::Fixo("processado", "\"N\""),
              Colunas<Inventa>::Fixo("codgrade", "\"0000\""), Colunas<Inventa>::Fixo("codcausa", "\"001\""),
              Colunas<Inventa>::Texto("codprod", &Inventa::CodProd),
              Colunas<Inventa>::Numero("precocusto", &Inventa::PrecoCusto)})) {
    platform::Formats().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    LimpaVariavel();
}

TConverteProduto::~TConverteProduto() = default;

double TConverteProduto::DataVazia() {
    // Encoded, not read from "01/01/1900": reading it would follow the machine's date separator.
    static const double Data = platform::EncodeDate(1900, 1, 1);
    return Data;
}

QString TConverteProduto::CodigoDestino(const QString& Value) { return regra::Codigo(FTrim(Value), 6); }
void TConverteProduto::SetCodProd(const QString& Value) { FCodProd = CodigoDestino(Value); }
void TConverteProduto::SetDescricao(const QString& Value) { FDescricao = regra::CortaApara(Value, 50); }
void TConverteProduto::SetDescricao2(const QString& Value) { FDescricao2 = regra::Corta(Value, 50); }
void TConverteProduto::SetDescricao3(const QString& Value) { FDescricao3 = regra::Corta(Value, 50); }
void TConverteProduto::SetReferencia(const QString& Value) { FReferencia = regra::Corta(Value, 20); }
void TConverteProduto::SetRefFabricante(const QString& Value) {
    FRefFabricante = regra::AparaCorta(Value, 20);
}
void TConverteProduto::SetPrincipalFornecedor(const QString& Value) {
    FPrincipalFornecedor = regra::CodigoAparado(Value, 6);
}
void TConverteProduto::SetCodGrupo(const QString& Value) {
    FCodGrupo = FTrim(Value).isEmpty() ? QString() : StrZero(Value.right(3), 3);
}
void TConverteProduto::SetCodSubGrupo(const QString& Value) {
    FCodSubGrupo = Value.isEmpty() ? QString() : StrZero(Value.right(3), 3);
}
void TConverteProduto::SetUnidEntrada(const QString& Value) { FUnidEntrada = regra::Corta(Value, 6); }
void TConverteProduto::SetUnidSaida(const QString& Value) { FUnidSaida = regra::Corta(Value, 6); }
void TConverteProduto::SetCodFamilia(const QString& Value) { FCodFamilia = regra::Corta(Value, 2); }
void TConverteProduto::SetCodTipoProduto(const QString& Value) { FCodTipoProduto = regra::Corta(Value, 2); }
void TConverteProduto::SetDescricaoPreco(const QString& Value) { FDescricaoPreco = regra::Corta(Value, 10); }
void TConverteProduto::SetDescricaoPreco2(const QString& Value) {
    FDescricaoPreco2 = regra::Corta(Value, 10);
}
void TConverteProduto::SetDescricaoPreco3(const QString& Value) {
    FDescricaoPreco3 = regra::Corta(Value, 10);
}
void TConverteProduto::SetDescricaoPreco4(const QString& Value) {
    FDescricaoPreco4 = regra::Corta(Value, 10);
}
void TConverteProduto::SetCodLocal(const QString& Value) { FCodLocal = regra::Corta(Value, 8); }
void TConverteProduto::SetCampoLivre1(const QString& Value) { FCampoLivre1 = regra::AparaCorta(Value, 20); }
void TConverteProduto::SetCampoLivre2(const QString& Value) { FCampoLivre2 = regra::AparaCorta(Value, 20); }
void TConverteProduto::SetCampoLivre3(const QString& Value) { FCampoLivre3 = regra::AparaCorta(Value, 50); }
void TConverteProduto::SetCampoLivre4(const QString& Value) { FCampoLivre4 = regra::AparaCorta(Value, 50); }
void TConverteProduto::SetAtivado(const QString& Value) { FAtivado = regra::Corta(Value, 1); }
void TConverteProduto::SetCodClasFis(const QString& Value) {
    FCodClasFis = FTrim(Value).isEmpty() ? QString() : StrZero(Value, 4);
}
void TConverteProduto::SetCodTribut00(const QString& Value) { FCodTribut00 = regra::CodigoAparado(Value, 3); }
void TConverteProduto::SetEmbalagem(const QString& Value) { FEmbalagem = regra::AparaCorta(Value, 15); }
void TConverteProduto::SetFCodFabric(const QString& Value) {
    FCodFabric = FTrim(Value).isEmpty() ? QString() : regra::Codigo(FTrim(Value), 5);
}
void TConverteProduto::setCodVolume(const QString& Value) { FCodVolume = regra::Corta(Value, 3); }
void TConverteProduto::setTipoEntrega(const QString& Value) { FTipoEntrega = regra::Corta(Value, 1); }
void TConverteProduto::SetCodTribut02(const QString& Value) { FCodTribut02 = regra::CodigoAparado(Value, 3); }
void TConverteProduto::SetCodTribut03(const QString& Value) { FCodTribut03 = regra::CodigoAparado(Value, 3); }
void TConverteProduto::SetCodTributDiversos(const QString& Value) {
    FCodTributDiversos = regra::CodigoAparado(Value, 3);
}
void TConverteProduto::SetCodTribut01(const QString& Value) { FCodTribut01 = regra::CodigoAparado(Value, 3); }
void TConverteProduto::SetCFOPForaUF(const QString& Value) { FCFOPForaUF = regra::Corta(Value, 4); }
void TConverteProduto::SetCFOPDentroUF(const QString& Value) { FCFOPDentroUF = regra::Corta(Value, 4); }

void TConverteProduto::LimpaVariavel() {
    for (
        auto Set :
        {&W::SetCodProd,         &W::SetDescricao,         &W::SetDescricao2,          &W::SetDescricao3,
         &W::SetReferencia,      &W::SetRefFabricante,     &W::SetPrincipalFornecedor, &W::SetCodGrupo,
         &W::SetCodSubGrupo,     &W::SetCodFamilia,        &W::SetCodTipoProduto,      &W::SetDescricaoPreco,
         &W::SetDescricaoPreco2, &W::SetDescricaoPreco3,   &W::SetDescricaoPreco4,     &W::SetCodLocal,
         &W::SetCampoLivre1,     &W::SetCampoLivre2,       &W::SetCampoLivre3,         &W::SetCampoLivre4,
         &W::SetObservacao,      &W::SetControleSerie,     &W::SetCodClasFis,          &W::SetCodTribut00,
         &W::SetDt_Cadastro,     &W::SetEmbalagem,         &W::setFFornec_Ult_Ent1,    &W::SetFCodFabric,
         &W::setCodVolume,       &W::setTipoEntrega,       &W::SetMensagem00,          &W::SetMensagem01,
         &W::SetCodTribut02,     &W::SetCodTribut03,       &W::SetMensagem02,          &W::SetMensagem03,
         &W::SetControleLote,    &W::SetCodTributDiversos, &W::SetMensagemDiversos,    &W::SetSubsTribSaidaR1,
         &W::SetSubsTribSaidaR2, &W::SetSubsTribSaidaR3,   &W::SetSubsTribSaidaR4,     &W::SetSubsTrib,
         &W::SetSubsTribSaida,   &W::SetCodTribut01,       &W::SetCFOPForaUF,          &W::SetCFOPDentroUF,
         &W::SetCodGeneroItem})
        (this->*Set)(QString());
    FFracionado.clear();
    SetUnidEntrada(QStringLiteral("UN"));
    SetUnidSaida(QStringLiteral("UN"));
    SetAtivado(QStringLiteral("S"));
    SetTipoProd(QStringLiteral("R"));
    SetProdBloqueado(QStringLiteral("N"));
    FData_Ult_Ent = FData_Ult_Rea = FData_Ult_Alt = DataVazia();
    for (double W::*Campo : {&W::FSugestao,
                             &W::FPreco,
                             &W::FPreco2,
                             &W::FPreco3,
                             &W::FPreco4,
                             &W::FPreco_Anterior,
                             &W::FPeso,
                             &W::FAliqIcmsReg00,
                             &W::FBaseIcmsReg00,
                             &W::FAliqIcmsPdv,
                             &W::FValorIpi,
                             &W::FAliqIcmsReg02,
                             &W::FAliqIcmsDiversos,
                             &W::FBaseIcmsdiversos,
                             &W::FPercBaseSubsTribSaidaR1,
                             &W::FPercIcmsSubsTribSaidaR1,
                             &W::FPercBaseSubsTribSaidaR2,
                             &W::FPercIcmsSubsTribSaidaR2,
                             &W::FPercBaseSubsTribSaidaR3,
                             &W::FPercIcmsSubsTribSaidaR3,
                             &W::FPercBaseSubsTribSaidaR4,
                             &W::FPercIcmsSubsTribSaidaR4,
                             &W::FQuant_Ult_Ent1,
                             &W::FPrecoPromo,
                             &W::FAliqIpi,
                             &W::FAliqIss,
                             &W::FLucro,
                             &W::Flucro2,
                             &W::FLucro3,
                             &W::FEstMinimo,
                             &W::FEstMaximo,
                             &W::FAliqIcmsReg01,
                             &W::FBaseIcmsReg01,
                             &W::FAliqIcmsReg03,
                             &W::Flucrosubstrib,
                             &W::FPercBaseSubsTribSaida,
                             &W::FPercIcmsSubsTribSaida,
                             &W::FComissao,
                             &W::FLucro4,
                             &W::FBaseIcmsReg02,
                             &W::FBaseIcmsReg03,
                             &W::FPercIva,
                             &W::FFatorConversao})
        this->*Campo = 0;
    FGRADE = FDiasEstMinimo = FDiasEstMaximo = 0;
}

void TConverteProduto::PreparaDatas(bool Atualizacao) {
    const auto Texto = [&](double Data) {
        return !Atualizacao && Data == DataVazia() ? QString() : TextoData(Data);
    };
    FTextoDt_Cadastro = TextoCadastro(FDt_Cadastro);
    FTextoData_Ult_Ent = Texto(FData_Ult_Ent);
    FTextoData_Ult_Rea = Texto(FData_Ult_Rea);
    FTextoData_Ult_Alt = Texto(FData_Ult_Alt);
}

bool TConverteProduto::ExecutaSql() {
    PreparaDatas(false);
    FInsercao->Executa(*this);
    LimpaVariavel();
    return true;
}

bool TConverteProduto::AtualizaProduto() {
    PreparaDatas(true);
    FAtualizacao->Executa(*this);
    LimpaVariavel();
    return true;
}

void TConverteProduto::LimpaTabela() { PEsvaziaTabela(QStringLiteral("PRODUTO")); }

bool TConverteProduto::AtualizaProdutoPreco() {
    FAtualizacaoPreco->Executa(*this);
    LimpaVariavel();
    return true;
}

void TConverteProduto::AtivaControleSerie(const QString& Status) {
    FStatusSerie = Status.left(1);
    FControleSerieParafat->Executa(*this);
    QAuxiliar->Close();
    QAuxiliar->SetSQL(QStringLiteral("Commit;"));
    QAuxiliar->Execute();
}

void TConverteProduto::GravaRelPrFo(const QString& sCodProduto, const QString& sPrincipalFornec,
                                    const QString& scodprodfornec) {
    if (sPrincipalFornec.isEmpty()) return;
    FRelPrFo->Executa(RelPrFo{sCodProduto, sPrincipalFornec, scodprodfornec});
}

void TConverteProduto::GravaInventa(const QString&, double sPrecoCusto) {
    if (!(sPrecoCusto > 0)) return;
    FInventa->Executa(Inventa{TextoData(platform::Today()), FCodProd, sPrecoCusto});
}

QStringList TConverteProduto::ColunasGravadas() { return NomesDasColunas(Tabela::ColunasDaInsercao()); }
