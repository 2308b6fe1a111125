#pragma once
// TConverteCliente: the record writer of one CLIENTE row (a customer).
//
// Every value goes in through its setter, which cleans and cuts it to the column at the moment it is
// assigned: first the double-quote characters are taken out one at a time (with the property's own step
// after each removal), then the property's final step stores the field. ExecutaSql writes the fields as
// an insert or an update through the toolkit's record writer, prepared once per shape, and resets the
// writer with LimpaVariavel. The text functions it uses are the toolkit's static ones, so the writer
// needs no other TConversao object.
//
// Dates: every date field holds the text the destination reads as day.month.year (four-digit year),
// whatever the user's locale says.
//
// The connection is borrowed and must outlive the writer. Nothing here catches an error: a row the
// destination rejects leaves ExecutaSql with the fields as they were.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/RegistroDestino.h"

template <class W>
struct ColunaDeclarada;
struct ColunaVerificada;
#include "toolkit/classConversao.h"

class TConverteCliente : public TConversao {
public:
    // The destination columns its insert names, as the destination names them.
    static QStringList ColunasGravadas();
    // The origin columns a customer is made from, and the columns the run's report checks for a cut;
    // both from the writer's one declaration of its columns.
    static QStringList ColunasDeOrigem();
    static std::vector<ColunaVerificada> ColunasVerificadas();
    // Sets every column read from the origin as it stands (through its setter) and every column the
    // conversion gives a constant; `Campo` reads an origin column of the current row.
    void DefineDaOrigem(const std::function<QString(const QString&)>& Campo);
    // Builds the writer on the destination connection and resets it with LimpaVariavel.
    explicit TConverteCliente(db::Connection& cBanco);
    ~TConverteCliente() override;

    QString CodCliente() const { return FCodCliente; }
    void SetCodCliente(const QString& Value);
    // What SetCodCliente and SetNome make of an origin value: the key of CLIENTE, and the name whose
    // emptiness leaves a customer out.
    static QString CodigoDestino(const QString& Value);
    static QString NomeDestino(const QString& Value);
    QString CodFornec() const { return FCodFornec; }
    void SetCodFornec(const QString& Value);
    QString Nome() const { return FNome; }
    void SetNome(const QString& Value);
    QString Contato() const { return FContato; }
    void SetContato(const QString& Value);
    QString NomeFantasia() const { return FNomeFantasia; }
    void SetNomeFantasia(const QString& Value);
    QString Endereco() const { return FEndereco; }
    void SetEndereco(const QString& Value);
    QString EnderecoEntr() const { return FEnderecoEntr; }
    void SetEnderecoEntr(const QString& Value);
    QString EnderecoCob() const { return FEnderecoCob; }
    void SetEnderecoCob(const QString& Value);
    QString Bairro() const { return FBairro; }
    void SetBairro(const QString& Value);
    QString BairroEntr() const { return FBairroEntr; }
    void SetBairroEntr(const QString& Value);
    QString BairroCob() const { return FBairroCob; }
    void SetBairroCob(const QString& Value);
    QString CodCidade() const { return FCodCidade; }
    void SetCodCidade(const QString& Value);
    QString NomeCidade() const { return FNomeCidade; }
    void SetNomeCidade(const QString& Value);
    QString CodCidadeEntr() const { return FCodCidadeEntr; }
    void SetCodCidadeEntr(const QString& Value);
    QString NomeCidadeEntr() const { return FNomeCidadeEntr; }
    void SetNomeCidadeEntr(const QString& Value);
    QString CodCidadeCob() const { return FCodCidadeCob; }
    void SetCodCidadeCob(const QString& Value);
    QString NomeCidadeCob() const { return FNomeCidadeCob; }
    void SetNomeCidadeCob(const QString& Value);
    QString Estado() const { return FEstado; }
    void SetEstado(const QString& Value);
    QString EstadoEntr() const { return FEstadoEntr; }
    void SetEstadoEntr(const QString& Value);
    QString EstadoCob() const { return FEstadoCob; }
    void SetEstadoCob(const QString& Value);
    QString Cep() const { return FCep; }
    void SetCep(const QString& Value);
    QString CepEntr() const { return FCepEntr; }
    void SetCepEntr(const QString& Value);
    QString CepCob() const { return FCepCob; }
    void SetCepCob(const QString& Value);
    QString CgcCpf() const { return FCgcCpf; }
    void SetCgcCpf(const QString& Value);
    QString InscEst() const { return FInscEst; }
    void SetInscEst(const QString& Value);
    QString InscMunicipal() const { return FInscMunicipal; }
    void SetInscMunicipal(const QString& Value);
    QString Pessoa_FJ() const { return FPessoa_FJ; }
    void SetPessoa_FJ(const QString& Value);
    QString Fone() const { return FFone; }
    void SetFone(const QString& Value);
    QString Fax() const { return FFax; }
    void SetFax(const QString& Value);
    QString PrefixCelular() const { return FPrefixCelular; }
    void SetPrefixCelular(const QString& Value);
    QString Celular() const { return FCelular; }
    void SetCelular(const QString& Value);
    QString Email() const { return FEmail; }
    void SetEmail(const QString& Value);
    QString HomePage() const { return FHomePage; }
    void SetHomePage(const QString& Value);
    QString Ativo() const { return FAtivo; }
    void SetAtivo(const QString& Value);
    QString NomeMae() const { return FNomeMae; }
    void SetNomeMae(const QString& Value);
    QString NomePai() const { return FNomePai; }
    void SetNomePai(const QString& Value);
    QString CliBloqueado() const { return FCliBloqueado; }
    void SetCliBloqueado(const QString& Value);
    QString RetemISS() const { return FRetemISS; }
    void SetRetemISS(const QString& Value);
    QString MalaDiretaEletr() const { return FMalaDiretaEletr; }
    void SetMalaDiretaEletr(const QString& Value);
    QString ProtestarCliente() const { return FProtestarCliente; }
    void SetProtestarCliente(const QString& Value);

