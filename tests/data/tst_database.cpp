// The encrypted database file, its tables, the record sets and their dialect, and the
// password hashes, all on real temporary files.
#include <QtTest>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "DatabaseLogCapture.h"
#include "support/FilePermissions.h"
#include "db/engine/Connection.h"
#include "db/engine/Database.h"
#include "db/engine/PasswordHashLimits.h"
#include "db/engine/DatabaseLog.h"
#include "db/engine/JetDialect.h"
#include "db/engine/RecordSet.h"
#include "db/engine/ResultRows.h"
#include "db/engine/Schema.h"
#include "db/engine/Statement.h"
#include "text/TextRoutines.h"

namespace {

// SHA-256 of the whole file, taken before and after a call to show its bytes did not change; a
// file that cannot be read gives an empty array, so a missing file also compares equal to itself.
QByteArray FileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// One column of every row of a query, read with SQLite itself (not the record sets).
QStringList Column(Connection& db, const QString& sql, int column = 0)
{
    // Reads straight through the SQLite handle, so what is stored is checked without the record
    // sets under test.
    QStringList values;
    sqlite3_stmt* statement = nullptr;
    // A statement that does not prepare yields one error text as the whole result, so the
    // comparison that follows fails and shows SQLite's message; finalizing a null statement does
    // nothing.
    if (sqlite3_prepare_v2(db.Handle(), sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return {QStringLiteral("<error: %1>").arg(db.LastError())};
    }
    // A NULL value has no text and reads as an empty string, which is why the checks use quote()
    // or typeof() where NULL and empty must differ.
    while (sqlite3_step(statement) == SQLITE_ROW)
        values.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column))));
    sqlite3_finalize(statement);
    return values;
}

QString Value(Connection& db, const QString& sql)
{
    // The first row's first column, or an empty text when the query finds no row.
    return Column(db, sql).value(0);
}

// The first text becomes the admin account's password and the second the one in 查看密码, as
// newDatabaseHoldsShippedRows checks.
const ShippedPasswords Shipped{QStringLiteral("1"), QStringLiteral("123")};

// A temporary folder with a fresh database, a connection for the record sets under test and a
// second connection that checks what was stored.
struct Program {
    // Members are destroyed in reverse order, so both connections close before the folder and the
    // database file in it are removed.
    QTemporaryDir dir;
    Connection db;
    Connection check;

    // qFatal ends the whole run, since no test can go on without its file.
    Program()
    {
        if (!CreateDatabase(DatabaseFile(), Key(), Shipped))
            qFatal("the test database could not be created");
        if (!db.Open(DatabaseFile(), Key()) || !check.Open(DatabaseFile(), Key()))
            qFatal("the test database could not be opened");
    }
    // Every Program opens with this one fixed key; each file still has its own salt and so its own
    // derived key.
    static QString Key() { return QStringLiteral("qorvt"); }
    QString DatabaseFile() const { return dir.filePath(QStringLiteral("门诊.mdb")); }
    // Setup and checks go through the second connection, so they never touch the record sets of
    // db.
    bool Exec(const QString& sql) { return check.Execute(sql); }
    QString Stored(const QString& sql) { return Value(check, sql); }
    QStringList StoredColumn(const QString& sql, int column = 0) { return Column(check, sql, column); }
};

// Adds a row to table with the given column texts through a record set; true when saved.
bool AddRow(Connection& db, const QString& table, const QList<QPair<QString, QString>>& columns)
{
    // A record set can add a row only after a SELECT of one table; the first refused Write returns
    // false and the row is never saved.
    RecordSet rows(db);
    if (!rows.Run("select * from " + table) || !rows.AddRow())
        return false;
    for (const auto& column : columns)
        if (!rows.Write(column.first, column.second))
            return false;
    return rows.Save();
}

// Every value of a column of a SELECT's result, walked as the windows do.
QStringList ReadAll(RecordSet& rows, const QString& column)
{
    QStringList values;
    const int count = rows.RecordCount();
    // The first row is current right after Run, so each row is read before moving on; RecordCount
    // is asked once.
    for (int i = 0; i < count; ++i) {
        values.append(rows.Read(column));
        rows.MoveNext();
    }
    return values;
}

int ProgressTicks(void* ticks)
{
    // Called by SQLite's progress handler; returning 0 lets the statement go on, where a nonzero
    // value would interrupt it.
    ++*static_cast<int*>(ticks);
    return 0;
}

}  // namespace

class DatabaseTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void newDatabaseHoldsShippedRows();
    void newDatabaseTables();
    void schemaFactsMatchTables();
    void createNeverOverwrites();
    void createFailureLeavesNothing();
    void openFailsCleanly_data();
    void openFailsCleanly();
    void keyDerivedOncePerFile();
    void commitsOutlastPowerCut();
    void olderFileGainsMissingIndexes();

    void translation_data();
    void translation();
    void plainSelectFindsRowidsOnly_data();
    void plainSelectFindsRowidsOnly();

    void rowsInInsertionOrder();
    void orderByKeepsInsertionOrderForTies();
    void keysNeverReused();
    void lineTablesByPosition_data();
    void lineTablesByPosition();
    void moneyReadBack_data();
    void moneyReadBack();
    void arrearsComparisonSkipsEmpty();
    void writeConvertsByKind_data();
    void writeConvertsByKind();
    void keyRefused();
    void quoteStoredOnce();
    void literalsReachDatabaseUnchanged_data();
    void literalsReachDatabaseUnchanged();
    void twoWordLike();
    void sameDayDateRange();
    void concatenationToleratesEmptyAndNull();
    void wholeNumbersBindAsIntegers();

    void unsavedAddedRowDropped();
    void noCurrentRowReadsEmpty();
    void refusedStatements_data();
    void refusedStatements();
    void troubleOfSqliteCodes_data();
    void troubleOfSqliteCodes();
    void failuresReachTheNotice();
    void unwritableFileOrFolder_data();
    void unwritableFileOrFolder();
    void badStatementFailsInRun_data();
    void badStatementFailsInRun();
    void wholeResults();
    void walkRows();
    void walkLongListInBlocks();
    void saveChangesCurrentRow();
    void savedRowStaysCurrent();
    void noStatementActiveBetweenCalls();
    void transactions();
    void addRowAfterSelectOnLargeTableStaysFast();

    void passwordHashes_data();
    void passwordHashes();
    void hashesAreSaltedAndCarryParameters();

    void failuresAreLogged_data();
    void failuresAreLogged();
    void hashesNeverLogged();
    void statementLiteralsMasked_data();
    void statementLiteralsMasked();
    void patientDataNeverLogged();
};

void DatabaseTest::initTestCase()
{
    // Every Program creates a file and hashes its shipped passwords, so the smallest limits keep
    // that cheap; hashesAreSaltedAndCarryParameters raises them for one hash only.
    SetPasswordHashLimits(SmallestPasswordHashLimits());
}

void DatabaseTest::newDatabaseHoldsShippedRows()
{
    Program p;
    // quote() shows an empty text as '' and NULL as NULL, so the shipped organisation row holds
    // empty texts, not NULLs.
    QCOMPARE(p.StoredColumn("select quote(id) || '|' || quote(机构名称) || '|' || quote(电话) from 机构名称"),
             QStringList{"1|''|''"});
    QCOMPARE(p.Stored("select count(*) from 查看密码"), QString("1"));
    QVERIFY(VerifyPassword("123", p.Stored("select 密码 from 查看密码")));
    QCOMPARE(p.StoredColumn("select 编号 || '|' || 用户名 || '|' || 级别 from admin"),
             QStringList{"1|admin|管理员"});
    const QString adminHash = p.Stored("select 密码 from admin");
    // Passwords are stored as encoded Argon2id hashes, not as their text.
    QVERIFY(adminHash.startsWith("$argon2id$"));
    QVERIFY(VerifyPassword("1", adminHash));
    QVERIFY(!VerifyPassword("123", adminHash));

    // The shipped passwords are the ones the caller names.
    QTemporaryDir other;
    const QString path = other.filePath("门诊.mdb");
    // Other passwords show CreateDatabase stores what the caller passes rather than fixed ones.
    QVERIFY(CreateDatabase(path, "key", {"初始", "987"}));
    Connection db;
    QVERIFY(db.Open(path, "key"));
    QVERIFY(VerifyPassword("初始", Value(db, "select 密码 from admin")));
    QVERIFY(VerifyPassword("987", Value(db, "select 密码 from 查看密码")));
    // Only the database file is left: nothing half-made beside it.
    QCOMPARE(QDir(other.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"门诊.mdb"});
}

void DatabaseTest::newDatabaseTables()
{
    Program p;
    // The thirteen tables of a new file, SQLite's own left out, in name order.
    QCOMPARE(p.StoredColumn("select name from sqlite_master where type = 'table' and name not like 'sqlite%' order by name"),
             QStringList({"admin", "一般诊疗项目门诊登记", "住址", "外加工厂家", "外加工项目", "外加工项目登记",
                          "患者资料", "机构名称", "查看密码", "治疗措施", "病历记录", "病种", "诊疗项目"}));
    // The bill line tables are written and read by position, so their first columns must keep this
    // order.
    QCOMPARE(p.StoredColumn("pragma table_info(一般诊疗项目门诊登记)", 1).mid(0, 10),
             QStringList({"序号", "收费项目", "规格或备注", "单位", "单价", "成本价", "数量", "合计", "成本价合计", "门诊号"}));
    QCOMPARE(p.StoredColumn("pragma table_info(外加工项目登记)", 1).mid(0, 11),
             QStringList({"序号", "牙位", "外加工项目名称", "加工厂家", "单位", "单价", "成本价", "数量", "合计",
                          "成本价合计", "门诊号"}));
    const QStringList names = p.StoredColumn("pragma table_info(病历记录)", 1);
    const QStringList types = p.StoredColumn("pragma table_info(病历记录)", 2);
    QCOMPARE(names.size(), 34);
    // The declared type names each column's kind, which decides how a record set converts a write
    // (see writeConvertsByKind).
    QCOMPARE(types.value(names.indexOf("门诊号")), QString("INT"));
    QCOMPARE(types.value(names.indexOf("就诊时间")), QString("DATE_TEXT"));
    QCOMPARE(types.value(names.indexOf("欠费")), QString("MONEY"));
    QCOMPARE(types.value(names.indexOf("还款时间")), QString("DATETIME_TEXT"));
    QCOMPARE(p.StoredColumn("pragma table_info(患者资料)", 2).value(0), QString("INTEGER"));
    // Only indexes made by a statement count; SQLite's automatic ones have no sql.
    QCOMPARE(p.StoredColumn("select name from sqlite_master where type = 'index' and sql is not null order by name"),
             QStringList({"一般诊疗项目门诊登记_门诊号", "外加工项目登记_修改时间", "外加工项目登记_门诊号",
                          "患者资料_姓名", "病历记录_复诊状态_预约时间", "病历记录_外加工", "病历记录_就诊时间",
                          "病历记录_患者ID"}));
    // No trigger ships, so the triggers later tests create are the only ones present.
    QCOMPARE(p.Stored("select count(*) from sqlite_master where type = 'trigger'"), QString("0"));

    // 门诊号 is unique but not the rowid: a visit numbered 500 is still the first row.
    QVERIFY(p.Exec("insert into 病历记录 (门诊号) values (500)"));
    QCOMPARE(p.Stored("select rowid from 病历记录 where 门诊号 = 500"), QString("1"));
    // A second visit with the same number is refused, and so is a visit without a number.
    QVERIFY(!p.Exec("insert into 病历记录 (门诊号) values (500)"));
    QVERIFY(!p.Exec("insert into 病历记录 (姓名) values ('x')"));

    // A treatment gets the local time of its insert.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QVERIFY(AddRow(p.db, "治疗措施", {{"治疗措施", "根管治疗"}}));
    const QDateTime added = ParseDateText(p.Stored("select 添加时间 from 治疗措施"));
    // Stored times hold whole seconds, so the lower bound drops the milliseconds of a moment one
    // second back; the upper bound allows one second ahead.
    QVERIFY2(added >= before.addMSecs(-before.time().msec()) && added <= QDateTime::currentDateTime().addSecs(1),
             qPrintable(added.toString()));
}

