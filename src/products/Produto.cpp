/*
 * Builds product rows in fields and sends them to PRODUTO, along with the supplier link, the
 * inventory entry and the serial-control setting kept in other tables. The caller fills the
 * fields, then asks for an insert, a full update or a price update, and each of these clears the
 * fields once its statement has run. One column table drives the insert, the full update, the
 * reset and the lists of source and checked columns. The price update has a column list of its
 * own, so a change to the table does not reach it.
 */
#include "products/Produto.h"

#include <QLatin1String>
#include <vector>

#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "toolkit/ColunaDeclarada.h"
#include "toolkit/RegistroDestino.h"
#include "valores/RegrasValor.h"

using W = TConverteProduto;
using C = Colunas<TConverteProduto>;

// The values of one RELPRFO row. GravaRelPrFo fills them by position and all three are texts, so
// swapping two members would still compile and store them in the wrong columns.
struct TConverteProduto::RelPrFo {
    QString Produto;
    QString Fornecedor;
    QString CodProdFornec;
};

// The values of one INVENTA row that vary; the other columns are fixed in the constructor. Data is
// already in the statement's text form, and GravaInventa fills the members by position.
struct TConverteProduto::Inventa {
    QString Data;
    QString CodProd;
    double PrecoCusto = 0;
};

namespace {

// The statement's date form: dd.mm.yyyy, which the destination reads day first whatever the machine's
// date settings; the time of day is dropped.
QString TextoData(double Data) { return platform::FormatDate(QStringLiteral("dd.mm.yyyy"), Data); }

// A registration date as the statement receives it. A text that reads as a date in the writer's
// day/month/year form (with the machine's date separator) is handed over in the dd.mm.yyyy form: the
// destination reads a slash or dash form month first and would store another day. Any other text goes
// as it stands, for the destination to read or refuse. The form is the writer's own: the process's
// date settings are read, never changed.
QString TextoCadastro(const QString& Texto) {
    if (Texto.isEmpty()) return Texto;
    platform::FormatSettings diaMesAno = platform::Formats();
    diaMesAno.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    try {
        // With "/" as the machine's separator, "05/03/2020" is read as 5 March and leaves as
        // "05.03.2020".
        return TextoData(platform::StrToDate(Texto, diaMesAno));
    } catch (const platform::ConvertError&) {
        return Texto;
    }
}

}  // namespace

// The destination rows of the writer's statements.
struct TConverteProduto::Tabela {
    // Every PRODUTO column, in the insert's order: the update takes every one marked for it and the
    // product's code as its key.
    static const std::vector<ColunaDeclarada<W>>& Declaracao();
};

