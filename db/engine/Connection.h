#pragma once
// One window's connection to the encrypted database file. A statement that meets another
// connection's lock (another desk writing, or reading while this one commits) waits for it, up
// to the wait limit (BusyWaitLimit.h), before it fails as busy; a wait longer than a moment on
// the program's own thread is told to the user (SetDatabaseWaitNotice).
#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>

struct sqlite3;
struct ConnectionWait;

// How many times this run derived a key from a password (each file once per password).
int KeyDerivationsThisRun();

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file (never creates one) and keys it; false on a missing file,
    // a wrong key or a file that is not a database.
    bool Open(const QString& path, const QString& password);
    // The same, for a connection that one thread at a time uses (a list's own): SQLite then
    // does not lock the connection at every call.
    bool OpenForOneThread(const QString& path, const QString& password);
    // Makes a new, empty encrypted database file at a path where no file is, and opens it.
    bool Create(const QString& path, const QString& password);
    // The file this connection has open and its password ("" when closed): a connection of
    // its own for the same file opens with them (its key is known by then: no derivation).
    QString Path() const { return path_; }
    QString Password() const { return password_; }
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }
    // True when the last open, or the last statement of the open connection, failed because
    // another connection's lock outlasted the wait: the file is busy, not damaged (and after a
    // failed open the key was never tried).
    bool Busy() const;

    // From now on a wait for another connection's lock ends at once, as failed, whenever *stop
    // is true (a list's read that was dropped). stop must outlive the connection's use.
    void StopWaitingWhen(const std::atomic<bool>* stop);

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
    bool OpenFileKeyed(const QString& path, const QString& password, int flags);
    bool OpenKeyed(const QString& path, const QByteArray& key, int flags, bool logFailure);
    bool FailLocked(const QString& path);

    sqlite3* handle_ = nullptr;
    QString path_;       // the file open, and its password
    QString password_;
    std::unique_ptr<ConnectionWait> wait_;  // the busy handler's state, at a fixed place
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
