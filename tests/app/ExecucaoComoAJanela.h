#pragma once
// The run as the window starts it, for the tests of families inside the real run.

#include <QStringList>
#include <initializer_list>

#include "ClassesConversaoController.h"
#include "db/Connection.h"
#include "platform/Progress.h"

namespace apoio {

// Both sides opened and their transactions started, the families ticked, the run made.
inline bool ExecutaComoAJanela(db::Connection& origem, db::Connection& destino,
                               platform::IProgressGauge& barra, platform::IStatusLabel& rotulo,
                               std::initializer_list<Familia> familias) {
    origem.DefaultTransaction().Start();
    destino.DefaultTransaction().Start();
    FamiliasMarcadas marcadas;
    for (Familia f : familias) marcadas[f] = true;
    QStringList lista;
    TClassesConversaoController::pIniciaListaParametros(lista);
    TClassesConversaoController::pCarregaParametros(lista, marcadas);
    return TClassesConversaoController().FEfetuaConversao(lista, origem, origem.DefaultTransaction(), destino,
                                                          destino.DefaultTransaction(), barra, rotulo);
}

}  // namespace apoio
