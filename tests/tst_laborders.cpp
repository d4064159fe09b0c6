// Lab-order management: the list of visits with lab work, the shown order, its state table,
// saving a lab and a state, reopening an order and the repayment gate.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "RecordsFixture.h"
#include "app/AppState.h"
#include "platform/Platform.h"
#include "records/LabOrderManagementWindow.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

namespace {

// Registers a lab in the catalogue table by its full name only, which is what fills the lab combo
// boxes the tests read.
void AddLab(TestProgram& program, const QString& name)
{
    InsertRow(program, "外加工厂家", {{"厂家全称", name}});
}

// A visit with lab work in the given state and lab lines of the given labs.
void AddOrder(TestProgram& program, int number, const QString& state, const QStringList& labs,
              const Fields& extra = {})
{
    // The visit carries the lab-work flag 有 and the given state, merged with any extra visit
    // fields; tests pass a different 外加工 value through extra to see how other flag values are
    // listed.
    AddVisit(program, number, Merged({{"外加工", "有"}, {"外加工状态", state}}, extra));
    // Each lab gets one line numbered from 1, named 烤瓷冠1, 烤瓷冠2 and so on, carrying the visit's
    // state, so an order with two labs has two lines.
    for (int i = 0; i < labs.size(); ++i)
        AddLabLine(program, number, i + 1, "烤瓷冠" + QString::number(i + 1), labs[i], {{"订单状态", state}});
}

// Collects every item text in order, so a test can compare a whole combo list, including an empty
// one, in one QCOMPARE.
QStringList Items(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

void ChooseState(LabOrderManagementWindow& window, const QString& state)
{
    // A state the combo does not offer fails the test with the state as its message. QVERIFY2
    // returns only from this helper, so the calling test goes on with the combo unchanged.
    const int index = window.组合框修改状态->findText(state);
    QVERIFY2(index >= 0, qPrintable(state));
    window.组合框修改状态->setCurrentIndex(index);
}

} // namespace

class LabOrdersTest : public QObject {
    Q_OBJECT
private slots:
    void creationAndDetail();
    void stateTable_data();
    void stateTable();
    void visitLabShownAtCreation();
    void saveSentToReturned();
    void twoLabsGetTheChosenLab();
    void deliveredOrderReopened();
    void emptyStateNeedsReopen();
    void failedUpdateChangesNothing_data();
    void failedUpdateChangesNothing();
    void saveWithoutAnOrderSavesNothing_data();
    void saveWithoutAnOrderSavesNothing();
    void showAllListsLabWorkNewestFirst();
    void filteredSearch_data();
    void filteredSearch();
    void listWidthByRowCount_data();
    void listWidthByRowCount();
    void emptyList();
};

void LabOrdersTest::creationAndDetail()
{
    TestProgram program;
    program.LogInAs("李医生", "医生");
    App().InstitutionName = "阳光口腔";
    AddLab(program, "华美义齿");
    // The name holds a quote to show it reaches the labels unchanged, and 欠费 is stored empty to
    // check how an empty amount is shown.
    AddOrder(program, 5, "已记录", {"华美义齿", "华美义齿"},
             {{"姓名", "王'五"}, {"性别", "女"}, {"年龄", "42"}, {"电话", "13800000000"},
              {"住址", "城关镇"}, {"就诊时间", "2014-02-06"}, {"初步诊断", "缺失"}, {"治疗措施", "修复"},
              {"合计总费用", "260"}, {"实收", "200.5"}, {"欠费", ""}, {"接诊医生", "李医生"}});
    LabOrderManagementWindow window;

    // The title is the institution name followed by the fixed window name.
    QCOMPARE(window.windowTitle(), QString("阳光口腔外加工订单管理"));
    QCOMPARE(window.透明标签10->text(), QString("当前接诊医生：李医生"));
    QCOMPARE(window.透明标签6->text(), QString("外加工订单管理"));
    QCOMPARE(App().LabOrderListMode, ListMode::All);
    QCOMPARE(window.编辑框门诊号->text(), QString("5"));
    // Row 0 of the list is its header, so the only order is row 1, and it is selected at creation.
    QCOMPARE(window.高级表格1->CursorRow(), 1);
    QCOMPARE(window.透明姓名->text(), QString("王'五"));
    QCOMPARE(window.透明性别->text(), QString("女"));
    QCOMPARE(window.透明年龄->text(), QString("42"));
    // This label carries the phone number, not the visit number.
    QCOMPARE(window.透明门诊号->text(), QString("13800000000"));
    QCOMPARE(window.透明就诊时间->text(), QString("2014-02-06"));
    QCOMPARE(window.透明住址->text(), QString("城关镇"));
    QCOMPARE(window.透明初步诊断->text(), QString("缺失"));
    QCOMPARE(window.透明治疗措施->text(), QString("修复"));
    // Amounts are shown with two decimals: 260 becomes 260.00, 200.5 becomes 200.50, and the empty
    // 欠费 becomes 0.00.
    QCOMPARE(window.透明标准收费->text(), QString("260.00"));
    QCOMPARE(window.透明实际收取->text(), QString("200.50"));
    QCOMPARE(window.透明欠费->text(), QString("0.00"));
    // The repayment box stays hidden here, where nothing is owed.
    QVERIFY(window.选择框还款->isHidden());
    QCOMPARE(window.透明接诊医生->text(), QString("李医生"));
    QCOMPARE(window.透明现加工状态->text(), QString("已记录"));

    QCOMPARE(window.高级表格1->CellText(0, 5), QString("初步诊断"));
    QCOMPARE(window.高级表格1->CellText(1, 1), QString("2014-02-06"));
    QCOMPARE(window.高级表格1->CellText(1, 2), QString("王'五"));
    // Column 6 holds the visit number but has width 0, so it is kept for lookups without being
    // shown.
    QCOMPARE(window.高级表格1->ColumnWidth(6), 0);

    Grid* lines = window.高级表格3;
    // The lines grid has a title row, a header row, then one row per lab line: two lines give 4
    // rows, and no order at all gives 2 (see emptyList).
    QCOMPARE(lines->RowCount(), 4);
    QCOMPARE(lines->CellText(0, 0), QString("外加工项目详细记录"));
    QCOMPARE(lines->CellText(1, 3), QString("加工厂家"));
    QCOMPARE(lines->CellText(2, 2), QString("烤瓷冠1"));
    QCOMPARE(lines->CellText(3, 3), QString("华美义齿"));
    QCOMPARE(lines->CellText(3, 10), QString("5"));
    // Columns 3, 6, 9 and 10 are filled but hidden with width 0. Column 3 holds the lab, as row 3
    // shows, and column 10 holds the visit number.
    for (int c : {3, 6, 9, 10})
        QCOMPARE(lines->ColumnWidth(c), 0);
    QCOMPARE(lines->ColumnWidth(2), 164);
    // The title cell spans 10 columns and is set in bold 14 point.
    QCOMPARE(lines->columnSpan(0, 0), 10);
    QCOMPARE(lines->CellFont(0, 0).pointSize(), 14);
    QVERIFY(lines->CellFont(0, 0).bold());
    // Header cells 0 to 9 are centred horizontally; column 10, the hidden visit number, is not.
    for (int c = 0; c <= 10; ++c)
        QCOMPARE((lines->CellAlignment(1, c) & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter,
                 c <= 9);

    // The doctor and state filters list their items and choose none.
    QCOMPARE(Items(window.组合框接诊医生), QStringList{"admin"});
    QCOMPARE(window.组合框接诊医生->currentText(), QString());
    QCOMPARE(Items(window.组合框订单状态查询), (QStringList{"已记录", "已送件", "已回件", "已交付患者"}));
    QCOMPARE(window.组合框订单状态查询->currentText(), QString());
}

void LabOrdersTest::stateTable_data()
{
    // Order 1 is shown in this state first, so whatever it leaves on the combos can carry over
    // into order 2's view.
    QTest::addColumn<QString>("previous");     // state of the order shown before
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<bool>("labEnabled");
    QTest::addColumn<QString>("stateText");
    QTest::addColumn<bool>("stateEnabled");

    // 已记录 offers the three later states and keeps the lab editable. 已送件 and 已回件 offer only the
    // states after them and lock the lab. 已交付患者 offers nothing, shows its own text and disables
    // the state combo.
    QTest::newRow("已记录") << "已送件" << "已记录" << QStringList{"已送件", "已回件", "已交付患者"}
                         << true << "" << true;
    // An empty state offers nothing but leaves the lab editable, even after an order in 已送件 locked
    // it.
    QTest::newRow("no state") << "已送件" << "" << QStringList{} << true << "" << true;
    QTest::newRow("已送件") << "已记录" << "已送件" << QStringList{"已回件", "已交付患者"} << false << "" << true;
    QTest::newRow("已回件") << "已记录" << "已回件" << QStringList{"已交付患者"} << false << "" << true;
    QTest::newRow("已交付患者") << "已记录" << "已交付患者" << QStringList{} << false << "已交付患者" << false;
    // An unknown state offers nothing and leaves the lab combo as the earlier order set it:
    // disabled after 已送件, enabled after 已记录.
    QTest::newRow("another text after 已送件") << "已送件" << "返工中" << QStringList{} << false << "" << true;
    QTest::newRow("another text after 已记录") << "已记录" << "返工中" << QStringList{} << true << "" << true;
}

void LabOrdersTest::stateTable()
{
    QFETCH(QString, previous);
    QFETCH(QString, state);
    QFETCH(QStringList, offered);
    QFETCH(bool, labEnabled);
    QFETCH(QString, stateText);
    QFETCH(bool, stateEnabled);

    TestProgram program;
    AddLab(program, "华美义齿");
    AddLab(program, "旧厂家");
    AddOrder(program, 1, previous, {"旧厂家"});
    AddOrder(program, 2, state, {"华美义齿", "旧厂家"});
    LabOrderManagementWindow window;
    // The list is newest first, so order 2 is row 1 and order 1 is row 2. Order 1 is clicked
    // first, then order 2.
    ClickCell(window.高级表格1, 2, 0);
    QCOMPARE(window.编辑框门诊号->text(), QString("1"));
    ClickCell(window.高级表格1, 1, 0);
    QCOMPARE(window.编辑框门诊号->text(), QString("2"));

    QCOMPARE(window.透明现加工状态->text(), state);
    QCOMPARE(Items(window.组合框修改状态), offered);
    // No item is selected, even for a delivered order whose combo text shows its state.
    QCOMPARE(window.组合框修改状态->currentIndex(), -1);
    QCOMPARE(window.组合框修改状态->currentText(), stateText);
    QCOMPARE(window.组合框修改状态->isEnabled(), stateEnabled);
    // The lab shown is that of order 2's first line, not the 旧厂家 left by order 1. The lab items
    // follow the catalogue order.
    QCOMPARE(window.组合框修改厂家->currentText(), QString("华美义齿"));
    QCOMPARE(window.组合框修改厂家->isEnabled(), labEnabled);
    QCOMPARE(Items(window.组合框修改厂家), (QStringList{"华美义齿", "旧厂家"}));
}

// The first catalogue lab is not the shown order's lab; a lab no longer in the catalogue shows too.
void LabOrdersTest::visitLabShownAtCreation()
{
    TestProgram program;
    AddLab(program, "甲厂");
    AddLab(program, "乙厂");
    // This lab is not in the catalogue. Order 2, the newest, is shown at creation.
    AddOrder(program, 1, "已记录", {"已停用厂"});
    AddOrder(program, 2, "已记录", {"乙厂"});
    LabOrderManagementWindow window;
    // The shown order's lab wins over 甲厂, which is first in the catalogue.
    QCOMPARE(window.组合框修改厂家->currentText(), QString("乙厂"));
    ClickCell(window.高级表格1, 2, 0);
    QCOMPARE(window.组合框修改厂家->currentText(), QString("已停用厂"));
}

void LabOrdersTest::saveSentToReturned()
{
    TestProgram program;
    AddLab(program, "华美义齿");
    // Order 11 is also in 已送件, and its number begins with 1, so it shows whether the save touches
    // only visit 1.
    AddOrder(program, 1, "已送件", {"华美义齿", "华美义齿"});
    AddOrder(program, 11, "已送件", {"华美义齿"});
    program.Exec("update 外加工项目登记 set 加工厂家 = '别家' where 门诊号 = '1' and 序号 = '2'");
    LabOrderManagementWindow window;
    ClickCell(window.高级表格1, 2, 0);
    QCOMPARE(window.编辑框门诊号->text(), QString("1"));
    ChooseState(window, "已回件");

    MessageScript messages;
    messages.Expect("外加工订单状态已成功保存！", MbOk, "提示！");
    ClickButton(window.按钮保存修改);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Value("select 外加工状态 from 病历记录 where 门诊号 = 1"), QString("已回件"));
    // Both lines of order 1 get the combo's lab and the new state, while order 11 keeps its state.
    QCOMPARE(program.Rows("select 加工厂家, 订单状态 from 外加工项目登记 where 门诊号 = '1'"),
             (QStringList{"华美义齿|已回件", "华美义齿|已回件"}));
    QCOMPARE(program.Value("select 外加工状态 from 病历记录 where 门诊号 = 11"), QString("已送件"));
    QCOMPARE(program.Rows("select 加工厂家, 订单状态 from 外加工项目登记 where 门诊号 = '11'"),
             QStringList{"华美义齿|已送件"});
    // After a successful save both combos are locked.
    QVERIFY(!window.组合框修改厂家->isEnabled());
    QVERIFY(!window.组合框修改状态->isEnabled());
    // The shown labels are not refreshed until the order is shown again.
    QCOMPARE(window.透明现加工状态->text(), QString("已送件"));

    // With the combos locked, a second save shows the reopen hint instead of saving again.
    messages.Expect("此订单业务已完成，修改请点击重新登记！", MbOk, "温馨提示！");
    ClickButton(window.按钮保存修改);
    VERIFY_MESSAGES(messages);

    // Showing another order and coming back reloads order 1, and the offer now follows 已回件.
    ClickCell(window.高级表格1, 1, 0);
    ClickCell(window.高级表格1, 2, 0);
    QCOMPARE(window.透明现加工状态->text(), QString("已回件"));
    QCOMPARE(Items(window.组合框修改状态), QStringList{"已交付患者"});
}

void LabOrdersTest::twoLabsGetTheChosenLab()
{
    TestProgram program;
    AddLab(program, "甲厂");
    AddLab(program, "乙'厂");
    // The second lab's name holds a quote, so the save must carry it into SQL intact.
    AddOrder(program, 1, "已记录", {"甲厂", "乙'厂"});
    LabOrderManagementWindow window;
    QCOMPARE(window.组合框修改厂家->currentText(), QString("甲厂"));
    // Index 1 is 乙'厂 in catalogue order. Both lines get it, whichever lab they had before.
    window.组合框修改厂家->setCurrentIndex(1);
    ChooseState(window, "已送件");
    MessageScript messages;
    messages.Expect("外加工订单状态已成功保存！", MbOk, "提示！");
    ClickButton(window.按钮保存修改);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Rows("select 加工厂家, 订单状态 from 外加工项目登记"),
             (QStringList{"乙'厂|已送件", "乙'厂|已送件"}));
}

