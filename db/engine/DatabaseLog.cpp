#include "db/engine/DatabaseLog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QThread>


#include <atomic>
#include <sqlite3.h>

Q_LOGGING_CATEGORY(DatabaseLog, "qelvoro.db")

namespace {

DatabaseFailureNotice failureNotice = nullptr;
std::atomic<DatabaseWaitNotice> waitNotice{nullptr};

// Letters, digits, "_", "$" and every character beyond ASCII (the Chinese names of tables and
// columns) make up a word.
bool IsWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() > 0x7f;
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The end of the quoted run that begins at start (quote doubled inside), or the text's end.
qsizetype QuotedEnd(const QString& sql, qsizetype start, QChar close)
{
    qsizetype i = start + 1;
    while (i < sql.size()) {
        if (sql[i] == close) {
            if (close != u']' && i + 1 < sql.size() && sql[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

// The end of the number that begins at start: digits, a fraction, an exponent. A run of digits
// that goes on into a word (a name such as 门诊_2024) is no number: -1.
qsizetype NumberEnd(const QString& sql, qsizetype start)
{
    qsizetype i = start;
    while (i < sql.size() && (IsDigit(sql[i]) || sql[i] == u'.'))
        ++i;
    if (i < sql.size() && (sql[i] == u'e' || sql[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < sql.size() && (sql[j] == u'+' || sql[j] == u'-'))
            ++j;
        if (j < sql.size() && IsDigit(sql[j])) {
            i = j;
            while (i < sql.size() && IsDigit(sql[i]))
                ++i;
        }
    }
    if (i < sql.size() && IsWordCharacter(sql[i]))
        return -1;
    return i;
}

// The place an unwritable file met: the file itself when SQLite opened it read-only, its
// folder when the journal beside it could not be made.
QString UnwritablePlace(sqlite3* db, int code)
{
    const char* file = sqlite3_db_filename(db, "main");
    const QString path = file ? QString::fromUtf8(file) : QString();
    const bool journal = (code & 0xff) == SQLITE_CANTOPEN
#ifdef SQLITE_READONLY_DIRECTORY
                         || code == SQLITE_READONLY_DIRECTORY
#endif
        ;
    return journal && !path.isEmpty() ? QFileInfo(path).absolutePath() : path;
}

// what failed, why, and the statement or file it concerns.
void WriteLogLine(const char* what, const QString& detail, const QString& concerning)
{
    if (concerning.isEmpty())
        qCWarning(DatabaseLog).noquote() << what << "failed:" << detail;
    else
        qCWarning(DatabaseLog).noquote() << what << "failed:" << detail << "|" << concerning;
}

// The handles of the connections inside a read transaction.
QMutex readingMutex;
QSet<sqlite3*> readingHandles;

bool InReadTransaction(sqlite3* db)
{
    QMutexLocker lock(&readingMutex);
    return readingHandles.contains(db);
}

}  // namespace

void LogDatabaseFailure(const char* what, sqlite3* db, const QString& sql)
{
    LogDatabaseFailure(what, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no open database"), sql);
}

void LogDatabaseFailure(const char* what, const QString& detail, const QString& sql)
{
    WriteLogLine(what, detail, MaskedSql(sql).simplified());
}

void LogFileFailure(const char* what, const QString& detail, const QString& path)
{
    WriteLogLine(what, detail, path);
}

QString MaskedSql(const QString& sql)
{
    QString masked;
    masked.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == u'\'') {
            masked += QStringLiteral("'?'");
            i = QuotedEnd(sql, i, c);
        } else if (c == u'"' || c == u'`' || c == u'[') {
            // A quoted name stays as it is.
            const qsizetype end = QuotedEnd(sql, i, c == u'[' ? QChar(u']') : c);
            masked += sql.mid(i, end - i);
            i = end;
        } else if (IsDigit(c) || (c == u'.' && i + 1 < sql.size() && IsDigit(sql[i + 1]))) {
            const qsizetype end = NumberEnd(sql, i);
            if (end >= 0) {
                masked += u'?';
                i = end;
            } else {
                while (i < sql.size() && (IsWordCharacter(sql[i]) || sql[i] == u'.'))
                    masked += sql[i++];
            }
        } else if (IsWordCharacter(c)) {
            // A word, digits inside it included (编辑框1, t2).
            while (i < sql.size() && IsWordCharacter(sql[i]))
                masked += sql[i++];
        } else {
            masked += c;
            ++i;
        }
    }
    return masked;
}

DatabaseTrouble TroubleOf(int sqliteCode, const QString& message)
{
    switch (sqliteCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseTrouble::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_IOERR:
        return DatabaseTrouble::Damaged;
    case SQLITE_FULL:
        return DatabaseTrouble::DiskFull;
    case SQLITE_READONLY:
        // A file replaced under an open connection is no question of rights.
        return sqliteCode == SQLITE_READONLY_DBMOVED ? DatabaseTrouble::Other : DatabaseTrouble::Unwritable;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return DatabaseTrouble::Unwritable;
    case SQLITE_TOOBIG:
        return DatabaseTrouble::TooLong;
    case SQLITE_ERROR:
        return message == u"LIKE or GLOB pattern too complex" ? DatabaseTrouble::TooLong : DatabaseTrouble::Other;
    default:
        return DatabaseTrouble::Other;
    }
}

void SetDatabaseFailureNotice(DatabaseFailureNotice notice)
{
    failureNotice = notice;
}

void MarkReadTransaction(sqlite3* db, bool reading)
{
    QMutexLocker lock(&readingMutex);
    if (reading)
        readingHandles.insert(db);
    else
        readingHandles.remove(db);
}

void ReportStatementFailure(const char* what, sqlite3* db, const QString& sql, bool writing)
{
    LogDatabaseFailure(what, db, sql);
    if (!db || !failureNotice)
        return;
    const int code = sqlite3_extended_errcode(db);
    const DatabaseTrouble trouble = TroubleOf(code, QString::fromUtf8(sqlite3_errmsg(db)));
    // A read inside a transaction is part of a write, unless the transaction was begun as
    // one read (Connection::BeginRead).
    failureNotice(writing || (!sqlite3_get_autocommit(db) && !InReadTransaction(db)), trouble,
                  trouble == DatabaseTrouble::Unwritable ? UnwritablePlace(db, code) : QString());
}

void ReportReadFailure(int sqliteCode, const QString& message)
{
    if (failureNotice)
        failureNotice(false, TroubleOf(sqliteCode, message), QString());
}

void SetDatabaseWaitNotice(DatabaseWaitNotice notice)
{
    waitNotice.store(notice);
}

void NoticeDatabaseWait()
{
    const DatabaseWaitNotice notice = waitNotice.load();
    const QCoreApplication* application = QCoreApplication::instance();
    if (notice && application && QThread::currentThread() == application->thread())
        notice();
}
