#include "db/stores/WriteTransaction.h"

#include "db/engine/Connection.h"

bool InOneTransaction(Connection& connection, const std::function<bool()>& change)
{
    if (!connection.Begin())
        return false;
    if (change() && connection.Commit())
        return true;
    connection.Rollback();
    return false;
}
