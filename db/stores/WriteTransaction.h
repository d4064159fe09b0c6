#pragma once
// Changes that read the file and then write it, made whole: no other desk writes in between,
// and a change that fails half-way leaves nothing behind.
#include <functional>
#include <optional>

class Connection;

// What became of a write that a check of the file must allow first.
enum class CheckedWrite {
    Written,
    Refused,      // the check did not allow it: nothing written
    ReadFailed,   // the check could not be read (told as a failed read): nothing written
    WriteFailed,  // nothing written (told as a failed write)
};

// A check's answer turned round (a row found refuses a write that adds its twin); none, the
// check's failed read, stays none.
inline std::optional<bool> Negated(const std::optional<bool>& answer)
{
    return answer ? std::optional<bool>(!*answer) : std::nullopt;
}

// Runs allowed and, when it allows, write, inside one write transaction of connection (the
// file's write lock is taken first, waiting for other desks as any write does); commits what
// write wrote when it returns true and rolls everything back otherwise.
CheckedWrite CheckThenWrite(Connection& connection, const std::function<std::optional<bool>()>& allowed,
                            const std::function<bool()>& write);

// Runs change inside one write transaction of connection and commits what it wrote when it
// returns true; rolls everything back otherwise. True when the change was committed.
bool InOneTransaction(Connection& connection, const std::function<bool()>& change);
