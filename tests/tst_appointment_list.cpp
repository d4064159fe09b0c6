// The appointment list: which visits it lists and in what order, its columns, today's count,
// choosing a visit, starting the revisit and rebuilding the list.
#include <QtTest>

#include <QGroupBox>
#include <QLineEdit>

#include "app/AppState.h"
#include "mainwindow/MainWindow.h"
#include "db/engine/RecordSet.h"
#include "reception/AppointmentListWindow.h"
#include "reception/RevisitReceptionWindow.h"
#include "support/ReceptionDriver.h"
#include "support/TestSupport.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

namespace {

// Fixed moment that every FakeClock in these tests pins the clock to. The today count compares
// appointment dates with 2024-03-10, so in the fixture only visits 11 and 18 count as due today.
const QDateTime Today(QDate(2024, 3, 10), QTime(9, 30));

// One row of 病历记录. The defaults describe a visit still awaiting its revisit, with no arrears and
// 100 received, so most callers fill in only the number, the name and the appointment.
struct Visit {
    int number;
    QString name;
    QString appointment;   // "" for none
    QString status = "未复诊";
    QString arrears = "0";
    QString received = "100";
};

// Adds a visit with every column the list shows; the appointment and arrears go in as null
// when empty.
void AddVisit(TestProgram& program, const Visit& v)
{
    // Empty values become SQL null. Text values are wrapped in single quotes and numeric ones go
    // in bare, so arrears of "12.5" are stored as a number.
    const auto valueOrNull = [](const QString& s, bool quoted) {
        return s.isEmpty() ? QString("null") : quoted ? "'" + s + "'" : s;
    };
    // Age is "3" followed by the number, so 12 gives "312". The visit date's day is number % 9 +
    // 1, which is always one digit, so the date stays valid: 12 gives 2024-02-04 and 18 gives
    // 2024-02-01. The two-argument arg fills %2 and %3 together.
    program.Exec(QString("insert into 病历记录 (门诊号, 姓名, 性别, 年龄, 预约时间, 初步诊断, 治疗措施, 就诊时间, "
                         "接诊医生, 实收, 欠费, 复诊状态) values (%1, '%2', '女', '3%1', %3, '%2的诊断', "
                         "'%2的治疗', '2024-02-0%4', '王医生', %5, %6, '%7')")
                     .arg(v.number)
                     .arg(v.name, valueOrNull(v.appointment, true))
                     .arg(v.number % 9 + 1)
                     .arg(valueOrNull(v.received, false), valueOrNull(v.arrears, false), v.status));
}

// Visits due today, in the future and past due; one without an appointment; one already
// revisited; two with the same date.
void AddListFixture(TestProgram& program)
{
    // Visit 14 has no appointment and 15 is already 已复诊, so both must stay off the list while the
    // other six appear. Visits 16 and 17 share 03-15, and 11 and 18 share 03-10, which pins down
    // how ties are ordered.
    AddVisit(program, {11, "张三", "2024-03-10", "未复诊", "0", "120"});
    AddVisit(program, {12, "李四", "2024-03-20", "未复诊", "12.5", "99.5"});
    AddVisit(program, {13, "王五", "2024-03-01", "未复诊", "-5", "80.00"});
    AddVisit(program, {14, "赵六", "", "未复诊"});
    AddVisit(program, {15, "孙七", "2024-03-15", "已复诊"});
    AddVisit(program, {16, "周八", "2024-03-15"});
    AddVisit(program, {17, "吴九", "2024-03-15"});
    AddVisit(program, {18, "郑十", "2024-03-10", "未复诊", ""});
}

// Collects one column's texts from row 1 onward, skipping the heading in row 0.
QStringList Column(const Grid* grid, int column)
{
    QStringList cells;
    for (int r = 1; r < grid->RowCount(); ++r)
        cells << grid->CellText(r, column);
    return cells;
}

// The whole window as the user sees it after a load: headings, widths, alignment, rows, count.
void CheckFixtureList(AppointmentListWindow& window)
{
    Grid* list = window.高级表格1;
    QCOMPARE(list->ColumnCount(), 12);
    const QStringList headings{"序号", "姓名", "性别", "年龄", "预约时间", "上次诊断", "治疗措施", "就诊日期",
                               "接诊医生", "总计费用", "欠费", "门诊号"};
    // The last column, 门诊号, has width 0: it is hidden but still holds which visit each row is.
    const QList<int> widths{50, 80, 50, 50, 90, 183, 200, 90, 80, 70, 70, 0};
    for (int c = 0; c < 12; ++c) {
        QCOMPARE(list->CellText(0, c), headings[c]);
        QCOMPARE(list->ColumnWidth(c), widths[c]);
        QCOMPARE(HorizontalAlignment(list, 0, c), int(Qt::AlignHCenter));
    }
    // The heading plus the six listed visits. Rows run by appointment date, latest first, and
    // within one date the lower 门诊号 comes first: 16 before 17, 11 before 18.
    QCOMPARE(list->RowCount(), 7);
    QCOMPARE(Column(list, 11), (QStringList{"12", "16", "17", "11", "18", "13"}));
    // The serial counts down, so the bottom row is 1 and the top row equals the number of listed
    // visits.
    QCOMPARE(Column(list, 0), (QStringList{"6", "5", "4", "3", "2", "1"}));
    QCOMPARE(Column(list, 1), (QStringList{"李四", "周八", "吴九", "张三", "郑十", "王五"}));
    QCOMPARE(Column(list, 4),
             (QStringList{"2024-03-20", "2024-03-15", "2024-03-15", "2024-03-10", "2024-03-10", "2024-03-01"}));
    QCOMPARE(Column(list, 7),
             (QStringList{"2024-02-04", "2024-02-08", "2024-02-09", "2024-02-03", "2024-02-01", "2024-02-05"}));
    // The total fee is the 实收 value with trailing zeros dropped: "80.00" shows as "80" while
    // "99.5" stays.
    QCOMPARE(Column(list, 9), (QStringList{"99.5", "100", "100", "120", "100", "80"}));
    // Arrears show with two decimals. Zero and null arrears, here visits 16, 17, 11 and 18, show
    // as a single space.
    QCOMPARE(Column(list, 10), (QStringList{"12.50", " ", " ", " ", " ", "-5.00"}));
    QCOMPARE(list->CellText(1, 2), QString("女"));
    // Age of visit 12 as AddVisit builds it: "3" followed by "12".
    QCOMPARE(list->CellText(1, 3), QString("312"));
    QCOMPARE(list->CellText(1, 5), QString("李四的诊断"));
    QCOMPARE(list->CellText(1, 6), QString("李四的治疗"));
    QCOMPARE(list->CellText(1, 8), QString("王医生"));
    // Heading cells are all centred. In body rows the short fields are centred, while the name,
    // diagnosis, treatment and the two money columns are not.
    for (int r = 1; r <= 6; ++r) {
        for (int c : {0, 2, 3, 4, 7, 8})
            QCOMPARE(HorizontalAlignment(list, r, c), int(Qt::AlignHCenter));
        for (int c : {1, 5, 6, 9, 10})
            QVERIFY(HorizontalAlignment(list, r, c) != int(Qt::AlignHCenter));
    }
    // Counts the listed visits whose appointment is 2024-03-10: 张三 and 郑十.
    QCOMPARE(window.透明标签2->text(), QString("今日应复诊患者2人"));
}

}  // namespace

