#pragma once
// TConverteProduto: the record writer of one PRODUTO row, and the small writes around a product.
//
// One writer holds one product at a time. Most setters clean the value as it is assigned (trim, cut
// to the column's width, zero-fill a code), so the statements copy the fields as they stand. The
// insert, the update and the price update reset the fields afterwards (LimpaVariavel); a statement the
// destination rejects raises before that, and the fields keep the rejected product.
//
// Dates reach the destination as the day they name whatever the machine's settings: a day count as
// dd.mm.yyyy text, and a registration date written day/month/year (with the machine's date separator)
// likewise. No writer changes the process's date settings.
//
// The statements run on the borrowed destination connection (which must outlive the writer), in its
// default transaction; each shape of a statement is prepared once for the writer's life. Nothing here
// catches an error.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/classConversao.h"

template <class W>
class TRegistroDestino;
template <class W>
struct CampoDestino;
struct ColunaVerificada;

class TConverteProduto : public TConversao {
public:
    // The destination columns its insert names, as the destination names them.
    static QStringList ColunasGravadas();
    // The origin columns a product is made from, and the columns the run's report checks for a cut;
    // both from the writer's one declaration of its columns.
    static QStringList ColunasDeOrigem();
    static std::vector<ColunaVerificada> ColunasVerificadas();
    // Sets every column read from the origin as it stands (through its setter) and every column the
    // conversion gives a constant; `Campo` reads an origin column of the current row.
    void DefineDaOrigem(const std::function<QString(const QString&)>& Campo);
    explicit TConverteProduto(db::Connection& cBanco);
    ~TConverteProduto() override;

    // 1 January 1900 at midnight: a date field holding exactly this has no date.
    static double DataVazia();

