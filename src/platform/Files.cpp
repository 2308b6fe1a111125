#include "platform/Files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace platform {

bool IsReadOnlyFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat state {};
    if (stat(name.constData(), &state) != 0) return false;
    return (state.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(name.constData(), W_OK) != 0;
}

}  // namespace platform
