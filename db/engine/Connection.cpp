#include "db/engine/Connection.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include "db/engine/BusyWaitLimit.h"
#include "db/engine/DatabaseLog.h"
#include "db/engine/JetDialect.h"
#include "db/engine/Statement.h"

#ifdef Q_CC_MINGW
// Every desk's reads and writes run on threads of their own that end when done. MinGW's
// emulated thread-local storage frees a thread's variables before their destructors run, and
// Qt keeps the JIT stack of its regular expressions in one: a thread that matched a pattern
// through the JIT could crash as it ended. The patterns here are short and match as fast
// without it, so it is off for the whole program, before the first pattern is compiled.
static void MatchPatternsWithoutJit()
{
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
}
Q_CONSTRUCTOR_FUNCTION(MatchPatternsWithoutJit)
#endif

// How a connection waits for another connection's lock: the time its wait began, whether the
// user was told, and what ends it early.
struct ConnectionWait {
    QElapsedTimer since;
    bool told = false;
    const std::atomic<bool>* stop = nullptr;
};

namespace {

std::atomic<int> busyWaitLimit{ProgramBusyWaitMs};

// A wait shorter than this (another desk's commit, mostly) passes without a word.
constexpr qint64 UnnoticedWaitMs = 100;

// SQLite's busy handler: called again and again while the lock another connection holds keeps
// this one's statement from going on; it sleeps and asks to try again, until the wait limit.
// The sleeps are short, longer only after the first half second: a lock held for a moment
// costs only that moment, and the short gaps between another desk's saves are found.
int WaitForLock(void* state, int count)
{
    auto* wait = static_cast<ConnectionWait*>(state);
    if (count == 0) {
        wait->since.start();
        wait->told = false;
    }
    if (wait->stop && wait->stop->load())
        return 0;
    const qint64 waited = wait->since.elapsed();
    const int limit = busyWaitLimit.load();
    if (waited >= limit)
        return 0;
    if (!wait->told && waited >= UnnoticedWaitMs) {
        wait->told = true;
        NoticeDatabaseWait();
    }
    const qint64 sleep = std::min<qint64>(waited < 500 ? 1 : 10, limit - waited);
    std::this_thread::sleep_for(std::chrono::milliseconds(sleep));
    return 1;
}

// SQLCipher 3's key derivation: PBKDF2-HMAC-SHA1 over the file's 16-byte salt (the file's
// first bytes), 64000 rounds, a 256-bit key.
constexpr int SaltBytes = 16;
constexpr int KeyDerivationRounds = 64000;
constexpr int KeyBytes = 32;

QMutex keysMutex;
// Raw keys ("x'...'") that opened a file in this run, by password and salt.
QHash<QByteArray, QByteArray> knownKeys;
int derivations = 0;

QByteArray FileSalt(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray salt = file.read(SaltBytes);
    return salt.size() == SaltBytes ? salt : QByteArray();
}

QByteArray KeyId(const QByteArray& password, const QByteArray& salt)
{
    return salt + password;
}

QByteArray KnownKey(const QByteArray& password, const QByteArray& salt)
{
    if (salt.isEmpty())
        return QByteArray();
    QMutexLocker lock(&keysMutex);
    return knownKeys.value(KeyId(password, salt));
}

void RememberKey(const QByteArray& password, const QByteArray& salt, const QByteArray& key)
{
    QMutexLocker lock(&keysMutex);
    knownKeys.insert(KeyId(password, salt), key);
}

// The raw key SQLCipher would derive from the password for a file with this salt.
QByteArray DeriveKey(const QByteArray& password, const QByteArray& salt)
{
    if (salt.isEmpty())
        return QByteArray();
    unsigned char key[KeyBytes];
    if (PKCS5_PBKDF2_HMAC_SHA1(password.constData(), int(password.size()),
                               reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                               KeyDerivationRounds, KeyBytes, key)
        != 1)
        return QByteArray();
    {
        QMutexLocker lock(&keysMutex);
        ++derivations;
    }
    const QByteArray raw = "x'" + QByteArray(reinterpret_cast<const char*>(key), KeyBytes).toHex() + "'";
    OPENSSL_cleanse(key, sizeof key);
    return raw;
}

}  // namespace

int SetBusyWaitLimit(int milliseconds)
{
    return busyWaitLimit.exchange(std::max(0, milliseconds));
}

int BusyWaitLimit()
{
    return busyWaitLimit.load();
}

int KeyDerivationsThisRun()
{
    QMutexLocker lock(&keysMutex);
    return derivations;
}

Connection::Connection()
    : wait_(std::make_unique<ConnectionWait>())
{
}

Connection::~Connection()
{
    Close();
}

bool Connection::Open(const QString& path, const QString& password)
{
    return OpenFile(path, password, SQLITE_OPEN_READWRITE);
}