class AppointmentListTest : public QObject {
    Q_OBJECT
private slots:
    void creationAndList();
    void emptyList();
    void writtenEmptyDateIsNoAppointment();
    void arrears_data();
    void arrears();
    void diagnosisWidth_data();
    void diagnosisWidth();
    void rebuildFromClearedGrid();
    void choosing();
    void choiceSurvivesShrinkingRefresh();
    void startWithoutChoice();
    void startOpensRevisitOnChoice();
    void doubleClick();
    void mainWindowOpensItBehindTheLogin();
    void listStaysAsLoadedWhileAnotherDeskSaves();
};

void AppointmentListTest::creationAndList()
{
    TestProgram program;
    AddListFixture(program);
    program.LogInAs("李医生", "医生");
    // Set before the window is built, because its title is checked to be made from this name.
    App().InstitutionName = "阳光口腔";
    FakeClock clock(Today);

    AppointmentListWindow window;
    QCOMPARE(window.objectName(), QString("AppointmentListWindow"));
    QCOMPARE(window.windowTitle(), QString("阳光口腔业务管理系统"));
    // The window size plus the frame size from the support code gives an outer size of 1024 by
    // 738.
    QCOMPARE(window.width() + FrameWidth, 1024);
    QCOMPARE(window.height() + FrameHeight, 738);
    QCOMPARE(window.透明标签1->text(), QString("预约患者接诊管理"));
    QCOMPARE(window.透明标签4->text(), QString("双击患者开始接诊"));
    QCOMPARE(window.透明标签3->text(), QString("当前接诊医生： 李医生"));
    QCOMPARE(window.超级按钮1->text(), QString("开始接诊"));
    QCOMPARE(window.超级按钮刷新显示->text(), QString("刷新显示"));
    // The hidden edit box holds the chosen visit's 门诊号. It starts empty, and later tests rely on
    // that to mean nothing is chosen.
    QVERIFY(window.编辑框门诊号->isHidden());
    QCOMPARE(window.编辑框门诊号->text(), QString());
    CheckFixtureList(window);
}