void LabOrdersTest::deliveredOrderReopened()
{
    TestProgram program;
    AddLab(program, "华美义齿");
    AddOrder(program, 1, "已交付患者", {"华美义齿"});
    LabOrderManagementWindow window;
    MessageScript messages;
    messages.Expect("此订单业务已完成，修改请点击重新登记！", MbOk, "温馨提示！");
    ClickButton(window.按钮保存修改);
    VERIFY_MESSAGES(messages);
    // The refused save left the visit in its delivered state.
    QCOMPARE(program.Value("select 外加工状态 from 病历记录"), QString("已交付患者"));

    // Reopening unlocks both combos and offers all four states, with nothing chosen.
    ClickButton(window.按钮保存修改1);
    QVERIFY(window.组合框修改厂家->isEnabled());
    QVERIFY(window.组合框修改状态->isEnabled());
    QCOMPARE(Items(window.组合框修改状态), (QStringList{"已记录", "已送件", "已回件", "已交付患者"}));
    QCOMPARE(window.组合框修改状态->currentIndex(), -1);
    QCOMPARE(window.组合框修改状态->currentText(), QString());
    // The item data of the fourth state, 已交付患者, is 4.
    QCOMPARE(window.组合框修改状态->itemData(3).toInt(), 4);

    // Nothing chosen yet: the save is refused rather than advancing the order.
    messages.Expect("此订单项目不完善请选择加工厂家及加工状态。", MbOk, "错误提示！");
    ClickButton(window.按钮保存修改);
    VERIFY_MESSAGES(messages);

    // Once reopened, an order may go back to 已记录; the visit and its line both take that state.
    ChooseState(window, "已记录");
    messages.Expect("外加工订单状态已成功保存！", MbOk, "提示！");
    ClickButton(window.按钮保存修改);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Value("select 外加工状态 from 病历记录"), QString("已记录"));
    QCOMPARE(program.Value("select 订单状态 from 外加工项目登记"), QString("已记录"));
}

