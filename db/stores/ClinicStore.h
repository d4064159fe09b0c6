#pragma once
// The statements on the clinic's own data: its name and phone (机构名称: shown from its first
// row, changed in the row of id 1) and the permission password (查看密码).
#include <QString>

#include <optional>

#include "db/stores/ClinicDatabase.h"

class Connection;
class RecordSet;

// The clinic's name and phone.
struct InstitutionInfo {
    QString name;   // 机构名称
    QString phone;  // 电话
};

class ClinicStore {
public:
    explicit ClinicStore(Connection& connection);
    explicit ClinicStore(ClinicDatabase& file) : ClinicStore(file.Engine()) {}

    // The row of the permission password's hash as the current row of rows (a record set of
    // the same connection).
    static bool FindPermissionPassword(RecordSet& rows);
    // The name and phone of the first row of 机构名称 (both "" when there is none); none on a
    // failed read.
    std::optional<InstitutionInfo> ReadInstitution();
    // The stored hash of the permission password (the first row of 查看密码; "" when there is
    // none); none on a failed read.
    std::optional<QString> PermissionPasswordHash();
    // Keeps the hash of the password in the first row of 查看密码; false when there is no such
    // row or the hash or the write failed.
    bool SavePermissionPassword(const QString& password);

    // Each writes its text into every row of id 1, all of them or, after a failure, none;
    // false when there is no such row.
    bool SaveInstitutionName(const QString& name);
    bool SaveInstitutionPhone(const QString& phone);

private:
    bool SaveInstitutionColumn(const QString& column, const QString& text);

    Connection& connection_;
};
