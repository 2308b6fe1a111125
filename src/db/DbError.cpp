/*
 * Builds the database layer's error, whose what() is the message in UTF-8, and makes copies of it
 * under another text.
 */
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
      column_(column),
      engineText_(message) {}

DbError DbError::WithMessage(const QString& message) const {
    DbError e(message, sqlCode_, gdsCode_, operation_, statement_, column_);
    e.refusal_ = refusal_;
    // The constructor has just set this to the new message, so the client's own words are put
    // back.
    e.engineText_ = engineText_;
    return e;
}

}  // namespace db
