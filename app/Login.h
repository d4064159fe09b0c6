#pragma once
// Login state changes shared by the main window and every window that asks for a login.

// True while the user logged in is an administrator.
bool IsAdministrator();
// True when an administrator is logged in; otherwise shows why not and returns false.
bool CheckAdministrator();
// Ends the login: hides the main window's login controls and empties the level.
void LogOut();
