/*
 * Reads go through ReadTyped, which takes the texts ReadRows returns and builds one typed value
 * per row. Writes go through a RecordSet: it either finds a row by its key (FindRow) or opens the
 * whole table and adds a row, then writes fields and saves. A change of an existing row runs
 * FindRow and the write inside InOneTransaction, so a row deleted meanwhile fails the whole
 * change. Checked writes hand a check returning an optional bool to CheckThenWrite, together with
 * the write it guards. Table and column names are fixed texts joined into the statements; keys,
 * names and typed texts go in as bound values.
 */
#include "db/stores/CatalogueStore.h"

#include "db/engine/BoundQuery.h"
#include "db/engine/Connection.h"
#include "db/engine/RecordSet.h"
#include "db/stores/WriteTransaction.h"
#include "text/TextRoutines.h"

namespace {

// The row of table whose key column holds key, as the current row of rows; false when the
// row is gone or the read failed.
bool FindRow(RecordSet& rows, const QString& table, const QString& keyColumn, qint64 key)
{
    // Selects every column so the found row can be written through rows. Requiring RecordCount
    // above 0 makes a key with no row false even when Run itself succeeds.
    return rows.Run("select * from " + table + " where " + keyColumn + " = ?", {key})
           && rows.RecordCount() > 0;
}

// The rows sql finds (its "?" bound to values), each made into a T by make; none on a failed read.
template <class Make>
auto ReadTyped(Connection& connection, const QString& sql, const QStringList& values, Make make)
    -> std::optional<QList<decltype(make(QStringList()))>>
{
    // A failed read comes back as nullopt and is passed on as it is; an empty list is a successful
    // read that found nothing.
    const std::optional<QList<QStringList>> rows = ReadRows(connection, sql, values);
    if (!rows)
        return std::nullopt;
    // decltype(make(QStringList())) names the type make builds, so this one template serves every
    // catalogue's row type.
    QList<decltype(make(QStringList()))> typed;
    typed.reserve(rows->size());
    for (const QStringList& row : *rows)
        typed.append(make(row));
    return typed;
}

// The diagnoses or addresses sql finds, each as its key, name and initials.
std::optional<QList<NamedEntry>> ReadNamedEntries(Connection& connection, const QString& sql)
{
    // Columns 0, 1 and 2 are taken as key, name and initials, so each select passed here must list
    // them in that order; toLongLong gives 0 for a key text that is no number.
    return ReadTyped(connection, sql, {},
                     [](const QStringList& row) { return NamedEntry{row[0].toLongLong(), row[1], row[2]}; });
}

// Every treatment in the order given.
std::optional<QList<Treatment>> ReadTreatments(Connection& connection, const QString& order)
{
    // order is joined into the statement after "order by"; the callers pass "rowid" or "治疗措施,
    // rowid", where rowid orders treatments of equal names by when they were added.
    return ReadTyped(connection, "select ID, 治疗措施, 添加时间 from 治疗措施 order by " + order, {},
                     [](const QStringList& row) { return Treatment{row[0].toLongLong(), row[1], row[2]}; });
}

// Changes the row of table whose key column holds key by write, in one transaction; false,
// with nothing written, when the row is gone or a write failed.
bool ChangeRow(Connection& connection, const QString& table, const QString& keyColumn, qint64 key,
               const std::function<bool(RecordSet&)>& write)
{
    // The lookup and the write run in the same transaction: when FindRow finds no row, write is
    // never called, and when either returns false nothing is kept.
    return InOneTransaction(connection, [&] {
        RecordSet rows(connection);
        return FindRow(rows, table, keyColumn, key) && write(rows);
    });
}

// Each Write runs only if the one before it succeeded, and Save comes last, so a failed Write
// leaves the row unsaved.
bool WriteLabItem(RecordSet& rows, const LabItem& item)
{
    return rows.Write(QStringLiteral("加工内容"), item.name) && rows.Write(QStringLiteral("售价"), item.price)
           && rows.Write(QStringLiteral("单位"), item.unit) && rows.Write(QStringLiteral("成本价"), item.cost)
           && rows.Write(QStringLiteral("拼音简码"), item.initials) && rows.Write(QStringLiteral("厂家"), item.lab)
           && rows.Save();
}

bool WriteFeeItem(RecordSet& rows, const FeeItem& item)
{
    return rows.Write(QStringLiteral("项目名称"), item.name) && rows.Write(QStringLiteral("备注"), item.note)
           && rows.Write(QStringLiteral("项目简码"), item.initials)
           && rows.Write(QStringLiteral("收费标准"), item.price) && rows.Write(QStringLiteral("成本价"), item.cost)
           && rows.Write(QStringLiteral("计费单位"), item.unit) && rows.Save();
}

// Adds a row to table with the texts of the named columns.
bool AddRow(Connection& connection, const QString& table, const QList<QPair<QString, QString>>& values)
{
    // Opening the whole table gives AddRow a row with the table's columns to fill; a failed AddRow
    // or Write returns false before Save runs.
    RecordSet rows(connection);
    if (!rows.Run("select * from " + table) || !rows.AddRow())
        return false;
    // Stops at the first column that fails to take its value; the columns after it are not
    // written.
    for (const auto& [column, value] : values)
        if (!rows.Write(column, value))
            return false;
    return rows.Save();
}

bool DeleteRow(Connection& connection, const QString& table, const QString& keyColumn, qint64 key)
{
    RecordSet rows(connection);
    // Only Run's result is returned; no count of deleted rows is checked, unlike the RecordCount
    // test in FindRow.
    return rows.Run("delete from " + table + " where " + keyColumn + " = ?", {key});
}

// Whether a row of table holds exactly value in column; none on a failed read.
std::optional<bool> HasRow(Connection& connection, const QString& table, const QString& column,
                           const QString& value)
{
    // "limit 1" stops at the first match and the row holds only the constant 1, so found is empty
    // exactly when no row holds value.
    const std::optional<QList<QStringList>> found =
        ReadRows(connection, "select 1 from " + table + " where " + column + " = ? limit 1", {value});
    if (!found)
        return std::nullopt;
    return !found->isEmpty();
}

// Whether a lab of exactly this name is kept; none on a failed read.
std::optional<bool> HasLab(Connection& connection, const QString& name)
{
    // The item's 厂家 text must equal a lab's full name 厂家全称, compared exactly as the statement
    // compares it.
    return HasRow(connection, QStringLiteral("外加工厂家"), QStringLiteral("厂家全称"), name);
}

}  // namespace

