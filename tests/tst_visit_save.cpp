// Saving a visit from the new-patient reception window: the checks and questions, the visit row
// and its fee and lab lines, the failure path and the reset for the next patient. Another desk
// meanwhile: a save waits for another desk's long read and goes through; a restore of an older
// file between typing and saving stores nothing, and the patient is chosen again.
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "RecordsFixture.h"
#include "administration/DatabaseBackup.h"
#include "app/AppState.h"
#include "platform/Platform.h"
#include "reception/BillArea.h"
#include "reception/ClinicalBlock.h"
#include "reception/NewPatientReceptionWindow.h"
#include "support/FilePermissions.h"
#include "support/ReceptionDriver.h"
#include "support/TestSupport.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

namespace {

// Message texts compared word for word. NoItems is asked when the bill has no fee line.
// NothingReceived is asked when the amount received counts as nothing: 0.00, text, or anything up
// to 1e-7, as the questions rows show.
const QString NoItems = "此患者没有任何收费项目，确定保存病历吗？";
const QString NothingReceived = "此患者实际未收取费用，确定保存病历吗？";
const QString Saved = "病历已经成功完整保存。";

// A registered patient 张三 and a logged-in doctor, on a fixed day.
struct Clinic {
    TestProgram program;
    // The fixed clock makes the visit day 2024-03-10 and a 7-day appointment 2024-03-17, so stored
    // dates compare as fixed strings.
    FakeClock clock{QDateTime(QDate(2024, 3, 10), QTime(9, 30))};
    // The key the database gave the one registered patient, compared with the 患者ID columns and the
    // window's key box.
    QString key;

    Clinic()
    {
        // The logged-in user's name is what a saved visit stores as 接诊医生.
        program.LogInAs("李医生", "医生");
        program.Exec("insert into 患者资料 (姓名, 性别, 年龄, 住址, 电话, 参合证号, 简码) "
                     "values ('张三', '女', '35', '城关镇', '13800000000', 'HZ-1', 'ZS')");
        // AddLabItem picks the lab maker by this full name, so it must exist before any lab line
        // is added.
        program.Exec("insert into 外加工厂家 (厂家全称) values ('华美义齿')");
        // Only one patient row exists at this point, so the unfiltered select returns its key.
        key = program.Value("select 患者ID from 患者资料");
    }
};

// The patient and the clinical data of one visit, as the doctor types them.
void FillVisit(NewPatientReceptionWindow& window)
{
    // Typing a registered name is what fills the patient block and its key. Later tests read
    // 编辑框患者ID as this patient's key right after FillVisit.
    TypeText(window.编辑框姓名, "张三");
    ClinicalBlock* clinical = window.临床区;
    TypeText(clinical->编辑框体温, "36.8");
    TypeText(clinical->编辑框心率, "72");
    TypeText(clinical->编辑框收缩压, "120");
    TypeText(clinical->编辑框舒张压, "80");
    TypeText(clinical->编辑框牙位, "36");
    TypeText(clinical->编辑框病历摘要, "左下后牙痛三天");
    TypeText(clinical->编辑框初步诊断, "急性牙髓炎");
    TypeText(clinical->编辑框治疗措施, "开髓引流");
}

// Every stored visit row becomes one "a|b|c" line in the order of the columns asked for. With a
// single visit the result is one line.
QString VisitColumns(TestProgram& program, const QString& columns)
{
    return StoredRows(program, "病历记录", columns).join('\n');
}

QString Count(TestProgram& program, const QString& table)
{
    // The count comes back as text, so callers compare it with QString("0") or QString("1").
    return program.Value("select count(*) from " + table);
}

}  // namespace

// Each _data slot feeds rows to the slot of the same name without the suffix. The other slots run
// once.
class VisitSaveTest : public QObject {
    Q_OBJECT
private slots:
    void refusals_data();
    void refusals();
    void questions_data();
    void questions();
    void visitColumns_data();
    void visitColumns();
    void patientAndClinicalColumns();
    void lineColumns();
    void failedLineInsertKeepsEverything();
    void resetForNextPatient();
    void resetClearsBoxesThatAlreadyHeldTheText();
    void amountReceivedDoesNotCarryOver();
    void numbersFollowOneAnother();
    void numberTakenMeanwhileMovesToNextFree();
    void failedSaveSaysWhy_data();
    void failedSaveSaysWhy();
    void saveWaitsForAnotherDesksLongRead();
    void restoreBetweenTypingAndSaving();
    void typedAppointmentDate_data();
    void typedAppointmentDate();
    void unwritableDatabaseNamed_data();
    void unwritableDatabaseNamed();
};

// Read from the rows, the checks run in this order: an unregistered patient is reported even when
// diagnosis and treatment are empty, and a missing diagnosis is reported before a missing
// treatment.
void VisitSaveTest::refusals_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QString>("diagnosis");
    QTest::addColumn<QString>("treatment");
    QTest::addColumn<QString>("message");
    const QString noPatient = "患者基本信息不完善，或未添加到患者资料库。";
    const QString noDiagnosis = "请填写诊断名称，否则将不能保存。";
    const QString noTreatment = "治疗措施必须填写，否则将不能保存。";
    QTest::newRow("nothing") << false << "" << "" << noPatient;
    QTest::newRow("unregistered patient") << false << "龋齿" << "充填" << noPatient;
    QTest::newRow("no diagnosis nor treatment") << true << "" << "" << noDiagnosis;
    QTest::newRow("no diagnosis") << true << "" << "充填" << noDiagnosis;
    QTest::newRow("no treatment") << true << "龋齿" << "" << noTreatment;
}