void AppointmentListTest::emptyList()
{
    TestProgram program;
    // The only visit has no appointment, so the grid keeps just its heading row and the count
    // reads zero.
    AddVisit(program, {1, "赵六", ""});
    FakeClock clock(Today);
    AppointmentListWindow window;
    QCOMPARE(window.高级表格1->RowCount(), 1);
    QCOMPARE(window.高级表格1->CellText(0, 1), QString("姓名"));
    QCOMPARE(window.透明标签2->text(), QString("今日应复诊患者0人"));
}

void AppointmentListTest::writtenEmptyDateIsNoAppointment()
{
    TestProgram program;
    FakeClock clock(Today);
    // A visit saved without appointment days writes an empty appointment date.
    RecordSet records(program.Db());
    QVERIFY(records.Run("select * from 病历记录"));
    QVERIFY(records.AddRow());
    QVERIFY(records.Write("门诊号", "5"));
    QVERIFY(records.Write("预约时间", ""));
    QVERIFY(records.Write("复诊状态", "未复诊"));
    QVERIFY(records.Save());
    records.Close();
    AddVisit(program, {6, "周八", "2024-03-10"});

    AppointmentListWindow window;
    QCOMPARE(window.高级表格1->RowCount(), 2);
    QCOMPARE(window.高级表格1->CellText(1, 11), QString("6"));
    QCOMPARE(window.透明标签2->text(), QString("今日应复诊患者1人"));
}

void AppointmentListTest::arrears_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // Anything smaller than half a cent, of either sign, shows as a single space rather than 0.00
    // or -0.00. By contrast, 0.006 rounds up to 0.01.
    QTest::newRow("empty") << "" << " ";
    QTest::newRow("zero") << "0" << " ";
    QTest::newRow("under half a cent") << "0.004" << " ";
    QTest::newRow("negative under half a cent") << "-0.004" << " ";
    QTest::newRow("overpaid") << "-5" << "-5.00";
    QTest::newRow("owed") << "12.5" << "12.50";
    QTest::newRow("half a cent") << "0.006" << "0.01";
}

void AppointmentListTest::arrears()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    TestProgram program;
    AddVisit(program, {1, "张三", "2024-03-10", "未复诊", stored});
    AppointmentListWindow window;
    QCOMPARE(window.高级表格1->CellText(1, 10), shown);
}

void AppointmentListTest::diagnosisWidth_data()
{
    QTest::addColumn<int>("visits");
    QTest::addColumn<int>("width");
    // With up to 24 visits the diagnosis column keeps its width of 183. From 25 visits it narrows
    // by 18, to 165.
    QTest::newRow("24 rows") << 24 << 183;
    QTest::newRow("25 rows") << 25 << 165;
}

