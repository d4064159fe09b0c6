#pragma once
// A record set bound to one connection: runs one SELECT, UPDATE or DELETE at a time,
// walks the rows of a SELECT, and adds or changes rows of a single table.
#include <QString>
#include <QStringList>
#include <QHash>
#include <QVariant>
#include <QVector>

#include <optional>

class Connection;

class RecordSet {
public:
    explicit RecordSet(Connection& connection);
    ~RecordSet();
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;

    // Translates the clinic's SQL dialect and runs the statement; true on success.
    // After a SELECT the first row found is the current row.
    bool Run(const QString& sql);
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

    // Adds a row to the table of the last "select * from T"; it becomes the current row.
    bool AddRow();
    // Writes a column of the current row, converted to the column's kind; false on a bad value.
    bool Write(const QString& name, const QString& text);
    bool Write(int position, const QString& text);
    // Inserts the added row or updates the current row; false on failure.
    bool Save();
    void Close();

private:
    struct Column {
        QString name;
        QString kind;    // TEXT, INT, KEY, MONEY, DATE_TEXT, DATETIME_TEXT
    };

    void Reset();
    bool LoadColumns(const QString& table);
    bool EnsureRows();
    bool LoadRow(qint64 rowid);
    bool LoadRowAt(int index);
    bool ReadAhead(int index);
    bool HasCurrentRow();
    void IndexColumn(const QString& name, int index);
    int ColumnIndex(const QString& name) const;
    QString ReadAt(int index);
    bool WriteAt(int index, const QString& text);

    Connection& connection_;
    QString select_;              // single-table SELECT: the statement that finds its rowids
    QString table_;               // set for a single-table SELECT
    QVector<Column> columns_;     // of table_
    QHash<QString, int> columnIndex_;  // case-folded column name -> place (first of a name)
    bool rowsCollected_ = false;
    QVector<qint64> rowids_;      // single-table SELECT: the rows found, in order
    QStringList names_;           // other SELECTs: result column names
    QVector<QVector<QVariant>> rows_;  // other SELECTs: the whole result
    int current_ = -1;
    std::optional<qint64> rowid_; // single-table SELECT: the current row, once read
    QVector<QVariant> values_;    // the current row of a single-table SELECT
    // Rows read ahead of the cursor while a list is walked, by rowid; valid while the
    // connection has made no change since they were read.
    QHash<qint64, QVector<QVariant>> readAhead_;
    qint64 readAheadChanges_ = -1;
    bool rowReadFailed_ = false;  // a row of this statement could not be read
    int changed_ = 0;             // rows the last UPDATE or DELETE changed
    bool adding_ = false;
    QVector<bool> dirty_;
};
