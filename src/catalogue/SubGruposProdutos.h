#pragma once
// TConverteSubGrupo: the record writer of one SUBGRUP row (a product subgroup under its group).
//
// The insert lives in the writer's own destination row SubGrup, built once by the constructor: it is
// prepared at its first execution and re-executed with new values for every row. The fields keep
// their values between rows (there is no reset); nothing here catches errors.

#include <QString>
#include <QStringList>
#include <memory>

#include "toolkit/RegistroDestino.h"
#include "toolkit/classConversao.h"

template <class W>
struct ColunaDeclarada;
struct ColunaVerificada;

class TConverteSubGrupo : public TConversao {
public:
    // The destination columns its insert names, as the destination names them.
    static QStringList ColunasGravadas();
    // The origin columns a subgroup is made from, and the columns the run's report checks for a cut;
    // both from the writer's one declaration of its columns.
    static QStringList ColunasDeOrigem();
    static std::vector<ColunaVerificada> ColunasVerificadas();
    // Builds the writer on the destination connection (borrowed, must outlive the writer).
    explicit TConverteSubGrupo(db::Connection& cBanco);
    ~TConverteSubGrupo() override;

    QString CodSubGrupo() const { return FCodSubGrupo; }
    // First 3 characters, left-padded with zeros to 3.
    void SetCodSubGrupo(const QString& Value);
    QString Descricao() const { return FDescricao; }
    // First 30 characters; blanks are kept.
    void SetDescricao(const QString& Value);
    QString CodGrupo() const { return FCodGrupo; }
    // First 3 characters, left-padded with zeros to 3.
    void SetCodGrupo(const QString& Value);

    // Writes the fields through SubGrup.
    void GravaSubGrupo();
    // Deletes every SUBGRUP row on QAuxiliar and executes a COMMIT statement (a commit point).
    void LimpaTabela();

private:
    static const std::vector<ColunaDeclarada<TConverteSubGrupo>>& Declaracao();

    QString FCodSubGrupo;
    QString FDescricao;
    QString FCodGrupo;
    std::unique_ptr<TRegistroDestino<TConverteSubGrupo>> SubGrup;
};
