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
