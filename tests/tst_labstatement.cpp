// The lab statement: the search, the totals and the price views behind the permission password.
#include <QtTest>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "RecordsFixture.h"
#include "app/AppState.h"
#include "db/engine/Database.h"
#include "db/models/RecordListModel.h"
#include "records/LabStatementWindow.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

namespace {

// The password box shows this text in plain view until it is clicked or focused.
const QString Prompt = "请输入权限密码";

void AddLab(TestProgram& program, const QString& name)
{
    InsertRow(program, "外加工厂家", {{"厂家全称", name}});
}

void AddStatementLine(TestProgram& program, int visit, const QString& item, const QString& lab,
                      const QString& day, const Fields& extra = {})
{
    AddLabLine(program, visit, 1, item, lab,
               Merged({{"修改时间", day}, {"姓名", "患者" + QString::number(visit)}, {"性别", "女"},
                       {"年龄", "40"}},
                      extra));
}

// Widths of the price and patient columns: 成本价, 总价格, 售价, 总售价, 患者姓名, 性别, 年龄.
QList<int> ViewWidths(Grid* grid)
{
    QList<int> widths;
    for (int c : {7, 8, 10, 11, 12, 13, 14})
        widths << grid->ColumnWidth(c);
    return widths;
}

// The ordinary view shows the patient columns and no prices. The cost and sale views each show
// their own price pair and hide the patient columns.
const QList<int> OrdinaryView{0, 0, 0, 0, 80, 40, 40};
const QList<int> CostView{80, 80, 0, 0, 0, 0, 0};
const QList<int> SaleView{0, 0, 80, 80, 0, 0, 0};

// Chooses a price view and types the password as a user would: a click into the box first.
void ShowView(LabStatementWindow& window, QRadioButton* radio, const QString& password)
{
    ClickButton(radio);
    QTest::mouseClick(window.编辑框1, Qt::LeftButton);
    // An empty password skips the typing but still presses Enter, so an empty box is submitted.
    if (!password.isEmpty())
        TypeText(window.编辑框1, password);
    PressEnter(window.编辑框1);
}

// Two lines: costs 120 and 30, unit prices 100 and 50, quantities 2 and 1, line totals 200 and 50.
void AddTwoLines(TestProgram& program)
{
    // The cost total is 120 + 30 = 150, and the sale total is 200 + 50 = 250.
    AddStatementLine(program, 1, "烤瓷冠", "华美义齿", "2014-03-10",
                     {{"单价", "100"}, {"数量", "2"}, {"合计", "200"}, {"成本价", "60"}, {"成本价合计", "120"}});
    AddStatementLine(program, 2, "全瓷冠", "华美义齿", "2014-03-12",
                     {{"单价", "50"}, {"数量", "1"}, {"合计", "50"}, {"成本价", "30"}, {"成本价合计", "30"}});
}

} // namespace

class LabStatementTest : public QObject {
    Q_OBJECT
private slots:
    void creationListsAllNewestFirst();
    void views_data();
    void views();
    void noLines();
    void wrongPasswordThenRight();
    void promptGivesWayToDots();
    void hidePricesKeepsTotalUntilNextSearch();
    void search_data();
    void search();
    void itemColumnWidth_data();
    void itemColumnWidth();
    void emptyStoredPasswordNeverReveals();
    void storedAmountsInTotals_data();
    void storedAmountsInTotals();
    void pricesShownWhileALongStatementIsRead();
};

