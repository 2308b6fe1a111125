#pragma once
// TConverteSubGrupo: the record writer of one SUBGRUP row (a product subgroup under its group).
//
// The insert lives in the writer's own query SubGrup, set once by the constructor, so it is prepared
// at its first execution and re-executed with new parameter values for every row. The fields keep
// their values between rows (there is no reset); nothing here catches errors.

#include <QString>
#include <memory>

#include "toolkit/classConversao.h"

class TConverteSubGrupo : public TConversao {
public:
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

    // Binds the fields to SubGrup's parameters and executes it.
    void GravaSubGrupo();
    // Deletes every SUBGRUP row on QAuxiliar and executes a COMMIT statement (a commit point).
    void LimpaTabela();

private:
    QString FCodSubGrupo;
    QString FDescricao;
    QString FCodGrupo;
    std::unique_ptr<db::Query> SubGrup;
};
