#include "platform/Processo.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

namespace platform {

bool ProcessExists(qint64 pid) {
    // Signal 0 only asks: a process of another user answers "not permitted", and it is there.
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

uint CurrentUserId() { return static_cast<uint>(getuid()); }

}  // namespace platform
