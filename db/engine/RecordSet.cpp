/*
 * Runs one translated statement at a time and keeps what it gives for the read and write calls
 * that follow. A SELECT of plain columns from one table goes to a TableCursor, which finds its
 * rows only when asked and can add or change them. Any other SELECT is read whole into ResultRows.
 * An UPDATE or DELETE keeps only its count of changed rows. Each reader and writer first checks
 * whether a cursor is held, and Close, which every Run calls first, drops whatever the last
 * statement left.
 */
#include "db/engine/RecordSet.h"

#include <sqlite3.h>

#include "db/engine/Connection.h"
#include "db/engine/DatabaseLog.h"
#include "db/engine/JetDialect.h"
#include "db/engine/Statement.h"

RecordSet::RecordSet(Connection& connection)
    : connection_(connection)
{
}

void RecordSet::Close()
{
    table_.reset();
    result_ = ResultRows();
    current_ = 0;
    changed_ = 0;
}

bool RecordSet::Run(const QString& sql, const QVariantList& values)
{
    // Clearing first means a failed Run leaves no rows or count from the statement before it:
    // RecordCount and ChangedRows read 0.
    Close();
    const JetStatement translated = TranslateJetSql(sql);
    const bool select = translated.verb == u"select";
    if (!select && translated.verb != u"update" && translated.verb != u"delete") {
        LogDatabaseFailure("statement", QStringLiteral("not a SELECT, UPDATE or DELETE"), sql);
        return false;
    }
    // translated.table is set only for a plain-column SELECT of one table, so counts, sums and
    // joins fall through to a whole read below.
    if (select && !translated.table.isEmpty()) {
        // The rows are found only when the count or a row is asked for.
        table_.emplace(connection_);
        if (table_->Open(translated, values))
            return true;
        // Without a cursor the readers fall back to the empty result_, so a failed open reads as
        // no rows.
        table_.reset();
        return false;
    }
    Statement statement(connection_.Handle(), translated.sql,
                        select ? OnFailure::ReportRead : OnFailure::ReportWrite);
    statement.Bind(values);
    if (select) {
        std::optional<ResultRows> rows = ResultRows::Read(statement);
        if (rows)
            result_ = std::move(*rows);
        return rows.has_value();
    }
    if (!statement.Run())
        return false;
    // sqlite3_changes gives the rows changed by the connection's most recently finished INSERT,
    // UPDATE or DELETE, which is the statement just run.
    changed_ = sqlite3_changes(connection_.Handle());
    return true;
}

int RecordSet::RecordCount()
{
    return table_ ? table_->Count() : result_.Count();
}

int RecordSet::ColumnIndex(const QString& name) const
{
    return table_ ? table_->ColumnIndex(name) : result_.ColumnIndex(name);
}

QString RecordSet::ReadAt(int index)
{
    return table_ ? table_->Read(index) : result_.Text(current_, index);
}

QString RecordSet::Read(const QString& name)
{
    return ReadAt(ColumnIndex(name));
}

QString RecordSet::Read(int position)
{
    // Positions count from 1, so Read(1) reads index 0; position 0 gives index -1, which reads as
    // "".
    return ReadAt(position - 1);
}

bool RecordSet::MoveNext()
{
    if (table_)
        return table_->MoveNext();
    // The row stays clamped at Count. With 2 rows, current_ goes 0 to 1 (true), then 2 (false),
    // and then stays at 2, where Text reads "" because the row is outside the result.
    current_ = std::min(current_ + 1, result_.Count());
    return current_ < result_.Count();
}

QString RecordSet::ColumnName(int position) const
{
    // Names and kinds come only from a cursor's table; a whole read gives "" for them.
    return table_ ? table_->NameAt(position - 1) : QString();
}

QString RecordSet::ColumnKind(const QString& name) const
{
    return table_ ? table_->KindAt(table_->ColumnIndex(name)) : QString();
}

QString RecordSet::ColumnKind(int position) const
{
    return table_ ? table_->KindAt(position - 1) : QString();
}

bool RecordSet::AddRow()
{
    // Only a cursor can add or write rows; with a whole read or no SELECT these calls return
    // false.
    return table_ && table_->AddRow();
}

bool RecordSet::WriteAt(int index, const QString& text)
{
    return table_ && table_->Write(index, text);
}

bool RecordSet::Write(const QString& name, const QString& text)
{
    return WriteAt(ColumnIndex(name), text);
}

bool RecordSet::Write(int position, const QString& text)
{
    return WriteAt(position - 1, text);
}

bool RecordSet::Save()
{
    if (!table_) {
        LogDatabaseFailure("save", QStringLiteral("no row to save"));
        return false;
    }
    return table_->Save();
}