// Ties each destination column to the field it is read from and, for texts, to the setter that
// shapes its value. Numeric and date columns name no setter, so a length or padding rule can be
// attached only to texts. One source column may serve two destination columns: CODGRUP stands
// behind both group codes and CODUNID behind both units.
const std::vector<ColunaDeclarada<W>>& TConverteProduto::Tabela::Declaracao() {
    using D = Declara<W>;
    // Built on the first call and shared by every writer afterwards, so nothing that belongs to
    // one writer may go into it; member pointers are fine, values of a row are not.
    static const std::vector<ColunaDeclarada<W>> colunas = {
        // The key is checked too: a code cut to six is listed, never changed in silence.
        D::Texto("CODPROD", &W::FCodProd, &W::SetCodProd).SoNaInsercao().De("CODPROD").Verificada(),
        D::Texto("TIPOPROD", &W::FTipoProd, &W::SetTipoProd).Inicial("R").Constante("R"),
        D::Texto("ATIVO", &W::FAtivado, &W::SetAtivado).Inicial("S").Constante("S"),
        D::Texto("PRODBLOQUEADO", &W::FProdBloqueado, &W::SetProdBloqueado).Inicial("N").Constante("N"),
        D::Texto("CONTROLESERIE", &W::FControleSerie, &W::SetControleSerie),
        D::Texto("DESCRICAO", &W::FDescricao, &W::SetDescricao).De("DESCPROD").Verificada().UmaLinha(),
        D::Texto("REFERENCIA", &W::FReferencia, &W::SetReferencia).De("CODBARPROD").Verificada(),
        D::Texto("REFFABRICANTE", &W::FRefFabricante, &W::SetRefFabricante).De("REFPROD").Verificada(),
        D::Texto("DESCRICAO2", &W::FDescricao2, &W::SetDescricao2),
        D::Texto("DESCRICAO3", &W::FDescricao3, &W::SetDescricao3),
        D::Texto("FORNEC_ULT_ENT1", &W::FFornec_Ult_Ent1, &W::setFFornec_Ult_Ent1),
        D::Texto("CODGRUPO", &W::FCodGrupo, &W::SetCodGrupo).FeitaDe({"CODGRUP"}),
        D::Texto("CODSUBGRUPO", &W::FCodSubGrupo, &W::SetCodSubGrupo).FeitaDe({"CODGRUP"}),
        D::Texto("PRINCIPALFORNEC", &W::FPrincipalFornecedor, &W::SetPrincipalFornecedor),
        D::Texto("EMBALAGEM", &W::FEmbalagem, &W::SetEmbalagem),
        D::Texto("CODFABRIC", &W::FCodFabric, &W::SetFCodFabric).FeitaDe({"CODMARCA"}),
        D::Texto("OBSERVACAO", &W::FObservacao, &W::SetObservacao),
        D::Texto("CODLOCAL", &W::FCodLocal, &W::SetCodLocal),
        D::Texto("CODCLASFIS", &W::FCodClasFis, &W::SetCodClasFis).FeitaDe({"CODFISC"}),
        D::Numero("ALIQICMSREG00", &W::FAliqIcmsReg00),
        D::Numero("BASEICMSREG00", &W::FBaseIcmsReg00),
        D::Numero("BASEICMSREG02", &W::FBaseIcmsReg02),
        D::Texto("CODTRIBUT00", &W::FCodTribut00, &W::SetCodTribut00).Constante("041"),
        D::Texto("CODTRIBUT01", &W::FCodTribut01, &W::SetCodTribut01),
        D::Numero("ALIQICMSPDV", &W::FAliqIcmsPdv),
        D::Texto("SUBSTRIB", &W::FSubsTrib, &W::SetSubsTrib),
        D::Numero("AliqIpi", &W::FAliqIpi),
        D::Numero("AliqISS", &W::FAliqIss).SoNaInsercao(),
        D::Numero("PESO", &W::FPeso),
        D::Texto("UNIDADEENT", &W::FUnidEntrada, &W::SetUnidEntrada).Inicial("UN").De("CODUNID").Verificada(),
        D::Texto("UNIDADESAIDA", &W::FUnidSaida, &W::SetUnidSaida).Inicial("UN").FeitaDe({"CODUNID"}),
        D::Texto("CodFamilia", &W::FCodFamilia, &W::SetCodFamilia),
        D::Texto("CodTipoProduto", &W::FCodTipoProduto, &W::SetCodTipoProduto).Constante("00"),
        D::Texto("CodVolume", &W::FCodVolume, &W::setCodVolume),
        D::Texto("TipoEntrega", &W::FTipoEntrega, &W::setTipoEntrega),
        D::Texto("CodGeneroItem", &W::FCodGeneroItem, &W::SetCodGeneroItem),
        D::Numero("SUGESTAO", &W::FSugestao),
        D::Numero("PRECO", &W::FPreco).FeitaDe({"PRECOBASEPROD"}),
        D::Texto("DESCRICAOPRECO", &W::FDescricaoPreco, &W::SetDescricaoPreco),
        D::Numero("PRECO2", &W::FPreco2).FeitaDe({"PRECOATACADO"}),
        D::Texto("DESCRICAOPRECO2", &W::FDescricaoPreco2, &W::SetDescricaoPreco2),
        D::Numero("PRECO3", &W::FPreco3),
        D::Texto("DESCRICAOPRECO3", &W::FDescricaoPreco3, &W::SetDescricaoPreco3),
        D::Numero("PRECO4", &W::FPreco4),
        D::Texto("DESCRICAOPRECO4", &W::FDescricaoPreco4, &W::SetDescricaoPreco4),
        D::Numero("PRECO_ANTERIOR", &W::FPreco_Anterior),
        D::Numero("Pr_Ult_Ent1", &W::FPrUltEnt1).Mantida(),
        D::Numero("Lucro", &W::FLucro),
        D::Numero("Lucro2", &W::Flucro2),
        D::Numero("Lucro3", &W::FLucro3),
        D::Numero("Lucro4", &W::FLucro4),
        D::Numero("EstMinimo", &W::FEstMinimo),
        D::Numero("EstMaximo", &W::FEstMaximo),
        D::Numero("Comissao", &W::FComissao),
        D::Numero("Perc_Iva", &W::FPercIva),
        D::Numero("FatorConversao", &W::FFatorConversao),
        D::Texto("MultDivide", &W::FMultiplicaDivide, &W::setMultiplicaDivide).Mantida(),
        D::Numero("ValorIpi", &W::FValorIpi),
        D::Numero("PrecoPromo", &W::FPrecoPromo),
        // The dates, each in the insert only while it holds a date; the update assigns the registration
        // date NULL while it is empty and the other three always.
        D::Data("DT_CADASTRO", &W::FTextoDt_Cadastro),
        D::Data("Data_Ult_Ent1", &W::FTextoData_Ult_Ent).SempreNaAtualizacao(),
        D::Data("Data_Ult_Reajuste", &W::FTextoData_Ult_Rea).SempreNaAtualizacao(),
        D::Data("Data_Ult_Alteracao", &W::FTextoData_Ult_Alt).SempreNaAtualizacao(),
        D::Texto("Fracionado", &W::FFracionado, &W::SetFracionado),
        D::Texto("CAMPOLIVRE1", &W::FCampoLivre1, &W::SetCampoLivre1),
        D::Texto("CAMPOLIVRE2", &W::FCampoLivre2, &W::SetCampoLivre2),
        D::Texto("CAMPOLIVRE3", &W::FCampoLivre3, &W::SetCampoLivre3),
        D::Texto("CAMPOLIVRE4", &W::FCampoLivre4, &W::SetCampoLivre4),
        D::Texto("mensagem00", &W::FMensagem00, &W::SetMensagem00),
        D::Numero("aliqicmsreg01", &W::FAliqIcmsReg01),
        D::Numero("BaseIcmsReg01", &W::FBaseIcmsReg01),
        D::Texto("mensagem01", &W::FMensagem01, &W::SetMensagem01),
        D::Numero("aliqicmsreg02", &W::FAliqIcmsReg02),
        D::Texto("CODTRIBUT02", &W::FCodTribut02, &W::SetCodTribut02),
        D::Texto("mensagem02", &W::FMensagem02, &W::SetMensagem02),
        D::Numero("aliqicmsreg03", &W::FAliqIcmsReg03),
        D::Numero("BaseIcmsReg03", &W::FBaseIcmsReg03),
        D::Texto("CODTRIBUT03", &W::FCodTribut03, &W::SetCodTribut03),
        D::Texto("mensagem03", &W::FMensagem03, &W::SetMensagem03),
        D::Numero("AliqIcmsDiversos", &W::FAliqIcmsDiversos),
        D::Numero("BaseIcmsdiversos", &W::FBaseIcmsdiversos),
        D::Texto("CodTributDiversos", &W::FCodTributDiversos, &W::SetCodTributDiversos),
        D::Texto("MensagemDiversos", &W::FMensagemDiversos, &W::SetMensagemDiversos),
        D::Numero("lucrosubstrib", &W::Flucrosubstrib),
        D::Texto("substribsaida", &W::FSubsTribSaida, &W::SetSubsTribSaida),
        D::Numero("PERCPERDA", &W::FPercPerda).Mantida(),
        D::Numero("percbasesubstribsaida", &W::FPercBaseSubsTribSaida),
        D::Numero("PercIcmsSubsTribSaida", &W::FPercIcmsSubsTribSaida),
        D::Texto("substribsaidaR1", &W::FSubsTribSaidaR1, &W::SetSubsTribSaidaR1),
        D::Numero("percbasesubstribsaidaR1", &W::FPercBaseSubsTribSaidaR1),
        D::Numero("PercIcmsSubsTribSaidaR1", &W::FPercIcmsSubsTribSaidaR1),
        D::Texto("substribsaidaR2", &W::FSubsTribSaidaR2, &W::SetSubsTribSaidaR2),
        D::Numero("percbasesubstribsaidaR2", &W::FPercBaseSubsTribSaidaR2),
        D::Numero("PercIcmsSubsTribSaidaR2", &W::FPercIcmsSubsTribSaidaR2),
        D::Texto("substribsaidaR3", &W::FSubsTribSaidaR3, &W::SetSubsTribSaidaR3),
        D::Numero("percbasesubstribsaidaR3", &W::FPercBaseSubsTribSaidaR3),
        D::Numero("PercIcmsSubsTribSaidaR3", &W::FPercIcmsSubsTribSaidaR3),
        D::Texto("substribsaidaR4", &W::FSubsTribSaidaR4, &W::SetSubsTribSaidaR4),
        D::Numero("percbasesubstribsaidaR4", &W::FPercBaseSubsTribSaidaR4),
        D::Texto("ControleLote", &W::FControleLote, &W::SetControleLote),
        D::Numero("PercIcmsSubsTribSaidaR4", &W::FPercIcmsSubsTribSaidaR4),
        D::Numero("Quant_Ult_Ent1", &W::FQuant_Ult_Ent1),
        D::Texto("CFOPFORAUF", &W::FCFOPForaUF, &W::SetCFOPForaUF),
        D::Texto("CFOPDENTROUF", &W::FCFOPDentroUF, &W::SetCFOPDentroUF),
        D::Inteiro("DIASESTMINIMO", &W::FDiasEstMinimo),
        D::Inteiro("DIASESTMAXIMO", &W::FDiasEstMaximo),
        D::Inteiro("grade", &W::FGRADE).SoNaInsercao(),
    };
    return colunas;
}

