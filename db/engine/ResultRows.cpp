/*
 * Copies a SELECT's whole result into memory. It first takes the column names and builds a
 * case-folded name index, then steps through every row and copies its values. Any failure while
 * preparing or stepping gives no result at all, not a partial one.
 */
#include "db/engine/ResultRows.h"

#include "db/engine/JetDialect.h"
#include "db/engine/Statement.h"

std::optional<ResultRows> ResultRows::Read(Statement& statement)
{
    // A statement that failed to prepare or bind has already reported its failure; it gives no
    // result.
    if (!statement.Ok())
        return std::nullopt;
    ResultRows result;
    const int count = statement.ColumnCount();
    for (int i = 0; i < count; ++i) {
        result.names_.append(statement.ColumnName(i));
        const QString key = result.names_.last().toCaseFolded();
        // Names are matched whatever their case, and the first wins: in "select a, A" both fold to
        // "a", which maps to place 0.
        if (!result.columnIndex_.contains(key))
            result.columnIndex_.insert(key, i);
    }
    while (statement.Next()) {
        QVector<QVariant> row(count);
        for (int i = 0; i < count; ++i)
            row[i] = statement.Value(i);
        result.rows_.append(row);
    }
    // A step that fails partway discards the rows already read.
    if (!statement.Ok())
        return std::nullopt;
    return result;
}

std::optional<ResultRows> ResultRows::Read(sqlite3* db, const QString& sql, const QVariantList& values)
{
    // The default failure kind, ReportRead, applies.
    Statement statement(db, sql);
    statement.Bind(values);
    return Read(statement);
}

int ResultRows::ColumnIndex(const QString& name) const
{
    return columnIndex_.value(name.toCaseFolded(), -1);
}

QVariant ResultRows::Value(int row, int column) const
{
    if (row < 0 || row >= rows_.size())
        return QVariant();
    // QVector::value gives an invalid QVariant for a column outside the row, so Text reads "" for
    // it.
    return rows_[row].value(column);
}

QString ResultRows::Text(int row, int column) const
{
    return ValueText(Value(row, column));
}

QList<QStringList> ResultRows::Texts() const
{
    QList<QStringList> texts;
    texts.reserve(rows_.size());
    for (int r = 0; r < rows_.size(); ++r) {
        QStringList row;
        for (int c = 0; c < names_.size(); ++c)
            row.append(Text(r, c));
        texts.append(row);
    }
    return texts;
}
