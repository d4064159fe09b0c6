/*
 * Shows the rows of a single-table search as the texts of their cells, reading them by rowid in
 * blocks of 256 rows. Show first finds every rowid and reads the first blocks at once. After that,
 * a zero-interval timer runs ReadSlice, which reads blocks for up to 15 ms per tick until
 * nextBlock_ passes the last block. Text reads any unread block it is asked for on the spot. When
 * the list began the read transaction itself, it registers as an open read so that a write can
 * finish it first. EndRead closes that transaction, unregisters the list and runs the WhenRead
 * callback once.
 */
#include "db/RecordListModel.h"

#include "db/BillTotals.h"
#include "db/Connection.h"
#include "db/DatabaseLog.h"
#include "db/JetDialect.h"
#include "db/Statement.h"
#include "text/TextRoutines.h"

#include <QElapsedTimer>
#include <QHash>

#include <cmath>
#include <sqlite3.h>

namespace {

// Rows per block: one statement binds this many rowids as "?" parameters, and Text finds a row's
// block by dividing the row by it.
constexpr int BlockRows = 256;
// Read before the list is first shown: a screen and more, and the whole of a short list.
constexpr int FirstBlocks = 4;
// A slice of reading leaves the event loop free again after this long.
constexpr int SliceMs = 15;

// The amount a money form shows of value, and whether it shows one.
bool ShownAmount(CellForm form, double amount)
{
    // Only the two conditional money forms can hide an amount. Every other form counts any amount,
    // so a totalled Text column adds up every cell.
    switch (form) {
    case CellForm::PositiveMoney:
        return amount > NothingAmount;
    case CellForm::NonZeroMoney:
        return std::fabs(amount) > NothingAmount;
    default:
        return true;
    }
}

QString Shown(CellForm form, const QString& value)
{
    switch (form) {
    case CellForm::Day:
        return FormatStoredDay(value);
    case CellForm::Money:
        return Money2(ToNumber(value));
    case CellForm::PositiveMoney:
    case CellForm::NonZeroMoney: {
        const double amount = ToNumber(value);
        return ShownAmount(form, amount) ? Money2(amount) : QString();
    }
    case CellForm::MoneyOrBlank: {
        // The rounded text is read back as a number, so the test uses the amount as shown, not the
        // amount as stored.
        const QString shown = Money2(ToNumber(value));
        return std::fabs(ToNumber(shown)) <= NothingAmount ? QString(" ") : shown;
    }
    default:
        return value;
    }
}

}  // namespace

RecordListModel::RecordListModel(Connection& connection, QObject* parent)
    : QAbstractTableModel(parent), connection_(connection)
{
    // With an interval of 0 the timer fires whenever the event loop has no pending events, so
    // slices follow one another without delay while events still run between them.
    slices_.setInterval(0);
    connect(&slices_, &QTimer::timeout, this, &RecordListModel::ReadSlice);
}

RecordListModel::~RecordListModel()
{
    // The callback is dropped first, so EndRead does not run it for a list that is being
    // destroyed.
    done_ = nullptr;
    EndRead();
}

void RecordListModel::Reset()
{
    // A read of an earlier search is dropped: its rows go with it.
    done_ = nullptr;
    // EndRead runs before the rows are cleared, and because done_ is already empty it closes the
    // old transaction without running the old search's callback.
    EndRead();
    table_.clear();
    rowids_.clear();
    blocks_.clear();
    totals_.clear();
    totalled_.clear();
    nextBlock_ = 0;
    failed_ = false;
}

