#pragma once
// RecusaRegistro: one origin row a family could not write and went on after (the destination refused
// it, or the family's own rule did), as data: the reason in the operator's words, the destination
// column when the refusal names one, and the box the family shows for it. The run counts and lists it
// from these fields (IRecusasDaExecucao); nothing reads them back out of the box's text.

#include <QString>
#include <exception>

struct RecusaRegistro {
    // Why, in Portuguese, starting in lower case ("o destino já tem ..."): what the box says after
    // "Motivo: ".
    QString Motivo;
    // "TABELA.COLUNA" the refusal names (the column alone when the destination named no table);
    // empty when it names none.
    QString Coluna;
    // The family's own box: where it happened, then " Motivo: " and the reason.
    QString Caixa;

    // A row the family's own rule leaves out: Onde says which row and that the run goes on.
    static RecusaRegistro DaFamilia(const QString& Onde, const QString& Motivo);
    // A row whose write failed with Erro: the reason as MensagemDoErro gives it, the column from the
    // destination's refusal (a key, a NOT NULL column) or, for an error the layer or the writer raised
    // itself (a number past the column's precision), the column that error names.
    static RecusaRegistro DoErro(const QString& Onde, const std::exception& Erro);
};