void VisitSaveTest::refusals()
{
    QFETCH(bool, registered);
    QFETCH(QString, diagnosis);
    QFETCH(QString, treatment);
    QFETCH(QString, message);
    Clinic clinic;
    NewPatientReceptionWindow window;
    // "新人" has no row in 患者资料, so no patient key is chosen.
    TypeText(window.编辑框姓名, registered ? "张三" : "新人");
    window.临床区->编辑框初步诊断->setText(diagnosis);
    window.临床区->编辑框治疗措施->setText(treatment);
    // A fee line is present in every row, so each refusal comes from the checks and not from an
    // empty bill.
    AddFeeItem(window.票据区, "检查", "10.00", "1", "1");
    MessageScript messages;
    messages.Expect(message, MbOk, "温馨提示！");
    ClickButton(window.超级按钮保存病历);
    VERIFY_MESSAGES(messages);
    QCOMPARE(Count(clinic.program, "病历记录"), QString("0"));
    // Cell (2, 9) of the fee grid shows the 门诊号 a line is saved under. Empty means the refusal
    // came before the lines were numbered.
    QCOMPARE(window.票据区->高级表格2->CellText(2, 9), QString());
}

void VisitSaveTest::questions_data()
{
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("arrears");      // written after the amount received
    QTest::addColumn<QStringList>("asked");
    // 6 answers Yes and 7 No, as the row names show. A 7 ends the save at that question, so no
    // later question is listed.
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("written");

    const QString arrears5 = "此患者欠费5.00元，确定保存病历吗？";
    // The questions come in a fixed order: no items, then nothing received, then arrears.
    QTest::newRow("no items, nothing received, yes to both")
        << false << "" << "" << QStringList{NoItems, NothingReceived} << QList<int>{6, 6} << true;
    QTest::newRow("no items, no") << false << "" << "" << QStringList{NoItems} << QList<int>{7} << false;
    // Even a typed "0.00" counts as nothing received.
    QTest::newRow("no items, paid, no to nothing received")
        << false << "0.00" << "" << QStringList{NoItems, NothingReceived} << QList<int>{6, 7} << false;
    // 1e-7 still asks and 0.0000002 does not, so the amount must exceed 1e-7 to count as received.
    QTest::newRow("received exactly 1e-7 asks") << true << "1e-7" << "0.00" << QStringList{NothingReceived}
                                                << QList<int>{6} << true;
    QTest::newRow("received a little more asks nothing") << true << "0.0000002" << "0.00" << QStringList{}
                                                         << QList<int>{} << true;
    QTest::newRow("received 0.00 asks") << true << "0.00" << "0.00" << QStringList{NothingReceived}
                                        << QList<int>{6} << true;
    // Text that is not a number counts as nothing received.
    QTest::newRow("received a text asks") << true << "abc" << "0.00" << QStringList{NothingReceived}
                                          << QList<int>{6} << true;
    QTest::newRow("arrears 0.00 asks nothing") << true << "10" << "0.00" << QStringList{} << QList<int>{} << true;
    // Arrears up to 1e-7 ask nothing; 5.00 asks, with the amount shown to two decimals.
    QTest::newRow("arrears 1e-7 asks nothing") << true << "10" << "1e-7" << QStringList{} << QList<int>{} << true;
    QTest::newRow("arrears 5.00, yes") << true << "5" << "5.00" << QStringList{arrears5} << QList<int>{6} << true;
    QTest::newRow("arrears 5.00, no") << true << "5" << "5.00" << QStringList{arrears5} << QList<int>{7} << false;
    // All three questions, in order, when every condition holds at once.
    QTest::newRow("everything asked") << false << "" << "5.00" << QStringList{NoItems, NothingReceived, arrears5}
                                      << QList<int>{6, 6, 6} << true;
}

void VisitSaveTest::questions()
{
    QFETCH(bool, withLine);
    QFETCH(QString, paid);
    QFETCH(QString, arrears);
    QFETCH(QStringList, asked);
    QFETCH(QList<int>, answers);
    QFETCH(bool, written);
    Clinic clinic;
    NewPatientReceptionWindow window;
    FillVisit(window);
    if (withLine)
        AddFeeItem(window.票据区, "检查", "10.00", "1", "1");
    // The amount is typed, so the window works out its arrears from it.
    SetBoxText(window.票据区->编辑框已付款, paid);
    // setText after the amount overwrites whatever arrears the amount produced, so the save sees
    // the row's arrears.
    window.票据区->编辑框欠费金额->setText(arrears);

    MessageScript messages;
    // The questions are scripted in order, each with its answer. The success message follows only
    // when the visit is written.
    for (int i = 0; i < asked.size(); ++i)
        messages.Expect(asked[i], MbQuestionYesNo, "温馨提示！", answers[i]);
    if (written)
        messages.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮保存病历);
    VERIFY_MESSAGES(messages);
    QCOMPARE(Count(clinic.program, "病历记录"), QString(written ? "1" : "0"));
    // A fee row is stored only when the visit is written and a line was added.
    QCOMPARE(Count(clinic.program, "一般诊疗项目门诊登记"), QString(written && withLine ? "1" : "0"));
    if (!written) {
        // A "No" leaves the form as it was.
        QCOMPARE(window.编辑框姓名->text(), QString("张三"));
        // A refused save uses up no outpatient number.
        QCOMPARE(window.透明标签门诊号->text(), QString("1"));
    }
}

