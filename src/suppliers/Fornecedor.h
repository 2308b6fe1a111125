#pragma once
// TConverteFornece: the record writer of one FORNECE row (a supplier).
//
// The thirty values are text. Every setter except SetAtivo first removes every apostrophe from the
// value, then applies its column's rule (cut, trim, zero-filled code, name, phone ...), so a value is
// clean the moment it is assigned. GravaFornecedor writes the row (29 columns: the city's name is held
// but never written; an empty field is stored as the empty text, never NULL) and resets the fields.
//
// The writer borrows the destination connection (it must outlive the writer) and runs in its default
// transaction. Nothing here catches an error: a row the destination refuses (a repeated code, a value
// too long for its column) leaves GravaFornecedor before the fields are reset.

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

class TConverteFornece : public TConversao {
public:
    // The destination columns its insert names, as the destination names them.
    static QStringList ColunasGravadas();
    // The origin columns a supplier is made from, and the columns the run's report checks for a cut;
    // both from the writer's one declaration of its columns.
    static QStringList ColunasDeOrigem();
    static std::vector<ColunaVerificada> ColunasVerificadas();
    // Sets every column read from the origin as it stands (through its setter); `Campo` reads an
    // origin column of the current row.
    void DefineDaOrigem(const std::function<QString(const QString&)>& Campo);
    // Builds the writer on the destination connection and sets the defaults.
    explicit TConverteFornece(db::Connection& cBanco);
    ~TConverteFornece() override;

    QString CodFornec() const { return FCodFornec; }
    void SetCodFornec(const QString& Value);
    // What SetCodFornec and SetNome make of an origin value: the key of FORNECE, and the name whose
    // emptiness leaves a supplier out.
    static QString CodigoDestino(const QString& Value);
    static QString NomeDestino(const QString& Value);
    QString CodCliente() const { return FCodCliente; }
    // A blank value keeps the code already held.
    void SetCodcliente(const QString& Value);
    QString CodTipo() const { return FCodTipo; }
    // A blank value keeps the code already held.
    void SetCodTipo(const QString& Value);
    QString Nome() const { return FNome; }
    void SetNome(const QString& Value);
    QString NomeFantasia() const { return FNomeFantasia; }
    void SetNomeFantasia(const QString& Value);
    QString Contato() const { return FContato; }
    void SetContato(const QString& Value);
    QString Endereco() const { return FEndereco; }
    void SetEndereco(const QString& Value);
    QString Bairro() const { return FBairro; }
    void SetBairro(const QString& Value);
    QString Cep() const { return FCep; }
    void SetCep(const QString& Value);
    QString CodCidade() const { return FCodCidade; }
    void SetCodCidade(const QString& Value);
    QString NomeCidade() const { return FNomeCidade; }
    // Held for the caller; the destination row has no column for it.
    void SetNomeCidade(const QString& Value);
    QString Numero() const { return FNumero; }
    void SetNumero(const QString& Value);
    QString Complemento() const { return FComplemento; }
    void SetComplemento(const QString& Value);
    QString Estado() const { return FEstado; }
    void SetEstado(const QString& Value);
    QString InscMunicipal() const { return FInscMunicipal; }
    void SetInscMunicipal(const QString& Value);
    QString Pessoa_FJ() const { return FPessoa_FJ; }
    void SetPessoa_FJ(const QString& Value);
    QString CgcCpf() const { return FCgcCpf; }
    void SetCgcCpf(const QString& Value);
    QString InscEst() const { return FInscEst; }
    void SetInscEst(const QString& Value);
    QString Fone() const { return FFone; }
    void SetFone(const QString& Value);
    QString Fax() const { return FFax; }
    void SetFax(const QString& Value);
    QString Celular() const { return FCelular; }
    void SetCelular(const QString& Value);
    QString Email() const { return FEmail; }
    // Trimmed, never cut.
    void SetEmail(const QString& Value);
    QString HomePage() const { return FHomePage; }
    void SetHomePage(const QString& Value);
    QString CampoLivre1() const { return FCampoLivre1; }
    void SetCampoLivre1(const QString& Value);
    QString CampoLivre2() const { return FCampoLivre2; }
    void SetCampoLivre2(const QString& Value);
    QString ContaCx() const { return FContaCx; }
    void SetContaCx(const QString& Value);
    QString CTCTbred() const { return FCTCTbred; }
    void SetCTCTbred(const QString& Value);
    QString Observacao() const { return FObservacao; }
    void Setobservacao(const QString& Value);
    QString Ativo() const { return FAtivo; }
    // Its first character, upper-cased; an apostrophe is kept.
    void SetAtivo(const QString& Value);
    QString TipoFornece() const { return FTipoFornece; }
    void SetTipoFornece(const QString& Value);

    // Inserts one FORNECE row from the fields, then resets them (see LimpaVariavel). Errors propagate
    // and leave the fields as they were.
    void GravaFornecedor();
    // Deletes every FORNECE row and executes a COMMIT statement (a commit point). Errors propagate.
    void LimpaTabela();

protected:
    // The statement GravaFornecedor runs for the current fields (its values bound by position).
    QString MontaSql();

private:
    // Every field back to its default, except Ativo, ContaCx and CTCTbred; CodCliente and CodTipo
    // keep their codes (a blank value does not replace them) and CodFornec becomes 000000.
    void LimpaVariavel();
    static const std::vector<ColunaDeclarada<TConverteFornece>>& Declaracao();
    static std::vector<CampoDestino<TConverteFornece>> ColunasFornece();

    QString FCodFornec;
    QString FCodCliente;
    QString FCodTipo;
    QString FNome;
    QString FNomeFantasia;
    QString FContato;
    QString FEndereco;
    QString FBairro;
    QString FCep;
    QString FCodCidade;
    QString FNomeCidade;
    QString FNumero;
    QString FComplemento;
    QString FEstado;
    QString FInscMunicipal;
    QString FPessoa_FJ;
    QString FCgcCpf;
    QString FInscEst;
    QString FFone;
    QString FFax;
    QString FCelular;
    QString FEmail;
    QString FHomePage;
    QString FCampoLivre1;
    QString FCampoLivre2;
    QString FContaCx;
    QString FCTCTbred;
    QString FObservacao;
    QString FAtivo;
    QString FTipoFornece;

    std::unique_ptr<TRegistroDestino<TConverteFornece>> FRegistro;
};
