// Long lists: a grid showing the rows of a record list model over a large real file: the texts,
// the cursor and its key, hidden columns, block alignment, a new search over an old one, one
// read of the file per search whatever other desks save meanwhile, and a failed read.
#include <QtTest>

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/DatabaseLog.h"
#include "db/RecordListModel.h"
#include "db/RecordSet.h"
#include "support/TestSupport.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/KeyedList.h"

#include <sqlite3.h>

namespace {

constexpr int Visits = 3000;

// Visit i: 门诊号 i, name 病人i, a day of 2020, arrears i/4 on every third visit, a profit of
// (i mod 5) - 2 (a loss, nothing or a gain).
void AddVisits(TestProgram& program)
{
    QVERIFY(program.Exec(QString("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                 "insert into 病历记录 (门诊号, 姓名, 就诊时间, 欠费, 利润) "
                                 "select i, '病人' || i, date('2020-01-01', '+' || (i % 365) || ' days'), "
                                 "case when i % 3 = 0 then i / 4.0 else 0 end, (i % 5) - 2 from n")
                             .arg(Visits)));
}

const QList<ListColumn> Columns{{QString(), CellForm::SerialDown}, {"就诊时间", CellForm::Day}, {"姓名"},
                                {"欠费", CellForm::PositiveMoney, true}, {"利润", CellForm::NonZeroMoney, true},
                                {"门诊号"}};

// The totals of the fixture: arrears i/4 of every third visit, profits (i mod 5) - 2 that are
// not zero.
QString ArrearsTotal()
{
    double total = 0;
    for (int i = 3; i <= Visits; i += 3)
        total += i / 4.0;
    return NumberText(total);
}
QString ProfitTotal()
{
    int total = 0;
    for (int i = 1; i <= Visits; ++i)
        total += i % 5 - 2;
    return QString::number(total);
}

// A list of every visit, the newest first, below a heading row, with the key column hidden.
struct VisitList {
    TestProgram program;
    Connection db;
    RecordListModel rows{db};
    Grid grid;

    VisitList()
    {
        AddVisits(program);
        OpenProgramDatabase(db);
        grid.resize(400, 300);
        WriteListHeadings(&grid, {{"序号", 40}, {"就诊时间", 80}, {"姓名", 70}, {"欠费", 60}, {"盈利", 60}, {"门诊号", 0}},
                          1);
        grid.show();
    }
    void ShowAll() { ShowSearch("select * from 病历记录 order by 门诊号 desc"); }
    void ShowSearch(const QString& sql)
    {
        rows.Show(sql, Columns);
        grid.ShowRows(&rows, 1);
    }
};

}  // namespace

class ListsTest : public QObject {
    Q_OBJECT
private slots:
    void cellsOfALargeList_data();
    void cellsOfALargeList();
    void cursorHiddenColumnsAndAlignment();
    void aNewSearchReplacesTheRows();
    void longListReadInSlicesStaysAsFound();
    void writeOfThisProgramLetsTheReadFinish();
    void failedReadIsReported();
};

void ListsTest::cellsOfALargeList_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("cells");
    // Grid row r shows visit Visits - r + 1; rows far apart lie in different read blocks.
    QTest::newRow("headings") << 0 << QStringList{"序号", "就诊时间", "姓名", "欠费", "盈利", "门诊号"};
    QTest::newRow("newest: arrears, a loss") << 1 << QStringList{"3000", "2020-03-21", "病人3000", "750.00", "-2.00", "3000"};
    QTest::newRow("no arrears, a gain") << 2 << QStringList{"2999", "2020-03-20", "病人2999", "", "2.00", "2999"};
    QTest::newRow("arrears, no profit") << 4 << QStringList{"2997", "2020-03-18", "病人2997", "749.25", "", "2997"};
    QTest::newRow("middle, a later block") << 1500 << QStringList{"1501", "2020-02-11", "病人1501", "", "-1.00", "1501"};
    QTest::newRow("oldest") << 3000 << QStringList{"1", "2020-01-02", "病人1", "", "-1.00", "1"};
    QTest::newRow("below the list") << 3001 << QStringList{"", "", "", "", "", ""};
}

void ListsTest::cellsOfALargeList()
{
    QFETCH(int, row);
    QFETCH(QStringList, cells);
    VisitList list;
    list.ShowAll();
    QCOMPARE(list.grid.RowCount(), Visits + 1);
    QStringList shown;
    for (int c = 0; c < cells.size(); ++c)
        shown << list.grid.CellText(row, c);
    QCOMPARE(shown, cells);
}

