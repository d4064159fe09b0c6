#pragma once
// Whether a database file can be trusted: before it is kept as a backup, and before it takes the
// database file's place.
#include <QString>

struct sqlite3;

// True when PRAGMA integrity_check finds the open database sound.
bool PassesIntegrityCheck(sqlite3* db);

// What the check of a file that is to take the database file's place found.
enum class RestoreCheck {
    Restorable,
    Unreadable,     // the file cannot be read
    NotADatabase,   // empty, too short, unencrypted, or no database at all
    WrongKey,       // encrypted, but it does not open with the password (or is no database)
    Damaged,        // it opens, but fails the integrity check
    ForeignSchema,  // other tables, columns, views, triggers or indexes than the program's
    NoAccount,      // no account holds a valid password hash
};

// Brings the file up to date as the program does at every open (BringUpToDate), then checks
// that it opens with the password, passes the integrity check, holds exactly the program's
// tables (columns by name, order and declared kind) and indexes and nothing else (no other
// table, view or trigger), and at least one account whose password is a valid hash.
// Changes the file and may roll back a journal left beside it, so callers check a copy.
RestoreCheck CheckRestorableDatabase(const QString& path, const QString& password);