    // Dates: no double-quote removal. An empty value is today's date for every setter but
    // SetDT_Nascimento (which clears the field); a text FValidaData cannot read is kept as given by
    // SetDT_Nascimento and SetDT_Cadastro (the destination then rejects the row) and dropped by the
    // other three.
    QString DT_Nascimento() const { return FDT_Nascimento; }
    void SetDT_Nascimento(const QString& Value);
    QString DT_Cadastro() const { return FDT_Cadastro; }
    void SetDT_Cadastro(const QString& Value);
    QString Dt_Ult_Venda() const { return FDT_Ult_Venda; }
    void SetDt_Ult_Venda(const QString& Value);
    QString Dt_Ult_Alteracao() const { return FDT_Ult_Alteracao; }
    void SetDt_Ult_Alteracao(const QString& Value);
    QString DT_ValCad() const { return FDT_Valcad; }
    void SetDT_Valcad(const QString& Value);

    QString Observacao() const { return FObservacao; }
    void SetObsercacao(const QString& Value);
    QString CampoLivre1() const { return FCampoLivre1; }
    void SetCampoLivre1(const QString& Value);
    QString CampoLivre2() const { return FCampoLivre2; }
    void SetCampoLivre2(const QString& Value);
    QString CampoLivre3() const { return FCampoLivre3; }
    void SetCampoLivre3(const QString& Value);
    QString CampoLivre4() const { return FCampoLivre4; }
    void SetCampoLivre4(const QString& Value);
    QString CampoLivre5() const { return FCampoLivre5; }
    void SetCampoLivre5(const QString& Value);
    QString CampoLivre6() const { return FCampoLivre6; }
    void SetCampoLivre6(const QString& Value);
    QString CampoLivre7() const { return FCampoLivre7; }
    void SetCampoLivre7(const QString& Value);
    QString CampoLivre8() const { return FCampoLivre8; }
    void SetCampoLivre8(const QString& Value);
    QString CampoLivre9() const { return FCampoLivre9; }
    void SetCampoLivre9(const QString& Value);
    QString CampoLivre10() const { return FCampoLivre10; }
    void SetCampoLivre10(const QString& Value);
    QString CodSegmento() const { return FCodSegmento; }
    void SetCodSegmento(const QString& Value);
    // The four optional codes: an empty (CodClasCli) or blank (the others) value keeps the old one.
    QString CodClasCli() const { return FCodClasCli; }
    void SetCodClasCli(const QString& Value);
    QString CodVendend1() const { return FCodVendend1; }
    void SetCodVendend1(const QString& Value);
    QString CodPais() const { return FCodPais; }
    void SetCodPais(const QString& Value);
    QString CodMunicipio() const { return FCodMunicipio; }
    void SetCodMunicipio(const QString& Value);
    QString NomeSocio() const { return FNomeSocio; }
    void SetNomeSocio(const QString& Value);
    QString CodPrazo() const { return FCodPrazo; }
    void SetCodPrazo(const QString& Value);
    double LimiteCredito() const { return FLimiteCredito; }
    void SetLimiteCredito(double Value);

