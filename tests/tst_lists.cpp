// Long lists: a grid showing the rows of a record list model over a large real file: the texts,
// the cursor and its key, hidden columns, block alignment, a new search over an old one, one
// read of the file per search whatever other desks save meanwhile, a read that lasts no longer
// than the engine's pass through its statement, and a failed or a busy read.
#include <QtTest>

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/models/BillTotals.h"
#include "db/engine/DatabaseLog.h"
#include "db/models/RecordListModel.h"
#include "db/engine/RecordSet.h"
#include "support/TestSupport.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/KeyedList.h"

#include <QApplication>
#include <QElapsedTimer>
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
    ClinicDatabase db;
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
    ~VisitList() { TestReadGate().Reset(); }
    void ShowAll() { ShowSearch("select * from 病历记录 order by 门诊号 desc"); }
    // Every visit, the newest first, through the test's gate: the read pauses or fails at a
    // visit of the test's choosing.
    void ShowGated() { ShowSearch("select * from 病历记录 where test_gate(门诊号) order by 门诊号 desc"); }
    bool ShowSearch(const QString& sql)
    {
        const bool shown = rows.Show(sql, Columns);
        grid.FollowRows(&rows, 1);
        return shown;
    }
    // Lets the rest of the rows come in through the event loop.
    bool ReadRest() { return QTest::qWaitFor([this] { return !rows.Reading(); }, 10000); }
};

// The read of the gated list pauses for a while at 门诊号 1500, row 1501: past its first rows.
void PauseGatedRead(int ms = 300)
{
    TestReadGate().pauseMs = ms;
    TestReadGate().pauseAt = 1500;
}

}  // namespace

class ListsTest : public QObject {
    Q_OBJECT
private slots:
    void cellsOfALargeList_data();
    void cellsOfALargeList();
    void cellsShowStoredValuesAsTheWindowsReadThem_data();
    void cellsShowStoredValuesAsTheWindowsReadThem();
    void firstRowsAtOnceTheRestThroughTheEventLoop();
    void cursorHiddenColumnsAndAlignment();
    void aNewSearchReplacesTheRows();
    void readEndsWithTheEngineNotWithTheWindow();
    void writeOfThisProgramWaitsForTheReadAlone();
    void listReadInsideATransactionReadsWithIt();
    void failedReadIsReported();
    void busyFileIsReportedAsBusy();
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
    QVERIFY(list.ReadRest());
    QCOMPARE(list.grid.RowCount(), Visits + 1);
    QStringList shown;
    for (int c = 0; c < cells.size(); ++c)
        shown << list.grid.CellText(row, c);
    QCOMPARE(shown, cells);
    QCOMPARE(list.rows.Total(3), ArrearsTotal());
    QCOMPARE(list.rows.Total(4), ProfitTotal());
}

void ListsTest::cellsShowStoredValuesAsTheWindowsReadThem_data()
{
    QTest::addColumn<QString>("name");     // SQL values stored as 姓名, 就诊时间 and 欠费
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("amount");
    QTest::newRow("texts") << "'张三'" << "'2020-03-21'" << "'12.5'";
    QTest::newRow("numbers") << "42" << "'2020-03-21 08:05:09'" << "0.30000000000000004";
    QTest::newRow("a decimal as a name") << "12.5" << "20200321" << "7";
    QTest::newRow("nothing") << "null" << "null" << "null";
    QTest::newRow("byte order mark") << "cast(x'EFBBBFE5BCA0E4B889' as text)" << "'0999-01-01'" << "'abc'";
    QTest::newRow("bytes that are no UTF-8") << "cast(x'E5BC41FF' as text)" << "'2014-02-30'" << "' 3 '";
    QTest::newRow("outside the basic plane") << "'🦷牙'" << "'下周三'" << "1e16";
    QTest::newRow("blob") << "x'E5BCA0'" << "'2020-03-21T08:05:09'" << "-5";
}

