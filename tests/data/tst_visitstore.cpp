// The visit store on a real encrypted file: a visit written with its lines, deleted with its
// lines, a lab order's state, a repayment, and the reads the windows run. Every change is
// also made to fail part way, and must then leave nothing of itself behind. Two desks (two
// connections, each on a thread of its own) repaying the same visit at once both count, and a
// visit whose patient another desk changed meanwhile is not saved.
#include <functional>

#include <QtTest>

#include "ClinicFile.h"
#include "DatabaseLogCapture.h"
#include "db/models/RecordListModel.h"
#include "db/stores/VisitStore.h"

#include <memory>
#include <tuple>
#include <thread>

namespace {

struct Clinic : ClinicFile {
    // Everything the visit tables hold, to compare before and after a failed change.
    QStringList Everything()
    {
        return Column("select 门诊号 || '|' || ifnull(复诊状态, '') || '|' || ifnull(外加工状态, '') || '|' "
                      "|| ifnull(欠费, '') || '|' || ifnull(还款时间, '') from 病历记录")
               + Column("select 序号 || '|' || 收费项目 || '|' || 门诊号 from 一般诊疗项目门诊登记")
               + Column("select 序号 || '|' || ifnull(加工厂家, '') || '|' || ifnull(订单状态, '') || '|' "
                        "|| 门诊号 from 外加工项目登记");
    }
};

// A visit of 王芳 with two fee lines and one lab line, 380.5 owed.
std::unique_ptr<ReceptionDraft> SampleVisit(qint64 number)
{
    auto visit = std::make_unique<ReceptionDraft>(ReceptionKind::NewPatient);
    visit->number = QString::number(number);
    visit->patient.name = "王芳";
    visit->patient.sex = "女";
    visit->visitDate = "2026-12-14";
    visit->savedOn = "2026-12-14";
    visit->doctor = "李医生";
    visit->arrears = "380.5";
    visit->feeBill.Add({"", "洁治", "全口", "次", "100", "20", "2"});
    visit->feeBill.Add({"", "拔牙", "", "颗", "80.5", "10", "1"});
    visit->labBill.Add({"11", "烤瓷冠", "华美义齿", "颗", "800", "300", "1"});
    return visit;
}

// The 门诊号 a list shows in its first column, row by row.
QStringList ListedNumbers(const RecordListModel& list)
{
    QStringList numbers;
    for (int r = 0; r < list.rowCount(); ++r)
        numbers << list.Text(r, 0);
    return numbers;
}

}  // namespace

class VisitStoreTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetPasswordHashLimits(SmallestPasswordHashLimits()); }
    void writeVisit();
    void writeRevisitMarksEarlierVisit();
    void numberTakenMeanwhileMovesToNextFree_data();
    void numberTakenMeanwhileMovesToNextFree();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();
    void deleteVisit();
    void failedDeleteLeavesEverything_data();
    void failedDeleteLeavesEverything();
    void saveLabOrderState();
    void failedLabOrderStateChangesNothing_data();
    void failedLabOrderStateChangesNothing();
    void recordRepayment();
    void failedRepaymentChangesNothing();
    void twoDesksRepayAtOnce();
    void refusedValueFailsTheSave_data();
    void refusedValueFailsTheSave();
    void saveChecksThePatient_data();
    void saveChecksThePatient();
    void lastOutpatientNumberIsLastAdded();
    void visitsOfPatientInTheOrderAdded();
    void typedReadsGiveTheStoredTexts();
    void typedReadsOfNoVisitAreEmpty();
    void failedTypedReadsAreNone();
    void searchesFindVisitsWithLabWorkAndTypedTexts();
};