void LabOrdersTest::emptyStateNeedsReopen()
{
    TestProgram program;
    AddLab(program, "华美义齿");
    // An empty state is stored, so the visit's state is found null by the query below.
    AddOrder(program, 1, "", {"华美义齿"});
    LabOrderManagementWindow window;
    MessageScript messages;
    messages.Expect("此订单项目不完善请选择加工厂家及加工状态。", MbOk, "错误提示！");
    ClickButton(window.按钮保存修改);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Value("select count(*) from 病历记录 where 外加工状态 is null"), QString("1"));

    // Only after reopening can a state be chosen and saved for this order.
    ClickButton(window.按钮保存修改1);
    ChooseState(window, "已送件");
    messages.Expect("外加工订单状态已成功保存！", MbOk, "提示！");
    ClickButton(window.按钮保存修改);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Value("select 外加工状态 from 病历记录"), QString("已送件"));
}

void LabOrdersTest::failedUpdateChangesNothing_data()
{
    QTest::addColumn<QString>("failing");
    // This row fails the update of the lab lines.
    QTest::newRow("lab lines") << "外加工项目登记";
    // This row fails only the visit update, which runs after the lines took the new lab; those
    // lines must still equal their earlier rows.
    QTest::newRow("visit, after the lines got the lab") << "病历记录";
}