void VisitSaveTest::visitColumns_data()
{
    QTest::addColumn<QStringList>("fees");   // "price|cost|quantity"
    QTest::addColumn<QStringList>("labs");
    QTest::addColumn<QString>("paid");       // typed after the lines; "-" leaves the standard fee
    QTest::addColumn<QStringList>("asked");
    // 外加工|外加工状态|应收费|实收|已付款|合计总费用|欠费|治疗费用|外加工费用|成本价|利润
    QTest::addColumn<QString>("stored");

    // Worked example: 应收费 = 100 + 300 = 400; 成本价 = 20 + 120 = 140; 利润 is 实收 less 成本价, 400 − 140 =
    // 260.
    QTest::newRow("fee and lab, 400 received")
        << QStringList{"100.00|20|1"} << QStringList{"300.00|120|1"} << "400" << QStringList{}
        << "有|已记录|400|400|400|400|0|100|300|140|260";
    // Overpaid: 实收 60 against 应收费 50 gives 利润 60 − 50 = 10. 欠费 and 外加工费用 are stored empty.
    QTest::newRow("overpaid fee, no lab")
        << QStringList{"50.00|50|1"} << QStringList{} << "60" << QStringList{}
        << "无||50|60|60|50||50||50|10";
    // Paying 200 against 300 leaves 欠费 100, which is asked about. 利润 is 200 − 120 = 80.
    QTest::newRow("lab with arrears")
        << QStringList{} << QStringList{"300.00|120|1"} << "200" << QStringList{"此患者欠费100.00元，确定保存病历吗？"}
        << "有|已记录|300|200|200|300|100||300|120|80";
    // 12.50 × 3 + 30.00 × 1 = 67.5 and cost 4 × 3 + 5 = 17, so 利润 is 67.5 − 17 = 50.5. "-" keeps
    // the amount the window filled in, which equals the total.
    QTest::newRow("standard fee received, two fee lines")
        << QStringList{"12.50|4|3", "30.00|5|1"} << QStringList{} << "-" << QStringList{}
        << "无||67.5|67.5|67.5|67.5|0|67.5||17|50.5";
    // The text is stored as typed in 实收 and 已付款. It counts as zero for 欠费 (100) and for 利润 (0 − 20
    // = −20).
    QTest::newRow("received as text")
        << QStringList{"100.00|20|1"} << QStringList{} << "abc"
        << QStringList{NothingReceived, "此患者欠费100.00元，确定保存病历吗？"}
        << "无||100|abc|abc|100|100|100||20|-20";
    // With no lines, only 成本价 and 利润 are stored, both as 0.
    QTest::newRow("no bills") << QStringList{} << QStringList{} << "-" << QStringList{NoItems, NothingReceived}
                              << "无|||||||||0|0";
}

void VisitSaveTest::visitColumns()
{
    QFETCH(QStringList, fees);
    QFETCH(QStringList, labs);
    QFETCH(QString, paid);
    QFETCH(QStringList, asked);
    QFETCH(QString, stored);
    Clinic clinic;
    NewPatientReceptionWindow window;
    FillVisit(window);
    for (const QString& fee : fees) {
        const QStringList v = fee.split('|');
        AddFeeItem(window.票据区, "项目", v[0], v[1], v[2]);
    }
    for (const QString& lab : labs) {
        const QStringList v = lab.split('|');
        AddLabItem(window.票据区, "11", "烤瓷冠", "华美义齿", v[0], v[1], v[2]);
    }
    // "-" leaves the amount received the window put in when the lines were added.
    if (paid != "-")
        ReplaceText(window.票据区->编辑框已付款, paid);

    MessageScript messages;
    for (const QString& question : asked)
        messages.Expect(question, MbQuestionYesNo, "温馨提示！", AnswerYes);
    messages.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮保存病历);
    VERIFY_MESSAGES(messages);
    QCOMPARE(VisitColumns(clinic.program, "外加工, 外加工状态, 应收费, 实收, 已付款, 合计总费用, 欠费, 治疗费用, "
                                          "外加工费用, 成本价, 利润"),
             stored);
    // Without lab lines the lab-order state is never written.
    QCOMPARE(clinic.program.Value("select 外加工状态 is null from 病历记录"), QString(labs.isEmpty() ? "1" : "0"));
}

void VisitSaveTest::patientAndClinicalColumns()
{
    Clinic clinic;
    NewPatientReceptionWindow window;
    FillVisit(window);
    // Seven days from 2024-03-10 gives the 预约时间 2024-03-17 stored below.
    TypeText(window.临床区->编辑框天数, "7");
    AddFeeItem(window.票据区, "检查", "10.00", "1", "1");
    MessageScript messages;
    messages.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮保存病历);
    VERIFY_MESSAGES(messages);
    // 复诊状态 starts as 未复诊, and 还款时间 is stored empty.
    QCOMPARE(VisitColumns(clinic.program,
                          "门诊号, 姓名, 患者ID, 就诊时间, 性别, 年龄, 电话, 住址, 参合证号, 体温, 心率, 收缩压, "
                          "舒张压, 牙位, 病历记录, 初步诊断, 治疗措施, 预约天数, 预约时间, 拼音简码, 接诊医生, 复诊状态, "
                          "还款时间"),
             QString("1|张三|%1|2024-03-10|女|35|13800000000|城关镇|HZ-1|36.8|72|120|80|36|左下后牙痛三天|"
                     "急性牙髓炎|开髓引流|7|2024-03-17|ZS|李医生|未复诊|")
                 .arg(clinic.key));

    // Without appointment days the appointment is empty, so the visit is never due.
    FillVisit(window);
    // The save reset the form, so this second visit is typed without appointment days and takes
    // number 2.
    AddFeeItem(window.票据区, "检查", "10.00", "1", "1");
    messages.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮保存病历);
    VERIFY_MESSAGES(messages);
    QCOMPARE(clinic.program.Value("select count(*) from 病历记录 where 门诊号 = 2 and 预约时间 is null"),
             QString("1"));
}

