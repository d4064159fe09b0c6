#include "db/stores/CatalogueStore.h"

#include "db/engine/BoundQuery.h"
#include "db/engine/Connection.h"
#include "db/engine/RecordSet.h"
#include "text/TextRoutines.h"

namespace {

// The row of table whose key column holds key, as the current row of rows; false when the
// row is gone or the read failed.
bool FindRow(RecordSet& rows, const QString& table, const QString& keyColumn, qint64 key)
{
    return rows.Run("select * from " + table + " where " + keyColumn + " = ?", {key})
           && rows.RecordCount() > 0;
}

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
    RecordSet rows(connection);
    if (!rows.Run("select * from " + table) || !rows.AddRow())
        return false;
    for (const auto& [column, value] : values)
        if (!rows.Write(column, value))
            return false;
    return rows.Save();
}

bool DeleteRow(Connection& connection, const QString& table, const QString& keyColumn, qint64 key)
{
    RecordSet rows(connection);
    return rows.Run("delete from " + table + " where " + keyColumn + " = ?", {key});
}

std::optional<bool> HasRow(Connection& connection, const QString& table, const QString& column,
                           const QString& value)
{
    const std::optional<QList<QStringList>> found =
        ReadRows(connection, "select 1 from " + table + " where " + column + " = ? limit 1", {value});
    if (!found)
        return std::nullopt;
    return !found->isEmpty();
}

}  // namespace

CatalogueStore::CatalogueStore(Connection& connection)
    : connection_(connection)
{
}

bool CatalogueStore::ListLabs(RecordSet& rows)
{
    return rows.Run(QStringLiteral("select * from 外加工厂家"));
}

bool CatalogueStore::ListLabItems(RecordSet& rows)
{
    return rows.Run(QStringLiteral("select * from 外加工项目"));
}

bool CatalogueStore::ListFeeItems(RecordSet& rows)
{
    return rows.Run(QStringLiteral("select * from 诊疗项目"));
}

bool CatalogueStore::ListDiagnoses(RecordSet& rows)
{
    return rows.Run(QStringLiteral("select * from 病种"));
}

bool CatalogueStore::ListTreatments(RecordSet& rows)
{
    return rows.Run(QStringLiteral("select * from 治疗措施"));
}

bool CatalogueStore::ListAddresses(RecordSet& rows)
{
    return rows.Run(QStringLiteral("select * from 住址"));
}

bool CatalogueStore::ListDiagnosesByName(RecordSet& rows)
{
    return rows.Run(QStringLiteral("select * from 病种 order by 名称"));
}

bool CatalogueStore::ListTreatmentsByName(RecordSet& rows)
{
    return rows.Run(QStringLiteral("select * from 治疗措施 order by 治疗措施"));
}

bool CatalogueStore::ListAddressesByName(RecordSet& rows)
{
    return rows.Run(QStringLiteral("select * from 住址 order by 村名"));
}

bool CatalogueStore::FindLabItem(RecordSet& rows, qint64 key)
{
    return FindRow(rows, QStringLiteral("外加工项目"), QStringLiteral("项目编号"), key);
}

bool CatalogueStore::FindFeeItem(RecordSet& rows, qint64 key)
{
    return FindRow(rows, QStringLiteral("诊疗项目"), QStringLiteral("项目代码"), key);
}

std::optional<QList<QStringList>> CatalogueStore::SearchFeeItems(const QString& typed)
{
    return ReadRows(connection_,
                    QStringLiteral("select 项目名称, 备注, 计费单位, 收费标准, 成本价 from 诊疗项目"
                                   " where jet_concat(项目名称, 项目简码) like ? order by rowid"),
                    {LikeValue(typed)});
}

std::optional<QList<QStringList>> CatalogueStore::SearchLabItems(const QString& typed, const QString& lab)
{
    return ReadRows(connection_,
                    QStringLiteral("select 加工内容, 单位, 售价, 厂家, 成本价 from 外加工项目"
                                   " where jet_concat(加工内容, 拼音简码) like ? and 厂家 = ? order by 加工内容, rowid"),
                    {LikeValue(typed), lab});
}

std::optional<QStringList> CatalogueStore::LabNames()
{
    return ReadColumnTexts(connection_, QStringLiteral("select 厂家全称 from 外加工厂家 order by rowid"), {});
}

std::optional<bool> CatalogueStore::HasLab(const QString& name)
{
    return HasRow(connection_, QStringLiteral("外加工厂家"), QStringLiteral("厂家全称"), name);
}

std::optional<bool> CatalogueStore::HasDiagnosis(const QString& name)
{
    return HasRow(connection_, QStringLiteral("病种"), QStringLiteral("名称"), name);
}

bool CatalogueStore::AddLab(const QString& name)
{
    return AddRow(connection_, QStringLiteral("外加工厂家"), {{QStringLiteral("厂家全称"), name}});
}

bool CatalogueStore::RenameLab(qint64 key, const QString& name)
{
    RecordSet rows(connection_);
    return FindRow(rows, QStringLiteral("外加工厂家"), QStringLiteral("单位代码"), key)
           && rows.Write(QStringLiteral("厂家全称"), name) && rows.Save();
}

bool CatalogueStore::DeleteLab(qint64 key)
{
    return DeleteRow(connection_, QStringLiteral("外加工厂家"), QStringLiteral("单位代码"), key);
}

bool CatalogueStore::AddLabItem(const LabItem& item)
{
    RecordSet rows(connection_);
    return rows.Run(QStringLiteral("select * from 外加工项目")) && rows.AddRow() && WriteLabItem(rows, item);
}

bool CatalogueStore::ChangeLabItem(qint64 key, const LabItem& item)
{
    RecordSet rows(connection_);
    return FindLabItem(rows, key) && WriteLabItem(rows, item);
}

bool CatalogueStore::DeleteLabItem(qint64 key)
{
    return DeleteRow(connection_, QStringLiteral("外加工项目"), QStringLiteral("项目编号"), key);
}

bool CatalogueStore::AddFeeItem(const FeeItem& item)
{
    RecordSet rows(connection_);
    return rows.Run(QStringLiteral("select * from 诊疗项目")) && rows.AddRow() && WriteFeeItem(rows, item);
}

bool CatalogueStore::ChangeFeeItem(qint64 key, const FeeItem& item)
{
    RecordSet rows(connection_);
    return FindFeeItem(rows, key) && WriteFeeItem(rows, item);
}

bool CatalogueStore::DeleteFeeItem(qint64 key)
{
    return DeleteRow(connection_, QStringLiteral("诊疗项目"), QStringLiteral("项目代码"), key);
}

bool CatalogueStore::AddDiagnosis(const QString& name, const QString& initials)
{
    return AddRow(connection_, QStringLiteral("病种"), {{QStringLiteral("名称"), name}, {QStringLiteral("简码"), initials}});
}

bool CatalogueStore::DeleteDiagnosis(qint64 key)
{
    return DeleteRow(connection_, QStringLiteral("病种"), QStringLiteral("代码"), key);
}

bool CatalogueStore::AddTreatment(const QString& name)
{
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
    RecordSet rows(connection_);
    return FindRow(rows, QStringLiteral("住址"), QStringLiteral("村代码"), key)
           && rows.Write(QStringLiteral("村名"), name) && rows.Write(QStringLiteral("简码"), initials) && rows.Save();
}

bool CatalogueStore::DeleteAddress(qint64 key)
{
    return DeleteRow(connection_, QStringLiteral("住址"), QStringLiteral("村代码"), key);
}
