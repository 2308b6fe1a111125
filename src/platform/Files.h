#pragma once
// What the checks before a run ask of a local file that the platform's file classes do not say.

#include <QString>

namespace platform {

// True when the file at `path` exists and is read-only: none of its write permissions is set (its
// owner marked it so, which holds even for a process that could write anyway, such as the superuser's),
// or this process may not write to it. False for a path that does not exist or cannot be examined.
bool IsReadOnlyFile(const QString& path);

// Why a file could not be written at `path`, in the technician's words (Qt's own reasons are in
// English): its folder missing or not a folder, no permission on the folder or the file, a folder
// where the file should be; else that the system refused it (a full disk, most often).
QString WhyNotWritable(const QString& path);

}  // namespace platform
