/*
 * Opens database files through Connection for the backup and the restore, and sorts each outcome
 * into the enums declared beside it. ReadSoundDatabase checks a file and streams it within one
 * read. IsSoundDatabase only checks a file. RestoreInPlace copies one database into another
 * through WriteDatabaseInPlace. ReplaceFileWith swaps files at the file-system level, trying a
 * rename first and copying the bytes when the rename fails.
 */
#include "db/stores/DatabaseCopies.h"

#include <QFile>

#include <filesystem>

#include "db/engine/Connection.h"
#include "db/engine/DatabaseCopy.h"

BackupRead ReadSoundDatabase(const QString& path, const QString& password,
                             const std::function<void(const DatabaseBytes&)>& copy)
{
    Connection source;
    if (!source.Open(path, password))
        return source.Busy() ? BackupRead::Busy : BackupRead::Unopened;
    if (!source.BeginRead())
        return BackupRead::Unopened;
    if (!PassesIntegrityCheck(source.Handle())) {
        // Busy is taken before EndRead, so it reflects the failed integrity check.
        const bool busy = source.Busy();
        source.EndRead();
        return busy ? BackupRead::Busy : BackupRead::Damaged;
    }
    // The reader is made from source while the read is still open, and EndRead runs only after
    // copy has returned.
    copy(DatabaseFileReader(source));
    source.EndRead();
    return BackupRead::Done;
}

bool IsSoundDatabase(const QString& path, const QString& password)
{
    Connection db;
    return db.Open(path, password) && PassesIntegrityCheck(db.Handle());
}

InPlaceRestore RestoreInPlace(const QString& copy, const QString& live, const QString& password,
                              const std::function<bool(const DatabaseBytes&)>& underLock, DatabaseTrouble* trouble)
{
    Connection source;
    Connection destination;
    if (!source.Open(copy, password))
        return InPlaceRestore::CopyUnopened;
    if (!destination.Open(live, password)) {
        if (!destination.Busy())
            return InPlaceRestore::Unreadable;
        *trouble = DatabaseTrouble::Busy;
        return InPlaceRestore::Failed;
    }
    const InPlaceWrite written = WriteDatabaseInPlace(destination, source, [&] {
        return underLock(DatabaseFileReader(destination));
    }, trouble);
    if (written == InPlaceWrite::Stopped)
        return InPlaceRestore::Stopped;
    if (written == InPlaceWrite::Done)
        return InPlaceRestore::Done;
    // A page of the file in use that cannot be read stops the write; such a file can only be
    // replaced whole. A sound file that failed is left as it was.
    if (*trouble != DatabaseTrouble::Busy && *trouble != DatabaseTrouble::DiskFull
        && *trouble != DatabaseTrouble::Unwritable && !PassesIntegrityCheck(destination.Handle())
        && !destination.Busy())
        return InPlaceRestore::Unreadable;
    // The write is Failed when trouble names a busy file, a full disk or an unwritable file, and
    // also when the file still passes the integrity check or is busy. In each of these cases
    // trouble stays as WriteDatabaseInPlace set it.
    return InPlaceRestore::Failed;
}

namespace {

std::filesystem::path NativePath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

// Writes the bytes of the file from over those of the file to. False when a byte could not be
// read or written.
bool OverwriteFile(const QString& from, const QString& to)
{
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    while (!source.atEnd()) {
        // Reads in blocks of 1 << 20 bytes (1 MiB). An empty block before atEnd counts as a failed
        // read.
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() || target.write(block) != block.size())
            return false;
    }
    return target.flush();
}

}  // namespace

bool ReplaceFileWith(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(NativePath(from), NativePath(to), error);
    // The byte copy runs only when rename reported an error. If the copy also fails, the message
    // logged is the rename's error.
    const bool replaced = !error || OverwriteFile(from, to);
    if (!replaced)
        LogFileFailure("restore", QString::fromLocal8Bit(error.message()), to);
    return replaced;
}
