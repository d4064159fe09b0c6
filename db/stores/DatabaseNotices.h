#pragma once
// How the program hears of the database's trouble: what a failed read or write met
// (DatabaseTrouble), and the failure and wait notices it sets once at start
// (SetDatabaseFailureNotice, SetDatabaseWaitNotice). They are the engine's own, handed on here
// so that the windows' side reaches them without including the engine.
#include "db/engine/DatabaseLog.h"
