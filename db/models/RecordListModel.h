#pragma once
// The rows of a single-table SELECT as a read-only table for a list grid, read in one read of
// the database: what the list shows, row by row, is the file at the moment of its search,
// whatever other desks write later.
//
// A search is read in one pass of its statement, on a thread and a connection of the list's
// own: the engine steps through the rows once, the texts the columns show are made as they
// come, and the read transaction ends the moment the engine has stepped past the last row.
// Another desk's save waits only that long. Show returns once the first rows are read (all
// of a short list); the rest come in through the event loop while the window is in use, and
// the list grows as they do (rowsInserted). Nothing of the program runs inside the read: the
// rows, the end of the read and WhenRead's call all reach the list through the event loop, or
// through FinishReading, which the program calls itself.
// Only the texts the columns show are kept.
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <thread>

#include "db/ClinicDatabase.h"

class Connection;
struct ListRead;

// The shown texts of a block of a list's rows, one after another, and where each ends (row by
// row, one per kept column).
struct ListBlock {
    QString texts;
    QVector<int> ends;
};

// How a list column shows its field.
enum class CellForm {
    Text,           // as stored
    Day,            // a date or date-time as YYYY-MM-DD
    Money,          // "%.2f" of the number (0.00 for no number)
    PositiveMoney,  // "%.2f" of an amount above zero, else empty
    NonZeroMoney,   // "%.2f" of an amount that is not zero, else empty
    MoneyOrBlank,   // "%.2f", a single blank when it comes to zero
    SerialUp,       // 1, 2, 3 ... from the first row (no field)
    SerialDown,     // the row count down to 1 (no field); empty until the last row is read,
                    // since only then is the count known
};

// A column with no field (and no serial) stays empty. A totalled column adds up the amounts
// its cells show (Total).
struct ListColumn {
    QString field;
    CellForm form = CellForm::Text;
    bool totalled = false;
};

// True while a list of this program has rows of its search still to come (the benchmark and
// the tests wait for them).
bool ListsStillReading();
// How long the read of the last search that ended held the file: from the start of its
// statement until the engine had stepped past its last row, in milliseconds (the benchmark
// prints it).
double LastListReadMilliseconds();

class RecordListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The list reads the file that connection has open at each search, through a connection
    // of its own; inside a transaction of connection it reads through connection itself.
    explicit RecordListModel(Connection& connection, QObject* parent = nullptr);
    explicit RecordListModel(ClinicDatabase& file, QObject* parent = nullptr)
        : RecordListModel(file.Engine(), parent)
    {
    }
    ~RecordListModel() override;

    // Runs a SELECT of one table (the clinic's dialect) and lists its rows in these columns;
    // a read still going on for an earlier search is dropped. Returns once the first rows are
    // listed (a screen and more; every row of a short list). On a failure before that the list
    // is empty and the failure is reported (see DatabaseLog.h); a failure later is reported
    // once, ends the read, and the rows listed before it stay. The statement's "?"s take
    // values, in order, as bound texts. Inside a transaction of the list's connection the rows
    // are read whole, on that connection, before Show returns.
    bool Show(const QString& sql, const QList<ListColumn>& columns, const QStringList& values = {});

    // True while rows of the last search are still to come.
    bool Reading() const;
    // Waits for the rest of the rows of the last search and lists them now.
    void FinishReading();
    // Runs done once every row of the last search is listed: at once when they are, otherwise
    // from the event loop when the last of them come in (or in FinishReading). A new search
    // drops it.
    void WhenRead(std::function<void()> done);

    // The sum of the amounts a totalled column shows, as the shortest number text: a money
    // column adds the amounts of the cells that show one, a text column the number of every
    // cell (a text that is no amount counts 0); "" when no cell added anything. Of the rows
    // listed: complete once every row is.
    QString Total(int column) const;
    // The rows listed whose cell of the column shows exactly this text.
    int RowsShowing(int column, const QString& text) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The text of a cell; "" outside the list.
    QString Text(int row, int column) const;

private slots:
    // Takes the rows read since it last ran; ends the read when they are the last.
    void TakeRows();

private:
    // Drops the read of the last search, if any, and waits for its thread to end.
    void DropRead();
    // The read of the last search ended and every row of it is listed.
    void EndRead();
    // Waits for the read's thread to end and lets the read go.
    void ReleaseRead();

    Connection& connection_;
    QList<ListColumn> columns_;
    QVector<int> keptOf_;         // list column -> place among a row's kept texts, -1 for none
    int kept_ = 0;                // texts kept per row
    int rows_ = 0;
    QVector<ListBlock> blocks_;
    QVector<double> totals_;
    QVector<bool> totalled_;      // some cell added to the column's total
    std::shared_ptr<ListRead> read_;  // the read of the last search, while rows are to come
    std::thread thread_;
    bool counting_ = false;       // counted among the lists still reading
    std::function<void()> done_;
};
