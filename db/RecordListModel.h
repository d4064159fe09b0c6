#pragma once
// The rows of a single-table SELECT as a read-only table for a list grid. Only the rowids are
// found when the statement runs; a row's texts are read when the list first asks for them, in
// blocks of rows, and only the columns the list shows.
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVector>

class Connection;

// How a list column shows its field.
enum class CellForm {
    Text,           // as stored
    Day,            // a date or date-time as YYYY-MM-DD
    Money,          // "%.2f" of the number (0.00 for no number)
    PositiveMoney,  // "%.2f" of an amount above zero, else empty
    NonZeroMoney,   // "%.2f" of an amount that is not zero, else empty
    MoneyOrBlank,   // "%.2f", a single blank when it comes to zero
    SerialUp,       // 1, 2, 3 ... from the first row (no field)
    SerialDown,     // the row count down to 1 (no field)
};

// A column with no field (and no serial) stays empty.
struct ListColumn {
    QString field;
    CellForm form = CellForm::Text;
};

class RecordListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordListModel(Connection& connection, QObject* parent = nullptr);

    // Runs a SELECT of one table (the clinic's dialect) and lists its rows in these columns.
    // On a failure the list is empty and the failure is reported (see DatabaseLog.h); a block
    // of rows that cannot be read later stays empty and is reported once.
    bool Show(const QString& sql, const QList<ListColumn>& columns);
    void Clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The text of a cell; "" outside the list.
    QString Text(int row, int column) const;

private:
    using Block = QVector<QStringList>;
    const Block* ReadBlock(int block) const;
    void Fail(const QString& sql) const;

    Connection& connection_;
    QString table_;
    QList<ListColumn> columns_;
    QStringList fields_;          // the fields read, each once
    QVector<int> fieldOf_;        // list column -> place in fields_, -1 when nothing is read
    QVector<qint64> rowids_;
    mutable QHash<int, Block> blocks_;
    mutable QSet<int> failedBlocks_;
};
