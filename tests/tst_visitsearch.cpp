// The visit search shared by the outpatient record query and the business summary: which
// visits each setting of the search bar lists, in which order, and the list's column widths.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "RecordsFixture.h"
#include "app/AppState.h"
#include "records/BusinessSummaryWindow.h"
#include "records/OutpatientRecordQueryWindow.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

namespace {

// Eight visits, added out of number order: two doctors and a former one, both ends of March and just outside
// it, every kind of arrears and lab-work flag, a quote and "&#" in names, empty initials.
void AddSearchVisits(TestProgram& program)
{
    // One visit's stored fields, as text, including the empty ones.
    struct Visit { int number; const char* name; const char* code; const char* sex;
                   const char* doctor; const char* day; const char* arrears; const char* lab; };
    // Numbers 3 to 10. Visits 4 (02-28) and 5 (04-01) lie just outside March. Arrears are empty,
    // 0, negative or positive. Lab work is 有, 1 or 无.
    const Visit visits[] = {
        {9, "张三", "ZS", "男", "李医生", "2014-03-01", "", "无"},
        {10, "王'五", "WW", "女", "张医生", "2014-03-31", "0", "有"},
        {3, "李四", "", "男", "李医生", "2014-03-15", "12.5", "1"},
        {4, "赵六", "ZL", "女", "张医生", "2014-02-28", "-50", "有"},
        {5, "张小三", "ZXS", "男", "张医生", "2014-04-01", "12.5", "无"},
        {6, "孙七", "SQ", "女", "李医生", "2014-03-10", "30", "有"},
        {7, "周&吴#8", "ZW", "男", "李大夫", "2014-03-20", "", "无"},
        {8, "钱八", "QB", "男", "张医生", "2014-03-05", "5", "无"},
    };
    for (const Visit& v : visits)
        AddVisit(program, v.number, {{"姓名", v.name}, {"拼音简码", v.code}, {"性别", v.sex},
                                     {"接诊医生", v.doctor}, {"就诊时间", v.day},
                                     {"欠费", v.arrears}, {"外加工", v.lab}});
    // Only these two doctors get accounts. The visit by 李大夫 belongs to no account.
    program.Exec("insert into admin (用户名, 密码, 级别) values ('李医生', 'x', '医生')");
    program.Exec("insert into admin (用户名, 密码, 级别) values ('张医生', 'x', '医生')");
}

// One setting of the search bar, shared by both windows.
struct SearchBar {
    QString name, sex, doctor;
    QDate firstDay, lastDay;
    bool arrears, labWork;
};

// Sets the search bar as a user would, typing into the filter boxes; an empty doctor leaves the
// doctor box untouched.
template <class W>
void SetSearchBar(W& window, const SearchBar& bar)
{
    // Cleared first, so a previous name never stays behind an empty one.
    window.编辑框姓名->clear();
    if (!bar.name.isEmpty())
        TypeText(window.编辑框姓名, bar.name);
    // The summary's sex box is editable and takes typed text; the query's offers fixed items only.
    if (window.组合框性别->isEditable())
        ReplaceText(window.组合框性别, bar.sex);
    else
        window.组合框性别->setCurrentText(bar.sex);
    if (!bar.doctor.isEmpty())
        ReplaceText(window.组合框2, bar.doctor);
    // Both dates are set directly, so a reversed range reaches the search as given.
    window.日期框1->setDate(bar.firstDay);
    window.日期框2->setDate(bar.lastDay);
    window.选择框1->setChecked(bar.arrears);
    window.选择框2->setChecked(bar.labWork);
}

// The controls along the top of a window, left to right: "objectName|text|x,y,w,h" (a caption
// label has no objectName, a box no text).
QStringList TopRowControls(QWidget* window)
{
    // The search controls are taken as the direct children of the name box's parent.
    QWidget* parent = window->findChild<QLineEdit*>("编辑框姓名")->parentWidget();
    QList<QWidget*> controls;
    // Visible children whose bottom edge is above y = 40 form the top row.
    for (QWidget* w : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && w->geometry().bottom() < 40)
            controls << w;
    // Sorted left to right by x.
    std::sort(controls.begin(), controls.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    QStringList described;
    for (QWidget* w : controls) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        const QRect r = w->geometry();
        // Labels and buttons give their text; boxes give an empty text field.
        described << QString("%1|%2|%3,%4,%5,%6").arg(w->objectName(), text).arg(r.x()).arg(r.y())
                         .arg(r.width()).arg(r.height());
    }
    return described;
}

// Counts down to 1, e.g. 3 gives "3", "2", "1", matching a serial column that runs down from the
// row count.
QStringList Serials(int count)
{
    QStringList serials;
    for (int i = count; i >= 1; --i)
        serials << QString::number(i);
    return serials;
}

} // namespace

