// The business summary: the money cells of each visit and the totals sentence.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "RecordsFixture.h"
#include "app/AppState.h"
#include "app/BackOfficePasswordWindow.h"
#include "records/BusinessSummaryWindow.h"
#include "records/OutpatientRecordQueryWindow.h"
#include "records/RepaymentWindow.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

namespace {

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
    QStringList cells;
    for (int c : {6, 7, 8, 9, 10, 12})
        cells << grid->CellText(row, c);
    return cells;
}

} // namespace

class BusinessSummaryTest : public QObject {
    Q_OBJECT
private slots:
    void wholeSentenceAndCells();
    void totals_data();
    void totals();
    void emptyResultSentence();
    void visitRepaidLater();
    void openedByPermissionPassword();
};

void BusinessSummaryTest::wholeSentenceAndCells()
{
    TestProgram program;
    AddMoneyVisit(program, 1, "100", "80", "60", "20", "100", "");
    AddMoneyVisit(program, 2, "50.5", "50.5", "-20", "", "20", "30.5");
    BusinessSummaryWindow window;
    Grid* grid = window.高级表格1;

    QCOMPARE(grid->ColumnCount(), 16);
    QCOMPARE(grid->CellText(0, 8), QString("盈利金额"));
    QCOMPARE(grid->CellText(0, 15), QString("接诊医生"));
    QCOMPARE(grid->ColumnWidth(11), 0);
    QCOMPARE(grid->ColumnWidth(13), 0);
    QCOMPARE(grid->ColumnWidth(14), 51);
    QCOMPARE(grid->ColumnWidth(5), 186);

    QCOMPARE(grid->CellText(1, 0), QString("2"));
    QCOMPARE(grid->CellText(1, 1), QString("2014-03-15"));
    QCOMPARE(grid->CellText(1, 5), QString("充填"));
    QCOMPARE(MoneyCells(grid, 1), (QStringList{"50.50", "50.50", "-20.00", "", "20.00", "30.50"}));
    QCOMPARE(MoneyCells(grid, 2), (QStringList{"100.00", "80.00", "60.00", "20.00", "100.00", ""}));
    QCOMPARE(grid->CellText(2, 11), QString());
    QCOMPARE(grid->CellText(2, 13), QString());
    QCOMPARE(grid->CellText(2, 14), QString("1"));
    QCOMPARE(grid->CellText(2, 15), QString("李医生"));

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
    QTest::newRow("0.1 + 0.2") << QStringList{"0.1", "0.2"} << QStringList{"0.1", "0.2"}
                               << QStringList{"0.1", "0.2"} << "0.3" << "0.3" << "0.3";
    QTest::newRow("a loss lowers the net income") << QStringList{"100", "40"} << QStringList{"100", "-20"}
                                                  << QStringList{"", "40"} << "140" << "80" << "40";
    QTest::newRow("zero and letters are left out") << QStringList{"0", "abc", "7"} << QStringList{"0", "", "7"}
                                                   << QStringList{"0", "", ""} << "7" << "7" << "";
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
        OnModal("RecordQueryRepaymentWindow", [](QDialog* dialog) {
            ClickButton(static_cast<RepaymentWindow*>(dialog)->按钮1);
        });
        ClickButton(query.选择框还款);
        VERIFY_MODALS();
        QCOMPARE(query.透明欠费->text(), QString("0.00"));
    }
    QCOMPARE(program.Value("select 欠费 from 病历记录 where 门诊号 = 1"), QString("0"));
    BusinessSummaryWindow window;
    QCOMPARE(MoneyCells(window.高级表格1, 1), (QStringList{"100.00", "80.00", "60.00", "", "100.00", ""}));
    QVERIFY(window.透明标签5->text().contains("共计欠费元,营业纯收入60元。"));
}

void BusinessSummaryTest::openedByPermissionPassword()
{
    TestProgram program;
    program.LogInAs("admin", "管理员");
    App().InstitutionName = "阳光口腔";
    BackOfficePasswordWindow password;
    QString opened;
    OnModal("BusinessSummaryWindow", [&](QDialog* dialog) {
        opened = dialog->windowTitle();
        QVERIFY(!password.isVisible());
        dialog->reject();
    });
    TypeText(password.编辑框1, "123");
    PressEnter(password.编辑框1);
    VERIFY_MODALS();
    QCOMPARE(opened, QString("阳光口腔营业状况汇总查询"));
    QCOMPARE(password.result(), int(QDialog::Accepted));
}

QTEST_MAIN(BusinessSummaryTest)
#include "tst_businesssummary.moc"
