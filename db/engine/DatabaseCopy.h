#pragma once
// The database file copied at SQLite's level: its bytes read through an open connection (a
// backup, and the copy of the file in use kept before a restore), and a database written into
// the file in place (a restore). The files themselves, the folders and the user's messages are
// the caller's.
#include <QtGlobal>

#include <functional>

#include "db/engine/DatabaseLog.h"

class Connection;

// A reader of the bytes of db's database file as they are on disk, through the connection's
// own file handle and so under the lock the connection holds (a second descriptor of the file
// would not do: closing it drops every lock the process holds on the file). reader(buffer,
// room) puts the next bytes into buffer and returns how many, 0 at the end, -1 on a failure.
// Empty when the file cannot be read this way.
std::function<qint64(char*, qint64)> DatabaseFileReader(Connection& db);

// What became of WriteDatabaseInPlace.
enum class InPlaceWrite {
    Done,     // every page written and committed
    Stopped,  // underLock said no: nothing changed
    Failed,   // nothing changed; logged, and trouble says what the write met
};

// Writes the database of source into destination's file in place (SQLite's online backup), in
// one write transaction of destination: every other connection to the file, of this program
// and of other desks, stays valid and reads the restored rows at its next read, and a failure
// leaves the file as it was. It first takes the write lock, waiting for other desks' reads and
// writes as any write does (BusyWaitLimit.h), then runs underLock while it holds the lock (the
// caller keeps a copy of the file in use, through DatabaseFileReader(destination)), and then
// copies every page and commits.
InPlaceWrite WriteDatabaseInPlace(Connection& destination, Connection& source, const std::function<bool()>& underLock,
                                  DatabaseTrouble* trouble);
