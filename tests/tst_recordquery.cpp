// The outpatient record query: the chosen visit's detail and bills, printing, deleting a visit
// and opening it from the main window.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "RecordsFixture.h"
#include "app/AppState.h"
#include "platform/Platform.h"
#include "records/OutpatientRecordQueryWindow.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

// Each private slot is one Qt Test case; a slot with a _data partner runs once for each row that
// partner adds, and reads the row through QFETCH.
class RecordQueryTest : public QObject {
    Q_OBJECT
private slots:
    void detailOfTheNewestVisit();
    void longAddressKeepsThePhoneInView();
    void billLayouts_data();
    void billLayouts();
    void arrearsAndRepaymentBox_data();
    void arrearsAndRepaymentBox();
    void billWidthsByLineCount_data();
    void billWidthsByLineCount();
    void linesOfVisit1KeptApartFromVisit11();
    void cursorChoosesVisitAndHeadingsChooseNothing();
    void switchToVisitWithoutLabLines();
    void emptyListShowsEmptyDetail();
    void researchLandingOnShownVisitRereadsIt();
    void printing();
    void deleteVisit_data();
    void deleteVisit();
    void deleteWithoutAChosenVisitAsksForChoice();
    void deleteButtonOnlyForAdministrator();
    void failedLineDeleteDeletesNothing();
    void deletingOnlyVisitEmptiesDetail();
    void listStaysAsFoundWhileAnotherDeskSaves();
};

// The address is too long for 透明标签36. The test checks three things: the text is shortened inside
// the address with an ellipsis, the phone number stays at the very end, and the whole text fits in
// the label's contents rectangle.
void RecordQueryTest::longAddressKeepsThePhoneInView()
{
    TestProgram program;
    const QString address = "山东省济南市历城区港沟街道办事处东方红村委会南大街一百二十八号院内三号楼二单元";
    AddVisit(program, 1, {{"姓名", "王五"}, {"住址", address}, {"电话", "13800000000"}});
    OutpatientRecordQueryWindow window;
    const QString shown = window.透明标签36->text();
    QVERIFY(shown.startsWith("姓名： 王五"));
    QVERIFY(shown.endsWith("  联系电话：13800000000"));
    QVERIFY(shown.contains("住址： 山东省济南市"));
    // QChar(0x2026) is the Unicode horizontal ellipsis, the mark left where the address was cut.
    QVERIFY(shown.contains(QChar(0x2026)));
    // The pixel width of the shown text must not exceed the label's contents width, so nothing is
    // clipped.
    QVERIFY(window.透明标签36->fontMetrics().horizontalAdvance(shown)
            <= window.透明标签36->contentsRect().width());
}

