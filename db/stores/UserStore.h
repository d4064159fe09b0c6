#pragma once
// Every statement on the user accounts (admin). An account is named by its 编号; passwords
// are kept only as hashes, and typed names and hashes are only ever bound as values.
#include <QString>
#include <QStringList>

#include <optional>

#include "db/stores/ClinicDatabase.h"

class Connection;
class RecordSet;

// What a login needs of an account.
struct Account {
    QString hash;   // 密码
    QString level;  // 级别
};

class UserStore {
public:
    explicit UserStore(Connection& connection);
    explicit UserStore(ClinicDatabase& file) : UserStore(file.Engine()) {}

    // Every account in the order added, on rows (a record set of the same connection).
    static bool ListUsers(RecordSet& rows);
    static bool FindUser(RecordSet& rows, qint64 key);
    // The accounts' names (用户名) in the order added; none on a failed read.
    std::optional<QStringList> UserNames();

    // Whether an account of exactly this name accepts this password; none on a failed read.
    std::optional<bool> HasAccount(const QString& name, const QString& password);
    // The first account of exactly this name, both texts empty when there is none; none on a
    // failed read.
    std::optional<Account> FindAccount(const QString& name);
    // Adds a doctor's account holding the hash of the password.
    bool AddDoctor(const QString& name, const QString& password);
    // Gives the account the name and the hash of the password; false when it is gone.
    bool ChangeAccount(qint64 key, const QString& name, const QString& password);
    bool DeleteUser(qint64 key);

private:
    Connection& connection_;
};