void VisitStoreTest::writeVisit()
{
    Clinic c;
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1001)));
    // 病历记录 keeps 门诊号 as a number, the line tables as text.
    QCOMPARE(c.Value("select typeof(门诊号) || '|' || 门诊号 || '|' || 姓名 || '|' || 欠费 from 病历记录"),
             QString("integer|1001|王芳|380.5"));
    QCOMPARE(c.Column("select typeof(门诊号) || '|' || 门诊号 || '|' || 序号 || '|' || 收费项目 || '|' || 利润 "
                      "|| '|' || 接诊医生 from 一般诊疗项目门诊登记"),
             (QStringList{"text|1001|1|洁治|160|李医生", "text|1001|2|拔牙|70.5|李医生"}));
    QCOMPARE(c.Column("select typeof(门诊号) || '|' || 门诊号 || '|' || 牙位 || '|' || 加工厂家 || '|' || 利润 "
                      "|| '|' || 订单状态 from 外加工项目登记"),
             (QStringList{"text|1001|11|华美义齿|500|已记录"}));
    // Each line goes into its table's columns by position, numbered in bill order, with its
    // amounts to the cent.
    QCOMPARE(c.Column("select 序号 || '|' || 收费项目 || '|' || 规格或备注 || '|' || 单位 || '|' || 单价 || '|' "
                      "|| 成本价 || '|' || 数量 || '|' || 合计 || '|' || 成本价合计 from 一般诊疗项目门诊登记"),
             (QStringList{"1|洁治|全口|次|100|20|2|200|40", "2|拔牙||颗|80.5|10|1|80.5|10"}));
    QCOMPARE(c.Column("select 序号 || '|' || 牙位 || '|' || 外加工项目名称 || '|' || 加工厂家 || '|' || 单位 || '|' "
                      "|| 单价 || '|' || 成本价 || '|' || 数量 || '|' || 合计 || '|' || 成本价合计 from 外加工项目登记"),
             (QStringList{"1|11|烤瓷冠|华美义齿|颗|800|300|1|800|300"}));

    // A visit without bills writes no lines.
    auto bare = SampleVisit(1002);
    bare->feeBill.Clear();
    bare->labBill.Clear();
    QVERIFY(VisitStore(c.db).WriteVisit(*bare));
    QCOMPARE(c.Value("select count(*) from 一般诊疗项目门诊登记 where 门诊号 = '1002'"), QString("0"));
    QCOMPARE(c.Value("select count(*) from 病历记录"), QString("2"));
}

void VisitStoreTest::writeRevisitMarksEarlierVisit()
{
    Clinic c;
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1001)));
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1002)));
    auto revisit = SampleVisit(1003);
    revisit->revisitOf = 1001;
    QVERIFY(VisitStore(c.db).WriteVisit(*revisit));
    QCOMPARE(c.Column("select 门诊号 || '|' || 复诊状态 from 病历记录"),
             (QStringList{"1001|已复诊", "1002|未复诊", "1003|未复诊"}));
}

void VisitStoreTest::numberTakenMeanwhileMovesToNextFree_data()
{
    QTest::addColumn<bool>("revisit");
    QTest::newRow("visit") << false;
    QTest::newRow("revisit") << true;
}

void VisitStoreTest::numberTakenMeanwhileMovesToNextFree()
{
    QFETCH(bool, revisit);
    Clinic c;
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1001)));
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1005)));
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1002)));
    const qint64 wanted = VisitStore(c.db).LastOutpatientNumber().toLongLong() + 1;
    QCOMPARE(wanted, 1003);
    // Another desk saves its visit under the same number before this one is saved.
    QVERIFY(c.Exec("insert into 病历记录 (门诊号, 姓名) values (1003, '赵六')"));

    auto visit = SampleVisit(wanted);
    if (revisit)
        visit->revisitOf = 1001;
    qint64 savedAs = 0;
    QVERIFY(VisitStore(c.db).WriteVisit(*visit, &savedAs));
    // One above the highest number, not above the one asked for.
    QCOMPARE(savedAs, 1006);
    QCOMPARE(c.Column("select 门诊号 || '|' || 姓名 || '|' || ifnull(复诊状态, '') from 病历记录 "
                      "where 门诊号 in (1001, 1003, 1006) order by 门诊号"),
             (QStringList{revisit ? "1001|王芳|已复诊" : "1001|王芳|未复诊", "1003|赵六|", "1006|王芳|未复诊"}));
    QCOMPARE(c.Column("select typeof(门诊号) || '|' || 门诊号 || '|' || 序号 from 一般诊疗项目门诊登记 "
                      "where 门诊号 in ('1003', '1006')"),
             (QStringList{"text|1006|1", "text|1006|2"}));
    QCOMPARE(c.Column("select typeof(门诊号) || '|' || 门诊号 from 外加工项目登记 where 门诊号 in ('1003', '1006')"),
             (QStringList{"text|1006"}));

    // A free number is kept as it is.
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1004), &savedAs));
    QCOMPARE(savedAs, 1004);
}