// The window opens on the visit with the highest number (2 here). That visit sits in row 1 of
// 高级表格1, directly under the heading row.
void RecordQueryTest::detailOfTheNewestVisit()
{
    TestProgram program;
    program.LogInAs("admin", "管理员");
    AddVisit(program, 1);
    // The apostrophe in the name must reach the detail label unchanged, as the comparison of
    // 透明标签36 checks.
    AddVisit(program, 2, {{"姓名", "王'五"}, {"性别", "女"}, {"年龄", "42"}, {"住址", "城关镇"},
                          {"电话", "13800000000"}, {"就诊时间", "2014-02-06"}, {"预约时间", "2014-02-13"},
                          {"接诊医生", "李医生"}, {"体温", "36.5"}, {"心率", "72"}, {"收缩压", "120"},
                          {"舒张压", "80"}, {"牙位", "左上6"}, {"初步诊断", "龋齿"}, {"治疗措施", "充填"},
                          {"病历记录", "冷热痛三天"}, {"合计总费用", "260"}, {"已付款", "200.5"},
                          {"欠费", "59.5"}});
    AddFeeLine(program, 2, 1, "充填", "80", "2");
    AddFeeLine(program, 2, 2, "拍片", "20");
    AddLabLine(program, 2, 1, "烤瓷冠");

    OutpatientRecordQueryWindow window;
    // Visit 2 is chosen on opening, although visit 1 was added first.
    QCOMPARE(window.编辑框门诊号->text(), QString("2"));
    QCOMPARE(window.高级表格1->CursorRow(), 1);
    QCOMPARE(window.透明标签门诊号->text(), QString("2"));
    QCOMPARE(window.透明就诊时间->text(), QString("2014-02-06"));
    QCOMPARE(window.透明预约时间->text(), QString("2014-02-13"));
    QCOMPARE(window.透明接诊医生->text(), QString("李医生"));
    QCOMPARE(window.透明标签36->text(),
             QString("姓名： 王'五  性别： 女  年龄： 42  住址： 城关镇  联系电话：13800000000"));
    // Each value gets its unit appended: 36.5 becomes "36.5 ℃", and 120 with 80 becomes "120 / 80
    // mmHg".
    QCOMPARE(window.透明体温->text(), QString("36.5 ℃"));
    QCOMPARE(window.透明心率->text(), QString("72 次/分"));
    QCOMPARE(window.透明血压->text(), QString("120 / 80 mmHg"));
    QCOMPARE(window.透明牙位->text(), QString("左上6"));
    QCOMPARE(window.透明初步诊断->text(), QString("龋齿"));
    QCOMPARE(window.透明治疗措施->text(), QString("充填"));
    QCOMPARE(window.透明简要病历->text(), QString("冷热痛三天"));
    // Money shows with two decimals: stored 260 becomes "260.00", and 200.5 becomes "200.50".
    QCOMPARE(window.透明标准金额->text(), QString("260.00"));
    QCOMPARE(window.透明实收金额->text(), QString("200.50"));
    QCOMPARE(window.透明欠费->text(), QString("59.50"));
    // The repayment box shows because this visit owes 59.5, more than zero.
    QVERIFY(!window.选择框还款->isHidden());
    QCOMPARE(window.选择框还款->text(), QString(" 还款"));

    Grid* fees = window.高级表格2;
    // The four rows are the title (row 0), the headings (row 1) and the two fee lines.
    QCOMPARE(fees->RowCount(), 4);
    QCOMPARE(fees->CellText(0, 0), QString("一般诊疗项目收费清单  （票据一）"));
    QCOMPARE(fees->CellText(1, 1), QString("收费项目"));
    QCOMPARE(fees->CellText(2, 1), QString("充填"));
    QCOMPARE(fees->CellText(2, 6), QString("2"));
    // In the second fee line, column 0 holds the serial number 2 and column 9 holds visit number
    // 2.
    QCOMPARE(fees->CellText(3, 0), QString("2"));
    QCOMPARE(fees->CellText(3, 9), QString("2"));
    // A width of 0 hides a column; these match the zeros that billLayouts_data lists for bill 1.
    for (int c : {5, 8, 9})
        QCOMPARE(fees->ColumnWidth(c), 0);
    Grid* labs = window.高级表格3;
    // The lab bill has title, headings and its one line.
    QCOMPARE(labs->RowCount(), 3);
    QCOMPARE(labs->CellText(0, 0), QString("外加工项目收费清单  （票据二）"));
    QCOMPARE(labs->CellText(2, 2), QString("烤瓷冠"));
    // Column 3 shows 华美义齿 although the test passed only the item name to AddLabLine.
    QCOMPARE(labs->CellText(2, 3), QString("华美义齿"));
    QCOMPARE(labs->CellText(2, 10), QString("2"));
    for (int c : {6, 9, 10})
        QCOMPARE(labs->ColumnWidth(c), 0);

    // A visit without an appointment shows none.
    ClickCell(window.高级表格1, 2, 1);
    QCOMPARE(window.编辑框门诊号->text(), QString("1"));
    QCOMPARE(window.透明预约时间->text(), QString());
    // Visit 1 has no lines, so both bills fall back to their title and heading rows.
    QCOMPARE(window.高级表格2->RowCount(), 2);
    QCOMPARE(window.高级表格3->RowCount(), 2);
}

