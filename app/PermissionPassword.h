#pragma once
// The permission password that guards the business figures (first row of 查看密码, a hash).
#include <QString>

#include "db/stores/StoredPassword.h"

class ClinicDatabase;
// The stored permission password; one that accepts nothing when it cannot be read (the failed
// read is reported).
StoredPassword LoadPermissionPassword(ClinicDatabase& db);
// True while the stored password is still the default permission password (hint labels).
bool IsDefaultPermissionPassword(const StoredPassword& stored);
