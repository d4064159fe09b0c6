// A reception's draft saved as a visit on a real encrypted file, without a window: every column
// of the visit row and of its lines as the reception windows store them, a revisit, and the
// money of the bills in exact cents.
#include <QtTest>

#include "ClinicFile.h"
#include "db/models/ReceptionDraft.h"
#include "db/stores/VisitStore.h"

namespace {

// The named columns of the rows of a visit table whose 门诊号 is number, "<null>" for an empty
// one, joined with "|".
QStringList Rows(ClinicFile& c, const QString& table, const QStringList& columns, const QString& number)
{
    QStringList parts;
    for (const QString& column : columns)
        parts << "ifnull(" + column + ", '<null>')";
    return c.Column("select " + parts.join(" || '|' || ") + " from " + table + " where 门诊号 = '" + number + "'");
}

// Every column of the visit row but 门诊号 and 还款时间, in table order.
const QStringList VisitColumns{"姓名", "患者ID", "就诊时间", "性别", "年龄", "电话", "住址", "参合证号",
                               "体温", "心率", "收缩压", "舒张压", "牙位", "病历记录", "初步诊断", "治疗措施",
                               "预约天数", "预约时间", "应收费", "实收", "已付款", "合计总费用", "欠费", "治疗费用",
                               "外加工费用", "成本价", "利润", "拼音简码", "接诊医生", "外加工", "外加工状态", "复诊状态"};

// The reception of 王芳 (患者ID 7) with everything filled in.
void FillNewPatientVisit(ReceptionDraft& draft)
{
    draft.number = "1001";
    draft.visitDate = "2026-12-14";
    draft.savedOn = "2026-12-15";
    draft.doctor = "李医生";
    draft.patient = {"7", "王芳", "女", "34", "13800000000", "东街1号", "NH-1"};
    draft.clinical = {"36.5", "72", "120", "80", "11 12", "牙痛三天", "牙髓炎", "根管治疗", "7", "2026-12-21"};
    draft.feeBill.Add({"", "洁治", "全口", "次", "100", "20", "2"});
    draft.feeBill.Add({"", "拔牙", "", "颗", "80.5", "10", "1"});
    draft.labBill.Add({"11", "烤瓷冠", "华美义齿", "颗", "800", "300", "1"});
    draft.totalsWorkedOut = true;
    draft.paid = "700";
    draft.arrears = "380.50";
}

}  // namespace

class ReceptionDraftTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetPasswordHashLimits(SmallestPasswordHashLimits()); }
    void newPatientVisitWithBothBills();
    void revisitCarriesNoPatientOnFeeLines();
    void moneyInCents_data();
    void moneyInCents();
};

void ReceptionDraftTest::newPatientVisitWithBothBills()
{
    ClinicFile c;
    QVERIFY(c.Exec("insert into 患者资料 (患者ID, 姓名) values (7, '王芳')"));
    ReceptionDraft draft(ReceptionKind::NewPatient);
    FillNewPatientVisit(draft);
    // What is picked but not added is no part of the visit.
    draft.feeEntry = {"", "补牙", "", "颗", "150", "30", "1"};
    qint64 savedAs = 0;
    VisitRefusal why;
    QVERIFY(VisitStore(c.db).WriteVisit(draft, &savedAs, &why));
    QCOMPARE(savedAs, 1001);
    QCOMPARE(int(why.reason), int(VisitRefusal::Reason::None));

    QCOMPARE(Rows(c, "病历记录", VisitColumns, "1001").value(0),
             QString("王芳|7|2026-12-14|女|34|13800000000|东街1号|NH-1|36.5|72|120|80|11 12|牙痛三天|牙髓炎|根管治疗|7|"
                     "2026-12-21|1080.5|700|700|1080.5|380.5|280.5|800|350|350|WF|李医生|有|已记录|未复诊"));
    QCOMPARE(Rows(c, "一般诊疗项目门诊登记",
                         {"序号", "收费项目", "合计", "成本价合计", "利润", "接诊医生", "姓名", "性别", "年龄"}, "1001"),
             (QStringList{"1|洁治|200|40|160|李医生|王芳|女|34", "2|拔牙|80.5|10|70.5|李医生|王芳|女|34"}));
    QCOMPARE(Rows(c, "外加工项目登记",
                         {"序号", "牙位", "外加工项目名称", "加工厂家", "合计", "利润", "接诊医生", "修改时间", "姓名",
                          "性别", "年龄", "订单状态"},
                         "1001"),
             QStringList{"1|11|烤瓷冠|华美义齿|800|500|李医生|2026-12-15|王芳|女|34|已记录"});
    QCOMPARE(c.Value("select count(*) from 一般诊疗项目门诊登记"), QString("2"));
}

