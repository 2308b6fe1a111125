#pragma once
// The time the checks made before a run take for one family (TClassesConversaoController::
// VerificaAntesDeConverter: tables, columns on both sides, the origin read to its end, the keys the
// family's rule makes), both databases attached beforehand as the window has them. Best of three.

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "ClassesConversaoController.h"
#include "db/Connection.h"
#include "platform/RunContext.h"

namespace bench {

inline double TempoDaVerificacao(Familia familia, const QString& origem, const QString& destino) {
    // A refusal is the bench's failure: its text is what went wrong.
    struct Recusa : platform::IMessageBoxes {
        void Show(platform::MessageKind, const QString& text) override { texto = text; }
        QString texto;
    } recusa;
    const platform::RunContext ambiente(&recusa);
    FamiliasMarcadas marcadas;
    marcadas[familia] = true;
    double melhor = 1e9;
    for (int vez = 0; vez < 3; ++vez) {
        db::Connection o;
        o.SetDatabaseName(origem);
        o.Connect();
        db::Connection d;
        d.SetDatabaseName(destino);
        d.Connect();
        const db::ScopedContext noTeste(ambiente, {&o, &d});
        QElapsedTimer t;
        t.start();
        if (TClassesConversaoController::VerificaAntesDeConverter(marcadas, o, d))
            throw std::runtime_error(recusa.texto.toStdString());
        melhor = std::min(melhor, t.nsecsElapsed() / 1e9);
    }
    return melhor;
}

// Prints the checks' time against the family's own run of Segundos.
inline void ImprimeTempoDaVerificacao(Familia familia, const QString& origem, const QString& destino,
                                      double segundos) {
    const double verificacao = TempoDaVerificacao(familia, origem, destino);
    std::printf("checks before the first clearing: %.3f s, %.1f%% of the family's %.2f s\n\n", verificacao,
                100 * verificacao / segundos, segundos);
    std::fflush(stdout);
}

}  // namespace bench