// Each row gives a bill grid by object name, its title, the width of every column (0 means hidden)
// and the last column index centred in rows 0 and 1. Bill 1 has ten columns and bill 2 has eleven.
void RecordQueryTest::billLayouts_data()
{
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("lastCentred");
    QTest::newRow("bill 1") << "高级表格2" << "一般诊疗项目收费清单  （票据一）"
                            << QList<int>{50, 230, 103, 40, 50, 0, 40, 60, 0, 0} << 8;
    QTest::newRow("bill 2") << "高级表格3" << "外加工项目收费清单  （票据二）"
                            << QList<int>{50, 80, 150, 103, 40, 50, 0, 40, 60, 0, 0} << 9;
}

// Title merged over ten columns in size 14 bold, headings in row 1, rows 0 and 1 centred up
// to the bill's last centred column.
void RecordQueryTest::billLayouts()
{
    QFETCH(QString, bill);
    QFETCH(QString, title);
    QFETCH(QList<int>, widths);
    QFETCH(int, lastCentred);
    TestProgram program;
    OutpatientRecordQueryWindow window;
    // findChild looks the grid up by object name; the QVERIFY stops the test if no grid has that
    // name.
    Grid* grid = window.findChild<Grid*>(bill);
    QVERIFY(grid);
    QCOMPARE(grid->RowCount(), 2);
    QCOMPARE(grid->CellText(0, 0), title);
    // The title spans ten columns in both bills. In bill 2 the eleventh column, the hidden 门诊号,
    // lies outside the span.
    QCOMPARE(grid->columnSpan(0, 0), 10);
    QCOMPARE(grid->CellFont(0, 0).pointSize(), 14);
    QVERIFY(grid->CellFont(0, 0).bold());
    QCOMPARE(grid->CellText(1, 0), QString("序号"));
    QCOMPARE(grid->CellText(1, grid->ColumnCount() - 1), QString("门诊号"));
    QList<int> shown;
    for (int c = 0; c < grid->ColumnCount(); ++c)
        shown << grid->ColumnWidth(c);
    QCOMPARE(shown, widths);
    for (int row : {0, 1})
        for (int c = 0; c < grid->ColumnCount(); ++c) {
            // Masking with AlignHorizontal_Mask drops any vertical flags, so only the horizontal
            // alignment is compared.
            const bool centred = (grid->CellAlignment(row, c) & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter;
            // For bill 1, where lastCentred is 8, columns 0 to 8 must be centred and column 9 must
            // not be.
            QCOMPARE(centred, c <= lastCentred);
        }
}

// The shown text is the amount with two decimals when there are arrears. A zero, empty, negative
// or tiny stored value (0.00000005) shows nothing.
void RecordQueryTest::arrearsAndRepaymentBox_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("12.5") << "12.5" << "12.50";
    QTest::newRow("5e-8 is no arrears") << "0.00000005" << "";
    QTest::newRow("zero") << "0" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("negative") << "-50" << "";
}

void RecordQueryTest::arrearsAndRepaymentBox()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    TestProgram program;
    AddVisit(program, 1, {{"欠费", stored}});
    OutpatientRecordQueryWindow window;
    QCOMPARE(window.透明欠费->text(), shown);
    // The repayment box is hidden exactly when the arrears label is empty.
    QCOMPARE(window.选择框还款->isHidden(), shown.isEmpty());
}

// With 6 fee lines and 4 lab lines the widths equal the base layout (230, 150, 103). One more line
// in each bill narrows them: 230−214 = 16, 150−142 = 8 and 103−95 = 8.
void RecordQueryTest::billWidthsByLineCount_data()
{
    QTest::addColumn<int>("feeLines");
    QTest::addColumn<int>("labLines");
    QTest::addColumn<int>("itemWidth");
    QTest::addColumn<int>("labItemWidth");
    QTest::addColumn<int>("labWidth");
    QTest::newRow("6 fee lines, 4 lab lines") << 6 << 4 << 230 << 150 << 103;
    QTest::newRow("7 fee lines, 5 lab lines") << 7 << 5 << 214 << 142 << 95;
}

