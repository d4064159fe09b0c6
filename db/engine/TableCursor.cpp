#include "db/engine/TableCursor.h"

#include <QDateTime>
#include <QStringList>

#include <sqlite3.h>

#include "db/engine/Connection.h"
#include "db/engine/DatabaseLog.h"
#include "db/engine/JetDialect.h"
#include "db/engine/Statement.h"
#include "text/TextRoutines.h"

namespace {

// Rows read by one statement while a list is walked.
constexpr int ReadAheadRows = 256;

// The column kind of a declared type, as the schema writes them.
QString KindOf(const QString& declared, bool primaryKey)
{
    const QString type = declared.trimmed().toUpper();
    if (type == u"INTEGER" && primaryKey)
        return QStringLiteral("KEY");
    if (type == u"INT" || type == u"INTEGER")
        return QStringLiteral("INT");
    if (type == u"MONEY" || type == u"DATE_TEXT" || type == u"DATETIME_TEXT")
        return type;
    return QStringLiteral("TEXT");
}

// A typed text as the value a column of that kind stores; false when it is not one.
bool Convert(const QString& kind, const QString& text, QVariant* value)
{
    if (kind == u"KEY")
        return false;
    if (kind == u"TEXT") {
        *value = text;
        return true;
    }
    if (text.isEmpty()) {
        *value = QVariant();
        return true;
    }
    if (kind == u"INT") {
        bool ok = false;
        const qint64 number = text.trimmed().toLongLong(&ok);
        if (ok)
            *value = number;
        return ok;
    }
    if (kind == u"MONEY") {
        // The column's numeric affinity stores a number text as a number and keeps any other
        // text as it was typed.
        *value = StoredMoneyText(text);
        return true;
    }
    const QDateTime moment = ParseDateText(text);
    if (!moment.isValid())
        return false;
    *value = kind == u"DATE_TEXT" ? FormatDate(moment) : FormatDateTime(moment);
    return true;
}

}  // namespace

TableCursor::TableCursor(Connection& connection)
    : connection_(connection)
{
}

bool TableCursor::Open(const JetStatement& select, const QVariantList& values)
{
    // The statement is prepared now, so that a bad one fails here; its rows are found later.
    if (!Statement(connection_.Handle(), select.sql).Ok())
        return false;
    table_ = select.table;
    rowidSql_ = select.rowidSql;
    bound_ = values;
    return LoadColumns();
}

bool TableCursor::LoadColumns()
{
    Statement statement(connection_.Handle(), "PRAGMA table_info(" + QuotedName(table_) + ")");
    while (statement.Next()) {
        const QString name = statement.Text(1);
        const QString key = name.toCaseFolded();
        if (!columnIndex_.contains(key))
            columnIndex_.insert(key, int(columns_.size()));
        columns_.append({name, KindOf(statement.Text(2), statement.Integer(5) != 0)});
    }
    return !columns_.isEmpty();
}

bool TableCursor::EnsureRows()
{
    if (rowsCollected_)
        return true;
    rowsCollected_ = true;
    Statement statement(connection_.Handle(), rowidSql_);
    statement.Bind(bound_);
    while (statement.Next())
        rowids_.append(statement.Integer(0));
    if (!statement.Ok()) {
        rowids_.clear();
        return false;
    }
    if (rowid_) {
        // A row added and saved before the rows were found stays the current row.
        current_ = int(rowids_.indexOf(*rowid_));
        return true;
    }
    current_ = 0;
    if (!rowids_.isEmpty())
        LoadRowAt(0);
    // Rows found but not readable are no rows: the caller shows none rather than blank ones.
    if (rowReadFailed_) {
        rowids_.clear();
        rowid_.reset();
        return false;
    }
    return true;
}

void TableCursor::StartRow(qint64 rowid)
{
    rowid_ = rowid;
    values_ = QVector<QVariant>(columns_.size());
    dirty_ = QVector<bool>(columns_.size(), false);
}

bool TableCursor::LoadRowAt(int index)
{
    const qint64 rowid = rowids_[index];
    if (!rowReadFailed_ && (readAheadChanges_ != sqlite3_total_changes(connection_.Handle())
                            || !readAhead_.contains(rowid)))
        ReadAhead(index);
    // After a failed row read the file is not asked again for this statement's rows.
    if (rowReadFailed_) {
        StartRow(rowid);
        return false;
    }
    if (!readAhead_.contains(rowid))
        return LoadRow(rowid);
    StartRow(rowid);
    values_ = readAhead_.take(rowid);
    return true;
}

