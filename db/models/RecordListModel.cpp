#include "db/models/RecordListModel.h"

#include "db/models/BillTotals.h"
#include "db/engine/Connection.h"
#include "db/engine/DatabaseLog.h"
#include "db/engine/JetDialect.h"
#include "db/engine/Statement.h"
#include "text/TextRoutines.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QStringDecoder>
#include <QWaitCondition>

#include <atomic>
#include <climits>
#include <cstring>
#include <cmath>
#include <sqlite3.h>

namespace {

// Rows handed over at a time, and kept together.
constexpr int BlockRows = 256;
// Read before Show returns: a screen and more, and the whole of a short list.
constexpr int FirstRows = 4 * BlockRows;
// The values of the rows after the first are copied in chunks of about this size: small enough
// for the allocator to give their room to the blocks of texts made from them afterwards.
constexpr int CopyChunkBytes = 60 * 1024;
// A wait for rows longer than this is shown to the user.
constexpr qint64 UnnoticedWaitMs = 100;

std::atomic<int> listsReading{0};
std::atomic<double> lastReadMs{0};

// The amount a money form shows of value, and whether it shows one.
bool ShownAmount(CellForm form, double amount)
{
    switch (form) {
    case CellForm::PositiveMoney:
        return amount > NothingAmount;
    case CellForm::NonZeroMoney:
        return std::fabs(amount) > NothingAmount;
    default:
        return true;
    }
}

bool IsMoney(CellForm form)
{
    return form == CellForm::Money || form == CellForm::PositiveMoney || form == CellForm::NonZeroMoney
           || form == CellForm::MoneyOrBlank;
}

// A value as the engine gave it: its type and its number or its UTF-8 bytes.
struct StoredValue {
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    const char* bytes = nullptr;
    int size = 0;
};

// The value of a column of the statement's current row (a blob as its bytes, as a text).
StoredValue EngineValue(sqlite3_stmt* statement, int column)
{
    sqlite3_value* stored = sqlite3_column_value(statement, column);
    StoredValue value;
    value.type = sqlite3_value_type(stored);
    if (value.type == SQLITE_INTEGER) {
        value.integer = sqlite3_value_int64(stored);
    } else if (value.type == SQLITE_FLOAT) {
        value.real = sqlite3_value_double(stored);
    } else if (value.type != SQLITE_NULL) {
        value.type = SQLITE_TEXT;
        value.bytes = reinterpret_cast<const char*>(sqlite3_value_text(stored));
        value.size = sqlite3_value_bytes(stored);
    }
    return value;
}

// Copies the values of the statement's current row (row: room for them) into rows, to be read
// back by TakeStoredValue once the statement is done.
void CopyRow(QByteArray& rows, sqlite3_stmt* statement, StoredValue* row, int fields)
{
    qsizetype size = 0;
    for (int f = 0; f < fields; ++f) {
        row[f] = EngineValue(statement, f);
        size += 1 + (row[f].type == SQLITE_INTEGER ? sizeof(qint64)
                     : row[f].type == SQLITE_FLOAT ? sizeof(double)
                     : row[f].type == SQLITE_TEXT  ? sizeof(int) + row[f].size
                                                   : 0);
    }
    const qsizetype start = rows.size();
    rows.resize(start + size);
    char* at = rows.data() + start;
    const auto put = [&at](const void* bytes, size_t count) {
        std::memcpy(at, bytes, count);
        at += count;
    };
    for (int f = 0; f < fields; ++f) {
        const StoredValue& value = row[f];
        *at++ = char(value.type);
        if (value.type == SQLITE_INTEGER) {
            put(&value.integer, sizeof value.integer);
        } else if (value.type == SQLITE_FLOAT) {
            put(&value.real, sizeof value.real);
        } else if (value.type == SQLITE_TEXT) {
            put(&value.size, sizeof value.size);
            put(value.bytes, value.size);
        }
    }
}

// The next value CopyRow copied, from at on; at moves past it.
StoredValue TakeStoredValue(const char*& at)
{
    StoredValue value;
    value.type = *at++;
    if (value.type == SQLITE_INTEGER) {
        std::memcpy(&value.integer, at, sizeof value.integer);
        at += sizeof value.integer;
    } else if (value.type == SQLITE_FLOAT) {
        std::memcpy(&value.real, at, sizeof value.real);
        at += sizeof value.real;
    } else if (value.type == SQLITE_TEXT) {
        std::memcpy(&value.size, at, sizeof value.size);
        at += sizeof value.size;
        value.bytes = at;
        at += value.size;
    }
    return value;
}

// ValueText of the value: "" for null, the shortest number text for a decimal.
QString TextOf(const StoredValue& value)
{
    switch (value.type) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(value.integer);
    case SQLITE_FLOAT:
        return NumberText(value.real);
    default:
        return QString::fromUtf8(value.bytes, value.size);
    }
}

