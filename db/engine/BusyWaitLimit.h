#pragma once
// How long a statement waits for another connection's lock (another desk's write, or its
// read while this program writes) before it fails as busy. The program waits 30 s; set only
// where waiting must cost less (the tests, which hold locks on purpose).

// The wait the program uses.
constexpr int ProgramBusyWaitMs = 30000;

// The longest wait of every statement from now on, of connections open already too; returns
// the wait in force before.
int SetBusyWaitLimit(int milliseconds);
int BusyWaitLimit();