void DatabaseTest::schemaFactsMatchTables()
{
    Program p;
    // ClinicTables, FeeLines and LabLines are the facts the program's code relies on; here they
    // are held against the real file.
    QStringList tables = ClinicTables;
    tables.sort();
    QCOMPARE(p.StoredColumn("select name from sqlite_master where type = 'table' and name not like 'sqlite%' order by name"),
             tables);
    for (const BillLineTable& table : {FeeLines, LabLines}) {
        const QStringList names = p.StoredColumn("pragma table_info(" + table.name + ")", 1);
        // totalColumn, costColumn and VisitNumberColumn are zero-based positions in the table_info
        // list.
        QCOMPARE(names.value(table.totalColumn), QString("合计"));
        QCOMPARE(names.value(table.costColumn), QString("成本价合计"));
        QCOMPARE(names.value(table.VisitNumberColumn()), QString("门诊号"));
    }
}

void DatabaseTest::createNeverOverwrites()
{
    Program p;
    QVERIFY(p.Exec("insert into 外加工厂家 (厂家全称) values ('甲')"));
    // Both connections close first so the digest reads a settled file.
    p.db.Close();
    p.check.Close();
    const QByteArray before = FileDigest(p.DatabaseFile());
    // CreateDatabase refuses a file that exists and leaves its bytes as they were.
    QVERIFY(!CreateDatabase(p.DatabaseFile(), Program::Key(), Shipped));
    QCOMPARE(FileDigest(p.DatabaseFile()), before);

    const QString text = p.dir.filePath("notes.txt");
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("病历");
    file.close();
    // A file that is no database is refused the same way and keeps its text.
    QVERIFY(!CreateDatabase(text, "key", Shipped));
    QCOMPARE(FileDigest(text), QCryptographicHash::hash(QByteArray("病历"), QCryptographicHash::Sha256));
    // No journal or half-made file is left beside the two.
    QCOMPARE(QDir(p.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"notes.txt", "门诊.mdb"}));
}

void DatabaseTest::createFailureLeavesNothing()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("missing");
    // The parent folder does not exist: creation fails without making it or anything else.
    QVERIFY(!CreateDatabase(folder + "/门诊.mdb", "key", Shipped));
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

void DatabaseTest::openFailsCleanly_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");   // null: keep the created database
    QTest::addColumn<QString>("password");
    // The key rows open the file Program created; the others open a file written here or one that
    // never existed.
    QTest::newRow("wrong key") << "门诊.mdb" << QByteArray() << "wrong";
    QTest::newRow("key in another case") << "门诊.mdb" << QByteArray() << "QORVT";
    QTest::newRow("empty key") << "门诊.mdb" << QByteArray() << "";
    QTest::newRow("text file") << "other.mdb" << QByteArray("这不是数据库\n") << "qorvt";
    // An empty but non-null array writes an empty file; a null one writes nothing.
    QTest::newRow("empty file") << "other.mdb" << QByteArray("") << "qorvt";
    QTest::newRow("missing file") << "missing.mdb" << QByteArray() << "qorvt";
}

void DatabaseTest::openFailsCleanly()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, password);
    Program p;
    // Program's own connections close so the failed open is the only one on the file.
    p.db.Close();
    p.check.Close();
    const QString path = p.dir.filePath(file);
    if (!content.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Existence, digest and size are taken before the open, so an open that creates, changes or
    // grows the file fails the checks below.
    const bool existed = QFileInfo::exists(path);
    const QByteArray before = FileDigest(path);
    const qint64 size = QFileInfo(path).size();

    Connection db;
    QVERIFY(!db.Open(path, password));
    QVERIFY(!db.IsOpen());
    // A failed open leaves the connection closed with an error text, and a record set on it
    // refuses statements and counts no rows.
    QVERIFY(!db.LastError().isEmpty());
    RecordSet rows(db);
    QVERIFY(!rows.Run("select * from admin"));
    QCOMPARE(rows.RecordCount(), 0);

    QCOMPARE(QFileInfo::exists(path), existed);
    QCOMPARE(FileDigest(path), before);
    QCOMPARE(QFileInfo(path).size(), size);
    // No rollback journal is left beside the file.
    QVERIFY(!QFileInfo::exists(path + "-journal"));
    // The right key still opens the database afterwards.
    QVERIFY(db.Open(p.DatabaseFile(), "qorvt"));
}

void DatabaseTest::translation_data()
{
    QTest::addColumn<QString>("jet");
    QTest::addColumn<QString>("sqlite");
    // A plain select gains order by rowid, so rows come in the order added whichever index the
    // engine uses.
    QTest::newRow("order added") << "select * from 病种" << "select * from 病种 order by rowid";
    // An existing order by gains rowid as its last key so ties keep insertion order; the trailing
    // blank stays.
    QTest::newRow("tie by rowid") << "select * from 住址 order by 村名 " << "select * from 住址 order by 村名, rowid ";
    // After desc, rowid is added without desc, so ties still run in insertion order.
    QTest::newRow("tie after desc")
        << "select * from 病历记录 where (外加工 = '有' or 外加工 = '1') order by 门诊号 desc"
        << "select * from 病历记录 where (外加工 = '有' or 外加工 = '1') order by 门诊号 desc, rowid";
    // The rowid key goes before limit, so the limit takes rows in the full order.
    QTest::newRow("before limit") << "select 姓名 from 患者资料 order by 姓名 limit 5"
                                  << "select 姓名 from 患者资料 order by 姓名 , rowid limit 5";
    QTest::newRow("keywords in any case") << "Select * From admin Where 用户名 = 'a'"
                                          << "Select * From admin Where 用户名 = 'a' order by rowid";
    // Jet's delete * loses the star, which SQLite does not accept.
    QTest::newRow("delete star") << "delete * from 住址 where 村代码 =5" << "delete from 住址 where 村代码 =5";
    QTest::newRow("DELETE star") << "DELETE * FROM 病种" << "DELETE FROM 病种";
    QTest::newRow("delete") << "delete from 治疗措施 where ID = 3" << "delete from 治疗措施 where ID = 3";
    // A Jet day literal between hashes, blanks allowed inside, becomes a quoted day text; the
    // blanks around it stay.
    QTest::newRow("days with blanks")
        << "select * from 病历记录 where 就诊时间 between # 2014-02-06# and  # 2014-02-07#  order by 门诊号 desc"
        << "select * from 病历记录 where 就诊时间 between '2014-02-06' and  '2014-02-07'  order by 门诊号 desc, rowid";
    // Month and day are padded to two digits.
    QTest::newRow("short day") << "select * from 病历记录 where 预约时间 = #2014-2-6#"
                               << "select * from 病历记录 where 预约时间 = '2014-02-06' order by rowid";
    // A day that does not exist is left as written, and running it then fails (see
    // badStatementFailsInRun).
    QTest::newRow("not a day") << "select * from 病历记录 where 预约时间 = #2014-02-30#"
                               << "select * from 病历记录 where 预约时间 = #2014-02-30# order by rowid";
    // Jet's & becomes a call of jet_concat, whose NULL rules concatenationToleratesEmptyAndNull
    // checks.
    QTest::newRow("concatenation") << "select * from 患者资料 where 姓名&简码 like '%张%'"
                                   << "select * from 患者资料 where jet_concat(姓名, 简码) like '%张%' order by rowid";
    // A chain nests from the left, b & 'c' & d giving jet_concat(jet_concat(b, 'c'), d); an update
    // gets no order.
    QTest::newRow("concatenation chain") << "update t set a = b & 'c' & d where k = 1"
                                         << "update t set a = jet_concat(jet_concat(b, 'c'), d) where k = 1";
    QTest::newRow("qualified names") << "select * from t where t.a&t.b like 'x'"
                                     << "select * from t where jet_concat(t.a, t.b) like 'x' order by rowid";
    // Calls and bracketed expressions are taken whole as operands.
    QTest::newRow("call and brackets") << "select * from t where upper(a)&(b) = 'x'"
                                       << "select * from t where jet_concat(upper(a), (b)) = 'x' order by rowid";
    // Nothing inside a text literal, single or double quoted, is translated.
    QTest::newRow("inside literals")
        << "select * from 患者资料 where 姓名 = 'a&b #2014-01-01# delete * from x' and 电话 = \"x&y\""
        << "select * from 患者资料 where 姓名 = 'a&b #2014-01-01# delete * from x' and 电话 = \"x&y\" order by rowid";
    QTest::newRow("doubled quote") << "select * from 患者资料 where 姓名 = 'O''Brien & #2014-01-01#'"
                                   << "select * from 患者资料 where 姓名 = 'O''Brien & #2014-01-01#' order by rowid";
    // Aggregates, distinct, group by, several tables and joins get no order by.
    QTest::newRow("count") << "select count(*) from 病历记录 where 欠费 > 0"
                           << "select count(*) from 病历记录 where 欠费 > 0";
    QTest::newRow("distinct") << "select distinct 厂家 from 外加工项目" << "select distinct 厂家 from 外加工项目";
    QTest::newRow("group") << "select 厂家, count(*) from 外加工项目 group by 厂家"
                           << "select 厂家, count(*) from 外加工项目 group by 厂家";
    QTest::newRow("two tables") << "select a.姓名 from 患者资料 a, 病历记录 b where a.姓名 = b.姓名"
                                << "select a.姓名 from 患者资料 a, 病历记录 b where a.姓名 = b.姓名";
    QTest::newRow("join") << "select * from 患者资料 join 病历记录 using (姓名)"
                          << "select * from 患者资料 join 病历记录 using (姓名)";
    // Only the outer select gets the order; the subquery stays as written.
    QTest::newRow("subquery stays as it is")
        << "select * from 病历记录 where 门诊号 in (select max(门诊号) from 病历记录)"
        << "select * from 病历记录 where 门诊号 in (select max(门诊号) from 病历记录) order by rowid";
    // The order goes before a trailing semicolon.
    QTest::newRow("trailing semicolon") << "select * from 病种;" << "select * from 病种 order by rowid;";
}

void DatabaseTest::translation()
{
    QFETCH(QString, jet);
    QFETCH(QString, sqlite);
    // Only the translated SQL is compared here; the table and the rowid statement are checked by
    // the next test.
    QCOMPARE(TranslateJetSql(jet).sql, sqlite);
}

void DatabaseTest::plainSelectFindsRowidsOnly_data()
{
    QTest::addColumn<QString>("jet");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("rowidSql");
    // For a select from one plain table, rowidSql keeps its from, where and order but selects only
    // rowids; the double blank stays.
    QTest::newRow("all columns") << "select * from  患者资料 where 患者ID = 3" << "患者资料"
                                 << "select rowid from  患者资料 where 患者ID = 3 order by rowid";
    QTest::newRow("named columns") << "select 姓名, 电话 from 患者资料 order by 姓名" << "患者资料"
                                   << "select rowid from 患者资料 order by 姓名, rowid";
    // The table field drops the quotes, while the SQL keeps them.
    QTest::newRow("quoted table") << "select * from \"病种\"" << "病种" << "select rowid from \"病种\" order by rowid";
    // Counts, expressions, aliases and statements other than select give neither a table nor a
    // rowid statement.
    QTest::newRow("count") << "select count(*) from 病种" << "" << "";
    QTest::newRow("expression") << "select 姓名&简码 from 患者资料" << "" << "";
    QTest::newRow("alias") << "select 姓名 as n from 患者资料" << "" << "";
    QTest::newRow("update") << "update 病种 set 名称 = 'x'" << "" << "";
}

void DatabaseTest::plainSelectFindsRowidsOnly()
{
    QFETCH(QString, jet);
    QFETCH(QString, table);
    QFETCH(QString, rowidSql);
    const JetStatement translated = TranslateJetSql(jet);
    QCOMPARE(translated.table, table);
    QCOMPARE(translated.rowidSql, rowidSql);
}

