#pragma once
// Creating a new database file, and the password hashes stored in it.
#include <QString>

class Connection;

// The passwords a new installation ships with: the built-in administrator's and the
// permission password of the back office.
struct ShippedPasswords {
    QString Administrator;
    QString Permission;
};

// Writes a new encrypted database at path with the schema and the shipped rows
// (the clinic row, the permission password, the built-in administrator).
// Never overwrites: false when the file exists or cannot be written.
bool CreateDatabase(const QString& path, const QString& password, const ShippedPasswords& shipped);

// The statements that make the program's tables and indexes.
QString SchemaText();

// Gives an open database file every index of the schema it lacks, in one transaction. A file
// made by an older copy of the program gains the indexes added since; older copies keep
// working with them. False (logged) when they could not be added; the file stays usable.
bool AddMissingIndexes(Connection& db);

// Everything the program adds to a file made by an older copy of it: today the indexes added
// since. Run on the database file at every open, and on a copy before it is restored, so that
// a file of an earlier release is restored as it would open. False (logged) when it failed.
bool BringUpToDate(Connection& db);

// Argon2id hash text of a password (carries its own parameters); an empty text when the hash
// could not be made (logged), which a caller must treat as a failed save.
QString HashPassword(const QString& password);
// True when text is a password hash that a typed password can be verified against.
bool IsPasswordHash(const QString& text);
// True when typed matches the stored hash; an empty or malformed stored value never matches.
bool VerifyPassword(const QString& typed, const QString& storedHash);
// True while storedHash is still the hash of a shipped default password (the hint labels).
// Each answer is remembered for the run under the stored hash: a changed password gets a new
// salted hash, so the answer never goes stale, and a hint costs one verify a run, not one a window.
bool IsDefaultPassword(const QString& defaultPassword, const QString& storedHash);
