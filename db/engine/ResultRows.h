#pragma once
// The whole result of a SELECT, read at once: its column names and every row's values. For
// counts, sums, joins and the other reads that are no rows of one table.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

class Statement;
struct sqlite3;

class ResultRows {
public:
    // Reads every row the prepared statement gives; none (the failure reported as the
    // statement's kind asks) when it fails.
    static std::optional<ResultRows> Read(Statement& statement);
    // Prepares sql on db with its "?" bound to values in order and reads every row; a failure
    // is reported as a failed read.
    static std::optional<ResultRows> Read(sqlite3* db, const QString& sql, const QVariantList& values = {});

    int Count() const { return int(rows_.size()); }
    int ColumnCount() const { return int(names_.size()); }
    // The place of the first column of that name, whatever its case; -1 when there is none.
    int ColumnIndex(const QString& name) const;
    // A value (null, qint64, double or QString); invalid outside the result.
    QVariant Value(int row, int column) const;
    // A value's text: "" for null or outside the result, the shortest number text for a decimal.
    QString Text(int row, int column) const;
    // Every row as the texts of its columns.
    QList<QStringList> Texts() const;

private:
    QStringList names_;
    QHash<QString, int> columnIndex_;  // case-folded column name -> place (first of a name)
    QVector<QVector<QVariant>> rows_;
};