void RecordQueryTest::billWidthsByLineCount()
{
    QFETCH(int, feeLines);
    QFETCH(int, labLines);
    QFETCH(int, itemWidth);
    QFETCH(int, labItemWidth);
    QFETCH(int, labWidth);
    TestProgram program;
    AddVisit(program, 1);
    for (int i = 1; i <= feeLines; ++i)
        AddFeeLine(program, 1, i, "项目" + QString::number(i));
    for (int i = 1; i <= labLines; ++i)
        AddLabLine(program, 1, i, "冠" + QString::number(i));
    OutpatientRecordQueryWindow window;
    // A bill has one row per line plus the title row and the heading row, e.g. 7 fee lines give 9
    // rows.
    QCOMPARE(window.高级表格2->RowCount(), feeLines + 2);
    QCOMPARE(window.高级表格2->ColumnWidth(1), itemWidth);
    QCOMPARE(window.高级表格3->RowCount(), labLines + 2);
    QCOMPARE(window.高级表格3->ColumnWidth(2), labItemWidth);
    QCOMPARE(window.高级表格3->ColumnWidth(3), labWidth);
    // The last serial number in column 0, read from row 2 on, equals the number of fee lines.
    QCOMPARE(ColumnTexts(window.高级表格2, 0, 2).last(), QString::number(feeLines));
}

// Visit number 1 is a prefix of 11. Lines for both visits are added in mixed order, and each visit
// must show only its own lines.
void RecordQueryTest::linesOfVisit1KeptApartFromVisit11()
{
    TestProgram program;
    AddVisit(program, 1);
    AddVisit(program, 11);
    AddFeeLine(program, 1, 1, "一号项目");
    AddFeeLine(program, 11, 1, "十一号项目");
    AddFeeLine(program, 11, 2, "十一号项目二");
    AddLabLine(program, 11, 1, "十一号冠");
    AddLabLine(program, 1, 1, "一号冠");

    OutpatientRecordQueryWindow window;
    // Visit 11 is the newest, so it is chosen on opening.
    QCOMPARE(window.编辑框门诊号->text(), QString("11"));
    QCOMPARE(ColumnTexts(window.高级表格2, 1, 2), (QStringList{"十一号项目", "十一号项目二"}));
    QCOMPARE(ColumnTexts(window.高级表格3, 2, 2), QStringList{"十一号冠"});
    // Row 2 of the list holds visit 1.
    ClickCell(window.高级表格1, 2, 0);
    QCOMPARE(window.编辑框门诊号->text(), QString("1"));
    QCOMPARE(ColumnTexts(window.高级表格2, 1, 2), QStringList{"一号项目"});
    QCOMPARE(ColumnTexts(window.高级表格3, 2, 2), QStringList{"一号冠"});
}

// The list runs newest first, so row 1 is visit 3 and row 3 is visit 1.
void RecordQueryTest::cursorChoosesVisitAndHeadingsChooseNothing()
{
    TestProgram program;
    for (int i = 1; i <= 3; ++i)
        AddVisit(program, i, {{"姓名", "病人" + QString::number(i)}});
    OutpatientRecordQueryWindow window;
    ClickCell(window.高级表格1, 3, 2);
    QCOMPARE(window.编辑框门诊号->text(), QString("1"));
    // The first seven characters, "姓名： 病人1", are enough to tell the three patients apart.
    QCOMPARE(window.透明标签36->text().left(7), QString("姓名： 病人1"));
    // The headings never take the cursor: the visit chosen stays.
    ClickCell(window.高级表格1, 0, 2);
    // Clicking heading row 0 leaves the cursor on row 3, where the earlier click put it.
    QCOMPARE(window.高级表格1->CursorRow(), 3);
    QCOMPARE(window.编辑框门诊号->text(), QString("1"));
}

