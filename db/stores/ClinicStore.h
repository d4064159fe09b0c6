#pragma once
// The statements on the clinic's own data: its name and phone (机构名称, the row of id 1) and
// the permission password (查看密码).
#include <QString>

#include <optional>

#include "db/ClinicDatabase.h"
#include "db/stores/StoredPassword.h"

class Connection;
class RecordSet;

// The clinic as its windows and prints name it.
struct Institution {
    QString name;   // 机构名称
    QString phone;  // 电话
};

class ClinicStore {
public:
    explicit ClinicStore(Connection& connection);
    explicit ClinicStore(ClinicDatabase& file) : ClinicStore(file.Engine()) {}

    // The clinic's name and phone (the first row of 机构名称; both empty when there is none);
    // none on a failed read.
    std::optional<Institution> FindInstitution();
    // The permission password (the first row of 查看密码; one that accepts nothing when there
    // is none); none on a failed read.
    std::optional<StoredPassword> PermissionPassword();

    // Each writes its text into every row of id 1, all of them or, after a failure, none;
    // false when there is no such row.
    bool SaveInstitutionName(const QString& name);
    bool SaveInstitutionPhone(const QString& phone);
    // Keeps the hash of password as the permission password (in the first row of 查看密码);
    // false when there is no such row or the hash could not be made.
    bool ChangePermissionPassword(const QString& password);

private:
    // The row of the permission password's hash as the current row of rows (a record set of
    // the same connection).
    static bool FindPermissionPassword(RecordSet& rows);
    bool SaveInstitutionColumn(const QString& column, const QString& text);

    Connection& connection_;
};
