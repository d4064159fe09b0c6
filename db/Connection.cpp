#include "db/Connection.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include "db/DatabaseLog.h"
#include "db/JetDialect.h"

namespace {

// How long a statement waits for another connection's write to finish.
constexpr int BusyTimeoutMs = 5000;

}  // namespace

Connection::~Connection()
{
    Close();
}

bool Connection::Open(const QString& path, const QString& password)
{
    return OpenFile(path, password, SQLITE_OPEN_READWRITE);
}

bool Connection::Create(const QString& path, const QString& password)
{
    if (QFileInfo::exists(path)) {
        Close();
        error_ = QStringLiteral("the file exists");
        LogDatabaseFailure("create", error_, path);
        return false;
    }
    // The file is made owner-only before SQLite opens it; its journal takes the same mode.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)) {
        Close();
        error_ = file.errorString();
        return false;
    }
    file.close();
    return OpenFile(path, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool Connection::OpenFile(const QString& path, const QString& password, int flags)
{
    Close();
    error_.clear();
    const bool creating = (flags & SQLITE_OPEN_CREATE) != 0;
    sqlite3* db = nullptr;
    const char* step = "open";
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    // The wait comes first: the key probe below is a read, and another program's write must
    // make it wait, not fail as if the key were wrong.
    if (rc == SQLITE_OK) {
        step = "busy timeout";
        rc = sqlite3_busy_timeout(db, BusyTimeoutMs);
    }
    if (rc == SQLITE_OK) {
        step = "key";
        const QByteArray key = password.toUtf8();
        rc = sqlite3_key(db, key.constData(), int(key.size()));
    }
    // SQLCipher 3 does not keep the page size in the file: every connection names it.
    if (rc == SQLITE_OK) {
        step = "page size";
        rc = sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    }
    // The key is only tried by the first read: a wrong key or a file that is not a database
    // fails here, before anything is written.
    sqlite3_stmt* probe = nullptr;
    if (rc == SQLITE_OK) {
        step = "key probe";
        rc = sqlite3_prepare_v2(db, "select count(*) from sqlite_master", -1, &probe, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(probe);
        // An existing file without any table (an empty file) is not a clinic database.
        if (rc == SQLITE_ROW)
            rc = creating || sqlite3_column_int64(probe, 0) > 0 ? SQLITE_OK : SQLITE_NOTADB;
    }
    sqlite3_finalize(probe);
    if (rc == SQLITE_OK) {
        step = "journal mode";
        rc = sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK && !RegisterJetFunctions(db)) {
        step = "function registration";
        rc = SQLITE_ERROR;
    }
    if (rc != SQLITE_OK) {
        error_ = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        LogDatabaseFailure(creating ? "create" : "open",
                           QStringLiteral("%1: %2").arg(QLatin1String(step), error_), path);
        sqlite3_close_v2(db);
        return false;
    }
    handle_ = db;
    return true;
}

void Connection::Close()
{
    if (!handle_)
        return;
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
}

bool Connection::Execute(const QString& sql)
{
    if (!handle_ || sql.contains(QChar(0))) {
        LogDatabaseFailure("statement", handle_ ? QStringLiteral("text holds NUL")
                                                : QStringLiteral("no open database"), sql);
        return false;
    }
    if (sqlite3_exec(handle_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogDatabaseFailure("statement", handle_, sql);
        return false;
    }
    return true;
}

bool Connection::Begin()
{
    // The write lock is taken at once: a transaction that read first and asked for the lock
    // later could only fail when another connection holds it, not wait for it.
    return Execute(QStringLiteral("begin immediate"));
}

bool Connection::Commit()
{
    return Execute(QStringLiteral("commit"));
}

bool Connection::Rollback()
{
    return Execute(QStringLiteral("rollback"));
}

QString Connection::LastError() const
{
    return handle_ ? QString::fromUtf8(sqlite3_errmsg(handle_)) : error_;
}
