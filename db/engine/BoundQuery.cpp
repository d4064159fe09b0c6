/*
 * Runs a SELECT with its values bound in order and gives back each row's column texts, or only the
 * first column's.
 */
#include "db/engine/BoundQuery.h"

#include "db/engine/Connection.h"
#include "db/engine/ResultRows.h"

std::optional<QList<QStringList>> ReadRows(Connection& connection, const QString& sql, const QStringList& values)
{
    // The texts are bound as variants, in their order.
    const std::optional<ResultRows> rows =
        ResultRows::Read(connection.Handle(), sql, QVariantList(values.begin(), values.end()));
    if (!rows)
        return std::nullopt;
    return rows->Texts();
}

std::optional<QStringList> ReadColumnTexts(Connection& connection, const QString& sql, const QStringList& values)
{
    const std::optional<QList<QStringList>> rows = ReadRows(connection, sql, values);
    if (!rows)
        return std::nullopt;
    QStringList texts;
    for (const QStringList& row : *rows)
        texts << row.value(0);
    return texts;
}
