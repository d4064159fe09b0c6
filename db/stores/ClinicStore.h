#pragma once
// The statements on the clinic's own data: its name and phone (机构名称, the row of id 1) and
// the permission password (查看密码).
#include <QString>

#include <optional>

#include "db/stores/ClinicDatabase.h"

class Connection;
class RecordSet;

class ClinicStore {
public:
    explicit ClinicStore(Connection& connection);
    explicit ClinicStore(ClinicDatabase& file) : ClinicStore(file.Engine()) {}

    // The row of the name and phone, and the row of the permission password's hash, as the
    // current row of rows (a record set of the same connection).
    static bool FindInstitution(RecordSet& rows);
    static bool FindPermissionPassword(RecordSet& rows);
    // The stored hash of the permission password (the first row of 查看密码; "" when there is
    // none); none on a failed read.
    std::optional<QString> PermissionPasswordHash();

    // Each writes its text into every row of id 1, all of them or, after a failure, none;
    // false when there is no such row.
    bool SaveInstitutionName(const QString& name);
    bool SaveInstitutionPhone(const QString& phone);

private:
    bool SaveInstitutionColumn(const QString& column, const QString& text);

    Connection& connection_;
};
