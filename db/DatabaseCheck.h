#pragma once
// Whether a database file can be trusted: before it is kept as a backup, and before it takes the
// database file's place.
#include <QString>

struct sqlite3;

// True when PRAGMA integrity_check finds the open database sound.
bool PassesIntegrityCheck(sqlite3* db);

// True when the file opens with the password, passes the integrity check, holds exactly the
// program's tables (columns by name, order and declared kind) and indexes and nothing else (no
// other table, view or trigger), and at least one account whose password is a valid hash.
// Opening the file may roll back a journal left beside it, so callers check a copy.
bool IsRestorableDatabase(const QString& path, const QString& password);
