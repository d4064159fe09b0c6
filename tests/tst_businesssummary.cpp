// The business summary: the money cells of each visit and the totals sentence, the money rule
// over stored numbers and texts, and a search that stays as found whatever another desk saves.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "RecordsFixture.h"
#include "app/AppState.h"
#include "db/models/RecordListModel.h"
#include "records/BackOfficePasswordWindow.h"
#include "records/BusinessSummaryWindow.h"
#include "records/OutpatientRecordQueryWindow.h"
#include "records/RepaymentWindow.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

namespace {

// Stores the visit under the record's column names with the given money texts, plus a fixed
// treatment and doctor.
void AddMoneyVisit(TestProgram& program, int number, const QString& fee, const QString& received,
                   const QString& profit, const QString& arrears, const QString& treatment,
                   const QString& lab)
{
    AddVisit(program, number, {{"合计总费用", fee}, {"实收", received}, {"利润", profit},
                               {"欠费", arrears}, {"治疗费用", treatment}, {"外加工费用", lab},
                               {"治疗措施", "充填"}, {"接诊医生", "李医生"}});
}

// The money cells of row: 标准收费, 实际收取, 盈利金额, 欠费, 治疗费用, 外加工费用.
QStringList MoneyCells(Grid* grid, int row)
{
    // Column 11, of zero width, is skipped, so the six cells come in the order named above.
    QStringList cells;
    for (int c : {6, 7, 8, 9, 10, 12})
        cells << grid->CellText(row, c);
    return cells;
}

// Visits 1 to count, all on 2014-03-15: fee and received 100, profit 60, treatment 100.
void AddPaidVisits(TestProgram& program, int count)
{
    // A recursive CTE counts from 1 to count and inserts one visit per number in a single
    // statement; arrears and lab fee are left unset.
    program.Exec(QString("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                         "insert into 病历记录 (门诊号, 姓名, 拼音简码, 性别, 就诊时间, 合计总费用, 实收, 利润, "
                         "治疗费用, 接诊医生) select i, '病人' || i, 'BR', '男', '2014-03-15', 100, 100, 60, 100, "
                         "'李医生' from n")
                     .arg(count));
}

QString PaidSentence(int count)
{
    // %2 appears three times and takes count × 100 each time, for fee, received and treatment; lab
    // and arrears stay empty. For 300 visits: 30000 and net income 18000.
    return QString("共找到%1条记录，应收取总计%2元，实际收取%2元。其中治疗费用%2元，外加工费用元。共计欠费元,"
                   "营业纯收入%3元。")
        .arg(count)
        .arg(count * 100)
        .arg(count * 60);
}

} // namespace

// Each slot builds its own TestProgram, so visits stored in one slot are not seen by the next.
class BusinessSummaryTest : public QObject {
    Q_OBJECT
private slots:
    void wholeSentenceAndCells();
    void totals_data();
    void totals();
    void emptyResultSentence();
    void visitRepaidLater();
    void openedByPermissionPassword();
    void searchStaysAsFoundWhileAnotherDeskSaves_data();
    void searchStaysAsFoundWhileAnotherDeskSaves();
    void storedMoneyValues_data();
    void storedMoneyValues();
};

void BusinessSummaryTest::wholeSentenceAndCells()
{
    TestProgram program;
    AddMoneyVisit(program, 1, "100", "80", "60", "20", "100", "");
    AddMoneyVisit(program, 2, "50.5", "50.5", "-20", "", "20", "30.5");
    BusinessSummaryWindow window;
    Grid* grid = window.高级表格1;

    // Sixteen columns, with 11 and 13 of width 0.
    QCOMPARE(grid->ColumnCount(), 16);
    QCOMPARE(grid->CellText(0, 8), QString("盈利金额"));
    QCOMPARE(grid->CellText(0, 15), QString("接诊医生"));
    QCOMPARE(grid->ColumnWidth(11), 0);
    QCOMPARE(grid->ColumnWidth(13), 0);
    QCOMPARE(grid->ColumnWidth(14), 51);
    QCOMPARE(grid->ColumnWidth(5), 186);

    // Row 1 holds visit 2 and row 2 visit 1, the higher number listed first.
    QCOMPARE(grid->CellText(1, 0), QString("2"));
    QCOMPARE(grid->CellText(1, 1), QString("2014-03-15"));
    QCOMPARE(grid->CellText(1, 5), QString("充填"));
    // Cells show two decimals, a loss with its sign, and a missing value as an empty cell.
    QCOMPARE(MoneyCells(grid, 1), (QStringList{"50.50", "50.50", "-20.00", "", "20.00", "30.50"}));
    QCOMPARE(MoneyCells(grid, 2), (QStringList{"100.00", "80.00", "60.00", "20.00", "100.00", ""}));
    QCOMPARE(grid->CellText(2, 11), QString());
    QCOMPARE(grid->CellText(2, 13), QString());
    QCOMPARE(grid->CellText(2, 14), QString("1"));
    QCOMPARE(grid->CellText(2, 15), QString("李医生"));

    // Fee 100 + 50.5 = 150.5, received 80 + 50.5 = 130.5, treatment 100 + 20 = 120, lab 30.5,
    // arrears 20, net income 60 - 20 = 40; the sentence drops trailing zeros, unlike the cells.
    QCOMPARE(window.透明标签5->text(),
             QString("共找到2条记录，应收取总计150.5元，实际收取130.5元。其中治疗费用120元，外加工费用30.5元。"
                     "共计欠费20元,营业纯收入40元。"));
}

void BusinessSummaryTest::totals_data()
{
    QTest::addColumn<QStringList>("fees");      // 合计总费用 of each visit
    QTest::addColumn<QStringList>("profits");   // 利润 of each visit
    QTest::addColumn<QStringList>("labs");      // 外加工费用 of each visit
    QTest::addColumn<QString>("feeTotal");
    QTest::addColumn<QString>("netIncome");
    QTest::addColumn<QString>("labTotal");
    QTest::newRow("100 + 50.5") << QStringList{"100", "50.5"} << QStringList{"10", "5"}
                                << QStringList{"", ""} << "150.5" << "15" << "";
    // 0.1 + 0.2 sums to 0.3 in the sentence with no binary residue.
    QTest::newRow("0.1 + 0.2") << QStringList{"0.1", "0.2"} << QStringList{"0.1", "0.2"}
                               << QStringList{"0.1", "0.2"} << "0.3" << "0.3" << "0.3";
    // Net income sums profits with losses: 100 - 20 = 80.
    QTest::newRow("a loss lowers the net income") << QStringList{"100", "40"} << QStringList{"100", "-20"}
                                                  << QStringList{"", "40"} << "140" << "80" << "40";
    // Zero and letters add nothing; a lab column of only 0 and blanks gives an empty lab total.
    QTest::newRow("zero and letters are left out") << QStringList{"0", "abc", "7"} << QStringList{"0", "", "7"}
                                                   << QStringList{"0", "", ""} << "7" << "7" << "";
    // A negative sum is shown with its sign.
    QTest::newRow("only losses") << QStringList{"10"} << QStringList{"-12.5"} << QStringList{""}
                                 << "10" << "-12.5" << "";
}

void BusinessSummaryTest::totals()
{
    QFETCH(QStringList, fees);
    QFETCH(QStringList, profits);
    QFETCH(QStringList, labs);
    QFETCH(QString, feeTotal);
    QFETCH(QString, netIncome);
    QFETCH(QString, labTotal);
    TestProgram program;
    for (int i = 0; i < fees.size(); ++i)
        AddVisit(program, i + 1, {{"合计总费用", fees[i]}, {"利润", profits[i]}, {"外加工费用", labs[i]}});
    BusinessSummaryWindow window;
    const QString sentence = window.透明标签5->text();
    QVERIFY2(sentence.contains("应收取总计" + feeTotal + "元，"), qPrintable(sentence));
    QVERIFY2(sentence.contains("营业纯收入" + netIncome + "元。"), qPrintable(sentence));
    QVERIFY2(sentence.contains("外加工费用" + labTotal + "元。共计欠费"), qPrintable(sentence));
}

void BusinessSummaryTest::emptyResultSentence()
{
    TestProgram program;
    AddMoneyVisit(program, 1, "100", "80", "60", "20", "100", "");
    BusinessSummaryWindow window;
    window.编辑框姓名->setText("没有这个人");
    ClickButton(window.按钮查询);
    // One row is the heading alone; every amount in the sentence is empty, not 0.
    QCOMPARE(window.高级表格1->RowCount(), 1);
    QCOMPARE(window.透明标签5->text(),
             QString("共找到0条记录，应收取总计元，实际收取元。其中治疗费用元，外加工费用元。共计欠费元,营业纯收入元。"));
}

// A repayment after the visit day clears the arrears cell; the amounts of the visit day stay.
void BusinessSummaryTest::visitRepaidLater()
{
    TestProgram program;
    program.LogInAs("admin", "管理员");
    AddMoneyVisit(program, 1, "100", "80", "60", "20", "100", "");
    {
        // The arrears repaid in full through the record query, with the amount as filled in.
        OutpatientRecordQueryWindow query;
        // The handler is registered before the click that opens the repayment dialog, and accepts
        // it through 按钮1.
        OnModal("RecordQueryRepaymentWindow", [](QDialog* dialog) {
            ClickButton(static_cast<RepaymentWindow*>(dialog)->按钮1);
        });
        ClickButton(query.选择框还款);
        VERIFY_MODALS();
        QCOMPARE(query.透明欠费->text(), QString("0.00"));
    }
    // The stored arrears become 0.
    QCOMPARE(program.Value("select 欠费 from 病历记录 where 门诊号 = 1"), QString("0"));
    BusinessSummaryWindow window;
    // The arrears cell shows empty for 0 while fee, received and profit of the visit day stay; the
    // sentence then has no arrears and net income 60.
    QCOMPARE(MoneyCells(window.高级表格1, 1), (QStringList{"100.00", "80.00", "60.00", "", "100.00", ""}));
    QVERIFY(window.透明标签5->text().contains("共计欠费元,营业纯收入60元。"));
}

void BusinessSummaryTest::openedByPermissionPassword()
{
    TestProgram program;
    program.LogInAs("admin", "管理员");
    // This name starts the summary window's title.
    App().InstitutionName = "阳光口腔";
    BackOfficePasswordWindow password;
    QString opened;
    OnModal("BusinessSummaryWindow", [&](QDialog* dialog) {
        opened = dialog->windowTitle();
        // The password window is hidden while the summary is shown.
        QVERIFY(!password.isVisible());
        dialog->reject();
    });
    TypeText(password.编辑框1, "123");
    // Pressing Enter opens the summary as a modal; the password window ends accepted.
    PressEnter(password.编辑框1);
    VERIFY_MODALS();
    QCOMPARE(opened, QString("阳光口腔营业状况汇总查询"));
    QCOMPARE(password.result(), int(QDialog::Accepted));
}

void BusinessSummaryTest::searchStaysAsFoundWhileAnotherDeskSaves_data()
{
    QTest::addColumn<int>("visits");
    // 300 visits are read before the click returns; 3000 are still reading, as ListsStillReading
    // checks below.
    QTest::newRow("read at once") << 300;
    QTest::newRow("still reading while the desk saves") << 3000;
}

// Another desk renames and bills visit 151 and deletes visit 150 right after the search: the
// list and its sentence stay as the search found them, row by row, until the next search.
void BusinessSummaryTest::searchStaysAsFoundWhileAnotherDeskSaves()
{
    QFETCH(int, visits);
    TestProgram program;
    AddPaidVisits(program, visits);
    BusinessSummaryWindow window;
    Grid* grid = window.高级表格1;
    window.日期框1->setDate(QDate(2014, 3, 1));
    window.日期框2->setDate(QDate(2014, 3, 31));
    // The list's read goes slowly: a long list is still reading when the desk saves.
    TestReadGate().slowMs = 1;
    ClickButton(window.按钮查询);
    // Resetting right after the click leaves only this search's read slowed.
    TestReadGate().Reset();
    QCOMPARE(ListsStillReading(), visits > 1000);

    // The rename, rebilling and deletion are saved to the same database file while the list may
    // still be reading.
    OtherDeskSave save(program.DatabasePath(),
                       {"update 病历记录 set 姓名 = '改名', 合计总费用 = 5000, 欠费 = 5000 where 门诊号 = 151",
                        "delete from 病历记录 where 门诊号 = 150"});
    QVERIFY(save.Saved());
    // Waiting for the read to finish, so the 3000 case checks rows read after the save.
    QVERIFY(QTest::qWaitFor([] { return !ListsStillReading(); }));

    // Rows run from the highest number down, row 1 holding the last visit; for 300 visits, visit
    // 151 is row 150 and visit 150 row 151.
    const int row151 = visits - 151 + 1;
    const int row150 = row151 + 1;
    // Still all visits plus the heading: the deleted visit 150 is listed with its old name and
    // number in columns 0 and 14.
    QCOMPARE(grid->RowCount(), visits + 1);
    QCOMPARE(grid->CellText(row151, 2), QString("病人151"));
    QCOMPARE(MoneyCells(grid, row151), (QStringList{"100.00", "100.00", "60.00", "", "100.00", ""}));
    QCOMPARE(grid->CellText(row150, 0), QString::number(150));
    QCOMPARE(grid->CellText(row150, 2), QString("病人150"));
    QCOMPARE(grid->CellText(row150, 14), QString("150"));
    QCOMPARE(MoneyCells(grid, row150), (QStringList{"100.00", "100.00", "60.00", "", "100.00", ""}));
    // The sentence matches the found list and leaves out the saved 5000.
    QCOMPARE(window.透明标签5->text(), PaidSentence(visits));

    // The next search finds what the desk saved.
    ClickButton(window.按钮查询);
    QVERIFY(QTest::qWaitFor([] { return !ListsStillReading(); }));
    // Now one visit fewer plus the heading; visit 151 keeps its row because the deleted 150 was
    // below it.
    QCOMPARE(grid->RowCount(), visits);
    QCOMPARE(grid->CellText(row151, 2), QString("改名"));
    // Fee total: visits - 2 visits of 100 plus 5000 for 151; for 300 visits 29800 + 5000 = 34800.
    QVERIFY(window.透明标签5->text().startsWith(QString("共找到%1条记录，应收取总计%2元，").arg(visits - 1).arg(
        (visits - 2) * 100 + 5000)));
    QVERIFY(window.透明标签5->text().contains("共计欠费5000元,"));
}

void BusinessSummaryTest::storedMoneyValues_data()
{
    QTest::addColumn<QString>("stored");      // an SQL value, stored as 合计总费用, 欠费 and 利润 of visit 1
    QTest::addColumn<QString>("cell");        // its 标准收费 and 欠费 cells
    QTest::addColumn<QString>("profitCell");  // its 盈利金额 cell
    QTest::addColumn<QString>("feeTotal");    // with visit 2's 1
    QTest::addColumn<bool>("owes");           // listed under 有欠费
    // Visit 2 adds fee and arrears 1 with no profit, so feeTotal is 1 plus what visit 1 counts,
    // and a blank visit 1 leaves 1.
    QTest::newRow("number") << "12.5" << "12.50" << "12.50" << "13.5" << true;
    // From 16 digits on, and for either infinity, a stored number is shown empty and left out of
    // the totals and the arrears filter; 14 digits are kept.
    QTest::newRow("16 digits, as a number") << "1e16" << "" << "" << "1" << false;
    QTest::newRow("16 digits, as an integer") << "10000000000000000" << "" << "" << "1" << false;
    QTest::newRow("14 digits") << "99999999999999" << "99999999999999.00" << "99999999999999.00"
                               << "100000000000000" << true;
    QTest::newRow("infinity from 1e400") << "1e400" << "" << "" << "1" << false;
    QTest::newRow("minus infinity") << "-1e400" << "" << "" << "1" << false;
    // Texts are not read as money, even with a unit.
    QTest::newRow("text of letters") << "'abc'" << "" << "" << "1" << false;
    QTest::newRow("text with a unit") << "'12元'" << "" << "" << "1" << false;
    QTest::newRow("empty text") << "''" << "" << "" << "1" << false;
    QTest::newRow("no value") << "null" << "" << "" << "1" << false;
    // -0.001 leaves the fee and arrears cells empty but shows 0.00 as profit, and does not count
    // as owed.
    QTest::newRow("a loss under half a cent") << "-0.001" << "" << "0.00" << "1" << false;
    // 0.001 shows 0.00 yet is summed unrounded, 1 + 0.001 = 1.001, and counts as owed.
    QTest::newRow("under half a cent") << "0.001" << "0.00" << "0.00" << "1.001" << true;
    // 0.00000005 shows empty and adds nothing to the totals, yet the arrears filter still lists
    // the visit.
    QTest::newRow("within nothing") << "0.00000005" << "" << "" << "1" << true;
}

// The totals and the arrears filter count a stored value as the cells show it, whether it is
// stored as a number or as a text.
void BusinessSummaryTest::storedMoneyValues()
{
    QFETCH(QString, stored);
    QFETCH(QString, cell);
    QFETCH(QString, profitCell);
    QFETCH(QString, feeTotal);
    QFETCH(bool, owes);
    TestProgram program;
    // %1 is spliced into the SQL as written, so quoted rows store a text and the others a number
    // or null.
    program.Exec(QString("insert into 病历记录 (门诊号, 姓名, 拼音简码, 性别, 就诊时间, 接诊医生, 合计总费用, 欠费, 利润) "
                         "values (1, '病人1', 'BR', '男', '2014-03-15', 'admin', %1, %1, %1), "
                         "(2, '病人2', 'BR', '男', '2014-03-15', 'admin', 1, 1, null)")
                     .arg(stored));
    BusinessSummaryWindow window;
    Grid* grid = window.高级表格1;
    // Row 2 holds visit 1.
    QCOMPARE(grid->CellText(2, 6), cell);
    QCOMPARE(grid->CellText(2, 9), cell);
    QCOMPARE(grid->CellText(2, 8), profitCell);
    const QString sentence = window.透明标签5->text();
    QVERIFY2(sentence.contains("应收取总计" + feeTotal + "元，"), qPrintable(sentence));
    QVERIFY2(sentence.contains("共计欠费" + feeTotal + "元,"), qPrintable(sentence));

    window.日期框1->setDate(QDate(2014, 3, 15));
    window.日期框2->setDate(QDate(2014, 3, 15));
    // Ticking 选择框1 over 15 March lists only visits that owe; visit 2 always owes 1.
    window.选择框1->setChecked(true);
    ClickButton(window.按钮查询);
    QStringList listed;
    for (int r = 1; r < grid->RowCount(); ++r)
        listed << grid->CellText(r, 14);
    QCOMPARE(listed, owes ? (QStringList{"2", "1"}) : (QStringList{"2"}));
}

QTEST_MAIN(BusinessSummaryTest)
#include "tst_businesssummary.moc"
