// The test's own program directory and database.
#include "support/TestSupport.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/engine/Database.h"
#include "db/engine/PasswordHashLimits.h"

#include <QTest>
#include <sqlite3.h>

namespace {

// Runs query on db and hands each row's column texts to row.
bool EachRow(sqlite3* db, const QString& query, const std::function<void(const QStringList&)>& row)
{
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql = query.toUtf8();
    // A null handle, or a statement that does not prepare, fails the test and returns false before
    // any step. SQLite's error text is added only when a handle exists.
    if (!db || sqlite3_prepare_v2(db, sql.constData(), sql.size(), &statement, nullptr) != SQLITE_OK) {
        QTest::qFail(qPrintable("query failed: " + query + ": "
                                + (db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString("no database"))),
                     __FILE__, __LINE__);
        return false;
    }
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        QStringList values;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            // SQL NULL values come back as null QStrings, which compare equal to empty text.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            values << (text ? QString::fromUtf8(text) : QString());
        }
        row(values);
    }
    // The statement is finalized before the result is checked, so it is freed on both the success
    // path and the failure path.
    sqlite3_finalize(statement);
    // Any step result other than SQLITE_DONE, such as a busy or error code, fails the test. Rows
    // already passed to row stay delivered.
    if (result != SQLITE_DONE) {
        QTest::qFail(qPrintable("query failed: " + query), __FILE__, __LINE__);
        return false;
    }
    return true;
}

// A trigger that makes every statement of kind (INSERT, UPDATE, DELETE) on table fail.
QString FailTrigger(const QString& kind, const QString& table)
{
    // Each kind/table pair gets one named trigger, found later by its test_fail_ prefix. Arming
    // the same pair twice makes CREATE TRIGGER fail, and Exec then fails the test.
    return QString("CREATE TRIGGER \"test_fail_%1_%2\" BEFORE %1 ON \"%2\" "
                   "BEGIN SELECT RAISE(ABORT,'x'); END").arg(kind, table);
}

}  // namespace

TestProgram::TestProgram()
{
    if (!dir_.isValid())
        qFatal("cannot make a temporary program directory");
    // App state is reset before the directory is set and settings are loaded, so nothing set by an
    // earlier TestProgram carries over.
    App() = AppState{};
    App().ProgramDirectory = dir_.path();
    LoadSettings();
    WatchDatabaseFailures();
    SetPasswordHashLimits(SmallestPasswordHashLimits());
    SetBusyWaitLimit(TestBusyWaitMs);
    // Creating or opening the database calls qFatal on failure, which stops the whole test run
    // instead of failing a single test.
    if (!CreateProgramDatabase(DatabasePath()))
        qFatal("cannot create the test database");
    // The test's connection uses App()'s DatabasePassword as it stands after creation, so it opens
    // the same file the program will open.
    if (!db_.Open(DatabasePath(), App().DatabasePassword))
        qFatal("cannot open the test database: %s", qPrintable(db_.LastError()));
}

TestProgram::~TestProgram()
{
    db_.Close();
}

QString TestProgram::Directory() const
{
    return dir_.path();
}

QString TestProgram::DatabasePath() const
{
    return dir_.path() + QStringLiteral("/门诊.mdb");
}

Connection& TestProgram::Db()
{
    return db_;
}

bool TestProgram::Exec(const QString& sql)
{
    if (db_.Execute(sql))
        return true;
    QTest::qFail(qPrintable("statement failed: " + sql + ": " + db_.LastError()), __FILE__, __LINE__);
    return false;
}

QString TestProgram::Value(const QString& sql)
{
    QString value;
    bool first = true;
    // Only the first row's first column is kept, though later rows are still stepped. An empty
    // result or a failed query leaves the empty string.
    EachRow(db_.Handle(), sql, [&](const QStringList& row) {
        if (first && !row.isEmpty())
            value = row.first();
        first = false;
    });
    return value;
}

QStringList TestProgram::Rows(const QString& sql)
{
    QStringList rows;
    EachRow(db_.Handle(), sql, [&](const QStringList& row) { rows << row.join('|'); });
    return rows;
}

void TestProgram::FailInserts(const QString& table)
{
    Exec(FailTrigger("INSERT", table));
}

void TestProgram::FailUpdates(const QString& table)
{
    Exec(FailTrigger("UPDATE", table));
}

void TestProgram::FailDeletes(const QString& table)
{
    Exec(FailTrigger("DELETE", table));
}

void TestProgram::RemoveTriggers()
{
    const QStringList names =
        Rows("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'test\\_fail\\_%' ESCAPE '\\'");
    for (const QString& name : names)
        Exec(QString("DROP TRIGGER \"%1\"").arg(name));
}

void TestProgram::LogInAs(const QString& userName, const QString& level)
{
    // Only App()'s login fields are set; no user row has to exist in the database.
    App().LoginState.LoggedIn = 1;
    App().LoginState.UserName = userName;
    App().LoginState.Level = level;
}
