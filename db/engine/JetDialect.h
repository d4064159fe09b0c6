#pragma once
// The clinic's SQL dialect (Jet: "#2014-02-06#" day literals, "&" concatenation,
// "delete * from", rows in the order added) rewritten for SQLite.
#include <QString>
#include <QVariant>

#include <sqlite3.h>

struct JetStatement {
    QString sql;       // the statement to run
    QString verb;      // "select", "update", "delete" or another first word, lower case
    // A SELECT of plain columns (or "*") from one table: the table, and the statement that
    // finds the rowids of its rows in the result's order. Empty for any other statement.
    QString table;
    QString rowidSql;
    // Its text from "from" on (the table, the conditions, the order): any list of the table's
    // columns put before it reads the same rows in the same order.
    QString fromSql;
};

// Rewrites sql outside its quoted literals and names; a SELECT from one table without
// grouping gets the order rows were added as its (last) order.
JetStatement TranslateJetSql(const QString& sql);

// Registers the function that "&" becomes on a connection, and clinic_amount(value): the
// amount a window reads from a stored value (ToNumber of its text, whether stored as a text
// or as a number), for conditions on money.
bool RegisterJetFunctions(sqlite3* db);

// A table or column name as SQL names it: in double quotes, inner quotes doubled.
QString QuotedName(const QString& name);

// A stored value: null, qint64, double or QString.
QVariant SqlValue(sqlite3_value* value);
// The text of a stored value: "" for null, the shortest number text for a decimal.
QString ValueText(const QVariant& value);
QString ValueText(sqlite3_value* value);
