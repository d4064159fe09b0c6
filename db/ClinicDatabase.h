#pragma once
// The program's database file as a window holds it: the window opens and closes it, and makes
// its stores and its lists on it. Everything the file holds is read and written through them;
// the engine's connection behind it is theirs alone.
#include <QString>

#include <memory>

class Connection;

class ClinicDatabase {
public:
    ClinicDatabase();
    ~ClinicDatabase();
    ClinicDatabase(const ClinicDatabase&) = delete;
    ClinicDatabase& operator=(const ClinicDatabase&) = delete;

    // Writes a new encrypted database file at path, keyed with password, with the program's
    // tables and the shipped rows: the clinic's row, and the permission password and the
    // built-in administrator holding the hashes of the passwords given. Never overwrites:
    // false when the file exists or cannot be written.
    static bool Create(const QString& path, const QString& password, const QString& administratorPassword,
                       const QString& permissionPassword);

    // Opens the existing file (never creates one) and keys it; false on a missing file, a
    // wrong key, a file that is not a database or one another desk held past the wait. A file
    // made by an older copy of the program gets what it lacks (its indexes); without them it
    // still works, only slower.
    bool Open(const QString& path, const QString& password);
    void Close();
    bool IsOpen() const;
    // True when the last open, or the last statement, failed because another desk held the
    // file longer than the wait: the file is busy, not damaged.
    bool Busy() const;

    // The engine's connection, for the stores and the list model made on this file.
    Connection& Engine() { return *connection_; }

private:
    std::unique_ptr<Connection> connection_;
};