void VisitSaveTest::lineColumns()
{
    Clinic clinic;
    NewPatientReceptionWindow window;
    FillVisit(window);
    BillArea* bills = window.票据区;
    // Cost equal to price gives 利润 0.
    AddFeeItem(bills, "根管治疗", "50.00", "50", "1");
    // 0.30 − 0.10 gives 利润 0.2, stored without trailing zeros.
    AddFeeItem(bills, "药费", "0.30", "0.10", "1");
    AddLabItem(bills, "11 21", "烤瓷冠", "华美义齿", "300.00", "120", "1");
    // Moving the clock past midnight before saving separates two days. The lab line's 修改时间 takes
    // the save day, 2024-03-11, while the visit keeps the opening day.
    clinic.clock.Set(QDateTime(QDate(2024, 3, 11), QTime(0, 5)));
    MessageScript messages;
    messages.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮保存病历);
    VERIFY_MESSAGES(messages);

    // 序号 counts the lines of each table from 1. Every line carries the visit's 门诊号, doctor and
    // patient details.
    QCOMPARE(StoredRows(clinic.program, "一般诊疗项目门诊登记",
                    "序号, 收费项目, 规格或备注, 单位, 单价, 成本价, 数量, 合计, 成本价合计, 门诊号, 利润, 接诊医生, "
                    "姓名, 性别, 年龄"),
             (QStringList{"1|根管治疗|备注根管治疗|次|50|50|1|50|50|1|0|李医生|张三|女|35",
                          "2|药费|备注药费|次|0.3|0.1|1|0.3|0.1|1|0.2|李医生|张三|女|35"}));
    // A tooth field holding two teeth, "11 21", is stored as typed in one lab line.
    QCOMPARE(StoredRows(clinic.program, "外加工项目登记",
                    "序号, 牙位, 外加工项目名称, 加工厂家, 单位, 单价, 成本价, 数量, 合计, 成本价合计, 门诊号, 利润, "
                    "接诊医生, 修改时间, 姓名, 性别, 年龄, 订单状态"),
             (QStringList{"1|11 21|烤瓷冠|华美义齿|颗|300|120|1|300|120|1|180|李医生|2024-03-11|张三|女|35|已记录"}));
    // The visit keeps the day the window was opened; the 门诊号 is the same text throughout.
    QCOMPARE(clinic.program.Value("select 就诊时间 from 病历记录"), QString("2024-03-10"));
    QCOMPARE(clinic.program.Value("select count(*) from 病历记录 where 门诊号 = 1"), QString("1"));
    QCOMPARE(clinic.program.Value("select count(distinct 门诊号) from 一般诊疗项目门诊登记"), QString("1"));
}

void VisitSaveTest::failedLineInsertKeepsEverything()
{
    Clinic clinic;
    NewPatientReceptionWindow window;
    FillVisit(window);
    AddFeeItem(window.票据区, "检查", "10.00", "1", "2");
    AddLabItem(window.票据区, "11", "烤瓷冠", "华美义齿", "300.00", "120", "1");
    ReplaceText(window.票据区->编辑框已付款, "320");
    // From here, inserts into the lab table fail. The counts below show the visit row and the fee
    // line are not kept either.
    clinic.program.FailInserts("外加工项目登记");
    {
        MessageScript messages;
        messages.Expect("病历保存失败，本次病历未保存。", MbError, "错误提示！");
        ClickButton(window.超级按钮保存病历);
        VERIFY_MESSAGES(messages);
    }
    QCOMPARE(Count(clinic.program, "病历记录"), QString("0"));
    QCOMPARE(Count(clinic.program, "一般诊疗项目门诊登记"), QString("0"));
    QCOMPARE(Count(clinic.program, "外加工项目登记"), QString("0"));
    // The number is not used up: the window still offers 1 and keeps everything typed.
    QCOMPARE(window.透明标签门诊号->text(), QString("1"));
    QCOMPARE(window.编辑框姓名->text(), QString("张三"));
    QCOMPARE(window.编辑框患者ID->text(), clinic.key);
    QCOMPARE(window.临床区->编辑框初步诊断->text(), QString("急性牙髓炎"));
    QCOMPARE(window.票据区->FeeLineCount(), 1);
    QCOMPARE(window.票据区->LabLineCount(), 1);
    QCOMPARE(window.票据区->编辑框已付款->text(), QString("320"));
    // The lines show the 门诊号 they were to be saved under.
    QCOMPARE(window.票据区->高级表格2->CellText(2, 9), QString("1"));
    QCOMPARE(window.票据区->高级表格3->CellText(2, 10), QString("1"));

    // Once the fault is gone the same visit is saved whole.
    clinic.program.RemoveTriggers();
    MessageScript messages;
    messages.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮保存病历);
    VERIFY_MESSAGES(messages);
    // The amount typed before the failure is what gets stored.
    QCOMPARE(StoredRows(clinic.program, "病历记录", "门诊号, 实收"), QStringList{"1|320"});
    QCOMPARE(Count(clinic.program, "一般诊疗项目门诊登记"), QString("1"));
    QCOMPARE(Count(clinic.program, "外加工项目登记"), QString("1"));
}