// Appends a stored text to texts as QString::fromUtf8 reads it, without a string of its own.
void AppendText(QString& texts, const StoredValue& value)
{
    // A text that begins with a byte order mark goes the long way: the decoder would take it
    // for a mark, fromUtf8 keeps it as a character.
    if (value.size >= 3 && value.bytes[0] == '\xEF' && value.bytes[1] == '\xBB' && value.bytes[2] == '\xBF') {
        texts += TextOf(value);
        return;
    }
    const qsizetype start = texts.size();
    texts.resize(start + value.size);   // never fewer bytes of UTF-8 than UTF-16 units
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar* end = decoder.appendToBuffer(texts.data() + start, QByteArrayView(value.bytes, value.size));
    texts.truncate(end - texts.constData());
}

// ToNumber(TextOf(value)): the amount a window reads from a stored value, without the text of
// a stored number.
double AmountOf(const StoredValue& value)
{
    switch (value.type) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
        return ToNumber(double(value.integer));
    case SQLITE_FLOAT:
        return ToNumber(value.real);
    default:
        return ToNumber(TextOf(value));
    }
}

// What a money form shows of an amount.
QString ShownMoney(CellForm form, double amount)
{
    switch (form) {
    case CellForm::PositiveMoney:
    case CellForm::NonZeroMoney:
        return ShownAmount(form, amount) ? Money2(amount) : QString();
    case CellForm::MoneyOrBlank: {
        const QString shown = Money2(amount);
        return std::fabs(ToNumber(shown)) <= NothingAmount ? QString(" ") : shown;
    }
    default:
        return Money2(amount);
    }
}

bool ReadsField(const ListColumn& column)
{
    return column.form != CellForm::SerialUp && column.form != CellForm::SerialDown && !column.field.isEmpty();
}

}  // namespace

// Rows read and not yet listed: a block of them with what they add to the totals.
struct ListPart {
    ListBlock block;
    int rows = 0;
    QVector<double> totals;
    QVector<bool> totalled;
};

// The read of one search, shared by the list and the thread that reads it.
struct ListRead {
    // Given before the read begins, never changed after.
    QString sql;                  // the fields of the columns, in one pass of the search
    QVariantList values;
    QList<ListColumn> columns;
    QVector<int> fieldOf;         // list column -> place among the fields, -1 when none is read
    int fields = 0;
    int kept = 0;                 // columns that show a field
    QString path;                 // the file and its password, for the list's own connection
    QString password;

    QMutex mutex;
    QWaitCondition arrived;
    // Under the mutex: what was read and not yet taken, and how the read ended.
    QList<ListPart> parts;
    int rowsRead = 0;
    bool ended = false;
    int failure = SQLITE_OK;      // SQLite's code when the read failed
    QString failureMessage;
    sqlite3* handle = nullptr;    // the list's own connection while it reads

    qsizetype reserve = 0;        // the room a block's texts are likely to take

    std::atomic<bool> stop{false};    // the list dropped the read
    std::atomic<bool> posted{false};  // a call to take the rows is on its way to the list