void LabStatementTest::creationListsAllNewestFirst()
{
    TestProgram program;
    AddLab(program, "华美义齿");
    AddLab(program, "精工");
    // The fake clock makes 2014-03-20 today, which the first date box takes.
    FakeClock clock(QDateTime(QDate(2014, 3, 20), QTime(8, 0)));
    AddStatementLine(program, 1, "烤瓷冠", "华美义齿", "2014-03-10");
    AddStatementLine(program, 2, "全瓷冠", "精工", "2014-03-12", {{"牙位", "21"}, {"订单状态", "已送件"}});
    AddStatementLine(program, 3, "活动义齿", "华美义齿", "2014-03-11");
    LabStatementWindow window;
    Grid* grid = window.高级表格1;

    QCOMPARE(window.windowTitle(), QString("外加工对账单"));
    QCOMPARE(App().LabStatementListMode, ListMode::All);
    QVERIFY(window.单选框3->isChecked());
    QVERIFY(window.编辑框1->isHidden());
    QVERIFY(window.按钮确定->isHidden());
    QCOMPARE(window.日期框1->date(), QDate(2014, 3, 20));
    // The lab combo lists both catalogue labs but starts blank.
    QCOMPARE(window.组合框1->count(), 2);
    QCOMPARE(window.组合框1->currentText(), QString());
    QCOMPARE(grid->ColumnCount(), 15);
    QCOMPARE(grid->CellText(0, 8), QString("总价格"));
    QCOMPARE(grid->CellText(0, 12), QString("患者姓名"));
    QCOMPARE(ViewWidths(grid), OrdinaryView);

    // Lines are listed by 修改时间, newest first: 03-12, 03-11, 03-10. Column 0 counts down.
    QCOMPARE(ColumnTexts(grid, 3), (QStringList{"全瓷冠", "活动义齿", "烤瓷冠"}));
    QCOMPARE(ColumnTexts(grid, 0), (QStringList{"3", "2", "1"}));
    // Row 1 is the 03-12 line, and all 15 of its cells are checked, hidden price cells included.
    const QStringList first{"3", "2014-03-12", "21", "全瓷冠", "精工", "1", "颗", "40", "40", "已送件",
                            "100", "100", "患者2", "女", "40"};
    for (int c = 0; c < first.size(); ++c)
        QCOMPARE(grid->CellText(1, c), first[c]);
    // The ordinary view counts the lines and gives no total.
    QCOMPARE(window.透明标签5->text(), QString("共为您找到符合条件记录3条。"));
}

void LabStatementTest::views_data()
{
    QTest::addColumn<bool>("cost");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QString>("label");
    // The cost total sums 成本价合计: 120 + 30 = 150.
    QTest::newRow("cost") << true << CostView << "共为您找到符合条件记录2条。成本价合计：150元。";
    // The sale total sums 合计: 200 + 50 = 250.
    QTest::newRow("sale sums the line totals") << false << SaleView << "共为您找到符合条件记录2条。售价合计：250元。";
}

void LabStatementTest::views()
{
    QFETCH(bool, cost);
    QFETCH(QList<int>, widths);
    QFETCH(QString, label);
    TestProgram program;
    AddTwoLines(program);
    LabStatementWindow window;
    MessageScript messages;

    // Choosing a price view only shows the password box with its prompt. The columns keep the
    // ordinary widths until the password is confirmed.
    ClickButton(cost ? window.单选框成本价 : window.单选框售价);
    QVERIFY(!window.编辑框1->isHidden());
    QVERIFY(!window.按钮确定->isHidden());
    QCOMPARE(window.编辑框1->text(), Prompt);
    QCOMPARE(ViewWidths(window.高级表格1), OrdinaryView);

    QTest::mouseClick(window.编辑框1, Qt::LeftButton);
    TypeText(window.编辑框1, "123");
    ClickButton(window.按钮确定);
    VERIFY_MESSAGES(messages);
    QCOMPARE(ViewWidths(window.高级表格1), widths);
    QCOMPARE(window.透明标签5->text(), label);
    // A right password hides the box again, empties it, and puts the total in the label.
    QVERIFY(window.编辑框1->isHidden());
    QVERIFY(window.按钮确定->isHidden());
    QCOMPARE(window.编辑框1->text(), QString());

    // The other view needs its own choice and the password again.
    ShowView(window, cost ? window.单选框售价 : window.单选框成本价, "123");
    VERIFY_MESSAGES(messages);
    QCOMPARE(ViewWidths(window.高级表格1), cost ? SaleView : CostView);
}

void LabStatementTest::noLines()
{
    TestProgram program;
    LabStatementWindow window;
    QCOMPARE(window.高级表格1->RowCount(), 1);
    QCOMPARE(window.透明标签5->text(), QString("共为您找到符合条件记录0条。"));
    ShowView(window, window.单选框成本价, "123");
    QCOMPARE(window.透明标签5->text(), QString("共为您找到符合条件记录0条。成本价合计：0元。"));
    ShowView(window, window.单选框售价, "123");
    QCOMPARE(window.透明标签5->text(), QString("共为您找到符合条件记录0条。售价合计：0元。"));
}