void VisitSaveTest::resetForNextPatient()
{
    Clinic clinic;
    clinic.program.Exec("insert into 外加工厂家 (厂家全称) values ('康泰技工所')");
    // A stored visit under number 1 makes the window open on 2, so after the save it shows 3.
    clinic.program.Exec("insert into 病历记录 (门诊号, 患者ID, 就诊时间) values (1, '" + clinic.key + "', '2024-01-01')");
    NewPatientReceptionWindow window;
    ShowActive(&window);
    FillVisit(window);
    TypeText(window.临床区->编辑框天数, "7");
    BillArea* bills = window.票据区;
    AddFeeItem(bills, "检查", "10.00", "1", "1");
    // This choice in the bill area survives the reset, as checked at the end.
    bills->组合框2->setCurrentIndex(1);
    AddLabItem(bills, "11", "烤瓷冠", "康泰技工所", "300.00", "120", "1");
    bills->FocusEntry(bills->编辑框收费项目);
    // The fee search text is kept after the reset. The lab search text below is cleared.
    TypeText(bills->编辑框收费项目, "jc");
    TypeText(bills->编辑框加工项目, "kc");
    bills->透明标签收费项目->setText("拍片");
    // Two rows before the save, one after: the reset cuts this list back to its first row.
    QCOMPARE(window.高级表格1->RowCount(), 2);
    // A second tab is selected here, so the check below shows the reset returns to the first.
    bills->高级选择夹1->setCurrentIndex(1);

    MessageScript messages;
    messages.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮保存病历);
    VERIFY_MESSAGES(messages);

    // One past the number just used.
    QCOMPARE(window.透明标签门诊号->text(), QString("3"));
    for (QLineEdit* box : {window.编辑框姓名, window.编辑框年龄, window.编辑框电话, window.编辑框住址,
                           window.编辑框参合证号, window.编辑框患者ID})
        QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
    QCOMPARE(window.组合框性别->currentIndex(), 0);
    QCOMPARE(window.透明标签患者ID->text(), QString());
    QCOMPARE(window.高级表格1->RowCount(), 1);
    ClinicalBlock* clinical = window.临床区;
    for (QLineEdit* box : {clinical->编辑框体温, clinical->编辑框心率, clinical->编辑框收缩压, clinical->编辑框舒张压,
                           clinical->编辑框牙位, clinical->编辑框初步诊断, clinical->编辑框治疗措施, clinical->编辑框天数,
                           clinical->编辑框复诊日期})
        QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
    QCOMPARE(clinical->编辑框病历摘要->toPlainText(), QString());
    QCOMPARE(bills->FeeLineCount(), 0);
    QCOMPARE(bills->LabLineCount(), 0);
    QCOMPARE(bills->透明标签收费项目->text(), QString());
    QCOMPARE(bills->编辑框加工项目->text(), QString());
    QCOMPARE(bills->编辑框外加工牙位->text(), QString());
    for (QLineEdit* box : {bills->编辑框成本价, bills->编辑框外加工成本价})
        QVERIFY(box->text().isEmpty());
    // The amount boxes go back to 0.00, not to empty.
    QCOMPARE(bills->编辑框已付款->text(), QString("0.00"));
    QCOMPARE(bills->编辑框欠费金额->text(), QString("0.00"));
    QCOMPARE(bills->透明标签57->text(), QString("0.00"));
    QCOMPARE(bills->高级选择夹1->currentIndex(), 0);
    // Kept for the next patient.
    QCOMPARE(bills->编辑框收费项目->text(), QString("jc"));
    QCOMPARE(bills->组合框2->currentIndex(), 1);
    // The visit day stays the day the window opened.
    QCOMPARE(window.透明标签就诊时间->text(), QString("2024-03-10"));
}

void VisitSaveTest::resetClearsBoxesThatAlreadyHeldTheText()
{
    Clinic clinic;
    NewPatientReceptionWindow window;
    FillVisit(window);
    AddFeeItem(window.票据区, "检查", "10.00", "1", "1");
    // Boxes whose text is already what the reset writes, while what follows them is not.
    ReplaceText(window.临床区->编辑框牙位, "");
    TypeText(window.票据区->编辑框外加工牙位, "21");
    ReplaceText(window.临床区->编辑框天数, "");
    TypeText(window.临床区->编辑框复诊日期, "2024-04-01");
    MessageScript messages;
    messages.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮保存病历);
    VERIFY_MESSAGES(messages);
    // The typed appointment date is stored as given.
    QCOMPARE(clinic.program.Value("select 预约时间 from 病历记录"), QString("2024-04-01"));
    // Cleared although the tooth box before it already held the empty text the reset writes.
    QCOMPARE(window.票据区->编辑框外加工牙位->text(), QString());
    // Cleared likewise, after the days box that was already empty.
    QCOMPARE(window.临床区->编辑框复诊日期->text(), QString());

    // A name typed without a registered patient: its lookup empties the patient block too.
    window.编辑框年龄->setText("9");
    // A patient key with no name typed.
    SetBoxText(window.编辑框患者ID, clinic.key);
    // Calls the reset directly, outside a save.
    window.ResetAfterSave();
    QCOMPARE(window.编辑框年龄->text(), QString());
    QCOMPARE(window.透明标签患者ID->text(), QString());
}

