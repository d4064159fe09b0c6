#pragma once
// The rows of a single-table SELECT as a read-only table for a list grid, read in one read of
// the database: what the list shows, row by row, is the file at the moment of its search,
// whatever other desks write later. The first rows are read at once; the rest of a long result
// is read in slices while the event loop runs (a row asked for before its slice is read at
// once), all inside the same read transaction, which ends as soon as the last row is read.
// Only the texts the columns show are kept.
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <functional>

#include "db/OpenReads.h"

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

// A column with no field (and no serial) stays empty. A totalled column adds up the amounts
// its cells show (Total).
struct ListColumn {
    QString field;
    CellForm form = CellForm::Text;
    bool totalled = false;
};

class RecordListModel : public QAbstractTableModel, public OpenListRead {
    Q_OBJECT
public:
    explicit RecordListModel(Connection& connection, QObject* parent = nullptr);
    ~RecordListModel() override;

    // Runs a SELECT of one table (the clinic's dialect) and lists its rows in these columns;
    // a read still going on for an earlier search is dropped. On a failure the list is empty
    // and the failure is reported (see DatabaseLog.h); a slice of rows that cannot be read
    // later stays empty, is reported once and ends the read. The statement's "?"s take values,
    // in order, as bound texts.
    bool Show(const QString& sql, const QList<ListColumn>& columns, const QStringList& values = {});

    // True while rows of the last search are still to be read.
    bool Reading() const { return reading_; }
    // Reads the rest of the rows now.
    void FinishReading() override;
    // Runs done once every row of the last search is read: at once when they are, otherwise
    // when the last slice is read. A new search drops it.
    void WhenRead(std::function<void()> done);

    // The sum of the amounts a totalled column shows, as the shortest number text: a money
    // column adds the amounts of the cells that show one, a text column the number of every
    // cell (a text that is no amount counts 0); "" when no cell added anything. Complete once
    // every row is read.
    QString Total(int column) const;
    // The rows whose cell of the column shows exactly this text.
    int RowsShowing(int column, const QString& text) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The text of a cell; "" outside the list.
    QString Text(int row, int column) const;

private:
    // The shown texts of a block of rows, one after another, and where each ends.
    struct Block {
        QString texts;
        QVector<int> ends;   // row by row, one per kept column
        bool read = false;
    };

    void Reset();
    bool ReadRowids(const QString& sql, const QStringList& values);
    bool ReadBlock(int block) const;
    void ReadSlice();
    void EndRead();

    Connection& connection_;
    QString table_;
    QList<ListColumn> columns_;
    QStringList fields_;          // the fields read, each once
    QVector<int> fieldOf_;        // list column -> place in fields_, -1 when nothing is read
    QVector<int> keptOf_;         // list column -> place among a row's kept texts, -1 for none
    int kept_ = 0;                // texts kept per row
    QVector<qint64> rowids_;
    mutable QVector<Block> blocks_;
    mutable QVector<double> totals_;
    mutable QVector<bool> totalled_;  // some cell added to the column's total
    mutable int nextBlock_ = 0;       // the first block that may be unread
    mutable bool reading_ = false;    // the read transaction is open
    mutable bool ownRead_ = false;    // this list began it (not a transaction of its caller)
    mutable bool failed_ = false;
    std::function<void()> done_;
    QTimer slices_;
};