void DatabaseTest::keyDerivedOncePerFile()
{
    Program first;
    Program second;
    // KeyDerivationsThisRun counts key derivations so far; both Programs have already created and
    // opened their files.
    const int before = KeyDerivationsThisRun();
    // Connections after the first to a file open with the key derived for it and read the file.
    for (int i = 0; i < 3; ++i) {
        Connection again;
        QVERIFY(again.Open(first.DatabaseFile(), Program::Key()));
        QCOMPARE(Value(again, "select 用户名 from admin"), QString("admin"));
    }
    const int afterFirst = KeyDerivationsThisRun();
    QVERIFY(afterFirst <= before + 1);
    // Another file has its own salt, so its own key.
    Connection other;
    QVERIFY(other.Open(second.DatabaseFile(), Program::Key()));
    QCOMPARE(Value(other, "select count(*) from admin"), QString("1"));
    // Opening the second file derives at most once more, and a further connection to it derives
    // nothing.
    QVERIFY(KeyDerivationsThisRun() <= afterFirst + 1);
    const int afterBoth = KeyDerivationsThisRun();
    Connection third;
    QVERIFY(third.Open(second.DatabaseFile(), Program::Key()));
    QCOMPARE(KeyDerivationsThisRun(), afterBoth);

    // A wrong password still fails, also after the right key is known, and leaves the right
    // key working.
    Connection wrong;
    // This password differs from the key only in the case of one letter.
    QVERIFY(!wrong.Open(first.DatabaseFile(), "qorvT"));
    QVERIFY(!wrong.IsOpen());
    Connection right;
    QVERIFY(right.Open(first.DatabaseFile(), Program::Key()));
    QCOMPARE(Value(right, "select count(*) from admin"), QString("1"));
}

void DatabaseTest::commitsOutlastPowerCut()
{
    // In DELETE journal mode a commit is whole on disk only once the journal's removal is;
    // synchronous EXTRA (3) syncs the folder after the removal. Both the connection that
    // derived the key and the one that reused it are set so.
    Program p;
    for (Connection* db : {&p.db, &p.check}) {
        QCOMPARE(Value(*db, "PRAGMA journal_mode"), QString("delete"));
        QCOMPARE(Value(*db, "PRAGMA synchronous"), QString("3"));
    }
}

void DatabaseTest::olderFileGainsMissingIndexes()
{
    Program p;
    const QString indexes = "select name from sqlite_master where type = 'index' and sql is not null order by name";
    // The index list of a fresh file, which AddMissingIndexes must restore.
    const QStringList full = p.StoredColumn(indexes);
    // A file of an older copy: the lists' indexes are missing, its rows are there.
    QVERIFY(p.Exec("drop index 病历记录_就诊时间"));
    QVERIFY(p.Exec("drop index 病历记录_复诊状态_预约时间"));
    QVERIFY(p.Exec("drop index 病历记录_外加工"));
    QVERIFY(p.Exec("insert into 病历记录 (门诊号, 就诊时间, 外加工) values (1, '2024-03-01', '有')"));
    QCOMPARE(p.StoredColumn(indexes).size(), full.size() - 3);

    // The three dropped indexes come back and the row written meanwhile stays.
    QVERIFY(AddMissingIndexes(p.db));
    QCOMPARE(p.StoredColumn(indexes), full);
    QCOMPARE(p.Stored("select 门诊号 from 病历记录 where 外加工 = '有'"), QString("1"));
    // A file that has them all is left alone.
    QVERIFY(AddMissingIndexes(p.db));
    QCOMPARE(p.StoredColumn(indexes), full);

    // When one cannot be added (its name is taken), none is, the failure is logged and the
    // file still reads.
    QVERIFY(p.Exec("drop index 病历记录_外加工"));
    QVERIFY(p.Exec("drop index 病历记录_就诊时间"));
    // A table named like a dropped index makes that index fail to be made.
    QVERIFY(p.Exec("create table 病历记录_外加工 (x)"));
    DatabaseLogCapture log;
    QVERIFY(!AddMissingIndexes(p.db));
    // Neither dropped index returns, so the additions happen all together or not at all.
    QCOMPARE(p.StoredColumn(indexes).size(), full.size() - 2);
    QVERIFY(!log.lines.isEmpty());
    // The data still reads through the connection that tried.
    QCOMPARE(Value(p.db, "select count(*) from 病历记录"), QString("1"));
}

void DatabaseTest::rowsInInsertionOrder()
{
    Program p;
    // Names go in out of alphabetic order, so an index on 姓名 would give another order.
    for (const QString& name : {"王五", "李四", "张三", "赵六"})
        QVERIFY(AddRow(p.db, "患者资料", {{"姓名", name}}));
    RecordSet rows(p.db);
    // The name index would give the rows in name order; they come in the order added.
    QVERIFY(rows.Run("select * from 患者资料 where 姓名 > ''"));
    QCOMPARE(ReadAll(rows, "姓名"), QStringList({"王五", "李四", "张三", "赵六"}));

    for (const QString& number : {"30", "10", "20"})
        QVERIFY(AddRow(p.db, "病历记录", {{"门诊号", number}}));
    QVERIFY(rows.Run("select * from 病历记录"));
    QCOMPARE(ReadAll(rows, "门诊号"), QStringList({"30", "10", "20"}));
    // After the last row is deleted, a new row still comes last.
    QVERIFY(rows.Run("delete from 病历记录 where 门诊号 = 20"));
    QVERIFY(AddRow(p.db, "病历记录", {{"门诊号", "5"}}));
    QVERIFY(rows.Run("select * from 病历记录 where 门诊号 > 0"));
    // The new visit 5 follows 30 and 10, the rows left.
    QCOMPARE(ReadAll(rows, "门诊号"), QStringList({"30", "10", "5"}));

    // Lines of one visit through the 门诊号 index.
    for (const QString& serial : {"3", "1", "2"}) {
        // Lines of visits 7 and 8 alternate, so visit 7's rows are not next to each other in the
        // table.
        QVERIFY(AddRow(p.db, "一般诊疗项目门诊登记", {{"序号", serial}, {"门诊号", "7"}}));
        QVERIFY(AddRow(p.db, "一般诊疗项目门诊登记", {{"序号", serial}, {"门诊号", "8"}}));
    }
    // 门诊号 in the line tables holds text, so it is compared with the text '7'.
    QVERIFY(rows.Run("select * from 一般诊疗项目门诊登记 where 门诊号 = '7'"));
    QCOMPARE(ReadAll(rows, "序号"), QStringList({"3", "1", "2"}));
    QVERIFY(rows.Run("delete from 一般诊疗项目门诊登记 where 门诊号 = '8'"));
    QVERIFY(AddRow(p.db, "一般诊疗项目门诊登记", {{"序号", "0"}, {"门诊号", "7"}}));
    QVERIFY(rows.Run("select * from 一般诊疗项目门诊登记"));
    // The line added after visit 8's lines were deleted still comes after 3, 1 and 2.
    QCOMPARE(ReadAll(rows, "序号"), QStringList({"3", "1", "2", "0"}));
}

void DatabaseTest::orderByKeepsInsertionOrderForTies()
{
    Program p;
    // 代码 is given 1 to 5 in this order.
    for (const QString& name : {"b", "a", "b", "a", "c"})
        QVERIFY(AddRow(p.db, "病种", {{"名称", name}}));
    RecordSet rows(p.db);
    QVERIFY(rows.Run("select * from 病种 order by 名称"));
    // Ascending by name with ties by rowid: a is 2 and 4, b is 1 and 3, c is 5.
    QCOMPARE(ReadAll(rows, "代码"), QStringList({"2", "4", "1", "3", "5"}));
    QVERIFY(rows.Run("select * from 病种 order by 名称 desc"));
    // Descending puts c first, yet ties still run by ascending rowid: 5, then 1 and 3, then 2 and
    // 4.
    QCOMPARE(ReadAll(rows, "代码"), QStringList({"5", "1", "3", "2", "4"}));
}

void DatabaseTest::keysNeverReused()
{
    Program p;
    for (const QString& name : {"甲", "乙", "丙"})
        QVERIFY(AddRow(p.db, "外加工厂家", {{"厂家全称", name}}));
    RecordSet rows(p.db);
    // The makers got 单位代码 1, 2 and 3; after 3 is deleted the next maker gets 4, not 3.
    QVERIFY(rows.Run("delete * from 外加工厂家 where 单位代码 = 3"));
    QVERIFY(AddRow(p.db, "外加工厂家", {{"厂家全称", "丁"}}));
    QVERIFY(rows.Run("delete * from 外加工厂家"));
    QVERIFY(AddRow(p.db, "外加工厂家", {{"厂家全称", "戊"}}));
    // With the table emptied, the next key still continues, at 5.
    QCOMPARE(p.StoredColumn("select 单位代码 || 厂家全称 from 外加工厂家"), QStringList{"5戊"});
    // The shipped administrator is 编号 1; the next account gets 2 even after deletions.
    QVERIFY(rows.Run("delete from admin"));
    QVERIFY(AddRow(p.db, "admin", {{"用户名", "doc"}}));
    QCOMPARE(p.Stored("select 编号 from admin"), QString("2"));
}

void DatabaseTest::lineTablesByPosition_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("readBack");
    // Money written with two decimals reads back in its shortest form; the other columns come back
    // as written.
    QTest::newRow("bill 1") << "一般诊疗项目门诊登记"
                            << QStringList({"1", "拔牙", "局麻", "颗", "50.00", "12.50", "2", "100.00", "25.00", "1001"})
                            << QStringList({"1", "拔牙", "局麻", "颗", "50", "12.5", "2", "100", "25", "1001"});
    QTest::newRow("bill 2") << "外加工项目登记"
                            << QStringList({"2", "11", "烤瓷冠", "华美义齿", "颗", "800.00", "300.00", "1", "800.00",
                                            "300.00", "1001"})
                            << QStringList({"2", "11", "烤瓷冠", "华美义齿", "颗", "800", "300", "1", "800", "300",
                                            "1001"});
}

void DatabaseTest::lineTablesByPosition()
{
    QFETCH(QString, table);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, readBack);
    Program p;
    RecordSet rows(p.db);
    QVERIFY(rows.Run("select * from " + table));
    QVERIFY(rows.AddRow());
    // Positions start at 1, so position 1 is 序号.
    for (int i = 0; i < texts.size(); ++i)
        QVERIFY2(rows.Write(i + 1, texts[i]), qPrintable(QString::number(i + 1)));
    // 利润 lies beyond the listed positions and is written by name.
    QVERIFY(rows.Write("利润", "75"));
    QVERIFY(rows.Save());

    // The visit number is text, so the text '1001' finds it.
    QVERIFY(rows.Run("select * from " + table + " where 门诊号 = '1001'"));
    QCOMPARE(rows.RecordCount(), 1);
    for (int i = 0; i < readBack.size(); ++i)
        QCOMPARE(rows.Read(i + 1), readBack[i]);
    QCOMPARE(rows.Read("门诊号"), QString("1001"));
    QCOMPARE(rows.Read("利润"), QString("75"));
    QCOMPARE(p.Stored("select 门诊号 from " + table), QString("1001"));
    // 门诊号 in the line tables stays text although it holds digits.
    QCOMPARE(p.Stored("select typeof(门诊号) from " + table), QString("text"));
}

