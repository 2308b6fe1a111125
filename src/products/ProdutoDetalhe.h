#pragma once
// TConverteProdutoDetalhe: the record writer of one PRODUTODETALHE row, a product's fiscal and
// commercial details. Every setter stores the value as it comes.
//
// The insert and the update reset the fields after they have executed, so each row must have its
// CodProd set again; a statement the destination rejects raises before that. Each statement is
// prepared once for the writer's life on the borrowed destination connection (which must outlive the
// writer). Nothing here catches an error.

#include <QString>
#include <QStringList>
#include <memory>

#include "toolkit/classConversao.h"

template <class W>
class TRegistroDestino;

class TConverteProdutoDetalhe : public TConversao {
public:
    // The destination columns its insert names, as the destination names them.
    static QStringList ColunasGravadas();
    explicit TConverteProdutoDetalhe(db::Connection& cBanco);
    ~TConverteProdutoDetalhe() override;

    QString CodProd() const { return FCODPROD; }
    void SetCODPROD(const QString& Value) { FCODPROD = Value; }
    QString ControleReceituario() const { return FCONTROLERECEITUARIO; }
    void SetCONTROLERECEITUARIO(const QString& Value) { FCONTROLERECEITUARIO = Value; }
    QString CodigoAtividade() const { return FCODIGOATIVIDADE; }
    void SetCODIGOATIVIDADE(const QString& Value) { FCODIGOATIVIDADE = Value; }
    QString CodigoListaServico() const { return FCODIGOLISTASERVICO; }
    void SetCODIGOLISTASERVICO(const QString& Value) { FCODIGOLISTASERVICO = Value; }
    QString EspelhoMercServ() const { return FESPELHOMERCSERV; }
    void SetESPELHOMERCSERV(const QString& Value) { FESPELHOMERCSERV = Value; }
    QString ImportadoPortoSeguro() const { return FIMPORTADOPORTOSEGURO; }
    void SetImportadoPortoSeguro(const QString& Value) { FIMPORTADOPORTOSEGURO = Value; }
    int CodPromocao() const { return FCODPROMOCAO; }
    void SetCODPROMOCAO(int Value) { FCODPROMOCAO = Value; }
    double AliqPis() const { return FALIQPIS; }
    void SetALIQPIS(double Value) { FALIQPIS = Value; }
    QString Pis_CST() const { return FPIS_CST; }
    void SetPIS_CST(const QString& Value) { FPIS_CST = Value; }
    QString PisEnt_CST() const { return FPISENT_CST; }
    void SetPISENT_CST(const QString& Value) { FPISENT_CST = Value; }
    int Pis_ST() const { return FPIS_ST; }
    void SetPIS_ST(int Value) { FPIS_ST = Value; }
    double AliqCofins() const { return FALIQCOFINS; }
    void SetALIQCOFINS(double Value) { FALIQCOFINS = Value; }
    QString Cofins_CST() const { return FCOFINS_CST; }
    void SetCOFINS_CST(const QString& Value) { FCOFINS_CST = Value; }
    QString CofinsEnt_CST() const { return FCOFINSENT_CST; }
    void SetCOFINSENT_CST(const QString& Value) { FCOFINSENT_CST = Value; }
    int Cofins_ST() const { return FCOFINS_ST; }
    void SetCOFINS_ST(int Value) { FCOFINS_ST = Value; }
    QString CodCSOSN() const { return FCODCSOSN; }
    void SetCODCSOSN(const QString& Value) { FCODCSOSN = Value; }
    double PrecoMaxVenda() const { return FPRECOMAXVENDA; }
    void SetPRECOMAXVENDA(double Value) { FPRECOMAXVENDA = Value; }
    int PontoBonus() const { return FPONTOBONUS; }
    void SetPONTOBONUS(int Value) { FPONTOBONUS = Value; }
    double AliqPisEnt() const { return FALIQPISENT; }
    void SetALIQPISENT(double Value) { FALIQPISENT = Value; }
    double AliqCofinsEnt() const { return FALIQCOFINSENT; }
    void SetALIQCOFINSENT(double Value) { FALIQCOFINSENT = Value; }

    // Every text empty, every number 0.
    void LimpaVariavel();
    // Deletes every PRODUTODETALHE row and executes a COMMIT statement (a commit point).
    void LimpaTabela();
    // Inserts the row the fields hold, then resets them.
    bool ExecutaSql();
    // Updates the other nineteen columns of the row whose CODPROD is CodProd, then resets the fields.
    // A code without a row changes nothing.
    bool AtualizaProdutoDetalhe();

private:
    struct Tabela;

    QString FCODPROD;
    QString FCONTROLERECEITUARIO;
    QString FCODIGOATIVIDADE;
    QString FCODIGOLISTASERVICO;
    QString FESPELHOMERCSERV;
    QString FIMPORTADOPORTOSEGURO;
    int FCODPROMOCAO = 0;
    double FALIQPIS = 0;
    QString FPIS_CST;
    QString FPISENT_CST;
    int FPIS_ST = 0;
    double FALIQCOFINS = 0;
    QString FCOFINS_CST;
    QString FCOFINSENT_CST;
    int FCOFINS_ST = 0;
    QString FCODCSOSN;
    double FPRECOMAXVENDA = 0;
    int FPONTOBONUS = 0;
    double FALIQPISENT = 0;
    double FALIQCOFINSENT = 0;
    std::unique_ptr<TRegistroDestino<TConverteProdutoDetalhe>> FInsercao;
    std::unique_ptr<TRegistroDestino<TConverteProdutoDetalhe>> FAtualizacao;
};
