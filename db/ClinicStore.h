#pragma once
// The statements on the clinic's own data: its name and phone (机构名称, the row of id 1).
#include <QString>

class Connection;

class ClinicStore {
public:
    explicit ClinicStore(Connection& connection);

    // Each writes its text into every row of id 1, all of them or, after a failure, none;
    // false when there is no such row.
    bool SaveInstitutionName(const QString& name);
    bool SaveInstitutionPhone(const QString& phone);

private:
    bool SaveInstitutionColumn(const QString& column, const QString& text);

    Connection& connection_;
};
