/*
 * Forwards ProcessMessages to one process-wide pump, or does nothing without one.
 */
#include "platform/Progress.h"

namespace platform {

namespace {

IMessagePump*& InstalledPump() {
    static IMessagePump* pump = nullptr;
    return pump;
}

}  // namespace

// The pointer is not owned: the pump must outlive its installation, and null removes it.
void InstallMessagePump(IMessagePump* pump) { InstalledPump() = pump; }

IMessagePump* InstalledMessagePump() { return InstalledPump(); }

void ProcessMessages() {
    if (IMessagePump* pump = InstalledPump()) pump->ProcessMessages();
}

}  // namespace platform
