#include "db/DatabaseLog.h"

#include <sqlite3.h>

Q_LOGGING_CATEGORY(DatabaseLog, "qelvoro.db")

void LogDatabaseFailure(const char* what, sqlite3* db, const QString& sql)
{
    LogDatabaseFailure(what, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no open database"), sql);
}

void LogDatabaseFailure(const char* what, const QString& detail, const QString& sql)
{
    if (sql.isEmpty())
        qCWarning(DatabaseLog).noquote() << what << "failed:" << detail;
    else
        qCWarning(DatabaseLog).noquote() << what << "failed:" << detail << "|" << sql.simplified();
}
