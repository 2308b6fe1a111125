#include "db/ServiceManager.h"

#include <algorithm>
#include <vector>

#include "db/ClientStatus.h"
#include "db/DbError.h"

namespace db {

static_assert(std::is_same_v<isc_svc_handle, unsigned int>,
              "ServiceManager holds its handle as unsigned int");

namespace {

// A request to the service manager, built by type. Strings in an action take a two-byte length;
// those of the attachment's parameter block take one.
class ServiceBuffer {
public:
    void AddByte(char item) { bytes_.push_back(item); }
    void AddShortString(char item, const QByteArray& value) {
        const int length = std::min<int>(value.size(), 255);
        bytes_.push_back(item);
        bytes_.push_back(static_cast<char>(length));
        bytes_.append(value.constData(), length);
    }
    void AddString(char item, const QByteArray& value) {
        const int length = std::min<int>(value.size(), 65535);
        bytes_.push_back(item);
        bytes_.push_back(static_cast<char>(length & 0xFF));
        bytes_.push_back(static_cast<char>((length >> 8) & 0xFF));
        bytes_.append(value.constData(), length);
    }
    void AddInteger(char item, quint32 value) {
        bytes_.push_back(item);
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    const QByteArray& Bytes() const { return bytes_; }
    // Overwrites what the buffer held (it carried a password).
    void Wipe() { bytes_.fill('\0'); }

private:
    QByteArray bytes_;
};

QByteArray ValueOrEnv(const QString& value, const char* name) {
    return value.isEmpty() ? qgetenv(name) : value.toUtf8();
}

}  // namespace

ServiceManager::ServiceManager(const QString& host, const QString& user, const QString& password) {
    const QByteArray name = host.isEmpty() ? QByteArrayLiteral("service_mgr")
                                           : (host + QStringLiteral(":service_mgr")).toLocal8Bit();
    ServiceBuffer spb;
    spb.AddByte(isc_spb_version);
    spb.AddByte(isc_spb_current_version);
    const QByteArray userName = ValueOrEnv(user, "ISC_USER");
    if (!userName.isEmpty()) spb.AddShortString(isc_spb_user_name, userName);
    QByteArray secret = ValueOrEnv(password, "ISC_PASSWORD");
    if (!secret.isEmpty()) spb.AddShortString(isc_spb_password, secret);
    secret.fill('\0');
    ClientStatus status;
    isc_svc_handle handle = 0;
    const ISC_STATUS rc = status.Call(ClientCall::ServiceAttach, [&](ISC_STATUS* s) {
        return isc_service_attach(s, static_cast<unsigned short>(name.size()), name.constData(), &handle,
                                  static_cast<unsigned short>(spb.Bytes().size()), spb.Bytes().constData());
    });
    spb.Wipe();
    if (rc != 0 && status.Failed()) status.Raise(ClientCall::ServiceAttach);
    handle_ = handle;
}

ServiceManager::~ServiceManager() {
    if (handle_ == 0) return;
    ClientStatus ignored;
    ignored.Call(ClientCall::ServiceDetach, [&](ISC_STATUS* s) { return isc_service_detach(s, &handle_); });
    handle_ = 0;
}

void ServiceManager::Backup(const QString& database, const QString& file, const OutputLine& line) {
    ServiceBuffer request;
    request.AddByte(isc_action_svc_backup);
    request.AddString(isc_spb_dbname, database.toLocal8Bit());
    request.AddString(isc_spb_bkp_file, file.toLocal8Bit());
    request.AddByte(isc_spb_verbose);
    Run(request.Bytes(), line);
}

void ServiceManager::Restore(const QString& file, const QString& database, bool replace,
                             const OutputLine& line) {
    ServiceBuffer request;
    request.AddByte(isc_action_svc_restore);
    request.AddString(isc_spb_bkp_file, file.toLocal8Bit());
    request.AddString(isc_spb_dbname, database.toLocal8Bit());
    request.AddInteger(isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
    request.AddByte(isc_spb_verbose);
    Run(request.Bytes(), line);
}

void ServiceManager::Run(const QByteArray& request, const OutputLine& line) {
    ClientStatus status;
    status.Checked(ClientCall::ServiceStart, QString(), [&](ISC_STATUS* s) {
        return isc_service_start(s, &handle_, nullptr, static_cast<unsigned short>(request.size()),
                                 request.constData());
    });
    // One line of output per query; an empty line means the service has finished. A failure of the
    // service itself comes back in the status of the query that would have read past its end.
    const char items[] = {isc_info_svc_line};
    std::vector<char> answer(16384);
    const auto pergunta = [&](ClientStatus& st) {
        return st.Call(ClientCall::ServiceQuery, [&](ISC_STATUS* s) {
            return isc_service_query(s, &handle_, nullptr, 0, nullptr, sizeof items, items,
                                     static_cast<unsigned short>(answer.size()), answer.data());
        });
    };
    for (;;) {
        if (pergunta(status) != 0 && status.Failed()) {
            // The service may still be running in the engine: its output is read to the end (or
            // until a question fails again) before the error goes up, so that the handle is never let
            // go while the service works (an embedded engine's service thread would outlive it).
            for (;;) {
                ClientStatus outra;
                if (pergunta(outra) != 0 && outra.Failed()) break;
                if (answer[0] == isc_info_truncated) continue;
                if (answer[0] != isc_info_svc_line || isc_vax_integer(answer.data() + 1, 2) <= 0) break;
            }
            status.Raise(ClientCall::ServiceQuery);
        }
        const char* p = answer.data();
        if (*p == isc_info_truncated) continue;  // a line longer than the buffer: read on
        if (*p != isc_info_svc_line)
            throw DbError(QStringLiteral("O gerenciador de serviços respondeu de forma inesperada."), 0, 0,
                          ClientStatus::OperationName(ClientCall::ServiceQuery));
        const int length = static_cast<int>(isc_vax_integer(p + 1, 2));
        if (length <= 0) return;
        if (line) line(QString::fromLocal8Bit(p + 3, length));
    }
}

}  // namespace db
