#include "db/stores/UserStore.h"

#include "db/engine/BoundQuery.h"
#include "db/engine/Connection.h"
#include "db/engine/Database.h"
#include "db/engine/RecordSet.h"

UserStore::UserStore(Connection& connection)
    : connection_(connection)
{
}

bool UserStore::ListUsers(RecordSet& rows)
{
    return rows.Run(QStringLiteral("select * from admin"));
}

bool UserStore::FindUser(RecordSet& rows, qint64 key)
{
    return rows.Run(QStringLiteral("select * from admin where 编号 = ?"), {key});
}

std::optional<QStringList> UserStore::UserNames()
{
    return ReadColumnTexts(connection_, QStringLiteral("select 用户名 from admin order by rowid"), {});
}

std::optional<bool> UserStore::HasAccount(const QString& name, const QString& password)
{
    const std::optional<QList<QStringList>> accounts =
        ReadRows(connection_, QStringLiteral("select 密码 from admin where 用户名 = ?"), {name});
    if (!accounts)
        return std::nullopt;
    for (const QStringList& account : *accounts)
        if (VerifyPassword(password, account.value(0)))
            return true;
    return false;
}

std::optional<Account> UserStore::FindAccount(const QString& name)
{
    const std::optional<QList<QStringList>> accounts =
        ReadRows(connection_, QStringLiteral("select 密码, 级别 from admin where 用户名 = ? order by rowid limit 1"),
                 {name});
    if (!accounts)
        return std::nullopt;
    const QStringList first = accounts->value(0);
    return Account{first.value(0), first.value(1)};
}

bool UserStore::AddDoctor(const QString& name, const QString& password)
{
    const QString hash = HashPassword(password);
    RecordSet rows(connection_);
    return !hash.isEmpty() && rows.Run(QStringLiteral("select * from admin")) && rows.AddRow()
           && rows.Write(QStringLiteral("用户名"), name) && rows.Write(QStringLiteral("密码"), hash)
           && rows.Write(QStringLiteral("级别"), QStringLiteral("医生")) && rows.Save();
}

bool UserStore::ChangeAccount(qint64 key, const QString& name, const QString& password)
{
    const QString hash = HashPassword(password);
    RecordSet rows(connection_);
    return !hash.isEmpty() && FindUser(rows, key) && rows.Write(QStringLiteral("用户名"), name)
           && rows.Write(QStringLiteral("密码"), hash) && rows.Save();
}

bool UserStore::DeleteUser(qint64 key)
{
    RecordSet rows(connection_);
    return rows.Run(QStringLiteral("delete from admin where 编号 = ?"), {key});
}
