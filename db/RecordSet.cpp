/*
 * Runs a SELECT, UPDATE or DELETE on the connection and lets the caller walk and edit the result
 * one row at a time. For a SELECT of one table, Run keeps only the table's columns and the rowid
 * form of the query. EnsureRows collects the rowids on the first call that needs a row or a count,
 * and ReadAhead then reads the rows' values 256 at a time, with LoadRow as a single-row fallback.
 * Any other SELECT is read whole into rows_ and cannot be written. AddRow, Write and Save edit the
 * current row of a table, and Save writes only the columns that were written.
 */
#include "db/RecordSet.h"

#include <sqlite3.h>

#include "db/Connection.h"
#include "db/DatabaseLog.h"
#include "db/JetDialect.h"
#include "db/OpenReads.h"
#include "text/TextRoutines.h"

namespace {

// A prepared statement that is finalized when it goes out of scope, so that no statement
// stays active between two calls of a record set.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // sqlite3_finalize does nothing for a null handle, so a failed prepare needs no check here.
    ~Statement() { sqlite3_finalize(handle); }
};

// Prepares exactly one statement: false (logged and reported) for an error, an empty text or
// more than one statement.
bool Prepare(sqlite3* db, const QString& sql, Statement* statement, bool writing)
{
    if (!db) {
        LogDatabaseFailure("statement", db, sql);
        return false;
    }
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    // The byte length is passed, so SQLite reads no further than the text, and tail points at
    // whatever follows the first statement.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement->handle, &tail)
        != SQLITE_OK) {
        ReportStatementFailure("statement", db, sql, writing);
        return false;
    }
    // SQLite returns OK with a null handle for a text that holds only blanks or comments.
    if (!statement->handle) {
        LogDatabaseFailure("statement", QStringLiteral("no statement in the text"), sql);
        return false;
    }
    // Only semicolons and whitespace may follow the first statement. "select 1; " passes, while
    // "select 1; delete from t" is refused before anything runs, and so is a trailing comment.
    for (const char* p = tail; p && p < text.constData() + text.size(); ++p)
        if (*p != ';' && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r' && *p != '\f') {
            LogDatabaseFailure("statement", QStringLiteral("more than one statement"), sql);
            return false;
        }
    return true;
}

bool Bind(sqlite3_stmt* statement, int index, const QVariant& value)
{
    // An invalid QVariant, which Convert makes from an empty text, binds NULL. LongLong and Double
    // keep their types, and every other type binds as its text.
    if (!value.isValid())
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    default: {
        const QByteArray text = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because text is freed when this block
        // ends.
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()),
                                 SQLITE_TRANSIENT)
            == SQLITE_OK;
    }
    }
}

// The column kind of a declared type, as the schema writes them.
QString KindOf(const QString& declared, bool primaryKey)
{
    // An INTEGER PRIMARY KEY becomes KEY, which Convert refuses to write; unknown types become
    // TEXT. For example, " money " gives MONEY, and "int" on a key column gives INT, since only
    // "INTEGER" counts as the key.
    const QString type = declared.trimmed().toUpper();
    if (type == u"INTEGER" && primaryKey)
        return QStringLiteral("KEY");
    if (type == u"INT" || type == u"INTEGER")
        return QStringLiteral("INT");
    if (type == u"MONEY" || type == u"DATE_TEXT" || type == u"DATETIME_TEXT")
        return type;
    return QStringLiteral("TEXT");
}

