#pragma once
// The database file copied whole, for the backup and the restore: the work at the engine's
// level (opening, checking, reading the file's bytes under its lock, writing a database in
// place). The folders, the names of the copies and the user's messages are the caller's.
#include <QString>

#include <functional>

#include "db/stores/DatabaseCheck.h"   // RestoreCheck, CheckRestorableDatabase
#include "db/DatabaseNotices.h"

// A reader of a database file's bytes as they are on disk: reader(buffer, room) puts the next
// bytes into buffer and returns how many, 0 at the end, -1 on a failure. Empty when the file
// cannot be read this way.
using DatabaseBytes = std::function<qint64(char*, qint64)>;

// What the read of a database file for a backup met.
enum class BackupRead {
    Done,      // sound, and handed to the copy
    Busy,      // another desk held the file longer than the wait
    Unopened,  // it could not be opened or read
    Damaged,   // it fails the integrity check
};

// Opens the database file at path with password and, in one read that keeps other desks'
// writes out, checks it with the integrity check and, when it is sound, hands copy a reader of
// its bytes as they are on disk, read under that lock. The read ends when copy returns.
BackupRead ReadSoundDatabase(const QString& path, const QString& password,
                             const std::function<void(const DatabaseBytes&)>& copy);

// True when the file at path opens with password and passes the integrity check.
bool IsSoundDatabase(const QString& path, const QString& password);

// What became of RestoreInPlace.
enum class InPlaceRestore {
    Done,          // every page written and committed
    Stopped,       // underLock said no: nothing changed
    CopyUnopened,  // the copy to restore could not be opened: nothing changed
    Unreadable,    // the database file cannot be read (not merely busy): it can only be
                   // replaced whole; nothing of it is open here any more
    Failed,        // nothing changed; trouble says what the write met
};

// Writes the database of the file copy into the database file live in place (SQLite's online
// backup), in one write transaction: every other connection to the file, of this program and
// of other desks, stays valid and reads the restored rows at its next read, and a failure
// leaves the file as it was. It first takes the write lock, waiting for other desks as any
// write does, then runs underLock with a reader of live's bytes as they are under that lock,
// and then copies every page and commits.
InPlaceRestore RestoreInPlace(const QString& copy, const QString& live, const QString& password,
                              const std::function<bool(const DatabaseBytes&)>& underLock, DatabaseTrouble* trouble);

// Puts the file from in the place of the file to: renamed over it or, where the system refuses
// to replace a file that is open (Windows, for the database file open at every desk), its bytes
// written over to's, which keeps its place and its open handles. False, logged, when neither
// worked.
bool ReplaceFileWith(const QString& from, const QString& to);