void LabStatementTest::wrongPasswordThenRight()
{
    TestProgram program;
    AddTwoLines(program);
    LabStatementWindow window;
    ShowView(window, window.单选框成本价, "123");
    QCOMPARE(ViewWidths(window.高级表格1), CostView);

    // Three refusals are expected: a wrong password by the button, a short one by Enter, and an
    // empty box by Enter.
    MessageScript messages;
    for (int attempt = 0; attempt < 3; ++attempt)
        messages.Expect("密码输入不正确，您无权查看！", MbError, "错误提示");
    ClickButton(window.单选框售价);
    QTest::mouseClick(window.编辑框1, Qt::LeftButton);
    TypeText(window.编辑框1, "124");
    ClickButton(window.按钮确定);
    // After a refusal the box is emptied but stays up for another try. The cost columns stay
    // shown, while the label drops its total and keeps only the count.
    QCOMPARE(window.编辑框1->text(), QString());
    QVERIFY(!window.编辑框1->isHidden());
    QVERIFY(!window.按钮确定->isHidden());
    QCOMPARE(ViewWidths(window.高级表格1), CostView);
    QCOMPARE(window.透明标签5->text(), QString("共为您找到符合条件记录2条。"));
    TypeText(window.编辑框1, "12");
    PressEnter(window.编辑框1);
    PressEnter(window.编辑框1);   // an empty box
    VERIFY_MESSAGES(messages);

    TypeText(window.编辑框1, "123");
    PressEnter(window.编辑框1);
    VERIFY_MESSAGES(messages);
    QCOMPARE(ViewWidths(window.高级表格1), SaleView);
    // The right password after the refusals still opens the sale view.
    QCOMPARE(window.透明标签5->text(), QString("共为您找到符合条件记录2条。售价合计：250元。"));
}

void LabStatementTest::promptGivesWayToDots()
{
    TestProgram program;
    LabStatementWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    ClickButton(window.单选框成本价);
    // The prompt is plain text, so it is readable.
    QCOMPARE(window.编辑框1->echoMode(), QLineEdit::Normal);
    QCOMPARE(window.编辑框1->text(), Prompt);
    QTest::mouseClick(window.编辑框1, Qt::LeftButton);
    // A click clears the prompt and switches to password echo, so typing is masked.
    QCOMPARE(window.编辑框1->text(), QString());
    QCOMPARE(window.编辑框1->echoMode(), QLineEdit::Password);

    // Choosing a view again brings the prompt back in plain text; the focus arriving by the
    // keyboard clears it the same way.
    ClickButton(window.单选框售价);
    QCOMPARE(window.编辑框1->echoMode(), QLineEdit::Normal);
    QCOMPARE(window.编辑框1->text(), Prompt);
    MoveFocus(window.编辑框1);
    QCOMPARE(window.编辑框1->text(), QString());
    QCOMPARE(window.编辑框1->echoMode(), QLineEdit::Password);
    TypeText(window.编辑框1, "12");
    QCOMPARE(window.编辑框1->text(), QString("12"));
    QCOMPARE(window.编辑框1->echoMode(), QLineEdit::Password);
}

void LabStatementTest::hidePricesKeepsTotalUntilNextSearch()
{
    TestProgram program;
    AddTwoLines(program);
    LabStatementWindow window;
    ShowView(window, window.单选框成本价, "123");
    // Going back to the ordinary view hides the prices and the password box but keeps the cost
    // total in the label.
    ClickButton(window.单选框3);
    QCOMPARE(ViewWidths(window.高级表格1), OrdinaryView);
    QCOMPARE(window.透明标签5->text(), QString("共为您找到符合条件记录2条。成本价合计：150元。"));
    QVERIFY(window.编辑框1->isHidden());

    ShowView(window, window.单选框售价, "123");
    // Showing all again returns to the All mode and the ordinary view, and the total leaves the
    // label.
    ClickButton(window.按钮2);
    QCOMPARE(App().LabStatementListMode, ListMode::All);
    QVERIFY(window.单选框3->isChecked());
    QVERIFY(!window.单选框售价->isChecked());
    QCOMPARE(ViewWidths(window.高级表格1), OrdinaryView);
    QCOMPARE(window.透明标签5->text(), QString("共为您找到符合条件记录2条。"));
}

