// The revisit reception window: the patient and the summary of the earlier visit, copying the
// earlier clinical data, the Enter chain, the appointment date and the arrears.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/AppState.h"
#include "reception/AppointmentListWindow.h"
#include "reception/BillArea.h"
#include "reception/ClinicalBlock.h"
#include "reception/RevisitReceptionWindow.h"
#include "support/ReceptionDriver.h"
#include "support/TestSupport.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

namespace {

const QDateTime Today(QDate(2024, 3, 10), QTime(9, 30));

// The earlier visit 41 of patient 17, and a later visit 57 of someone else.
void AddEarlierVisits(TestProgram& program, const QString& arrears = "null")
{
    program.Exec("insert into 病历记录 (门诊号, 姓名, 患者ID, 就诊时间, 性别, 年龄, 电话, 住址, 参合证号, 体温, 心率, "
                 "收缩压, 舒张压, 牙位, 病历记录, 初步诊断, 治疗措施, 预约天数, 预约时间, 应收费, 实收, 已付款, "
                 "欠费, 接诊医生, 复诊状态) values (41, '张三', '17', '2024-03-03', '女', '35', '13800000000', "
                 "'城关镇', 'HZ001', '36.5', '72', '120', '80', '16 17', '牙痛三天', '龋齿', '充填', '7', "
                 "'2024-03-10', 350, 300, 300, " + arrears + ", '王医生', '未复诊')");
    program.Exec("insert into 病历记录 (门诊号, 姓名, 预约时间, 复诊状态) values (57, '李四', '2024-03-12', '未复诊')");
}

QString FocusedName()
{
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

// The patient labels and the summary, in the order the window fills them.
QStringList EarlierVisitLabels(const RevisitReceptionWindow& w)
{
    QStringList texts;
    for (const QLabel* label : {w.透明姓名, w.透明性别, w.透明年龄, w.透明住址, w.透明电话, w.透明参合证号,
                                w.透明标签患者ID, w.透明预约日期, w.透明就诊日期, w.透明牙位, w.透明诊断,
                                w.透明治疗措施, w.透明已付款, w.透明欠费, w.透明医生})
        texts << label->text();
    return texts;
}

// The clinical boxes: vital signs, tooth, case notes, diagnosis, treatment, days, date, and the
// tooth box of the lab page.
QStringList ClinicalTexts(const RevisitReceptionWindow& w)
{
    const ClinicalBlock* c = w.临床区;
    return {c->编辑框体温->text(), c->编辑框心率->text(), c->编辑框收缩压->text(), c->编辑框舒张压->text(),
            c->编辑框牙位->text(), c->编辑框病历摘要->toPlainText(), c->编辑框初步诊断->text(),
            c->编辑框治疗措施->text(), c->编辑框天数->text(), c->编辑框复诊日期->text(),
            w.票据区->编辑框外加工牙位->text()};
}

}  // namespace

class RevisitReceptionTest : public QObject {
    Q_OBJECT
private slots:
    void creation();
    void earlierVisitThatCannotBeRead_data();
    void earlierVisitThatCannotBeRead();
    void outpatientNumber();
    void fillFromEarlierVisit();
    void fillKeepsTypedToothOnLabPageInStep();
    void appointmentDate_data();
    void appointmentDate();
    void arrearsFollowAmountReceived();
    void enterChain();
    void tabChange();
};

void RevisitReceptionTest::creation()
{
    TestProgram program;
    AddEarlierVisits(program, "12.5");
    program.Exec("insert into 外加工厂家 (厂家全称) values ('华美义齿')");
    program.Exec("insert into 外加工厂家 (厂家全称) values ('康泰技工所')");
    program.LogInAs("李医生", "医生");
    App().InstitutionName = "阳光口腔";
    FakeClock clock(Today);
    AppointmentListWindow list;
    list.编辑框门诊号->setText("41");

    RevisitReceptionWindow window(&list);
    QCOMPARE(window.objectName(), QString("RevisitReceptionWindow"));
    QCOMPARE(window.parentWidget(), static_cast<QWidget*>(&list));
    QCOMPARE(window.windowTitle(), QString("阳光口腔预约患者接诊记录"));
    QCOMPARE(window.width() + FrameWidth, 1024);
    QCOMPARE(window.height() + FrameHeight, 731);
    QCOMPARE(window.透明标签1->text(), QString("当前接诊医生：李医生"));
    QCOMPARE(window.编辑框门诊号->text(), QString("41"));
    QVERIFY(window.编辑框门诊号->isHidden());
    QCOMPARE(window.透明就诊时间->text(), QString("2024-03-10"));
    QCOMPARE(window.透明标签门诊号->text(), QString("58"));
    QCOMPARE(EarlierVisitLabels(window),
             (QStringList{"张三", "女", "35", "城关镇", "13800000000", "HZ001", "17", "2024-03-10", "2024-03-03",
                          "16 17", "龋齿", "充填", "350.00", "12.50", "王医生"}));

    // This visit starts empty: nothing is copied until the box is ticked.
    QCOMPARE(window.选择框1->text(), QString("按上次接诊内容填写"));
    QVERIFY(!window.选择框1->isChecked());
    QCOMPARE(ClinicalTexts(window), QStringList(11, QString()));

    QCOMPARE(window.票据区->组合框2->count(), 2);
    QCOMPARE(window.票据区->组合框2->currentText(), QString("华美义齿"));
    QCOMPARE(window.超级按钮1->text(), QString("保存病历"));
    QCOMPARE(window.findChild<QPushButton*>("按钮选择病种")->text(), QString("诊断名称"));
    QCOMPARE(window.findChild<QPushButton*>("按钮选择治疗措施")->text(), QString("治疗措施"));
    QCOMPARE(window.临床区->按钮取消->text(), QString("×"));
    for (const char* name : {"编辑框体温", "编辑框心率", "编辑框收缩压", "编辑框舒张压", "编辑框牙位", "编辑框病历摘要",
                             "编辑框初步诊断", "编辑框治疗措施", "编辑框天数", "编辑框复诊日期", "高级选择夹1",
                             "高级表格2", "高级表格3", "编辑框已付款", "编辑框欠费金额", "分组框2", "分组框3",
                             "分组框4"})
        QVERIFY2(window.findChild<QWidget*>(name), name);
    // What the new-patient window has and this one has not.
    for (const char* name : {"编辑框患者ID", "按钮选择地址", "高级表格1", "透明标签5", "编辑框姓名"})
        QVERIFY2(!window.findChild<QWidget*>(name), name);
}

void RevisitReceptionTest::earlierVisitThatCannotBeRead_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::newRow("nothing chosen") << "";
    QTest::newRow("not a number") << "abc";
    QTest::newRow("a statement") << "41 or 1=1";
    QTest::newRow("a visit that is gone") << "99";
}

