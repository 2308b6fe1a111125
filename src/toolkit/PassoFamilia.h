#pragma once
// TPassoFamilia: how a family's step runs, shared by the six controllers and the run: the destination
// transaction's start and end, the emptying of a family's tables, the reading of its origin and the
// loop over its rows.
//
// Every member is static. TConversao inherits them, so a writer or a controller may call them by
// either name. One thread: the run's. The long calls wait, and the window's messages are processed,
// through the context of the connection they run on (db::Connection::Context).

#include <QString>
#include <functional>
#include <vector>

#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/Progress.h"
#include "platform/RunContext.h"

struct TPassoFamilia {
    // ---- destination transaction ----
    // A run starts and ends here: the lookups' remembered codes are forgotten either way.
    static void PIniciaTransacao(db::Transaction& Transacao);    // starts it unless active
    static void PConfirmaTransacao(db::Transaction& Transacao);  // commits it if active (a long call)
    static void PCancelaTransacao(db::Transaction& Transacao);   // rolls it back if active

    // Runs Limpa, a family's emptying of NomeTabela (its DELETE and COMMIT), with the label saying
    // what the run waits for meanwhile: "Esvaziando " + NomeTabela + "..." (the DELETE waits, up to the
    // connection's lock wait, for rows another user holds), painted through Ambiente's pump first.
    // The label's text is put back afterwards, also on an error. A database error leaving Limpa goes on
    // with the table named before the client's own text: "Ao esvaziar a tabela " + NomeTabela + ": " +
    // message.
    static void PEsvaziaAvisando(const platform::RunContext& Ambiente, platform::IStatusLabel& lblInfo,
                                 const QString& NomeTabela, const std::function<void()>& Limpa);

    // The loop every family controller runs over its open origin query: the gauge's maximum is the
    // row count (counted as a long call, "contando " + Familia + " na origem"); per row the label reads
    // "Convertendo " + Familia + " - Registro n de m", pending window messages are processed once,
    // GravaRegistro(n) fills and writes the row (n from 1), and the gauge advances. At the end the label is
    // emptied and the gauge's position and maximum are 0. An error leaves at once and keeps the label's last
    // text.
    static void PPercorreOrigem(db::Query& qryBusca, const QString& Familia, platform::IProgressGauge& Barra,
                                platform::IStatusLabel& lblInfo,
                                const std::function<void(int vContaRegistro)>& GravaRegistro);

    // Opens the family's origin query (its statement already set) as a long call: "lendo " + Familia +
    // " na origem" (a big origin keeps the run waiting before its first row).
    static void PAbreOrigem(db::Query& qryBusca, const QString& Familia);

    // Runs Le, a read of the family's origin row Registro (opening the origin query reads row 1, its
    // Next the row after the current one). A database error of it (a value the engine cannot give in
    // the connection's character set, a lost connection) goes on naming the family and the row before
    // the client's own text: Familia + ": registro " + Registro + " da origem: " + message; when the
    // layer found the column whose value could not be read, ", coluna " + its name follows "origem".
    static void PLeOrigem(const QString& Familia, int Registro, const std::function<void()>& Le);

    // The steps every family's conversion shares, in their order: each table of Esvaziar emptied by
    // its Limpa (PEsvaziaAvisando), the origin opened by Abre as the family's row 1 (PLeOrigem), then
    // GravaRegistro for each origin row of qryBusca (PPercorreOrigem).
    struct TEsvaziamento {
        QString Tabela;
        std::function<void()> Limpa;
    };
    static void PConverteFamilia(db::Query& qryBusca, const QString& Familia,
                                 const std::vector<TEsvaziamento>& Esvaziar,
                                 const std::function<void()>& Abre, platform::IProgressGauge& Barra,
                                 platform::IStatusLabel& lblInfo,
                                 const std::function<void(int vContaRegistro)>& GravaRegistro);
};
