// A bill as data: the exact money of its lines (price × quantity to the cent, on the decimal
// texts themselves), the texts its grid shows, and its lines numbered as they come and go.
#include <QtTest>

#include "db/models/BillLines.h"

// Each _data slot builds a table that the slot of the same name reads row by row with QFETCH.
class BillLinesTest : public QObject {
    Q_OBJECT
private slots:
    void lineAmount_data();
    void lineAmount();
    void centsTexts_data();
    void centsTexts();
    void cellsByPosition();
    void removingRenumbers();
    void visitNumberOnlyOnLinesThatAre();
    void manyLinesAddUpExactly();
};

void BillLinesTest::lineAmount_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<qint64>("cents");
    // 12.50 × 3 = 37.50, so 3750 cents.
    QTest::newRow("price times quantity") << "12.50" << "3" << qint64(3750);
    QTest::newRow("a tenth three times") << "0.1" << "3" << qint64(30);
    QTest::newRow("fractional quantity") << "30" << "1.5" << qint64(4500);
    // Halves go away from zero on the decimal itself: binary fractions would give 1.00 and 2.67.
    QTest::newRow("1.005 rounds up") << "1.005" << "1" << qint64(101);
    QTest::newRow("2.675 rounds up") << "2.675" << "1" << qint64(268);
    // 0.125 is exactly 12.5 cents, so the half rounds up to 13; the negative price below rounds
    // the same half to -13, away from zero.
    QTest::newRow("an exact half cent") << "0.125" << "1" << qint64(13);
    QTest::newRow("below half a cent") << "0.004" << "1" << qint64(0);
    QTest::newRow("half a cent") << "0.005" << "1" << qint64(1);
    QTest::newRow("negative price") << "-0.125" << "1" << qint64(-13);
    QTest::newRow("returned pieces") << "19.99" << "-2" << qint64(-3998);
    QTest::newRow("both negative") << "-2.5" << "-2" << qint64(500);
    // 0.999999999999999999999 is less than half a cent from 1.00, so it rounds to 100 cents.
    QTest::newRow("thirds") << "0.333333333333333333333" << "3" << qint64(100);
    QTest::newRow("blanks around") << " 12.5 " << "2" << qint64(2500);
    // A plus sign and a point with no digits before or after it both parse: 0.5 × 5 = 2.50.
    QTest::newRow("signs and bare points") << "+.5" << "5." << qint64(250);
    QTest::newRow("exponent") << "1e2" << "0.5" << qint64(5000);
    QTest::newRow("price no number") << "abc" << "3" << qint64(0);
    QTest::newRow("quantity no number") << "12" << "两个" << qint64(0);
    QTest::newRow("empty quantity") << "12" << "" << qint64(0);
    QTest::newRow("zero") << "0.00" << "7" << qint64(0);
    QTest::newRow("largest amount") << "99999999999999.99" << "1" << qint64(9999999999999999);
    // 100000000000000 × 10 = 10^15, beyond the largest amount above, so the line counts 0; a price
    // of 1e15 alone does the same.
    QTest::newRow("product no amount") << "100000000000000" << "10" << qint64(0);
    QTest::newRow("price no amount") << "1e15" << "1" << qint64(0);
}

void BillLinesTest::lineAmount()
{
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(qint64, cents);
    QCOMPARE(LineAmount(price, quantity), cents);
}

void BillLinesTest::centsTexts_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("number");
    // CentsText always keeps two decimals; CentsNumberText drops trailing zeros and a bare point.
    QTest::newRow("nothing") << qint64(0) << "0.00" << "0";
    QTest::newRow("a cent") << qint64(1) << "0.01" << "0.01";
    QTest::newRow("less than a yuan owed back") << qint64(-30) << "-0.30" << "-0.3";
    QTest::newRow("whole") << qint64(3000) << "30.00" << "30";
    QTest::newRow("half") << qint64(1250) << "12.50" << "12.5";
    QTest::newRow("large") << qint64(9999999999999999) << "99999999999999.99" << "99999999999999.99";
}

void BillLinesTest::centsTexts()
{
    QFETCH(qint64, cents);
    QFETCH(QString, text);
    QFETCH(QString, number);
    QCOMPARE(CentsText(cents), text);
    QCOMPARE(CentsNumberText(cents), number);
}