void RevisitReceptionTest::earlierVisitThatCannotBeRead()
{
    QFETCH(QString, chosen);
    TestProgram program;
    AddEarlierVisits(program);
    AppointmentListWindow list;
    list.编辑框门诊号->setText(chosen);
    RevisitReceptionWindow window(&list);
    QStringList expected(15, QString());
    expected[12] = "0.00";
    expected[13] = "0.00";
    QCOMPARE(EarlierVisitLabels(window), expected);
    QCOMPARE(window.编辑框门诊号->text(), chosen);
    QCOMPARE(window.透明标签门诊号->text(), QString("58"));

    // Ticking copies nothing and changes no other box.
    TypeText(window.临床区->编辑框天数, "7");
    TypeText(window.临床区->编辑框体温, "37");
    ClickButton(window.选择框1);
    QVERIFY(window.选择框1->isChecked());
    QStringList clinical = ClinicalTexts(window);
    QCOMPARE(clinical.mid(0, 8), QStringList(8, QString()));
    QCOMPARE(clinical[8], QString("7"));
}

void RevisitReceptionTest::outpatientNumber()
{
    TestProgram program;
    AppointmentListWindow list;
    {
        // An empty visit table starts at 1.
        RevisitReceptionWindow window(&list);
        QCOMPARE(window.透明标签门诊号->text(), QString("1"));
    }
    // The last visit added counts, not the largest number; every window reads it anew.
    program.Exec("insert into 病历记录 (门诊号) values (9)");
    program.Exec("insert into 病历记录 (门诊号) values (4)");
    RevisitReceptionWindow window(&list);
    QCOMPARE(window.透明标签门诊号->text(), QString("5"));
}

void RevisitReceptionTest::fillFromEarlierVisit()
{
    TestProgram program;
    AddEarlierVisits(program);
    FakeClock clock(Today);
    AppointmentListWindow list;
    list.编辑框门诊号->setText("41");
    RevisitReceptionWindow window(&list);
    ShowActive(&window);
    ClinicalBlock* c = window.临床区;
    TypeText(c->编辑框体温, "38");
    TypeText(c->编辑框初步诊断, "牙周炎");
    TypeText(c->编辑框牙位, "21");
    TypeText(c->编辑框天数, "3");
    const QStringList earlier{"36.5", "72", "120", "80", "16 17", "牙痛三天", "龋齿", "充填", "3", "2024-03-13",
                              "16 17"};

    ClickButton(window.选择框1);
    QCOMPARE(ClinicalTexts(window), earlier);

    // The list changing meanwhile does not matter: the window keeps the visit it opened on.
    list.编辑框门诊号->setText("57");
    ReplaceText(c->编辑框心率, "90");
    ReplaceText(c->编辑框牙位, "11");
    c->编辑框病历摘要->setPlainText("复查");
    ClickButton(window.选择框1);
    QVERIFY(!window.选择框1->isChecked());
    QCOMPARE(ClinicalTexts(window),
             (QStringList{"", "", "", "", "11", "", "", "", "3", "2024-03-13", "11"}));

    ClickButton(window.选择框1);
    QCOMPARE(ClinicalTexts(window), earlier);
    QCOMPARE(program.Value("select count(*) from 病历记录"), QString("2"));
}