void VisitStoreTest::failedWriteLeavesNothing_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("visit row") << "before insert on 病历记录";
    QTest::newRow("first fee line") << "before insert on 一般诊疗项目门诊登记";
    QTest::newRow("second fee line") << "before insert on 一般诊疗项目门诊登记 when new.序号 = '2'";
    QTest::newRow("lab line") << "before insert on 外加工项目登记";
    QTest::newRow("mark of the earlier visit") << "before update on 病历记录";
}

void VisitStoreTest::failedWriteLeavesNothing()
{
    QFETCH(QString, trigger);
    Clinic c;
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1001)));
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1002)));
    if (!trigger.isEmpty())
        QVERIFY(c.Exec("create trigger refuse " + trigger + " begin select raise(abort, 'refused'); end"));
    const QStringList before = c.Everything();

    auto revisit = SampleVisit(1003);
    revisit->revisitOf = 1001;
    QVERIFY(!VisitStore(c.db).WriteVisit(*revisit));
    QCOMPARE(c.Everything(), before);
    // The connection is left without a transaction: the next change stands on its own.
    QVERIFY(c.Exec("drop trigger refuse"));
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1004)));
    QCOMPARE(c.Value("select count(*) from 病历记录"), QString("3"));
}

void VisitStoreTest::deleteVisit()
{
    Clinic c;
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1001)));
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1002)));
    QVERIFY(VisitStore(c.db).DeleteVisit(1001));
    QCOMPARE(c.Column("select 门诊号 from 病历记录"), QStringList{"1002"});
    QCOMPARE(c.Column("select distinct 门诊号 from 一般诊疗项目门诊登记"), QStringList{"1002"});
    QCOMPARE(c.Column("select distinct 门诊号 from 外加工项目登记"), QStringList{"1002"});
    // A number that names no visit deletes nothing and is no failure.
    QVERIFY(VisitStore(c.db).DeleteVisit(4711));
    QCOMPARE(c.Value("select count(*) from 病历记录"), QString("1"));
}

void VisitStoreTest::failedDeleteLeavesEverything_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("visit row") << "病历记录";
    QTest::newRow("lab lines") << "外加工项目登记";
    QTest::newRow("fee lines") << "一般诊疗项目门诊登记";
}

void VisitStoreTest::failedDeleteLeavesEverything()
{
    QFETCH(QString, table);
    Clinic c;
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1001)));
    QVERIFY(c.Exec("create trigger refuse before delete on " + table + " begin select raise(abort, 'refused'); end"));
    const QStringList before = c.Everything();
    QVERIFY(!VisitStore(c.db).DeleteVisit(1001));
    QCOMPARE(c.Everything(), before);
}

void VisitStoreTest::saveLabOrderState()
{
    Clinic c;
    auto visit = SampleVisit(1001);
    visit->labBill.Add({"12", "烤瓷冠", "华美义齿", "颗", "800", "300", "1"});
    QVERIFY(VisitStore(c.db).WriteVisit(*visit));
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1002)));
    bool changed = false;
    QVERIFY(VisitStore(c.db).SaveLabOrderState(1001, "华美二厂", "已送件", &changed));
    QVERIFY(changed);
    QCOMPARE(c.Column("select 门诊号 || '|' || 外加工状态 from 病历记录"), (QStringList{"1001|已送件", "1002|已记录"}));
    QCOMPARE(c.Column("select 门诊号 || '|' || 加工厂家 || '|' || 订单状态 from 外加工项目登记"),
             (QStringList{"1001|华美二厂|已送件", "1001|华美二厂|已送件", "1002|华美义齿|已记录"}));

    // No visit of that number: nothing changes, and the caller can tell.
    const QStringList before = c.Everything();
    QVERIFY(VisitStore(c.db).SaveLabOrderState(0, "华美二厂", "已回件", &changed));
    QVERIFY(!changed);
    QCOMPARE(c.Everything(), before);
}

