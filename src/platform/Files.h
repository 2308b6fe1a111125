#pragma once
// What the program asks of local files that the platform's file classes do not say or do: read-only
// tests, a file held against every other process, copies and replacements that survive a crash or a
// power cut (written through to the disk, put in place by one rename).

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace platform {

// True when the file at `path` exists and is read-only: none of its write permissions is set (its
// owner marked it so, which holds even for a process that could write anyway, such as the superuser's),
// or this process may not write to it. False for a path that does not exist or cannot be examined.
bool IsReadOnlyFile(const QString& path);

// What tells one state of a file from another: where it lives, its size, the times of its last write
// and of its last change, and its first bytes (a database's header page, which every write transaction
// rewrites). Two equal identities are the same file, unchanged.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    QByteArray head;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path` now; size -1 when it cannot be read.
FileIdentity IdentityOf(const QString& path);

// A file opened and held with an exclusive lock of the whole file (flock), the lock the database
// engine takes on a database it opens: while it is held no other process's engine opens the file, and
// this process's own engine neither. Move-only; the destructor lets go.
class HeldFile {
public:
    HeldFile() = default;
    ~HeldFile();
    HeldFile(HeldFile&& other) noexcept;
    HeldFile& operator=(HeldFile&& other) noexcept;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // Opens and locks without waiting. False with the reason in `error`; Busy() then tells whether
    // another holder was the reason.
    bool Hold(const QString& path, QString& error);
    bool Held() const { return fd_ >= 0; }
    bool Busy() const { return busy_; }
    // The identity of the held file, read through the held descriptor.
    FileIdentity Identity() const;
    // Copies the held file into a new file `target` (which must not exist), written through to the
    // disk with its folder, with `permissions` once complete. False with the reason in `error`, and no
    // target left behind.
    bool CopyTo(const QString& target, QFileDevice::Permissions permissions, QString& error) const;
    void Release();

private:
    int fd_ = -1;
    bool busy_ = false;
};

// Copies `from` into a new file `to` as HeldFile::CopyTo does, without holding `from`.
bool CopyFileDurably(const QString& from, const QString& to, QFileDevice::Permissions permissions,
                     QString& error);

// Puts `replacement` in the place of `target` in one rename, written through to the disk with its
// folder. When `keepAs` is given, `target` stays under that name as well (a second link to it made
// before the rename, so that at every moment `target` names either the old file or the new one). False
// with the reason in `error`; `target` is then as it was.
bool ReplaceFile(const QString& replacement, const QString& target, const QString& keepAs, QString& error);

// When the machine started, in seconds since the epoch; 0 when it cannot be told.
qint64 BootTime();
// Why a file could not be written at `path`, in the technician's words (Qt's own reasons are in
// English): its folder missing or not a folder, no permission on the folder or the file, a folder
// where the file should be; else that the system refused it (a full disk, most often).
QString WhyNotWritable(const QString& path);

}  // namespace platform
