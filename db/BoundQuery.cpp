/*
 * Runs one SELECT with each "?" bound to a value, in order, and returns the text of every column
 * of every row. Any failure, whether no open database, a bad prepare, a bind or a step, is logged
 * and reported as a read and returns no rows.
 */
#include "db/BoundQuery.h"

#include <sqlite3.h>

#include <memory>

#include "db/Connection.h"
#include "db/DatabaseLog.h"
#include "db/JetDialect.h"

std::optional<QList<QStringList>> ReadRows(Connection& connection, const QString& sql, const QStringList& values)
{
    sqlite3* db = connection.Handle();
    if (!db) {
        LogDatabaseFailure("statement", QStringLiteral("no open database"), sql);
        return std::nullopt;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    const int prepareCode = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &prepared, nullptr);
    // Finalizes the statement on every return below, including when prepare failed and left it
    // null.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared, sqlite3_finalize);
    if (prepareCode != SQLITE_OK || !statement) {
        ReportStatementFailure("statement", db, sql, false);
        return std::nullopt;
    }
    for (int i = 0; i < values.size(); ++i) {
        // The value goes in whole, a NUL or a quote inside it included.
        const QByteArray value = values[i].toUtf8();
        // Parameter indexes start at 1, and SQLITE_TRANSIENT makes SQLite copy the bytes because
        // value dies at the end of this pass.
        if (sqlite3_bind_text(statement.get(), i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT)
            != SQLITE_OK) {
            ReportStatementFailure("statement", db, sql, false);
            return std::nullopt;
        }
    }
    QList<QStringList> rows;
    const int columns = sqlite3_column_count(statement.get());
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < columns; ++i)
            row.append(ValueText(SqlValue(sqlite3_column_value(statement.get(), i))));
        rows.append(row);
    }
    // A step that stops short of SQLITE_DONE drops the rows already read, so the caller never gets
    // a partial result.
    if (rc != SQLITE_DONE) {
        ReportStatementFailure("statement", db, sql, false);
        return std::nullopt;
    }
    return rows;
}
