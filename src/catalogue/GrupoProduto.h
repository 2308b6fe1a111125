#pragma once
// TConverteGruposProd: the record writer of one GRUPROD row (a product group).
//
// The setters apply the column rules when a value is assigned; ExecutaSql inserts the current values
// through the writer's destination row (prepared once, re-executed per row) and resets the fields to
// their defaults. Nothing here catches errors: a rejected insert or a failed clearing propagates to
// the caller.

#include <QString>
#include <QStringList>
#include <memory>

#include "toolkit/RegistroDestino.h"
#include "toolkit/classConversao.h"

template <class W>
struct ColunaDeclarada;
struct ColunaVerificada;

class TConverteGruposProd : public TConversao {
public:
    // The destination columns its insert names, as the destination names them.
    static QStringList ColunasGravadas();
    // The origin columns a group is made from, and the columns the run's report checks for a cut;
    // both from the writer's one declaration of its columns.
    static QStringList ColunasDeOrigem();
    static std::vector<ColunaVerificada> ColunasVerificadas();
    // Builds the writer on the destination connection (borrowed, must outlive the writer).
    explicit TConverteGruposProd(db::Connection& cBanco);
    ~TConverteGruposProd() override;

    QString Codigo() const { return FCodigo; }
    // Last 3 characters (the whole value when shorter), left-padded with zeros to 3.
    void SetCodigo(const QString& Value);
    QString Descricao() const { return FDescricao; }
    // Trimmed (codes up to 32 at both ends), then its first 30 characters.
    void SetDescricao(const QString& Value);
    int DiasEstoqueMaximo() const { return FDiasEstoqueMaximo; }
    void SetDiasEstoqueMaximo(int Value) { FDiasEstoqueMaximo = Value; }
    int DiasEstoqueMinimo() const { return FDiasEstoqueMinimo; }
    void SetDiasEstoqueMinimo(int Value) { FDiasEstoqueMinimo = Value; }

    // Empty texts, zero day counts.
    void LimpaVariavel();
    // Deletes every GRUPROD row on QAuxiliar and executes a COMMIT statement (a commit point).
    void LimpaTabela();
    // Inserts one GRUPROD row from the fields, then resets them; returns true.
    bool ExecutaSql();

private:
    static const std::vector<ColunaDeclarada<TConverteGruposProd>>& Declaracao();

    QString FCodigo;
    QString FDescricao;
    int FDiasEstoqueMaximo = 0;
    int FDiasEstoqueMinimo = 0;
    std::unique_ptr<TRegistroDestino<TConverteGruposProd>> Registro;
};