    double Data_Ult_Ent() const { return FData_Ult_Ent; }
    void SetData_Ult_Ent(double Value) { FData_Ult_Ent = Value; }
    double Data_Ult_Rea() const { return FData_Ult_Rea; }
    void SetData_Ult_Rea(double Value) { FData_Ult_Rea = Value; }
    double Data_Ult_Alteracao() const { return FData_Ult_Alt; }
    void SetData_Ult_Alteracao(double Value) { FData_Ult_Alt = Value; }
    QString CodProd() const { return FCodProd; }
    void SetCodProd(const QString& Value);
    // The product code an origin code becomes (SetCodProd's rule): the key of PRODUTO.
    static QString CodigoDestino(const QString& Value);
    QString Descricao() const { return FDescricao; }
    void SetDescricao(const QString& Value);
    QString Descricao2() const { return FDescricao2; }
    void SetDescricao2(const QString& Value);
    QString Descricao3() const { return FDescricao3; }
    void SetDescricao3(const QString& Value);
    QString Referencia() const { return FReferencia; }
    void SetReferencia(const QString& Value);
    QString RefFabricante() const { return FRefFabricante; }
    void SetRefFabricante(const QString& Value);
    QString PrincipalFornecedor() const { return FPrincipalFornecedor; }
    void SetPrincipalFornecedor(const QString& Value);
    QString CodGrupo() const { return FCodGrupo; }
    void SetCodGrupo(const QString& Value);
    QString CodSubGrupo() const { return FCodSubGrupo; }
    void SetCodSubGrupo(const QString& Value);
    QString UnidEntrada() const { return FUnidEntrada; }
    void SetUnidEntrada(const QString& Value);
    QString UnidSaida() const { return FUnidSaida; }
    void SetUnidSaida(const QString& Value);
    QString CodFamilia() const { return FCodFamilia; }
    void SetCodFamilia(const QString& Value);
    QString CodTipoProduto() const { return FCodTipoProduto; }
    void SetCodTipoProduto(const QString& Value);
    QString DescricaoPreco() const { return FDescricaoPreco; }
    void SetDescricaoPreco(const QString& Value);
    QString DescricaoPreco2() const { return FDescricaoPreco2; }
    void SetDescricaoPreco2(const QString& Value);
    QString DescricaoPreco3() const { return FDescricaoPreco3; }
    void SetDescricaoPreco3(const QString& Value);
    QString DescricaoPreco4() const { return FDescricaoPreco4; }
    void SetDescricaoPreco4(const QString& Value);
    QString CodLocal() const { return FCodLocal; }
    void SetCodLocal(const QString& Value);
    QString CampoLivre1() const { return FCampoLivre1; }
    void SetCampoLivre1(const QString& Value);
    QString CampoLivre2() const { return FCampoLivre2; }
    void SetCampoLivre2(const QString& Value);
    QString CampoLivre3() const { return FCampoLivre3; }
    void SetCampoLivre3(const QString& Value);
    QString CampoLivre4() const { return FCampoLivre4; }
    void SetCampoLivre4(const QString& Value);
    QString Observacao() const { return FObservacao; }
    void SetObservacao(const QString& Value) { FObservacao = Value; }
    QString ControleSerie() const { return FControleSerie; }
    void SetControleSerie(const QString& Value) { FControleSerie = Value; }
    QString Ativado() const { return FAtivado; }
    void SetAtivado(const QString& Value);
    QString TipoProd() const { return FTipoProd; }
    void SetTipoProd(const QString& Value) { FTipoProd = Value; }
    QString ProdBloqueado() const { return FProdBloqueado; }
    void SetProdBloqueado(const QString& Value) { FProdBloqueado = Value; }
    QString CodClasFis() const { return FCodClasFis; }
    void SetCodClasFis(const QString& Value);
    QString CodTribut00() const { return FCodTribut00; }
    void SetCodTribut00(const QString& Value);
    QString Dt_Cadastro() const { return FDt_Cadastro; }
    void SetDt_Cadastro(const QString& Value) { FDt_Cadastro = Value; }
    QString Embalagem() const { return FEmbalagem; }
    void SetEmbalagem(const QString& Value);
    QString Fornec_Ult_Ent1() const { return FFornec_Ult_Ent1; }
    void setFFornec_Ult_Ent1(const QString& Value) { FFornec_Ult_Ent1 = Value; }
    QString CodFabric() const { return FCodFabric; }
    void SetFCodFabric(const QString& Value);
    QString CodVolume() const { return FCodVolume; }
    void setCodVolume(const QString& Value);
    QString TipoEntrega() const { return FTipoEntrega; }
    void setTipoEntrega(const QString& Value);
    QString Mensagem00() const { return FMensagem00; }
    void SetMensagem00(const QString& Value) { FMensagem00 = Value; }
    QString Mensagem01() const { return FMensagem01; }
    void SetMensagem01(const QString& Value) { FMensagem01 = Value; }
    QString CodTribut02() const { return FCodTribut02; }
    void SetCodTribut02(const QString& Value);
    QString CodTribut03() const { return FCodTribut03; }
    void SetCodTribut03(const QString& Value);
    QString Mensagem02() const { return FMensagem02; }
    void SetMensagem02(const QString& Value) { FMensagem02 = Value; }
    QString Mensagem03() const { return FMensagem03; }
    void SetMensagem03(const QString& Value) { FMensagem03 = Value; }
    QString ControleLote() const { return FControleLote; }
    void SetControleLote(const QString& Value) { FControleLote = Value; }
    QString CodTributDiversos() const { return FCodTributDiversos; }
    void SetCodTributDiversos(const QString& Value);
    QString MensagemDiversos() const { return FMensagemDiversos; }
    void SetMensagemDiversos(const QString& Value) { FMensagemDiversos = Value; }
    QString SubsTribSaidaR1() const { return FSubsTribSaidaR1; }
    void SetSubsTribSaidaR1(const QString& Value) { FSubsTribSaidaR1 = Value; }
    QString SubsTribSaidaR2() const { return FSubsTribSaidaR2; }
    void SetSubsTribSaidaR2(const QString& Value) { FSubsTribSaidaR2 = Value; }
    QString SubsTribSaidaR3() const { return FSubsTribSaidaR3; }
    void SetSubsTribSaidaR3(const QString& Value) { FSubsTribSaidaR3 = Value; }
    QString SubsTribSaidaR4() const { return FSubsTribSaidaR4; }
    void SetSubsTribSaidaR4(const QString& Value) { FSubsTribSaidaR4 = Value; }
    double Sugestao() const { return FSugestao; }
    void SetSugestao(double Value) { FSugestao = Value; }
    double Preco() const { return FPreco; }
    void SetPreco(double Value) { FPreco = Value; }
    double Preco2() const { return FPreco2; }
    void SetPreco2(double Value) { FPreco2 = Value; }
    double Preco3() const { return FPreco3; }
    void SetPreco3(double Value) { FPreco3 = Value; }
    double Preco4() const { return FPreco4; }
    void SetPreco4(double Value) { FPreco4 = Value; }
    double Preco_Anterior() const { return FPreco_Anterior; }
    void SetPrecoAnterior(double Value) { FPreco_Anterior = Value; }
    double Peso() const { return FPeso; }
    void SetPeso(double Value) { FPeso = Value; }
    double AliqIcmsReg00() const { return FAliqIcmsReg00; }
    void SetAliqIcmsReg00(double Value) { FAliqIcmsReg00 = Value; }
    double BaseIcmsReg00() const { return FBaseIcmsReg00; }
    void SetBaseicmsReg00(double Value) { FBaseIcmsReg00 = Value; }
    double AliqIcmsPdv() const { return FAliqIcmsPdv; }
    void SetAliqIcmsPdv(double Value) { FAliqIcmsPdv = Value; }
    double ValorIpi() const { return FValorIpi; }
    void SetValorIpi(double Value) { FValorIpi = Value; }
    double AliqIcmsReg02() const { return FAliqIcmsReg02; }
    void SetAliqIcmsReg02(double Value) { FAliqIcmsReg02 = Value; }
    double AliqIcmsDiversos() const { return FAliqIcmsDiversos; }
    void SetAliqIcmsDiversos(double Value) { FAliqIcmsDiversos = Value; }
    double BaseIcmsdiversos() const { return FBaseIcmsdiversos; }
    void SetBaseIcmsdiversos(double Value) { FBaseIcmsdiversos = Value; }
    double PercPerda() const { return FPercPerda; }
    void SetPercPerda(double Value) { FPercPerda = Value; }
    double PercBaseSubsTribSaidaR1() const { return FPercBaseSubsTribSaidaR1; }
    void SetPercBaseSubsTribSaidaR1(double Value) { FPercBaseSubsTribSaidaR1 = Value; }
    double PercIcmsSubsTribSaidaR1() const { return FPercIcmsSubsTribSaidaR1; }
    void SetPercIcmsSubsTribSaidaR1(double Value) { FPercIcmsSubsTribSaidaR1 = Value; }
    double PercBaseSubsTribSaidaR2() const { return FPercBaseSubsTribSaidaR2; }
    void SetPercBaseSubsTribSaidaR2(double Value) { FPercBaseSubsTribSaidaR2 = Value; }
    double PercIcmsSubsTribSaidaR2() const { return FPercIcmsSubsTribSaidaR2; }
    void SetPercIcmsSubsTribSaidaR2(double Value) { FPercIcmsSubsTribSaidaR2 = Value; }
    double PercBaseSubsTribSaidaR3() const { return FPercBaseSubsTribSaidaR3; }
    void SetPercBaseSubsTribSaidaR3(double Value) { FPercBaseSubsTribSaidaR3 = Value; }
    double PercIcmsSubsTribSaidaR3() const { return FPercIcmsSubsTribSaidaR3; }
    void SetPercIcmsSubsTribSaidaR3(double Value) { FPercIcmsSubsTribSaidaR3 = Value; }
    double PercBaseSubsTribSaidaR4() const { return FPercBaseSubsTribSaidaR4; }
    void SetPercBaseSubsTribSaidaR4(double Value) { FPercBaseSubsTribSaidaR4 = Value; }
    double PercIcmsSubsTribSaidaR4() const { return FPercIcmsSubsTribSaidaR4; }
    void SetPercIcmsSubsTribSaidaR4(double Value) { FPercIcmsSubsTribSaidaR4 = Value; }
    double Quant_Ult_Ent1() const { return FQuant_Ult_Ent1; }
    void SetQuant_Ult_Ent1(double Value) { FQuant_Ult_Ent1 = Value; }
    double PrecoPromo() const { return FPrecoPromo; }
    void SetPrecoPromo(double Value) { FPrecoPromo = Value; }
    double AliqIpi() const { return FAliqIpi; }
    void SetAliqIpi(double Value) { FAliqIpi = Value; }
    double AliqIss() const { return FAliqIss; }
    void SetAliqIss(double Value) { FAliqIss = Value; }
    double Lucro() const { return FLucro; }
    void SetLucro(double Value) { FLucro = Value; }
    double Lucro2() const { return Flucro2; }
    void setLucro2(double Value) { Flucro2 = Value; }
    double Lucro3() const { return FLucro3; }
    void setLucro3(double Value) { FLucro3 = Value; }
    double EstMinimo() const { return FEstMinimo; }
    void SetEstMinimo(double Value) { FEstMinimo = Value; }
    double EstMaximo() const { return FEstMaximo; }
    void SetEstMaximo(double Value) { FEstMaximo = Value; }
    double AliqIcmsReg01() const { return FAliqIcmsReg01; }
    void SetAliqIcmsReg01(double Value) { FAliqIcmsReg01 = Value; }
    double BaseIcmsReg01() const { return FBaseIcmsReg01; }
    void SetBaseIcmsReg01(double Value) { FBaseIcmsReg01 = Value; }
    double AliqIcmsReg03() const { return FAliqIcmsReg03; }
    void SetAliqIcmsReg03(double Value) { FAliqIcmsReg03 = Value; }
    double LucroSubStrib() const { return Flucrosubstrib; }
    void SetLucroSubStrib(double Value) { Flucrosubstrib = Value; }
    double PercBaseSubsTribSaida() const { return FPercBaseSubsTribSaida; }
    void SetPercBaseSubsTribSaida(double Value) { FPercBaseSubsTribSaida = Value; }
    double PercIcmsSubsTribSaida() const { return FPercIcmsSubsTribSaida; }
    void SetPercIcmsSubsTribSaida(double Value) { FPercIcmsSubsTribSaida = Value; }
    double Comissao() const { return FComissao; }
    void SetComissao(double Value) { FComissao = Value; }
    QString SubsTrib() const { return FSubsTrib; }
    void SetSubsTrib(const QString& Value) { FSubsTrib = Value; }
    QString SubsTribSaida() const { return FSubsTribSaida; }
    void SetSubsTribSaida(const QString& Value) { FSubsTribSaida = Value; }
    double DescontoMaximo() const { return FDescontoMax; }
    void SetDescontoMaximo(double Value) { FDescontoMax = Value; }
    double Lucro4() const { return FLucro4; }
    void setLucro4(double Value) { FLucro4 = Value; }
    QString Fracionado() const { return FFracionado; }
    void SetFracionado(const QString& Value) { FFracionado = Value; }
    double Pr_Ult_Ent1() const { return FPrUltEnt1; }
    void SetPr_Ult_Ent1(double Value) { FPrUltEnt1 = Value; }
    double BaseIcmsReg02() const { return FBaseIcmsReg02; }
    void SetBaseIcmsReg02(double Value) { FBaseIcmsReg02 = Value; }
    double BaseIcmsReg03() const { return FBaseIcmsReg03; }
    void SetBaseIcmsReg03(double Value) { FBaseIcmsReg03 = Value; }
    QString CodTribut01() const { return FCodTribut01; }
    void SetCodTribut01(const QString& Value);
    double PercIva() const { return FPercIva; }
    void setPercIva(double Value) { FPercIva = Value; }
    double FatorConversao() const { return FFatorConversao; }
    void SetFatorConversao(double Value) { FFatorConversao = Value; }
    QString CFOPForaUF() const { return FCFOPForaUF; }
    void SetCFOPForaUF(const QString& Value);
    QString CFOPDentroUF() const { return FCFOPDentroUF; }
    void SetCFOPDentroUF(const QString& Value);
    QString MultiplicaDivide() const { return FMultiplicaDivide; }
    void setMultiplicaDivide(const QString& Value) { FMultiplicaDivide = Value; }
    int Grade() const { return FGRADE; }
    void SetGrade(int Value) { FGRADE = Value; }
    QString CodGeneroItem() const { return FCodGeneroItem; }
    void SetCodGeneroItem(const QString& Value) { FCodGeneroItem = Value; }
    int DiasEstMinimo() const { return FDiasEstMinimo; }
    void SetDiasEstMinimo(int Value) { FDiasEstMinimo = Value; }
    int DiasEstMaximo() const { return FDiasEstMaximo; }
    void SetDiasEstMaximo(int Value) { FDiasEstMaximo = Value; }

