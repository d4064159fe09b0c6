#pragma once
// A change that reads a row and then writes it, made whole: no other desk writes in between,
// and a change that fails half-way leaves nothing behind.
#include <functional>

class Connection;

// Runs change inside one write transaction of connection (the file's write lock is taken
// first, waiting for other desks as any write does) and commits what it wrote when it returns
// true; rolls everything back otherwise. True when the change was committed.
bool InOneTransaction(Connection& connection, const std::function<bool()>& change);