CatalogueStore::CatalogueStore(Connection& connection)
    : connection_(connection)
{
}

std::optional<QList<DentalLab>> CatalogueStore::Labs()
{
    // row[0] is 单位代码, which becomes the key; row[1] is 厂家全称. Ordering by rowid gives the order the
    // labs were added.
    return ReadTyped(connection_, QStringLiteral("select 单位代码, 厂家全称 from 外加工厂家 order by rowid"), {},
                     [](const QStringList& row) { return DentalLab{row[0].toLongLong(), row[1]}; });
}

std::optional<QList<LabItem>> CatalogueStore::LabItems()
{
    // The leading space keeps the order clause apart from the table name when ReadLabItems joins
    // the two.
    return ReadLabItems(QStringLiteral(" order by rowid"), {});
}

std::optional<QList<FeeItem>> CatalogueStore::FeeItems()
{
    return ReadFeeItems(QStringLiteral(" order by rowid"), {});
}

std::optional<QList<NamedEntry>> CatalogueStore::Diagnoses()
{
    return ReadNamedEntries(connection_, QStringLiteral("select 代码, 名称, 简码 from 病种 order by rowid"));
}

std::optional<QList<Treatment>> CatalogueStore::Treatments()
{
    return ReadTreatments(connection_, QStringLiteral("rowid"));
}

std::optional<QList<NamedEntry>> CatalogueStore::Addresses()
{
    return ReadNamedEntries(connection_, QStringLiteral("select 村代码, 村名, 简码 from 住址 order by rowid"));
}

std::optional<QList<NamedEntry>> CatalogueStore::DiagnosesByName()
{
    return ReadNamedEntries(connection_, QStringLiteral("select 代码, 名称, 简码 from 病种 order by 名称, rowid"));
}