    ListPart NewPart() const
    {
        ListPart part;
        part.totals = QVector<double>(columns.size(), 0);
        part.totalled = QVector<bool>(columns.size(), false);
        return part;
    }

    // Adds a row to part, from the values of its fields: the texts its columns show, and what
    // they add to the totals. A stored number's amount is taken as the number, a stored text's
    // as the text's: either way as a window reads the value's text (ValueText, ToNumber).
    void AddRow(ListPart& part, const StoredValue* row) const
    {
        QString& texts = part.block.texts;
        if (part.rows == 0) {
            texts.reserve(reserve);
            part.block.ends.reserve(BlockRows * kept);
        }
        for (int c = 0; c < columns.size(); ++c) {
            if (fieldOf[c] < 0)
                continue;
            const ListColumn& column = columns[c];
            const StoredValue& value = row[fieldOf[c]];
            const bool money = IsMoney(column.form);
            double amount = 0;
            if (money || column.totalled)
                amount = AmountOf(value);
            if (money)
                texts += ShownMoney(column.form, amount);
            else if (column.form == CellForm::Day)
                texts += FormatStoredDay(TextOf(value));
            else if (value.type == SQLITE_TEXT)
                AppendText(texts, value);
            else
                texts += TextOf(value);
            part.block.ends << int(texts.size());
            if (column.totalled && ShownAmount(column.form, amount)) {
                part.totals[c] += amount;
                part.totalled[c] = true;
            }
        }
        ++part.rows;
    }

    // Adds the row and hands part over when it is a block.
    void AddRow(ListPart& part, const StoredValue* row, RecordListModel* list)
    {
        AddRow(part, row);
        if (part.rows == BlockRows) {
            // The next block will take about as much room.
            reserve = part.block.texts.size() + part.block.texts.size() / 8;
            Hand(std::move(part), list);
            part = NewPart();
        }
    }

    // Hands part over to the list (last: the read ended, failure when it failed).
    void Hand(ListPart&& part, RecordListModel* list, bool last = false, int code = SQLITE_OK,
              const QString& message = QString())
    {
        {
            QMutexLocker lock(&mutex);
            if (part.rows > 0) {
                part.block.texts.squeeze();
                rowsRead += part.rows;
                parts.append(std::move(part));
            }
            if (last) {
                ended = true;
                failure = code;
                failureMessage = message;
            }
        }
        arrived.wakeAll();
        if (list && !posted.exchange(true))
            QMetaObject::invokeMethod(list, "TakeRows", Qt::QueuedConnection);
    }

    // Steps once through the search on db. The first rows are made into the texts the list
    // shows and handed over at once; the values of the rest are only copied while the engine
    // steps, so that the statement is done, and with it the read transaction, as soon as the
    // engine has stepped past the last row. Then their texts are made and handed over, block
    // by block.
    void Read(sqlite3* db, RecordListModel* list)
    {
        QElapsedTimer held;
        held.start();
        ListPart part = NewPart();
        QVector<StoredValue> row(fields);
        QList<QByteArray> copied;   // the values of the rows after the first, in chunks
        int code = SQLITE_OK;
        QString message;
        {
            Statement statement(db, sql, OnFailure::Quiet, "list read");
            statement.Bind(values);
            int rows = 0;
            while (!stop.load() && statement.Next()) {
                if (rows++ < FirstRows) {
                    for (int f = 0; f < fields; ++f)
                        row[f] = EngineValue(statement.Handle(), f);
                    AddRow(part, row.constData(), list);
                    continue;
                }
                if (copied.isEmpty() || copied.last().size() >= CopyChunkBytes) {
                    copied.append(QByteArray());
                    copied.last().reserve(CopyChunkBytes + CopyChunkBytes / 4);
                }
                CopyRow(copied.last(), statement.Handle(), row.data(), fields);
            }
            if (!statement.Ok() && !stop.load()) {
                code = db ? sqlite3_extended_errcode(db) : SQLITE_MISUSE;
                message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no open database");
                LogDatabaseFailure("list read", message, sql);
            }
        }
        lastReadMs = held.nsecsElapsed() / 1e6;
        // The rows read before a failure are listed too.
        while (!copied.isEmpty() && !stop.load()) {
            const QByteArray chunk = copied.takeFirst();
            for (const char* at = chunk.constData(); at < chunk.constData() + chunk.size();) {
                for (int f = 0; f < fields; ++f)
                    row[f] = TakeStoredValue(at);
                AddRow(part, row.constData(), list);
            }
        }
        Hand(std::move(part), list, true, code, message);
    }
};

