#pragma once
// TConverteCompProd: the record writer of one COMPPROD row, a product's stock and cost figures for
// company "00" and grade "0000" unless told otherwise.
//
// Nothing resets the fields between rows: a value set for one product stays for the next until it is
// set again. The insert is prepared once for the writer's life on the borrowed destination connection
// (which must outlive the writer). Nothing here catches an error.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "toolkit/classConversao.h"

template <class W>
class TRegistroDestino;
template <class W>
struct ColunaDeclarada;

class TConverteCompProd : public TConversao {
public:
    // The destination columns its insert names, as the destination names them.
    static QStringList ColunasGravadas();
    explicit TConverteCompProd(db::Connection& cBanco);
    ~TConverteCompProd() override;

    QString CodProd() const { return FCodProd; }
    // Left-filled with zeros to 6; a longer code is kept whole.
    void SetCodProd(const QString& Value);
    QString CodEmpresa() const { return FCodEmpresa; }
    void SetCodEmpresa(const QString& Value) { FCodEmpresa = Value; }
    QString CodGrade() const { return FCodGrade; }
    void SetCodGrade(const QString& Value) { FCodGrade = Value; }
    double Estoque() const { return FEstoque; }
    void SetEstoque(double Value) { FEstoque = Value; }
    double EstMaximo() const { return FEstMaximo; }
    void SetEstMaximo(double Value) { FEstMaximo = Value; }
    double EstMinimo() const { return FEstMinimo; }
    void SetEstMinimo(double Value) { FEstMinimo = Value; }
    double PrecoCusto() const { return FPrecoCusto; }
    void SetPrecoCusto(double Value) { FPrecoCusto = Value; }
    double PrecoMedio() const { return FPrecoMedio; }
    void setPrecoMedio(double Value) { FPrecoMedio = Value; }
    double EstoqueDisp() const { return FEstoqueDisp; }
    void setEstoqueDisp(double Value) { FEstoqueDisp = Value; }
    double PrecoNF() const { return FPrecoNF; }
    void setPrecoNf(double Value) { FPrecoNF = Value; }

    // Deletes every COMPPROD row and executes a COMMIT statement (a commit point).
    void LimpaTabela();
    // Inserts the row the fields hold; the fields stay as they are.
    bool ExecutaSql();

private:
    static const std::vector<ColunaDeclarada<TConverteCompProd>>& Declaracao();
    void LimpaVariavel();

    QString FCodProd;
    QString FCodEmpresa;
    QString FCodGrade;
    double FEstoque = 0;
    double FEstMaximo = 0;
    double FEstMinimo = 0;
    double FPrecoCusto = 0;
    double FPrecoMedio = 0;
    double FEstoqueDisp = 0;
    double FPrecoNF = 0;
    std::unique_ptr<TRegistroDestino<TConverteCompProd>> FInsercao;
};