void DatabaseTest::moneyReadBack_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("stored");   // the stored value's type
    // A whole amount is stored as an integer, another number as a real, an empty text as NULL and
    // anything else as the text itself.
    QTest::newRow("whole") << "200.00" << "200" << "integer";
    QTest::newRow("one decimal") << "12.50" << "12.5" << "real";
    QTest::newRow("empty") << "" << "" << "null";
    QTest::newRow("zero") << "0.00" << "0" << "integer";
    QTest::newRow("negative") << "-3.10" << "-3.1" << "real";
    QTest::newRow("tenth") << "0.1" << "0.1" << "real";
    QTest::newRow("million") << "1000000" << "1000000" << "integer";
    // This long decimal is stored as a real and still reads back as 0.3.
    QTest::newRow("shortest of a sum") << "0.30000000000000004" << "0.3" << "real";
    QTest::newRow("not a number") << "面议" << "面议" << "text";
    // A number that is no amount is stored as 0, never as an infinity or a 309-digit figure.
    QTest::newRow("ten thousand nines") << QString(10000, u'9') << "0" << "integer";
    // 1e308 is no amount either and is stored as 0.
    QTest::newRow("largest double") << "1e308" << "0" << "integer";
    // Sixteen digits before the point is already too large, whatever the sign.
    QTest::newRow("16 digits before the point") << "-1000000000000000" << "0" << "integer";
}

void DatabaseTest::moneyReadBack()
{
    QFETCH(QString, written);
    QFETCH(QString, read);
    QFETCH(QString, stored);
    Program p;
    // 收费标准 is the money column of 诊疗项目.
    QVERIFY(AddRow(p.db, "诊疗项目", {{"项目名称", "洁牙"}, {"收费标准", written}}));
    RecordSet rows(p.db);
    QVERIFY(rows.Run("select * from 诊疗项目"));
    QCOMPARE(rows.Read("收费标准"), read);
    // It is also column 6 by position.
    QCOMPARE(rows.Read(6), read);
    QVERIFY(rows.Run("select 收费标准 from 诊疗项目 where 项目名称 = '洁牙'"));
    QCOMPARE(rows.Read("收费标准"), read);
    // An expression before it does not shift the lookup by name.
    QVERIFY(rows.Run("select sum(收费标准) + 0, 收费标准 from 诊疗项目"));
    QCOMPARE(rows.Read("收费标准"), read);
    // typeof shows the storage class the money conversion chose.
    QCOMPARE(p.Stored("select typeof(收费标准) from 诊疗项目"), stored);
}

void DatabaseTest::arrearsComparisonSkipsEmpty()
{
    Program p;
    // Visits 1 to 7 get these arrears; the empty ones are stored as NULL.
    const QStringList arrears = {"", "0", "0.00", "12.50", "-5", "200", ""};
    for (int i = 0; i < arrears.size(); ++i)
        QVERIFY(AddRow(p.db, "病历记录", {{"门诊号", QString::number(i + 1)}, {"欠费", arrears[i]}}));
    RecordSet rows(p.db);
    // Only 12.50 (visit 4) and 200 (visit 6) are above 0: NULL compares as nothing, and 0 and -5
    // fail.
    QVERIFY(rows.Run("select * from 病历记录 where 欠费 > 0"));
    QCOMPARE(ReadAll(rows, "门诊号"), QStringList({"4", "6"}));
    QVERIFY(rows.Run("select * from 病历记录 where 门诊号 = 1"));
    QCOMPARE(rows.Read("欠费"), QString());
    // ToNumber turns the empty text of a NULL into 0.
    QCOMPARE(ToNumber(rows.Read("欠费")), 0.0);
}

void DatabaseTest::writeConvertsByKind_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");   // as SQLite quotes it
    // Date columns keep only the day, and date-time columns a full time with a blank between, a
    // bare day getting midnight; an accepted empty text stores NULL.
    QTest::newRow("date") << "就诊时间" << "2014-02-06" << true << "'2014-02-06'";
    QTest::newRow("date from a date-time") << "就诊时间" << "2014-02-06 08:05:09" << true << "'2014-02-06'";
    QTest::newRow("date empty") << "预约时间" << "" << true << "NULL";
    // A day that does not exist, or words, are refused, and the column stays NULL.
    QTest::newRow("date not a day") << "就诊时间" << "2014-02-30" << false << "NULL";
    QTest::newRow("date words") << "就诊时间" << "明天" << false << "NULL";
    QTest::newRow("date-time") << "还款时间" << "2014-02-06 08:05:09" << true << "'2014-02-06 08:05:09'";
    QTest::newRow("date-time ISO") << "还款时间" << "2014-02-06T08:05:09" << true << "'2014-02-06 08:05:09'";
    QTest::newRow("date-time of a day") << "还款时间" << "2014-02-06" << true << "'2014-02-06 00:00:00'";
    QTest::newRow("date-time empty") << "还款时间" << "" << true << "NULL";
    QTest::newRow("date-time words") << "还款时间" << "now" << false << "NULL";
    // Text columns store what was typed: an empty text as '' rather than NULL, and digits and
    // blanks unchanged.
    QTest::newRow("text empty") << "姓名" << "" << true << "''";
    QTest::newRow("text number") << "年龄" << "007" << true << "'007'";
    QTest::newRow("text blanks") << "体温" << " 37.5 " << true << "' 37.5 '";
    // 实收 stores the typed 100 as a number.
    QTest::newRow("money typed") << "实收" << "100" << true << "100";
}

void DatabaseTest::writeConvertsByKind()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    Program p;
    RecordSet rows(p.db);
    QVERIFY(rows.Run("select * from 病历记录"));
    QVERIFY(rows.AddRow());
    QVERIFY(rows.Write("门诊号", "1"));
    QCOMPARE(rows.Write(column, text), accepted);
    QVERIFY(rows.Save());
    // quote() tells NULL, text and numbers apart.
    QCOMPARE(p.Stored("select quote(" + column + ") from 病历记录"), stored);
}

void DatabaseTest::keyRefused()
{
    Program p;
    RecordSet rows(p.db);
    QVERIFY(rows.Run("select * from 患者资料"));
    QVERIFY(rows.AddRow());
    // The key is refused by name and by its position 1; after the save it reads the key SQLite
    // gave.
    QVERIFY(!rows.Write("患者ID", "7"));
    QVERIFY(!rows.Write(1, "7"));
    QVERIFY(rows.Write("姓名", "张三"));
    QVERIFY(rows.Save());
    QCOMPARE(rows.Read("患者ID"), QString("1"));

    // Whole numbers only in integer columns; an empty text is no value.
    QVERIFY(rows.Run("select * from 病历记录"));
    QVERIFY(rows.AddRow());
    QVERIFY(!rows.Write("门诊号", "12.5"));
    QVERIFY(!rows.Write("门诊号", "十二"));
    // Twenty digits lie beyond a 64-bit integer and are refused; the blanks around 12 are dropped
    // and it is stored as an integer.
    QVERIFY(!rows.Write("门诊号", "99999999999999999999"));
    QVERIFY(rows.Write("门诊号", " 12 "));
    QVERIFY(rows.Save());
    QCOMPARE(p.Stored("select quote(门诊号) from 病历记录"), QString("12"));
    QVERIFY(rows.Run("select * from 机构名称"));
    // An empty text in an integer column stores NULL.
    QVERIFY(rows.Write("id", ""));
    QVERIFY(rows.Save());
    QCOMPARE(p.Stored("select quote(id) from 机构名称"), QString("NULL"));
    // 门诊号 may not be empty: the save fails and says so.
    QVERIFY(rows.Run("select * from 病历记录"));
    QVERIFY(rows.AddRow());
    // Write accepts an empty 门诊号; the save then fails and only the first visit is stored.
    QVERIFY(rows.Write("门诊号", ""));
    QVERIFY(!rows.Save());
    QCOMPARE(p.Stored("select count(*) from 病历记录"), QString("1"));
}

void DatabaseTest::quoteStoredOnce()
{
    Program p;
    QVERIFY(AddRow(p.db, "患者资料", {{"姓名", "O'Brien"}}));
    QCOMPARE(p.Stored("select 姓名 from 患者资料"), QString("O'Brien"));
    RecordSet rows(p.db);
    // QuoteSqlText doubles the quote once, so the stored single quote is found.
    QVERIFY(rows.Run("select * from 患者资料 where 姓名 = " + QuoteSqlText("O'Brien")));
    QCOMPARE(rows.RecordCount(), 1);
    QCOMPARE(rows.Read("姓名"), QString("O'Brien"));
    QVERIFY(rows.Run("update 患者资料 set 姓名 = " + QuoteSqlText("张'三'") + " where 患者ID = 1"));
    QCOMPARE(p.Stored("select 姓名 from 患者资料"), QString("张'三'"));
    // LikePattern quotes the text the same way.
    QVERIFY(rows.Run("select * from 患者资料 where 姓名&简码 like " + LikePattern("张'")));
    QCOMPARE(rows.RecordCount(), 1);
}

void DatabaseTest::literalsReachDatabaseUnchanged_data()
{
    QTest::addColumn<QString>("text");
    // Each text carries statement syntax; it is written through a quoted update and found by =, by
    // LIKE and as bound values.
    QTest::newRow("quote") << "a'b";
    QTest::newRow("quotes") << "''";
    QTest::newRow("ampersand") << "a&b";
    QTest::newRow("ampersands") << "a & b & c";
    QTest::newRow("day") << "#2014-01-01#";
    QTest::newRow("day with blank") << "# 2014-01-01#";
    QTest::newRow("percent") << "50%";
    QTest::newRow("delete star") << "delete * from admin";
    QTest::newRow("statement") << "'; delete from admin; --";
    QTest::newRow("comment") << "x -- y";
    QTest::newRow("block comment") << "/* c */";
    QTest::newRow("semicolon") << "a;b";
    QTest::newRow("double quotes") << "\"名\"";
    QTest::newRow("brackets") << "[名]";
    QTest::newRow("order by") << "x order by rowid";
}

void DatabaseTest::literalsReachDatabaseUnchanged()
{
    QFETCH(QString, text);
    Program p;
    QVERIFY(AddRow(p.db, "患者资料", {{"姓名", "旧名"}, {"简码", "JM"}}));
    RecordSet rows(p.db);
    // The update must store the text as it is and run nothing inside it.
    QVERIFY(rows.Run("update 患者资料 set 姓名 = " + QuoteSqlText(text) + " where 患者ID = 1"));
    QCOMPARE(p.Stored("select 姓名 from 患者资料"), text);
    QVERIFY(rows.Run("select * from 患者资料 where 姓名 = " + QuoteSqlText(text)));
    QCOMPARE(rows.RecordCount(), 1);
    QCOMPARE(rows.Read("姓名"), text);
    QVERIFY(rows.Run("select * from 患者资料 where 姓名&简码 like " + LikePattern(text)));
    QCOMPARE(rows.RecordCount(), 1);
    QVERIFY(rows.Run("select * from 患者资料 where 姓名 = " + QuoteSqlText(text + "x")));
    // The same text with one more letter finds nothing.
    QCOMPARE(rows.RecordCount(), 0);
    // Bound to the statement, the text finds, counts and changes the same rows as quoted.
    QVERIFY(rows.Run("select * from 患者资料 where 姓名 = ? and 简码 = ?", {text, "JM"}));
    QCOMPARE(rows.RecordCount(), 1);
    QVERIFY(rows.Write("电话", "1") && rows.Save());
    // LikeValue gives the pattern as a value to bind, finding the same row LikePattern does.
    QVERIFY(rows.Run("select * from 患者资料 where 姓名&简码 like ?", {LikeValue(text)}));
    QCOMPARE(rows.RecordCount(), 1);
    QVERIFY(rows.Run("select count(*) from 患者资料 where 姓名 = ?", {text + "x"}));
    QCOMPARE(rows.Read(1), QString("0"));
    // Binding the text in both places changes exactly the one row, as ChangedRows reports.
    QVERIFY(rows.Run("update 患者资料 set 简码 = ? where 姓名 = ?", {text, text}));
    QCOMPARE(rows.ChangedRows(), 1);
    QCOMPARE(p.Stored("select 简码 || '|' || 电话 from 患者资料"), text + "|1");
    QVERIFY(rows.Run("delete from 患者资料 where 姓名 = " + QuoteSqlText(text)));
    QCOMPARE(p.Stored("select count(*) from 患者资料"), QString("0"));
    // The admin account remains whatever the text said.
    QCOMPARE(p.Stored("select count(*) from admin"), QString("1"));
}

