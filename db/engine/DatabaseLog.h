#pragma once
// The logging category of the database layer. Every failed open, key probe, statement, save
// and commit writes one line here with SQLite's message and the statement text. The key goes
// to SQLite through sqlite3_key and passwords and hashes are only ever bound as values, so
// none of them is part of a statement text that could reach the log; the literals a statement
// does hold (a searched name, an amount) are masked before it is logged.
#include <QLoggingCategory>
#include <QString>

#include "db/DatabaseNotices.h"

struct sqlite3;

Q_DECLARE_LOGGING_CATEGORY(DatabaseLog)

// One line: what failed, SQLite's message for db (or detail when there is no handle), and the
// statement with its literals masked.
void LogDatabaseFailure(const char* what, sqlite3* db, const QString& sql = QString());
void LogDatabaseFailure(const char* what, const QString& detail, const QString& sql = QString());
// One line for a database file that could not be made or opened: what failed, why, the file.
void LogFileFailure(const char* what, const QString& detail, const QString& path);

// A statement as the log shows it: every text literal is '?' and every number ?, so that no
// name, phone or amount the statement carries reaches the log; names of tables and columns,
// quoted or not, stay.
QString MaskedSql(const QString& sql);

// What SQLite's (extended) code and message tell; the over-long LIKE pattern has a message of
// its own but only the general error code.
DatabaseTrouble TroubleOf(int sqliteCode, const QString& message = QString());

// Marks the connection with this handle as inside a read transaction (Connection::BeginRead) or
// out of it: a failure inside such a transaction is a read's, not a write's.
void MarkReadTransaction(sqlite3* db, bool reading);

// Logs a failed statement on an open connection and hands what it met to the notice. SQLite's
// code is read here, before a rollback can replace it.
void ReportStatementFailure(const char* what, sqlite3* db, const QString& sql, bool writing);
// Hands a failed read, logged already where it failed (on a thread of a list's own), to the
// notice: SQLite's (extended) code and message.
void ReportReadFailure(int sqliteCode, const QString& message);

// Calls the notice when on the program's own thread.
void NoticeDatabaseWait();
