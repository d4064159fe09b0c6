#pragma once
// A record set bound to one connection: runs one SELECT, UPDATE or DELETE at a time,
// walks the rows of a SELECT, and adds or changes rows of a single table.
#include <QString>
#include <QVariantList>

#include <optional>

#include "db/engine/ResultRows.h"
#include "db/engine/TableCursor.h"

class Connection;

class RecordSet {
public:
    explicit RecordSet(Connection& connection);
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;

    // Translates the clinic's SQL dialect and runs the statement, its "?" bound to values in
    // order; true on success. After a SELECT the first row found is the current row.
    bool Run(const QString& sql, const QVariantList& values = {});
    // Rows of the last SELECT; 0 when none or after a failure.
    int RecordCount();
    // The current row's column, by name or by 1-based position in the table;
    // "" when there is no current row, the column is unknown or the value is empty.
    QString Read(const QString& name);
    QString Read(int position);
    // Moves to the next row; false when there is none.
    bool MoveNext();
    // The connection the record set is bound to.
    Connection& Database() const { return connection_; }
    // Rows the last UPDATE or DELETE changed; 0 after a SELECT or a failure.
    int ChangedRows() const { return changed_; }

    // The name and the kind of a column of the last "select * from T" (TEXT, INT, KEY, MONEY,
    // DATE_TEXT, DATETIME_TEXT), by name or by 1-based position; "" for no such column.
    QString ColumnName(int position) const;
    QString ColumnKind(const QString& name) const;
    QString ColumnKind(int position) const;

    // Adds a row to the table of the last "select * from T"; it becomes the current row.
    bool AddRow();
    // Writes a column of the current row, converted to the column's kind; false on a bad value.
    bool Write(const QString& name, const QString& text);
    bool Write(int position, const QString& text);
    // Inserts the added row or updates the current row; false on failure.
    bool Save();
    void Close();

private:
    int ColumnIndex(const QString& name) const;
    QString ReadAt(int index);
    bool WriteAt(int index, const QString& text);

    Connection& connection_;
    // A SELECT of one table's rows is walked by rowid and can change them; any other SELECT
    // (counts, sums, joins) is read whole.
    std::optional<TableCursor> table_;
    ResultRows result_;
    int current_ = 0;             // the current row of result_
    int changed_ = 0;             // rows the last UPDATE or DELETE changed
};