void LabStatementTest::search_data()
{
    // Each line costs 25, so the expected cost total is 25 times the number of lines found.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("lab");
    QTest::addColumn<QDate>("firstDay");
    QTest::addColumn<QDate>("lastDay");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("cost");
    const QDate first(2014, 3, 1), last(2014, 3, 31);
    // A blank lab box finds lines of every lab. The February line 旧冠 is outside the range, so four
    // lines remain and cost 100.
    QTest::newRow("untouched lab lists every lab") << "" << "" << first << last
        << QStringList{"O'Neil#&冠", "全瓷冠", "烤瓷冠", "贴面"} << "100";
    // 华美 finds both 华美义齿 and 华美二厂: 2 lines, 50.
    QTest::newRow("lab is a LIKE match") << "" << "华美" << first << last
        << QStringList{"全瓷冠", "烤瓷冠"} << "50";
    QTest::newRow("one lab") << "" << "精工" << first << last << QStringList{"O'Neil#&冠", "贴面"} << "50";
    QTest::newRow("item with quote, # and &") << "O'Neil#&" << "" << first << last
        << QStringList{"O'Neil#&冠"} << "25";
    // A blank in the item stands for any run of characters, so 烤 冠 finds 烤瓷冠.
    QTest::newRow("item, blank is any run") << "烤 冠" << "" << first << last << QStringList{"烤瓷冠"} << "25";
    // Both range ends count: 03-01 alone finds 贴面, and 03-31 alone finds O'Neil#&冠.
    QTest::newRow("first day") << "" << "" << first << first << QStringList{"贴面"} << "25";
    QTest::newRow("last day") << "" << "" << last << last << QStringList{"O'Neil#&冠"} << "25";
    // A start after the end finds no line, and the total is 0.
    QTest::newRow("reversed range") << "" << "" << last << first << QStringList{} << "0";
}

void LabStatementTest::search()
{
    QFETCH(QString, item);
    QFETCH(QString, lab);
    QFETCH(QDate, firstDay);
    QFETCH(QDate, lastDay);
    QFETCH(QStringList, items);
    QFETCH(QString, cost);
    TestProgram program;
    AddLab(program, "华美义齿");
    AddLab(program, "精工");
    AddLab(program, "华美二厂");
    AddStatementLine(program, 1, "贴面", "精工", "2014-03-01", {{"成本价合计", "25"}});
    AddStatementLine(program, 2, "烤瓷冠", "华美义齿", "2014-03-10", {{"成本价合计", "25"}});
    AddStatementLine(program, 3, "全瓷冠", "华美二厂", "2014-03-12", {{"成本价合计", "25"}});
    AddStatementLine(program, 4, "O'Neil#&冠", "精工", "2014-03-31", {{"成本价合计", "25"}});
    // This line, dated 2014-02-28, is outside every range used here.
    AddStatementLine(program, 5, "旧冠", "精工", "2014-02-28", {{"成本价合计", "25"}});
    LabStatementWindow window;
    ShowWindow(&window);
    if (!item.isEmpty())
        TypeText(window.编辑框项目名称, item);
    if (!lab.isEmpty())
        ReplaceText(window.组合框1, lab);
    window.日期框1->setDate(firstDay);
    window.日期框2->setDate(lastDay);
    MessageScript messages;
    ClickButton(window.按钮1);
    VERIFY_MESSAGES(messages);
    // A search sets the Filtered mode, and the cost view then totals only the lines it found.
    QCOMPARE(App().LabStatementListMode, ListMode::Filtered);
    QCOMPARE(ColumnTexts(window.高级表格1, 3), items);
    ShowView(window, window.单选框成本价, "123");
    QCOMPARE(window.透明标签5->text(), "共为您找到符合条件记录" + QString::number(items.size())
                                          + "条。成本价合计：" + cost + "元。");
}

void LabStatementTest::itemColumnWidth_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("width");
    // The item column is 220 wide with 22 lines and 204 wide with 23: it narrows by 16 once the
    // statement passes 22 lines.
    QTest::newRow("22") << 22 << 220;
    QTest::newRow("23") << 23 << 204;
}

void LabStatementTest::itemColumnWidth()
{
    QFETCH(int, lines);
    QFETCH(int, width);
    TestProgram program;
    for (int i = 1; i <= lines; ++i)
        AddStatementLine(program, i, "冠", "华美义齿", "2014-03-10");
    LabStatementWindow window;
    QCOMPARE(window.高级表格1->RowCount(), lines + 1);
    QCOMPARE(window.高级表格1->ColumnWidth(3), width);
}

