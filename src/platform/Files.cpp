#include "platform/Files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

namespace platform {

bool IsReadOnlyFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat state {};
    if (stat(name.constData(), &state) != 0) return false;
    return (state.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(name.constData(), W_OK) != 0;
}

QString WhyNotWritable(const QString& path) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (file.isDir()) return QStringLiteral("%1 é uma pasta, não um arquivo").arg(path);
    if (!folder.exists()) return QStringLiteral("a pasta %1 não existe").arg(folder.filePath());
    if (!folder.isDir()) return QStringLiteral("%1 não é uma pasta").arg(folder.filePath());
    if (file.exists() && access(QFile::encodeName(path).constData(), W_OK) != 0)
        return QStringLiteral("sem permissão para alterar o arquivo %1").arg(path);
    if (access(QFile::encodeName(folder.filePath()).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("sem permissão para gravar na pasta %1").arg(folder.filePath());
    return QStringLiteral("o sistema não deixou gravar o arquivo (o disco pode estar cheio)");
}

}  // namespace platform
