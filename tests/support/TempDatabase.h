#pragma once
// Fresh Firebird databases for tests and benchmarks, built from schema/ in a temporary folder.
//
// Each schema is applied once per process to a template database through isql; every call then copies
// the template, so a fixture costs a file copy. The folder and its files go away with the object.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace db {
class Connection;
}

namespace support {

enum class Schema {
    Origem,      // dialect 3, schema/origem.sql
    Destino,     // dialect 1, schema/destino.sql
    Empty1,      // dialect 1, no tables
    Empty3,      // dialect 3, no tables
    OrigemUtf8,  // dialect 3, schema/origem.sql, texts in UTF8 (a newer legacy database)
};

class TempDatabases {
public:
    TempDatabases();
    // Path of a new database file "name" built from the schema. Fails the test (throws) on error.
    QString Create(Schema schema, const QString& name);
    QString Folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Runs an isql script against a database file; returns isql's combined output. Throws on failure.
QString RunIsql(const QString& database, const QString& script);

// Creates a database with the given dialect and default character set and applies the script file
// (may be empty) to it.
void BuildDatabase(const QString& path, int dialect, const QString& schemaFile,
                   const QString& characterSet = QStringLiteral("WIN1252"));

// Column `column` of every row the statement returns, as the connection's transaction sees them
// (NULL as the empty text). Opens the connection when it is closed.
QStringList ColumnValues(db::Connection& connection, const QString& sql,
                         const QString& column = QStringLiteral("L"));

// The same through a connection of its own to the database file: only what has been committed.
QStringList CommittedColumnValues(const QString& database, const QString& sql,
                                  const QString& column = QStringLiteral("L"));

// Runs the statements, in order, through a connection of its own and commits them. Throws on error.
void ExecuteCommitted(const QString& database, const QStringList& statements);

// The pages in which two copies of one database file differ, other than the engine's own bookkeeping
// that any attachment writes (the header page: next transaction and attachment numbers; transaction
// inventory pages: the state of each transaction), as "page N (type T)"; empty when every page of data,
// index, pointer, generator and blob is byte for byte the same and the files have the same size.
QStringList ChangedPages(const QString& before, const QString& after);

// The isql program the build found (isql-fb when none).
QString IsqlProgram();

// Path of a schema file in the source tree.
QString SchemaFile(const QString& name);

}  // namespace support