void VisitSaveTest::amountReceivedDoesNotCarryOver()
{
    Clinic clinic;
    NewPatientReceptionWindow window;
    FillVisit(window);
    // With no lines but 50 received, only the no-items question is asked.
    ReplaceText(window.票据区->编辑框已付款, "50");
    MessageScript messages;
    messages.Expect(NoItems, MbQuestionYesNo, "温馨提示！", AnswerYes);
    messages.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮保存病历);
    VERIFY_MESSAGES(messages);
    // The stored amount is what was typed.
    QCOMPARE(VisitColumns(clinic.program, "实收"), QString("50"));
    // After the save all three amount boxes read 0.00, so the next patient starts from nothing
    // received.
    QCOMPARE(window.票据区->编辑框已付款->text(), QString("0.00"));
    QCOMPARE(window.票据区->编辑框欠费金额->text(), QString("0.00"));
    QCOMPARE(window.票据区->透明标签57->text(), QString("0.00"));
}

void VisitSaveTest::numbersFollowOneAnother()
{
    Clinic clinic;
    NewPatientReceptionWindow window;
    QCOMPARE(window.透明标签门诊号->text(), QString("1"));
    // Each save moves the shown number on by one: 1 then 2 are used, leaving 3.
    for (const QString& next : {"2", "3"}) {
        FillVisit(window);
        AddFeeItem(window.票据区, "检查", "10.00", "1", "1");
        MessageScript messages;
        messages.Expect(Saved, MbOk, "提示！");
        ClickButton(window.超级按钮保存病历);
        VERIFY_MESSAGES(messages);
        QCOMPARE(window.透明标签门诊号->text(), next);
    }
    QCOMPARE(clinic.program.Rows("select 门诊号 from 病历记录"), (QStringList{"1", "2"}));
    // Each visit's fee lines carry its own number.
    QCOMPARE(clinic.program.Rows("select distinct 门诊号 from 一般诊疗项目门诊登记 order by 1"), (QStringList{"1", "2"}));
}

void VisitSaveTest::numberTakenMeanwhileMovesToNextFree()
{
    Clinic clinic;
    NewPatientReceptionWindow window;
    QCOMPARE(window.透明标签门诊号->text(), QString("1"));
    FillVisit(window);
    AddFeeItem(window.票据区, "检查", "10.00", "1", "1");
    AddLabItem(window.票据区, "11", "烤瓷冠", "华美义齿", "300.00", "120", "1");
    // Another desk saves a visit under the number this window shows.
    clinic.program.Exec("insert into 病历记录 (门诊号, 姓名) values (1, '赵六')");
    MessageScript messages;
    // The window reports the move before its usual success message.
    messages.Expect("门诊号1已被占用，本次病历已保存为门诊号2。", MbInformation, "温馨提示！");
    messages.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮保存病历);
    VERIFY_MESSAGES(messages);
    QCOMPARE(StoredRows(clinic.program, "病历记录", "门诊号, 姓名"), (QStringList{"1|赵六", "2|张三"}));
    // The fee lines and the lab line follow the visit to number 2.
    QCOMPARE(clinic.program.Rows("select distinct 门诊号 from 一般诊疗项目门诊登记"), QStringList{"2"});
    QCOMPARE(clinic.program.Rows("select distinct 门诊号 from 外加工项目登记"), QStringList{"2"});
    // The next number offered is one past the number actually used.
    QCOMPARE(window.透明标签门诊号->text(), QString("3"));
}

void VisitSaveTest::failedSaveSaysWhy_data()
{
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("reason");
    QTest::newRow("another program holds the write lock") << "locked" << "数据库正被其他程序占用，请稍后重试。";
    QTest::newRow("damaged visit pages") << "damaged" << "数据库文件已损坏，请检查数据库文件。";
}

void VisitSaveTest::failedSaveSaysWhy()
{
    QFETCH(QString, trouble);
    QFETCH(QString, reason);
    Clinic clinic;
    std::unique_ptr<LockHolder> lock;
    MessageScript opening;
    if (trouble == "locked") {
        // Another connection takes the write lock with "begin immediate" and keeps it, so the save
        // cannot commit.
        lock = std::make_unique<LockHolder>(clinic.program.DatabasePath(), "begin immediate", 20000);
    } else {
        // Visits with long notes fill pages of the visit table's own, which are then damaged.
        constexpr qint64 pageSize = 4096;
        const qint64 firstVisitPage = QFileInfo(clinic.program.DatabasePath()).size() / pageSize + 1;
        // Sixty visits with 300-character notes fill new pages of the visit table.
        for (int number = 1; number <= 60; ++number)
            AddVisit(clinic.program, number, {{"病历记录", QString(300, QChar(u'龋'))}});
        // Closing the test's connection fixes the file size and releases the file before pages are
        // damaged.
        clinic.program.Db().Close();
        const qint64 lastPage = QFileInfo(clinic.program.DatabasePath()).size() / pageSize;
        for (qint64 page = firstVisitPage; page <= lastPage; ++page)
            QVERIFY(DamageDatabasePage(clinic.program.DatabasePath(), page));
        // The window's own read of the last outpatient number meets the damage first.
        opening.Expect("数据库读取失败，请检查数据库文件。", MbError, "错误");
    }
    NewPatientReceptionWindow window;
    // Lets the window's opening read run and show its message before the script is checked.
    QCoreApplication::processEvents();
    VERIFY_MESSAGES(opening);
    FillVisit(window);
    AddFeeItem(window.票据区, "检查", "10.00", "1", "1");

    // The window's own message first, then what the database met; the typed visit stays.
    MessageScript failed;
    failed.Expect("病历保存失败，本次病历未保存。", MbError, "错误提示！");
    failed.Expect(reason, MbError, "错误");
    ClickButton(window.超级按钮保存病历);
    // The second message arrives through the event loop, so the test waits for both before
    // checking their order.
    QTRY_COMPARE(failed.shown.size(), 2);
    VERIFY_MESSAGES(failed);
    QCOMPARE(window.编辑框姓名->text(), QString("张三"));
    QVERIFY(RowCells(window.票据区->高级表格2, 2).contains("检查"));
    // A damaged file gets no second try.
    if (trouble == "damaged")
        return;

    // Once the other program lets go, the same visit saves.
    lock->Release();
    MessageScript saved;
    saved.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮保存病历);
    VERIFY_MESSAGES(saved);
    QCOMPARE(StoredRows(clinic.program, "病历记录", "门诊号, 姓名"), QStringList{"1|张三"});
    QCOMPARE(clinic.program.Rows("select 门诊号 from 一般诊疗项目门诊登记"), QStringList{"1"});
}

