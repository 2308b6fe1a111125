#pragma once
// A pointer that a connection carries for whoever works on it (the run's report, a conference's
// collector), kept in a connection slot of its own type, so that nothing of a run is process-wide.
//
// ScopedPointer sets it on each connection given for its own life and then gives each back what it
// held before (also when the same connection is given twice, or the scopes nest). Find reads it; null
// when none is set. One thread: the connection's owner.

#include <initializer_list>
#include <utility>
#include <vector>

#include "db/Connection.h"

namespace db {

template <class T>
class PointerSlot final : public ConnectionSlot {
public:
    T* value = nullptr;
    void WorkUndone() override {}
};

template <class T>
T* FindPointer(Connection& connection) {
    const PointerSlot<T>* slot = connection.FindSlot<PointerSlot<T>>();
    return slot ? slot->value : nullptr;
}

template <class T>
class ScopedPointer {
public:
    ScopedPointer(T& value, std::initializer_list<Connection*> connections) {
        for (Connection* c : connections) {
            PointerSlot<T>& slot = c->Slot<PointerSlot<T>>();
            previous_.emplace_back(c, slot.value);
            slot.value = &value;
        }
    }
    ~ScopedPointer() {
        for (auto it = previous_.rbegin(); it != previous_.rend(); ++it)
            it->first->template Slot<PointerSlot<T>>().value = it->second;
    }
    ScopedPointer(const ScopedPointer&) = delete;
    ScopedPointer& operator=(const ScopedPointer&) = delete;

private:
    std::vector<std::pair<Connection*, T*>> previous_;
};

}  // namespace db
