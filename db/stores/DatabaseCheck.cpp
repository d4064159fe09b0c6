#include "db/stores/DatabaseCheck.h"

#include <QFile>
#include <QList>
#include <QStringList>

#include <sqlite3.h>

#include "db/engine/Connection.h"
#include "db/engine/Database.h"
#include "db/engine/DatabaseLog.h"
#include "db/engine/JetDialect.h"
#include "db/engine/ResultRows.h"
#include "db/engine/Statement.h"

namespace {

using Rows = QList<QStringList>;

// Every row of a statement with its column texts (a null as "<null>", apart from an empty
// text); false when the statement fails.
bool ReadRows(sqlite3* db, const QString& sql, Rows* rows)
{
    Statement statement(db, sql, OnFailure::Log, "check");
    const std::optional<ResultRows> result = ResultRows::Read(statement);
    if (!result)
        return false;
    for (int r = 0; r < result->Count(); ++r) {
        QStringList row;
        for (int c = 0; c < result->ColumnCount(); ++c) {
            const QVariant value = result->Value(r, c);
            row << (value.isValid() ? ValueText(value) : QStringLiteral("<null>"));
        }
        rows->append(row);
    }
    return true;
}

// The schema of a database as rows: each object of sqlite_master followed by what its pragmas
// tell of it. A table gives its columns (position, name, declared kind, not-null, default,
// key), its foreign keys and its indexes; an index its columns. A view or a trigger gives its
// own row only. Two databases hold the same schema when they give the same rows.
bool DescribeSchema(sqlite3* db, Rows* schema)
{
    Rows objects;
    if (!ReadRows(db, QStringLiteral("select type, name, tbl_name from sqlite_master order by type, name"),
                  &objects))
        return false;
    for (const QStringList& object : objects) {
        schema->append(object);
        const QString name = QuotedName(object[1]);
        QStringList pragmas;
        if (object[0] == u"table")
            pragmas << "table_info" << "foreign_key_list" << "index_list";
        else if (object[0] == u"index")
            pragmas << "index_xinfo";
        for (const QString& pragma : pragmas) {
            Rows rows;
            if (!ReadRows(db, "PRAGMA " + pragma + "(" + name + ")", &rows))
                return false;
            for (QStringList& row : rows) {
                if (pragma == u"index_list")
                    row.removeFirst();   // the position in the list follows the order of creation
                row.prepend(pragma);
            }
            std::sort(rows.begin(), rows.end());
            *schema += rows;
        }
    }
    return true;
}

// The schema the program makes, from its own statements.
bool DescribeOwnSchema(Rows* schema)
{
    const QString statements = SchemaText();
    sqlite3* db = nullptr;
    const bool described = !statements.isEmpty()
        && sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_exec(db, statements.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK
        && DescribeSchema(db, schema);
    sqlite3_close(db);
    return described;
}

bool HoldsAnAccount(sqlite3* db)
{
    Rows passwords;
    if (!ReadRows(db, QStringLiteral("select 密码 from admin"), &passwords))
        return false;
    for (const QStringList& row : passwords)
        if (IsPasswordHash(row[0]))
            return true;
    return false;
}

// Why a file did not open with the password. SQLCipher cannot tell a wrong key from a file
// that is no database: both read as "not a database". A file that is no whole number of pages,
// or an unencrypted SQLite file (its header is readable), is certainly no file of the program.
RestoreCheck WhyNotOpened(const QString& path, const QString& error)
{
    constexpr qint64 pageSize = 4096;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return RestoreCheck::Unreadable;
    if (error == QLatin1String(sqlite3_errstr(SQLITE_CORRUPT)))
        return RestoreCheck::Damaged;
    const qint64 size = file.size();
    if (size < pageSize || size % pageSize != 0 || file.read(16).startsWith("SQLite format 3"))
        return RestoreCheck::NotADatabase;
    return RestoreCheck::WrongKey;
}

}  // namespace

bool PassesIntegrityCheck(sqlite3* db)
{
    Rows result;
    if (!db || !ReadRows(db, QStringLiteral("PRAGMA integrity_check"), &result))
        return false;
    if (result == Rows{QStringList{QStringLiteral("ok")}})
        return true;
    LogDatabaseFailure("integrity check", result.value(0).join(u' '));
    return false;
}

RestoreCheck CheckRestorableDatabase(const QString& path, const QString& password)
{
    Connection candidate;
    if (!candidate.Open(path, password))
        return WhyNotOpened(path, candidate.LastError());
    if (!PassesIntegrityCheck(candidate.Handle()))
        return RestoreCheck::Damaged;
    // A file that lacks the program's tables or columns cannot take the additions; the
    // comparison below refuses it.
    BringUpToDate(candidate);
    Rows own;
    Rows held;
    if (!DescribeOwnSchema(&own) || !DescribeSchema(candidate.Handle(), &held))
        return RestoreCheck::Unreadable;
    if (held != own) {
        LogFileFailure("restore check", QStringLiteral("the tables, columns or indexes differ from the program's"), path);
        return RestoreCheck::ForeignSchema;
    }
    if (!HoldsAnAccount(candidate.Handle())) {
        LogFileFailure("restore check", QStringLiteral("no account holds a valid password hash"), path);
        return RestoreCheck::NoAccount;
    }
    return RestoreCheck::Restorable;
}