// Sets up six statements on the one borrowed connection: the PRODUTO insert, its two updates, and
// one each for PARAFAT, RELPRFO and INVENTA. Those given no command are inserts. The price update
// lists eight columns and the key, so the product's other columns stay out of it. The PARAFAT
// update names no key column: it sets the value for the table, not for a product. The Fixo texts
// carry their double quotes inside the string, so a changed value needs them too.
TConverteProduto::TConverteProduto(db::Connection& cBanco)
    : TConversao(cBanco),
      FInsercao(std::make_unique<TRegistroDestino<W>>(cBanco, QStringLiteral("PRODUTO"),
                                                      ColunasDoComando(Tabela::Declaracao(), NaInsercao))),
      FAtualizacao(std::make_unique<TRegistroDestino<W>>(
          cBanco, QStringLiteral("PRODUTO"), ColunasDaAtualizacao(), ComandoDestino::Atualizacao)),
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
    // Gives the first product the same starting values that later ones get from the reset after
    // each statement.
    LimpaVariavel();
}

// Defined here, where RelPrFo, Inventa and TRegistroDestino are complete, so that the owned
// statements can be deleted.
TConverteProduto::~TConverteProduto() = default;

// The date that stands for "no date" in the three numeric date fields. PreparaDatas recognises it
// by exact equality, so a field without a date must hold this very value, and a real 1 January
// 1900 cannot be told from an empty one.
double TConverteProduto::DataVazia() {
    // Encoded, not read from "01/01/1900": reading it would follow the machine's date separator.
    static const double Data = platform::EncodeDate(1900, 1, 1);
    return Data;
}

