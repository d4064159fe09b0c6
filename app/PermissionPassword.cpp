#include "app/PermissionPassword.h"

#include "app/AppState.h"
#include "db/stores/ClinicStore.h"
#include "db/engine/Database.h"
#include "db/engine/RecordSet.h"

QString LoadPermissionPassword(RecordSet& recordSet)
{
    ClinicStore::FindPermissionPassword(recordSet);
    return recordSet.Read("密码");
}

QString LoadPermissionPassword(ClinicDatabase& db)
{
    return ClinicStore(db).PermissionPasswordHash().value_or(QString());
}

bool IsDefaultPermissionPassword(const QString& storedHash)
{
    return IsDefaultPassword(App().DefaultPermissionPassword, storedHash);
}
