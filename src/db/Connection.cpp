#include "db/Connection.h"

#include <vector>

#include "db/Charset.h"
#include "db/ClientHandles.h"
#include "db/ClientStatus.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace db {

namespace {

// Database parameter buffer, built by type.
class ParameterBuffer {
public:
    ParameterBuffer() { bytes_.push_back(isc_dpb_version1); }
    void AddString(char item, const QByteArray& value) {
        const int length = std::min<int>(value.size(), 255);
        bytes_.push_back(item);
        bytes_.push_back(static_cast<char>(length));
        bytes_.insert(bytes_.end(), value.constData(), value.constData() + length);
    }
    const char* Data() const { return bytes_.data(); }
    short Size() const { return static_cast<short>(bytes_.size()); }

private:
    std::vector<char> bytes_;
};

// A value given to the connection wins; otherwise the Firebird tools' own environment variable.
QByteArray ValueOrEnv(const QString& value, const char* name) {
    return value.isEmpty() ? qgetenv(name) : value.toUtf8();
}

}  // namespace

Connection::Connection()
    : attachment_(std::make_unique<AttachmentHandle>()),
      defaultTransaction_(std::make_unique<Transaction>(*this)) {}

isc_db_handle* ClientAccess::Attachment(Connection& connection) { return connection.attachment_->Ptr(); }

const Charset& ClientAccess::Codec(const Connection& connection) { return connection.Codec(); }

bool Connection::Connected() const { return attachment_->Valid(); }

Connection::~Connection() {
    try {
        Disconnect();
    } catch (...) {
        // A destructor cannot report; the attachment is released below in any case.
    }
    if (Connected()) CloseByForce();
    // A slot may hold queries on this connection: they go while the connection is still whole.
    slots_.clear();
}

void Connection::Connect() {
    if (Connected()) return;
    if (databaseName_.trimmed().isEmpty())
        throw DbError(QStringLiteral("O caminho do banco de dados não foi informado."));
    auto codec = std::make_unique<db::Charset>(characterSet_);

    ParameterBuffer dpb;
    const QByteArray user = ValueOrEnv(userName_, "ISC_USER");
    if (!user.isEmpty()) dpb.AddString(isc_dpb_user_name, user);
    const QByteArray password = ValueOrEnv(password_, "ISC_PASSWORD");
    if (!password.isEmpty()) dpb.AddString(isc_dpb_password, password);
    dpb.AddString(isc_dpb_lc_ctype, codec->Name().toLatin1());

    // The path goes to the client unchanged, in the local file-name encoding.
    const QByteArray path = databaseName_.toLocal8Bit();
    ClientStatus status;
    AttachmentHandle attached;  // detached again if anything below fails
    status.Checked(ClientCall::Attach, QString(), [&](ISC_STATUS* s) {
        return isc_attach_database(s, static_cast<short>(path.size()), path.constData(), attached.Ptr(),
                                   dpb.Size(), dpb.Data());
    });

    // Read the database's own dialect: statements run in it. A database whose dialect cannot be read
    // is not used: guessing would run a dialect 1 destination's statements in dialect 3.
    const char items[] = {isc_info_db_sql_dialect, isc_info_end};
    char answer[64] = {};
    const ISC_STATUS rc = status.Call(ClientCall::DatabaseInfo, [&](ISC_STATUS* s) {
        return isc_database_info(s, attached.Ptr(), sizeof(items), items, sizeof(answer), answer);
    });
    if ((rc != 0 && status.Failed()) || answer[0] != isc_info_db_sql_dialect) {
        attached.Reset();
        if (rc != 0 && status.Failed()) status.Raise(ClientCall::DatabaseInfo);
        throw DbError(QStringLiteral("O dialeto SQL do banco de dados não pôde ser lido."), 0, 0,
                      ClientStatus::OperationName(ClientCall::DatabaseInfo));
    }
    const short len = static_cast<short>(isc_vax_integer(answer + 1, 2));
    const int dialect = static_cast<int>(isc_vax_integer(answer + 3, len));
    dialect_ = dialect >= 3 ? 3 : 1;
    codec_ = std::move(codec);
    *attachment_ = std::move(attached);
}

void Connection::Disconnect() {
    if (!Connected()) return;
    if (defaultTransaction_->Active()) {
        try {
            defaultTransaction_->Rollback();
        } catch (const DbError&) {
            // A rollback that fails closes the connection by force: nothing is left to detach.
            if (Connected()) CloseByForce();
            return;
        }
    }
    for (Query* q : std::set<Query*>(queries_)) q->ReleaseStatement();
    WorkUndone();
    ClientStatus status;
    const ISC_STATUS rc = status.Call(
        ClientCall::Detach, [&](ISC_STATUS* s) { return isc_detach_database(s, attachment_->Ptr()); });
    // A detach that fails leaves nothing worth keeping: the handle is forgotten all the same.
    attachment_->Forget();
    if (rc != 0 && status.Failed()) status.Raise(ClientCall::Detach);
}

bool Connection::TestConnected() {
    if (!Connected()) return false;
    const char items[] = {isc_info_base_level, isc_info_end};
    char answer[32] = {};
    ClientStatus status;
    if (status.Call(ClientCall::DatabaseInfo,
                    [&](ISC_STATUS* s) {
                        return isc_database_info(s, attachment_->Ptr(), sizeof(items), items, sizeof(answer),
                                                 answer);
                    }) == 0 &&
        answer[0] == isc_info_base_level)
        return true;
    // The link is gone: close it by force, dropping whatever the client still holds.
    CloseByForce();
    return false;
}

void Connection::CloseByForce() {
    defaultTransaction_->Abandon();
    for (Query* q : std::set<Query*>(queries_)) q->ReleaseStatement();
    WorkUndone();
    attachment_->Reset();  // the detach's own failure is not asked about
}

void Connection::WorkUndone() {
    for (auto& slot : slots_) slot.second->WorkUndone();
}

void Connection::WorkCommitted() {
    for (auto& slot : slots_) slot.second->WorkCommitted();
}

void Connection::EnsureConnected() {
    if (!Connected()) Connect();
}

QString Connection::FitText(const QString& text) const { return codec_ ? codec_->Fit(text) : text; }

}  // namespace db
