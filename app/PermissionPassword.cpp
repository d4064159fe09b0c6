#include "app/PermissionPassword.h"

#include "app/AppState.h"
#include "db/Database.h"
#include "db/RecordSet.h"

QString LoadPermissionPassword(RecordSet& recordSet)
{
    recordSet.Run("select * from 查看密码");
    return recordSet.Read("密码");
}

bool IsDefaultPermissionPassword(const QString& storedHash)
{
    return IsDefaultPassword(App().DefaultPermissionPassword, storedHash);
}
