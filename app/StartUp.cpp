#include "app/StartUp.h"

#include "app/AppState.h"
#include "platform/Platform.h"

bool RefuseSecondCopy()
{
    if (CountRunningInstances() <= 1)
        return false;
    ShowMessage("Qelvoro口腔门诊管理系统已经开启，请勿重复打开。", MbExclamation, "提示");
    EndProcess(0);
    return true;
}

bool PrepareStart()
{
    if (RefuseSecondCopy())
        return false;
    // A new installation gets its database with the shipped rows; an existing file is never touched.
    if (!FileExists(DatabaseFile()))
        CreateProgramDatabase();
    return true;
}