void AppointmentListTest::diagnosisWidth()
{
    QFETCH(int, visits);
    QFETCH(int, width);
    TestProgram program;
    for (int i = 1; i <= visits; ++i)
        AddVisit(program, {i, "患者", "2024-03-10"});
    AppointmentListWindow window;
    QCOMPARE(window.高级表格1->RowCount(), visits + 1);
    QCOMPARE(window.高级表格1->ColumnWidth(5), width);
    // Every visit shares one date, so the serial still runs from the visit count in row 1 down to
    // 1 in the last row.
    QCOMPARE(window.高级表格1->CellText(1, 0), QString::number(visits));
    QCOMPARE(window.高级表格1->CellText(visits, 0), QString("1"));
}

void AppointmentListTest::rebuildFromClearedGrid()
{
    TestProgram program;
    AddListFixture(program);
    FakeClock clock(Today);
    program.LogInAs("李医生", "医生");
    AppointmentListWindow window;
    ShowActive(&window);
    // Row 4 of the fixture list is 张三, visit 11.
    ClickCell(window.高级表格1, 4, 1);
    QCOMPARE(window.编辑框门诊号->text(), QString("11"));

    // A saved revisit empties the grid and rebuilds everything while its own window is above.
    program.Exec("update 病历记录 set 复诊状态 = '已复诊' where 门诊号 = 11");
    for (int i = 0; i < 30; ++i)
        AddVisit(program, {100 + i, "新患者", "2024-03-01"});
    // Does what a saved revisit does: the grid is cleared, then the init method rebuilds the
    // headings, widths, rows and count.
    window.高级表格1->Clear();
    window.InitAppointmentListWindow();
    // The five remaining fixture visits plus 30 new ones plus the heading make 36 rows. Having
    // more than 24 visits narrows the diagnosis column.
    QCOMPARE(window.高级表格1->RowCount(), 36);
    QCOMPARE(window.高级表格1->ColumnWidth(5), 165);
    QCOMPARE(window.透明标签2->text(), QString("今日应复诊患者1人"));
    QVERIFY(!Column(window.高级表格1, 11).contains("11"));
    // Rebuilding keeps the earlier choice even though visit 11 is no longer listed.
    QCOMPARE(window.编辑框门诊号->text(), QString("11"));

    program.Exec("delete from 病历记录 where 门诊号 >= 100");
    program.Exec("update 病历记录 set 复诊状态 = '未复诊' where 门诊号 = 11");
    window.高级表格1->Clear();
    window.InitAppointmentListWindow();
    // Once the fixture data is back, the list matches the first load, with the diagnosis width
    // back at 183. So the rebuild resets widths rather than keeping the narrowed one.
    CheckFixtureList(window);
    QCOMPARE(window.编辑框门诊号->text(), QString("11"));
}

void AppointmentListTest::choosing()
{
    TestProgram program;
    AddListFixture(program);
    AppointmentListWindow window;
    ShowActive(&window);

    // The heading row chooses nothing.
    ClickCell(window.高级表格1, 0, 1);
    QCOMPARE(window.编辑框门诊号->text(), QString());
    ClickCell(window.高级表格1, 2, 5);
    QCOMPARE(window.编辑框门诊号->text(), QString("16"));
    // Any column of a row chooses that row: column 0 of row 6 gives 王五, visit 13.
    ClickCell(window.高级表格1, 6, 0);
    QCOMPARE(window.编辑框门诊号->text(), QString("13"));
    // The keys move the choice too.
    QTest::keyClick(window.高级表格1, Qt::Key_Up);
    QCOMPARE(window.编辑框门诊号->text(), QString("18"));
    // Clicking the heading after a choice leaves that choice as it was.
    ClickCell(window.高级表格1, 0, 3);
    QCOMPARE(window.编辑框门诊号->text(), QString("18"));
}

