#pragma once
// A read whose values are bound to the statement, never written into its text: for rows
// looked up by a text the user typed.
#include <QString>
#include <QStringList>

#include <optional>

class Connection;

// The texts of the first result column in every row the SELECT finds, its "?" bound to values
// in order; none after a failure (logged and reported like any failed read).
std::optional<QStringList> ReadColumn(Connection& connection, const QString& sql, const QStringList& values);