// A typed text as the value a column of that kind stores; false when it is not one.
bool Convert(const QString& kind, const QString& text, QVariant* value)
{
    if (kind == u"KEY")
        return false;
    if (kind == u"TEXT") {
        *value = text;
        return true;
    }
    // For every kind except TEXT an empty text stores NULL; a TEXT column stores the empty text
    // itself.
    if (text.isEmpty()) {
        *value = QVariant();
        return true;
    }
    if (kind == u"INT") {
        bool ok = false;
        // Blanks around the digits are allowed: " 42 " stores 42, while "4.2" is refused.
        const qint64 number = text.trimmed().toLongLong(&ok);
        if (ok)
            *value = number;
        return ok;
    }
    if (kind == u"MONEY") {
        // The column's numeric affinity stores a number text as a number and keeps any other
        // text as it was typed.
        *value = StoredMoneyText(text);
        return true;
    }
    // DATE_TEXT and DATETIME_TEXT accept any text that ParseDateText reads, and each stores it in
    // its own format.
    const QDateTime moment = ParseDateText(text);
    if (!moment.isValid())
        return false;
    *value = kind == u"DATE_TEXT" ? FormatDate(moment) : FormatDateTime(moment);
    return true;
}

}  // namespace

RecordSet::RecordSet(Connection& connection)
    : connection_(connection)
{
}

RecordSet::~RecordSet() = default;

void RecordSet::Reset()
{
    select_.clear();
    table_.clear();
    columns_.clear();
    columnIndex_.clear();
    rowsCollected_ = false;
    rowids_.clear();
    names_.clear();
    rows_.clear();
    // current_ of -1 means no row, so a Run that fails early leaves HasCurrentRow false for a set
    // with no table.
    current_ = -1;
    rowid_.reset();
    values_.clear();
    readAhead_.clear();
    readAheadChanges_ = -1;
    rowReadFailed_ = false;
    changed_ = 0;
    adding_ = false;
    dirty_.clear();
}

bool RecordSet::Run(const QString& sql)
{
    Reset();
    sqlite3* db = connection_.Handle();
    if (!db || sql.contains(QChar(0))) {
        LogDatabaseFailure("statement", db ? QStringLiteral("text holds NUL")
                                           : QStringLiteral("no open database"), sql);
        return false;
    }
    const JetStatement translated = TranslateJetSql(sql);
    const bool select = translated.verb == u"select";
    if (!select && translated.verb != u"update" && translated.verb != u"delete") {
        LogDatabaseFailure("statement", QStringLiteral("not a SELECT, UPDATE or DELETE"), sql);
        return false;
    }
    // A list of this program still reading would hold the file while this write waits.
    if (!select)
        FinishOpenListReads();
    // The statement is prepared even for a table SELECT, whose rows are not read here, so a bad
    // text fails in Run rather than later.
    Statement statement;
    if (!Prepare(db, translated.sql, &statement, !select))
        return false;

    if (!select) {
        int rc;
        // An UPDATE or DELETE is stepped to its end, and any rows it returns are skipped.
        while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            ReportStatementFailure("statement", db, translated.sql, true);
            return false;
        }
        // changed_ keeps the number of rows this statement changed.
        changed_ = sqlite3_changes(db);
        return true;
    }
    if (!translated.table.isEmpty()) {
        // The rows are found only when the count or a row is asked for.
        if (!LoadColumns(translated.table))
            return false;
        // select_ holds the rowid form of the SELECT, which EnsureRows runs later. A current_ of 0
        // with no rowid_ makes HasCurrentRow collect the rowids.
        table_ = translated.table;
        select_ = translated.rowidSql;
        current_ = 0;
        return true;
    }
    const int count = sqlite3_column_count(statement.handle);
    // Names are matched without regard to case; of two equal names, the first one wins.
    for (int i = 0; i < count; ++i) {
        names_.append(QString::fromUtf8(sqlite3_column_name(statement.handle, i)));
        IndexColumn(names_.last(), i);
    }
    int rc;
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        QVector<QVariant> row(count);
        for (int i = 0; i < count; ++i)
            row[i] = SqlValue(sqlite3_column_value(statement.handle, i));
        rows_.append(row);
    }
    if (rc != SQLITE_DONE) {
        ReportStatementFailure("statement", db, translated.sql, false);
        // Reset drops the rows read before the failure, so a failed SELECT leaves no rows.
        Reset();
        return false;
    }
    current_ = 0;
    return true;
}

