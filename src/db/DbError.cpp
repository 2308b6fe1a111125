#include "db/DbError.h"

namespace db {

DbError::DbError(const QString& message, long sqlCode, long gdsCode)
    : std::runtime_error(message.toStdString()), message_(message), sqlCode_(sqlCode), gdsCode_(gdsCode) {}

}  // namespace db
