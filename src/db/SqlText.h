#pragma once
// Statement text helpers of the database layer.

#include <QString>
#include <optional>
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

// A name read from the system tables (a table, a column) as statement text in the given dialect:
// in dialect 3 quoted, its inner quotes doubled; in dialect 1, where a double-quoted text is a string
// literal, only a plain name (a letter, then letters, digits, "_" or "$", upper case) goes in as it
// stands, and any other has no form (nullopt).
std::optional<QString> QuotedIdentifier(const QString& name, int dialect);

}  // namespace db