namespace {

// The thread of a list's read: a connection of the list's own, for this one read.
void ReadOnOwnConnection(std::shared_ptr<ListRead> read, RecordListModel* list)
{
    Connection own;
    own.StopWaitingWhen(&read->stop);
    if (read->stop.load() || !own.OpenForOneThread(read->path, read->password)) {
        read->Hand(read->NewPart(), list, true, read->stop.load() ? SQLITE_OK : own.Busy() ? SQLITE_BUSY : SQLITE_CANTOPEN,
                   own.LastError());
        return;
    }
    {
        QMutexLocker lock(&read->mutex);
        read->handle = own.Handle();
    }
    read->Read(own.Handle(), list);
    QMutexLocker lock(&read->mutex);
    read->handle = nullptr;
}

// Waits until the read has read rows rows or ended; a long wait is shown to the user.
void WaitForRows(ListRead& read, int rows)
{
    QElapsedTimer waited;
    waited.start();
    bool told = false;
    QMutexLocker lock(&read.mutex);
    while (!read.ended && read.rowsRead < rows) {
        read.arrived.wait(&read.mutex, 20);
        if (!told && waited.elapsed() >= UnnoticedWaitMs) {
            told = true;
            lock.unlock();
            NoticeDatabaseWait();
            lock.relock();
        }
    }
}

}  // namespace

bool ListsStillReading()
{
    return listsReading.load() > 0;
}

double LastListReadMilliseconds()
{
    return lastReadMs.load();
}

RecordListModel::RecordListModel(Connection& connection, QObject* parent)
    : QAbstractTableModel(parent), connection_(connection)
{
}

RecordListModel::~RecordListModel()
{
    done_ = nullptr;
    DropRead();
}

void RecordListModel::DropRead()
{
    if (read_) {
        read_->stop = true;
        QMutexLocker lock(&read_->mutex);
        if (read_->handle)
            sqlite3_interrupt(read_->handle);
    }
    ReleaseRead();
}

void RecordListModel::ReleaseRead()
{
    if (thread_.joinable())
        thread_.join();
    read_.reset();
    if (counting_) {
        counting_ = false;
        --listsReading;
    }
}

bool RecordListModel::Show(const QString& sql, const QList<ListColumn>& columns, const QStringList& values)
{
    // A read of an earlier search is dropped: its rows go with it.
    beginResetModel();
    done_ = nullptr;
    DropRead();
    blocks_.clear();
    rows_ = 0;
    columns_ = columns;
    keptOf_.clear();
    kept_ = 0;
    for (const ListColumn& column : columns)
        keptOf_ << (ReadsField(column) ? kept_++ : -1);
    totals_ = QVector<double>(columns.size(), 0);
    totalled_ = QVector<bool>(columns.size(), false);
    endResetModel();

    const JetStatement translated = TranslateJetSql(sql);
    sqlite3* db = connection_.Handle();
    if (translated.verb != u"select" || translated.table.isEmpty() || sql.contains(QChar(0)) || !db) {
        ReportStatementFailure("list read", db, sql, false);
        return false;
    }
    auto read = std::make_shared<ListRead>();
    QStringList fields;
    for (const ListColumn& column : columns) {
        if (ReadsField(column) && !fields.contains(column.field))
            fields << column.field;
        read->fieldOf << (ReadsField(column) ? int(fields.indexOf(column.field)) : -1);
    }
    QStringList names;
    for (const QString& field : fields)
        names << QuotedName(field);
    read->fields = int(fields.size());
    read->kept = kept_;
    read->sql = "select " + (names.isEmpty() ? QStringLiteral("1") : names.join(", ")) + " " + translated.fromSql;
    read->values = QVariantList(values.begin(), values.end());
    read->columns = columns;
    read_ = read;

    if (!sqlite3_get_autocommit(db)) {
        // Inside a transaction of the caller the rows are read whole, within it.
        read->Read(db, nullptr);
    } else {
        read->path = connection_.Path();
        read->password = connection_.Password();
        counting_ = true;
        ++listsReading;
        thread_ = std::thread(ReadOnOwnConnection, read, this);
        WaitForRows(*read, FirstRows);
    }
    bool failed = false;
    {
        // Rows found but not readable are no rows: a read that failed before its first rows
        // lists none rather than some. (A failure further down, however soon it comes, leaves
        // the first rows and the rows after them that were read.)
        QMutexLocker lock(&read->mutex);
        failed = read->ended && read->failure != SQLITE_OK && read->rowsRead < FirstRows;
        if (failed) {
            read->parts.clear();
            read->rowsRead = 0;
        }
    }
    TakeRows();
    return !failed;
}

