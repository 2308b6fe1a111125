/*
 * Makes test databases by generating an isql script, building each schema once as a template file
 * and copying that file for every request. TemplateFor joins the two halves: it names the template
 * by a hash of what defines it, calls BuildDatabase only when no such file exists, and remembers
 * the path for the process. The other functions work on finished databases: some read or change
 * rows through the db layer, and ChangedPages compares two files page by page without the engine.
 */
#include "support/TempDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <stdexcept>

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace support {

// CMake leaves a value ending in NOTFOUND when its search fails; that and an empty value fall back
// to a name looked up in the PATH.
QString IsqlProgram() {
    const QString configured = QStringLiteral(KELVORA_ISQL);
    if (!configured.isEmpty() && !configured.endsWith(QLatin1String("NOTFOUND"))) return configured;
    return QStringLiteral("isql-fb");
}

namespace {

[[noreturn]] void Fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

// Templates are shared by every test process of the build: one file per schema and content, built
// once under a unique name and renamed into place, so parallel test processes never see half a file.
QString TemplateFolder() {
    // This folder lies outside the one a TempDatabases object owns, so templates outlive the
    // object and the process.
    const QString folder = QDir::temp().filePath(QStringLiteral("kelvora-db-templates"));
    QDir().mkpath(folder);
    return folder;
}

QString TemplateFor(Schema schema) {
    static QMap<int, QString> built;
    const int key = static_cast<int>(schema);
    // First level of reuse, within the process; the file test further down is the second, across
    // processes and runs.
    if (built.contains(key)) return built.value(key);
    int dialect = 3;
    QString script;
    QString name;
    QString characterSet = QStringLiteral("WIN1252");
    // Each case needs a name, and overrides dialect 3, WIN1252 or the empty script where it
    // differs. A new schema value needs its case here, or its template would have no name of its
    // own.
    switch (schema) {
        case Schema::Origem:
            script = SchemaFile(QStringLiteral("origem.sql"));
            name = QStringLiteral("origem");
            break;
        case Schema::OrigemUtf8:
            script = SchemaFile(QStringLiteral("origem.sql"));
            name = QStringLiteral("origem-utf8");
            characterSet = QStringLiteral("UTF8");
            break;
        case Schema::Destino:
            script = SchemaFile(QStringLiteral("destino.sql"));
            name = QStringLiteral("destino");
            dialect = 1;
            break;
        case Schema::Empty1:
            name = QStringLiteral("vazio1");
            dialect = 1;
            break;
        case Schema::Empty3:
            name = QStringLiteral("vazio3");
            break;
    }
    // For Empty3 the hashed content is just "3WIN1252"; schemas with a script add the file's
    // bytes. Editing a script therefore changes the hash and leads to a new template instead of
    // reusing the old one.
    QByteArray content = QByteArray::number(dialect) + characterSet.toLatin1();
    if (!script.isEmpty()) {
        QFile f(script);
        if (!f.open(QIODevice::ReadOnly)) Fail(QStringLiteral("missing schema file ") + script);
        content += f.readAll();
    }
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex().left(16));
    const QString path = QDir(TemplateFolder()).filePath(name + u'-' + hash + QStringLiteral(".fdb"));
    if (!QFile::exists(path)) {
        // The process id keeps parallel builders off each other's file, and staying in the same
        // folder keeps the rename within one file system.
        const QString partial = path + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
        BuildDatabase(partial, dialect, script, characterSet);
        if (!QFile::rename(partial, path)) QFile::remove(partial);  // another process won the race
        // Tells a lost race, where the other process's file is there, from a rename that failed
        // for another reason.
        if (!QFile::exists(path)) Fail(QStringLiteral("cannot place the template ") + path);
    }
    // Stored only after success, so a build that threw is tried again on the next call.
    built.insert(key, path);
    return path;
}

}  // namespace

QStringList ColumnValues(db::Connection& connection, const QString& sql, const QString& column) {
    db::Query q(connection);
    q.SetSQL(sql);
    QStringList values;
    for (q.Open(); !q.Eof(); q.Next()) values << q.FieldText(column);
    q.Close();
    return values;
}

QStringList CommittedColumnValues(const QString& database, const QString& sql, const QString& column) {
    db::Connection other;
    other.SetDatabaseName(database);
    other.Connect();
    return ColumnValues(other, sql, column);
}

// All statements share one transaction, with a single commit after the last; if one throws, the
// commit is not reached.
void ExecuteCommitted(const QString& database, const QStringList& statements) {
    db::Connection connection;
    connection.SetDatabaseName(database);
    db::Query q(connection);
    for (const QString& sql : statements) {
        q.SetSQL(sql);
        q.Execute();
    }
    connection.DefaultTransaction().Commit();
}

