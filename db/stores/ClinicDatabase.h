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
