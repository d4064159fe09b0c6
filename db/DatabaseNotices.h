#pragma once
// How the program hears of the database's trouble. The data library logs every failure itself
// and tells the program through the two notices the program sets once at start; the windows'
// side needs nothing else of the engine for it.
#include <QString>

// What a failed statement met, as far as SQLite tells.
enum class DatabaseTrouble {
    Busy,       // another connection's lock outlasted the wait
    Damaged,    // a damaged file or a failing disk
    DiskFull,   // no room left for the file or its journal
    Unwritable, // the file or its folder may not be written: a read-only file, a folder where
                // no journal can be made, missing rights
    TooLong,    // a statement beyond the engine's limits, such as an over-long search pattern
    Other,      // anything else: a constraint, a statement the file cannot run
};
// How the program tells its user of a failed read or write. The data library itself only
// logs; the program sets a notice at start. place is, for an unwritable file, the file (or the
// folder where its journal could not be made); empty otherwise.
using DatabaseFailureNotice = void (*)(bool writing, DatabaseTrouble trouble, const QString& place);
void SetDatabaseFailureNotice(DatabaseFailureNotice notice);

// How the program shows its user that it waits for the file (another desk's lock): called on
// the program's own thread, when a statement there, or a list's first rows, have waited longer
// than a moment. The wait goes on inside the call that waits; nothing of the program runs
// meanwhile, so the notice only marks it (the wait cursor). The data library only calls it.
using DatabaseWaitNotice = void (*)();
void SetDatabaseWaitNotice(DatabaseWaitNotice notice);