// Reads the rows from index on in one statement, so that walking a long list does not pay a
// statement per row.
bool TableCursor::ReadAhead(int index)
{
    readAhead_.clear();
    readAheadChanges_ = sqlite3_total_changes(connection_.Handle());
    const int count = std::min(ReadAheadRows, int(rowids_.size()) - index);
    Statement statement(connection_.Handle(), "select rowid, * from " + QuotedName(table_) + " where rowid in ("
                                                  + QStringList(count, QStringLiteral("?")).join(',') + ")");
    for (int i = 0; i < count; ++i)
        statement.Bind(i + 1, rowids_[index + i]);
    const int columns = std::min(statement.ColumnCount() - 1, int(columns_.size()));
    while (statement.Next()) {
        QVector<QVariant> values(columns_.size());
        for (int i = 0; i < columns; ++i)
            values[i] = statement.Value(i + 1);
        readAhead_.insert(statement.Integer(0), values);
    }
    rowReadFailed_ = !statement.Ok();
    return statement.Ok();
}

bool TableCursor::LoadRow(qint64 rowid)
{
    StartRow(rowid);
    Statement statement(connection_.Handle(), "select * from " + QuotedName(table_) + " where rowid = ?");
    statement.Bind(1, rowid);
    // A row deleted since the list was found reads as empty; a row that cannot be read is a
    // failure.
    if (!statement.Next()) {
        rowReadFailed_ = rowReadFailed_ || !statement.Ok();
        return false;
    }
    const int count = std::min(statement.ColumnCount(), int(columns_.size()));
    for (int i = 0; i < count; ++i)
        values_[i] = statement.Value(i);
    return true;
}

bool TableCursor::HasCurrentRow()
{
    if (!adding_ && !rowid_)
        EnsureRows();
    return adding_ || rowid_.has_value();
}

int TableCursor::Count()
{
    return EnsureRows() ? int(rowids_.size()) : 0;
}

int TableCursor::ColumnIndex(const QString& name) const
{
    return columnIndex_.value(name.toCaseFolded(), -1);
}

QString TableCursor::Read(int index)
{
    if (index < 0 || !HasCurrentRow())
        return QString();
    return ValueText(values_.value(index));
}

bool TableCursor::MoveNext()
{
    if (adding_ || !EnsureRows())
        return false;
    if (current_ + 1 < rowids_.size()) {
        ++current_;
        LoadRowAt(current_);
        return true;
    }
    current_ = int(rowids_.size());
    rowid_.reset();
    values_.clear();
    return false;
}

bool TableCursor::AddRow()
{
    if (!connection_.IsOpen())
        return false;
    adding_ = true;
    rowid_.reset();
    values_ = QVector<QVariant>(columns_.size());
    dirty_ = QVector<bool>(columns_.size(), false);
    return true;
}

bool TableCursor::Write(int index, const QString& text)
{
    if (index < 0 || index >= columns_.size() || !HasCurrentRow())
        return false;
    QVariant value;
    if (!Convert(columns_[index].kind, text, &value))
        return false;
    values_[index] = value;
    dirty_[index] = true;
    return true;
}

bool TableCursor::Save()
{
    sqlite3* db = connection_.Handle();
    if (!db || (!adding_ && !rowid_)) {
        LogDatabaseFailure("save", QStringLiteral("no row to save"), table_);
        return false;
    }
    QStringList names;
    QVariantList values;
    for (int i = 0; i < columns_.size(); ++i) {
        if (dirty_.value(i)) {
            names.append(QuotedName(columns_[i].name));
            values.append(values_[i]);
        }
    }
    if (!adding_ && names.isEmpty())
        return true;

    QString sql;
    if (adding_ && names.isEmpty()) {
        sql = "insert into " + QuotedName(table_) + " default values";
    } else if (adding_) {
        sql = "insert into " + QuotedName(table_) + " (" + names.join(", ") + ") values ("
            + QStringList(names.size(), QStringLiteral("?")).join(", ") + ")";
    } else {
        sql = "update " + QuotedName(table_) + " set " + names.join(" = ?, ") + " = ? where rowid = ?";
        values.append(*rowid_);
    }
    Statement statement(db, sql, OnFailure::ReportWrite, "save");
    if (!statement.Bind(values) || !statement.Run())
        return false;
    if (!adding_) {
        // The row may have been deleted since it was read: then nothing was saved.
        if (sqlite3_changes(db) != 1) {
            LogDatabaseFailure("save", QStringLiteral("the row is gone"), sql);
            return false;
        }
        LoadRow(*rowid_);
        return true;
    }
    const qint64 added = sqlite3_last_insert_rowid(db);
    adding_ = false;
    if (rowsCollected_) {
        rowids_.append(added);
        current_ = int(rowids_.size()) - 1;
    }
    LoadRow(added);
    return true;
}