void VisitStoreTest::failedLabOrderStateChangesNothing_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("lab of the lines") << "before update of 加工厂家 on 外加工项目登记";
    QTest::newRow("state of the visit") << "before update of 外加工状态 on 病历记录";
    QTest::newRow("state of the lines") << "before update of 订单状态 on 外加工项目登记";
}

void VisitStoreTest::failedLabOrderStateChangesNothing()
{
    QFETCH(QString, trigger);
    Clinic c;
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1001)));
    QVERIFY(c.Exec("create trigger refuse " + trigger + " begin select raise(abort, 'refused'); end"));
    const QStringList before = c.Everything();
    QVERIFY(!VisitStore(c.db).SaveLabOrderState(1001, "华美二厂", "已送件"));
    QCOMPARE(c.Everything(), before);
}

void VisitStoreTest::recordRepayment()
{
    Clinic c;
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1001)));
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1002)));
    QString left;
    QVERIFY(VisitStore(c.db).RecordRepayment(1001, "100", "2026-12-20 09:30:00", &left));
    QCOMPARE(left, QString("280.5"));
    QCOMPARE(c.Column("select 门诊号 || '|' || 欠费 || '|' || ifnull(还款时间, '') from 病历记录"),
             (QStringList{"1001|280.5|2026-12-20 09:30:00", "1002|380.5|"}));
    QVERIFY(VisitStore(c.db).RecordRepayment(1001, "280.50", "2026-12-21 10:00:00", &left));
    QCOMPARE(left, QString("0"));
    // A visit that is not there is no repayment.
    QVERIFY(!VisitStore(c.db).RecordRepayment(4711, "10", "2026-12-21 10:00:00"));
}

void VisitStoreTest::failedRepaymentChangesNothing()
{
    Clinic c;
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1001)));
    QVERIFY(c.Exec("create trigger refuse before update on 病历记录 begin select raise(abort, 'refused'); end"));
    const QStringList before = c.Everything();
    QVERIFY(!VisitStore(c.db).RecordRepayment(1001, "100", "2026-12-20 09:30:00"));
    QCOMPARE(c.Everything(), before);
    // A repayment time that is no time is refused before anything is written.
    QVERIFY(c.Exec("drop trigger refuse"));
    QVERIFY(!VisitStore(c.db).RecordRepayment(1001, "100", "不是时间"));
    QCOMPARE(c.Everything(), before);
}

// Two desks repay the same visit at the same moment, 100 and 50 of 380.5: each takes its amount
// off what the other left, whichever comes first. A third desk's write lock holds both back
// until they are both at it; without one write transaction for the read and the write, both
// would read 380.5 meanwhile and one repayment would be lost.
void VisitStoreTest::twoDesksRepayAtOnce()
{
    Clinic c;
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1001)));
    const QString path = c.dir.filePath("门诊.mdb");
    Connection third;
    QVERIFY(third.Open(path, "key"));
    QVERIFY(third.Begin());
    QVERIFY(third.Execute("update 机构名称 set 电话 = 电话"));
    QString leftFirst;
    QString leftSecond;
    const auto repay = [path](const QString& amount, const QString& time, QString* left) {
        return std::thread([=] {
            Connection desk;
            const bool repaid = desk.Open(path, "key") && VisitStore(desk).RecordRepayment(1001, amount, time, left);
            if (!repaid)
                *left = "<failed>";
        });
    };
    std::thread first = repay("100", "2026-12-20 09:30:00", &leftFirst);
    std::thread second = repay("50", "2026-12-20 09:30:01", &leftSecond);
    // Both wait for the third desk now (well within the wait).
    QTest::qWait(TestBusyWaitMs / 4);
    QVERIFY(third.Commit());
    first.join();
    second.join();
    const QStringList left{leftFirst, leftSecond};
    QCOMPARE(c.Value("select '' || 欠费 from 病历记录 where 门诊号 = 1001"), QString("230.5"));
    // Each saw what the other had left, or the whole.
    QVERIFY2(left == QStringList({"280.5", "230.5"}) || left == QStringList({"230.5", "330.5"}),
             qPrintable(left.join(", ")));
}

