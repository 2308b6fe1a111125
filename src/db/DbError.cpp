#include "db/DbError.h"

namespace db {

DbError::DbError(const QString& message, long sqlCode, long gdsCode, const QString& operation,
                 const QString& statement, const QString& column)
    : std::runtime_error(message.toStdString()),
      message_(message),
      sqlCode_(sqlCode),
      gdsCode_(gdsCode),
      operation_(operation),
      statement_(statement),
      column_(column) {}

}  // namespace db
