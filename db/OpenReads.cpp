/*
 * Keeps two registries of open reads: a mutex-guarded set of connection handles that are inside a
 * read transaction, shared by every thread, and a list of the list reads that belong to this
 * thread alone. FinishOpenListReads walks that per-thread list and drives each read to its end.
 */
#include "db/OpenReads.h"

#include <QList>
#include <QMutex>
#include <QSet>

namespace {

QMutex readingMutex;
QSet<sqlite3*> readingHandles;

// The lists of this thread whose read transaction is open.
thread_local QList<OpenListRead*> openReads;

}  // namespace

bool InReadTransaction(sqlite3* db)
{
    QMutexLocker lock(&readingMutex);
    return readingHandles.contains(db);
}

void MarkReadTransaction(sqlite3* db, bool reading)
{
    QMutexLocker lock(&readingMutex);
    if (reading)
        readingHandles.insert(db);
    else
        readingHandles.remove(db);
}

void AddOpenListRead(OpenListRead* read)
{
    openReads.append(read);
}

void RemoveOpenListRead(OpenListRead* read)
{
    openReads.removeOne(read);
}

void FinishOpenListReads()
{
    // FinishReading may remove the list from openReads, as RecordListModel's does through EndRead,
    // so the loop walks a copy of the list.
    const QList<OpenListRead*> reading = openReads;
    for (OpenListRead* list : reading)
        list->FinishReading();
}

bool ListsStillReading()
{
    return !openReads.isEmpty();
}