// Visit 2 opens with five lab lines. Switching to visit 1 must clear them and keep the lab bill's
// title and headings. The fee bill meanwhile gains visit 1's one line.
void RecordQueryTest::switchToVisitWithoutLabLines()
{
    TestProgram program;
    AddVisit(program, 1);
    AddFeeLine(program, 1, 1, "拍片");
    AddVisit(program, 2);
    for (int i = 1; i <= 5; ++i)
        AddLabLine(program, 2, i, "冠" + QString::number(i));
    OutpatientRecordQueryWindow window;
    // Five lab lines plus title and headings make 7 rows.
    QCOMPARE(window.高级表格3->RowCount(), 7);
    QCOMPARE(window.高级表格2->RowCount(), 2);
    ClickCell(window.高级表格1, 2, 0);
    QCOMPARE(window.高级表格3->RowCount(), 2);
    QCOMPARE(window.高级表格3->CellText(0, 0), QString("外加工项目收费清单  （票据二）"));
    QCOMPARE(window.高级表格3->CellText(1, 2), QString("外加工项目名称"));
    QCOMPARE(window.高级表格2->RowCount(), 3);
    QCOMPARE(window.高级表格2->CellText(2, 1), QString("拍片"));
}

// With no visits the list keeps only its heading row. The detail shows visit number 0, units
// around empty values, 0.00 money and no arrears, and the count sentence says 0.
void RecordQueryTest::emptyListShowsEmptyDetail()
{
    TestProgram program;
    OutpatientRecordQueryWindow window;
    QCOMPARE(window.高级表格1->RowCount(), 1);
    QCOMPARE(window.编辑框门诊号->text(), QString("0"));
    QCOMPARE(window.透明标签门诊号->text(), QString("0"));
    // The unit is still appended to an empty value, giving " ℃" and " /  mmHg".
    QCOMPARE(window.透明体温->text(), QString(" ℃"));
    QCOMPARE(window.透明血压->text(), QString(" /  mmHg"));
    QCOMPARE(window.透明就诊时间->text(), QString());
    QCOMPARE(window.透明标准金额->text(), QString("0.00"));
    QCOMPARE(window.透明实收金额->text(), QString("0.00"));
    QCOMPARE(window.透明欠费->text(), QString());
    QVERIFY(window.选择框还款->isHidden());
    QCOMPARE(window.高级表格2->RowCount(), 2);
    QCOMPARE(window.高级表格3->RowCount(), 2);
    QCOMPARE(window.透明标签6->text(), QString("共计为您找到符合条件接诊记录0条。"));
}

// The file is changed under the open window. Searching again with 按钮2 lands on the same visit 1,
// and its detail and bills must be read anew, not kept from before.
void RecordQueryTest::researchLandingOnShownVisitRereadsIt()
{
    TestProgram program;
    AddVisit(program, 1, {{"体温", "36.5"}});
    OutpatientRecordQueryWindow window;
    QCOMPARE(window.透明体温->text(), QString("36.5 ℃"));
    program.Exec("update 病历记录 set 体温 = '38' where 门诊号 = 1");
    AddFeeLine(program, 1, 1, "拍片");
    ClickButton(window.按钮2);
    QCOMPARE(window.编辑框门诊号->text(), QString("1"));
    QCOMPARE(window.透明体温->text(), QString("38 ℃"));
    // The fee bill gains the newly added line: title, headings and one line.
    QCOMPARE(window.高级表格2->RowCount(), 3);
}

