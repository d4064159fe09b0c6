#pragma once
// What runs before the main window is built, and the single-instance test it shares with the
// main window's start-up routine.

// The single-instance test: when another copy of the program is running, says so and ends the
// process; true when this copy was refused.
bool RefuseSecondCopy();

// The start before the main window: a refused second copy ends here having touched nothing;
// otherwise a new installation gets its database. False when the program must not go on.
bool PrepareStart();
