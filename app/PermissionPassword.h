#pragma once
// The permission password that guards the business figures (first row of 查看密码, a hash).
#include <QString>

class ClinicDatabase;
class RecordSet;

// Reads the stored hash of the permission password; the record set stays on its row.
QString LoadPermissionPassword(RecordSet& recordSet);
// The stored hash of the permission password; "" when it cannot be read (the failed read is
// reported), which no typed password matches.
QString LoadPermissionPassword(ClinicDatabase& db);
// True while the stored hash still verifies the default permission password (hint labels).
bool IsDefaultPermissionPassword(const QString& storedHash);