void BillLinesTest::cellsByPosition()
{
    // A fee line's first field is not shown: after the running number come the six other texts,
    // then 12.50 × 3 = 37.50, 4.25 × 3 = 12.75 and an empty visit number.
    BillLines fee(BillKind::Fee);
    fee.Add({"", "根管治疗", "前牙", "次", "12.50", "4.25", "3"});
    QCOMPARE(fee.columnCount(), 10);
    QStringList shown;
    for (int c = 0; c < fee.columnCount(); ++c)
        shown << fee.data(fee.index(0, c)).toString();
    QCOMPARE(shown, (QStringList{"1", "根管治疗", "前牙", "次", "12.50", "4.25", "3", "37.50", "12.75", ""}));

    // A lab line carries its tooth position after the number.
    const BillLine crown{"11 21", "烤瓷冠", "华美义齿", "颗", "300", "120.5", "2"};
    // Lab cells: number 4, tooth, the six other texts as typed, 300 × 2 = 600.00, 120.5 × 2 =
    // 241.00 and the visit number passed in.
    QCOMPARE(BillLineCells(BillKind::Lab, crown, 4, "77"),
             (QStringList{"4", "11 21", "烤瓷冠", "华美义齿", "颗", "300", "120.5", "2", "600.00", "241.00", "77"}));
    QCOMPARE(BillLineCells(BillKind::Lab, crown, 1, "").size(), LabLines.columns);
}

void BillLinesTest::removingRenumbers()
{
    BillLines fee(BillKind::Fee);
    for (const char* name : {"甲", "乙", "丙"})
        fee.Add({"", name, "", "次", "10", "1", "1"});
    QSignalSpy removed(&fee, &QAbstractItemModel::rowsRemoved);
    // Removing the middle of three lines signals one rowsRemoved and renumbers the third line as
    // 2.
    fee.Remove(1);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(fee.Count(), 2);
    QCOMPARE(fee.data(fee.index(1, 0)).toString(), QString("2"));
    QCOMPARE(fee.data(fee.index(1, 1)).toString(), QString("丙"));
    QCOMPARE(fee.Total(), Cents(2000));

    // Outside the lines nothing goes.
    fee.Remove(2);
    fee.Remove(-1);
    QCOMPARE(fee.Count(), 2);
    fee.Clear();
    QCOMPARE(fee.Count(), 0);
    QCOMPARE(fee.Total(), Cents(0));
}

void BillLinesTest::visitNumberOnlyOnLinesThatAre()
{
    BillLines lab(BillKind::Lab);
    lab.Add({"11", "烤瓷冠", "华美义齿", "颗", "300", "120", "1"});
    // SetVisitNumber stamps the lines already in the bill; the line added after it shows an empty
    // visit number in column 10.
    lab.SetVisitNumber("1001");
    lab.Add({"12", "烤瓷冠", "华美义齿", "颗", "300", "120", "1"});
    QCOMPARE(lab.data(lab.index(0, 10)).toString(), QString("1001"));
    QCOMPARE(lab.data(lab.index(1, 10)).toString(), QString());
}

void BillLinesTest::manyLinesAddUpExactly()
{
    // Ten thousand lines of 0.10 and of 0.20: added as binary fractions they drift off the cent.
    BillLines fee(BillKind::Fee);
    // Each pass adds 10 + 20 cents of amount and the same of cost, so 10000 passes make 300000
    // cents of each.
    for (int i = 0; i < 10000; ++i) {
        fee.Add({"", "药费", "", "片", "0.1", "0.2", "1"});
        fee.Add({"", "药费", "", "片", "0.2", "0.1", "1"});
    }
    QCOMPARE(fee.Total(), Cents(300000));
    QCOMPARE(fee.CostTotal(), Cents(300000));
    QCOMPARE(CentsText(fee.Total()), QString("3000.00"));
    // The last of 20000 lines carries the running number 20000.
    QCOMPARE(fee.data(fee.index(19999, 0)).toString(), QString("20000"));
}

QTEST_GUILESS_MAIN(BillLinesTest)
#include "tst_billlines.moc"