void LabOrdersTest::failedUpdateChangesNothing()
{
    QFETCH(QString, failing);
    TestProgram program;
    AddLab(program, "甲厂");
    AddLab(program, "乙厂");
    AddOrder(program, 1, "已记录", {"甲厂", "甲厂"});
    LabOrderManagementWindow window;
    // All columns of every line are kept, so any change to them, even a partial one, shows.
    const QStringList before = program.Rows("select * from 外加工项目登记");
    program.FailUpdates(failing);
    window.组合框修改厂家->setCurrentIndex(1);
    ChooseState(window, "已送件");

    MessageScript messages;
    messages.Expect("外加工订单状态保存失败，未做任何修改。", MbError, "错误提示！");
    ClickButton(window.按钮保存修改);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Rows("select * from 外加工项目登记"), before);
    QCOMPARE(program.Value("select 外加工状态 from 病历记录"), QString("已记录"));
    // After a failure both combos stay enabled and keep the choice, so the user can save again
    // without choosing anew.
    QVERIFY(window.组合框修改厂家->isEnabled());
    QVERIFY(window.组合框修改状态->isEnabled());
    QCOMPARE(window.组合框修改厂家->currentText(), QString("乙厂"));
    QCOMPARE(window.组合框修改状态->currentText(), QString("已送件"));

    // With the failing updates lifted, the same untouched choice saves, and both lines take 乙厂 and
    // 已送件.
    program.RemoveTriggers();
    messages.Expect("外加工订单状态已成功保存！", MbOk, "提示！");
    ClickButton(window.按钮保存修改);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Rows("select 加工厂家, 订单状态 from 外加工项目登记"),
             (QStringList{"乙厂|已送件", "乙厂|已送件"}));
}

