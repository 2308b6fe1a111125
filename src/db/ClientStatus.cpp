#include "db/ClientStatus.h"

#include <QStringList>

#include "db/DbError.h"

namespace db {

QString ClientStatus::OperationName(ClientCall kind) {
    switch (kind) {
        case ClientCall::Attach:
            return QStringLiteral("attach");
        case ClientCall::DatabaseInfo:
            return QStringLiteral("database info");
        case ClientCall::Detach:
            return QStringLiteral("detach");
        case ClientCall::Start:
            return QStringLiteral("start transaction");
        case ClientCall::Commit:
            return QStringLiteral("commit");
        case ClientCall::Rollback:
            return QStringLiteral("rollback");
        case ClientCall::Allocate:
            return QStringLiteral("allocate statement");
        case ClientCall::Prepare:
            return QStringLiteral("prepare");
        case ClientCall::Describe:
            return QStringLiteral("describe");
        case ClientCall::StatementInfo:
            return QStringLiteral("statement info");
        case ClientCall::Execute:
            return QStringLiteral("execute");
        case ClientCall::Fetch:
            return QStringLiteral("fetch");
        case ClientCall::Free:
            return QStringLiteral("free statement");
        case ClientCall::OpenBlob:
            return QStringLiteral("open blob");
        case ClientCall::GetSegment:
            return QStringLiteral("read blob");
        case ClientCall::CloseBlob:
            return QStringLiteral("close blob");
        case ClientCall::ServiceAttach:
            return QStringLiteral("attach service manager");
        case ClientCall::ServiceStart:
            return QStringLiteral("start service");
        case ClientCall::ServiceQuery:
            return QStringLiteral("query service");
        case ClientCall::ServiceDetach:
            return QStringLiteral("detach service manager");
    }
    return QString();
}

void ClientStatus::Raise(ClientCall operation, const QString& statement, const QString& column) const {
    throw Error(operation, statement, column);
}

DbError ClientStatus::Error(ClientCall operation, const QString& statement, const QString& column) const {
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS* cursor = status_;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) lines << QString::fromLocal8Bit(buffer);
    const long sqlCode = isc_sqlcode(status_);
    const long gdsCode = static_cast<long>(status_[1]);
    return DbError(lines.join(u'\n'), sqlCode, gdsCode, OperationName(operation), statement, column);
}

bool ClientStatus::Contains(ISC_STATUS code) const {
    // Clusters of (kind, value), a text given with its length taking one more, up to the end mark.
    for (size_t i = 0; i + 1 < ISC_STATUS_LENGTH && status_[i] != isc_arg_end;) {
        if (status_[i] == isc_arg_gds && status_[i + 1] == code) return true;
        i += status_[i] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

}  // namespace db