void AppointmentListTest::choiceSurvivesShrinkingRefresh()
{
    TestProgram program;
    AddListFixture(program);
    FakeClock clock(Today);
    AppointmentListWindow window;
    ShowActive(&window);
    ClickCell(window.高级表格1, 6, 1);
    QCOMPARE(window.编辑框门诊号->text(), QString("13"));

    // Three of the six listed visits drop out, and visit 18 remains the only one due today.
    program.Exec("update 病历记录 set 复诊状态 = '已复诊' where 门诊号 in (11, 12, 13)");
    ClickButton(window.超级按钮刷新显示);
    QCOMPARE(window.高级表格1->RowCount(), 4);
    QCOMPARE(Column(window.高级表格1, 11), (QStringList{"16", "17", "18"}));
    // The serial is recomputed for the shorter list and counts down from 3.
    QCOMPARE(Column(window.高级表格1, 0), (QStringList{"3", "2", "1"}));
    QCOMPARE(window.透明标签2->text(), QString("今日应复诊患者1人"));
    QCOMPARE(window.编辑框门诊号->text(), QString("13"));

    // Starting without a new choice opens the visit chosen before, listed or not.
    QString opened;
    // The handler records which visit the revisit window was opened for, then rejects the window
    // so the test can go on.
    OnModal("RevisitReceptionWindow", [&](QDialog* dialog) {
        opened = static_cast<RevisitReceptionWindow*>(dialog)->编辑框门诊号->text();
        dialog->reject();
    });
    ClickButton(window.超级按钮1);
    VERIFY_MODALS();
    QCOMPARE(opened, QString("13"));
}

void AppointmentListTest::startWithoutChoice()
{
    TestProgram program;
    AddListFixture(program);
    AppointmentListWindow window;
    ShowActive(&window);
    // Clicking the heading leaves the choice empty, so starting must warn instead of opening a
    // revisit window.
    ClickCell(window.高级表格1, 0, 2);
    MessageScript messages;
    // The warning is expected with an exclamation icon and the title 温馨提示.
    messages.Expect("请先选择需要复诊的患者，也可以双击进入。", MbExclamation, "温馨提示");
    ClickButton(window.超级按钮1);
    VERIFY_MESSAGES(messages);
    VERIFY_MODALS();
}

void AppointmentListTest::startOpensRevisitOnChoice()
{
    TestProgram program;
    AddListFixture(program);
    AppointmentListWindow window;
    ShowActive(&window);
    // Row 1 holds the latest appointment, 李四, visit 12.
    ClickCell(window.高级表格1, 1, 1);
    QString opened;
    QString name;
    OnModal("RevisitReceptionWindow", [&](QDialog* dialog) {
        auto* revisit = static_cast<RevisitReceptionWindow*>(dialog);
        opened = revisit->编辑框门诊号->text();
        name = revisit->透明姓名->text();
        dialog->reject();
    });
    ClickButton(window.超级按钮1);
    VERIFY_MODALS();
    QCOMPARE(opened, QString("12"));
    QCOMPARE(name, QString("李四"));
    // Closing the revisit without a save leaves the list as it was.
    QCOMPARE(window.高级表格1->RowCount(), 7);
    // Rejecting the revisit window writes nothing, so the visit stays 未复诊.
    QCOMPARE(program.Value("select 复诊状态 from 病历记录 where 门诊号 = 12"), QString("未复诊"));
}

void AppointmentListTest::doubleClick()
{
    TestProgram program;
    AddListFixture(program);
    AppointmentListWindow window;
    ShowActive(&window);

    // On the heading row nothing opens.
    DoubleClickCell(window.高级表格1, 0, 1);
    VERIFY_MODALS();
    // A double-click on the heading also leaves the choice empty.
    QCOMPARE(window.编辑框门诊号->text(), QString());

    QString opened;
    OnModal("RevisitReceptionWindow", [&](QDialog* dialog) {
        opened = static_cast<RevisitReceptionWindow*>(dialog)->编辑框门诊号->text();
        dialog->reject();
    });
    // Double-clicking row 3, 吴九 (visit 17), both opens the revisit window for that visit and makes
    // it the choice.
    DoubleClickCell(window.高级表格1, 3, 6);
    VERIFY_MODALS();
    QCOMPARE(opened, QString("17"));
    QCOMPARE(window.编辑框门诊号->text(), QString("17"));
}