void LabOrdersTest::saveWithoutAnOrderSavesNothing_data()
{
    QTest::addColumn<bool>("deletedMeanwhile");
    // Nothing is listed, so the number box shows 0, and the order is reopened to allow a choice.
    QTest::newRow("nothing listed, reopened") << false;
    // The order is shown at creation, then its visit and lines are deleted before the save.
    QTest::newRow("shown order deleted meanwhile") << true;
}

// A save that changes no visit says so instead of reporting success.
void LabOrdersTest::saveWithoutAnOrderSavesNothing()
{
    QFETCH(bool, deletedMeanwhile);
    TestProgram program;
    AddLab(program, "华美义齿");
    AddVisit(program, 2);   // no lab work
    if (deletedMeanwhile)
        AddOrder(program, 1, "已记录", {"华美义齿"});
    LabOrderManagementWindow window;
    QCOMPARE(window.编辑框门诊号->text(), deletedMeanwhile ? QString("1") : QString("0"));
    if (deletedMeanwhile) {
        program.Exec("delete from 病历记录 where 门诊号 = 1");
        program.Exec("delete from 外加工项目登记");
    }
    // The snapshot is taken after any deletion, so it holds only what the save itself could
    // change.
    const QStringList before = program.Rows("select 门诊号, 外加工状态 from 病历记录");
    ClickButton(window.按钮保存修改1);
    window.组合框修改厂家->setCurrentIndex(0);
    ChooseState(window, "已送件");
    MessageScript messages;
    // The save changes no visit, so a warning appears instead of the success message. No visit row
    // changes, no lab line is created, and the state combo stays enabled.
    messages.Expect("未找到此订单，外加工订单状态未做任何修改。", MbExclamation, "提示！");
    ClickButton(window.按钮保存修改);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Rows("select 门诊号, 外加工状态 from 病历记录"), before);
    QCOMPARE(program.Value("select count(*) from 外加工项目登记"), QString("0"));
    QVERIFY(window.组合框修改状态->isEnabled());
}