    // Empties every field but UnidEntrada/UnidSaida ("UN"), Ativado ("S"), TipoProd ("R"),
    // ProdBloqueado ("N"), CodProd ("000000") and the dates (no date); numbers and integers 0.
    // PercPerda, Pr_Ult_Ent1, DescontoMaximo and MultiplicaDivide keep their values.
    void LimpaVariavel();

    // Inserts the product (the date columns only while they hold a date), then resets the fields.
    bool ExecutaSql();
    // Updates every column but CODPROD, ALIQISS and GRADE of the row whose CODPROD is CodProd (the
    // dates always: NULL for an empty Dt_Cadastro, 01.01.1900 for no date), then resets the fields.
    // A code without a row changes nothing.
    bool AtualizaProduto();
    // Deletes every PRODUTO row and executes a COMMIT statement (a commit point).
    void LimpaTabela();

    // Updates references, group, main supplier and the four prices of the row of CodProd, then resets.
    bool AtualizaProdutoPreco();
    // Sets PARAFAT's serial control flag of every row to the first character of Status (empty when
    // Status is), then executes a COMMIT statement.
    void AtivaControleSerie(const QString& Status);
    // One RELPRFO row marking the supplier as the product's main one; nothing without a supplier.
    void GravaRelPrFo(const QString& sCodProduto, const QString& sPrincipalFornec,
                      const QString& scodprodfornec);
    // One INVENTA row dated today for this writer's CodProd (sCodProduto does not enter the row) with the
    // cost price; nothing unless the cost is greater than 0. The fields are not touched.
    void GravaInventa(const QString& sCodProduto, double sPrecoCusto);

private:
    struct Tabela;
    static std::vector<CampoDestino<TConverteProduto>> ColunasDaAtualizacao();
    struct RelPrFo;
    struct Inventa;
    // The statement texts of the four dates, for the insert (empty while there is no date) or for the
    // update (always a date).
    void PreparaDatas(bool Atualizacao);

