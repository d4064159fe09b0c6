#pragma once
// One window's connection to the encrypted database file.
#include <QByteArray>
#include <QString>

struct sqlite3;

// How many times this run derived a key from a password (each file once per password).
int KeyDerivationsThisRun();

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file (never creates one) and keys it; false on a missing file,
    // a wrong key or a file that is not a database.
    bool Open(const QString& path, const QString& password);
    // Makes a new, empty encrypted database file at a path where no file is, and opens it.
    bool Create(const QString& path, const QString& password);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }

    // Runs a statement that returns no rows (DDL, triggers, pragmas) exactly as given.
    bool Execute(const QString& sql);

    bool Begin();
    bool Commit();
    bool Rollback();

    // One read of the database: every statement until EndRead reads the file as it was when
    // the first of them ran, whatever other desks write meanwhile. While it lasts no other
    // desk can commit, so it lasts one read and never while the user works. False, with
    // nothing begun, on a closed connection or inside a transaction already open.
    bool BeginRead();
    void EndRead();

    QString LastError() const;
    sqlite3* Handle() const { return handle_; }

private:
    bool OpenFile(const QString& path, const QString& password, int flags);
    bool OpenKeyed(const QString& path, const QByteArray& key, int flags, bool logFailure);
    bool FailLocked(const QString& path);

    sqlite3* handle_ = nullptr;
    bool reading_ = false;  // a read transaction is open
    QString error_;   // why the last open failed
    bool locked_ = false;  // the last open met another connection's lock
};

// A read transaction for the life of a scope (Connection::BeginRead); nothing inside a
// transaction already open.
class ReadTransaction {
public:
    explicit ReadTransaction(Connection& connection)
        : connection_(connection), begun_(connection.BeginRead())
    {
    }
    ~ReadTransaction()
    {
        if (begun_)
            connection_.EndRead();
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Connection& connection_;
    bool begun_;
};