class VisitSearchTest : public QObject {
    Q_OBJECT
private slots:
    void search_data();
    void search();
    void creationListsAllAndLeavesFiltersOpen();
    void searchBarControls_data();
    void searchBarControls();
    void narrowColumnByRowCount_data();
    void narrowColumnByRowCount();
};

void VisitSearchTest::search_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("doctor");
    QTest::addColumn<QDate>("firstDay");
    QTest::addColumn<QDate>("lastDay");
    QTest::addColumn<bool>("arrears");
    QTest::addColumn<bool>("labWork");
    QTest::addColumn<bool>("showAll");
    QTest::addColumn<bool>("bothWindows");   // false: the sex box left empty, summary only
    QTest::addColumn<QStringList>("numbers");

    const QDate march1(2014, 3, 1), march31(2014, 3, 31);
    const QDate wide1(2014, 1, 1), wide2(2014, 12, 31);
    // A row with an empty sex is tested in the summary only, since only its sex box can be left
    // empty.
    auto row = [&](const char* tag, QString name, QString sex, QString doctor, QDate first, QDate last,
                   bool arrears, bool lab, bool showAll, QStringList numbers) {
        QTest::newRow(tag) << name << sex << doctor << first << last << arrears << lab << showAll
                           << (!sex.isEmpty()) << numbers;
    };
    // Show all lists every visit, even those outside the dates, newest number first.
    row("show all ignores the bar, numbers descend", "张", "男", "", march1, march1, true, true, true,
        {"10", "9", "8", "7", "6", "5", "4", "3"});
    // Both range ends are included: visits 9 (03-01) and 10 (03-31) are listed, 4 and 5 are not.
    row("empty bar, both ends of the range", "", "", "", march1, march31, false, false, false,
        {"10", "9", "8", "7", "6", "3"});
    row("men", "", "男", "", march1, march31, false, false, false, {"9", "8", "7", "3"});
    row("women", "", "女", "", march1, march31, false, false, false, {"10", "6"});
    row("part of a name", "张", "", "", march1, march31, false, false, false, {"9"});
    // "zs" matches the initials ZS but not ZXS, and the case of the letters does not matter.
    row("lower-case initials", "zs", "", "", march1, march31, false, false, false, {"9"});
    // The blank matches any run of characters, so "张 三" finds both 张三 and 张小三 across the whole
    // year.
    row("blank is any run", "张 三", "男", "", wide1, wide2, false, false, false, {"9", "5"});
    row("name with a quote", "王'五", "女", "", march1, march31, false, false, false, {"10"});
    row("& and # are literal", "&吴#", "男", "", march1, march31, false, false, false, {"7"});
    // A date written between # marks matches no name, although visit 9 falls on that day.
    row("date literal is literal", "#2014-03-01#", "男", "", march1, march31, false, false, false, {});
    row("empty initials still found", "李四", "男", "", march1, march31, false, false, false, {"3"});
    // Only arrears above zero: 12.5, 30 and 5, but not 0, −50 or empty.
    row("arrears only above zero", "", "", "", march1, march31, true, false, false, {"8", "6", "3"});
    row("lab work 有 or 1", "", "", "", march1, march31, false, true, false, {"10", "6", "3"});
    row("arrears and lab work", "", "", "", march1, march31, true, true, false, {"6", "3"});
    row("one doctor", "", "", "李医生", march1, march31, false, false, false, {"9", "6", "3"});
    // The doctor is matched as a part of the name, so both 李医生 and the former 李大夫 are found.
    row("a surname is searched as typed", "", "", "李", march1, march31, false, false, false,
        {"9", "7", "6", "3"});
    row("doctor and sex", "", "男", "张医生", march1, march31, false, false, false, {"8"});
    row("first day alone", "", "男", "", march1, march1, false, false, false, {"9"});
    row("last day alone", "", "女", "", march31, march31, false, false, false, {"10"});
    // A first day after the last day lists nothing.
    row("reversed range", "", "男", "", march31, march1, false, false, false, {});
}

