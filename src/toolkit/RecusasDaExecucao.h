#pragma once
// IRecusasDaExecucao: where a run counts what a family could not do and went on after: an origin row
// refused (a RecusaRegistro) and a table the clearing could not empty. The run installs one on both
// its connections while its families work (Instalacao); the families and the toolkit reach it through
// the connection they work on (Registra, NaoEsvaziada), never through a global.
//
// With none installed (a family driven by a test or a tool, a conference) each is shown as its error
// box through the connection's context, as the family alone would show it.
//
// One thread: the connection's owner. The installed sink must outlive its installation.

#include <QString>

#include "db/Connection.h"
#include "db/ConnectionPointer.h"
#include "toolkit/RecusaRegistro.h"

class IRecusasDaExecucao {
public:
    // A row the family could not write; the family goes on with the next one.
    virtual void RegistroRecusado(const RecusaRegistro& Recusa) = 0;
    // Tabela could not be emptied; Caixa says why. The family goes on with what the table holds.
    virtual void TabelaNaoEsvaziada(const QString& Tabela, const QString& Caixa) = 0;

    // The sink installed on the connection, or null.
    static IRecusasDaExecucao* Da(db::Connection& Banco) {
        return db::FindPointer<IRecusasDaExecucao>(Banco);
    }
    // Installs a sink on the connections for its lifetime, then puts back what each had.
    using Instalacao = db::ScopedPointer<IRecusasDaExecucao>;

    // To the sink installed on Banco, or as an error box through Banco's context.
    static void Registra(db::Connection& Banco, const RecusaRegistro& Recusa);
    static void NaoEsvaziada(db::Connection& Banco, const QString& Tabela, const QString& Caixa);

protected:
    ~IRecusasDaExecucao() = default;
};