// Only a bill with lines is printed, with its title and without the hidden columns.
void RecordQueryTest::printing()
{
    TestProgram program;
    AddVisit(program, 1);
    AddVisit(program, 2);
    // The extra "17.5" goes into a hidden column. Its absence in the printed text at the check
    // below shows that hidden columns are left out.
    AddFeeLine(program, 2, 1, "充填", "80", "1", "17.5");
    AddLabLine(program, 1, 1, "烤瓷冠");
    OutpatientRecordQueryWindow window;
    // recorder.printed collects each printed output, in order.
    PlatformRecorder recorder;

    // 超级按钮1 prints the lab bill. Visit 2 has no lab lines, so nothing is printed.
    ClickButton(window.超级按钮1);
    QVERIFY(recorder.printed.isEmpty());
    ClickButton(window.超级按钮2);
    QCOMPARE(recorder.printed.size(), 1);
    // The printed text and each expected piece both go through Normalized, so they are compared in
    // the same form.
    const QString fees = Normalized(recorder.printed.first());
    QVERIFY(fees.contains(Normalized("一般诊疗项目收费清单  （票据一）")));
    QVERIFY(fees.contains(Normalized("收费项目")));
    QVERIFY(fees.contains(Normalized("充填")));
    QVERIFY(!fees.contains(Normalized("成本价")));
    QVERIFY(!fees.contains("17.5"));
    QVERIFY(!fees.contains(Normalized("门诊号")));

    // Visit 1 has a lab line but no fee lines. After switching to it, 超级按钮2 prints nothing and
    // 超级按钮1 prints the lab bill.
    ClickCell(window.高级表格1, 2, 0);
    ClickButton(window.超级按钮2);
    QCOMPARE(recorder.printed.size(), 1);
    ClickButton(window.超级按钮1);
    QCOMPARE(recorder.printed.size(), 2);
    const QString labs = Normalized(recorder.printed.last());
    QVERIFY(labs.contains(Normalized("外加工项目收费清单  （票据二）")));
    QVERIFY(labs.contains(Normalized("烤瓷冠")));
    QVERIFY(!labs.contains(Normalized("成本价")));
}

// Each row gives the answer to the delete confirmation.
void RecordQueryTest::deleteVisit_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(AnswerYes);
    QTest::newRow("No") << int(AnswerNo);
}

void RecordQueryTest::deleteVisit()
{
    QFETCH(int, answer);
    TestProgram program;
    program.LogInAs("admin", "管理员");
    // The fake clock fixes today as 2014-03-15 for 按钮1's search of visits seen today.
    FakeClock clock(QDateTime(QDate(2014, 3, 15), QTime(9, 0)));
    for (int i = 1; i <= 3; ++i) {
        AddVisit(program, i, {{"姓名", "病人" + QString::number(i)}});
        AddFeeLine(program, i, 1, "项目");
        AddLabLine(program, i, 1, "冠");
    }
    // Visit 21 is a woman's visit, so the search for men leaves it out of the list.
    AddVisit(program, 21, {{"性别", "女"}});
    OutpatientRecordQueryWindow window;
    ClickButton(window.按钮1);   // men seen today
    // Column 6 holds the visit number; the list runs newest first.
    QCOMPARE(ColumnTexts(window.高级表格1, 6), (QStringList{"3", "2", "1"}));
    ClickCell(window.高级表格1, 2, 0);
    QCOMPARE(window.编辑框门诊号->text(), QString("2"));

    MessageScript messages;
    // The confirmation names the chosen visit's patient. Only a Yes answer is followed by the
    // success message.
    messages.Expect("门诊病历属于法律文书，您确定删除 病人2 的此次就诊吗？", MbExclamationYesNo, "重要提示！", answer);
    if (answer == AnswerYes)
        messages.Expect("病历资料已删除成功！", MbOk, "提示");
    ClickButton(window.按钮删除病历);
    VERIFY_MESSAGES(messages);

    // left is 1 when visit 2 must survive and 0 when it is gone. Visit 21 has no fee lines, so the
    // totals are 3 + left visits and 2 + left fee lines.
    const int left = answer == AnswerYes ? 0 : 1;
    QCOMPARE(program.Value("select count(*) from 病历记录 where 门诊号 = 2"), QString::number(left));
    // The line tables hold the visit number as text, so the query quotes it.
    QCOMPARE(program.Value("select count(*) from 一般诊疗项目门诊登记 where 门诊号 = '2'"), QString::number(left));
    QCOMPARE(program.Value("select count(*) from 外加工项目登记 where 门诊号 = '2'"), QString::number(left));
    QCOMPARE(program.Value("select count(*) from 病历记录"), QString::number(3 + left));
    QCOMPARE(program.Value("select count(*) from 一般诊疗项目门诊登记"), QString::number(2 + left));
    if (answer == AnswerYes) {
        // The filtered list is searched again and shows its first visit.
        QCOMPARE(ColumnTexts(window.高级表格1, 6), (QStringList{"3", "1"}));
        QCOMPARE(window.编辑框门诊号->text(), QString("3"));
        // Visit 3 has one fee line, so its bill shows title, headings and that line.
        QCOMPARE(window.高级表格2->RowCount(), 3);
    } else {
        QCOMPARE(window.编辑框门诊号->text(), QString("2"));
        // After No the list keeps its heading row and its three visits.
        QCOMPARE(window.高级表格1->RowCount(), 4);
    }
}