void VisitStoreTest::refusedValueFailsTheSave_data()
{
    QTest::addColumn<QString>("column");   // where the refused value goes
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("kind");
    QTest::newRow("appointment that is no date") << "预约时间" << "下周三" << "DATE_TEXT";
    QTest::newRow("visit day that is no date") << "就诊时间" << "今天上午" << "DATE_TEXT";
    QTest::newRow("outpatient number that is no number") << "门诊号" << "1002a" << "INT";
    QTest::newRow("lab line day that is no date") << "修改时间" << "昨天" << "DATE_TEXT";
}

// Every column write of a saved visit is checked: a value its column refuses fails the save
// with its reason, and nothing of the visit is written.
void VisitStoreTest::refusedValueFailsTheSave()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, kind);
    Clinic c;
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1001)));
    const QStringList before = c.Everything();
    auto visit = SampleVisit(1002);
    QString* field = column == "预约时间" ? &visit->clinical.appointment
                     : column == "就诊时间" ? &visit->visitDate
                     : column == "门诊号"   ? &visit->number
                                            : &visit->savedOn;
    *field = value;
    VisitRefusal why;
    QVERIFY(!VisitStore(c.db).WriteVisit(*visit, nullptr, &why));
    QCOMPARE(int(why.reason), int(VisitRefusal::Reason::ValueRefused));
    QCOMPARE(why.column, column);
    QCOMPARE(why.value, value);
    QCOMPARE(why.kind, kind);
    QCOMPARE(c.Everything(), before);
    // The connection is left without a transaction.
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1002), nullptr, &why));
    QCOMPARE(int(why.reason), int(VisitRefusal::Reason::None));
}

void VisitStoreTest::saveChecksThePatient_data()
{
    QTest::addColumn<QString>("meanwhile");  // what another desk did to the file since the window chose the patient
    QTest::addColumn<bool>("revisit");
    QTest::addColumn<bool>("saved");
    QTest::newRow("nothing") << "" << false << true;
    QTest::newRow("nothing, revisit") << "" << true << true;
    QTest::newRow("key names another patient") << "update 患者资料 set 姓名 = '李四' where 患者ID = 7" << false << false;
    QTest::newRow("key names another patient, revisit")
        << "update 患者资料 set 姓名 = '李四' where 患者ID = 7" << true << false;
    QTest::newRow("key names nobody") << "delete from 患者资料 where 患者ID = 7" << false << false;
    // A revisit's patient may have been deleted since: the earlier visit still names the patient.
    QTest::newRow("key names nobody, revisit") << "delete from 患者资料 where 患者ID = 7" << true << true;
    QTest::newRow("earlier visit of another patient, revisit")
        << "update 病历记录 set 姓名 = '李四', 患者ID = '8' where 门诊号 = 1001" << true << false;
    QTest::newRow("earlier visit gone, revisit") << "delete from 病历记录 where 门诊号 = 1001" << true << false;
}

