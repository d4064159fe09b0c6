#include "db/RecordListModel.h"

#include "db/BillTotals.h"
#include "db/Connection.h"
#include "db/DatabaseLog.h"
#include "db/JetDialect.h"
#include "text/TextRoutines.h"

#include <cmath>
#include <sqlite3.h>

namespace {

constexpr int BlockRows = 128;
// Blocks kept before the oldest are read again; a screen needs one or two.
constexpr int KeptBlocks = 16;

QString Quoted(const QString& name)
{
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

QString Shown(CellForm form, const QString& value)
{
    switch (form) {
    case CellForm::Day:
        return FormatDate(ParseDateText(value));
    case CellForm::Money:
        return Money2(ToNumber(value));
    case CellForm::PositiveMoney: {
        const double amount = ToNumber(value);
        return amount > NothingAmount ? Money2(amount) : QString();
    }
    case CellForm::NonZeroMoney: {
        const double amount = ToNumber(value);
        return std::fabs(amount) > NothingAmount ? Money2(amount) : QString();
    }
    case CellForm::MoneyOrBlank: {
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
}

void RecordListModel::Fail(const QString& sql) const
{
    ReportStatementFailure("list read", connection_.Handle(), sql, false);
}

bool RecordListModel::Show(const QString& sql, const QList<ListColumn>& columns)
{
    beginResetModel();
    table_.clear();
    columns_ = columns;
    fields_.clear();
    fieldOf_.clear();
    rowids_.clear();
    blocks_.clear();
    failedBlocks_.clear();
    for (const ListColumn& column : columns) {
        const bool read = column.form != CellForm::SerialUp && column.form != CellForm::SerialDown
                          && !column.field.isEmpty();
        if (read && !fields_.contains(column.field))
            fields_ << column.field;
        fieldOf_ << (read ? int(fields_.indexOf(column.field)) : -1);
    }

    const JetStatement translated = TranslateJetSql(sql);
    bool ok = translated.verb == u"select" && !translated.table.isEmpty() && !sql.contains(QChar(0));
    sqlite3* db = connection_.Handle();
    sqlite3_stmt* statement = nullptr;
    if (ok) {
        const QByteArray text = translated.rowidSql.toUtf8();
        ok = db && sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) == SQLITE_OK;
    }
    if (ok) {
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            rowids_.append(sqlite3_column_int64(statement, 0));
        ok = rc == SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    if (ok)
        table_ = translated.table;
    else
        rowids_.clear();
    endResetModel();
    if (!ok)
        Fail(sql);
    return ok;
}

void RecordListModel::Clear()
{
    beginResetModel();
    rowids_.clear();
    blocks_.clear();
    failedBlocks_.clear();
    endResetModel();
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
    if (fieldOf_[column] < 0)
        return QString();
    const Block* block = ReadBlock(row / BlockRows);
    if (!block)
        return QString();
    return Shown(form, block->at(row % BlockRows).value(fieldOf_[column]));
}

// The rows of one block, read in one statement by rowid; nullptr when the read failed.
const RecordListModel::Block* RecordListModel::ReadBlock(int block) const
{
    const auto kept = blocks_.constFind(block);
    if (kept != blocks_.cend())
        return &*kept;
    // A block that could not be read stays empty until the list is shown again: repainting
    // it neither reads nor reports it once more.
    if (failedBlocks_.contains(block))
        return nullptr;
    if (blocks_.size() >= KeptBlocks)
        blocks_.clear();

    const int first = block * BlockRows;
    const int count = qMin(BlockRows, int(rowids_.size()) - first);
    QStringList names;
    for (const QString& field : fields_)
        names << Quoted(field);
    const QString sql = "select rowid" + (names.isEmpty() ? QString() : ", " + names.join(", ")) + " from "
                        + Quoted(table_) + " where rowid in (" + QStringList(count, "?").join(',') + ")";
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(connection_.Handle(), text.constData(), int(text.size()), &statement, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(statement);
        failedBlocks_.insert(block);
        Fail(sql);
        return nullptr;
    }
    QHash<qint64, int> place;
    for (int i = 0; i < count; ++i) {
        sqlite3_bind_int64(statement, i + 1, rowids_[first + i]);
        place.insert(rowids_[first + i], i);
    }
    // A row deleted since the list was made stays in its place with empty cells.
    Block rows(count, QStringList(fields_.size()));
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QStringList& values = rows[place.value(sqlite3_column_int64(statement, 0))];
        for (int f = 0; f < fields_.size(); ++f)
            values[f] = ValueText(SqlValue(sqlite3_column_value(statement, f + 1)));
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        failedBlocks_.insert(block);
        Fail(sql);
        return nullptr;
    }
    return &*blocks_.insert(block, rows);
}