// Another desk reads for a while (its list, say): no commit can go through meanwhile. The save
// waits for it, showing the wait cursor, and is stored.
void VisitSaveTest::saveWaitsForAnotherDesksLongRead()
{
    Clinic clinic;
    NewPatientReceptionWindow window;
    QCoreApplication::processEvents();
    FillVisit(window);
    AddFeeItem(window.票据区, "检查", "10.00", "1", "1");
    // Half the busy wait, so the save outlasts the read and still commits.
    const int readMs = TestBusyWaitMs / 2;
    LockHolder reading(clinic.program.DatabasePath(), "begin", readMs);
    QElapsedTimer waited;
    waited.start();
    MessageScript saved;
    saved.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮保存病历);
    VERIFY_MESSAGES(saved);
    // The save takes at least about as long as the read was held, within 150 ms.
    QVERIFY2(waited.elapsed() >= readMs - 150, qPrintable(QString::number(waited.elapsed())));
    // The wait cursor showed while the save waited; it goes when the event loop runs again.
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(StoredRows(clinic.program, "病历记录", "门诊号, 姓名"), QStringList{"1|张三"});
    QCOMPARE(clinic.program.Rows("select 门诊号 from 一般诊疗项目门诊登记"), QStringList{"1"});
}

// The patient was chosen and the visit typed; then another desk restored an older file, in
// which the patient's key names another patient. The save stores nothing and asks for the
// patient again; what was typed stays. Registered anew, the same visit saves.
void VisitSaveTest::restoreBetweenTypingAndSaving()
{
    Clinic clinic;
    App().BackupFolder = clinic.program.Directory() + "/备份";
    const QString older = clinic.program.Directory() + "/older.mdb";
    // The older copy holds the same key under another name. The name is set back right after the
    // copy.
    clinic.program.Exec("update 患者资料 set 姓名 = '王五', 简码 = 'WW' where 患者ID = " + clinic.key);
    QVERIFY(QFile::copy(clinic.program.DatabasePath(), older));
    clinic.program.Exec("update 患者资料 set 姓名 = '张三', 简码 = 'ZS' where 患者ID = " + clinic.key);

    NewPatientReceptionWindow window;
    QCoreApplication::processEvents();
    FillVisit(window);
    // Typing the name chose the registered patient's key.
    QCOMPARE(window.编辑框患者ID->text(), clinic.key);
    AddFeeItem(window.票据区, "检查", "10.00", "1", "1");

    QString why;
    QVERIFY2(RestoreDatabaseFile(older, &why), qPrintable(why));
    // After the restore, the chosen key names the other patient.
    QCOMPARE(clinic.program.Value("select 姓名 from 患者资料 where 患者ID = " + clinic.key), QString("王五"));

    MessageScript refused;
    refused.Expect("患者张三的资料已被更改（其他电脑可能恢复了数据库），本次病历未保存。请重新选择患者后再保存。",
                   MbExclamation, "温馨提示！");
    ClickButton(window.超级按钮保存病历);
    VERIFY_MESSAGES(refused);
    QCOMPARE(Count(clinic.program, "病历记录"), QString("0"));
    QCOMPARE(Count(clinic.program, "一般诊疗项目门诊登记"), QString("0"));
    // Only the patient key is dropped; the name, age, clinical text and fee line stay.
    QCOMPARE(window.编辑框患者ID->text(), QString());
    QCOMPARE(window.编辑框姓名->text(), QString("张三"));
    QCOMPARE(window.编辑框年龄->text(), QString("35"));
    QCOMPARE(window.临床区->编辑框初步诊断->text(), QString("急性牙髓炎"));
    QCOMPARE(window.临床区->编辑框病历摘要->toPlainText(), QString("左下后牙痛三天"));
    QVERIFY(RowCells(window.票据区->高级表格2, 2).contains("检查"));

    MessageScript again;
    again.Expect("患者张三的资料已添加成功。", MbOk, "温馨提示！");
    again.Expect(Saved, MbOk, "提示！");
    // Registering the typed patient gives a new key, different from the one the restore changed.
    ClickButton(window.按钮添加到患者资料库);
    const QString key = window.编辑框患者ID->text();
    QVERIFY(!key.isEmpty() && key != clinic.key);
    ClickButton(window.超级按钮保存病历);
    // Both scripted messages are checked together after the two clicks.
    VERIFY_MESSAGES(again);
    QCOMPARE(StoredRows(clinic.program, "病历记录", "姓名, 患者ID, 初步诊断"), QStringList{"张三|" + key + "|急性牙髓炎"});
}