// A list shows a stored value, and adds it to its totals, as the windows read it from its
// text (ValueText): a list's own reading of the engine's values changes nothing.
void ListsTest::cellsShowStoredValuesAsTheWindowsReadThem()
{
    QFETCH(QString, name);
    QFETCH(QString, day);
    QFETCH(QString, amount);
    TestProgram program;
    QVERIFY(program.Exec(QString("insert into 病历记录 (门诊号, 姓名, 就诊时间, 欠费, 利润) values (1, %1, %2, %3, %3)")
                             .arg(name, day, amount)));
    ClinicDatabase db;
    QVERIFY(OpenProgramDatabase(db));
    RecordSet visit(db.Engine());
    QVERIFY(visit.Run("select * from 病历记录"));
    const QString storedName = visit.Read("姓名");
    const QString storedDay = visit.Read("就诊时间");
    const double number = ToNumber(visit.Read("欠费"));
    RecordListModel rows(db);
    QVERIFY(rows.Show("select * from 病历记录", Columns));
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.Text(0, 2), storedName);
    QCOMPARE(rows.Text(0, 1), FormatDate(ParseDateText(storedDay)));
    QCOMPARE(rows.Text(0, 3), number > NothingAmount ? Money2(number) : QString());
    QCOMPARE(rows.Text(0, 4), std::fabs(number) > NothingAmount ? Money2(number) : QString());
    QCOMPARE(rows.Total(3), number > NothingAmount ? NumberText(number) : QString());
    QCOMPARE(rows.Total(4), std::fabs(number) > NothingAmount ? NumberText(number) : QString());
}

// Show returns with the first rows (a screen and more); the rest come in while the event loop
// runs, and the grid grows with them. The serials count down from the count, known once the
// last row is in; WhenRead's call comes then, from the event loop.
void ListsTest::firstRowsAtOnceTheRestThroughTheEventLoop()
{
    VisitList list;
    PauseGatedRead();
    QVERIFY(list.ShowSearch("select * from 病历记录 where test_gate(门诊号) order by 门诊号 desc"));
    QVERIFY(list.rows.Reading());
    QVERIFY(ListsStillReading());
    const int first = list.grid.RowCount() - 1;
    QVERIFY2(first >= 1024 && first < 1501, qPrintable(QString::number(first)));
    QCOMPARE(list.grid.CellText(1, 2), QString("病人3000"));
    QCOMPARE(list.grid.CellText(first, 5), QString::number(Visits - first + 1));
    QCOMPARE(list.grid.CellText(1, 0), QString());
    QCOMPARE(list.grid.CellText(first + 1, 2), QString());
    int done = 0;
    list.rows.WhenRead([&] { ++done; });
    QCOMPARE(done, 0);

    QVERIFY(list.ReadRest());
    QCOMPARE(done, 1);
    QVERIFY(!ListsStillReading());
    QCOMPARE(list.grid.RowCount(), Visits + 1);
    QCOMPARE(list.grid.CellText(1, 0), QString("3000"));
    QCOMPARE(list.grid.CellText(Visits, 0), QString("1"));
    QCOMPARE(list.grid.CellText(Visits, 2), QString("病人1"));
    QCOMPARE(list.rows.Total(3), ArrearsTotal());
    QCOMPARE(list.rows.Total(4), ProfitTotal());

    // A short list is read whole before Show returns: WhenRead runs at once.
    QVERIFY(list.ShowSearch("select * from 病历记录 where 门诊号 <= 3 order by 门诊号 desc"));
    QVERIFY(!list.rows.Reading());
    QCOMPARE(list.grid.RowCount(), 4);
    QCOMPARE(list.grid.CellText(1, 0), QString("3"));
    list.rows.WhenRead([&] { ++done; });
    QCOMPARE(done, 2);
}