void DatabaseTest::twoWordLike()
{
    Program p;
    QVERIFY(AddRow(p.db, "患者资料", {{"姓名", "张三丰"}, {"简码", "ZSF"}}));
    QVERIFY(AddRow(p.db, "患者资料", {{"姓名", "张丰"}, {"简码", "ZF"}}));
    QVERIFY(AddRow(p.db, "患者资料", {{"姓名", "丰张"}, {"简码", "FZ"}}));
    QVERIFY(AddRow(p.db, "患者资料", {{"姓名", "李三"}, {"简码", "LS"}}));
    RecordSet rows(p.db);
    // A blank matches any run, words in order: the two names with 张 before 丰 match, the reversed
    // one and the one without 丰 do not.
    QVERIFY(rows.Run("select * from 患者资料 where 姓名&简码 like " + LikePattern("张 丰")));
    QCOMPARE(ReadAll(rows, "姓名"), QStringList({"张三丰", "张丰"}));
    // LIKE ignores the case of Latin letters; the second word may lie in the initials.
    QVERIFY(rows.Run("select * from 患者资料 where 姓名&简码 like " + LikePattern("三 zs")));
    // Only the name with 三 whose initials contain ZS matches both words.
    QCOMPARE(ReadAll(rows, "姓名"), QStringList({"张三丰"}));
    QVERIFY(rows.Run("select * from 患者资料 where 姓名&简码 like " + LikePattern("")));
    // An empty text matches all four rows.
    QCOMPARE(rows.RecordCount(), 4);
    // "=" on text is exact.
    QVERIFY(rows.Run("select * from 患者资料 where 简码 = 'zf'"));
    QCOMPARE(rows.RecordCount(), 0);
}

void DatabaseTest::sameDayDateRange()
{
    Program p;
    // Two visits fall on the middle day, one on the day before and one after.
    const QStringList days = {"2014-02-05", "2014-02-06", "2014-02-06", "2014-02-07"};
    for (int i = 0; i < days.size(); ++i)
        QVERIFY(AddRow(p.db, "病历记录", {{"门诊号", QString::number(i + 1)}, {"姓名", "张三"}, {"就诊时间", days[i]}}));
    RecordSet rows(p.db);
    const QString day = FormatDate(QDate(2014, 2, 6));
    QVERIFY(rows.Run("select * from 病历记录 where 姓名&拼音简码 like " + LikePattern("") + "and 就诊时间 between # "
                     + day + "# and  # " + day + "#  order by 门诊号 desc"));
    // A range from a day to the same day holds both visits of that day, highest number first.
    QCOMPARE(ReadAll(rows, "门诊号"), QStringList({"3", "2"}));
    QVERIFY(rows.Run("select * from 病历记录 where 就诊时间 between #2014-02-05# and #" + day + "#"));
    QCOMPARE(ReadAll(rows, "门诊号"), QStringList({"1", "2", "3"}));
    // An unpadded day still finds the visit of the last day.
    QVERIFY(rows.Run("select * from 病历记录 where 就诊时间 = #2014-2-7#"));
    QCOMPARE(ReadAll(rows, "门诊号"), QStringList({"4"}));
}

void DatabaseTest::concatenationToleratesEmptyAndNull()
{
    Program p;
    QVERIFY(AddRow(p.db, "患者资料", {{"姓名", "张一"}}));                  // initials never written
    QVERIFY(AddRow(p.db, "患者资料", {{"姓名", "张二"}, {"简码", ""}}));
    QVERIFY(AddRow(p.db, "患者资料", {{"姓名", "张三"}, {"简码", "ZS"}}));
    QVERIFY(AddRow(p.db, "患者资料", {{"年龄", "30"}}));                    // neither written
    QVERIFY(AddRow(p.db, "患者资料", {{"简码", "ZW"}}));                    // no name
    RecordSet rows(p.db);
    QVERIFY(rows.Run("select * from 患者资料 where 姓名&简码 like '%张%'"));
    // jet_concat treats one NULL side as empty, so the name with NULL initials matches; the rows
    // without a name do not contain 张.
    QCOMPARE(ReadAll(rows, "姓名"), QStringList({"张一", "张二", "张三"}));
    QVERIFY(rows.Run("select * from 患者资料 where 姓名&简码 like '%Z%'"));
    // A row without a name still matches through its initials.
    QCOMPARE(ReadAll(rows, "简码"), QStringList({"ZS", "ZW"}));
    // NULL only when both sides are NULL.
    QVERIFY(rows.Run("select count(*) from 患者资料 where 姓名&简码 is null"));
    QCOMPARE(rows.Read(1), QString("1"));
    QVERIFY(rows.Run("select 姓名&简码&年龄 as 全部 from 患者资料"));
    // The row with only an age gives NULL & NULL = NULL, then NULL & 30 = 30.
    QCOMPARE(ReadAll(rows, "全部"), QStringList({"张一", "张二", "张三ZS", "30", "ZW"}));
    // Numbers join as their shortest text.
    QVERIFY(AddRow(p.db, "病历记录", {{"门诊号", "9"}, {"欠费", "12.50"}}));
    QVERIFY(rows.Run("select 门诊号&'号'&欠费 from 病历记录"));
    // 12.50 is stored as the real 12.5, so the join reads 9号12.5.
    QCOMPARE(rows.Read(1), QString("9号12.5"));
}

// A C++ whole number of any width binds as an integer (a bool, as before, as its text). What
// the file holds is as it was when such a number went in as its digits: each column's kind
// turns the value into its own form, and "= ?" finds the same rows whichever of the two is
// bound.
void DatabaseTest::wholeNumbersBindAsIntegers()
{
    Program p;
    const QStringList types{"select typeof(?)"};
    for (const QVariant& value : {QVariant(int(7)), QVariant(qint64(7)), QVariant(uint(7)), QVariant(short(7))}) {
        // ResultRows::Read prepares, binds and steps a statement on the raw handle; each
        // whole-number type must bind as an SQLite integer.
        const std::optional<ResultRows> type = ResultRows::Read(p.db.Handle(), "select typeof(?)", {value});
        QVERIFY(type);
        QCOMPARE(type->Text(0, 0), QString("integer"));
    }
    // A bool binds as its text, so typeof gives text and the value reads true.
    const std::optional<ResultRows> flag = ResultRows::Read(p.db.Handle(), "select typeof(?) || ?", {true, true});
    QVERIFY(flag);
    QCOMPARE(flag->Text(0, 0), QString("texttrue"));

    for (const QVariant& number : {QVariant(int(12)), QVariant(QString("12"))}) {
        // The same insert runs once with the int 12 and once with the text 12.
        Statement insert(p.db.Handle(),
                         "insert into 一般诊疗项目门诊登记 (门诊号, 序号, 单价, 收费项目) values (?, ?, ?, ?)");
        QVERIFY(insert.Bind({number, number, number, number}) && insert.Run());
    }
    // Both rows end alike: 门诊号 and 序号 of the line table hold text, the money column 单价 an integer,
    // and the text column the digits.
    QCOMPARE(p.StoredColumn("select typeof(门诊号) || '|' || typeof(序号) || '|' || typeof(单价) || '|' || 收费项目 "
                            "from 一般诊疗项目门诊登记"),
             (QStringList{"text|text|integer|12", "text|text|integer|12"}));
    Statement visit(p.db.Handle(), "insert into 病历记录 (门诊号, 姓名) values (?, ?)");
    // In 病历记录, 门诊号 keeps an integer while the int bound to 姓名 becomes the text 34.
    QVERIFY(visit.Bind({int(12), int(34)}) && visit.Run());
    QCOMPARE(p.Stored("select typeof(门诊号) || '|' || typeof(姓名) || '|' || 姓名 from 病历记录"),
             QString("integer|text|34"));
    for (const QVariant& number : {QVariant(int(12)), QVariant(QString("12"))}) {
        // Either binding finds both lines and the one visit.
        const std::optional<ResultRows> lines =
            ResultRows::Read(p.db.Handle(), "select count(*) from 一般诊疗项目门诊登记 where 门诊号 = ?", {number});
        QVERIFY(lines);
        QCOMPARE(lines->Text(0, 0), QString("2"));
        const std::optional<ResultRows> visits =
            ResultRows::Read(p.db.Handle(), "select count(*) from 病历记录 where 门诊号 = ?", {number});
        QVERIFY(visits);
        QCOMPARE(visits->Text(0, 0), QString("1"));
    }
}

void DatabaseTest::unsavedAddedRowDropped()
{
    Program p;
    {
        RecordSet rows(p.db);
        QVERIFY(rows.Run("select * from 外加工厂家"));
        QVERIFY(rows.AddRow());
        QVERIFY(rows.Write("厂家全称", "甲"));
        QCOMPARE(rows.Read("厂家全称"), QString("甲"));
        // Running another statement drops the row added but not saved, so Save has nothing to save
        // and the new result's first row is current.
        QVERIFY(rows.Run("select * from admin"));
        QVERIFY(!rows.Save());
        QCOMPARE(rows.Read("用户名"), QString("admin"));

        QVERIFY(rows.Run("select * from 外加工厂家"));
        QVERIFY(rows.AddRow());
        QVERIFY(rows.Write("厂家全称", "乙"));
        // Close drops the pending row as well and leaves no current row.
        rows.Close();
        QVERIFY(!rows.Save());
        QCOMPARE(rows.Read("厂家全称"), QString());

        QVERIFY(rows.Run("select * from 外加工厂家"));
        QVERIFY(rows.AddRow());
        QVERIFY(rows.Write("厂家全称", "丙"));
    }
    // The record set destroyed with a row pending saved nothing either.
    QCOMPARE(p.Stored("select count(*) from 外加工厂家"), QString("0"));
    // Adding needs a SELECT from one table.
    RecordSet rows(p.db);
    QVERIFY(!rows.AddRow());
    // A count has no table's rows to add to, and an update leaves no result.
    QVERIFY(rows.Run("select count(*) from 外加工厂家"));
    QVERIFY(!rows.AddRow());
    QVERIFY(rows.Run("update 外加工厂家 set 厂家全称 = 'x'"));
    QVERIFY(!rows.AddRow());
}

void DatabaseTest::noCurrentRowReadsEmpty()
{
    Program p;
    RecordSet rows(p.db);
    // With no statement run, every read is empty, the count is 0, and nothing moves, writes or
    // saves.
    QCOMPARE(rows.Read("用户名"), QString());
    QCOMPARE(rows.Read(1), QString());
    QCOMPARE(rows.RecordCount(), 0);
    QVERIFY(!rows.MoveNext());
    QVERIFY(!rows.Write("用户名", "x"));
    QVERIFY(!rows.Save());

    QVERIFY(rows.Run("select * from admin where 用户名 = 'nobody'"));
    QCOMPARE(rows.RecordCount(), 0);
    QCOMPARE(rows.Read("用户名"), QString());
    QVERIFY(!rows.MoveNext());
    QVERIFY(!rows.Write("用户名", "x"));
    QVERIFY(!rows.Save());

    QVERIFY(rows.Run("select * from admin"));
    QCOMPARE(rows.Read("用户名"), QString("admin"));
    QCOMPARE(rows.Read("USERNAME"), QString());
    // Positions start at 1: 0 and positions past the last column read empty, while 2 is 用户名.
    QCOMPARE(rows.Read(0), QString());
    QCOMPARE(rows.Read(5), QString());
    QCOMPARE(rows.Read(2), QString("admin"));
    // Moving past the only row leaves no current row.
    QVERIFY(!rows.MoveNext());
    QCOMPARE(rows.Read("用户名"), QString());
    QCOMPARE(rows.Read(2), QString());
    QVERIFY(!rows.Write("用户名", "x"));

    QVERIFY(rows.Run("select count(*) as n from admin where 编号 > 5"));
    QCOMPARE(rows.Read("n"), QString("0"));
    QVERIFY(!rows.MoveNext());
    // A count's one row reads until the walk moves past it.
    QCOMPARE(rows.Read("n"), QString());

    // After an UPDATE or a DELETE there is no row; a save changes nothing further.
    QVERIFY(rows.Run("update admin set 级别 = '管理员' where 编号 = 1"));
    QCOMPARE(rows.RecordCount(), 0);
    QCOMPARE(rows.Read("用户名"), QString());
    QVERIFY(!rows.Save());
    QVERIFY(rows.Run("delete from admin where 编号 = 99"));
    QVERIFY(!rows.Save());
    QCOMPARE(p.Stored("select count(*) from admin"), QString("1"));
}