std::optional<QList<Treatment>> CatalogueStore::TreatmentsByName()
{
    return ReadTreatments(connection_, QStringLiteral("治疗措施, rowid"));
}

std::optional<QList<NamedEntry>> CatalogueStore::AddressesByName()
{
    return ReadNamedEntries(connection_, QStringLiteral("select 村代码, 村名, 简码 from 住址 order by 村名, rowid"));
}

std::optional<LabItem> CatalogueStore::FindLabItem(qint64 key)
{
    // The key is bound as its decimal text, e.g. 42 as "42". No matching item and a failed read
    // both give none.
    const std::optional<QList<LabItem>> items = ReadLabItems(QStringLiteral(" where 项目编号 = ?"), {QString::number(key)});
    if (!items || items->isEmpty())
        return std::nullopt;
    return items->first();
}

std::optional<FeeItem> CatalogueStore::FindFeeItem(qint64 key)
{
    const std::optional<QList<FeeItem>> items = ReadFeeItems(QStringLiteral(" where 项目代码 = ?"), {QString::number(key)});
    if (!items || items->isEmpty())
        return std::nullopt;
    return items->first();
}

std::optional<QList<LabItem>> CatalogueStore::ReadLabItems(const QString& conditionAndOrder,
                                                           const QStringList& values)
{
    // The select lists the fields in LabItem's field order, with 项目编号 last as row[6] so it can
    // become the key.
    return ReadTyped(connection_,
                     "select 加工内容, 售价, 单位, 成本价, 拼音简码, 厂家, 项目编号 from 外加工项目" + conditionAndOrder,
                     values, [](const QStringList& row) {
                         return LabItem{row[0], row[1], row[2], row[3], row[4], row[5], row[6].toLongLong()};
                     });
}

std::optional<QList<FeeItem>> CatalogueStore::ReadFeeItems(const QString& conditionAndOrder,
                                                           const QStringList& values)
{
    return ReadTyped(connection_,
                     "select 项目名称, 备注, 项目简码, 收费标准, 成本价, 计费单位, 项目代码 from 诊疗项目" + conditionAndOrder,
                     values, [](const QStringList& row) {
                         // Same layout as lab items: six texts, then 项目代码 as row[6] converted to
                         // the key.
                         return FeeItem{row[0], row[1], row[2], row[3], row[4], row[5], row[6].toLongLong()};
                     });
}

std::optional<QList<FeeItem>> CatalogueStore::SearchFeeItems(const QString& typed)
{
    // The pattern made by LikeValue is matched against the name joined with its initials, so
    // typing either the name or its initials can find an item.
    return ReadFeeItems(QStringLiteral(" where jet_concat(项目名称, 项目简码) like ? order by rowid"), {LikeValue(typed)});
}

std::optional<QList<LabItem>> CatalogueStore::SearchLabItems(const QString& typed, const QString& lab)
{
    // Two values are bound in order: the pattern goes to the like, and lab to "厂家 = ?".
    return ReadLabItems(
        QStringLiteral(" where jet_concat(加工内容, 拼音简码) like ? and 厂家 = ? order by 加工内容, rowid"),
        {LikeValue(typed), lab});
}

std::optional<QStringList> CatalogueStore::LabNames()
{
    // Only the one column is read, so each row gives just the lab's name.
    return ReadColumnTexts(connection_, QStringLiteral("select 厂家全称 from 外加工厂家 order by rowid"), {});
}

bool CatalogueStore::AddLab(const QString& name)
{
    return AddRow(connection_, QStringLiteral("外加工厂家"), {{QStringLiteral("厂家全称"), name}});
}

bool CatalogueStore::RenameLab(qint64 key, const QString& name)
{
    // Write is called only on a row FindRow found; Save follows the single field, both inside
    // ChangeRow's transaction.
    return ChangeRow(connection_, QStringLiteral("外加工厂家"), QStringLiteral("单位代码"), key, [&](RecordSet& rows) {
        return rows.Write(QStringLiteral("厂家全称"), name) && rows.Save();
    });
}