void ListsTest::cursorHiddenColumnsAndAlignment()
{
    VisitList list;
    list.ShowAll();
    const int last = list.grid.RowCount() - 1;
    list.grid.SetBlockAlignment(1, 0, last, 1, Qt::AlignCenter);
    list.grid.SetBlockAlignment(1, 2, last, 2, Qt::AlignLeft);

    // The hidden key column is never shown, yet its cells are exact.
    QCOMPARE(list.grid.ColumnWidth(5), 0);
    QVERIFY(list.grid.isColumnHidden(5));
    list.grid.SetCursor(2500, 0);
    QCOMPARE(list.grid.CursorRow(), 2500);
    QCOMPARE(list.grid.CellText(list.grid.CursorRow(), 5), QString("501"));

    // A user's click on a row far down reports that row.
    QSignalSpy cursor(&list.grid, &Grid::CursorChanged);
    list.grid.scrollToBottom();
    ClickCell(&list.grid, last, 2);
    QCOMPARE(cursor.count(), 1);
    QCOMPARE(cursor.at(0).at(0).toInt(), last);
    QCOMPARE(list.grid.CellText(last, 5), QString("1"));

    QCOMPARE(list.grid.CellAlignment(last, 0) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(list.grid.CellAlignment(1234, 1) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(list.grid.CellAlignment(1234, 2) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(list.grid.CellAlignment(1234, 3), Qt::Alignment());
    // The lines' blocks stop at the heading row, whose own block centres columns 0 and 1 only.
    QCOMPARE(list.grid.CellAlignment(0, 2), Qt::Alignment());
}

void ListsTest::aNewSearchReplacesTheRows()
{
    VisitList list;
    list.ShowAll();
    const int last = list.grid.RowCount() - 1;
    list.grid.SetBlockAlignment(1, 0, last, 0, Qt::AlignCenter);
    list.grid.SetCursor(2000, 0);

    // A narrower search: fewer rows, the headings stay, no row of the old list lingers.
    list.ShowSearch("select * from 病历记录 where 就诊时间 between #2020-01-02# and #2020-01-03# order by 门诊号 desc");
    QStringList keys;
    for (int r = 1; r < list.grid.RowCount(); ++r)
        keys << list.grid.CellText(r, 5);
    QCOMPARE(keys, QStringList({"2922", "2921", "2557", "2556", "2192", "2191", "1827", "1826", "1462", "1461",
                                "1097", "1096", "732", "731", "367", "366", "2", "1"}));
    QCOMPARE(list.grid.CellText(0, 5), QString("门诊号"));
    QCOMPARE(list.grid.CellText(1, 0), QString("18"));
    QCOMPARE(list.grid.CellText(19, 0), QString());
    // Alignment set over the old rows stays only on rows that still exist.
    QCOMPARE(list.grid.CellAlignment(18, 0) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    list.grid.SetRowCount(40);
    QCOMPARE(list.grid.CellAlignment(30, 0), Qt::Alignment());
    QVERIFY(list.grid.CursorRow() < 19);
}

// A list longer than its first read goes on reading from the event loop, in the same read of
// the file: another desk that saves meanwhile waits for that read only, and the list shows
// the file as the search found it, row by row, with totals that agree.
void ListsTest::longListReadInSlicesStaysAsFound()
{
    VisitList list;
    list.ShowAll();
    QVERIFY(list.rows.Reading());
    QVERIFY(InReadTransaction(list.db.Handle()));
    QCOMPARE(list.grid.RowCount(), Visits + 1);

    OtherDeskSave save(list.program.DatabasePath(),
                       {"update 病历记录 set 姓名 = '改名', 欠费 = 99999 where 门诊号 = 10",
                        "delete from 病历记录 where 门诊号 = 20",
                        "delete from 病历记录 where 门诊号 = 2999",
                        "insert into 病历记录 (门诊号, 姓名) values (5000, '新来的')"});
    // Rows far below the first read are read at once when asked for, in the same read.
    QCOMPARE(list.grid.CellText(Visits - 19, 2), QString("病人20"));
    QVERIFY(save.Saved());
    QVERIFY(!list.rows.Reading());
    QVERIFY(!InReadTransaction(list.db.Handle()));
    QCOMPARE(list.program.Value("select count(*) from 病历记录 where 门诊号 in (20, 2999)"), QString("0"));

    QCOMPARE(list.grid.RowCount(), Visits + 1);
    QCOMPARE(list.grid.CellText(1, 5), QString("3000"));
    QCOMPARE(list.grid.CellText(2, 2), QString("病人2999"));
    QCOMPARE(list.grid.CellText(Visits - 9, 2), QString("病人10"));
    QCOMPARE(list.grid.CellText(Visits - 19, 5), QString("20"));
    QCOMPARE(list.grid.CellText(Visits, 0), QString("1"));
    QCOMPARE(list.rows.Total(3), ArrearsTotal());
    QCOMPARE(list.rows.Total(4), ProfitTotal());
}

void ListsTest::writeOfThisProgramLetsTheReadFinish()
{
    VisitList list;
    list.ShowAll();
    QVERIFY(list.rows.Reading());
    bool done = false;
    list.rows.WhenRead([&done] { done = true; });

    // A save of another window of this program finishes the list first, instead of waiting
    // for a read that cannot go on while it waits.
    Connection other;
    QVERIFY(OpenProgramDatabase(other));
    RecordSet visits(other);
    QVERIFY(visits.Run("update 病历记录 set 姓名 = '改名' where 门诊号 = 1"));
    QCOMPARE(visits.ChangedRows(), 1);
    QVERIFY(done);
    QVERIFY(!list.rows.Reading());
    QCOMPARE(list.grid.CellText(Visits, 2), QString("病人1"));

    // A new search drops the read of the last one and ends its transaction.
    list.ShowAll();
    QVERIFY(list.rows.Reading());
    bool oldDone = false;
    list.rows.WhenRead([&oldDone] { oldDone = true; });
    list.ShowSearch("select * from 病历记录 where 门诊号 < 3 order by 门诊号 desc");
    QVERIFY(!oldDone);
    QVERIFY(!list.rows.Reading());
    QVERIFY(sqlite3_get_autocommit(list.db.Handle()));
    QCOMPARE(list.grid.CellText(2, 2), QString("改名"));
    QCOMPARE(list.rows.Total(3), QString());
    QCOMPARE(list.rows.Total(4), QString("-1"));

    // A list that goes (its window closed) in the middle of its read ends the read.
    {
        RecordListModel closing(list.db);
        closing.Show("select * from 病历记录 order by 门诊号 desc", Columns);
        QVERIFY(closing.Reading());
        QVERIFY(ListsStillReading());
    }
    QVERIFY(!ListsStillReading());
    QVERIFY(sqlite3_get_autocommit(list.db.Handle()));
}

// The failures the data layer reported, as the program's notice would get them.
QList<QPair<bool, DatabaseTrouble>> reportedFailures;
void RecordFailure(bool writing, DatabaseTrouble trouble, const QString&)
{
    reportedFailures.append({writing, trouble});
}

void ListsTest::failedReadIsReported()
{
    VisitList list;
    SetDatabaseFailureNotice(&RecordFailure);
    reportedFailures.clear();
    list.ShowSearch("select * from 病历记录 where 没有此列 = 1");
    QCOMPARE(reportedFailures, (QList<QPair<bool, DatabaseTrouble>>{{false, DatabaseTrouble::Other}}));
    QCOMPARE(list.rows.rowCount(), 0);
    QCOMPARE(list.grid.RowCount(), 1);

    // The file goes bad under a long read (a failing disk): the failure is reported once as a
    // read, the read ends, and the rows read before it keep their cells.
    list.ShowAll();
    QVERIFY(list.rows.Reading());
    QCOMPARE(list.grid.CellText(1, 2), QString("病人3000"));
    const QString path = list.program.DatabasePath();
    for (qint64 page = 2; DamageDatabasePage(path, page); ++page) {
    }
    reportedFailures.clear();
    list.rows.FinishReading();
    QVERIFY(!list.rows.Reading());
    QCOMPARE(reportedFailures, (QList<QPair<bool, DatabaseTrouble>>{{false, DatabaseTrouble::Damaged}}));
    QVERIFY(!InReadTransaction(list.db.Handle()));
    QVERIFY(sqlite3_get_autocommit(list.db.Handle()));
    QCOMPARE(list.grid.CellText(1, 2), QString("病人3000"));
    QCOMPARE(list.grid.CellText(Visits, 2), QString());
    QCOMPARE(list.grid.CellText(Visits, 2), QString());
    QCOMPARE(reportedFailures.size(), 1);
    WatchDatabaseFailures();
}

QTEST_MAIN(ListsTest)
#include "tst_lists.moc"
