/*
 * Keeps one collector pointer in a slot of each connection: an installation swaps its own in and
 * puts the earlier one back when destroyed, while Da answers null where no slot exists.
 */
#include "toolkit/CapturaConferencia.h"

IColetorConferencia* TCapturaConferencia::Da(db::Connection& Banco) {
    const TCapturaConferencia* slot = Banco.FindSlot<TCapturaConferencia>();
    return slot ? slot->coletor_ : nullptr;
}

TCapturaConferencia::Instalacao::Instalacao(IColetorConferencia& Coletor,
                                            std::initializer_list<db::Connection*> Bancos) {
    for (db::Connection* banco : Bancos) {
        TCapturaConferencia& slot = banco->Slot<TCapturaConferencia>();
        anteriores_.emplace_back(banco, slot.coletor_);
        slot.coletor_ = &Coletor;
    }
}

TCapturaConferencia::Instalacao::~Instalacao() {
    // Reverse order lets a connection listed twice end with the collector it had first.
    for (auto it = anteriores_.rbegin(); it != anteriores_.rend(); ++it)
        it->first->Slot<TCapturaConferencia>().coletor_ = it->second;
}