void ReceptionDraftTest::revisitCarriesNoPatientOnFeeLines()
{
    ClinicFile c;
    QVERIFY(c.Exec("insert into 患者资料 (患者ID, 姓名) values (7, '王芳')"));
    ReceptionDraft first(ReceptionKind::NewPatient);
    FillNewPatientVisit(first);
    QVERIFY(VisitStore(c.db).WriteVisit(first));

    ReceptionDraft revisit(ReceptionKind::Revisit);
    revisit.number = "1002";
    revisit.visitDate = "2026-12-21";
    revisit.savedOn = "2026-12-21";
    revisit.doctor = "张医生";
    revisit.patient = first.patient;
    revisit.clinical.diagnosis = "牙髓炎";
    revisit.clinical.treatment = "充填";
    revisit.feeBill.Add({"", "补牙", "", "颗", "150", "30", "1"});
    revisit.revisitOf = 1001;
    QVERIFY(VisitStore(c.db).WriteVisit(revisit));

    QCOMPARE(c.Column("select 门诊号 || '|' || 复诊状态 from 病历记录"), (QStringList{"1001|已复诊", "1002|未复诊"}));
    // Totals never worked out: the visit keeps none, and its profit is what was received.
    QCOMPARE(Rows(c, "病历记录", VisitColumns, "1002").value(0),
             QString("王芳|7|2026-12-21|女|34|13800000000|东街1号|NH-1|||||||牙髓炎|充填||<null>|<null>|<null>|<null>|"
                     "<null>|<null>|<null>|<null>|0|0|WF|张医生|无|<null>|未复诊"));
    QCOMPARE(Rows(c, "一般诊疗项目门诊登记", {"收费项目", "利润", "接诊医生", "姓名", "性别", "年龄"}, "1002"),
             QStringList{"补牙|120|张医生|<null>|<null>|<null>"});
}

void ReceptionDraftTest::moneyInCents_data()
{
    QTest::addColumn<QStringList>("prices");   // one fee line of quantity 1 each
    QTest::addColumn<QStringList>("costs");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("stored");       // 应收费|实收|成本价|利润|治疗费用
    QTest::newRow("100.10 in three lines")
        << QStringList{"33.37", "33.37", "33.36"} << QStringList{"10.01", "10.01", "10.01"} << "100.10"
        << "100.1|100.1|30.03|70.07|100.1";
    QTest::newRow("tenths a float cannot hold")
        << QStringList{"0.1", "0.2", "0.3"} << QStringList{"0.1", "0.1", "0.1"} << "0.6"
        << "0.6|0.6|0.3|0.3|0.6";
    QTest::newRow("a discount") << QStringList{"99999.99"} << QStringList{"12345.67"} << "90000"
                                << "99999.99|90000|12345.67|77654.33|99999.99";
    QTest::newRow("received with a fraction of a cent, profit to the cent")
        << QStringList{"50"} << QStringList{"20"} << "100.005" << "50|100.005|20|80.01|50";
    QTest::newRow("nothing received") << QStringList{"50"} << QStringList{"20.05"} << ""
                                      << "50|<null>|20.05|-20.05|50";
    QTest::newRow("received text that is no number, kept as typed")
        << QStringList{"50"} << QStringList{"20"} << "五十" << "50|五十|20|-20|50";
}

// The bills' totals, the cost and the profit are worked out to the cent; the amount received is
// stored as typed.
void ReceptionDraftTest::moneyInCents()
{
    QFETCH(QStringList, prices);
    QFETCH(QStringList, costs);
    QFETCH(QString, paid);
    QFETCH(QString, stored);
    ClinicFile c;
    ReceptionDraft draft(ReceptionKind::Revisit);
    draft.number = "1001";
    draft.visitDate = "2026-12-14";
    for (int i = 0; i < prices.size(); ++i)
        draft.feeBill.Add({"", "项目" + QString::number(i), "", "次", prices[i], costs[i], "1"});
    draft.totalsWorkedOut = true;
    draft.paid = paid;
    QVERIFY(VisitStore(c.db).WriteVisit(draft));
    QCOMPARE(c.Value("select ifnull(应收费, '<null>') || '|' || ifnull(实收, '<null>') || '|' || 成本价 || '|' || "
                     "利润 || '|' || 治疗费用 from 病历记录"),
             stored);
}

QTEST_GUILESS_MAIN(ReceptionDraftTest)
#include "tst_receptiondraft.moc"