void LabOrdersTest::showAllListsLabWorkNewestFirst()
{
    TestProgram program;
    AddOrder(program, 1, "已记录", {"甲厂"});
    // A visit flagged 无 is not listed.
    AddVisit(program, 2, {{"外加工", "无"}});
    // A flag of 1 instead of 有 is still listed.
    AddOrder(program, 3, "已送件", {"甲厂"}, {{"外加工", "1"}});
    AddOrder(program, 12, "已记录", {"甲厂"});
    AddVisit(program, 4);
    // A null flag is not listed either.
    program.Exec("update 病历记录 set 外加工 = null where 门诊号 = 4");
    LabOrderManagementWindow window;
    // The order is by number, not by text: as text, 3, 12, 1 would come first, but the list gives
    // 12, 3, 1.
    QCOMPARE(ColumnTexts(window.高级表格1, 6), (QStringList{"12", "3", "1"}));
    // Column 0 counts down from the row count: with 3 rows it shows 3, 2, 1.
    QCOMPARE(ColumnTexts(window.高级表格1, 0), (QStringList{"3", "2", "1"}));
    QCOMPARE(window.编辑框门诊号->text(), QString("12"));

    ClickButton(window.按钮查询);   // today only: nothing
    QCOMPARE(App().LabOrderListMode, ListMode::Filtered);
    // Only the header row is left after the filtered search.
    QCOMPARE(window.高级表格1->RowCount(), 1);
    ClickButton(window.按钮显示全部);
    QCOMPARE(App().LabOrderListMode, ListMode::All);
    QCOMPARE(ColumnTexts(window.高级表格1, 6), (QStringList{"12", "3", "1"}));
}

