/*
 * Makes a read-then-write change whole on a Connection. A transaction is begun first, then the
 * caller's check runs, then the write runs only when the check allows it. Anything short of a
 * committed write is rolled back. InOneTransaction is the same path with a check that always
 * allows.
 */
#include "db/stores/WriteTransaction.h"

#include "db/engine/Connection.h"

CheckedWrite CheckThenWrite(Connection& connection, const std::function<std::optional<bool>()>& allowed,
                            const std::function<bool()>& write)
{
    // When the transaction cannot begin, there is nothing to roll back.
    if (!connection.Begin())
        return CheckedWrite::WriteFailed;
    // The check runs after Begin, so what it reads stays as read until the commit.
    const std::optional<bool> allows = allowed();
    CheckedWrite result = CheckedWrite::WriteFailed;
    if (!allows)
        result = CheckedWrite::ReadFailed;
    else if (!*allows)
        result = CheckedWrite::Refused;
    else if (write() && connection.Commit())
        result = CheckedWrite::Written;
    // A refused check, a failed read, a failed write and a failed commit all end in one rollback.
    if (result != CheckedWrite::Written)
        connection.Rollback();
    return result;
}

bool InOneTransaction(Connection& connection, const std::function<bool()>& change)
{
    // The check always allows, so only Written or WriteFailed can come back.
    return CheckThenWrite(connection, [] { return true; }, change) == CheckedWrite::Written;
}
