/*
 * Login checks and logout over the shared App().LoginState: the administrator test compares Level
 * with a fixed string, the check explains any refusal in a message box, and logout clears the
 * state and emits LoginChanged.
 */
#include "app/Login.h"

#include "app/AppState.h"
#include "app/AppEvents.h"
#include "platform/Platform.h"

bool IsAdministrator()
{
    return App().LoginState.Level == "管理员";
}

bool CheckAdministrator()
{
    const LoginStateData& login = App().LoginState;
    if (login.LoggedIn == 1 && IsAdministrator())
        return true;
    if (login.LoggedIn == 1)
        ShowMessage("您无此操作权限，请以管理员身份登录后再进行此项操作！", MbExclamation, "温馨提示");
    else
        ShowMessage("您尚未登录，请登录后再进行此项操作！", MbExclamation, "温馨提示");
    return false;
}

void LogOut()
{
    App().LoginState.LoggedIn = 0;
    App().LoginState.Level.clear();
    emit Events().LoginChanged();
}