// The form in which a product code is stored, limited to six characters. SetCodProd uses it as
// well, so a code obtained here matches the one in the PRODUTO row; use it for codes that other
// tables must share with that row.
QString TConverteProduto::CodigoDestino(const QString& Value) { return regra::Codigo(FTrim(Value), 6); }
void TConverteProduto::SetCodProd(const QString& Value) { FCodProd = CodigoDestino(Value); }
// The main description goes through a different helper from the two that follow, though all three
// have a limit of 50.
void TConverteProduto::SetDescricao(const QString& Value) { FDescricao = regra::CortaApara(Value, 50); }
void TConverteProduto::SetDescricao2(const QString& Value) { FDescricao2 = regra::Corta(Value, 50); }
void TConverteProduto::SetDescricao3(const QString& Value) { FDescricao3 = regra::Corta(Value, 50); }
void TConverteProduto::SetReferencia(const QString& Value) { FReferencia = regra::Corta(Value, 20); }
// Has the same limit of 20 as REFERENCIA but goes through another helper, so one text given to
// both may be stored differently.
void TConverteProduto::SetRefFabricante(const QString& Value) {
    FRefFabricante = regra::AparaCorta(Value, 20);
}
void TConverteProduto::SetPrincipalFornecedor(const QString& Value) {
    FPrincipalFornecedor = regra::CodigoAparado(Value, 6);
}
// Keeps the last three characters, filled with zeros: "12045" gives "045" and "7" gives "007". A
// blank text gives an empty code instead of zeros, so a product without a group does not end up in
// a group "000".
void TConverteProduto::SetCodGrupo(const QString& Value) {
    FCodGrupo = FTrim(Value).isEmpty() ? QString() : StrZero(Value.right(3), 3);
}
// Takes the last three characters just as the group does. Neither setter splits a combined code,
// so the caller must pass each one the text that ends in its own part: given "012345" to both,
// group and subgroup would each become "345".
void TConverteProduto::SetCodSubGrupo(const QString& Value) {
    FCodSubGrupo = Value.isEmpty() ? QString() : StrZero(Value.right(3), 3);
}
// Both units share the limit of 6 and start as "UN", so a product whose unit is never set is still
// written with one.
void TConverteProduto::SetUnidEntrada(const QString& Value) { FUnidEntrada = regra::Corta(Value, 6); }
void TConverteProduto::SetUnidSaida(const QString& Value) { FUnidSaida = regra::Corta(Value, 6); }
void TConverteProduto::SetCodFamilia(const QString& Value) { FCodFamilia = regra::Corta(Value, 2); }
void TConverteProduto::SetCodTipoProduto(const QString& Value) { FCodTipoProduto = regra::Corta(Value, 2); }
// The four price labels share a limit of 10 characters; they are independent of the prices they
// stand beside, and setting one changes no price.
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
// Free fields 1 and 2 hold 20 characters, 3 and 4 hold 50, so a longer text has to go to one of
// the last two.
void TConverteProduto::SetCampoLivre1(const QString& Value) { FCampoLivre1 = regra::AparaCorta(Value, 20); }
void TConverteProduto::SetCampoLivre2(const QString& Value) { FCampoLivre2 = regra::AparaCorta(Value, 20); }
void TConverteProduto::SetCampoLivre3(const QString& Value) { FCampoLivre3 = regra::AparaCorta(Value, 50); }
void TConverteProduto::SetCampoLivre4(const QString& Value) { FCampoLivre4 = regra::AparaCorta(Value, 50); }
void TConverteProduto::SetAtivado(const QString& Value) { FAtivado = regra::Corta(Value, 1); }
// Fills with zeros to four, so "12" becomes "0012". A blank text is caught first and leaves the
// code empty; filled, it would look like a real classification.
void TConverteProduto::SetCodClasFis(const QString& Value) {
    FCodClasFis = FTrim(Value).isEmpty() ? QString() : StrZero(Value, 4);
}
// The five tax-situation codes, this one and those for 01, 02, 03 and Diversos, follow the same
// rule with a width of 3; a change to one normally belongs in all of them.
void TConverteProduto::SetCodTribut00(const QString& Value) { FCodTribut00 = regra::CodigoAparado(Value, 3); }
void TConverteProduto::SetEmbalagem(const QString& Value) { FEmbalagem = regra::AparaCorta(Value, 15); }
// A blank text empties the code before the width of 5 is applied, so a missing manufacturer is not
// turned into a code. Surrounding spaces are removed first and do not count towards the width.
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