void VisitSearchTest::search()
{
    QFETCH(QString, name);
    QFETCH(QString, sex);
    QFETCH(QString, doctor);
    QFETCH(QDate, firstDay);
    QFETCH(QDate, lastDay);
    QFETCH(bool, arrears);
    QFETCH(bool, labWork);
    QFETCH(bool, showAll);
    QFETCH(bool, bothWindows);
    QFETCH(QStringList, numbers);

    TestProgram program;
    AddSearchVisits(program);
    program.LogInAs("admin", "管理员");
    MessageScript messages;
    const SearchBar bar{name, sex, doctor, firstDay, lastDay, arrears, labWork};

    {
        BusinessSummaryWindow window;
        ShowWindow(&window);
        SetSearchBar(window, bar);
        // The search buttons differ by window: 按钮查询 in the summary, 按钮1 in the query.
        ClickButton(showAll ? window.按钮2 : window.按钮查询);
        QCOMPARE(App().BusinessSummaryListMode, showAll ? ListMode::All : ListMode::Filtered);
        QCOMPARE(ColumnTexts(window.高级表格1, 14), numbers);
        QCOMPARE(ColumnTexts(window.高级表格1, 0), Serials(numbers.size()));
        // One row more than the visits: the first row holds the headings.
        QCOMPARE(window.高级表格1->RowCount(), numbers.size() + 1);
    }
    if (bothWindows) {
        OutpatientRecordQueryWindow window;
        ShowWindow(&window);
        SetSearchBar(window, bar);
        ClickButton(showAll ? window.按钮2 : window.按钮1);
        QCOMPARE(App().RecordQueryListMode, showAll ? ListMode::All : ListMode::Filtered);
        QCOMPARE(ColumnTexts(window.高级表格1, 6), numbers);
        QCOMPARE(ColumnTexts(window.高级表格1, 0), Serials(numbers.size()));
        QCOMPARE(window.透明标签6->text(),
                 "共计为您找到符合条件接诊记录" + QString::number(numbers.size()) + "条。");
        // Shows the first listed number, or "0" when nothing is found.
        QCOMPARE(window.编辑框门诊号->text(), numbers.isEmpty() ? QString("0") : numbers.first());
    }
    VERIFY_MESSAGES(messages);
}

// Both windows open on the whole list; the doctor boxes list every account and choose none,
// the query's sex box shows "男", the summary's nothing; the date boxes show today.
void VisitSearchTest::creationListsAllAndLeavesFiltersOpen()
{
    TestProgram program;
    AddSearchVisits(program);
    program.LogInAs("admin", "管理员");
    App().InstitutionName = "阳光口腔";
    FakeClock clock(QDateTime(QDate(2014, 3, 20), QTime(9, 5, 3)));

    OutpatientRecordQueryWindow query;
    QCOMPARE(query.windowTitle(), QString("阳光口腔门诊记录查询"));
    QCOMPARE(App().RecordQueryListMode, ListMode::All);
    QCOMPARE(ColumnTexts(query.高级表格1, 6), (QStringList{"10", "9", "8", "7", "6", "5", "4", "3"}));
    QCOMPARE(query.组合框性别->currentText(), QString("男"));
    // Three accounts are listed, and the former doctor, who has none, is not among them.
    QCOMPARE(query.组合框2->count(), 3);
    QCOMPARE(query.组合框2->itemText(0), QString("admin"));
    QCOMPARE(query.组合框2->itemText(2), QString("张医生"));
    QCOMPARE(query.组合框2->currentIndex(), -1);
    QCOMPARE(query.组合框2->currentText(), QString());
    QCOMPARE(query.日期框1->date(), QDate(2014, 3, 20));
    QCOMPARE(query.日期框2->date(), QDate(2014, 3, 20));
    // The number column is present but hidden with width 0.
    QCOMPARE(query.高级表格1->ColumnWidth(6), 0);
    QCOMPARE(query.高级表格1->CellText(0, 5), QString("初步诊断"));

    BusinessSummaryWindow summary;
    QCOMPARE(summary.windowTitle(), QString("阳光口腔营业状况汇总查询"));
    QCOMPARE(App().BusinessSummaryListMode, ListMode::All);
    QCOMPARE(ColumnTexts(summary.高级表格1, 14), (QStringList{"10", "9", "8", "7", "6", "5", "4", "3"}));
    QCOMPARE(summary.组合框性别->currentText(), QString());
    QCOMPARE(summary.组合框2->count(), 3);
    QCOMPARE(summary.组合框2->currentText(), QString());
    QCOMPARE(summary.日期框1->date(), QDate(2014, 3, 20));

    // Untouched boxes in the summary list every visit of the day range, of both doctors.
    summary.日期框1->setDate(QDate(2014, 3, 1));
    summary.日期框2->setDate(QDate(2014, 3, 31));
    ClickButton(summary.按钮查询);
    QCOMPARE(ColumnTexts(summary.高级表格1, 14), (QStringList{"10", "9", "8", "7", "6", "3"}));
}

