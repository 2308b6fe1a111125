/*
 * Works on files through POSIX descriptors: identifies them, locks them, copies them through to
 * the disk and puts one in place of another. HeldFile and CopyFileDurably share one copying path,
 * which creates a new file, syncs it and removes it again when a step fails. HeldFile keeps its
 * descriptor and the lock on it together, so Hold must succeed before Identity or CopyTo has a
 * file to work on. Holding, copying and replacing report failure as false, with the reason in the
 * error argument.
 */
#include "platform/Files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// The first bytes compared: the smallest page the engine writes, where its header page lives.
constexpr qint64 kCabeca = 4096;

QString Motivo(int erro) { return QString::fromLocal8Bit(strerror(erro)); }

QByteArray Nome(const QString& path) { return QFile::encodeName(path); }

// Everything is read through the one descriptor, so a rename over the path meanwhile cannot mix
// two files. When fstat fails, the identity stays as constructed.
FileIdentity IdentityOfDescriptor(int fd) {
    FileIdentity id;
    struct stat estado {};
    if (fstat(fd, &estado) != 0) return id;
    id.device = static_cast<quint64>(estado.st_dev);
    id.inode = static_cast<quint64>(estado.st_ino);
    id.size = static_cast<qint64>(estado.st_size);
    id.modifiedNs = static_cast<qint64>(estado.st_mtim.tv_sec) * 1000000000 + estado.st_mtim.tv_nsec;
    id.changedNs = static_cast<qint64>(estado.st_ctim.tv_sec) * 1000000000 + estado.st_ctim.tv_nsec;
    // A file shorter than kCabeca gives a shorter head: 1000 bytes for a file of 1000.
    id.head.resize(static_cast<int>(qMin(kCabeca, id.size)));
    qint64 lidos = 0;
    while (lidos < id.head.size()) {
        const ssize_t n =
            pread(fd, id.head.data() + lidos, static_cast<size_t>(id.head.size() - lidos), lidos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        lidos += n;
    }
    // Drops the unread tail when reading stopped early, so the head holds only bytes that came
    // from the file.
    id.head.truncate(static_cast<int>(lidos));
    return id;
}

// Writes a folder's entries through to the disk (a new name, a rename).
bool SyncFolder(const QString& path) {
    // A name lives in its folder, so it is the parent folder that is opened and synced, not the
    // file.
    const int fd = open(Nome(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

// Every byte of `from` (read from its start) into `to`, in the kernel where it can.
bool CopyDescriptor(int from, int to, QString& error) {
    struct stat estado {};
    if (fstat(from, &estado) != 0) {
        error = Motivo(errno);
        return false;
    }
    // The size is taken once: bytes appended during the copy are not followed.
    const off_t tamanho = estado.st_size;
    off_t lido = 0;
    bool noNucleo = true;
    while (lido < tamanho) {
        if (noNucleo) {
            // The call advances these two copies, not the descriptors' own offsets. Only lido
            // records progress, so the plain way can go on from the same byte.
            off_t de = lido;
            off_t para = lido;
            const ssize_t n = copy_file_range(from, &de, to, &para, static_cast<size_t>(tamanho - lido), 0);
            if (n > 0) {
                lido += n;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // These four codes lead to the plain way below; another error, such as a full disk,
            // ends the copy.
            if (n < 0 && errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
                error = Motivo(errno);
                return false;
            }
            // Across file systems, or a file system that does not offer it (or a file that shrank):
            // the plain way from here.
            noNucleo = false;
        }
        char bloco[1 << 16];
        const ssize_t n = pread(from, bloco, sizeof bloco, lido);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Motivo(errno);
            return false;
        }
        if (n == 0) break;
        // A write may take less than asked: if 40000 of 65536 bytes go out, the next round writes
        // the other 25536 at lido + 40000.
        for (ssize_t escrito = 0; escrito < n;) {
            const ssize_t m = pwrite(to, bloco + escrito, static_cast<size_t>(n - escrito), lido + escrito);
            if (m < 0 && errno == EINTR) continue;
            if (m < 0) {
                error = Motivo(errno);
                return false;
            }
            escrito += m;
        }
        lido += n;
    }
    return true;
}

bool CopyFromDescriptor(int from, const QString& target, QFileDevice::Permissions permissions,
                        QString& error) {
    const QByteArray nome = Nome(target);
    // Private while it is written: the data is never open to others half way.
    const int to = open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // O_EXCL makes an existing target an error. Returning here, before the unlink below, leaves
    // that file alone.
    if (to < 0) {
        error = Motivo(errno);
        return false;
    }
    bool ok = CopyDescriptor(from, to, error);
    if (ok && fsync(to) != 0) {
        error = Motivo(errno);
        ok = false;
    }
    // The descriptor is closed even after a failure, but its error counts only when nothing failed
    // before, so the first reason is kept.
    if (close(to) != 0 && ok) {
        error = Motivo(errno);
        ok = false;
    }
    if (ok && !QFile::setPermissions(target, permissions)) {
        error = QStringLiteral("as permissões de %1 não puderam ser postas").arg(target);
        ok = false;
    }
    if (ok) SyncFolder(target);
    if (!ok) unlink(nome.constData());
    return ok;
}

}  // namespace

bool IsReadOnlyFile(const QString& path) {
    const QByteArray name = Nome(path);
    struct stat state {};
    if (stat(name.constData(), &state) != 0) return false;
    // With no write bit at all the file counts as read-only, even for root, whom access would let
    // through. The second test finds files that others may write but this process may not.
    return (state.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(name.constData(), W_OK) != 0;
}

FileIdentity IdentityOf(const QString& path) {
    const int fd = open(Nome(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    FileIdentity id = IdentityOfDescriptor(fd);
    close(fd);
    return id;
}

HeldFile::~HeldFile() { Release(); }

// The source is left with -1, so its destructor does not close the descriptor that moved here.
HeldFile::HeldFile(HeldFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), busy_(std::exchange(other.busy_, false)) {}

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept {
    // Without this test, moving an object onto itself would release its own file.
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        busy_ = std::exchange(other.busy_, false);
    }
    return *this;
}

bool HeldFile::Hold(const QString& path, QString& error) {
    // The earlier file is let go first, so a Hold that fails leaves nothing held.
    Release();
    busy_ = false;
    const int fd = open(Nome(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Motivo(errno);
        return false;
    }
    int r;
    do r = flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        // errno is read before close, which may change it. busy_ is set only when another holder
        // has the lock, not for other failures.
        busy_ = errno == EWOULDBLOCK;
        error = Motivo(errno);
        close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

FileIdentity HeldFile::Identity() const { return fd_ < 0 ? FileIdentity{} : IdentityOfDescriptor(fd_); }

bool HeldFile::CopyTo(const QString& target, QFileDevice::Permissions permissions, QString& error) const {
    if (fd_ < 0) {
        error = QStringLiteral("o arquivo não está aberto");
        return false;
    }
    return CopyFromDescriptor(fd_, target, permissions, error);
}

void HeldFile::Release() {
    if (fd_ >= 0) close(fd_);  // closing the last descriptor lets the lock go
    // Makes a second Release, such as the destructor's, do nothing.
    fd_ = -1;
}

bool CopyFileDurably(const QString& from, const QString& to, QFileDevice::Permissions permissions,
                     QString& error) {
    const int fd = open(Nome(from).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Motivo(errno);
        return false;
    }
    const bool ok = CopyFromDescriptor(fd, to, permissions, error);
    close(fd);
    return ok;
}

bool ReplaceFile(const QString& replacement, const QString& target, const QString& keepAs, QString& error) {
    const QByteArray alvo = Nome(target);
    // A hard link gives the old file a second name without copying its data, so it survives the
    // rename below. link fails when keepAs already exists, and nothing has changed by then.
    if (!keepAs.isEmpty() && link(alvo.constData(), Nome(keepAs).constData()) != 0) {
        error = Motivo(errno);
        return false;
    }
    if (rename(Nome(replacement).constData(), alvo.constData()) != 0) {
        error = Motivo(errno);
        // The target still has its old file, so only the extra name is taken back.
        if (!keepAs.isEmpty()) unlink(Nome(keepAs).constData());
        return false;
    }
    // Done once the folder's entries are on the disk: a power cut before this may find either file
    // under the name, never neither.
    SyncFolder(target);
    return true;
}

qint64 BootTime() {
    struct timespec agora {};
    struct timespec ligado {};
    // Time of day less time since boot: 1000000 less 400 gives 999600. Nanoseconds are left out,
    // so two calls in one boot may differ by a second. 0 means a clock could not be read.
    if (clock_gettime(CLOCK_REALTIME, &agora) != 0 || clock_gettime(CLOCK_BOOTTIME, &ligado) != 0) return 0;
    return static_cast<qint64>(agora.tv_sec - ligado.tv_sec);
}

// Looks for the cause after a write has failed, from the path itself to its folder and then to
// permissions; the last text is for when no test finds one.
QString WhyNotWritable(const QString& path) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (file.isDir()) return QStringLiteral("%1 é uma pasta, não um arquivo").arg(path);
    if (!folder.exists()) return QStringLiteral("a pasta %1 não existe").arg(folder.filePath());
    if (!folder.isDir()) return QStringLiteral("%1 não é uma pasta").arg(folder.filePath());
    if (file.exists() && access(QFile::encodeName(path).constData(), W_OK) != 0)
        return QStringLiteral("sem permissão para alterar o arquivo %1").arg(path);
    // Making a new name in a folder takes both write and search permission on it.
    if (access(QFile::encodeName(folder.filePath()).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("sem permissão para gravar na pasta %1").arg(folder.filePath());
    return QStringLiteral("o sistema não deixou gravar o arquivo (o disco pode estar cheio)");
}

}  // namespace platform
