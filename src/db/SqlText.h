#pragma once
// Statement text helpers of the database layer.

#include <QString>
#include <vector>

namespace db {

struct ParsedSql {
    QString text;                     // ":NAME" replaced by "?"
    std::vector<QString> paramNames;  // upper-cased, in order of occurrence (repeats kept)
};

// Finds ":NAME" parameters outside single- and double-quoted text, "--" and "/* */" comments.
ParsedSql ParseParameters(const QString& sql);

// "COMMIT" with an optional final semicolon, letter case and surrounding blanks free.
bool IsCommitStatement(const QString& sql);

// True when the statement starts with SELECT or WITH (after blanks and comments).
bool LooksLikeSelect(const QString& sql);

}  // namespace db
