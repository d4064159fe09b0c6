/*
 * Holds one engine connection for a window and passes opening, closing and state questions through
 * to it; creating a file does not use that connection.
 */
#include "db/ClinicDatabase.h"

#include "db/engine/Connection.h"
#include "db/engine/Database.h"

ClinicDatabase::ClinicDatabase()
    : connection_(std::make_unique<Connection>())
{
}

ClinicDatabase::~ClinicDatabase() = default;

bool ClinicDatabase::Create(const QString& path, const QString& password, const QString& administratorPassword,
                            const QString& permissionPassword)
{
    return CreateDatabase(path, password, {administratorPassword, permissionPassword});
}

bool ClinicDatabase::Open(const QString& path, const QString& password)
{
    if (!connection_->Open(path, password))
        return false;
    // Runs only after the file opened and keyed; its outcome does not change Open's result.
    BringUpToDate(*connection_);
    return true;
}

void ClinicDatabase::Close()
{
    connection_->Close();
}

bool ClinicDatabase::IsOpen() const
{
    return connection_->IsOpen();
}

bool ClinicDatabase::Busy() const
{
    return connection_->Busy();
}