// The window is built before any visit exists, so the list is empty. Clicking the heading row
// chooses nothing, and the delete must only ask for a choice and remove no row.
void RecordQueryTest::deleteWithoutAChosenVisitAsksForChoice()
{
    TestProgram program;
    program.LogInAs("admin", "管理员");
    // The list was read before the visit came: no visit is chosen.
    OutpatientRecordQueryWindow window;
    AddVisit(program, 1);
    ClickCell(window.高级表格1, 0, 0);
    MessageScript messages;
    messages.Expect("您未选择任何记录，请点击选择。", MbOk, "提示");
    ClickButton(window.按钮删除病历);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Value("select count(*) from 病历记录"), QString("1"));
}

// The inner scope destroys the doctor's window before the next login.
void RecordQueryTest::deleteButtonOnlyForAdministrator()
{
    TestProgram program;
    AddVisit(program, 1);
    program.LogInAs("李医生", "医生");
    {
        OutpatientRecordQueryWindow window;
        QVERIFY(!window.按钮删除病历->isEnabled());
    }
    program.LogInAs("admin", "管理员");
    OutpatientRecordQueryWindow window;
    QVERIFY(window.按钮删除病历->isEnabled());
    // Fixed at creation: a later change of the login does not change it.
    program.LogInAs("李医生", "医生");
    // Searching again after the login change does not recheck the rights, so the button stays
    // enabled.
    ClickButton(window.按钮1);
    QVERIFY(window.按钮删除病历->isEnabled());
}

// Deleting lab lines is made to fail. None of the three tables may lose a row, and the window
// keeps its list, detail and lab bill as they were.
void RecordQueryTest::failedLineDeleteDeletesNothing()
{
    TestProgram program;
    program.LogInAs("admin", "管理员");
    AddVisit(program, 1, {{"姓名", "张三"}, {"体温", "37"}});
    AddFeeLine(program, 1, 1, "拍片");
    AddLabLine(program, 1, 1, "烤瓷冠");
    program.FailDeletes("外加工项目登记");
    OutpatientRecordQueryWindow window;

    MessageScript messages;
    messages.Expect("门诊病历属于法律文书，您确定删除 张三 的此次就诊吗？", MbExclamationYesNo, "重要提示！", AnswerYes);
    messages.Expect("病历资料删除失败，未删除任何数据。", MbError, "错误提示！");
    ClickButton(window.按钮删除病历);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Value("select count(*) from 病历记录"), QString("1"));
    QCOMPARE(program.Value("select count(*) from 外加工项目登记"), QString("1"));
    QCOMPARE(program.Value("select count(*) from 一般诊疗项目门诊登记"), QString("1"));
    // The list still shows its heading plus visit 1.
    QCOMPARE(window.高级表格1->RowCount(), 2);
    QCOMPARE(window.透明体温->text(), QString("37 ℃"));
    QCOMPARE(window.高级表格3->RowCount(), 3);

    // The window keeps working once the deletes go through.
    program.RemoveTriggers();
    messages.Expect("门诊病历属于法律文书，您确定删除 张三 的此次就诊吗？", MbExclamationYesNo, "重要提示！", AnswerYes);
    messages.Expect("病历资料已删除成功！", MbOk, "提示");
    ClickButton(window.按钮删除病历);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Value("select count(*) from 外加工项目登记"), QString("0"));
}