void AppointmentListTest::mainWindowOpensItBehindTheLogin()
{
    TestProgram program;
    MainWindow main;
    program.LogInAs("李医生", "医生");
    // The list button belongs to the login controls, which are shown here only after logging in.
    main.SetLoginControlsVisible(true);
    int opened = 0;
    OnModal("AppointmentListWindow", [&](QDialog* dialog) {
        ++opened;
        dialog->reject();
    });
    // Exactly one list window is expected to open modally from this button.
    ClickButton(main.超级预约患者接诊);
    VERIFY_MODALS();
    QCOMPARE(opened, 1);
}

// Another desk receives the revisit of a listed visit and deletes another after the load: the
// list, its count and what choosing a row gives stay as loaded until the next load.
void AppointmentListTest::listStaysAsLoadedWhileAnotherDeskSaves()
{
    TestProgram program;
    FakeClock clock(Today);
    // Visit i is due i - 1 days before today: the list shows visit r in row r.
    for (int i = 1; i <= 200; ++i)
        AddVisit(program, {i, "患者" + QString::number(i), Today.date().addDays(1 - i).toString("yyyy-MM-dd")});
    // Visit 1 is due today and visit 200 is the earliest, so latest-first order puts visit r in
    // row r. Only visit 1 counts as due today.
    AppointmentListWindow window;
    Grid* list = window.高级表格1;
    QCOMPARE(list->RowCount(), 201);

    // Runs three statements against the database at the program's path after the window has
    // loaded. Visit 50 is revisited and renamed, visit 49 is deleted and visit 300 is added for
    // today.
    OtherDeskSave save(program.DatabasePath(),
                       {"update 病历记录 set 复诊状态 = '已复诊', 姓名 = '新名字', 欠费 = 30 where 门诊号 = 50",
                        "delete from 病历记录 where 门诊号 = 49",
                        "insert into 病历记录 (门诊号, 姓名, 预约时间, 复诊状态) values (300, '新预约', '2024-03-10', '未复诊')"});
    QVERIFY(save.Saved());

    // The loaded grid is unchanged: it still has 201 rows, and visit 50 keeps its old name and
    // blank arrears.
    QCOMPARE(list->RowCount(), 201);
    QCOMPARE(list->CellText(50, 1), QString("患者50"));
    QCOMPARE(list->CellText(50, 10), QString(" "));
    // Row 49 keeps its serial, 201 - 49 = 152. It also keeps its date: 2024-03-10 less 48 days,
    // counted through the 29 days of leap-year February, is 2024-01-22.
    QCOMPARE(list->CellText(49, 0), QString("152"));
    QCOMPARE(list->CellText(49, 1), QString("患者49"));
    QCOMPARE(list->CellText(49, 4), QString("2024-01-22"));
    QCOMPARE(list->CellText(200, 11), QString("200"));
    QCOMPARE(window.透明标签2->text(), QString("今日应复诊患者1人"));
    ClickCell(list, 49, 1);
    // Choosing the deleted visit's row still yields its number from the hidden column.
    QCOMPARE(window.编辑框门诊号->text(), QString("49"));

    ClickButton(window.超级按钮刷新显示);
    // The refresh drops visits 49 and 50 and adds 300, leaving 199 visits plus the heading.
    QCOMPARE(list->RowCount(), 200);
    QCOMPARE(list->CellText(1, 11), QString("1"));
    // Visit 300 shares today's date with visit 1 and comes after it under the lower-number-first
    // tie order.
    QCOMPARE(list->CellText(2, 11), QString("300"));
    // With visit 49 gone, rows 49 and 50 now hold visits 48 and 51.
    QCOMPARE(list->CellText(49, 11), QString("48"));
    QCOMPARE(list->CellText(50, 11), QString("51"));
    // Visits 1 and 300 are both due today.
    QCOMPARE(window.透明标签2->text(), QString("今日应复诊患者2人"));
}

// Builds the application object and runs each private slot as a test, feeding the _data slots'
// rows to their tests.
QTEST_MAIN(AppointmentListTest)
#include "tst_appointment_list.moc"
