/*
 * Writes database failures to the log and passes them to the notice the program set, with SQLite's
 * code sorted into a kind of trouble.
 */
#include "db/DatabaseLog.h"

#include "db/Connection.h"

#include <sqlite3.h>

Q_LOGGING_CATEGORY(DatabaseLog, "qelvoro.db")

namespace {
// Null until SetDatabaseFailureNotice is called; until then failures are only logged.
DatabaseFailureNotice failureNotice = nullptr;
}

void LogDatabaseFailure(const char* what, sqlite3* db, const QString& sql)
{
    LogDatabaseFailure(what, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no open database"), sql);
}

void LogDatabaseFailure(const char* what, const QString& detail, const QString& sql)
{
    // simplified() folds a multi-line statement into one log line.
    if (sql.isEmpty())
        qCWarning(DatabaseLog).noquote() << what << "failed:" << detail;
    else
        qCWarning(DatabaseLog).noquote() << what << "failed:" << detail << "|" << sql.simplified();
}

DatabaseTrouble TroubleOf(int sqliteCode)
{
    // The mask keeps the primary code of an extended code, so SQLITE_BUSY_SNAPSHOT counts as
    // SQLITE_BUSY.
    switch (sqliteCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseTrouble::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_IOERR:
        return DatabaseTrouble::Damaged;
    case SQLITE_FULL:
        return DatabaseTrouble::DiskFull;
    default:
        return DatabaseTrouble::Other;
    }
}

void SetDatabaseFailureNotice(DatabaseFailureNotice notice)
{
    failureNotice = notice;
}

void ReportStatementFailure(const char* what, sqlite3* db, const QString& sql, bool writing)
{
    // The failure is logged even with no notice set or no handle; only the notice needs both.
    LogDatabaseFailure(what, db, sql);
    // A read inside a transaction is part of a write, unless the transaction was begun as
    // one read (Connection::BeginRead).
    if (db && failureNotice)
        failureNotice(writing || (!sqlite3_get_autocommit(db) && !InReadTransaction(db)),
                      TroubleOf(sqlite3_extended_errcode(db)));
}
