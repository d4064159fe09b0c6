/*
 * Both checks pass the kept hash unchanged to VerifyPassword or IsDefaultPassword.
 */
#include "db/stores/StoredPassword.h"

#include "db/engine/Database.h"

bool StoredPassword::Accepts(const QString& typed) const
{
    return VerifyPassword(typed, hash_);
}

bool StoredPassword::IsDefault(const QString& defaultPassword) const
{
    return IsDefaultPassword(defaultPassword, hash_);
}