bool RecordListModel::Show(const QString& sql, const QList<ListColumn>& columns, const QStringList& values)
{
    beginResetModel();
    Reset();
    columns_ = columns;
    fields_.clear();
    fieldOf_.clear();
    keptOf_.clear();
    kept_ = 0;
    // Each field is read once, however many columns show it. Serial columns and columns with no
    // field get -1 in both maps and keep no text. For example, columns (A, serial, A, B) give
    // fields_ (A, B), fieldOf_ (0, -1, 0, 1), keptOf_ (0, -1, 1, 2) and kept_ 3.
    for (const ListColumn& column : columns) {
        const bool read = column.form != CellForm::SerialUp && column.form != CellForm::SerialDown
                          && !column.field.isEmpty();
        if (read && !fields_.contains(column.field))
            fields_ << column.field;
        fieldOf_ << (read ? int(fields_.indexOf(column.field)) : -1);
        keptOf_ << (read ? kept_++ : -1);
    }
    totals_ = QVector<double>(columns.size(), 0);
    totalled_ = QVector<bool>(columns.size(), false);

    const JetStatement translated = TranslateJetSql(sql);
    // Only a SELECT whose single table can be read by rowid is listed, and a text holding NUL is
    // refused.
    bool ok = translated.verb == u"select" && !translated.table.isEmpty() && !sql.contains(QChar(0));
    sqlite3* db = connection_.Handle();
    // Inside a transaction of the caller the rows are read whole, within it.
    ownRead_ = ok && db && connection_.BeginRead();
    // Without a read of its own, reading_ is still set, so that ReadBlock can run while the
    // caller's transaction lasts.
    reading_ = ok && db;
    // The list is registered only when it began the transaction itself, so that a write of this
    // thread can finish it through FinishOpenListReads.
    if (ownRead_)
        AddOpenListRead(this);
    if (ok)
        ok = ReadRowids(translated.rowidSql, values);
    else
        ReportStatementFailure("list read", db, sql, false);
    if (ok) {
        table_ = translated.table;
        // The block count rounds up: 600 rowids give (600 + 255) / 256 = 3 blocks, the last one
        // holding 88 rows.
        blocks_.resize((rowids_.size() + BlockRows - 1) / BlockRows);
        // Rows found but not readable are no rows: the list shows none rather than blank ones.
        for (int b = 0; ok && b < qMin(FirstBlocks, int(blocks_.size())); ++b)
            ok = ReadBlock(b);
    }
    if (!ok) {
        rowids_.clear();
        blocks_.clear();
        // The totals are reset as well, since blocks that were read before the failure may already
        // have added to them.
        totals_.fill(0);
        totalled_.fill(false);
        EndRead();
    } else if (!ownRead_) {
        // Inside the caller's transaction every block is read now; EndRead then only clears
        // reading_ and leaves the caller's transaction open.
        FinishReading();
    } else if (nextBlock_ >= blocks_.size()) {
        // A result of at most FirstBlocks blocks is already complete here, so the transaction ends
        // without starting the timer.
        EndRead();
    } else {
        slices_.start();
    }
    endResetModel();
    return ok;
}

void RecordListModel::ReadSlice()
{
    QElapsedTimer slice;
    slice.start();
    // Whole blocks are read until 15 ms have passed, so a slice can run past that limit by up to
    // one block's reading time. A failed block does not advance nextBlock_; failed_ is what ends
    // the loop.
    while (reading_ && !failed_ && nextBlock_ < blocks_.size() && slice.elapsed() < SliceMs)
        ReadBlock(nextBlock_);
    // A failure ends the read as well, and from then on Text shows the unread rows as empty cells.
    if (failed_ || nextBlock_ >= blocks_.size())
        EndRead();
}

void RecordListModel::FinishReading()
{
    // This is the same loop as ReadSlice with no time limit. EndRead runs even when no read is
    // open, which also stops the timer.
    while (reading_ && !failed_ && nextBlock_ < blocks_.size())
        ReadBlock(nextBlock_);
    EndRead();
}

void RecordListModel::EndRead()
{
    // The timer stops even when no read is open, so a stale timeout cannot call ReadSlice after a
    // Reset.
    slices_.stop();
    if (!reading_)
        return;
    reading_ = false;
    // Removing a list that was never registered (a read inside the caller's transaction) does
    // nothing, because removeOne finds nothing to remove.
    RemoveOpenListRead(this);
    if (ownRead_)
        connection_.EndRead();
    ownRead_ = false;
    if (done_)
        std::exchange(done_, nullptr)();
}

void RecordListModel::WhenRead(std::function<void()> done)
{
    // A second call made during the read replaces the first callback.
    if (reading_)
        done_ = std::move(done);
    else if (done)
        done();
}

QString RecordListModel::Total(int column) const
{
    // totalled_ tells "no cell added anything" apart from a sum of zero. A text column marks the
    // flag for every cell, so it shows a number even when that number is 0.
    if (column < 0 || column >= totals_.size() || !totalled_[column])
        return QString();
    return NumberText(totals_[column]);
}

int RecordListModel::RowsShowing(int column, const QString& text) const
{
    int rows = 0;
    // Text reads any unread block while the read is open, so one count on a long list can read the
    // rest of the list within this call.
    for (int row = 0; row < rowids_.size(); ++row)
        if (Text(row, column) == text)
            ++rows;
    return rows;
}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rowids_.size());
}

int RecordListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return Text(index.row(), index.column());
}

QString RecordListModel::Text(int row, int column) const
{
    if (row < 0 || row >= rowids_.size() || column < 0 || column >= columns_.size())
        return QString();
    const CellForm form = columns_[column].form;
    if (form == CellForm::SerialUp)
        return QString::number(row + 1);
    if (form == CellForm::SerialDown)
        return QString::number(rowids_.size() - row);
    if (keptOf_[column] < 0)
        return QString();
    // A row not read yet is read now, in the same read as the others.
    const Block& block = blocks_[row / BlockRows];
    // Once the read has ended or failed, an unread block shows empty cells instead of opening a
    // new read.
    if (!block.read && !(reading_ && !failed_ && ReadBlock(row / BlockRows)))
        return QString();
    // Texts are stored row by row. For row 300, keptOf_ 2 and kept_ 3, the cell is (300 % 256) * 3
    // + 2 = 134, and its text runs from ends[133] to ends[134].
    const int cell = (row % BlockRows) * kept_ + keptOf_[column];
    const int start = cell > 0 ? block.ends[cell - 1] : 0;
    return block.texts.mid(start, block.ends[cell] - start);
}

// Finds the rowids of the search's rows, in list order; false (reported) when it failed.
bool RecordListModel::ReadRowids(const QString& sql, const QStringList& values)
{
    Statement statement(connection_.Handle(), sql, OnFailure::ReportRead, "list read");
    statement.Bind(QVariantList(values.begin(), values.end()));
    while (statement.Next())
        rowids_.append(statement.Integer(0));
    return statement.Ok();
}

// Reads the rows of one block in one statement by rowid and keeps the texts their columns
// show; false (reported) when the read failed.
bool RecordListModel::ReadBlock(int block) const
{
    // This method is const because Text calls it, so every member it fills is mutable.
    Block& kept = blocks_[block];
    const int first = block * BlockRows;
    // The last block holds the remainder: with 600 rows, block 2 starts at 512 and reads 88 rows.
    const int count = qMin(BlockRows, int(rowids_.size()) - first);
    QStringList names;
    for (const QString& field : fields_)
        names << QuotedName(field);
    // With no field to read, the statement still selects the rowid, and each row keeps no texts.
    const QString sql = "select rowid" + (names.isEmpty() ? QString() : ", " + names.join(", ")) + " from "
                        + QuotedName(table_) + " where rowid in (" + QStringList(count, "?").join(',') + ")";
    Statement statement(connection_.Handle(), sql, OnFailure::ReportRead, "list read");
    QHash<qint64, int> placeOf;
    placeOf.reserve(count);
    for (int i = 0; i < count; ++i) {
        statement.Bind(i + 1, rowids_[first + i]);
        // Rows come back in the database's order, not the list's. placeOf gives each rowid its
        // place, so values land in list order. A row deleted since its rowid was found returns
        // nothing and keeps what its forms make of an empty value.
        placeOf.insert(rowids_[first + i], i);
    }
    // The stored texts of the block's rows in list order, field by field.
    const int fields = int(fields_.size());
    QVector<QString> values(count * fields);
    while (statement.Next()) {
        const int place = placeOf.value(statement.Integer(0));
        for (int f = 0; f < fields; ++f)
            values[place * fields + f] = statement.Text(f + 1);
    }
    if (!statement.Ok()) {
        // failed_ stops every later block read, whether it comes from a slice, FinishReading or
        // Text.
        failed_ = true;
        return false;
    }

    kept.ends.reserve(count * kept_);
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < columns_.size(); ++c) {
            if (keptOf_[c] < 0)
                continue;
            const QString& value = values[i * fields + fieldOf_[c]];
            // All of a block's texts go into one string; ends holds the running length after each
            // cell.
            kept.texts += Shown(columns_[c].form, value);
            kept.ends << int(kept.texts.size());
            // Totals grow as blocks are read, in whatever order Text and the slices read them, so
            // a total is complete only once every block is read.
            if (columns_[c].totalled) {
                const double amount = ToNumber(value);
                if (ShownAmount(columns_[c].form, amount)) {
                    totals_[c] += amount;
                    totalled_[c] = true;
                }
            }
        }
    }
    kept.texts.squeeze();
    kept.read = true;
    // nextBlock_ skips every block already read, including blocks Text read out of order, so no
    // block is read twice.
    while (nextBlock_ < blocks_.size() && blocks_[nextBlock_].read)
        ++nextBlock_;
    return true;
}