// A save writes nothing when the 患者ID it writes no longer names the patient the window shows
// (another desk restored an older file meanwhile), and says so.
void VisitStoreTest::saveChecksThePatient()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, revisit);
    QFETCH(bool, saved);
    Clinic c;
    QVERIFY(c.Exec("insert into 患者资料 (患者ID, 姓名) values (7, '王芳')"));
    auto earlier = SampleVisit(1001);
    earlier->patient.key = "7";
    QVERIFY(VisitStore(c.db).WriteVisit(*earlier));
    if (!meanwhile.isEmpty())
        QVERIFY(c.Exec(meanwhile));
    const QStringList before = c.Everything();

    auto visit = SampleVisit(1002);
    visit->patient.key = "7";
    if (revisit)
        visit->revisitOf = 1001;
    VisitRefusal why;
    QCOMPARE(VisitStore(c.db).WriteVisit(*visit, nullptr, &why), saved);
    if (saved) {
        QCOMPARE(c.Value("select 患者ID || '|' || 姓名 from 病历记录 where 门诊号 = 1002"), QString("7|王芳"));
        return;
    }
    QCOMPARE(int(why.reason), int(VisitRefusal::Reason::PatientChanged));
    QCOMPARE(c.Everything(), before);
}

void VisitStoreTest::lastOutpatientNumberIsLastAdded()
{
    Clinic c;
    QCOMPARE(VisitStore(c.db).LastOutpatientNumber(), QString());
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1005)));
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1001)));
    QCOMPARE(VisitStore(c.db).LastOutpatientNumber(), QString("1001"));
}

void VisitStoreTest::visitsOfPatientInTheOrderAdded()
{
    Clinic c;
    QVERIFY(c.Exec("insert into 患者资料 (患者ID, 姓名) values (7, '王芳')"));
    QVERIFY(c.Exec("insert into 患者资料 (患者ID, 姓名) values (71, '王芳')"));
    const QList<std::tuple<qint64, QString, QString>> visits{
        {1005, "7", "牙髓炎"}, {1001, "71", "龋齿"}, {1002, "7", "牙周炎"}};
    for (const auto& [number, key, diagnosis] : visits) {
        auto visit = SampleVisit(number);
        visit->patient.key = key;
        visit->clinical.diagnosis = diagnosis;
        visit->clinical.treatment = "洁治";
        QVERIFY(VisitStore(c.db).WriteVisit(*visit));
    }
    const std::optional<QList<PatientVisit>> found = VisitStore(c.db).VisitsOfPatient("7");
    QVERIFY(found);
    QStringList rows;
    for (const PatientVisit& visit : *found)
        rows << QStringList{visit.visitDate, visit.diagnosis, visit.treatment, visit.arrears}.join('|');
    QCOMPARE(rows, (QStringList{"2026-12-14|牙髓炎|洁治|380.5", "2026-12-14|牙周炎|洁治|380.5"}));
    QCOMPARE(VisitStore(c.db).VisitsOfPatient("8").value_or(QList<PatientVisit>{{}}).size(), 0);
}

