/*
 * Creates a new encrypted database from a schema held as a Qt resource, adds the schema's indexes
 * an existing file lacks, and makes and checks Argon2id password hashes with libsodium.
 * CreateDatabase builds the file under a temporary name beside its target through
 * WriteNewDatabase, which hashes the shipped passwords and writes schema and rows in one
 * transaction, and renames it only when that succeeded. Every hash uses the limits held in
 * hashLimits, which SetPasswordHashLimits swaps. IsDefaultPassword keeps each verify answer for
 * the run in a mutex-guarded table.
 */
#include "db/engine/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <sodium.h>

#include "db/engine/Connection.h"
#include "db/engine/DatabaseLog.h"
#include "db/engine/PasswordHashLimits.h"
#include "db/engine/RecordSet.h"
#include "db/engine/ResultRows.h"

// Outside any namespace, as the resource's registration function requires.
static void LoadSchemaResource()
{
    // Registers the resource named schema, so that SchemaText can open ":/schema.sql".
    Q_INIT_RESOURCE(schema);
}

namespace {

// The limits every HashPassword call uses; SetPasswordHashLimits replaces them.
PasswordHashLimits hashLimits = InteractivePasswordHashLimits();

bool SodiumReady()
{
    // A function-local static is initialised once, on the first call, so sodium_init runs once; a
    // failed start is remembered, and every later call reports false.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The tables and the rows a new installation starts with, in one transaction.
bool WriteNewDatabase(const QString& path, const QString& password, const ShippedPasswords& shipped)
{
    Connection db;
    const QString schema = SchemaText();
    // Both hashes are made before the file is created, so a hash failure creates no file at all.
    const QString permissionHash = HashPassword(shipped.Permission);
    const QString administratorHash = HashPassword(shipped.Administrator);
    if (permissionHash.isEmpty() || administratorHash.isEmpty()) {
        LogDatabaseFailure("create", QStringLiteral("a shipped password could not be hashed"));
        return false;
    }
    // Begin comes before the schema, so schema and rows commit together; returning here without
    // Commit leaves the work file, which CreateDatabase removes.
    if (schema.isEmpty() || !db.Create(path, password) || !db.Begin() || !db.Execute(schema))
        return false;
    RecordSet rows(db);
    // The && chain stops at the first failing step. Each table gets one added row. The last test
    // requires the 编号 column of the saved admin row to read "1".
    const bool written =
        rows.Run(QStringLiteral("select * from 机构名称")) && rows.AddRow()
        && rows.Write(QStringLiteral("id"), QStringLiteral("1"))
        && rows.Write(QStringLiteral("机构名称"), QString()) && rows.Write(QStringLiteral("电话"), QString())
        && rows.Save()
        && rows.Run(QStringLiteral("select * from 查看密码")) && rows.AddRow()
        && rows.Write(QStringLiteral("密码"), permissionHash) && rows.Save()
        && rows.Run(QStringLiteral("select * from admin")) && rows.AddRow()
        && rows.Write(QStringLiteral("用户名"), QStringLiteral("admin"))
        && rows.Write(QStringLiteral("密码"), administratorHash)
        && rows.Write(QStringLiteral("级别"), QStringLiteral("管理员")) && rows.Save()
        && rows.Read(QStringLiteral("编号")) == u"1";
    return written && db.Commit();
}

}  // namespace

// Reads the whole resource as UTF-8; an empty text on failure, which WriteNewDatabase treats as a
// failed create.
QString SchemaText()
{
    LoadSchemaResource();
    QFile schema(QStringLiteral(":/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly)) {
        LogDatabaseFailure("create", QStringLiteral("the schema cannot be read"));
        return QString();
    }
    return QString::fromUtf8(schema.readAll());
}

bool AddMissingIndexes(Connection& db)
{
    // Each index statement of the schema, by the index's name.
    static const QList<QPair<QString, QString>> indexes = [] {
        QList<QPair<QString, QString>> found;
        // Group 1 is the index name and group 0 the whole statement up to its first ";". For
        // example "CREATE INDEX i_a ON t(a);" gives ("i_a", that statement). Only statements that
        // begin exactly "CREATE INDEX " and then the name are collected.
        static const QRegularExpression index(QStringLiteral("CREATE INDEX (\\S+) ON [^;]+;"));
        for (auto match = index.globalMatch(SchemaText()); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            found.append({m.captured(1), m.captured(0)});
        }
        return found;
    }();
    const std::optional<ResultRows> present =
        ResultRows::Read(db.Handle(), QStringLiteral("select name from sqlite_master where type = 'index'"));
    if (!present)
        return false;
    QStringList presentNames;
    for (const QStringList& row : present->Texts())
        presentNames << row.value(0);
    QStringList missing;
    for (const auto& index : indexes)
        if (!presentNames.contains(index.first))
            missing << index.second;
    // Nothing is missing: no transaction is opened.
    if (missing.isEmpty())
        return true;
    // All missing indexes go in one transaction; the first failing statement rolls every one back,
    // so either all are added or none.
    if (!db.Begin())
        return false;
    for (const QString& statement : missing)
        if (!db.Execute(statement)) {
            db.Rollback();
            return false;
        }
    if (db.Commit())
        return true;
    // A failed commit is rolled back too, leaving the file as it was.
    db.Rollback();
    return false;
}

bool BringUpToDate(Connection& db)
{
    return AddMissingIndexes(db);
}

bool CreateDatabase(const QString& path, const QString& password, const ShippedPasswords& shipped)
{
    if (QFileInfo::exists(path)) {
        LogFileFailure("create", QStringLiteral("the file exists"), path);
        return false;
    }
    // The file is written under a passing name beside its place and moved there only when
    // it is whole, so a failure leaves nothing behind and an existing file is never replaced.
    QString work;
    {
        // The XXXXXX template gets a unique name in the target's folder. The QTemporaryFile
        // removes its file when the block ends, so only the name is kept.
        QTemporaryFile name(path + QStringLiteral(".XXXXXX"));
        if (!name.open()) {
            LogFileFailure("create", name.errorString(), path);
            return false;
        }
        work = name.fileName();
    }
    const bool written = WriteNewDatabase(work, password, shipped);
    // QFile::rename does not replace an existing file, so a file that appeared at path in the
    // meantime makes the rename fail.
    const bool created = written && QFile::rename(work, path);
    if (written && !created)
        LogFileFailure("create", QStringLiteral("the new file could not be moved in place"), path);
    if (!created) {
        // Removes the partial file and the SQLite rollback journal beside it.
        QFile::remove(work);
        QFile::remove(work + QStringLiteral("-journal"));
    }
    return created;
}

PasswordHashLimits InteractivePasswordHashLimits()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashLimits SmallestPasswordHashLimits()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHashLimits RefusedPasswordHashLimits()
{
    // The operation count is one above libsodium's maximum, which crypto_pwhash_str_alg rejects,
    // so HashPassword returns an empty text while these limits are set.
    return {crypto_pwhash_OPSLIMIT_MAX + 1ULL, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHashLimits SetPasswordHashLimits(const PasswordHashLimits& limits)
{
    // Returns the limits in force before, so that the caller can put them back.
    const PasswordHashLimits previous = hashLimits;
    hashLimits = limits;
    return previous;
}

QString HashPassword(const QString& password)
{
    if (!SodiumReady()) {
        LogDatabaseFailure("password hash", QStringLiteral("the hash library could not start"));
        return QString();
    }
    const QByteArray bytes = password.toUtf8();
    // crypto_pwhash_STRBYTES holds the NUL-terminated hash text. That text is ASCII, so fromLatin1
    // reads it whole, up to its terminator.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, bytes.constData(), bytes.size(), hashLimits.operations,
                              hashLimits.memory, crypto_pwhash_ALG_ARGON2ID13)
        != 0) {
        LogDatabaseFailure("password hash", QStringLiteral("the hash could not be made"));
        return QString();
    }
    return QString::fromLatin1(hash);
}

bool IsPasswordHash(const QString& text)
{
    const QByteArray stored = text.toUtf8();
    // needs_rehash reads the algorithm and its parameters out of the text: -1 when it cannot.
    return !stored.isEmpty() && stored.size() < qsizetype(crypto_pwhash_STRBYTES) && !stored.contains('\0')
        && SodiumReady()
        && crypto_pwhash_str_needs_rehash(stored.constData(), crypto_pwhash_OPSLIMIT_MIN,
                                          crypto_pwhash_MEMLIMIT_MIN) != -1;
}

bool VerifyPassword(const QString& typed, const QString& storedHash)
{
    if (!IsPasswordHash(storedHash))
        return false;
    const QByteArray stored = storedHash.toUtf8();
    const QByteArray bytes = typed.toUtf8();
    // The stored hash carries its own algorithm, salt and limits, so verifying does not depend on
    // the current hashLimits.
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(), bytes.size()) == 0;
}

bool IsDefaultPassword(const QString& defaultPassword, const QString& storedHash)
{
    static QMutex mutex;
    static QHash<QString, bool> answers;   // key: default + NUL + stored hash
    // The NUL separator keeps pairs apart that would otherwise concatenate alike, such as ("ab",
    // "c") and ("a", "bc").
    const QString key = defaultPassword + QChar(0) + storedHash;
    {
        const QMutexLocker lock(&mutex);
        const auto known = answers.constFind(key);
        if (known != answers.constEnd())
            return *known;
    }
    // The verify runs outside the lock, so a slow verify blocks no other lookup. Two threads may
    // compute the same key; both insert the same answer.
    const bool isDefault = VerifyPassword(defaultPassword, storedHash);
    const QMutexLocker lock(&mutex);
    answers.insert(key, isDefault);
    return isDefault;
}