void ListsTest::cursorHiddenColumnsAndAlignment()
{
    VisitList list;
    PauseGatedRead(100);
    list.ShowGated();
    QVERIFY(list.rows.Reading());
    // Set over the first rows, the alignment goes down with the rows that come in after.
    list.grid.SetBlockAlignment(1, 0, list.grid.RowCount() - 1, 1, Qt::AlignCenter);
    list.grid.SetBlockAlignment(1, 2, list.grid.RowCount() - 1, 2, Qt::AlignLeft);
    QVERIFY(list.ReadRest());
    const int last = list.grid.RowCount() - 1;
    QCOMPARE(last, Visits);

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
    QCOMPARE(list.grid.CellAlignment(2345, 1) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(list.grid.CellAlignment(2345, 2) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(list.grid.CellAlignment(2345, 3), Qt::Alignment());
    // The lines' blocks stop at the heading row, whose own block centres columns 0 and 1 only.
    QCOMPARE(list.grid.CellAlignment(0, 2), Qt::Alignment());
}

void ListsTest::aNewSearchReplacesTheRows()
{
    VisitList list;
    list.ShowAll();
    QVERIFY(list.ReadRest());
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
    // Alignment set over the old rows goes with them; the window sets its own anew.
    QCOMPARE(list.grid.CellAlignment(18, 0), Qt::Alignment());
    list.grid.SetRowCount(40);
    QCOMPARE(list.grid.CellAlignment(30, 0), Qt::Alignment());
    QVERIFY(list.grid.CursorRow() < 19);
}

// The read of a search ends the moment the engine has stepped past its last row, on the list's
// own thread, whether or not this program's thread takes the rows: another desk's save waits
// for that read alone, never for the window. The list shows the file as its search found it,
// row by row, with totals that agree.
void ListsTest::readEndsWithTheEngineNotWithTheWindow()
{
    VisitList list;
    PauseGatedRead();
    list.ShowGated();
    QVERIFY(list.rows.Reading());

    OtherDeskSave save(list.program.DatabasePath(),
                       {"update 病历记录 set 姓名 = '改名', 欠费 = 99999 where 门诊号 = 10",
                        "delete from 病历记录 where 门诊号 = 20",
                        "delete from 病历记录 where 门诊号 = 2999",
                        "insert into 病历记录 (门诊号, 姓名) values (5000, '新来的')"});
    // No event of this program runs meanwhile.
    QVERIFY(save.SavedWithoutEvents(TestBusyWaitMs - 100));
    QVERIFY(list.rows.Reading());
    QCOMPARE(list.program.Value("select count(*) from 病历记录 where 门诊号 in (20, 2999)"), QString("0"));

    QVERIFY(list.ReadRest());
    QCOMPARE(list.grid.RowCount(), Visits + 1);
    QCOMPARE(list.grid.CellText(1, 5), QString("3000"));
    QCOMPARE(list.grid.CellText(2, 2), QString("病人2999"));
    QCOMPARE(list.grid.CellText(Visits - 9, 2), QString("病人10"));
    QCOMPARE(list.grid.CellText(Visits - 19, 5), QString("20"));
    QCOMPARE(list.grid.CellText(Visits, 0), QString("1"));
    QCOMPARE(list.rows.Total(3), ArrearsTotal());
    QCOMPARE(list.rows.Total(4), ProfitTotal());

    // The next search finds what the desk saved.
    list.ShowAll();
    QVERIFY(list.ReadRest());
    QCOMPARE(list.grid.RowCount(), Visits - 1 + 1);
    QCOMPARE(list.grid.CellText(1, 2), QString("新来的"));
}

// A write of another window of this program waits for the list's read alone (it ends on the
// list's own thread) and runs no code of the list's window: WhenRead's call comes later, from
// the event loop.
void ListsTest::writeOfThisProgramWaitsForTheReadAlone()
{
    VisitList list;
    PauseGatedRead();
    list.ShowGated();
    QVERIFY(list.rows.Reading());
    bool done = false;
    list.rows.WhenRead([&done] { done = true; });

    ClinicDatabase other;
    QVERIFY(OpenProgramDatabase(other));
    RecordSet visits(other.Engine());
    QVERIFY(visits.Run("update 病历记录 set 姓名 = '改名' where 门诊号 = 1"));
    QCOMPARE(visits.ChangedRows(), 1);
    QVERIFY(!done);
    QVERIFY(list.ReadRest());
    QVERIFY(done);
    QCOMPARE(list.grid.CellText(Visits, 2), QString("病人1"));

    // A new search drops the read of the last one.
    list.ShowGated();
    QVERIFY(list.rows.Reading());
    bool oldDone = false;
    list.rows.WhenRead([&oldDone] { oldDone = true; });
    list.ShowSearch("select * from 病历记录 where 门诊号 < 3 order by 门诊号 desc");
    QVERIFY(!oldDone);
    QVERIFY(!list.rows.Reading());
    QCOMPARE(list.grid.CellText(2, 2), QString("改名"));
    QCOMPARE(list.rows.Total(3), QString());
    QCOMPARE(list.rows.Total(4), QString("-1"));

    // A list that goes (its window closed) in the middle of its read ends the read: a write
    // right after it need not wait.
    {
        RecordListModel closing(list.db);
        closing.Show("select * from 病历记录 where test_gate(门诊号) order by 门诊号 desc", Columns);
        QVERIFY(closing.Reading());
        QVERIFY(ListsStillReading());
    }
    QVERIFY(!ListsStillReading());
    const int limit = SetBusyWaitLimit(0);
    QVERIFY(visits.Run("update 病历记录 set 姓名 = '又改名' where 门诊号 = 1"));
    SetBusyWaitLimit(limit);
}

// Inside a transaction of the list's connection the rows are read through it, whole: they
// include what the transaction wrote.
void ListsTest::listReadInsideATransactionReadsWithIt()
{
    VisitList list;
    QVERIFY(list.db.Engine().Begin());
    QVERIFY(list.db.Engine().Execute("update 病历记录 set 姓名 = '未提交' where 门诊号 = 3000"));
    QVERIFY(list.ShowSearch("select * from 病历记录 order by 门诊号 desc"));
    QVERIFY(!list.rows.Reading());
    QCOMPARE(list.grid.RowCount(), Visits + 1);
    QCOMPARE(list.grid.CellText(1, 2), QString("未提交"));
    QCOMPARE(list.grid.CellText(1, 0), QString("3000"));
    QVERIFY(list.db.Engine().Rollback());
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
    QVERIFY(!list.ShowSearch("select * from 病历记录 where 没有此列 = 1"));
    QCOMPARE(reportedFailures, (QList<QPair<bool, DatabaseTrouble>>{{false, DatabaseTrouble::Other}}));
    QCOMPARE(list.rows.rowCount(), 0);
    QCOMPARE(list.grid.RowCount(), 1);

    // A page that cannot be read before the first rows are: no rows rather than some.
    reportedFailures.clear();
    TestReadGate().failAt = 2500;
    QVERIFY(!list.ShowSearch("select * from 病历记录 where test_gate(门诊号) order by 门诊号 desc"));
    QCOMPARE(reportedFailures, (QList<QPair<bool, DatabaseTrouble>>{{false, DatabaseTrouble::Damaged}}));
    QCOMPARE(list.grid.RowCount(), 1);
    QVERIFY(!list.rows.Reading());

    // A page that cannot be read further down (a failing disk): the failure is reported once
    // as a read, the read ends, and the rows listed before it keep their cells.
    reportedFailures.clear();
    TestReadGate().failAt = 1000;
    QVERIFY(list.ShowSearch("select * from 病历记录 where test_gate(门诊号) order by 门诊号 desc"));
    QCOMPARE(list.grid.CellText(1, 2), QString("病人3000"));
    list.rows.FinishReading();
    QVERIFY(!list.rows.Reading());
    QCOMPARE(reportedFailures, (QList<QPair<bool, DatabaseTrouble>>{{false, DatabaseTrouble::Damaged}}));
    QCOMPARE(list.grid.RowCount(), 2000 + 1);
    QCOMPARE(list.grid.CellText(2000, 2), QString("病人1001"));
    QCOMPARE(list.grid.CellText(2000, 0), QString("1"));
    QCOMPARE(list.grid.CellText(2001, 2), QString());
    // The file is not held: another desk saves at once.
    OtherDeskSave save(list.program.DatabasePath(), {"update 病历记录 set 姓名 = '改名' where 门诊号 = 1"});
    QVERIFY(save.Saved());
    QCOMPARE(reportedFailures.size(), 1);
    WatchDatabaseFailures();
}

// Another program that holds the file a while: the search waits for it, the wait cursor shows
// meanwhile, and it lists its rows. One that holds it longer than the wait: the read is
// reported as busy, not as a damaged file.
void ListsTest::busyFileIsReportedAsBusy()
{
    VisitList list;
    {
        LockHolder lock(list.program.DatabasePath(), "begin exclusive", TestBusyWaitMs / 2);
        QElapsedTimer waited;
        waited.start();
        QVERIFY(list.ShowSearch("select * from 病历记录 where 门诊号 <= 3 order by 门诊号 desc"));
        QVERIFY(waited.elapsed() >= TestBusyWaitMs / 2 - 100);
        QCOMPARE(list.grid.RowCount(), 4);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QCoreApplication::processEvents();
        QVERIFY(!QApplication::overrideCursor());
    }

    SetDatabaseFailureNotice(&RecordFailure);
    reportedFailures.clear();
    LockHolder lock(list.program.DatabasePath(), "begin exclusive", TestBusyWaitMs * 3);
    QVERIFY(!list.ShowSearch("select * from 病历记录 where 门诊号 <= 3 order by 门诊号 desc"));
    QCOMPARE(reportedFailures, (QList<QPair<bool, DatabaseTrouble>>{{false, DatabaseTrouble::Busy}}));
    QCOMPARE(list.grid.RowCount(), 1);
    lock.Release();
    WatchDatabaseFailures();
    QCoreApplication::processEvents();
}

QTEST_MAIN(ListsTest)
#include "tst_lists.moc"