// Each shown column of a visit comes back in its own field, as stored; bill lines come in the
// order stored, the bill's cells only, and only the lines of their visit.
void VisitStoreTest::typedReadsGiveTheStoredTexts()
{
    Clinic c;
    using Field = std::function<QString(const VisitRecord&)>;
    const QList<QPair<QString, Field>> fields = {
        {"就诊时间", [](const VisitRecord& v) { return v.day; }},
        {"接诊医生", [](const VisitRecord& v) { return v.doctor; }},
        {"患者ID", [](const VisitRecord& v) { return v.patient.key; }},
        {"姓名", [](const VisitRecord& v) { return v.patient.name; }},
        {"性别", [](const VisitRecord& v) { return v.patient.sex; }},
        {"年龄", [](const VisitRecord& v) { return v.patient.age; }},
        {"电话", [](const VisitRecord& v) { return v.patient.phone; }},
        {"住址", [](const VisitRecord& v) { return v.patient.address; }},
        {"参合证号", [](const VisitRecord& v) { return v.patient.card; }},
        {"体温", [](const VisitRecord& v) { return v.clinical.temperature; }},
        {"心率", [](const VisitRecord& v) { return v.clinical.heartRate; }},
        {"收缩压", [](const VisitRecord& v) { return v.clinical.systolic; }},
        {"舒张压", [](const VisitRecord& v) { return v.clinical.diastolic; }},
        {"牙位", [](const VisitRecord& v) { return v.clinical.tooth; }},
        {"病历记录", [](const VisitRecord& v) { return v.clinical.notes; }},
        {"初步诊断", [](const VisitRecord& v) { return v.clinical.diagnosis; }},
        {"治疗措施", [](const VisitRecord& v) { return v.clinical.treatment; }},
        {"预约天数", [](const VisitRecord& v) { return v.clinical.appointmentDays; }},
        {"预约时间", [](const VisitRecord& v) { return v.clinical.appointment; }},
        {"应收费", [](const VisitRecord& v) { return v.charged; }},
        {"合计总费用", [](const VisitRecord& v) { return v.total; }},
        {"已付款", [](const VisitRecord& v) { return v.paid; }},
        {"实收", [](const VisitRecord& v) { return v.received; }},
        {"欠费", [](const VisitRecord& v) { return v.arrears; }},
        {"外加工状态", [](const VisitRecord& v) { return v.labState; }}};
    // A distinct text for every column: dates as dates, amounts as numbers, the rest with a
    // quote and the column's own name.
    QStringList assignments;
    QStringList expected;
    for (int i = 0; i < fields.size(); ++i) {
        const QString& column = fields[i].first;
        QString value = column + "'" + QString::number(i);
        QString literal = "'" + QString(value).replace("'", "''") + "'";
        if (column == "就诊时间" || column == "预约时间") {
            value = QString("2026-12-%1").arg(10 + i);
            literal = "'" + value + "'";
        } else if (column == "应收费" || column == "合计总费用" || column == "已付款" || column == "实收"
                   || column == "欠费") {
            value = QString::number(100 + i) + ".5";
            literal = value;
        }
        assignments << column + " = " + literal;
        expected << value;
    }
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1001)));
    QVERIFY(c.Exec("update 病历记录 set " + assignments.join(", ") + " where 门诊号 = 1001"));
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(10011)));

    VisitStore store(c.db);
    const std::optional<VisitRecord> read = store.ReadVisit(1001);
    QVERIFY(read);
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(fields[i].second(*read), expected[i]);

    const std::optional<QList<StoredBillLine>> fee = store.ReadBillLines(BillKind::Fee, 1001);
    QVERIFY(fee);
    QCOMPARE(*fee, (QList<StoredBillLine>{{"1", "洁治", "全口", "次", "100", "20", "2", "200", "40", "1001"},
                                          {"2", "拔牙", "", "颗", "80.5", "10", "1", "80.5", "10", "1001"}}));
    const std::optional<QList<StoredBillLine>> lab = store.ReadBillLines(BillKind::Lab, 10011);
    QVERIFY(lab);
    QCOMPARE(*lab, (QList<StoredBillLine>{{"1", "11", "烤瓷冠", "华美义齿", "颗", "800", "300", "1", "800", "300",
                                          "10011"}}));
}

void VisitStoreTest::typedReadsOfNoVisitAreEmpty()
{
    Clinic c;
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(10011)));
    VisitStore store(c.db);
    // 1001 is a prefix of 10011 as a text: neither the visit nor its lines are found.
    const std::optional<VisitRecord> visit = store.ReadVisit(1001);
    QVERIFY(visit);
    QVERIFY(visit->patient.name.isEmpty() && visit->day.isEmpty() && visit->arrears.isEmpty() && visit->labState.isEmpty());
    for (const BillKind kind : {BillKind::Fee, BillKind::Lab})
        QCOMPARE(store.ReadBillLines(kind, 1001), std::optional<QList<StoredBillLine>>(QList<StoredBillLine>()));
    QCOMPARE(store.ReadVisit(10011).value_or(VisitRecord()).patient.name, QString("王芳"));
}