bool RecordSet::LoadColumns(const QString& table)
{
    Statement statement;
    // table_info gives one row per column: result column 1 is the name, 2 the declared type, and 5
    // the column's place in the primary key, which is 0 when the column is not part of it.
    if (!Prepare(connection_.Handle(), "PRAGMA table_info(" + QuotedName(table) + ")", &statement, false))
        return false;
    while (sqlite3_step(statement.handle) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(statement.handle, 1)));
        const QString declared = QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(statement.handle, 2)));
        IndexColumn(name, int(columns_.size()));
        columns_.append({name, KindOf(declared, sqlite3_column_int(statement.handle, 5) != 0)});
    }
    // An unknown table yields no rows from table_info, so Run fails.
    return !columns_.isEmpty();
}

bool RecordSet::EnsureRows()
{
    if (table_.isEmpty())
        return false;
    if (rowsCollected_)
        return true;
    // The flag is set before the read, so a failed read is not retried; until the next Run the set
    // then has no rows.
    rowsCollected_ = true;
    Statement statement;
    if (!Prepare(connection_.Handle(), select_, &statement, false))
        return false;
    int rc;
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW)
        rowids_.append(sqlite3_column_int64(statement.handle, 0));
    if (rc != SQLITE_DONE) {
        ReportStatementFailure("statement", connection_.Handle(), select_, false);
        rowids_.clear();
        return false;
    }
    if (rowid_) {
        // A row added and saved before the rows were found stays the current row.
        current_ = int(rowids_.indexOf(*rowid_));
        return true;
    }
    current_ = 0;
    // Only the first row is loaded now; later rows load as MoveNext reaches them.
    if (!rowids_.isEmpty())
        LoadRowAt(0);
    // Rows found but not readable are no rows: the caller shows none rather than blank ones.
    if (rowReadFailed_) {
        rowids_.clear();
        rowid_.reset();
        return false;
    }
    return true;
}

bool RecordSet::LoadRowAt(int index)
{
    const qint64 rowid = rowids_[index];
    // The read-ahead is reused only while the connection's total change count is the one it was
    // read under. Any write through this connection since then, including this set's own Save,
    // makes the block be read again, as does a row outside the block.
    if (!rowReadFailed_ && (readAheadChanges_ != sqlite3_total_changes(connection_.Handle())
                            || !readAhead_.contains(rowid)))
        ReadAhead(index);
    // After a failed row read the file is not asked again for this statement's rows.
    if (rowReadFailed_) {
        rowid_ = rowid;
        values_ = QVector<QVariant>(columns_.size());
        dirty_ = QVector<bool>(columns_.size(), false);
        return false;
    }
    // A row missing from a fresh block was deleted after its rowid was found; LoadRow then gives
    // it empty values.
    if (!readAhead_.contains(rowid))
        return LoadRow(rowid);
    rowid_ = rowid;
    // take removes the row from the cache, so coming back to this row means reading it again.
    values_ = readAhead_.take(rowid);
    dirty_ = QVector<bool>(columns_.size(), false);
    return true;
}

// Reads the rows from index on in one statement, so that walking a long list does not pay a
// statement per row.
bool RecordSet::ReadAhead(int index)
{
    constexpr int BlockSize = 256;
    readAhead_.clear();
    sqlite3* db = connection_.Handle();
    readAheadChanges_ = sqlite3_total_changes(db);
    // Starting from index 600 of 700 rowids, the block holds 100 rows.
    const int count = std::min(BlockSize, int(rowids_.size()) - index);
    Statement statement;
    const QString sql = "select rowid, * from " + QuotedName(table_) + " where rowid in ("
                        + QStringList(count, QStringLiteral("?")).join(',') + ")";
    if (!Prepare(db, sql, &statement, false))
        return false;
    for (int i = 0; i < count; ++i)
        sqlite3_bind_int64(statement.handle, i + 1, rowids_[index + i]);
    // Result column 0 is the rowid, so result column i + 1 goes to the table's column i. The min
    // keeps the copy within both the result and columns_.
    const int columns = std::min(sqlite3_column_count(statement.handle) - 1, int(columns_.size()));
    int rc;
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        QVector<QVariant> values(columns_.size());
        for (int i = 0; i < columns; ++i)
            values[i] = SqlValue(sqlite3_column_value(statement.handle, i + 1));
        readAhead_.insert(sqlite3_column_int64(statement.handle, 0), values);
    }
    if (rc != SQLITE_DONE) {
        ReportStatementFailure("statement", db, sql, false);
        // rowReadFailed_ stays set until the next Run resets it, so no later row of this set is
        // read from the file.
        rowReadFailed_ = true;
        return false;
    }
    return true;
}

