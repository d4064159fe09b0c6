#pragma once
// What the user is told when the database refuses a read or a write, and how a window that
// could not open the database at all reads again.
class ClinicDatabase;
class QWidget;

// From now on a failed read shows the database read failure message (a search too long for the
// engine says so instead, and so does a file another program held longer than the wait: it is
// busy, not damaged), and a write that failed because the file was locked, damaged, the
// disk full or the file or its folder not writable says which, after the window's own message
// (an unwritable file or folder by its path). The failures of one action of the user (a key or
// a click) give one message. While a statement waits for another program's lock the wait
// cursor shows, until the action that waited has ended.
void WatchDatabaseFailures();

// Tells the user why the database could not be opened or read through db: busy (another
// program held it longer than the wait) or unreadable.
void ShowDatabaseReadFailure(const ClinicDatabase& db);

// Opens a window's connection to the program's database. When the file cannot be read (most
// often another program's lock that outlasted the wait) the user is told and, once answered,
// it is tried once more, since such a lock is mostly gone by then. When that fails too the
// window closes as soon as it runs instead of standing there empty; false then.
bool OpenWindowDatabase(QWidget* window, ClinicDatabase& db);
