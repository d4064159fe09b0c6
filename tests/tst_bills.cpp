// The bill area of the reception windows: both bills, their lines and buttons, the totals,
// the amount received and the arrears, and printing.
#include <QtTest>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

#include "app/AppState.h"
#include "db/ClinicDatabase.h"
#include "platform/Platform.h"
#include "reception/BillArea.h"
#include "reception/NewPatientReceptionWindow.h"
#include "support/ReceptionDriver.h"
#include "support/TestSupport.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

namespace {

// Reads the width of every column in column order, so one list comparison checks the whole layout,
// zero-width columns included.
QList<int> ColumnWidths(const Grid* grid)
{
    QList<int> widths;
    for (int c = 0; c < grid->ColumnCount(); ++c)
        widths << grid->ColumnWidth(c);
    return widths;
}

// The captions of a group box's labels, left to right.
QStringList LabelTexts(QWidget* box)
{
    // findChildren also picks up labels nested deeper in box; the tests only ask whether a caption
    // is contained, so the order of the list does not matter to them.
    QStringList texts;
    for (QLabel* label : box->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// The totals shown by the bill area: fee total, lab total, fee cost, lab cost, standard fee,
// amount received, arrears.
QString Totals(const BillArea* bills)
{
    // Joining with '|' keeps empty boxes as empty fields, so a bill area with nothing computed
    // gives six bars between seven empty texts.
    return QStringList{bills->编辑框合计价格->text(), bills->编辑框外加工合计价格->text(),
                       bills->编辑框项目成本价合计->text(), bills->编辑框外加工成本合计->text(),
                       bills->透明标签57->text(), bills->编辑框已付款->text(), bills->编辑框欠费金额->text()}
        .join('|');
}

}  // namespace

class BillsTest : public QObject {
    Q_OBJECT
private slots:
    void emptyBills();
    void revisitVariant();
    void feeLine();
    void feeLineRefusals();
    void amountsToTheCent();
    void labLine();
    void labLineRefusals();
    void addedLineScrollsIntoView();
    void feeWidthBoundary_data();
    void feeWidthBoundary();
    void labWidthStaysNarrowUntilNextLine();
    void deletingMiddleLineRenumbers();
    void emptyBillsAndHeadingRowsAreSilent();
    void clearingBothBills();
    void arrears_data();
    void arrears();
    void arrearsFollowRewrittenStandardFee();
    void printing();
};

// Each slot builds its own TestProgram and window, so no bill lines, database rows or message
// expectations carry over from one slot to the next.
void BillsTest::emptyBills()
{
    TestProgram program;
    NewPatientReceptionWindow window;
    BillArea* bills = window.票据区;
    Grid* fee = bills->高级表格2;
    Grid* lab = bills->高级表格3;

    // Two rows exist before any line: row 0 is the title spanning the columns and row 1 the
    // headings, so bill lines start at row 2 in every later test.
    QCOMPARE(fee->RowCount(), 2);
    QCOMPARE(fee->CellText(0, 0), QString("一般诊疗项目收费清单  （票据一）"));
    QCOMPARE(fee->columnSpan(0, 0), 10);
    QVERIFY(fee->CellFont(0, 0).bold());
    QCOMPARE(fee->CellFont(0, 0).pointSize(), 14);
    QCOMPARE(RowCells(fee, 1), (QStringList{"序号", "收费项目", "规格或备注", "单位", "单价", "成本价", "数量",
                                            "合计", "成本价合计", "门诊号"}));
    // Columns 5, 8 and 9 (cost price, cost total, outpatient number) have width 0, so they are in
    // the grid but not seen.
    QCOMPARE(ColumnWidths(fee), (QList<int>{50, 242, 100, 50, 50, 0, 50, 60, 0, 0}));
    for (int c = 0; c < 10; ++c)
        QCOMPARE(HorizontalAlignment(fee, 1, c), int(Qt::AlignHCenter));

    QCOMPARE(lab->RowCount(), 2);
    QCOMPARE(lab->CellText(0, 0), QString("外加工项目收费清单  （票据二）"));
    QCOMPARE(lab->columnSpan(0, 0), 10);
    QCOMPARE(RowCells(lab, 1), (QStringList{"序号", "牙位", "外加工项目名称", "加工厂家", "单位", "单价", "成本价",
                                            "数量", "合计", "成本价合计", "门诊号"}));
    // The lab bill has eleven headings while the title spans only ten columns here and the
    // eleventh heading is not centred; the revisit variant below spans and centres all eleven.
    QCOMPARE(ColumnWidths(lab), (QList<int>{40, 80, 172, 120, 40, 50, 0, 40, 60, 0, 0}));
    for (int c = 0; c < 10; ++c)
        QCOMPARE(HorizontalAlignment(lab, 1, c), int(Qt::AlignHCenter));
    QVERIFY(HorizontalAlignment(lab, 1, 10) != int(Qt::AlignHCenter));

    QCOMPARE(bills->高级选择夹1->tabText(0), QString("  治疗项目  "));
    QCOMPARE(bills->高级选择夹1->tabText(1), QString("  外加工项目  "));
    QCOMPARE(bills->按钮查询->text(), QString("查  询"));
    QCOMPARE(bills->按钮查找->text(), QString("查  找"));
    QCOMPARE(bills->按钮8->text(), QString("添加到票据"));
    QCOMPARE(bills->按钮添加外加工票据->text(), QString("添加到票据"));
    QStringList buttons;
    for (QPushButton* b : {bills->按钮票据一清空, bills->按钮票据一删除, bills->按钮票据一打印, bills->按钮票据二清空,
                           bills->按钮票据二删除, bills->按钮票据二打印})
        buttons << b->text();
    QCOMPARE(buttons, (QStringList{"票据一清空", "票据一删除", "票据一打印", "票据二清空", "票据二删除", "票据二打印"}));
    QVERIFY(LabelTexts(bills->分组框6).contains("标准费用："));
    QVERIFY(LabelTexts(bills->分组框6).contains("实际收取："));
    QVERIFY(LabelTexts(bills->分组框6).contains("欠费金额："));
    // These totals and cost boxes are hidden, yet Totals still reads their texts.
    for (QLineEdit* hidden : {bills->编辑框合计价格, bills->编辑框外加工合计价格, bills->编辑框项目成本价合计,
                              bills->编辑框外加工成本合计, bills->编辑框成本价, bills->编辑框外加工成本价})
        QVERIFY(hidden->isHidden());

    // Nothing is computed before the first line.
    QCOMPARE(Totals(bills), QString("||||||"));
}

void BillsTest::revisitVariant()
{
    TestProgram program;
    QDialog owner;
    ClinicDatabase file;
    ReceptionDraft draft(ReceptionKind::Revisit);
    // The bill area is built directly for a revisit draft, with owner as its Qt parent.
    auto* bills = new BillArea(&owner, file, draft);
    QCOMPARE(ColumnWidths(bills->高级表格2), (QList<int>{50, 250, 102, 50, 50, 0, 40, 60, 0, 0}));
    QCOMPARE(bills->高级表格3->columnSpan(0, 0), 11);
    QCOMPARE(HorizontalAlignment(bills->高级表格3, 1, 10), int(Qt::AlignHCenter));
    QVERIFY(LabelTexts(bills->分组框6).contains("费用总计："));
    QVERIFY(LabelTexts(bills->分组框6).contains("欠款金额："));

    // Seven lines of 10.00 fill rows 2 to 8, nine rows, which narrows column 1 from 250 to 234;
    // deleting the line at row 8 leaves six and restores 250.
    for (int i = 0; i < 7; ++i)
        AddFeeItem(bills, "检查", "10.00", "1", "1");
    QCOMPARE(bills->高级表格2->ColumnWidth(1), 234);
    bills->高级表格2->SetCursor(8, 0);
    ClickButton(bills->按钮票据一删除);
    QCOMPARE(bills->高级表格2->ColumnWidth(1), 250);

    // The arrears follow the amount received as in the new-patient window; the box stays
    // open to typing until the next change of the amount received.
    QCOMPARE(bills->透明标签57->text(), QString("60.00"));
    // With the standard fee at 60.00 (six lines of 10.00), 10 received leaves 50.00 owing.
    ReplaceText(bills->编辑框已付款, "10");
    QCOMPARE(bills->编辑框欠费金额->text(), QString("50.00"));
    QVERIFY(bills->编辑框欠费金额->isEnabled() && !bills->编辑框欠费金额->isReadOnly());
    // A typed arrears value is kept exactly as typed, without formatting.
    ReplaceText(bills->编辑框欠费金额, "30");
    QCOMPARE(bills->编辑框欠费金额->text(), QString("30"));
    // 70 is above the 60.00 fee, so the arrears box is emptied rather than showing a negative
    // amount.
    ReplaceText(bills->编辑框已付款, "70");
    QCOMPARE(bills->编辑框欠费金额->text(), QString());
}

void BillsTest::feeLine()
{
    TestProgram program;
    NewPatientReceptionWindow window;
    ShowActive(&window);
    BillArea* bills = window.票据区;
    // The search text typed here is checked after the add to be still in place.
    TypeText(bills->编辑框收费项目, "jc");
    // AddFeeItem takes item, unit price, cost price and quantity: 12.50 × 3 gives the line total
    // 37.50 and 4 × 3 the cost total 12.00.
    AddFeeItem(bills, "根管治疗", "12.50", "4", "3");
    // Cost and quantity given as letters are shown as typed in the line but count as zero, so both
    // totals of this line are 0.00.
    AddFeeItem(bills, "拍片", "30.00", "abc", "abc");

    Grid* fee = bills->高级表格2;
    QCOMPARE(fee->RowCount(), 4);
    QCOMPARE(RowCells(fee, 2), (QStringList{"1", "根管治疗", "备注根管治疗", "次", "12.50", "4", "3", "37.50",
                                            "12.00", ""}));
    QCOMPARE(RowCells(fee, 3), (QStringList{"2", "拍片", "备注拍片", "次", "30.00", "abc", "abc", "0.00", "0.00",
                                            ""}));
    // Item and remark cells of a line are left aligned, unlike the centred headings.
    QCOMPARE(HorizontalAlignment(fee, 2, 1), int(Qt::AlignLeft));
    QCOMPARE(HorizontalAlignment(fee, 3, 2), int(Qt::AlignLeft));

    // The entry is emptied, the search text stays, the focus is back on the search.
    for (QLabel* label : {bills->透明标签收费项目, bills->透明标签备注信息, bills->透明标签单位, bills->透明标签单价,
                          bills->透明标签31})
        QCOMPARE(label->text(), QString());
    QCOMPARE(bills->编辑框成本价->text(), QString());
    QCOMPARE(bills->编辑框数量->text(), QString());
    QCOMPARE(bills->编辑框收费项目->text(), QString("jc"));
    QCOMPARE(QApplication::focusWidget(), bills->编辑框收费项目);

    // Fee 37.50, no lab total, fee cost 12.00, lab cost 0.00; the standard fee 37.50 is copied
    // into the amount received, so nothing is owed.
    QCOMPARE(Totals(bills), QString("37.50||12.00|0.00|37.50|37.50|0.00"));
}

void BillsTest::feeLineRefusals()
{
    TestProgram program;
    NewPatientReceptionWindow window;
    ShowActive(&window);
    BillArea* bills = window.票据区;
    {
        MessageScript messages;
        messages.Expect("操作程序有误！请先选择收费项目。", MbOk, "温馨提示！");
        TypeText(bills->编辑框数量, "2");
        // Adding with a quantity but no chosen item is refused; the typed quantity stays and focus
        // moves to the item search.
        ClickButton(bills->按钮8);
        VERIFY_MESSAGES(messages);
        QCOMPARE(QApplication::focusWidget(), bills->编辑框收费项目);
        QCOMPARE(bills->编辑框数量->text(), QString("2"));
    }
    MessageScript messages;
    messages.Expect("操作程序有误！请填写数量后再添加到票据。", MbOk, "温馨提示！");
    // An empty quantity is refused after the item is chosen: the item stays shown, focus goes to
    // the quantity box, and no line or total is made.
    AddFeeItem(bills, "拍片", "30.00", "5", "");
    VERIFY_MESSAGES(messages);
    QCOMPARE(QApplication::focusWidget(), bills->编辑框数量);
    QCOMPARE(bills->透明标签收费项目->text(), QString("拍片"));
    QCOMPARE(bills->FeeLineCount(), 0);
    QCOMPARE(Totals(bills), QString("||||||"));
}

void BillsTest::amountsToTheCent()
{
    TestProgram program;
    NewPatientReceptionWindow window;
    BillArea* bills = window.票据区;
    // Prices 0.10 + 0.20 and costs 0.1 + 0.2 must not leave binary-fraction residue in the totals.
    AddFeeItem(bills, "药费", "0.10", "0.1", "1");
    AddFeeItem(bills, "药费", "0.20", "0.2", "1");
    // Half a cent goes up on the decimal as typed (as a binary fraction 1.005 is below it).
    AddFeeItem(bills, "消毒", "1.005", "0.125", "1");
    // Row 4 is the third line: 1.005 × 1 shows 1.01 and cost 0.125 shows 0.13, both rounding half
    // up.
    QCOMPARE(bills->高级表格2->CellText(4, 7), QString("1.01"));
    QCOMPARE(bills->高级表格2->CellText(4, 8), QString("0.13"));
    // Fee total 0.10 + 0.20 + 1.01 = 1.31 and cost total 0.43, with the standard fee and received
    // following the fee total.
    QCOMPARE(Totals(bills), QString("1.31||0.43|0.00|1.31|1.31|0.00"));

    // A piece handed back is a line of negative quantity.
    AddFeeItem(bills, "退药", "0.10", "0.1", "-1");
    // Quantity -1 gives -0.10 with its sign; the fee total drops to 1.21 and the cost total to
    // 0.43 - 0.10 = 0.33.
    QCOMPARE(bills->高级表格2->CellText(5, 7), QString("-0.10"));
    QCOMPARE(Totals(bills), QString("1.21||0.33|0.00|1.21|1.21|0.00"));
}

void BillsTest::labLine()
{
    TestProgram program;
    // Two labs are stored in this order; index 1 of 组合框2 then picks the second, as the line's lab
    // cell shows.
    program.Exec("insert into 外加工厂家 (厂家全称) values ('华美义齿')");
    program.Exec("insert into 外加工厂家 (厂家全称) values ('康泰技工所')");
    NewPatientReceptionWindow window;
    ShowActive(&window);
    BillArea* bills = window.票据区;
    bills->组合框2->setCurrentIndex(1);
    // AddLabItem takes tooth position, item, lab, unit price, cost price and quantity: 300.00 × 2
    // = 600.00 and 120 × 2 = 240.00.
    AddLabItem(bills, "11 21", "烤瓷冠", "康泰技工所", "300.00", "120", "2");

    Grid* lab = bills->高级表格3;
    QCOMPARE(lab->RowCount(), 3);
    QCOMPARE(RowCells(lab, 2), (QStringList{"1", "11 21", "烤瓷冠", "康泰技工所", "颗", "300.00", "120", "2",
                                            "600.00", "240.00", ""}));
    for (int c = 1; c <= 3; ++c)
        QCOMPARE(HorizontalAlignment(lab, 2, c), int(Qt::AlignLeft));

    // Tooth position and lab stay for the next line; the rest is emptied.
    QCOMPARE(bills->编辑框外加工牙位->text(), QString("11 21"));
    QCOMPARE(bills->组合框2->currentText(), QString("康泰技工所"));
    QCOMPARE(bills->编辑框外加工数量->text(), QString());
    QCOMPARE(bills->编辑框加工项目->text(), QString());
    QCOMPARE(bills->透明标签加工项目->text(), QString());
    QCOMPARE(bills->透明标签售价->text(), QString());
    QCOMPARE(bills->编辑框外加工成本价->text(), QString());
    QCOMPARE(QApplication::focusWidget(), bills->编辑框外加工牙位);

    // With a line on each bill the standard fee sums both bills, 30.00 + 600.00 = 630.00, and
    // costs 5.00 and 240.00 are kept apart.
    AddFeeItem(bills, "拍片", "30.00", "5", "1");
    QCOMPARE(Totals(bills), QString("30.00|600.00|5.00|240.00|630.00|630.00|0.00"));
}

void BillsTest::addedLineScrollsIntoView()
{
    // Each line added to a bill that already fills its rows shows whole at the bottom of the
    // bill, the line before it in view too.
    TestProgram program;
    program.Exec("insert into 外加工厂家 (厂家全称) values ('华美义齿')");
    NewPatientReceptionWindow window;
    ShowActive(&window);
    BillArea* bills = window.票据区;
    // A line counts as in view only when its whole cell rectangle lies inside the viewport, so a
    // partly shown row fails.
    const auto lineInView = [](Grid* grid, int row) {
        const QRect line = grid->visualRect(grid->model()->index(row, 0));
        return line.isValid() && grid->viewport()->rect().contains(line);
    };
    for (int i = 1; i <= 12; ++i) {
        AddFeeItem(bills, "项目" + QString::number(i), "10.00", "1", "1");
        // Processing events lets any queued scrolling take effect before the check.
        QCoreApplication::processEvents();
        Grid* fee = bills->高级表格2;
        QVERIFY2(lineInView(fee, fee->RowCount() - 1), qPrintable(QString("fee line %1 out of view").arg(i)));
        // For the first line the row before is the heading row, and that check is waived.
        QVERIFY(lineInView(fee, fee->RowCount() - 2) || i == 1);
    }
    // Twelve lines overflow the fee bill, so it must have scrolled down.
    QVERIFY(bills->高级表格2->verticalScrollBar()->value() > 0);
    // Index 0 picks the only stored lab.
    bills->组合框2->setCurrentIndex(0);
    for (int i = 1; i <= 9; ++i) {
        AddLabItem(bills, "11", "冠" + QString::number(i), "华美义齿", "100.00", "40", "1");
        QCoreApplication::processEvents();
        Grid* lab = bills->高级表格3;
        QVERIFY2(lineInView(lab, lab->RowCount() - 1), qPrintable(QString("lab line %1 out of view").arg(i)));
    }
    QVERIFY(bills->高级表格3->verticalScrollBar()->value() > 0);
}

void BillsTest::labLineRefusals()
{
    TestProgram program;
    NewPatientReceptionWindow window;
    ShowActive(&window);
    BillArea* bills = window.票据区;
    bills->高级选择夹1->setCurrentIndex(1);
    // Each step fills the three inputs, clicks add and expects one message and focus on the named
    // box; the order shows tooth is checked before quantity, and quantity before the chosen item.
    struct Step {
        QString tooth, quantity, item, message, focus;
    };
    const QList<Step> steps{
        {"", "", "", "请填写您需要做外加工项目的牙位信息。", "编辑框外加工牙位"},
        {"", "1", "冠", "请填写您需要做外加工项目的牙位信息。", "编辑框外加工牙位"},
        {"11", "", "冠", "请填写您需要做外加工的数量信息。", "编辑框外加工数量"},
        {"11", "1", "", "请在加工项目栏内输入条件并选择厂家然后点击查找选择。", "编辑框加工项目"},
    };
    for (const Step& step : steps) {
        bills->编辑框外加工牙位->setText(step.tooth);
        bills->编辑框外加工数量->setText(step.quantity);
        // The chosen item is written straight on its label rather than through a search, and must
        // still be there after the refusal.
        bills->透明标签加工项目->setText(step.item);
        MessageScript messages;
        messages.Expect(step.message, MbOk, "温馨提示！");
        ClickButton(bills->按钮添加外加工票据);
        VERIFY_MESSAGES(messages);
        // Focus is compared by objectName so the steps can name the box as text.
        QCOMPARE(QApplication::focusWidget()->objectName(), step.focus);
        QCOMPARE(bills->LabLineCount(), 0);
        QCOMPARE(bills->透明标签加工项目->text(), step.item);
    }
}

void BillsTest::feeWidthBoundary_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("width");
    // Six lines plus the title and heading rows make eight rows and keep column 1 at 242; a
    // seventh line makes nine rows and narrows it by 16 to 226.
    QTest::newRow("6 lines, 8 rows") << 6 << 242;
    QTest::newRow("7 lines, 9 rows") << 7 << 226;
}

void BillsTest::feeWidthBoundary()
{
    QFETCH(int, lines);
    QFETCH(int, width);
    TestProgram program;
    NewPatientReceptionWindow window;
    BillArea* bills = window.票据区;
    for (int i = 0; i < lines; ++i)
        AddFeeItem(bills, "检查", "10.00", "1", "1");
    QCOMPARE(bills->高级表格2->ColumnWidth(1), width);
    if (lines == 7) {
        // Deleting back to six lines widens it again.
        bills->高级表格2->SetCursor(5, 3);
        ClickButton(bills->按钮票据一删除);
        QCOMPARE(bills->高级表格2->ColumnWidth(1), 242);
    }
}

void BillsTest::labWidthStaysNarrowUntilNextLine()
{
    TestProgram program;
    NewPatientReceptionWindow window;
    BillArea* bills = window.票据区;
    for (int i = 0; i < 4; ++i)
        AddLabItem(bills, "11", "冠", "华美", "100", "50", "1");
    // Four lab lines make six rows and leave column 2 at 172; the fifth line narrows it to 156.
    QCOMPARE(bills->高级表格3->ColumnWidth(2), 172);
    AddLabItem(bills, "11", "冠", "华美", "100", "50", "1");
    QCOMPARE(bills->高级表格3->ColumnWidth(2), 156);

    // Unlike the fee bill, deleting or clearing does not widen column 2 back; only adding the next
    // line recomputes it, here back to 172 for one line.
    bills->高级表格3->SetCursor(2, 0);
    ClickButton(bills->按钮票据二删除);
    QCOMPARE(bills->LabLineCount(), 4);
    QCOMPARE(bills->高级表格3->ColumnWidth(2), 156);
    ClickButton(bills->按钮票据二清空);
    QCOMPARE(bills->LabLineCount(), 0);
    QCOMPARE(bills->高级表格3->ColumnWidth(2), 156);
    AddLabItem(bills, "11", "冠", "华美", "100", "50", "1");
    QCOMPARE(bills->高级表格3->ColumnWidth(2), 172);
}

void BillsTest::deletingMiddleLineRenumbers()
{
    TestProgram program;
    NewPatientReceptionWindow window;
    BillArea* bills = window.票据区;
    // Each cost is one tenth of its price, so the fee and lab totals and their costs can all be
    // told apart in Totals.
    AddFeeItem(bills, "甲", "10.00", "1", "1");
    AddFeeItem(bills, "乙", "20.00", "2", "1");
    AddFeeItem(bills, "丙", "40.00", "4", "1");
    AddLabItem(bills, "11", "冠一", "华美", "100", "10", "1");
    AddLabItem(bills, "12", "冠二", "华美", "200", "20", "1");
    AddLabItem(bills, "13", "冠三", "华美", "400", "40", "1");

    // Row 3 holds the second fee line 乙; after deleting it 丙 is renumbered 2.
    ClickCell(bills->高级表格2, 3, 1);
    ClickButton(bills->按钮票据一删除);
    QCOMPARE(bills->FeeLineCount(), 2);
    QCOMPARE(RowCells(bills->高级表格2, 2).mid(0, 2), (QStringList{"1", "甲"}));
    QCOMPARE(RowCells(bills->高级表格2, 3).mid(0, 2), (QStringList{"2", "丙"}));
    // Fee 10 + 40 = 50.00, cost 1 + 4 = 5.00, lab still 700.00 and 70.00, standard fee 750.00.
    QCOMPARE(Totals(bills), QString("50.00|700.00|5.00|70.00|750.00|750.00|0.00"));

    bills->高级选择夹1->setCurrentIndex(1);
    ClickCell(bills->高级表格3, 3, 2);
    ClickButton(bills->按钮票据二删除);
    QCOMPARE(bills->LabLineCount(), 2);
    QCOMPARE(RowCells(bills->高级表格3, 2).mid(0, 3), (QStringList{"1", "11", "冠一"}));
    QCOMPARE(RowCells(bills->高级表格3, 3).mid(0, 3), (QStringList{"2", "13", "冠三"}));
    // Deleting 冠二 leaves lab 100 + 400 = 500.00 with cost 50.00, and a standard fee of 50 + 500 =
    // 550.00.
    QCOMPARE(Totals(bills), QString("50.00|500.00|5.00|50.00|550.00|550.00|0.00"));
}

void BillsTest::emptyBillsAndHeadingRowsAreSilent()
{
    TestProgram program;
    NewPatientReceptionWindow window;
    BillArea* bills = window.票据区;
    // No message is expected here, and the recorder collects anything sent to print.
    MessageScript messages;
    PlatformRecorder recorder;
    // Any recompute would overwrite the received 55, so unchanged Totals after the clicks show
    // that the buttons did nothing on empty bills.
    SetBoxText(bills->编辑框已付款, "55");
    const QString before = Totals(bills);
    for (QPushButton* button : {bills->按钮票据一清空, bills->按钮票据一删除, bills->按钮票据一打印, bills->按钮票据二清空,
                                bills->按钮票据二删除, bills->按钮票据二打印})
        ClickButton(button);
    QCOMPARE(Totals(bills), before);

    // With lines, a cursor on the title or heading row deletes nothing.
    AddFeeItem(bills, "甲", "10.00", "1", "1");
    AddLabItem(bills, "11", "冠一", "华美", "100", "10", "1");
    // The adds wrote the standard fee into the received box, so 55 is set again; it must still
    // read 55 after the deletes.
    SetBoxText(bills->编辑框已付款, "55");
    // Rows 0 and 1 are the title and heading rows; each is tried on both bills.
    for (int row : {0, 1}) {
        bills->高级表格2->SetCursor(row, 0);
        bills->高级表格3->SetCursor(row, 0);
        ClickButton(bills->按钮票据一删除);
        ClickButton(bills->按钮票据二删除);
    }
    QCOMPARE(bills->FeeLineCount(), 1);
    QCOMPARE(bills->LabLineCount(), 1);
    QCOMPARE(bills->编辑框已付款->text(), QString("55"));
    QVERIFY(recorder.printed.isEmpty());
    VERIFY_MESSAGES(messages);
}

void BillsTest::clearingBothBills()
{
    TestProgram program;
    NewPatientReceptionWindow window;
    BillArea* bills = window.票据区;
    AddFeeItem(bills, "甲", "10.00", "1", "1");
    AddLabItem(bills, "11", "冠一", "华美", "100", "10", "1");
    ReplaceText(bills->编辑框已付款, "80");
    ClickButton(bills->按钮票据一清空);
    ClickButton(bills->按钮票据二清空);
    // Clearing removes all lines but keeps the title and heading rows.
    QCOMPARE(bills->高级表格2->RowCount(), 2);
    QCOMPARE(bills->高级表格3->RowCount(), 2);
    // Afterwards the fee and lab totals are empty while costs, standard fee, received and arrears
    // read 0.00, the typed 80 replaced.
    QCOMPARE(Totals(bills), QString("||0.00|0.00|0.00|0.00|0.00"));
}

void BillsTest::arrears_data()
{
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("arrears");
    // One line of 25.00 × 4 makes the standard fee 100.00: paying less owes the difference, paying
    // more leaves the arrears empty.
    QTest::newRow("less") << "80" << "20.00";
    QTest::newRow("more") << "120" << "";
    QTest::newRow("exact") << "100" << "0.00";
    // A hair more is still within the tolerance: it owes nothing, shown without a sign.
    QTest::newRow("a hair more") << "100.00000001" << "0.00";
    // A full cent over counts as overpaid, so the arrears are empty.
    QTest::newRow("a cent more") << "100.01" << "";
    // Text that is not a number and an empty box both count as nothing received.
    QTest::newRow("not a number") << "abc" << "100.00";
    QTest::newRow("empty") << "" << "100.00";
}

void BillsTest::arrears()
{
    QFETCH(QString, paid);
    QFETCH(QString, arrears);
    TestProgram program;
    NewPatientReceptionWindow window;
    BillArea* bills = window.票据区;
    AddFeeItem(bills, "甲", "25.00", "1", "4");
    QCOMPARE(bills->透明标签57->text(), QString("100.00"));
    ReplaceText(bills->编辑框已付款, paid);
    QCOMPARE(bills->编辑框欠费金额->text(), arrears);

    // Another line puts the standard fee back into the amount received.
    AddFeeItem(bills, "乙", "10.00", "1", "1");
    // 25.00 × 4 + 10.00 = 110.00 replaces whatever was typed as received, so nothing is owed.
    QCOMPARE(bills->编辑框已付款->text(), QString("110.00"));
    QCOMPARE(bills->编辑框欠费金额->text(), QString("0.00"));
}

void BillsTest::arrearsFollowRewrittenStandardFee()
{
    TestProgram program;
    NewPatientReceptionWindow window;
    BillArea* bills = window.票据区;
    AddFeeItem(bills, "甲", "25.00", "1", "4");
    QCOMPARE(bills->编辑框已付款->text(), QString("100.00"));
    // The 33 typed into the arrears box is replaced by the recompute below.
    ReplaceText(bills->编辑框欠费金额, "33");
    // The recompute writes the same text again; the arrears still follow it.
    bills->RecomputeBillTotals();
    QCOMPARE(bills->编辑框已付款->text(), QString("100.00"));
    QCOMPARE(bills->编辑框欠费金额->text(), QString("0.00"));
}

void BillsTest::printing()
{
    TestProgram program;
    NewPatientReceptionWindow window;
    BillArea* bills = window.票据区;
    PlatformRecorder recorder;
    // With no lines neither print button prints anything.
    ClickButton(bills->按钮票据一打印);
    ClickButton(bills->按钮票据二打印);
    QVERIFY(recorder.printed.isEmpty());

    // Fee 12.50 × 2 = 25.00 and cost 4.25 × 2 = 8.50; the printout must show the amount but no
    // cost price, cost total or outpatient number.
    AddFeeItem(bills, "根管治疗", "12.50", "4.25", "2");
    AddLabItem(bills, "11", "烤瓷冠", "华美义齿", "300.00", "123.45", "1");
    SetBoxText(bills->编辑框已付款, "0");
    ClickButton(bills->按钮票据一打印);
    QCOMPARE(recorder.printed.size(), 1);
    // Both the printout and each searched title go through Normalized before comparing.
    const QString fee = Normalized(recorder.printed[0]);
    QVERIFY(fee.contains(Normalized("一般诊疗项目收费清单  （票据一）")));
    QVERIFY(fee.contains(Normalized("根管治疗")));
    QVERIFY(fee.contains("25.00"));
    QVERIFY(!fee.contains(Normalized("成本价")));
    QVERIFY(!fee.contains(Normalized("门诊号")));
    QVERIFY(!fee.contains("8.50"));   // the line cost
    QVERIFY(!fee.contains("4.25"));

    bills->高级选择夹1->setCurrentIndex(1);
    ClickButton(bills->按钮票据二打印);
    QCOMPARE(recorder.printed.size(), 2);
    const QString lab = Normalized(recorder.printed[1]);
    QVERIFY(lab.contains(Normalized("外加工项目收费清单  （票据二）")));
    QVERIFY(lab.contains(Normalized("烤瓷冠")));
    // The lab line's cost price must not be printed.
    QVERIFY(!lab.contains("123.45"));
}

QTEST_MAIN(BillsTest)
#include "tst_bills.moc"
