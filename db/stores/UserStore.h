#pragma once
// Every statement on the user accounts (admin). An account is named by its 编号; passwords
// are kept only as hashes, and typed names and hashes are only ever bound as values.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "db/ClinicDatabase.h"
#include "db/stores/StoredPassword.h"
#include "db/stores/WriteTransaction.h"

class Connection;

// A user account.
struct UserAccount {
    qint64 key = 0;            // 编号
    QString name;              // 用户名
    StoredPassword password;   // 密码
    QString level;             // 级别: "管理员" or "医生"
};

class UserStore {
public:
    explicit UserStore(Connection& connection);
    explicit UserStore(ClinicDatabase& file) : UserStore(file.Engine()) {}

    // Every account in the order added; none on a failed read.
    std::optional<QList<UserAccount>> Users();
    // The accounts' names (用户名) in the order added; none on a failed read.
    std::optional<QStringList> UserNames();
    // The account of this key; none when it is gone or the read failed.
    std::optional<UserAccount> User(qint64 key);
    // The first account of exactly this name, empty (no name, a password that accepts nothing,
    // no level) when there is none; none on a failed read.
    std::optional<UserAccount> FindAccount(const QString& name);
    // Adds a doctor's account holding the hash of the password, unless an account of exactly
    // this name accepts this password already (Refused); the check and the add are one
    // transaction.
    CheckedWrite AddDoctor(const QString& name, const QString& password);
    // Gives the account the name and the hash of the password; false when it is gone.
    bool ChangeAccount(qint64 key, const QString& name, const QString& password);
    bool DeleteUser(qint64 key);

private:
    // Whether an account of exactly this name accepts this password; none on a failed read.
    std::optional<bool> HasAccount(const QString& name, const QString& password);
    // The accounts the condition (with its "?" bound to values) finds, in the order added.
    std::optional<QList<UserAccount>> ReadAccounts(const QString& condition, const QStringList& values);

    Connection& connection_;
};
