// The money of a visit's bills: both bills' totals and costs, and the arrears left after a
// payment, worked out from the lines alone.
#include <QtTest>

#include "db/models/BillTotals.h"

namespace {

// A line of one piece: its unit price and unit cost are its 合计 and 成本价合计.
struct Amounts {
    QString price;
    QString cost;
};
using Lines = QList<Amounts>;

// Each entry becomes a line of quantity 1 with a fixed name and unit, so its amount and cost are
// the texts given.
void Fill(BillLines& bill, const Lines& lines)
{
    for (const Amounts& line : lines)
        bill.Add({"", "项目", "", "次", line.price, line.cost, "1"});
}

}  // namespace

// Lets QTest columns hold Lines and QFETCH read them back.
Q_DECLARE_METATYPE(Lines)

class BillTotalsTest : public QObject {
    Q_OBJECT
private slots:
    void totals_data();
    void totals();
    void arrears_data();
    void arrears();
};

void BillTotalsTest::totals_data()
{
    QTest::addColumn<Lines>("fee");
    QTest::addColumn<Lines>("lab");
    QTest::addColumn<QString>("paid");
    // fee total | lab total | grand total | fee cost | lab cost | arrears
    QTest::addColumn<QStringList>("expected");

    // An empty bill shows an empty total, yet the grand total, both costs and the arrears show
    // 0.00.
    QTest::newRow("no lines") << Lines{} << Lines{} << ""
                              << QStringList{"", "", "0.00", "0.00", "0.00", "0.00"};
    QTest::newRow("fee line paid in full") << Lines{{"260.00", "100.00"}} << Lines{} << "260.00"
                                           << QStringList{"260.00", "", "260.00", "100.00", "0.00", "0.00"};
    // 50.00 + 30.50 = 80.50 and costs 10.00 + 5.25 = 15.25; with the lab's 800.00 the grand total
    // is 880.50, and paying 500 leaves 380.50.
    QTest::newRow("both bills, part paid")
        << Lines{{"50.00", "10.00"}, {"30.50", "5.25"}} << Lines{{"800.00", "300.00"}} << "500"
        << QStringList{"80.50", "800.00", "880.50", "15.25", "300.00", "380.50"};
    // Overpaying leaves an empty arrears text, not a negative amount.
    QTest::newRow("paid more than owed leaves no arrears")
        << Lines{{"100.00", "0"}} << Lines{} << "120" << QStringList{"100.00", "", "100.00", "0.00", "0.00", ""};
    // An overpayment far below a cent shows 0.00 rather than the empty text of a real overpayment;
    // the empty cost counts 0.
    QTest::newRow("a hair over within nothing") << Lines{{"0.10", ""}} << Lines{} << "0.10000001"
                                                << QStringList{"0.10", "", "0.10", "0.00", "0.00", "0.00"};
    QTest::newRow("nothing paid") << Lines{} << Lines{{"120.00", "40.00"}} << ""
                                  << QStringList{"", "120.00", "120.00", "0.00", "40.00", "120.00"};
    // Paid text that is no number counts as nothing paid, so the whole 10.00 is owed.
    QTest::newRow("paid as text counts nothing") << Lines{{"10.00", "1.00"}} << Lines{} << "十元"
                                                 << QStringList{"10.00", "", "10.00", "1.00", "0.00", "10.00"};
    QTest::newRow("cell that is no number counts 0")
        << Lines{{"abc", "x"}, {"20.00", "2.00"}} << Lines{} << "20"
        << QStringList{"20.00", "", "20.00", "2.00", "0.00", "0.00"};
    // Every line is rounded to the cent before it is added, as the amounts on show are.
    QTest::newRow("lines rounded before they add up")
        << Lines{{"0.004", "0.004"}, {"0.004", "0.004"}, {"0.004", "0.004"}} << Lines{} << "0"
        << QStringList{"0.00", "", "0.00", "0.00", "0.00", "0.00"};
    // 0.10 + 0.20 is exactly 0.30, the lab's 0.30 makes 0.60, and paying 0.6 leaves 0.00.
    QTest::newRow("cents add up without drift")
        << Lines{{"0.10", "0"}, {"0.20", "0"}} << Lines{{"0.30", "0"}} << "0.6"
        << QStringList{"0.30", "0.30", "0.60", "0.00", "0.00", "0.00"};
}

void BillTotalsTest::totals()
{
    QFETCH(Lines, fee);
    QFETCH(Lines, lab);
    QFETCH(QString, paid);
    QFETCH(QStringList, expected);
    BillLines feeBill(BillKind::Fee);
    BillLines labBill(BillKind::Lab);
    Fill(feeBill, fee);
    Fill(labBill, lab);
    // Every figure comes back as display text, compared here as one list.
    const BillTotals t = ComputeBillTotals(feeBill, labBill, paid);
    QCOMPARE((QStringList{t.feeTotal, t.labTotal, t.grandTotal, t.feeCost, t.labCost, t.arrears}), expected);
}

void BillTotalsTest::arrears_data()
{
    QTest::addColumn<QString>("owed");
    QTest::addColumn<QString>("paid");
    // Arrears returns a double, and overpaying gives a negative remainder here rather than an
    // empty text.
    QTest::addColumn<double>("left");
    QTest::newRow("part repaid") << "380.5" << "100" << 280.5;
    QTest::newRow("all repaid") << "380.5" << "380.50" << 0.0;
    QTest::newRow("repaid more") << "50" << "80" << -30.0;
    // An empty stored debt counts 0, so paying 20 leaves -20.
    QTest::newRow("nothing owed stored") << "" << "20" << -20.0;
    // A payment that is no number counts 0, so the debt stays 50.
    QTest::newRow("amount typed as text") << "50" << "abc" << 50.0;
    QTest::newRow("blanks around") << " 50 " << " 20 " << 30.0;
}

void BillTotalsTest::arrears()
{
    QFETCH(QString, owed);
    QFETCH(QString, paid);
    QFETCH(double, left);
    QCOMPARE(Arrears(owed, paid), left);
}

QTEST_GUILESS_MAIN(BillTotalsTest)
#include "tst_billtotals.moc"