void DatabaseTest::refusedStatements_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("two statements") << "select * from admin; delete from admin";
    QTest::newRow("update then delete") << "update admin set 用户名 = 'x'; delete from admin";
    QTest::newRow("delete then comment statement") << "delete from 病种 where 代码 = 1;/**/delete from admin";
    QTest::newRow("insert") << "insert into admin (用户名) values ('x')";
    QTest::newRow("drop") << "drop table admin";
    QTest::newRow("pragma") << "pragma user_version = 3";
    QTest::newRow("attach") << "attach database 'x.db' as x";
    QTest::newRow("with") << "with a as (select 1) delete from admin";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "  ;  ";
    QTest::newRow("comment only") << "-- select";
    // Run must not cut the statement at the NUL and run only its first part.
    QTest::newRow("NUL") << QString("delete from admin") + QChar(0) + "where 编号 = 99";
    QTest::newRow("NUL in literal") << QString("update admin set 用户名 = 'a") + QChar(0) + "b'";
}

void DatabaseTest::refusedStatements()
{
    QFETCH(QString, sql);
    Program p;
    RecordSet rows(p.db);
    QVERIFY(!rows.Run(sql));
    QCOMPARE(rows.RecordCount(), 0);
    // The shipped admin is still the only account.
    QCOMPARE(p.StoredColumn("select 编号 || 用户名 from admin"), QStringList{"1admin"});
    // Thirteen clinic tables and one of SQLite's own make 14, so no table was dropped or added.
    QCOMPARE(p.Stored("select count(*) from sqlite_master where type = 'table'"), QString("14"));
    QCOMPARE(p.Stored("pragma user_version"), QString("0"));
    // No attached file was made.
    QVERIFY(!QFileInfo::exists(p.dir.filePath("x.db")));
}

void DatabaseTest::badStatementFailsInRun_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("no table") << "select * from 不存在";
    QTest::newRow("no column") << "select 不存在 from admin";
    QTest::newRow("no column in where") << "select * from admin where 不存在 = 1";
    QTest::newRow("cut short") << "select * from admin where";
    QTest::newRow("bad day") << "select * from 病历记录 where 就诊时间 = #2014-02-30#";
    QTest::newRow("update no column") << "update admin set 不存在 = 1";
    QTest::newRow("count no table") << "select count(*) from 不存在";
}

void DatabaseTest::badStatementFailsInRun()
{
    QFETCH(QString, sql);
    Program p;
    RecordSet rows(p.db);
    // A run that succeeds comes first: the failed one must then leave no rows, no current row and
    // no table to add to.
    QVERIFY(rows.Run("select * from admin"));
    QVERIFY(!rows.Run(sql));
    QCOMPARE(rows.RecordCount(), 0);
    QCOMPARE(rows.Read(1), QString());
    QVERIFY(!rows.AddRow());
}

void DatabaseTest::wholeResults()
{
    Program p;
    // 门诊号 is the number of visits so far plus one, giving 1 to 4.
    for (const QString& arrears : {"12.50", "0.1", "0.2", ""})
        QVERIFY(AddRow(p.db, "病历记录", {{"门诊号", QString::number(p.Stored("select count(*) from 病历记录").toInt() + 1)},
                                         {"欠费", arrears}, {"接诊医生", "admin"}}));
    RecordSet rows(p.db);
    QVERIFY(rows.Run("select count(*) from 病历记录 where 欠费 > 0"));
    QCOMPARE(rows.RecordCount(), 1);
    // Three arrears are above 0: 12.50, 0.1 and 0.2.
    QCOMPARE(rows.Read(1), QString("3"));
    QVERIFY(rows.Run("select sum(欠费) as 合计, max(门诊号) from 病历记录"));
    // 12.5 + 0.1 + 0.2 reads as 12.8.
    QCOMPARE(rows.Read("合计"), QString("12.8"));
    // Position 2 is max(门诊号).
    QCOMPARE(rows.Read(2), QString("4"));
    QVERIFY(rows.Run("select distinct 接诊医生 from 病历记录"));
    QCOMPARE(ReadAll(rows, "接诊医生"), QStringList{"admin"});
    // A result of distinct values has no row to write to.
    QVERIFY(!rows.Write(1, "x"));
}

void DatabaseTest::walkRows()
{
    Program p;
    for (const QString& name : {"甲", "乙", "丙"})
        QVERIFY(AddRow(p.db, "住址", {{"村名", name}, {"简码", name + "码"}}));
    RecordSet rows(p.db);
    QVERIFY(rows.Run("select * from 住址"));
    QCOMPARE(rows.Read("村名"), QString("甲"));
    QCOMPARE(rows.RecordCount(), 3);
    QVERIFY(rows.MoveNext());
    // By position, column 1 reads 2 on the second row, column 2 the name and column 3 the
    // initials.
    QCOMPARE(rows.Read(1), QString("2"));
    QCOMPARE(rows.Read(2), QString("乙"));
    QCOMPARE(rows.Read(3), QString("乙码"));
    QVERIFY(rows.MoveNext());
    QCOMPARE(rows.Read("村名"), QString("丙"));
    QVERIFY(!rows.MoveNext());
    // At the end MoveNext keeps returning false and the count stays.
    QVERIFY(!rows.MoveNext());
    QCOMPARE(rows.RecordCount(), 3);

    // A row deleted after the rows were found reads empty (rows read ahead are dropped
    // when the connection changes anything).
    QVERIFY(rows.Run("select * from 住址"));
    QCOMPARE(rows.RecordCount(), 3);
    // The delete goes through the same connection, which drops the rows read ahead.
    QVERIFY(p.db.Execute("delete from 住址 where 村名 = '乙'"));
    QVERIFY(rows.MoveNext());
    QCOMPARE(rows.Read("村名"), QString());
    QVERIFY(rows.Write("村名", "丁"));
    // A write to the deleted row is accepted but its save fails; the next row is still found.
    QVERIFY(!rows.Save());
    QVERIFY(rows.MoveNext());
    QCOMPARE(rows.Read("村名"), QString("丙"));
}

void DatabaseTest::saveChangesCurrentRow()
{
    Program p;
    QVERIFY(AddRow(p.db, "患者资料", {{"姓名", "张三"}, {"电话", "1"}}));
    QVERIFY(AddRow(p.db, "患者资料", {{"姓名", "李四"}, {"电话", "2"}}));
    RecordSet rows(p.db);
    QVERIFY(rows.Run("select * from 患者资料 where 患者ID = 2"));
    // A write shows in Read at once and reaches the file only with Save.
    QVERIFY(rows.Write("电话", "13800000000"));
    QVERIFY(rows.Write("修改时间", "2014-02-06 08:05:09"));
    QCOMPARE(rows.Read("电话"), QString("13800000000"));
    QVERIFY(rows.Save());
    QCOMPARE(p.StoredColumn("select 姓名 || 电话 || ifnull(修改时间, '') from 患者资料"),
             QStringList({"张三1", "李四138000000002014-02-06 08:05:09"}));
    // A save with nothing written is a success that changes nothing.
    QVERIFY(rows.Save());

    // The permission password: read at first, written later into the same row.
    QVERIFY(rows.Run("select * from 查看密码"));
    const QString old = rows.Read("密码");
    QVERIFY(VerifyPassword("123", old));
    // The new hash replaces the stored one in place; the table keeps its one row.
    QVERIFY(rows.Write("密码", HashPassword("456")));
    QVERIFY(rows.Save());
    QCOMPARE(p.Stored("select count(*) from 查看密码"), QString("1"));
    QVERIFY(VerifyPassword("456", p.Stored("select 密码 from 查看密码")));

    // Reading by name after a save shows the stored form.
    QVERIFY(rows.Run("select * from 诊疗项目"));
    QVERIFY(rows.AddRow());
    QVERIFY(rows.Write("收费标准", "30.00"));
    QCOMPARE(rows.Read("收费标准"), QString("30.00"));
    QVERIFY(rows.Save());
    // After the save, money reads in its stored form, 30.00 as 30.
    QCOMPARE(rows.Read("收费标准"), QString("30"));

    // The row was deleted meanwhile: nothing is saved, and the result says so.
    QVERIFY(rows.Run("select * from 患者资料 where 患者ID = 1"));
    QCOMPARE(rows.Read("姓名"), QString("张三"));
    QVERIFY(p.Exec("delete from 患者资料 where 患者ID = 1"));
    QVERIFY(rows.Write("电话", "9"));
    // The other connection deleted the row, so the save fails and does not add it back.
    QVERIFY(!rows.Save());
    QCOMPARE(p.Stored("select count(*) from 患者资料"), QString("1"));

    // A failing write of the database makes the save fail.
    QVERIFY(p.Exec("create trigger refuse before update on 患者资料 begin select raise(abort, 'x'); end"));
    QVERIFY(rows.Run("select * from 患者资料"));
    QVERIFY(rows.Write("电话", "0"));
    QVERIFY(!rows.Save());
    // An insert trigger makes an added row's save fail the same way.
    QVERIFY(p.Exec("create trigger refuse_insert before insert on 外加工厂家 begin select raise(abort, 'x'); end"));
    QVERIFY(!AddRow(p.db, "外加工厂家", {{"厂家全称", "甲"}}));
}

void DatabaseTest::savedRowStaysCurrent()
{
    Program p;
    QVERIFY(AddRow(p.db, "患者资料", {{"姓名", "张三"}}));
    RecordSet rows(p.db);
    QVERIFY(rows.Run("select * from 患者资料"));
    QVERIFY(rows.AddRow());
    QVERIFY(rows.Write("姓名", "李四"));
    QVERIFY(rows.Save());
    // The saved row stays current with the key SQLite gave it, so the next write and save change
    // it rather than add another.
    QCOMPARE(rows.Read("患者ID"), QString("2"));
    QVERIFY(rows.Write("电话", "5"));
    QVERIFY(rows.Save());
    QCOMPARE(p.StoredColumn("select 患者ID || 姓名 || ifnull(电话, '') from 患者资料"), QStringList({"1张三", "2李四5"}));
    // The count includes the saved row, which is current and last.
    QCOMPARE(rows.RecordCount(), 2);
    QCOMPARE(rows.Read("姓名"), QString("李四"));
    QVERIFY(!rows.MoveNext());

    // The same after the rows were found.
    QVERIFY(rows.Run("select * from 患者资料"));
    QCOMPARE(rows.RecordCount(), 2);
    QVERIFY(rows.AddRow());
    // An added row saved with nothing written still gets the next key, 3, and joins the count.
    QVERIFY(rows.Save());
    QCOMPARE(rows.RecordCount(), 3);
    QCOMPARE(rows.Read("患者ID"), QString("3"));
}

void DatabaseTest::walkLongListInBlocks()
{
    Program p;
    QVERIFY(p.Exec("begin"));
    // 欠费 is i % 7, so every seventh visit owes 0 and 600 of the 700 owe more.
    for (int i = 1; i <= 700; ++i)
        QVERIFY(p.Exec(QString("insert into 病历记录 (门诊号, 姓名, 欠费) values (%1, '患者%1', %2)").arg(i).arg(i % 7)));
    QVERIFY(p.Exec("commit"));
    RecordSet list(p.db);
    RecordSet writer(p.db);
    QVERIFY(list.Run("select * from 病历记录 where 欠费 > 0 order by 门诊号 desc"));
    const int count = list.RecordCount();
    QCOMPARE(count, 600);
    QStringList expected;
    // The expected numbers run from 700 down, skipping multiples of 7.
    for (int i = 700; i >= 1; --i)
        if (i % 7 != 0)
            expected << QString::number(i);
    QStringList walked;
    for (int i = 0; i < count; ++i) {
        walked << list.Read("门诊号");
        // The update at index 300 changes the row at index 301, which is read after the change and
        // shows the new name.
        QCOMPARE(list.Read("姓名"), i == 301 ? QString("改名") : "患者" + walked.last());
        if (i == 300) {
            // A change through the same connection in the middle of a walk is seen.
            QVERIFY(writer.Run("update 病历记录 set 姓名 = '改名' where 门诊号 = " + expected[301]));
        }
        if (i == 301)
            break;
        list.MoveNext();
    }
    // The walk stopped after index 301: 302 rows, in order.
    QCOMPARE(walked, expected.mid(0, 302));
}

