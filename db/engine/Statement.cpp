/*
 * Wraps one SQLite prepared statement through its life. The constructor prepares exactly one
 * statement and refuses anything else. Fail marks the statement failed and reports it as
 * onFailure_ asks. After any failure, binding and stepping return false without calling SQLite.
 * The call order is: construct, Bind, then Next or Run, then read the columns of the current row.
 * The destructor finalizes the statement.
 */
#include "db/engine/Statement.h"

#include <limits>
#include <sqlite3.h>

#include "db/engine/DatabaseLog.h"
#include "db/engine/JetDialect.h"

namespace {

// A C++ whole number of any width, signed or not (a bool is no number: it stays text), that
// fits SQLite's integers.
bool IsWholeNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    case QMetaType::ULongLong:
        // An unsigned value above qint64's maximum is not treated as a whole number; it falls to
        // the text branch of Bind, so 2^63 is bound as its digits.
        return value.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
    default:
        return false;
    }
}

bool IsBlankOrEnd(char c)
{
    // Only semicolons and whitespace may follow the statement. "select 1; " passes, while "select
    // 1; select 2" or a trailing "--" comment fails as more than one statement.
    return c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

}  // namespace

Statement::Statement(sqlite3* db, const QString& sql, OnFailure onFailure, const char* what)
    : db_(db), sql_(sql), onFailure_(onFailure), what_(what)
{
    if (!db) {
        Fail(QStringLiteral("no open database"));
        return;
    }
    // A text holding NUL is refused before SQLite sees it.
    if (sql.contains(QChar(0))) {
        Fail(QStringLiteral("text holds NUL"));
        return;
    }
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &handle_, &tail) != SQLITE_OK) {
        Fail();
        return;
    }
    // An empty text, or one of only whitespace or comments, prepares without error but yields no
    // statement handle.
    if (!handle_) {
        Fail(QStringLiteral("no statement in the text"));
        return;
    }
    for (const char* p = tail; p && p < text.constData() + text.size(); ++p)
        if (!IsBlankOrEnd(*p)) {
            Fail(QStringLiteral("more than one statement"));
            return;
        }
}

Statement::~Statement()
{
    // sqlite3_finalize does nothing when given a null handle, so a statement that failed to
    // prepare is destroyed the same way.
    sqlite3_finalize(handle_);
}

void Statement::Fail(const QString& detail)
{
    failed_ = true;
    switch (onFailure_) {
    case OnFailure::ReportRead:
    case OnFailure::ReportWrite:
        // An empty detail means SQLite itself refused, so its error is taken from db_; a detail
        // names a refusal made here before SQLite was asked.
        if (detail.isEmpty())
            ReportStatementFailure(what_, db_, sql_, onFailure_ == OnFailure::ReportWrite);
        else
            LogDatabaseFailure(what_, detail, sql_);
        break;
    case OnFailure::Log:
        if (detail.isEmpty())
            LogDatabaseFailure(what_, db_, sql_);
        else
            LogDatabaseFailure(what_, detail, sql_);
        break;
    case OnFailure::Quiet:
        break;
    }
}

bool Statement::Bind(int index, const QVariant& value)
{
    if (failed_)
        return false;
    int rc;
    if (!value.isValid()) {
        rc = sqlite3_bind_null(handle_, index);
    } else if (IsWholeNumber(value)) {
        rc = sqlite3_bind_int64(handle_, index, value.toLongLong());
    } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        rc = sqlite3_bind_double(handle_, index, value.toDouble());
    } else {
        // The value goes in whole, a NUL or a quote inside it included.
        const QByteArray text = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because text is destroyed
        // when this branch ends.
        rc = sqlite3_bind_text(handle_, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        Fail();
    return rc == SQLITE_OK;
}

bool Statement::Bind(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        if (!Bind(i + 1, values[i]))
            return false;
    return true;
}

bool Statement::Next()
{
    // done_ keeps a finished statement from being stepped again, so every later call returns
    // false.
    if (failed_ || done_)
        return false;
    const int rc = sqlite3_step(handle_);
    if (rc == SQLITE_ROW)
        return true;
    done_ = true;
    // Anything other than SQLITE_DONE at the end, such as a busy or locked database, counts as a
    // failure.
    if (rc != SQLITE_DONE)
        Fail();
    return false;
}

bool Statement::Run()
{
    // Used for writes: any rows the statement gives are stepped past and dropped.
    while (Next()) {
    }
    return !failed_;
}

int Statement::ColumnCount() const
{
    // handle_ is null when preparation failed, so the count is 0 and Read finds no columns.
    return handle_ ? sqlite3_column_count(handle_) : 0;
}

QString Statement::ColumnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(handle_, column));
}

QVariant Statement::Value(int column) const
{
    return SqlValue(sqlite3_column_value(handle_, column));
}

QString Statement::Text(int column) const
{
    return ValueText(sqlite3_column_value(handle_, column));
}

qint64 Statement::Integer(int column) const
{
    return sqlite3_column_int64(handle_, column);
}
