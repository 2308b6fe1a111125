#pragma once
// TFabricante: the record writer of one CADFABR row (a manufacturer).
//
// The setters apply the column rules when a value is assigned; GravaFabr inserts the current values
// through the writer's destination row, prepared once and re-executed for every row. A rejected insert
// is shown in an error box and does not propagate, so the family goes on with the next row. The
// fields keep their values between rows.

#include <QString>
#include <QStringList>
#include <memory>

#include "toolkit/RegistroDestino.h"
#include "toolkit/classConversao.h"

template <class W>
struct ColunaDeclarada;
struct ColunaVerificada;

class TFabricante : public TConversao {
public:
    // The destination columns its insert names, as the destination names them.
    static QStringList ColunasGravadas();
    // The origin columns a manufacturer is made from, and the columns the run's report checks for a
    // cut; both from the writer's one declaration of its columns.
    static QStringList ColunasDeOrigem();
    static std::vector<ColunaVerificada> ColunasVerificadas();
    // Builds the writer on the destination connection (borrowed, must outlive the writer).
    explicit TFabricante(db::Connection& cnBanco);
    ~TFabricante() override;

    QString CodFabric() const { return FCodFabric; }
    // First 5 characters, left-padded with zeros to 5.
    void setCodFabric(const QString& Value);
    QString Descricao() const { return FDescricao; }
    // First 30 characters, nothing else changes.
    void setDescricao(const QString& Value);

    // Inserts one CADFABR row from the fields. Returns true in every case: a failure has then been
    // shown as "Ocorreu um erro durante a conversão de Fabricantes. Motivo: " + the error's message.
    bool GravaFabr();

private:
    static const std::vector<ColunaDeclarada<TFabricante>>& Declaracao();
    void limpaVariavel();

    QString FCodFabric;
    QString FDescricao;
    std::unique_ptr<TRegistroDestino<TFabricante>> Registro;
};