// Returns the writer to its starting state between products, so that a value set for one is not
// written for the next.
void TConverteProduto::LimpaVariavel() {
    Reinicia(*this, Tabela::Declaracao());
    // The column table knows the dates only by their statement texts. The values those texts are
    // made from are reset here by hand; otherwise PreparaDatas would rebuild the previous
    // product's dates for the next one. A new date field needs its reset here too.
    SetDt_Cadastro(QString());
    FData_Ult_Ent = FData_Ult_Rea = FData_Ult_Alt = DataVazia();
}

// Turns the date fields into the texts the statements read, so it must run after the last date is
// set and before Executa. The flag matters because an empty text leaves a column out of the
// insert, while the update assigns the three numeric dates whatever they hold.
void TConverteProduto::PreparaDatas(bool Atualizacao) {
    // For a date still at DataVazia the insert gets an empty text and the update gets
    // "01.01.1900". Any other date takes the dd.mm.yyyy form in both.
    const auto Texto = [&](double Data) {
        return !Atualizacao && Data == DataVazia() ? QString() : TextoData(Data);
    };
    // The registration date is kept as text and ignores the flag: empty stays empty for either
    // statement.
    FTextoDt_Cadastro = TextoCadastro(FDt_Cadastro);
    FTextoData_Ult_Ent = Texto(FData_Ult_Ent);
    FTextoData_Ult_Rea = Texto(FData_Ult_Rea);
    FTextoData_Ult_Alt = Texto(FData_Ult_Alt);
}

// Inserts the product and clears the writer for the next one. If the insert throws, the reset is
// not reached and the fields still hold the failed product, which lets a caller report it; a
// caller that goes on to another product must then replace those values itself.
bool TConverteProduto::ExecutaSql() {
    PreparaDatas(false);
    FInsercao->Executa(*this);
    LimpaVariavel();
    return true;
}