bool RecordSet::LoadRow(qint64 rowid)
{
    // rowid_ and empty values are set first, so a missing or unreadable row still leaves a current
    // row, with empty values.
    rowid_ = rowid;
    values_ = QVector<QVariant>(columns_.size());
    dirty_ = QVector<bool>(columns_.size(), false);
    Statement statement;
    const QString sql = "select * from " + QuotedName(table_) + " where rowid = ?";
    if (!Prepare(connection_.Handle(), sql, &statement, false)
        || sqlite3_bind_int64(statement.handle, 1, rowid) != SQLITE_OK)
        return false;
    // A row deleted since the list was found reads as empty; a row that cannot be read is a
    // failure.
    const int rc = sqlite3_step(statement.handle);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) {
            ReportStatementFailure("statement", connection_.Handle(), sql, false);
            rowReadFailed_ = true;
        }
        return false;
    }
    // select * returns no rowid column here, so result column i is the table's column i.
    const int count = std::min(sqlite3_column_count(statement.handle), int(columns_.size()));
    for (int i = 0; i < count; ++i)
        values_[i] = SqlValue(sqlite3_column_value(statement.handle, i));
    return true;
}

bool RecordSet::HasCurrentRow()
{
    if (!table_.isEmpty()) {
        // A table set finds its rows on the first ask; a row being added counts as current before
        // it has a rowid.
        if (!adding_ && !rowid_)
            EnsureRows();
        return adding_ || rowid_.has_value();
    }
    return current_ >= 0 && current_ < rows_.size();
}

int RecordSet::RecordCount()
{
    if (!table_.isEmpty())
        return EnsureRows() ? int(rowids_.size()) : 0;
    return int(rows_.size());
}

void RecordSet::IndexColumn(const QString& name, int index)
{
    const QString key = name.toCaseFolded();
    if (!columnIndex_.contains(key))
        columnIndex_.insert(key, index);
}

int RecordSet::ColumnIndex(const QString& name) const
{
    return columnIndex_.value(name.toCaseFolded(), -1);
}

QString RecordSet::ReadAt(int index)
{
    // An unknown name gives index -1 and reads as an empty text.
    if (index < 0 || !HasCurrentRow())
        return QString();
    if (!table_.isEmpty())
        return ValueText(values_.value(index));
    return ValueText(rows_[current_].value(index));
}

QString RecordSet::Read(const QString& name)
{
    return ReadAt(ColumnIndex(name));
}

QString RecordSet::Read(int position)
{
    // Positions count from 1: Read(1) reads column 0.
    return ReadAt(position - 1);
}

bool RecordSet::MoveNext()
{
    if (!table_.isEmpty()) {
        // No moving is allowed while a row is being added; only Save or a Run, including the one
        // Close makes through Reset, clears adding_.
        if (adding_ || !EnsureRows())
            return false;
        if (current_ + 1 < rowids_.size()) {
            ++current_;
            LoadRowAt(current_);
            return true;
        }
        // Past the end, current_ equals the count and no row is current, so reads return empty
        // texts.
        current_ = int(rowids_.size());
        rowid_.reset();
        values_.clear();
        return false;
    }
    if (current_ + 1 < rows_.size()) {
        ++current_;
        return true;
    }
    current_ = int(rows_.size());
    return false;
}