bool CatalogueStore::DeleteLab(qint64 key)
{
    return DeleteRow(connection_, QStringLiteral("外加工厂家"), QStringLiteral("单位代码"), key);
}

CheckedWrite CatalogueStore::AddLabItem(const LabItem& item)
{
    // The first lambda is the check: the write runs only when HasLab finds a lab of the item's
    // name. The write then opens the table, adds a row and fills it.
    return CheckThenWrite(connection_, [&] { return HasLab(connection_, item.lab); }, [&] {
        RecordSet rows(connection_);
        return rows.Run(QStringLiteral("select * from 外加工项目")) && rows.AddRow() && WriteLabItem(rows, item);
    });
}

CheckedWrite CatalogueStore::ChangeLabItem(qint64 key, const LabItem& item)
{
    // FindRow runs inside the write, so an item deleted since it was read fails the change.
    return CheckThenWrite(connection_, [&] { return HasLab(connection_, item.lab); }, [&] {
        RecordSet rows(connection_);
        return FindRow(rows, QStringLiteral("外加工项目"), QStringLiteral("项目编号"), key) && WriteLabItem(rows, item);
    });
}

bool CatalogueStore::DeleteLabItem(qint64 key)
{
    return DeleteRow(connection_, QStringLiteral("外加工项目"), QStringLiteral("项目编号"), key);
}

bool CatalogueStore::AddFeeItem(const FeeItem& item)
{
    // Unlike AddLabItem, this write has no check and no transaction around it; a failure between
    // AddRow and Save returns false.
    RecordSet rows(connection_);
    return rows.Run(QStringLiteral("select * from 诊疗项目")) && rows.AddRow() && WriteFeeItem(rows, item);
}

bool CatalogueStore::ChangeFeeItem(qint64 key, const FeeItem& item)
{
    return ChangeRow(connection_, QStringLiteral("诊疗项目"), QStringLiteral("项目代码"), key,
                     [&](RecordSet& rows) { return WriteFeeItem(rows, item); });
}

bool CatalogueStore::DeleteFeeItem(qint64 key)
{
    return DeleteRow(connection_, QStringLiteral("诊疗项目"), QStringLiteral("项目代码"), key);
}

CheckedWrite CatalogueStore::AddDiagnosis(const QString& name, const QString& initials)
{
    // Negated turns HasRow's answer around, so a diagnosis already kept under this name fails the
    // check.
    return CheckThenWrite(
        connection_, [&] { return Negated(HasRow(connection_, QStringLiteral("病种"), QStringLiteral("名称"), name)); },
        [&] {
            return AddRow(connection_, QStringLiteral("病种"),
                          {{QStringLiteral("名称"), name}, {QStringLiteral("简码"), initials}});
        });
}

bool CatalogueStore::DeleteDiagnosis(qint64 key)
{
    return DeleteRow(connection_, QStringLiteral("病种"), QStringLiteral("代码"), key);
}

bool CatalogueStore::AddTreatment(const QString& name)
{
    // Only 治疗措施 is written here; this code does not set 添加时间.
    return AddRow(connection_, QStringLiteral("治疗措施"), {{QStringLiteral("治疗措施"), name}});
}

bool CatalogueStore::DeleteTreatment(qint64 key)
{
    return DeleteRow(connection_, QStringLiteral("治疗措施"), QStringLiteral("ID"), key);
}

bool CatalogueStore::AddAddress(const QString& name, const QString& initials)
{
    return AddRow(connection_, QStringLiteral("住址"), {{QStringLiteral("村名"), name}, {QStringLiteral("简码"), initials}});
}

bool CatalogueStore::ChangeAddress(qint64 key, const QString& name, const QString& initials)
{
    return ChangeRow(connection_, QStringLiteral("住址"), QStringLiteral("村代码"), key, [&](RecordSet& rows) {
        // Both fields are written before the single Save, all within ChangeRow's transaction.
        return rows.Write(QStringLiteral("村名"), name) && rows.Write(QStringLiteral("简码"), initials) && rows.Save();
    });
}

bool CatalogueStore::DeleteAddress(qint64 key)
{
    return DeleteRow(connection_, QStringLiteral("住址"), QStringLiteral("村代码"), key);
}
