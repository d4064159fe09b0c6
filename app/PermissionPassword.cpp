#include "app/PermissionPassword.h"

#include "app/AppState.h"
#include "db/stores/ClinicStore.h"
#include "db/engine/RecordSet.h"

QString LoadPermissionPassword(RecordSet& recordSet)
{
    ClinicStore::FindPermissionPassword(recordSet);
    return recordSet.Read("密码");
}

StoredPassword LoadPermissionPassword(ClinicDatabase& db)
{
    return ClinicStore(db).PermissionPassword().value_or(StoredPassword());
}

bool IsDefaultPermissionPassword(const StoredPassword& stored)
{
    return stored.IsDefault(App().DefaultPermissionPassword);
}