void VisitStoreTest::failedTypedReadsAreNone()
{
    Clinic c;
    QVERIFY(VisitStore(c.db).WriteVisit(*SampleVisit(1001)));
    for (const QString table : {"病历记录", "一般诊疗项目门诊登记", "外加工项目登记"})
        QVERIFY(c.Exec("drop table " + table));
    VisitStore store(c.db);
    DatabaseLogCapture log;
    QVERIFY(!store.ReadVisit(1001));
    QVERIFY(!store.ReadBillLines(BillKind::Fee, 1001));
    QVERIFY(!store.ReadBillLines(BillKind::Lab, 1001));
    // Each failure is logged, the 门诊号 bound as a value and not in the log.
    QCOMPARE(log.lines.size(), 3);
    QVERIFY(!log.lines.join('\n').contains("1001"));
}

void VisitStoreTest::searchesFindVisitsWithLabWorkAndTypedTexts()
{
    Clinic c;
    // Lab work is "有" as the reception writes it or "1" as older files hold it; a quote and a
    // blank in a typed name are part of the search, never of the statement.
    const QList<QPair<QString, QString>> visits = {
        {"王芳", "有"}, {"欧'尼尔 李", "1"}, {"张三", "无"}, {"李四", ""}};
    for (int i = 0; i < visits.size(); ++i) {
        auto visit = SampleVisit(1001 + i);
        visit->patient.name = visits[i].first;
        visit->labBill.Clear();
        if (i < 2)
            visit->labBill.Add({"11", "烤瓷冠", i == 1 ? "欧'厂" : "华美义齿", "颗", "800", "300", "1"});
        QVERIFY(VisitStore(c.db).WriteVisit(*visit));
        QVERIFY(c.Exec("update 病历记录 set 外加工 = '" + visits[i].second + "' where 门诊号 = " + visit->number));
    }
    const QList<ListColumn> columns = {{"门诊号"}};
    RecordListModel list(c.db);

    VisitSearch visitSearch;
    visitSearch.firstDay = QDate(2026, 12, 1);
    visitSearch.lastDay = QDate(2026, 12, 31);
    QVERIFY(VisitStore::SearchVisits(list, visitSearch, columns));
    QCOMPARE(ListedNumbers(list), (QStringList{"1004", "1003", "1002", "1001"}));
    visitSearch.labWork = true;
    QVERIFY(VisitStore::SearchVisits(list, visitSearch, columns));
    QCOMPARE(ListedNumbers(list), (QStringList{"1002", "1001"}));
    visitSearch.name = "欧'尼尔 李";
    QVERIFY(VisitStore::SearchVisits(list, visitSearch, columns));
    QCOMPARE(ListedNumbers(list), QStringList{"1002"});
    visitSearch.lastDay = QDate(2026, 12, 13);
    QVERIFY(VisitStore::SearchVisits(list, visitSearch, columns));
    QCOMPARE(ListedNumbers(list), QStringList());

    LabOrderSearch orderSearch;
    orderSearch.all = true;
    QVERIFY(VisitStore::SearchLabOrders(list, orderSearch, columns));
    QCOMPARE(ListedNumbers(list), (QStringList{"1002", "1001"}));
    orderSearch = {};
    orderSearch.name = "欧'";
    orderSearch.firstDay = QDate(2026, 12, 14);
    orderSearch.lastDay = QDate(2026, 12, 14);
    QVERIFY(VisitStore::SearchLabOrders(list, orderSearch, columns));
    QCOMPARE(ListedNumbers(list), QStringList{"1002"});

    LabLineSearch lineSearch;
    lineSearch.lab = "欧'厂";
    lineSearch.firstDay = QDate(2026, 12, 1);
    lineSearch.lastDay = QDate(2026, 12, 31);
    RecordListModel lines(c.db);
    QVERIFY(VisitStore::SearchLabLines(lines, lineSearch, {{"门诊号"}, {"加工厂家"}}));
    QCOMPARE(lines.rowCount(), 1);
    QCOMPARE(lines.Text(0, 0), QString("1002"));
}

QTEST_GUILESS_MAIN(VisitStoreTest)
#include "tst_visitstore.moc"