// Deleting the only visit leaves the list with its heading row. The detail empties, and the 20
// owed no longer shows the repayment box.
void RecordQueryTest::deletingOnlyVisitEmptiesDetail()
{
    TestProgram program;
    program.LogInAs("admin", "管理员");
    AddVisit(program, 1, {{"姓名", "张三"}, {"欠费", "20"}});
    AddFeeLine(program, 1, 1, "拍片");
    OutpatientRecordQueryWindow window;
    MessageScript messages;
    messages.Expect("门诊病历属于法律文书，您确定删除 张三 的此次就诊吗？", MbExclamationYesNo, "重要提示！", AnswerYes);
    messages.Expect("病历资料已删除成功！", MbOk, "提示");
    ClickButton(window.按钮删除病历);
    VERIFY_MESSAGES(messages);
    QCOMPARE(window.高级表格1->RowCount(), 1);
    QCOMPARE(window.编辑框门诊号->text(), QString("0"));
    // With no visit the detail keeps its labels with empty values.
    QCOMPARE(window.透明标签36->text(), QString("姓名：   性别：   年龄：   住址：   联系电话："));
    QVERIFY(window.选择框还款->isHidden());
    QCOMPARE(window.高级表格2->RowCount(), 2);
}

// Another desk changes and deletes listed visits after the search: the list and its count stay
// as found until the next search; choosing a visit shows it as the file now holds it.
void RecordQueryTest::listStaysAsFoundWhileAnotherDeskSaves()
{
    TestProgram program;
    program.LogInAs("admin", "管理员");
    // The recursive query inserts visits 1 to 300, all on the same day with the same diagnosis.
    program.Exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                 "insert into 病历记录 (门诊号, 姓名, 拼音简码, 性别, 就诊时间, 初步诊断) "
                 "select i, '病人' || i, 'BR', '男', '2014-03-15', '龋齿' from n");
    OutpatientRecordQueryWindow window;
    Grid* list = window.高级表格1;
    // 301 rows are the heading plus 300 visits.
    QCOMPARE(list->RowCount(), 301);

    // OtherDeskSave writes through its own connection to the same database file: it renames visit
    // 151 and deletes visit 150. Saved() confirms the writes took place.
    OtherDeskSave save(program.DatabasePath(),
                       {"update 病历记录 set 姓名 = '改名', 初步诊断 = '牙周炎' where 门诊号 = 151",
                        "delete from 病历记录 where 门诊号 = 150"});
    QVERIFY(save.Saved());

    QCOMPARE(list->RowCount(), 301);
    // Newest first, row r holds visit 301 − r, so row 150 is visit 151 and row 151 is visit 150.
    // Both still show their old text.
    QCOMPARE(list->CellText(150, 2), QString("病人151"));
    QCOMPARE(list->CellText(150, 5), QString("龋齿"));
    QCOMPARE(list->CellText(151, 0), QString("150"));
    QCOMPARE(list->CellText(151, 1), QString("2014-03-15"));
    QCOMPARE(list->CellText(151, 2), QString("病人150"));
    QCOMPARE(list->CellText(151, 6), QString("150"));
    QCOMPARE(window.透明标签6->text(), QString("共计为您找到符合条件接诊记录300条。"));
    // Choosing row 150 reads visit 151 from the file and so shows the new diagnosis, though the
    // list cell still reads 龋齿.
    ClickCell(list, 150, 2);
    QCOMPARE(window.编辑框门诊号->text(), QString("151"));
    QCOMPARE(window.透明初步诊断->text(), QString("牙周炎"));

    // A new search finds 299 visits. Row 150 is still visit 151, now renamed, and row 151 becomes
    // visit 149.
    ClickButton(window.按钮2);
    QCOMPARE(list->RowCount(), 300);
    QCOMPARE(list->CellText(150, 2), QString("改名"));
    QCOMPARE(list->CellText(151, 6), QString("149"));
    QCOMPARE(window.透明标签6->text(), QString("共计为您找到符合条件接诊记录299条。"));
}

QTEST_MAIN(RecordQueryTest)
#include "tst_recordquery.moc"