void VisitSaveTest::typedAppointmentDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");  // 预约时间 of the saved visit; "-" when the save is refused
    QTest::newRow("a date") << "2024-03-24" << "2024-03-24";
    // An empty date means no appointment and is stored empty.
    QTest::newRow("no appointment") << "" << "";
    // Only a real day written year-month-day with dashes is accepted. Words, impossible days,
    // other separators, extra text and a lone blank are refused.
    QTest::newRow("words") << "下周三" << "-";
    QTest::newRow("no such day") << "2024-02-30" << "-";
    QTest::newRow("slashes") << "2024/03/17" << "-";
    QTest::newRow("day first") << "17.03.2024" << "-";
    QTest::newRow("a date and more") << "2024-03-17上午" << "-";
    QTest::newRow("a blank") << " " << "-";
}

void VisitSaveTest::typedAppointmentDate()
{
    // The doctor sets the days, then types over the appointment date the window worked out.
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Clinic clinic;
    NewPatientReceptionWindow window;
    FillVisit(window);
    ClinicalBlock* clinical = window.临床区;
    TypeText(clinical->编辑框天数, "7");
    // 2024-03-10 plus 7 days, worked out by the window.
    QCOMPARE(clinical->编辑框复诊日期->text(), QString("2024-03-17"));
    ReplaceText(clinical->编辑框复诊日期, typed);
    AddFeeItem(window.票据区, "检查", "10.00", "1", "1");

    MessageScript messages;
    if (stored == "-")
        messages.Expect("复诊日期不是有效的日期，请按年-月-日（如2024-03-17）重新输入。", MbOk, "温馨提示！");
    else
        messages.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮保存病历);
    VERIFY_MESSAGES(messages);
    if (stored != "-") {
        // The days stay 7 whatever date is typed over the one worked out.
        QCOMPARE(VisitColumns(clinic.program, "预约天数, 预约时间"), "7|" + stored);
        return;
    }
    // Nothing is written, not even the bill's 门诊号, and the typed visit stays.
    QCOMPARE(Count(clinic.program, "病历记录"), QString("0"));
    QCOMPARE(Count(clinic.program, "一般诊疗项目门诊登记"), QString("0"));
    // The lines were not numbered, so the refusal came before any writing.
    QCOMPARE(window.票据区->高级表格2->CellText(2, 9), QString());
    QCOMPARE(clinical->编辑框复诊日期->text(), typed);
    QCOMPARE(clinical->编辑框天数->text(), QString("7"));
    QCOMPARE(window.编辑框姓名->text(), QString("张三"));
    QCOMPARE(clinical->编辑框治疗措施->text(), QString("开髓引流"));
    QCOMPARE(window.票据区->FeeLineCount(), 1);
}

void VisitSaveTest::unwritableDatabaseNamed_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("read-only file") << false;
    // Without write rights on the folder, no journal file can be created next to the database.
    QTest::newRow("read-only folder, where no journal can be made") << true;
}

void VisitSaveTest::unwritableDatabaseNamed()
{
    QFETCH(bool, folder);
    Clinic clinic;
    UnwritableDatabase unwritable(clinic.program.DatabasePath(), folder);
    REQUIRE_RIGHTS_TAKEN(unwritable);
    // Native separators, since the message shows the path as the platform writes it.
    const QString place = QDir::toNativeSeparators(unwritable.Place());

    // The window reads as always; the save says where the rights are missing, with no word of
    // trying again, and the typed visit stays.
    NewPatientReceptionWindow window;
    FillVisit(window);
    AddFeeItem(window.票据区, "检查", "10.00", "1", "1");
    MessageScript failed;
    failed.Expect("病历保存失败，本次病历未保存。", MbError, "错误提示！");
    failed.Expect(folder ? "数据库所在的文件夹不可写入：" + place + "，请检查文件夹的权限。"
                         : "数据库文件不可写入：" + place + "，请检查文件的权限。",
                  MbError, "错误");
    ClickButton(window.超级按钮保存病历);
    // Waits for both messages, the second coming through the event loop.
    QTRY_COMPARE(failed.shown.size(), 2);
    VERIFY_MESSAGES(failed);
    QCOMPARE(Count(clinic.program, "病历记录"), QString("0"));
    QCOMPARE(window.编辑框姓名->text(), QString("张三"));
    QCOMPARE(window.临床区->编辑框初步诊断->text(), QString("急性牙髓炎"));
    QCOMPARE(window.票据区->FeeLineCount(), 1);
    // Only the folder case is mended and saved again.
    if (!folder)
        return;

    // Once the folder may be written again, the same visit saves.
    QVERIFY(unwritable.Mend());
    MessageScript saved;
    saved.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮保存病历);
    VERIFY_MESSAGES(saved);
    // The retry keeps number 1, since the failed save used none.
    QCOMPARE(StoredRows(clinic.program, "病历记录", "门诊号, 姓名"), QStringList{"1|张三"});
}

QTEST_MAIN(VisitSaveTest)
#include "tst_visit_save.moc"