void RecordListModel::TakeRows()
{
    const std::shared_ptr<ListRead> read = read_;
    if (!read)
        return;
    read->posted = false;
    QList<ListPart> parts;
    bool ended = false;
    int failure = SQLITE_OK;
    QString message;
    {
        QMutexLocker lock(&read->mutex);
        parts.swap(read->parts);
        ended = read->ended;
        failure = read->failure;
        message = read->failureMessage;
    }
    int rows = 0;
    for (const ListPart& part : parts)
        rows += part.rows;
    if (rows > 0) {
        beginInsertRows({}, rows_, rows_ + rows - 1);
        for (ListPart& part : parts) {
            blocks_.append(std::move(part.block));
            for (int c = 0; c < columns_.size(); ++c) {
                totals_[c] += part.totals[c];
                totalled_[c] = totalled_[c] || part.totalled[c];
            }
        }
        rows_ += rows;
        endInsertRows();
    }
    if (!ended)
        return;
    if (failure != SQLITE_OK)
        ReportReadFailure(failure, message);
    EndRead();
}

void RecordListModel::EndRead()
{
    // The thread has handed its last rows: it only closes its connection now.
    ReleaseRead();
    // The count is known: the serials counted down from it can be shown.
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].form == CellForm::SerialDown && rows_ > 0)
            emit dataChanged(index(0, c), index(rows_ - 1, c), {Qt::DisplayRole});
    if (done_)
        std::exchange(done_, nullptr)();
}

bool RecordListModel::Reading() const
{
    return read_ != nullptr;
}

void RecordListModel::FinishReading()
{
    if (!read_)
        return;
    WaitForRows(*read_, INT_MAX);
    TakeRows();
}

void RecordListModel::WhenRead(std::function<void()> done)
{
    if (read_)
        done_ = std::move(done);
    else if (done)
        done();
}

QString RecordListModel::Total(int column) const
{
    if (column < 0 || column >= totals_.size() || !totalled_[column])
        return QString();
    return NumberText(totals_[column]);
}

int RecordListModel::RowsShowing(int column, const QString& text) const
{
    int rows = 0;
    for (int row = 0; row < rows_; ++row)
        if (Text(row, column) == text)
            ++rows;
    return rows;
}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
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
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_.size())
        return QString();
    const CellForm form = columns_[column].form;
    if (form == CellForm::SerialUp)
        return QString::number(row + 1);
    if (form == CellForm::SerialDown)
        return read_ ? QString() : QString::number(rows_ - row);
    if (keptOf_[column] < 0)
        return QString();
    const ListBlock& block = blocks_[row / BlockRows];
    const int cell = (row % BlockRows) * kept_ + keptOf_[column];
    const int start = cell > 0 ? block.ends[cell - 1] : 0;
    return block.texts.mid(start, block.ends[cell] - start);
}