    double FData_Ult_Ent = 0;
    double FData_Ult_Rea = 0;
    double FData_Ult_Alt = 0;
    QString FCodProd;
    QString FDescricao;
    QString FDescricao2;
    QString FDescricao3;
    QString FReferencia;
    QString FRefFabricante;
    QString FPrincipalFornecedor;
    QString FCodGrupo;
    QString FCodSubGrupo;
    QString FUnidEntrada;
    QString FUnidSaida;
    QString FCodFamilia;
    QString FCodTipoProduto;
    QString FDescricaoPreco;
    QString FDescricaoPreco2;
    QString FDescricaoPreco3;
    QString FDescricaoPreco4;
    QString FCodLocal;
    QString FCampoLivre1;
    QString FCampoLivre2;
    QString FCampoLivre3;
    QString FCampoLivre4;
    QString FObservacao;
    QString FControleSerie;
    QString FAtivado;
    QString FTipoProd;
    QString FProdBloqueado;
    QString FCodClasFis;
    QString FCodTribut00;
    QString FDt_Cadastro;
    QString FEmbalagem;
    QString FFornec_Ult_Ent1;
    QString FCodFabric;
    QString FCodVolume;
    QString FTipoEntrega;
    QString FMensagem00;
    QString FMensagem01;
    QString FCodTribut02;
    QString FCodTribut03;
    QString FMensagem02;
    QString FMensagem03;
    QString FControleLote;
    QString FCodTributDiversos;
    QString FMensagemDiversos;
    QString FSubsTribSaidaR1;
    QString FSubsTribSaidaR2;
    QString FSubsTribSaidaR3;
    QString FSubsTribSaidaR4;
    double FSugestao = 0;
    double FPreco = 0;
    double FPreco2 = 0;
    double FPreco3 = 0;
    double FPreco4 = 0;
    double FPreco_Anterior = 0;
    double FPeso = 0;
    double FAliqIcmsReg00 = 0;
    double FBaseIcmsReg00 = 0;
    double FAliqIcmsPdv = 0;
    double FValorIpi = 0;
    double FAliqIcmsReg02 = 0;
    double FAliqIcmsDiversos = 0;
    double FBaseIcmsdiversos = 0;
    double FPercPerda = 0;
    double FPercBaseSubsTribSaidaR1 = 0;
    double FPercIcmsSubsTribSaidaR1 = 0;
    double FPercBaseSubsTribSaidaR2 = 0;
    double FPercIcmsSubsTribSaidaR2 = 0;
    double FPercBaseSubsTribSaidaR3 = 0;
    double FPercIcmsSubsTribSaidaR3 = 0;
    double FPercBaseSubsTribSaidaR4 = 0;
    double FPercIcmsSubsTribSaidaR4 = 0;
    double FQuant_Ult_Ent1 = 0;
    double FPrecoPromo = 0;
    double FAliqIpi = 0;
    double FAliqIss = 0;
    double FLucro = 0;
    double Flucro2 = 0;
    double FLucro3 = 0;
    double FEstMinimo = 0;
    double FEstMaximo = 0;
    double FAliqIcmsReg01 = 0;
    double FBaseIcmsReg01 = 0;
    double FAliqIcmsReg03 = 0;
    double Flucrosubstrib = 0;
    double FPercBaseSubsTribSaida = 0;
    double FPercIcmsSubsTribSaida = 0;
    double FComissao = 0;
    QString FSubsTrib;
    QString FSubsTribSaida;
    double FDescontoMax = 0;
    double FLucro4 = 0;
    QString FFracionado;
    double FPrUltEnt1 = 0;
    double FBaseIcmsReg02 = 0;
    double FBaseIcmsReg03 = 0;
    QString FCodTribut01;
    double FPercIva = 0;
    double FFatorConversao = 0;
    QString FCFOPForaUF;
    QString FCFOPDentroUF;
    QString FMultiplicaDivide;
    int FGRADE = 0;
    QString FCodGeneroItem;
    int FDiasEstMinimo = 0;
    int FDiasEstMaximo = 0;

    // Statement forms of the four dates.
    QString FTextoDt_Cadastro;
    QString FTextoData_Ult_Ent;
    QString FTextoData_Ult_Rea;
    QString FTextoData_Ult_Alt;

    std::unique_ptr<TRegistroDestino<TConverteProduto>> FInsercao;
    std::unique_ptr<TRegistroDestino<TConverteProduto>> FAtualizacao;
    std::unique_ptr<TRegistroDestino<TConverteProduto>> FAtualizacaoPreco;
    std::unique_ptr<TRegistroDestino<TConverteProduto>> FControleSerieParafat;
    std::unique_ptr<TRegistroDestino<RelPrFo>> FRelPrFo;
    std::unique_ptr<TRegistroDestino<Inventa>> FInventa;
    QString FStatusSerie;
};