    // Resets the fields a new record fills (see the source for which ones it leaves alone).
    void LimpaVariavel();

    // Acao 1 inserts the current fields, Acao 2 updates the row of CodCliente with them; then the
    // writer is reset and the result is true. Any other Acao is refused with std::invalid_argument.
    // Errors of the destination propagate before the reset.
    bool ExecutaSql(int Acao);
    // The update's statement text for the current fields (its values bound by position).
    QString AtualizaCliente();
    // Empties CLIENTE and executes a COMMIT statement; errors propagate.
    void LimpaTabela();
    // Inserts one ncliente row: company 00 and the count Quant. The fields are not touched.
    void GravaNCliente(int Quant);

private:
    QString MontaSqlInsere();

    QString FCodCliente;
    QString FCodFornec;
    QString FNome;
    QString FContato;
    QString FNomeFantasia;
    QString FEndereco;
    QString FEnderecoEntr;
    QString FEnderecoCob;
    QString FBairro;
    QString FBairroEntr;
    QString FBairroCob;
    QString FCodCidade;
    QString FNomeCidade;
    QString FCodCidadeEntr;
    QString FNomeCidadeEntr;
    QString FCodCidadeCob;
    QString FNomeCidadeCob;
    QString FEstado;
    QString FEstadoEntr;
    QString FEstadoCob;
    QString FCep;
    QString FCepEntr;
    QString FCepCob;
    QString FCgcCpf;
    QString FInscEst;
    QString FInscMunicipal;
    QString FPessoa_FJ;
    QString FFone;
    QString FFax;
    QString FPrefixCelular;
    QString FCelular;
    QString FEmail;
    QString FHomePage;
    QString FAtivo;
    QString FNomeMae;
    QString FNomePai;
    QString FCliBloqueado;
    QString FRetemISS;
    QString FMalaDiretaEletr;
    QString FProtestarCliente;
    QString FDT_Nascimento;
    QString FDT_Cadastro;
    QString FDT_Ult_Venda;
    QString FDT_Ult_Alteracao;
    QString FDT_Valcad;
    QString FObservacao;
    QString FCampoLivre1;
    QString FCampoLivre2;
    QString FCampoLivre3;
    QString FCampoLivre4;
    QString FCampoLivre5;
    QString FCampoLivre6;
    QString FCampoLivre7;
    QString FCampoLivre8;
    QString FCampoLivre9;
    QString FCampoLivre10;
    QString FCodSegmento;
    QString FCodClasCli;
    QString FCodVendend1;
    QString FCodPais;
    QString FCodMunicipio;
    QString FNomeSocio;
    QString FCodPrazo;
    double FLimiteCredito = 0;

    static const std::vector<ColunaDeclarada<TConverteCliente>>& Declaracao();
    static std::vector<CampoDestino<TConverteCliente>> ColunasInsercao();
    static std::vector<CampoDestino<TConverteCliente>> ColunasAtualizacao();
    std::unique_ptr<TRegistroDestino<TConverteCliente>> FInsercao;
    std::unique_ptr<TRegistroDestino<TConverteCliente>> FAtualizacao;
};