QString SchemaFile(const QString& name) { return QDir(QStringLiteral(KELVORA_SCHEMA_DIR)).filePath(name); }

QString RunIsql(const QString& database, const QString& script) {
    QProcess isql;
    // The -b option makes isql stop at the first error, so a bad statement shows in the exit code
    // instead of being passed over.
    QStringList args{QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"),
                     QStringLiteral("WIN1252")};
    if (!database.isEmpty()) args << database;
    isql.start(IsqlProgram(), args);
    if (!isql.waitForStarted()) Fail(QStringLiteral("cannot start isql: ") + IsqlProgram());
    isql.write(script.toLatin1());
    // The end of input is what makes isql finish, since the scripts carry no EXIT.
    isql.closeWriteChannel();
    isql.waitForFinished(120000);
    const QString output = QString::fromLatin1(isql.readAllStandardOutput() + isql.readAllStandardError());
    if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        Fail(QStringLiteral("isql failed on %1:\n%2").arg(database, output));
    return output;
}

void BuildDatabase(const QString& path, int dialect, const QString& schemaFile, const QString& characterSet) {
    // CREATE DATABASE refuses a file that already exists, so a leftover has to go first.
    QFile::remove(path);
    // The dialect is set before CREATE DATABASE because the new database takes the dialect of the
    // session that creates it.
    QString script = QStringLiteral(
                         "SET SQL DIALECT %1;\nCREATE DATABASE '%2' USER 'SYSDBA' PAGE_SIZE 8192 "
                         "DEFAULT CHARACTER SET %3;\n")
                         .arg(dialect)
                         .arg(path, characterSet);
    if (!schemaFile.isEmpty()) {
        if (!QFile::exists(schemaFile)) Fail(QStringLiteral("missing schema file ") + schemaFile);
        // With INPUT isql reads the schema file itself, so its bytes do not pass through RunIsql's
        // Latin-1 conversion.
        script += QStringLiteral("INPUT '%1';\n").arg(schemaFile);
    }
    script += QStringLiteral("COMMIT;\n");
    // No database is given because the script creates one and stays attached to it.
    RunIsql(QString(), script);
    if (!QFile::exists(path)) Fail(QStringLiteral("isql did not create ") + path);
}

TempDatabases::TempDatabases() {
    if (!dir_.isValid()) Fail(QStringLiteral("cannot create a temporary folder"));
}

QString TempDatabases::Create(Schema schema, const QString& name) {
    const QString path = dir_.filePath(name);
    // QFile::copy does not overwrite, so asking again for the same name replaces the earlier
    // database only through this removal.
    QFile::remove(path);
    if (!QFile::copy(TemplateFor(schema), path)) Fail(QStringLiteral("cannot copy a template to ") + path);
    // A copy takes over the template's permissions; setting them here makes the result writable by
    // owner and group whatever those were.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return path;
}

QStringList ChangedPages(const QString& before, const QString& after) {
    QFile a(before), b(after);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + before.toStdString() + " or " + after.toStdString());
    const QByteArray x = a.readAll();
    const QByteArray y = b.readAll();
    // Returning here also lets the loop below cut both files at the same offsets.
    if (x.size() != y.size())
        return {QStringLiteral("size %1 -> %2").arg(x.size()).arg(y.size())};
    // The header page holds the page size at offset 16 (little-endian).
    const int pagina = x.size() >= 18 ? static_cast<unsigned char>(x[16]) | static_cast<unsigned char>(x[17]) << 8 : 0;
    // Bytes 00 20 give 0x20 << 8 = 8192. A file under 18 bytes gives 0, and a zero step would keep
    // the loop from ever ending.
    if (pagina <= 0) return {QStringLiteral("no page size")};
    constexpr char kCabecalho = 1, kInventario = 3;
    QStringList mudadas;
    for (qsizetype inicio = 0; inicio < x.size(); inicio += pagina) {
        const QByteArray p = x.mid(inicio, pagina);
        const QByteArray q = y.mid(inicio, pagina);
        if (p == q) continue;
        // The first byte of a page is its type. Both sides must have the same one, so a page that
        // turned into or out of a bookkeeping page is still reported.
        if (p[0] == q[0] && (p[0] == kCabecalho || p[0] == kInventario)) continue;
        // Pages count from 0: with 8192-byte pages, offset 16384 is page 2. The type shown is the
        // one in the first file.
        mudadas << QStringLiteral("page %1 (type %2)").arg(inicio / pagina).arg(static_cast<int>(p[0]));
    }
    return mudadas;
}

}  // namespace support