void LabOrdersTest::filteredSearch_data()
{
    // Each row gives the search inputs and the visit numbers expected, in list order.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("doctor");
    QTest::addColumn<QDate>("firstDay");
    QTest::addColumn<QDate>("lastDay");
    QTest::addColumn<QStringList>("numbers");
    const QDate first(2014, 3, 1), last(2014, 3, 31);
    // Visit 4 is dated 2014-02-28, outside the range, and visit 7 is flagged 无, so five of the
    // seven visits remain.
    QTest::newRow("nothing chosen") << "" << "" << "" << first << last << QStringList{"6", "5", "3", "2", "1"};
    // A LIKE match: 已回件 also finds visit 5's 已回件(返工).
    QTest::newRow("state is a LIKE match") << "" << "已回件" << "" << first << last << QStringList{"5", "2"};
    QTest::newRow("state 已送件") << "" << "已送件" << "" << first << last << QStringList{"3"};
    QTest::newRow("state typed as a prefix of every state") << "" << "已" << "" << first << last
        << QStringList{"6", "5", "3", "2", "1"};
    // The exact name finds visits 1 and 6; the surname alone also finds 李大夫 on visit 3.
    QTest::newRow("doctor") << "" << "" << "李医生" << first << last << QStringList{"6", "1"};
    QTest::newRow("doctor typed as a surname") << "" << "" << "李" << first << last << QStringList{"6", "3", "1"};
    // A quote, and # & % in the name, are matched literally.
    QTest::newRow("name with quote") << "O'Neil" << "" << "" << first << last << QStringList{"6"};
    QTest::newRow("& # % literal") << "#&" << "" << "" << first << last << QStringList{"3"};
    // Lower-case initials find the stored ZS of visit 1.
    QTest::newRow("initials") << "zs" << "" << "" << first << last << QStringList{"1"};
    // Both range ends count: a single-day range of 2014-03-31 finds visit 6, and the first row's
    // range finds visit 1, dated 2014-03-01.
    QTest::newRow("range ends") << "" << "" << "" << QDate(2014, 3, 31) << QDate(2014, 3, 31) << QStringList{"6"};
    // A start after the end finds nothing and shows no message.
    QTest::newRow("reversed range") << "" << "" << "" << last << first << QStringList{};
}

