#pragma once
// A fresh encrypted database for the data library's tests: the connection the code under test
// works on and a second one that checks and prepares rows with plain SQL.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "db/engine/BoundQuery.h"
#include "db/engine/BusyWaitLimit.h"
#include "db/engine/Connection.h"
#include "db/engine/Database.h"
#include "db/engine/PasswordHashLimits.h"
#include "db/engine/RecordSet.h"

// The texts of one column (a name, or a position from 1) of the rows the record set's last
// SELECT found, in their order.
template <class Column>
QStringList ReadColumn(RecordSet& rows, const Column& column)
{
    QStringList values;
    for (int i = rows.RecordCount(); i > 0; --i, rows.MoveNext())
        values.append(rows.Read(column));
    return values;
}

// How long a statement of the tests waits for another connection's lock (the program: 30 s).
constexpr int TestBusyWaitMs = 1000;

struct ClinicFile {
    QTemporaryDir dir;
    Connection db;
    Connection check;

    ClinicFile()
    {
        SetBusyWaitLimit(TestBusyWaitMs);
        const QString path = dir.filePath(QStringLiteral("门诊.mdb"));
        if (!CreateDatabase(path, QStringLiteral("key"), {QStringLiteral("1"), QStringLiteral("123")})
            || !db.Open(path, QStringLiteral("key")) || !check.Open(path, QStringLiteral("key")))
            qFatal("the test database could not be made");
    }
    bool Exec(const QString& sql) { return check.Execute(sql); }
    // The first result column of the rows the SELECT finds, each as its text (a record set's
    // read by position would name the table's first column instead).
    QString Value(const QString& sql) { return Column(sql).value(0); }
    QStringList Column(const QString& sql)
    {
        const std::optional<QList<QStringList>> rows = ReadRows(check, sql, {});
        if (!rows)
            return {QStringLiteral("<failed>")};
        QStringList values;
        for (const QStringList& row : *rows)
            values.append(row.value(0));
        return values;
    }
};
