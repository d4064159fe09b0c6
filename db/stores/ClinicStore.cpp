/*
 * Reads and writes the clinic's own data. The name and phone come from the first row of 机构名称 by
 * rowid, and the permission password is read as a hash held in a StoredPassword. Both institution
 * setters share SaveInstitutionColumn, which edits every row of id 1 through a RecordSet inside
 * InOneTransaction. The password change hashes first and then writes through the same kind of
 * transaction.
 */
#include "db/stores/ClinicStore.h"

#include "db/engine/BoundQuery.h"
#include "db/engine/Connection.h"
#include "db/engine/Database.h"
#include "db/engine/RecordSet.h"
#include "db/stores/WriteTransaction.h"

ClinicStore::ClinicStore(Connection& connection)
    : connection_(connection)
{
}

bool ClinicStore::FindPermissionPassword(RecordSet& rows)
{
    return rows.Run(QStringLiteral("select * from 查看密码"));
}

std::optional<Institution> ClinicStore::FindInstitution()
{
    const std::optional<QList<QStringList>> rows =
        ReadRows(connection_, QStringLiteral("select 机构名称, 电话 from 机构名称 order by rowid limit 1"), {});
    if (!rows)
        return std::nullopt;
    // When the table has no row, value(0) gives an empty QStringList, so both fields come out
    // empty instead of the read failing.
    const QStringList first = rows->value(0);
    return Institution{first.value(0), first.value(1)};
}

std::optional<StoredPassword> ClinicStore::PermissionPassword()
{
    const std::optional<QList<QStringList>> rows =
        ReadRows(connection_, QStringLiteral("select 密码 from 查看密码 order by rowid limit 1"), {});
    if (!rows)
        return std::nullopt;
    // With no row, the chained value(0) calls give an empty string, so the StoredPassword is built
    // on an empty hash.
    return StoredPassword(rows->value(0).value(0));
}

bool ClinicStore::SaveInstitutionName(const QString& name)
{
    return SaveInstitutionColumn(QStringLiteral("机构名称"), name);
}

bool ClinicStore::SaveInstitutionPhone(const QString& phone)
{
    return SaveInstitutionColumn(QStringLiteral("电话"), phone);
}

bool ClinicStore::SaveInstitutionColumn(const QString& column, const QString& text)
{
    return InOneTransaction(connection_, [&] {
        RecordSet rows(connection_);
        const bool found = rows.Run(QStringLiteral("select * from 机构名称 where id = 1"));
        // saved starts false when the select fails or finds no row, so the loop never runs and the
        // lambda returns false. Otherwise each row is written and saved in turn, and the first
        // failure ends the loop.
        const int count = found ? rows.RecordCount() : 0;
        bool saved = count > 0;
        for (int i = 0; saved && i < count; ++i, rows.MoveNext())
            saved = rows.Write(column, text) && rows.Save();
        return saved;
    });
}

bool ClinicStore::ChangePermissionPassword(const QString& password)
{
    // The hash takes its time before the file is locked.
    const QString hash = HashPassword(password);
    return !hash.isEmpty() && InOneTransaction(connection_, [&] {
        RecordSet rows(connection_);
        return FindPermissionPassword(rows) && rows.RecordCount() > 0 && rows.Write(QStringLiteral("密码"), hash)
               && rows.Save();
    });
}