void LabOrdersTest::filteredSearch()
{
    QFETCH(QString, name);
    QFETCH(QString, state);
    QFETCH(QString, doctor);
    QFETCH(QDate, firstDay);
    QFETCH(QDate, lastDay);
    QFETCH(QStringList, numbers);
    TestProgram program;
    // 李医生 is added as a user before the window is opened.
    program.Exec("insert into admin (用户名, 密码, 级别) values ('李医生', 'x', '医生')");
    AddOrder(program, 1, "已记录", {"甲厂"}, {{"姓名", "张三"}, {"拼音简码", "ZS"}, {"接诊医生", "李医生"},
                                               {"就诊时间", "2014-03-01"}});
    AddOrder(program, 2, "已回件", {"甲厂"});
    AddOrder(program, 3, "已送件", {"甲厂"}, {{"姓名", "周#&吴"}, {"拼音简码", ""}, {"接诊医生", "李大夫"}});
    AddOrder(program, 4, "已记录", {"甲厂"}, {{"就诊时间", "2014-02-28"}});
    AddOrder(program, 5, "已回件(返工)", {"甲厂"}, {{"外加工", "1"}});
    AddOrder(program, 6, "已记录", {"甲厂"}, {{"姓名", "O'Neil"}, {"接诊医生", "李医生"},
                                               {"就诊时间", "2014-03-31"}});
    AddVisit(program, 7, {{"外加工", "无"}, {"外加工状态", "已记录"}});
    LabOrderManagementWindow window;
    ShowWindow(&window);
    if (!name.isEmpty())
        TypeText(window.编辑框姓名, name);
    if (!state.isEmpty())
        ReplaceText(window.组合框订单状态查询, state);
    if (!doctor.isEmpty())
        ReplaceText(window.组合框接诊医生, doctor);
    window.日期框1->setDate(firstDay);
    window.日期框2->setDate(lastDay);
    // No message is expected, so the search must show no message box.
    MessageScript messages;
    ClickButton(window.按钮查询);
    VERIFY_MESSAGES(messages);
    QCOMPARE(ColumnTexts(window.高级表格1, 6), numbers);
    // The number box shows the first listed visit, or 0 when nothing is listed.
    QCOMPARE(window.编辑框门诊号->text(), numbers.isEmpty() ? QString("0") : numbers.first());
}

void LabOrdersTest::listWidthByRowCount_data()
{
    QTest::addColumn<int>("visits");
    QTest::addColumn<int>("width");
    // Column 5 is 197 wide with 22 visits (23 rows) and 181 wide with 23 visits (24 rows): it
    // narrows by 16 once the list passes 22 visits.
    QTest::newRow("22") << 22 << 197;
    QTest::newRow("23") << 23 << 181;
}

void LabOrdersTest::listWidthByRowCount()
{
    QFETCH(int, visits);
    QFETCH(int, width);
    TestProgram program;
    for (int i = 1; i <= visits; ++i)
        AddVisit(program, i, {{"外加工", "有"}, {"外加工状态", "已记录"}});
    LabOrderManagementWindow window;
    QCOMPARE(window.高级表格1->RowCount(), visits + 1);
    QCOMPARE(window.高级表格1->ColumnWidth(5), width);
    // Row 1 is the newest visit, whose number equals the count because the visits are numbered
    // from 1.
    QCOMPARE(window.高级表格1->CellText(1, 0), QString::number(visits));
}

void LabOrdersTest::emptyList()
{
    TestProgram program;
    AddLab(program, "华美义齿");
    AddVisit(program, 1);   // no lab work
    LabOrderManagementWindow window;
    // Only the header row is listed, and the number box falls back to 0.
    QCOMPARE(window.高级表格1->RowCount(), 1);
    QCOMPARE(window.编辑框门诊号->text(), QString("0"));
    // The lines grid keeps its title and header rows, and the amounts still show 0.00.
    QCOMPARE(window.高级表格3->RowCount(), 2);
    QCOMPARE(window.透明姓名->text(), QString());
    QCOMPARE(window.透明欠费->text(), QString("0.00"));
    QCOMPARE(window.透明标准收费->text(), QString("0.00"));
    QVERIFY(window.选择框还款->isHidden());
    // With no order shown, both combos are enabled, the state combo offers nothing, and the lab
    // combo shows no text.
    QVERIFY(window.组合框修改厂家->isEnabled());
    QVERIFY(window.组合框修改状态->isEnabled());
    QCOMPARE(window.组合框修改状态->count(), 0);
    QCOMPARE(window.组合框修改厂家->currentText(), QString());
}

QTEST_MAIN(LabOrdersTest)
#include "tst_laborders.moc"