bool RecordSet::AddRow()
{
    if (table_.isEmpty() || !connection_.IsOpen())
        return false;
    adding_ = true;
    rowid_.reset();
    // The new row lives only in values_ until Save. With every dirty_ flag false, saving before
    // any Write inserts default values.
    values_ = QVector<QVariant>(columns_.size());
    dirty_ = QVector<bool>(columns_.size(), false);
    return true;
}

bool RecordSet::WriteAt(int index, const QString& text)
{
    if (table_.isEmpty() || index < 0 || index >= columns_.size() || !HasCurrentRow())
        return false;
    QVariant value;
    // When Convert refuses the text, the row stays unchanged; a KEY column always refuses.
    if (!Convert(columns_[index].kind, text, &value))
        return false;
    values_[index] = value;
    dirty_[index] = true;
    return true;
}

bool RecordSet::Write(const QString& name, const QString& text)
{
    return WriteAt(ColumnIndex(name), text);
}

bool RecordSet::Write(int position, const QString& text)
{
    return WriteAt(position - 1, text);
}

bool RecordSet::Save()
{
    // Lists of this thread that are still reading are finished first, since this write would
    // otherwise wait on their read transaction.
    FinishOpenListReads();
    sqlite3* db = connection_.Handle();
    if (!db || table_.isEmpty() || (!adding_ && !rowid_)) {
        LogDatabaseFailure("save", QStringLiteral("no row to save"), table_);
        return false;
    }
    QStringList names;
    QVector<QVariant> values;
    for (int i = 0; i < columns_.size(); ++i) {
        if (dirty_.value(i)) {
            names.append(QuotedName(columns_[i].name));
            values.append(values_[i]);
        }
    }
    // An existing row with nothing written is left untouched and counts as saved.
    if (!adding_ && names.isEmpty())
        return true;

    QString sql;
    if (adding_ && names.isEmpty()) {
        sql = "insert into " + QuotedName(table_) + " default values";
    } else if (adding_) {
        sql = "insert into " + QuotedName(table_) + " (" + names.join(", ") + ") values ("
            + QStringList(names.size(), QStringLiteral("?")).join(", ") + ")";
    } else {
        // join puts " = ?, " between names, so columns a and b give "set a = ?, b = ? where rowid
        // = ?", with the rowid bound last.
        sql = "update " + QuotedName(table_) + " set " + names.join(" = ?, ") + " = ? where rowid = ?";
        values.append(*rowid_);
    }
    Statement statement;
    if (!Prepare(db, sql, &statement, true))
        return false;
    for (int i = 0; i < values.size(); ++i)
        if (!Bind(statement.handle, i + 1, values[i])) {
            LogDatabaseFailure("save", db, sql);
            return false;
        }
    // A single step is enough: an INSERT or UPDATE returns no rows, so any result other than DONE
    // is a failure.
    if (sqlite3_step(statement.handle) != SQLITE_DONE) {
        ReportStatementFailure("save", db, sql, true);
        return false;
    }
    if (!adding_) {
        // The row may have been deleted since it was read: then nothing was saved.
        if (sqlite3_changes(db) != 1) {
            LogDatabaseFailure("save", QStringLiteral("the row is gone"), sql);
            return false;
        }
        // The row is read back so that values_ holds what the file stored, such as a number for a
        // money text of digits.
        LoadRow(*rowid_);
        return true;
    }
    const qint64 added = sqlite3_last_insert_rowid(db);
    adding_ = false;
    // A new row joins the rowids only when they are already collected. Otherwise rowid_, which
    // LoadRow sets, keeps the row current once EnsureRows collects them.
    if (rowsCollected_) {
        rowids_.append(added);
        current_ = int(rowids_.size()) - 1;
    }
    LoadRow(added);
    return true;
}

void RecordSet::Close()
{
    Reset();
}
