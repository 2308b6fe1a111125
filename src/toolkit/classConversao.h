#pragma once
// TConversao: the base of every record writer, and a plain object for the controllers' lookups and
// table clearing. The run's transaction and the family's loop are TPassoFamilia's, inherited under the
// names the writers and controllers have always called them by.
//
// It borrows the destination connection (which must outlive it) and owns two statement objects on
// it: QDestino (the writer's record statement) and QAuxiliar (the writers' own clearing). The lookups
// are its base's, TConsultasReferencia, which owns a statement of its own on the same connection.
// Both run in the connection's default transaction, the run's one destination transaction.
//
// Its text and value functions are the value rules of valores/TextoValor.h under the names the writers
// have always called them by.

#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/Progress.h"
#include "toolkit/ConsultasReferencia.h"
#include "toolkit/EscritaDestino.h"
#include "toolkit/MensagemErro.h"
#include "toolkit/PassoFamilia.h"
#include "valores/TextoValor.h"

class TConversao : public TConsultasReferencia, public TPassoFamilia {
public:
    explicit TConversao(db::Connection& cBanco);
    virtual ~TConversao();
    TConversao(const TConversao&) = delete;
    TConversao& operator=(const TConversao&) = delete;

    int QuantRegistro() const { return FQuantRegistro; }
    void SetQuantRegistro(int Value) { FQuantRegistro = Value; }
    int NumRegistroAtual() const { return FNumRegistroAtual; }
    void SetNumRegistroAtual(int Value) { FNumRegistroAtual = Value; }

    // Deletes every row of the table and executes a COMMIT statement. Errors are told as a table not
    // emptied (IRecusasDaExecucao::NaoEsvaziada) and recorded in ErroGravacao; they do not propagate. The DELETE and its COMMIT run as one long
    // call through the connection's context ("esvaziando " + NomeTabela): the window stays alive while
    // they wait.
    void PLimpaTabela(const QString& NomeTabela);
    // Switch the nine destination triggers off / on and commit; a failure is shown as a warning and
    // rolled back, and does not propagate.
    void DesativaTriggers(db::Connection& DbDestino, db::Transaction& Transacao);
    void AtivaTriggers(db::Connection& DbDestino, db::Transaction& Transacao);

    // The error's own message: the client's text for database errors, the conversion's text for number
    // and date errors, what() (UTF-8) for the rest.
    static QString FMensagemErro(const std::exception& Erro) { return MensagemDoErro(Erro); }

    // ---- shared text helpers and value forms (the value rules of valores/TextoValor.h) ----
    static QString FMaiusculo(const QString& Valor) { return valor::FMaiusculo(Valor); }  // a-z to A-Z only
    static QString FMinusculo(const QString& Valor) { return valor::FMinusculo(Valor); }  // A-Z to a-z only
    static QString FTrim(const QString& Valor) {
        return valor::FTrim(Valor);
    }  // codes up to 32 off both ends
    // Single-quoted SQL literal with every inner quote doubled ('' for the empty text).
    static QString FLiteral(const QString& Valor) { return valor::FLiteral(Valor); }
    // General number form with the process-wide separator, then every comma turned into a point.
    static QString FNumeroSql(double Valor) { return valor::FNumeroSql(Valor); }
    static QString FInteiroSql(qint64 Valor) { return valor::FInteiroSql(Valor); }
    // A product group's description in the form GRUPROD holds it: upper-cased, trimmed, the first 30
    // characters. Whoever looks a group up by an origin description searches this form.
    static QString FDescricaoGrupo(const QString& Descricao) { return valor::FDescricaoGrupo(Descricao); }

    // ---- value normalisation ----
    static QString StrZero(const QString& Valor, int Qtd) { return valor::StrZero(Valor, Qtd); }
    static QString TiraMascara(const QString& Valor) { return valor::TiraMascara(Valor); }
    static QString FRemoveCaracter(const QString& Valor) { return valor::FRemoveCaracter(Valor); }
    static QString FSoNumero(const QString& MNumero) { return valor::FSoNumero(MNumero); }
    static QString FRetiraTraco(const QString& Valor) { return valor::FRetiraTraco(Valor); }
    static QString FRetiraAcento(const QString& Valor) { return valor::FRetiraAcento(Valor); }
    static QString RemoveDuploEspaco(const QString& S) { return valor::RemoveDuploEspaco(S); }
    static QString FBarraPonto(const QString& Valor) { return valor::FBarraPonto(Valor); }
    static QString FVirgulaPonto(const QString& Valor) { return valor::FVirgulaPonto(Valor); }
    static QString FPontoVirgula(const QString& Valor) { return valor::FPontoVirgula(Valor); }
    // Rewrites Data and returns its final value.
    static QString FValidaData(QString& Data) { return valor::FValidaData(Data); }
    static QString TrataOrdemData(const QString& Data) { return valor::TrataOrdemData(Data); }
    static QString FValidaTelefone(const QString& Tel) { return valor::FValidaTelefone(Tel); }
    static QString FRetornaFJ(const QString& sCNPJ_CPF) { return valor::FRetornaFJ(sCNPJ_CPF); }
    // Clears the structural-index flag of a dBASE/FoxPro table file; errors propagate.
    static void PRemoveByteCDX(const QString& NomeArquivo);

    // ---- reference lookups: TConsultasReferencia's (FCidade, FGrupo, ...), on its own statement ----

    // ---- opening stock movement ----
    void PGravaEstoqueProduto(db::Connection& Banco, const QString& CodEmpresa, const QString& CodProduto,
                              double Estoque, double PrecoCusto, double PrecoMedio);

    // ---- string similarity ----
    static int CalculaDiferencaStrings(const QString& Str1, const QString& Str2) {
        return valor::CalculaDiferencaStrings(Str1, Str2);
    }
    static double RetornaSimilaridadeStrings(const QString& Str1, const QString& Str2, bool IgnoreCase) {
        return valor::RetornaSimilaridadeStrings(Str1, Str2, IgnoreCase);
    }

protected:
    // A writer's own clearing: "Delete from " + NomeTabela, then a COMMIT statement (a commit point),
    // both on QAuxiliar, as one long call like PLimpaTabela's. Unlike PLimpaTabela, errors propagate.
    void PEsvaziaTabela(const QString& NomeTabela);

    std::unique_ptr<db::Query> QDestino;
    std::unique_ptr<db::Query> QAuxiliar;
    db::Connection* cnBanco;

public:
    bool ErroGravacao = false;
    bool Acao = false;  // declared for writers; nothing reads it

private:
    int FQuantRegistro = 0;
    int FNumRegistroAtual = 0;
};
