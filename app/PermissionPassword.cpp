/*
 * Reads the permission password through ClinicStore, using a default-constructed StoredPassword
 * when the read fails, and compares it with the application's default.
 */
#include "app/PermissionPassword.h"

#include "app/AppState.h"
#include "db/stores/ClinicStore.h"

StoredPassword LoadPermissionPassword(ClinicDatabase& db)
{
    return ClinicStore(db).PermissionPassword().value_or(StoredPassword());
}

bool IsDefaultPermissionPassword(const StoredPassword& stored)
{
    return stored.IsDefault(App().DefaultPermissionPassword);
}
