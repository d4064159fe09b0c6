/*
 * Reads and changes the accounts of the admin table. Every read goes through ReadAccounts, which
 * adds an optional where clause to one select ordered by rowid and turns each row into a
 * UserAccount, with its hash held in a StoredPassword. The lookups by key and by name build on it.
 * Each write hashes the password before any lock is taken. It then adds a row under
 * CheckThenWrite, changes one under InOneTransaction, or deletes one by key.
 */
#include "db/stores/UserStore.h"

#include "db/engine/BoundQuery.h"
#include "db/engine/Connection.h"
#include "db/engine/Database.h"
#include "db/engine/RecordSet.h"
#include "db/stores/WriteTransaction.h"

UserStore::UserStore(Connection& connection)
    : connection_(connection)
{
}

std::optional<QList<UserAccount>> UserStore::ReadAccounts(const QString& condition, const QStringList& values)
{
    const std::optional<QList<QStringList>> rows =
        ReadRows(connection_, "select 编号, 用户名, 密码, 级别 from admin" + condition + " order by rowid", values);
    if (!rows)
        return std::nullopt;
    QList<UserAccount> accounts;
    for (const QStringList& row : *rows)
        accounts.append({row.value(0).toLongLong(), row.value(1), StoredPassword(row.value(2)), row.value(3)});
    return accounts;
}

std::optional<QStringList> UserStore::UserNames()
{
    return ReadColumnTexts(connection_, QStringLiteral("select 用户名 from admin order by rowid"), {});
}

std::optional<QList<UserAccount>> UserStore::Users()
{
    return ReadAccounts(QString(), {});
}

std::optional<UserAccount> UserStore::User(qint64 key)
{
    const std::optional<QList<UserAccount>> accounts =
        ReadAccounts(QStringLiteral(" where 编号 = ?"), {QString::number(key)});
    if (!accounts || accounts->isEmpty())
        return std::nullopt;
    return accounts->first();
}

std::optional<bool> UserStore::HasAccount(const QString& name, const QString& password)
{
    const std::optional<QList<UserAccount>> accounts = ReadAccounts(QStringLiteral(" where 用户名 = ?"), {name});
    if (!accounts)
        return std::nullopt;
    // Several accounts may share a name. Any one of them whose hash accepts the password makes the
    // result true.
    for (const UserAccount& account : *accounts)
        if (account.password.Accepts(password))
            return true;
    return false;
}

std::optional<UserAccount> UserStore::FindAccount(const QString& name)
{
    const std::optional<QList<UserAccount>> accounts = ReadAccounts(QStringLiteral(" where 用户名 = ?"), {name});
    if (!accounts)
        return std::nullopt;
    // value(0) gives a default UserAccount when no account has the name, so only a failed read
    // returns none.
    return accounts->value(0);
}

CheckedWrite UserStore::AddDoctor(const QString& name, const QString& password)
{
    // The hash takes its time before the file is locked.
    const QString hash = HashPassword(password);
    if (hash.isEmpty())
        return CheckedWrite::WriteFailed;
    // CheckThenWrite is given a condition built from HasAccount for this same name and password.
    // The write itself adds one row with the level 医生 and the hash made above.
    return CheckThenWrite(connection_, [&] { return Negated(HasAccount(name, password)); }, [&] {
        RecordSet rows(connection_);
        return rows.Run(QStringLiteral("select * from admin")) && rows.AddRow()
               && rows.Write(QStringLiteral("用户名"), name) && rows.Write(QStringLiteral("密码"), hash)
               && rows.Write(QStringLiteral("级别"), QStringLiteral("医生")) && rows.Save();
    });
}

bool UserStore::ChangeAccount(qint64 key, const QString& name, const QString& password)
{
    const QString hash = HashPassword(password);
    // An empty hash returns false before any transaction starts. A key with no row gives
    // RecordCount 0, and nothing is written.
    return !hash.isEmpty() && InOneTransaction(connection_, [&] {
        RecordSet rows(connection_);
        return rows.Run(QStringLiteral("select * from admin where 编号 = ?"), {key}) && rows.RecordCount() > 0
               && rows.Write(QStringLiteral("用户名"), name) && rows.Write(QStringLiteral("密码"), hash) && rows.Save();
    });
}

bool UserStore::DeleteUser(qint64 key)
{
    RecordSet rows(connection_);
    return rows.Run(QStringLiteral("delete from admin where 编号 = ?"), {key});
}