// Updates the product whose code is in FCodProd, so the code must be set first. The statement
// sends what the fields hold now: a column it covers that was not set since the last reset goes
// out as the reset left it, over the stored value. The fields are cleared only if the statement
// succeeds.
bool TConverteProduto::AtualizaProduto() {
    PreparaDatas(true);
    FAtualizacao->Executa(*this);
    LimpaVariavel();
    return true;
}

// Uses the same helper as TConverteCompProd::LimpaTabela, so it is a commit point too: work
// pending on the connection is made permanent with it.
void TConverteProduto::LimpaTabela() { PEsvaziaTabela(QStringLiteral("PRODUTO")); }

// Sends the two references, the group, the main supplier and the four prices for the code in
// FCodProd. It carries no dates, so PreparaDatas is not needed. All eight columns are written, so
// set the references, group and supplier even when only a price changed. The reset afterwards also
// drops fields this statement did not send.
bool TConverteProduto::AtualizaProdutoPreco() {
    FAtualizacaoPreco->Executa(*this);
    LimpaVariavel();
    return true;
}

void TConverteProduto::AtivaControleSerie(const QString& Status) {
    // The statement reads its value from this field, so it is filled just before the call. The
    // field is not in the column table and the reset does not cover it. Only the first character
    // is kept: "Sim" gives "S", and an empty status gives an empty text.
    FStatusSerie = Status.left(1);
    FControleSerieParafat->Executa(*this);
    // The auxiliary query is closed before it takes new SQL. The commit makes the setting
    // permanent at once, together with anything else pending in the same transaction, so do not
    // call this in the middle of work that may have to be rolled back.
    QAuxiliar->Close();
    QAuxiliar->SetSQL(QStringLiteral("Commit;"));
    QAuxiliar->Execute();
}

// Links a product to its main supplier. Without a supplier code no row is written. The codes go as
// given, without the setters' shaping, so the caller must pass them in the form the destination
// holds; CodigoDestino gives it for the product. No field is read or changed, so it can be called
// before or after the product's own insert.
void TConverteProduto::GravaRelPrFo(const QString& sCodProduto, const QString& sPrincipalFornec,
                                    const QString& scodprodfornec) {
    if (sPrincipalFornec.isEmpty()) return;
    FRelPrFo->Executa(RelPrFo{sCodProduto, sPrincipalFornec, scodprodfornec});
}

// The first parameter is ignored: the row takes its product code from FCodProd. The code must
// therefore still be in the writer, and a call made after ExecutaSql or an update has cleared the
// fields would need it set again.
void TConverteProduto::GravaInventa(const QString&, double sPrecoCusto) {
    // Written as a negated test so that a cost that is not a number is turned away along with zero
    // and negative ones.
    if (!(sPrecoCusto > 0)) return;
    // The row is dated with the day of the run, not with a date of the product, so runs on
    // different days give different inventory dates.
    FInventa->Executa(Inventa{TextoData(platform::Today()), FCodProd, sPrecoCusto});
}

// Picks from the same table with the same choice as the insert built in the constructor, so the
// names follow that statement when a column changes.
QStringList TConverteProduto::ColunasGravadas() {
    return NomesDasColunas(ColunasDoComando(Tabela::Declaracao(), NaInsercao));
}

// CODPROD is declared for the insert only, so it is missing from the columns picked here and is
// added at the end as the key that ties the update to one product. The constructor calls this
// while its members are still being set up, so it must not come to depend on the writer's fields.
std::vector<CampoDestino<W>> TConverteProduto::ColunasDaAtualizacao() {
    std::vector<CampoDestino<W>> colunas = ColunasDoComando(Tabela::Declaracao(), NaAtualizacao);
    colunas.push_back(C::Chave("CODPROD", &W::FCodProd));
    return colunas;
}

// The leading "::" selects the free function; without it the name would mean this method itself.
// The two methods below need it for the same reason.
QStringList TConverteProduto::ColunasDeOrigem() { return ::ColunasDeOrigem(Tabela::Declaracao()); }

// The table name is passed along because the column declarations do not hold it.
std::vector<ColunaVerificada> TConverteProduto::ColunasVerificadas() {
    return ::ColunasVerificadas(QStringLiteral("PRODUTO"), Tabela::Declaracao());
}

// Fills the writer from one source row: Campo receives a source column's name and returns its
// text. It only sets fields, so ExecutaSql or AtualizaProduto must still follow, and values worked
// out by the caller have to be in place before that call.
void TConverteProduto::DefineDaOrigem(const std::function<QString(const QString&)>& Campo) {
    ::DefineDaOrigem(*this, Tabela::Declaracao(), Campo);
}
