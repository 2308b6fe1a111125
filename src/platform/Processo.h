#pragma once
// What the program asks of the operating system's processes and users.

#include <QtGlobal>

namespace platform {

// True when a process with this id exists (one of another user's included); false for an id of 0 or
// less.
bool ProcessExists(qint64 pid);

// The id of the user the program runs as.
uint CurrentUserId();

}  // namespace platform