void DatabaseTest::noStatementActiveBetweenCalls()
{
    Program p;
    for (int i = 0; i < 3; ++i)
        QVERIFY(AddRow(p.db, "患者资料", {{"姓名", "张" + QString::number(i)}}));
    RecordSet list(p.db);
    RecordSet count(p.db);
    QVERIFY(list.Run("select * from 患者资料"));
    QCOMPARE(list.Read("姓名"), QString("张0"));
    QVERIFY(count.Run("select count(*) from 患者资料"));
    // sqlite3_next_stmt finds no statement, so neither record set keeps one prepared on the
    // connection between calls.
    QVERIFY(sqlite3_next_stmt(p.db.Handle(), nullptr) == nullptr);
    // Another connection writes while this one holds its results.
    sqlite3_busy_timeout(p.check.Handle(), 0);
    // With no wait allowed, the insert succeeds only if this connection holds no lock on the file.
    QVERIFY2(p.Exec("insert into 患者资料 (姓名) values ('李四')"), qPrintable(p.check.LastError()));
    QVERIFY(list.MoveNext());
    QCOMPARE(list.Read("姓名"), QString("张1"));
    RecordSet update(p.db);
    QVERIFY(update.Run("update 患者资料 set 电话 = '1'"));
    // The current row keeps what was read before the update; the next row, read after it, shows
    // the new phone.
    QCOMPARE(list.Read("电话"), QString());
    QVERIFY(list.MoveNext());
    QCOMPARE(list.Read("电话"), QString("1"));
    QVERIFY(sqlite3_next_stmt(p.db.Handle(), nullptr) == nullptr);
}

void DatabaseTest::transactions()
{
    Program p;
    // Rollback undoes both the row added through AddRow and the update run through a record set.
    QVERIFY(p.db.Begin());
    QVERIFY(AddRow(p.db, "病种", {{"名称", "龋齿"}}));
    RecordSet rows(p.db);
    QVERIFY(rows.Run("update admin set 级别 = '医生'"));
    QVERIFY(p.db.Rollback());
    QCOMPARE(p.Stored("select count(*) from 病种"), QString("0"));
    QCOMPARE(p.Stored("select 级别 from admin"), QString("管理员"));

    QVERIFY(p.db.Begin());
    QVERIFY(AddRow(p.db, "病种", {{"名称", "牙周炎"}}));
    QVERIFY(p.db.Commit());
    QCOMPARE(p.Stored("select 名称 from 病种"), QString("牙周炎"));
    // With no transaction open, Commit and Rollback both fail.
    QVERIFY(!p.db.Commit());
    QVERIFY(!p.db.Rollback());
}

void DatabaseTest::addRowAfterSelectOnLargeTableStaysFast()
{
    Program p;
    // One transaction inserts 100,000 visits from a recursive WITH; Execute takes several
    // statements, unlike Run.
    QVERIFY(p.Exec("begin; "
                   "with recursive n(x) as (select 1 union all select x + 1 from n where x < 100000) "
                   "insert into 病历记录 (门诊号, 姓名, 就诊时间, 病历记录, 初步诊断, 欠费, 拼音简码) "
                   "select x, '患者' || x, '2014-02-06', '牙痛三天，夜间加重，冷热刺激痛。', '慢性牙髓炎', x % 50, 'HZ' "
                   "from n; commit;"));
    int ticks = 0;
    // The handler runs every 1000 engine instructions, so ticks counts thousands of steps.
    sqlite3_progress_handler(p.db.Handle(), 1000, ProgressTicks, &ticks);
    QElapsedTimer timer;
    timer.start();
    RecordSet rows(p.db);
    QVERIFY(rows.Run("select * from 病历记录"));
    QVERIFY(rows.AddRow());
    QVERIFY(rows.Write("门诊号", "100001"));
    QVERIFY(rows.Write("姓名", "新患者"));
    QVERIFY(rows.Save());
    const qint64 elapsed = timer.elapsed();
    sqlite3_progress_handler(p.db.Handle(), 0, nullptr, nullptr);
    // Reading the 100,000 rows would take millions of steps of the database engine.
    QVERIFY2(ticks < 100, qPrintable(QString("%1 thousand steps").arg(ticks)));
    QVERIFY2(elapsed < 2000, qPrintable(QString("%1 ms").arg(elapsed)));
    // The saved row is in the file and the count includes it.
    QCOMPARE(p.Stored("select 姓名 from 病历记录 where 门诊号 = 100001"), QString("新患者"));
    QCOMPARE(p.Stored("select count(*) from 病历记录"), QString("100001"));

    // Finding the rows, once they are asked for, does take those steps.
    ticks = 0;
    sqlite3_progress_handler(p.db.Handle(), 1000, ProgressTicks, &ticks);
    QVERIFY(rows.Run("select * from 病历记录"));
    // RecordCount counts all 100,001 rows.
    QCOMPARE(rows.RecordCount(), 100001);
    sqlite3_progress_handler(p.db.Handle(), 0, nullptr, nullptr);
    QVERIFY2(ticks > 100, qPrintable(QString("%1 thousand steps").arg(ticks)));
    QVERIFY(rows.Run("select * from 病历记录 where 门诊号 > 99998"));
    // The last three numbers, the added 100001 coming last.
    QCOMPARE(ReadAll(rows, "门诊号"), QStringList({"99999", "100000", "100001"}));
}

void DatabaseTest::passwordHashes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("verifies");
    // Each hash is made once here and shared by the rows below.
    const QString one = HashPassword("1");
    const QString mixed = HashPassword("Abc");
    QTest::newRow("right") << one << "1" << true;
    QTest::newRow("wrong") << one << "2" << false;
    QTest::newRow("longer") << one << "11" << false;
    QTest::newRow("empty typed") << one << "" << false;
    QTest::newRow("same case") << mixed << "Abc" << true;
    QTest::newRow("other case") << mixed << "abc" << false;
    QTest::newRow("upper case") << mixed << "ABC" << false;
    QTest::newRow("Chinese") << HashPassword("口腔门诊") << "口腔门诊" << true;
    // An empty password hashes and verifies like any other.
    QTest::newRow("empty password") << HashPassword("") << "" << true;
    // An empty stored value never verifies, not even against an empty typed one.
    QTest::newRow("empty stored") << "" << "" << false;
    QTest::newRow("empty stored, typed") << "" << "1" << false;
    // A password stored as plain text does not verify.
    QTest::newRow("plain text stored") << "1" << "1" << false;
    QTest::newRow("malformed") << "$argon2id$v=19$m=8,t=1,p=1$garbage" << "1" << false;
    QTest::newRow("cut short") << one.left(one.size() - 5) << "1" << false;
    // Typing the stored hash itself does not verify.
    QTest::newRow("hash typed") << one << one << false;
}

void DatabaseTest::passwordHashes()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, verifies);
    // The typed text comes first, the stored hash second.
    QCOMPARE(VerifyPassword(typed, stored), verifies);
    // The hint labels ask the same question of a default password; the second answer is the
    // remembered one and must not differ.
    QCOMPARE(IsDefaultPassword(typed, stored), verifies);
    QCOMPARE(IsDefaultPassword(typed, stored), verifies);
}

void DatabaseTest::hashesAreSaltedAndCarryParameters()
{
    const QString first = HashPassword("123");
    const QString second = HashPassword("123");
    // Each hash carries its own salt, so one password hashes differently twice and both verify.
    QVERIFY(first != second);
    QVERIFY(VerifyPassword("123", first) && VerifyPassword("123", second));
    // SetPasswordHashLimits returns the limits in force, which are put back after one hash at the
    // interactive limits.
    const PasswordHashLimits fast = SetPasswordHashLimits(InteractivePasswordHashLimits());
    const QString real = HashPassword("123");
    SetPasswordHashLimits(fast);
    // The encoded hash names its memory, passes and lanes, so it still verifies after the smallest
    // limits are back.
    QVERIFY2(real.startsWith("$argon2id$v=19$m=65536,t=2,p=1$"), qPrintable(real));
    QVERIFY(VerifyPassword("123", real));
    QVERIFY(!VerifyPassword("124", real));
}

void DatabaseTest::failuresAreLogged_data()
{
    // What fails, and the texts its one log line must hold (the step, SQLite's message, the
    // statement or the file).
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("logged");
    QTest::newRow("wrong key") << "wrong key" << QStringList{"open", "key probe", "not a database", "门诊.mdb"};
    QTest::newRow("missing file") << "missing file" << QStringList{"open", "unable to open", "门诊_2024-03-10_0_备份.mdb"};
    QTest::newRow("statement") << "statement"
                               << QStringList{"statement", "no such table: 无此表", "select * from 无此表"};
    QTest::newRow("refused statement") << "refused statement"
                                       << QStringList{"statement", "insert into 病种"};
    QTest::newRow("executed statement") << "executed statement"
                                        << QStringList{"statement", "syntax error", "create tabel"};
    // The trigger made below refuses the insert with 拒绝; the line names the insert with the table
    // in double quotes.
    QTest::newRow("save") << "save" << QStringList{"save", "拒绝", "insert into \"病种\""};
    QTest::newRow("commit") << "commit" << QStringList{"statement", "no transaction is active", "commit"};
}

void DatabaseTest::failuresAreLogged()
{
    QFETCH(QString, failure);
    QFETCH(QStringList, logged);
    Program p;
    // Used by the save case only; the other cases never insert into 病种.
    QVERIFY(p.Exec("create trigger refuse before insert on 病种 begin select raise(abort, '拒绝'); end"));
    // The capture collects the lines logged while it lives.
    DatabaseLogCapture log;
    Connection db;
    RecordSet rows(p.db);
    // Both opens use a password holding 秘钥, which must never reach the log.
    if (failure == "wrong key")
        QVERIFY(!db.Open(p.DatabaseFile(), "秘钥-wrong"));
    else if (failure == "missing file")
        QVERIFY(!db.Open(p.dir.filePath("门诊_2024-03-10_0_备份.mdb"), "秘钥-wrong"));
    else if (failure == "statement")
        QVERIFY(!rows.Run("select * from 无此表"));
    else if (failure == "refused statement")
        QVERIFY(!rows.Run("insert into 病种 (名称) values ('x')"));
    else if (failure == "executed statement")
        QVERIFY(!p.db.Execute("create tabel x (a)"));
    else if (failure == "save")
        QVERIFY(!AddRow(p.db, "病种", {{"名称", "龋齿"}}));
    else if (failure == "commit")
        QVERIFY(!p.db.Commit());
    // One failure, one log line.
    QCOMPARE(log.lines.size(), 1);
    const QString line = log.lines.first();
    for (const QString& text : logged)
        QVERIFY2(line.contains(text), qPrintable(line));
    QVERIFY2(!line.contains("秘钥"), qPrintable(line));
}

void DatabaseTest::hashesNeverLogged()
{
    // A password hash written through a record set is bound, so a failing save names the
    // statement without the hash.
    Program p;
    QVERIFY(p.Exec("create trigger refuse before insert on admin begin select raise(abort, 'x'); end"));
    const QString hash = HashPassword("口令");
    DatabaseLogCapture log;
    // The hash is bound as a value; the trigger refuses the insert.
    QVERIFY(!AddRow(p.db, "admin", {{"用户名", "张医生"}, {"密码", hash}}));
    QCOMPARE(log.lines.size(), 1);
    QVERIFY2(!log.lines.first().contains(hash) && !log.lines.first().contains("口令"), qPrintable(log.lines.first()));
    QVERIFY(log.lines.first().contains("insert into \"admin\""));
}