// Each window's search bar: its controls, captions and places, in their order along the top.
void VisitSearchTest::searchBarControls_data()
{
    QTest::addColumn<bool>("summary");
    QTest::addColumn<QStringList>("controls");
    QTest::newRow("record query") << false << QStringList{
        "|姓名或简码|6,8,66,22", "编辑框姓名||72,8,88,24", "|性别：|166,8,40,22", "组合框性别||204,8,54,24",
        "|就诊时间|266,8,56,22", "日期框1||322,8,106,24", "|---|432,8,20,22", "日期框2||452,8,106,24",
        "|接诊医生|566,8,56,22", "组合框2||622,8,90,24", "选择框1|欠费|720,8,56,24", "选择框2|外加工|778,8,70,24",
        "按钮1|查 找|852,7,70,26", "按钮2|显示全部|928,7,76,26"};
    QTest::newRow("business summary") << true << QStringList{
        "|姓名：|8,8,40,22", "编辑框姓名||48,8,96,24", "|性别：|152,8,40,22", "组合框性别||190,8,56,24",
        "|就诊时间：|256,8,66,22", "日期框1||322,8,106,24", "|--|432,8,16,22", "日期框2||450,8,106,24",
        "|接诊医生：|566,8,66,22", "组合框2||632,8,90,24", "选择框1|有欠费|730,8,66,24", "选择框2|外加工|800,8,66,24",
        "按钮查询|查询|870,7,60,26", "按钮2|显示全部|934,7,70,26"};
}

void VisitSearchTest::searchBarControls()
{
    QFETCH(bool, summary);
    QFETCH(QStringList, controls);
    TestProgram program;
    if (summary) {
        BusinessSummaryWindow window;
        QCOMPARE(TopRowControls(&window), controls);
        // The summary's sex box takes a typed sex; the query's offers its two items only.
        QVERIFY(window.组合框性别->isEditable());
    } else {
        OutpatientRecordQueryWindow window;
        QCOMPARE(TopRowControls(&window), controls);
        QVERIFY(!window.组合框性别->isEditable());
    }
}

void VisitSearchTest::narrowColumnByRowCount_data()
{
    QTest::addColumn<bool>("summary");
    QTest::addColumn<int>("visits");
    QTest::addColumn<int>("width");
    // Column 5 narrows by 16 pixels once the visits reach a count: 25 in the query, 24 in the
    // summary. The counts on each side of it are tested.
    QTest::newRow("query 24") << false << 24 << 166;
    QTest::newRow("query 25") << false << 25 << 150;
    QTest::newRow("summary 23") << true << 23 << 186;
    QTest::newRow("summary 24") << true << 24 << 170;
}

void VisitSearchTest::narrowColumnByRowCount()
{
    QFETCH(bool, summary);
    QFETCH(int, visits);
    QFETCH(int, width);
    TestProgram program;
    for (int i = 1; i <= visits; ++i)
        AddVisit(program, i);
    if (summary) {
        BusinessSummaryWindow window;
        // One row more than the visits, for the headings.
        QCOMPARE(window.高级表格1->RowCount(), visits + 1);
        QCOMPARE(window.高级表格1->ColumnWidth(5), width);
    } else {
        OutpatientRecordQueryWindow window;
        QCOMPARE(window.高级表格1->RowCount(), visits + 1);
        QCOMPARE(window.高级表格1->ColumnWidth(5), width);
    }
}

QTEST_MAIN(VisitSearchTest)
#include "tst_visitsearch.moc"
