/*
 * Copies a database at SQLite's level. One half reads the main file's bytes through the
 * connection's own sqlite3_file. The other overwrites the main file with another connection's
 * database through the online backup API, pausing after taking the lock to run the caller's step.
 */
#include "db/engine/DatabaseCopy.h"

#include <algorithm>
#include <sqlite3.h>

#include "db/engine/Connection.h"

std::function<qint64(char*, qint64)> DatabaseFileReader(Connection& db)
{
    sqlite3_file* file = nullptr;
    sqlite3_int64 size = 0;
    // SQLITE_FCNTL_FILE_POINTER yields the connection's own file object for "main". The size is
    // taken once, when the reader is made.
    if (!db.Handle() || sqlite3_file_control(db.Handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK
        || !file || !file->pMethods || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return {};
    // The read position lives on the heap, so that the lambda and every copy of it share and
    // advance one offset.
    auto offset = std::make_shared<sqlite3_int64>(0);
    return [file, size, offset](char* buffer, qint64 room) -> qint64 {
        // Reads at most what remains. For example, with size 10000, offset 8192 and room 4096, it
        // reads 1808 bytes; at the end n is 0 and 0 is returned.
        const int n = int(std::min<sqlite3_int64>(room, size - *offset));
        if (n > 0 && file->pMethods->xRead(file, buffer, n, *offset) != SQLITE_OK)
            return -1;
        *offset += n;
        return n;
    };
}

InPlaceWrite WriteDatabaseInPlace(Connection& destination, Connection& source, const std::function<bool()>& underLock,
                                  DatabaseTrouble* trouble)
{
    const auto fail = [&](int code) {
        LogFileFailure("restore", QString::fromUtf8(sqlite3_errstr(code)), destination.Path());
        *trouble = TroubleOf(code);
        return InPlaceWrite::Failed;
    };
    sqlite3_backup* backup = sqlite3_backup_init(destination.Handle(), "main", source.Handle(), "main");
    if (!backup)
        return fail(destination.Handle() ? sqlite3_errcode(destination.Handle()) : SQLITE_MISUSE);
    // The first step takes the write lock of the database file (waiting for other desks as long
    // as any statement does) and copies nothing yet; the second copies every page and commits.
    int result = sqlite3_backup_step(backup, 0);
    // underLock refused: the backup ends with no page copied.
    if (result == SQLITE_OK && !underLock()) {
        sqlite3_backup_finish(backup);
        return InPlaceWrite::Stopped;
    }
    if (result == SQLITE_OK)
        result = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (result == SQLITE_DONE && finished == SQLITE_OK)
        return InPlaceWrite::Done;
    // The step's error is reported first; finish's only when the step itself completed.
    return fail(result != SQLITE_DONE ? result : finished);
}
