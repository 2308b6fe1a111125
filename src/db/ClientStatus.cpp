#include "db/ClientStatus.h"

#include <QStringList>

#include "db/DbError.h"

namespace db {

void ClientStatus::Raise() const {
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS* cursor = status_;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) lines << QString::fromLocal8Bit(buffer);
    const long sqlCode = isc_sqlcode(status_);
    const long gdsCode = static_cast<long>(status_[1]);
    throw DbError(lines.join(u'\n'), sqlCode, gdsCode);
}

}  // namespace db