void DatabaseTest::troubleOfSqliteCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("trouble");
    // TroubleOf sorts a SQLite result code, and for plain errors its message, into the categories
    // reported.
    const int busy = int(DatabaseTrouble::Busy), damaged = int(DatabaseTrouble::Damaged),
              full = int(DatabaseTrouble::DiskFull), unwritable = int(DatabaseTrouble::Unwritable),
              tooLong = int(DatabaseTrouble::TooLong), other = int(DatabaseTrouble::Other);
    const QString none;
    QTest::newRow("busy") << SQLITE_BUSY << none << busy;
    // Busy-recovery counts as busy, and so does a locked table.
    QTest::newRow("busy, another connection recovering") << SQLITE_BUSY_RECOVERY << none << busy;
    QTest::newRow("locked table") << SQLITE_LOCKED << none << busy;
    QTest::newRow("malformed") << SQLITE_CORRUPT << none << damaged;
    QTest::newRow("not a database") << SQLITE_NOTADB << none << damaged;
    // Read errors count as a damaged file, like a malformed file or one that is no database.
    QTest::newRow("read error") << SQLITE_IOERR_READ << none << damaged;
    QTest::newRow("short read") << SQLITE_IOERR_SHORT_READ << none << damaged;
    QTest::newRow("disk full") << SQLITE_FULL << none << full;
    QTest::newRow("read-only file") << SQLITE_READONLY << none << unwritable;
    QTest::newRow("read-only file with a journal to roll back") << SQLITE_READONLY_ROLLBACK << none << unwritable;
    // Newer SQLite names a folder where no journal can be made; older says it cannot open it.
    QTest::newRow("read-only folder") << (SQLITE_READONLY | (6 << 8)) << none << unwritable;
    // A journal that cannot be opened, or rights that refuse a lock, count as an unwritable file.
    QTest::newRow("journal cannot be made") << SQLITE_CANTOPEN << none << unwritable;
    QTest::newRow("lock refused by rights") << SQLITE_PERM << none << unwritable;
    // This read-only variant counts as other, not as unwritable.
    QTest::newRow("file replaced under the connection") << SQLITE_READONLY_DBMOVED << none << other;
    QTest::newRow("text too big") << SQLITE_TOOBIG << none << tooLong;
    // A plain SQLITE_ERROR is other unless its message says the LIKE pattern was too complex.
    QTest::newRow("LIKE pattern too long") << SQLITE_ERROR << "LIKE or GLOB pattern too complex" << tooLong;
    QTest::newRow("constraint") << SQLITE_CONSTRAINT_CHECK << none << other;
    QTest::newRow("trigger abort") << SQLITE_CONSTRAINT_TRIGGER << none << other;
    QTest::newRow("no such table") << SQLITE_ERROR << "no such table: 病例" << other;
}

void DatabaseTest::troubleOfSqliteCodes()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(int, trouble);
    // The trouble is compared as an int, the type of its data column.
    QCOMPARE(int(TroubleOf(code, message)), trouble);
}

// What the data layer handed to the program's notice, and the place it named last.
QList<QPair<bool, DatabaseTrouble>> noticed;
QString noticedPlace;
// The receiver given to SetDatabaseFailureNotice: it keeps whether a write failed and the trouble,
// and the last place, in the globals above.
void RecordNotice(bool writing, DatabaseTrouble trouble, const QString& place)
{
    noticed.append({writing, trouble});
    noticedPlace = place;
}

void DatabaseTest::failuresReachTheNotice()
{
    Program program;
    // Set for this test and cleared at its end, so other tests record nothing.
    SetDatabaseFailureNotice(&RecordNotice);
    using Notices = QList<QPair<bool, DatabaseTrouble>>;

    noticed.clear();
    RecordSet rows(program.db);
    QVERIFY(!rows.Run("select * from 没有此表"));
    // A failed read outside a transaction is noticed as not writing.
    QCOMPARE(noticed, (Notices{{false, DatabaseTrouble::Other}}));

    // A file that may not grow: the write says the disk is full.
    noticed.clear();
    // max_page_count is set to the page count the file has now.
    QVERIFY(program.db.Execute("PRAGMA max_page_count = " + Value(program.db, "PRAGMA page_count")));
    QVERIFY(program.db.Begin());
    bool saved = true;
    // Rows of 400 characters are added until a save fails, at most 200.
    for (int i = 0; i < 200 && saved; ++i)
        saved = AddRow(program.db, "治疗措施", {{"治疗措施", QString(400, QChar(u'补'))}});
    QVERIFY(!saved);
    // Only the failed save is noticed, as a write on a full disk.
    QCOMPARE(noticed, (Notices{{true, DatabaseTrouble::DiskFull}}));
    // SQLite may have ended the transaction itself.
    if (!sqlite3_get_autocommit(program.db.Handle()))
        QVERIFY(program.db.Rollback());

    // A failed read inside a write's transaction fails the write.
    noticed.clear();
    QVERIFY(program.db.Begin());
    QVERIFY(!rows.Run("select * from 没有此表"));
    QVERIFY(program.db.Rollback());
    // The same missing table, now inside Begin, is noticed as a failed write.
    QCOMPARE(noticed, (Notices{{true, DatabaseTrouble::Other}}));

    // A search pattern longer than the engine takes is no fault of the file.
    noticed.clear();
    QVERIFY(AddRow(program.db, "患者资料", {{"姓名", "张三"}}));
    // A pattern of 32,767 characters: Run still returns true with no rows, and the notice says
    // TooLong for a read.
    QVERIFY(rows.Run("select * from 患者资料 where 姓名 like " + LikePattern(QString(32767, QChar(u'张')))));
    QCOMPARE(rows.RecordCount(), 0);
    QCOMPARE(noticed, (Notices{{false, DatabaseTrouble::TooLong}}));

    // A statement on a connection that never opened is logged only: the open said so.
    noticed.clear();
    Connection closed;
    RecordSet none(closed);
    // A record set on a connection never opened fails without a notice.
    QVERIFY(!none.Run("select * from 治疗措施"));
    QVERIFY(noticed.isEmpty());
    SetDatabaseFailureNotice(nullptr);
}

void DatabaseTest::unwritableFileOrFolder_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("read-only file") << false;
    QTest::newRow("read-only folder, where no journal can be made") << true;
}

void DatabaseTest::unwritableFileOrFolder()
{
    QFETCH(bool, folder);
    Program program;
    // The file, or its folder when folder is set, is made unwritable, as the data rows name.
    UnwritableDatabase unwritable(program.DatabaseFile(), folder);
    REQUIRE_RIGHTS_TAKEN(unwritable);

    // The desk opens and reads the file as before; its writes are refused, naming the place.
    Connection desk;
    QVERIFY(desk.Open(program.DatabaseFile(), Program::Key()));
    QCOMPARE(Value(desk, "select count(*) from admin"), QString("1"));
    SetDatabaseFailureNotice(&RecordNotice);
    noticed.clear();
    noticedPlace.clear();
    // The save through the desk connection must fail as an unwritable write, naming the place
    // UnwritableDatabase reports.
    const bool saved = AddRow(desk, "病种", {{"名称", "龋齿"}});
    SetDatabaseFailureNotice(nullptr);
    QVERIFY(!saved);
    QCOMPARE(noticed, (QList<QPair<bool, DatabaseTrouble>>{{true, DatabaseTrouble::Unwritable}}));
    QCOMPARE(noticedPlace, unwritable.Place());
    // Nothing reached the file.
    QCOMPARE(program.Stored("select count(*) from 病种"), QString("0"));
}

void DatabaseTest::statementLiteralsMasked_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("logged");
    // Numbers become ?, texts keep their quotes around a ?, and names, quoted or not, stay.
    QTest::newRow("number") << "select * from 病历记录 where 门诊号 = 17"
                            << "select * from 病历记录 where 门诊号 = ?";
    QTest::newRow("text with a doubled quote and an amount")
        << "update 病历记录 set 欠费 = 12.5 where 姓名 = '张''三'"
        << "update 病历记录 set 欠费 = ? where 姓名 = '?'";
    QTest::newRow("quoted names stay") << "insert into \"病历记录\" (\"姓名\", [电话]) values ('王五', '13800000000')"
                                       << "insert into \"病历记录\" (\"姓名\", [电话]) values ('?', '?')";
    QTest::newRow("search pattern") << "select * from 病历记录 where (姓名 & 拼音简码) like '%王 五%'"
                                    << "select * from 病历记录 where (姓名 & 拼音简码) like '?'";
    // The digits of a day literal are masked part by part, the hashes, dashes and blank kept.
    QTest::newRow("Jet dates") << "就诊时间 between #2024-01-01# and # 2024-03-10#"
                               << "就诊时间 between #?-?-?# and # ?-?-?#";
    // A sign stays before the ?; fractions and exponents are masked whole.
    QTest::newRow("signs, fractions, exponents") << "where x > -1.5e+3 and y < .5 and z = 1E5"
                                                 << "where x > -? and y < ? and z = ?";
    // Digits within names are kept.
    QTest::newRow("digits inside names stay") << "select 编辑框1, t2 from 门诊_2024" << "select 编辑框1, t2 from 门诊_2024";
    // Unterminated text is masked to its end and given a closing quote.
    QTest::newRow("unterminated text") << "where 姓名 = '张三" << "where 姓名 = '?'";
    QTest::newRow("phone as a number") << "where 电话 = 13800000000" << "where 电话 = ?";
}

void DatabaseTest::statementLiteralsMasked()
{
    QFETCH(QString, sql);
    QFETCH(QString, logged);
    // This masked form is what the log lines show, as patientDataNeverLogged checks.
    QCOMPARE(MaskedSql(sql), logged);
}

void DatabaseTest::patientDataNeverLogged()
{
    // A repayment and a name search that fail: their lines name the statement, not the patient,
    // the amount or the visit.
    Program p;
    // This visit's name, amount and number must never reach the log.
    QVERIFY(p.Exec("insert into 病历记录 (门诊号, 姓名, 欠费) values (4711, '欧阳明远', 300)"));
    QVERIFY(p.Exec("create trigger refuse before update on 病历记录 begin select raise(abort, '拒绝'); end"));
    DatabaseLogCapture log;
    RecordSet rows(p.db);
    // The trigger refuses the update, giving one line with every literal masked.
    QVERIFY(!rows.Run("update 病历记录 set 欠费 = 128.75, 还款时间 = '2024-03-10 09:30:00' where 门诊号 = 4711"));
    // The long pattern makes the engine refuse the LIKE, giving a second line with the pattern
    // masked.
    QVERIFY(rows.Run("select * from 病历记录 where 姓名 like " + LikePattern("欧阳明远" + QString(30000, QChar(u'远')))));
    QCOMPARE(rows.RecordCount(), 0);
    // Exactly two lines: the refused update and the refused pattern.
    QCOMPARE(log.lines.size(), 2);
    QVERIFY2(log.lines[0].contains("拒绝") && log.lines[0].contains("update 病历记录 set 欠费 = ?, 还款时间 = '?' where 门诊号 = ?"),
             qPrintable(log.lines[0]));
    QVERIFY2(log.lines[1].contains("LIKE or GLOB pattern too complex") && log.lines[1].contains("like '?'"),
             qPrintable(log.lines[1].left(300)));
    // No line carries the name, the new amount, the visit number or the day.
    for (const QString& line : log.lines)
        for (const QString& secret : {"欧阳明远", "128.75", "4711", "2024-03-10"})
            QVERIFY2(!line.contains(secret), qPrintable(line.left(300)));
}

QTEST_GUILESS_MAIN(DatabaseTest)
#include "tst_database.moc"
