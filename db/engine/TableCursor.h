#pragma once
// The rows of a SELECT from one table, walked one at a time: the SELECT finds only the rowids
// of its rows, in order, and only when the count or a row is first asked for; a row's values
// are read when it becomes current (a long list in blocks, ahead of the cursor). Rows can be
// added and changed and are written back by rowid with bound values.
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <optional>

class Connection;
struct JetStatement;

class TableCursor {
public:
    explicit TableCursor(Connection& connection);

    // Takes a translated single-table SELECT with the values of its "?": checks that it
    // prepares and reads the table's columns; false (reported) when either fails.
    bool Open(const JetStatement& select, const QVariantList& values);

    // Rows the SELECT found; 0 after a failure.
    int Count();
    // The place of the table's first column of that name, whatever its case; -1 for none.
    int ColumnIndex(const QString& name) const;
    // The name and the kind (TEXT, INT, KEY, MONEY, DATE_TEXT, DATETIME_TEXT) of the column at a
    // place; "" for no such column.
    QString NameAt(int index) const { return index >= 0 && index < columns_.size() ? columns_[index].name : QString(); }
    QString KindAt(int index) const { return index >= 0 && index < columns_.size() ? columns_[index].kind : QString(); }
    // The current row's column at a place; "" when there is no current row or no such column.
    QString Read(int index);
    // Moves to the next row; false when there is none.
    bool MoveNext();

    // Adds an empty row; it becomes the current row.
    bool AddRow();
    // Writes a column of the current row, converted to the column's kind; false on a bad value.
    bool Write(int index, const QString& text);
    // Inserts the added row or updates the current row; false on failure.
    bool Save();

private:
    struct Column {
        QString name;
        QString kind;    // TEXT, INT, KEY, MONEY, DATE_TEXT, DATETIME_TEXT
    };

    bool LoadColumns();
    bool EnsureRows();
    bool LoadRow(qint64 rowid);
    bool LoadRowAt(int index);
    bool ReadAhead(int index);
    bool HasCurrentRow();
    void StartRow(qint64 rowid);

    Connection& connection_;
    QString table_;
    QString rowidSql_;            // the statement that finds the rowids of the rows
    QVariantList bound_;          // its values
    QVector<Column> columns_;
    QHash<QString, int> columnIndex_;  // case-folded column name -> place (first of a name)
    bool rowsCollected_ = false;
    QVector<qint64> rowids_;      // the rows found, in order
    int current_ = 0;
    std::optional<qint64> rowid_; // the current row, once read
    QVector<QVariant> values_;    // the current row's values
    // Rows read ahead of the cursor while a list is walked, by rowid; valid while the
    // connection has made no change since they were read.
    QHash<qint64, QVector<QVariant>> readAhead_;
    qint64 readAheadChanges_ = -1;
    bool rowReadFailed_ = false;  // a row of this statement could not be read
    bool adding_ = false;
    QVector<bool> dirty_;
};