bool Connection::OpenForOneThread(const QString& path, const QString& password)
{
    return OpenFile(path, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
}

void Connection::StopWaitingWhen(const std::atomic<bool>* stop)
{
    wait_->stop = stop;
}

bool Connection::Create(const QString& path, const QString& password)
{
    if (QFileInfo::exists(path)) {
        Close();
        error_ = QStringLiteral("the file exists");
        LogFileFailure("create", error_, path);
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
    if (!OpenFileKeyed(path, password, flags))
        return false;
    // Kept for the connections of this connection's lists.
    path_ = path;
    password_ = password;
    return true;
}

bool Connection::OpenFileKeyed(const QString& path, const QString& password, int flags)
{
    Close();
    error_.clear();
    const bool creating = (flags & SQLITE_OPEN_CREATE) != 0;
    // An existing file is keyed with the key derived from the password and the file's salt,
    // derived once per run; only the first connection to a file pays the slow derivation.
    if (!creating) {
        const QByteArray salt = FileSalt(path);
        const QByteArray passwordBytes = password.toUtf8();
        // A key probe that met another program's lock says nothing of the key: trying the
        // other keys would only wait again.
        const QByteArray known = KnownKey(passwordBytes, salt);
        if (!known.isEmpty()) {
            if (OpenKeyed(path, known, flags, false))
                return true;
            if (locked_)
                return FailLocked(path);
        }
        const QByteArray derived = DeriveKey(passwordBytes, salt);
        if (!derived.isEmpty()) {
            if (OpenKeyed(path, derived, flags, false)) {
                RememberKey(passwordBytes, salt, derived);
                return true;
            }
            if (locked_)
                return FailLocked(path);
        }
    }
    // A new file, or a key that does not fit: SQLCipher derives the key from the password.
    return OpenKeyed(path, password.toUtf8(), flags, true);
}

bool Connection::FailLocked(const QString& path)
{
    LogFileFailure("open", error_, path);
    return false;
}

bool Connection::OpenKeyed(const QString& path, const QByteArray& key, int flags, bool logFailure)
{
    Close();
    error_.clear();
    locked_ = false;
    const bool creating = (flags & SQLITE_OPEN_CREATE) != 0;
    sqlite3* db = nullptr;
    const char* step = "open";
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    // The wait comes first: the key probe below is a read, and another program's write must
    // make it wait, not fail as if the key were wrong.
    if (rc == SQLITE_OK) {
        step = "busy handler";
        rc = sqlite3_busy_handler(db, &WaitForLock, wait_.get());
    }
    // One file format on every SQLCipher release: SQLCipher 3's settings with 4096-byte pages.
    // SQLCipher 4 fixes the bytes a new file reserves on each page when the key is given, from
    // its defaults, and never lowers them: its defaults become SQLCipher 3's, once a run, before
    // the first key. SQLCipher 3 passes over the compatibility settings, which it does not know.
    if (rc == SQLITE_OK) {
        step = "cipher defaults";
        static const int defaultsSet =
            sqlite3_exec(db, "PRAGMA cipher_default_compatibility = 3", nullptr, nullptr, nullptr);
        rc = defaultsSet;
    }
    if (rc == SQLITE_OK) {
        step = "key";
        rc = sqlite3_key(db, key.constData(), int(key.size()));
    }
    // Neither setting is kept in the file, so every connection, new file or old, names both. The
    // page size comes second: the compatibility setting resets it.
    if (rc == SQLITE_OK) {
        step = "cipher compatibility";
        rc = sqlite3_exec(db, "PRAGMA cipher_compatibility = 3", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        step = "page size";
        rc = sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    }
    // The key is only tried by the first read: a wrong key or a file that is not a database
    // fails here, before anything is written.
    if (rc == SQLITE_OK) {
        step = "key probe";
        Statement probe(db, QStringLiteral("select count(*) from sqlite_master"), OnFailure::Quiet);
        if (!probe.Next())
            rc = sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errcode(db) : SQLITE_ERROR;
        // An existing file without any table (an empty file) is not a clinic database.
        else if (!creating && probe.Integer(0) <= 0)
            rc = SQLITE_NOTADB;
    }
    if (rc == SQLITE_OK) {
        step = "journal mode";
        rc = sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    }
    // A commit is durable only once the journal's removal has reached the disk: EXTRA syncs
    // the folder after the journal is deleted, so a visit reported saved outlasts a power cut.
    if (rc == SQLITE_OK) {
        step = "synchronous";
        rc = sqlite3_exec(db, "PRAGMA synchronous = EXTRA", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK && !RegisterJetFunctions(db)) {
        step = "function registration";
        rc = SQLITE_ERROR;
    }
    if (rc != SQLITE_OK) {
        error_ = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        locked_ = TroubleOf(rc) == DatabaseTrouble::Busy;
        if (logFailure)
            LogFileFailure(creating ? "create" : "open",
                           QStringLiteral("%1: %2").arg(QLatin1String(step), error_), path);
        sqlite3_close_v2(db);
        return false;
    }
    handle_ = db;
    return true;
}

void Connection::Close()
{
    path_.clear();
    password_.clear();
    if (!handle_)
        return;
    if (reading_)
        EndRead();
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
    // Transactions and changes to the schema: what fails here fails a write.
    if (sqlite3_exec(handle_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        ReportStatementFailure("statement", handle_, sql, true);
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

bool Connection::BeginRead()
{
    if (!handle_ || !sqlite3_get_autocommit(handle_))
        return false;
    // Reads do not wait for one another: lists of other windows may go on reading.
    if (sqlite3_exec(handle_, "begin", nullptr, nullptr, nullptr) != SQLITE_OK) {
        ReportStatementFailure("statement", handle_, QStringLiteral("begin"), false);
        return false;
    }
    reading_ = true;
    MarkReadTransaction(handle_, true);
    return true;
}

void Connection::EndRead()
{
    if (!reading_)
        return;
    reading_ = false;
    MarkReadTransaction(handle_, false);
    // Ending a read writes nothing; should it fail, the rollback ends it all the same.
    if (!sqlite3_get_autocommit(handle_) && sqlite3_exec(handle_, "commit", nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogDatabaseFailure("end of read", handle_);
        sqlite3_exec(handle_, "rollback", nullptr, nullptr, nullptr);
    }
}

bool Connection::Busy() const
{
    return handle_ ? TroubleOf(sqlite3_extended_errcode(handle_)) == DatabaseTrouble::Busy : locked_;
}

QString Connection::LastError() const
{
    return handle_ ? QString::fromUtf8(sqlite3_errmsg(handle_)) : error_;
}
