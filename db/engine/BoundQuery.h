#pragma once
// A read whose values are bound to the statement, never written into its text: for rows
// looked up by a text the user typed.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Connection;

// The rows the SELECT finds, each the texts of its result columns, with its "?" bound to values
// in order; none after a failure (logged and reported like any failed read).
std::optional<QList<QStringList>> ReadRows(Connection& connection, const QString& sql, const QStringList& values);
// The texts of the first result column of the rows the SELECT finds, in order; none after a
// failure, as above.
std::optional<QStringList> ReadColumnTexts(Connection& connection, const QString& sql, const QStringList& values);