void LabStatementTest::emptyStoredPasswordNeverReveals()
{
    TestProgram program;
    AddTwoLines(program);
    // The stored password is made empty for this test.
    program.Exec("update 查看密码 set 密码 = ''");
    LabStatementWindow window;
    MessageScript messages;
    messages.Expect("密码输入不正确，您无权查看！", MbError, "错误提示");
    messages.Expect("密码输入不正确，您无权查看！", MbError, "错误提示");
    // Neither an empty entry nor 123 reveals a price view once the stored password is empty.
    ShowView(window, window.单选框成本价, "");
    ShowView(window, window.单选框成本价, "123");
    VERIFY_MESSAGES(messages);
    QCOMPARE(ViewWidths(window.高级表格1), OrdinaryView);
}

void LabStatementTest::storedAmountsInTotals_data()
{
    QTest::addColumn<QString>("stored");   // an SQL value, stored as 成本价合计 and 合计 of one line
    QTest::addColumn<QString>("total");    // both totals with another line of 30
    // 12.5 + 30 = 42.5.
    QTest::newRow("number") << "12.5" << "42.5";
    // 1e16 stored as a number counts 0, so the total is only the other line's 30.
    QTest::newRow("16 digits, as a number") << "1e16" << "30";
    QTest::newRow("infinity from 1e400") << "1e400" << "30";
    QTest::newRow("text of letters") << "'abc'" << "30";
    QTest::newRow("text with a unit") << "'12元'" << "30";
    QTest::newRow("empty text") << "''" << "30";
    // The amount is kept unrounded in the total: 30 − 0.001 = 29.999.
    QTest::newRow("a loss under half a cent") << "-0.001" << "29.999";
}

// A stored amount that is no amount counts 0 in the totals, whether stored as a number or a text.
void LabStatementTest::storedAmountsInTotals()
{
    QFETCH(QString, stored);
    QFETCH(QString, total);
    TestProgram program;
    // The value goes into the SQL unquoted through %1, so each row chooses whether it is stored as
    // a number or as a text. The same value fills both amount columns.
    program.Exec(QString("insert into 外加工项目登记 (外加工项目名称, 加工厂家, 成本价合计, 合计, 门诊号, 修改时间) values "
                         "('烤瓷冠', '华美义齿', %1, %1, '1', '2014-03-15'), "
                         "('贴面', '华美义齿', 30, 30, '2', '2014-03-16')")
                     .arg(stored));
    LabStatementWindow window;
    ShowView(window, window.单选框成本价, "123");
    QCOMPARE(window.透明标签5->text(), "共为您找到符合条件记录2条。成本价合计：" + total + "元。");
    ShowView(window, window.单选框售价, "123");
    QCOMPARE(window.透明标签5->text(), "共为您找到符合条件记录2条。售价合计：" + total + "元。");
}

// The totals a price view shows are those of every line of the search, also when the view is
// asked for before the last lines were read.
void LabStatementTest::pricesShownWhileALongStatementIsRead()
{
    TestProgram program;
    // The recursive query inserts 3000 lines, each with cost 1 and sale 2.5, so the totals are
    // 3000 and 7500.
    program.Exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                 "insert into 外加工项目登记 (外加工项目名称, 加工厂家, 成本价合计, 合计, 门诊号, 修改时间) "
                 "select '烤瓷冠', '华美义齿', 1, 2.5, i, '2014-03-15' from n");
    // The read gate is slowed while the window opens and reset afterwards, so the window is built
    // with lines still being read.
    TestReadGate().slowMs = 1;
    LabStatementWindow window;
    TestReadGate().Reset();
    // The count is of the lines listed, once the last of them is.
    QVERIFY(ListsStillReading());
    QCOMPARE(window.透明标签5->text(), QString());
    // Asking for a price view finishes the reading first, so the total covers all 3000 lines.
    ShowView(window, window.单选框售价, "123");
    QVERIFY(!ListsStillReading());
    QCOMPARE(window.透明标签5->text(), QString("共为您找到符合条件记录3000条。售价合计：7500元。"));
    ShowView(window, window.单选框成本价, "123");
    QCOMPARE(window.透明标签5->text(), QString("共为您找到符合条件记录3000条。成本价合计：3000元。"));
}

QTEST_MAIN(LabStatementTest)
#include "tst_labstatement.moc"
