#pragma once
// The Firebird service manager: a backup of a database into a file and the restore of such a file,
// in the format of the standard backup tool (gbak). Without a host it is the embedded engine's own
// service manager, which works on local files inside this process (no server needed, and it may run
// while this process holds an attachment to the same file); with a host it is that server's, and the
// paths are the server's.
//
// The password is used for the attachment only: it is not kept, and no message, output line or file
// of this class holds it. Every client call goes through ClientCalls, so tests can make one fail.
// Not thread-safe: one thread, like the rest of the layer.

#include <QString>
#include <functional>

namespace db {

class ServiceManager {
public:
    // Each line of the service's output as it comes (what the backup tool prints with -v).
    using OutputLine = std::function<void(const QString&)>;

    // Attaches to the service manager of host ("" for the local, embedded one). An empty user or
    // password is taken from ISC_USER / ISC_PASSWORD, as a connection does. Throws DbError with the
    // client's message.
    ServiceManager(const QString& host, const QString& user, const QString& password);
    ~ServiceManager();  // detaches; a failure to detach is not reported
    ServiceManager(const ServiceManager&) = delete;
    ServiceManager& operator=(const ServiceManager&) = delete;

    // Backs the database up into the file (an existing file is overwritten: callers pick a new name).
    // Returns when the service has finished. Throws
    // DbError with the service's message when it fails; a partial file may then be left behind, for
    // the caller to remove.
    void Backup(const QString& database, const QString& file, const OutputLine& line = {});

    // Restores a backup file into the database: a new file, or with replace an existing database
    // (which nobody may be attached to). Throws DbError when the service fails.
    void Restore(const QString& file, const QString& database, bool replace, const OutputLine& line = {});

private:
    // Starts the action and reads its output until the service says it is done.
    void Run(const QByteArray& request, const OutputLine& line);

    unsigned int handle_ = 0;
};

}  // namespace db
