#pragma once
// The reads that stay open while the event loop goes on: the connections inside a read
// transaction, and the lists of this thread still reading the rows of their search in slices.
// Every write of this program, and the closing of a connection, lets those lists finish first:
// a write would otherwise wait for a read that cannot go on while it waits.
struct sqlite3;

// True while the connection with this handle is inside a read transaction (Connection::BeginRead).
bool InReadTransaction(sqlite3* db);
void MarkReadTransaction(sqlite3* db, bool reading);

// A list's read that can be finished at once.
class OpenListRead {
public:
    virtual void FinishReading() = 0;

protected:
    ~OpenListRead() = default;
};
void AddOpenListRead(OpenListRead* read);
void RemoveOpenListRead(OpenListRead* read);

// Lets the lists of this thread that are still reading finish now.
void FinishOpenListReads();
// True while a list of this thread is still reading.
bool ListsStillReading();
