#pragma once
// The logging category of the database layer. Every failed open, key probe, statement, save
// and commit writes one line here with SQLite's message and the statement text. The key goes
// to SQLite through sqlite3_key and passwords and hashes are only ever bound as values, so
// none of them is part of a statement text that could reach the log.
#include <QLoggingCategory>
#include <QString>

struct sqlite3;

Q_DECLARE_LOGGING_CATEGORY(DatabaseLog)

// One line: what failed, SQLite's message for db (or detail when there is no handle), the statement.
void LogDatabaseFailure(const char* what, sqlite3* db, const QString& sql = QString());
void LogDatabaseFailure(const char* what, const QString& detail, const QString& sql = QString());

// What a failed statement met, as far as SQLite tells.
enum class DatabaseTrouble {
    Busy,       // another connection's lock outlasted the wait
    Damaged,    // a damaged file or a failing disk
    DiskFull,   // no room left for the file or its journal
    Other,      // anything else: a constraint, a statement the file cannot run
};
DatabaseTrouble TroubleOf(int sqliteCode);

// How the program tells its user of a failed read or write. The data library itself only
// logs; the program sets a notice at start.
using DatabaseFailureNotice = void (*)(bool writing, DatabaseTrouble trouble);
void SetDatabaseFailureNotice(DatabaseFailureNotice notice);

// Logs a failed statement on an open connection and hands what it met to the notice. SQLite's
// code is read here, before a rollback can replace it.
void ReportStatementFailure(const char* what, sqlite3* db, const QString& sql, bool writing);