void RevisitReceptionTest::fillKeepsTypedToothOnLabPageInStep()
{
    TestProgram program;
    AddEarlierVisits(program);
    AppointmentListWindow list;
    list.编辑框门诊号->setText("41");
    RevisitReceptionWindow window(&list);
    // The tooth box already holds the earlier tooth, the lab page another one.
    TypeText(window.临床区->编辑框牙位, "16 17");
    ReplaceText(window.票据区->编辑框外加工牙位, "46");
    ClickButton(window.选择框1);
    QCOMPARE(window.临床区->编辑框牙位->text(), QString("16 17"));
    QCOMPARE(window.票据区->编辑框外加工牙位->text(), QString("16 17"));
}

void RevisitReceptionTest::appointmentDate_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("date");
    QTest::newRow("a week") << "7" << "2024-03-17";
    QTest::newRow("fraction") << "1.9" << "2024-03-11";
    QTest::newRow("not a number") << "abc" << "2024-03-10";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("past the calendar") << "1e20" << "";
}

void RevisitReceptionTest::appointmentDate()
{
    QFETCH(QString, days);
    QFETCH(QString, date);
    TestProgram program;
    AddEarlierVisits(program);
    FakeClock clock(Today);
    AppointmentListWindow list;
    list.编辑框门诊号->setText("41");
    RevisitReceptionWindow window(&list);
    window.临床区->编辑框复诊日期->setText("stale");
    SetBoxText(window.临床区->编辑框天数, days);
    QCOMPARE(window.临床区->编辑框复诊日期->text(), date);
    SetBoxText(window.临床区->编辑框天数, "3");
    ClickButton(window.临床区->按钮取消);
    QCOMPARE(window.临床区->编辑框天数->text(), QString());
    QCOMPARE(window.临床区->编辑框复诊日期->text(), QString());
}

void RevisitReceptionTest::arrearsFollowAmountReceived()
{
    TestProgram program;
    AppointmentListWindow list;
    RevisitReceptionWindow window(&list);
    ShowActive(&window);
    BillArea* bills = window.票据区;
    QCOMPARE(bills->编辑框欠费金额->text(), QString());
    AddFeeItem(bills, "拔牙", "80.00", "10", "1");
    QCOMPARE(bills->编辑框已付款->text(), QString("80.00"));
    QCOMPARE(bills->编辑框欠费金额->text(), QString("0.00"));
    ReplaceText(bills->编辑框已付款, "50");
    QCOMPARE(bills->编辑框欠费金额->text(), QString("30.00"));
    ReplaceText(bills->编辑框已付款, "100");
    QCOMPARE(bills->编辑框欠费金额->text(), QString());
}

void RevisitReceptionTest::enterChain()
{
    TestProgram program;
    program.Exec("insert into 外加工厂家 (厂家全称) values ('华美义齿')");
    AppointmentListWindow list;
    RevisitReceptionWindow window(&list);
    ShowActive(&window);
    MessageScript messages;
    BillArea* bills = window.票据区;
    bills->高级选择夹1->setCurrentIndex(1);

    // The chain starts at the vital signs and ends on the fee page.
    window.临床区->编辑框体温->setFocus();
    QStringList visited{FocusedName()};
    for (int i = 0; i < 9; ++i) {
        PressEnter(QApplication::focusWidget());
        visited << FocusedName();
    }
    QCOMPARE(visited, (QStringList{"编辑框体温", "编辑框心率", "编辑框收缩压", "编辑框舒张压", "编辑框牙位",
                                   "编辑框病历摘要", "编辑框初步诊断", "编辑框治疗措施", "编辑框天数",
                                   "编辑框收费项目"}));
    QCOMPARE(bills->高级选择夹1->currentIndex(), 0);

    bills->FocusEntry(bills->编辑框外加工牙位);
    PressEnter(bills->编辑框外加工牙位);
    QCOMPARE(FocusedName(), QString("编辑框加工项目"));
    PressEnter(bills->编辑框加工项目);
    QCOMPARE(FocusedName(), QString("组合框2"));
    QVERIFY(window.isVisible());
    VERIFY_MESSAGES(messages);
}

void RevisitReceptionTest::tabChange()
{
    TestProgram program;
    AppointmentListWindow list;
    RevisitReceptionWindow window(&list);
    ShowActive(&window);
    BillArea* bills = window.票据区;
    bills->高级选择夹1->setCurrentIndex(1);
    QCOMPARE(FocusedName(), QString("编辑框外加工牙位"));
    bills->高级选择夹1->setCurrentIndex(0);
    QCOMPARE(FocusedName(), QString("编辑框收费项目"));
    // Esc does not close the window.
    QTest::keyClick(window.临床区->编辑框体温, Qt::Key_Escape);
    QVERIFY(window.isVisible());
}

QTEST_MAIN(RevisitReceptionTest)
#include "tst_revisit_reception.moc"
