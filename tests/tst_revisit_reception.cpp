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
#include "reception/FeeItemPickerWindow.h"
#include "reception/LabItemPickerWindow.h"
#include "reception/NewPatientReceptionWindow.h"
#include "reception/RevisitReceptionWindow.h"
#include "support/ReceptionDriver.h"
#include "support/TestSupport.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

namespace {

// The fixed moment every FakeClock in these tests holds. Visit 41's appointment falls on this day,
// so it counts as due, and the new visit's date and any appointment counted in days start from
// here.
const QDateTime Today(QDate(2024, 3, 10), QTime(9, 30));

// The earlier visit 41 of patient 17, and a later visit 57 of someone else.
void AddEarlierVisits(TestProgram& program, const QString& arrears = "null")
{
    // Arrears is spliced into the statement unquoted, so the default "null" leaves 欠费 empty while
    // a caller can pass a number such as "12.5". The row keeps 350 due against 300 received and
    // paid, and status 未复诊 keeps it on the appointment list.
    program.Exec("insert into 病历记录 (门诊号, 姓名, 患者ID, 就诊时间, 性别, 年龄, 电话, 住址, 参合证号, 体温, 心率, "
                 "收缩压, 舒张压, 牙位, 病历记录, 初步诊断, 治疗措施, 预约天数, 预约时间, 应收费, 实收, 已付款, "
                 "欠费, 接诊医生, 复诊状态) values (41, '张三', '17', '2024-03-03', '女', '35', '13800000000', "
                 "'城关镇', 'HZ001', '36.5', '72', '120', '80', '16 17', '牙痛三天', '龋齿', '充填', '7', "
                 "'2024-03-10', 350, 300, 300, " + arrears + ", '王医生', '未复诊')");
    // Visit 57 holds only a number, a name, an appointment two days after Today and the status. It
    // is inserted last, so a new visit gets 58, and the tests check that its status never changes
    // when visit 41 is revisited.
    program.Exec("insert into 病历记录 (门诊号, 姓名, 预约时间, 复诊状态) values (57, '李四', '2024-03-12', '未复诊')");
}

// Message texts expected by several tests. The first two are questions asked before saving; Saved
// is the notice shown only after a complete save.
const QString NoItems = "此患者没有任何收费项目，确定保存病历吗？";
const QString NothingReceived = "此患者实际未收取费用，确定保存病历吗？";
const QString Saved = "病历已经成功完整保存。";

// The clinic on the day visit 41 is due: the visits, a lab, a logged-in doctor, and the
// appointment list with visit 41 chosen.
struct DueDay {
    // Each DueDay owns its own TestProgram, so rows written by one test never reach the next.
    TestProgram program;
    // Members are built in declaration order, so program and clock exist before the constructor
    // body runs and the list is created.
    FakeClock clock{Today};
    // Held by pointer and built only in the constructor body, after the rows, the lab maker and
    // the login exist. Tests pass the raw pointer as the revisit window's parent.
    std::unique_ptr<AppointmentListWindow> list;

    DueDay()
    {
        AddEarlierVisits(program);
        program.Exec("insert into 外加工厂家 (厂家全称) values ('华美义齿')");
        program.LogInAs("李医生", "医生");
        list = std::make_unique<AppointmentListWindow>();
        // The list's number box names the chosen visit; every revisit window in these tests is
        // built from this text.
        list->编辑框门诊号->setText("41");
    }

    // The table name is concatenated straight into the statement, so only fixed table names from
    // the tests are passed.
    QString Count(const QString& table) { return program.Value("select count(*) from " + table); }
    // A successful save turns this from 未复诊 into 已复诊; every refused or failed save leaves it at
    // 未复诊.
    QString EarlierStatus() { return program.Value("select 复诊状态 from 病历记录 where 门诊号 = 41"); }
    // The 门诊号 column of the list, top to bottom, and today's count.
    QString Listed()
    {
        QStringList numbers;
        // Row 0 of the grid is the header row, with 上次诊断 in column 5, so counting starts at 1.
        // Column 11 holds the 门诊号.
        for (int r = 1; r < list->高级表格1->RowCount(); ++r)
            numbers << list->高级表格1->CellText(r, 11);
        // The day-of fixture gives "57,41 / 今日应复诊患者1人": both visits are listed and only 41 is due
        // today.
        return numbers.join(',') + " / " + list->透明标签2->text();
    }
};

// This visit's diagnosis and treatment as the doctor types them.
void TypeDiagnosisAndTreatment(RevisitReceptionWindow& window)
{
    // A diagnosis and a treatment are the two boxes the save refuses to go without, so every test
    // that means to save calls this first.
    TypeText(window.临床区->编辑框初步诊断, "牙髓炎");
    TypeText(window.临床区->编辑框治疗措施, "根管治疗");
}

QString FocusedName()
{
    QWidget* focused = QApplication::focusWidget();
    // focusWidget() is null while nothing has focus; the empty name then fails the comparison
    // instead of crashing.
    return focused ? focused->objectName() : QString();
}

// The patient labels and the summary, in the order the window fills them.
QStringList EarlierVisitLabels(const RevisitReceptionWindow& w)
{
    QStringList texts;
    // Fifteen labels. Index 12 (paid) and index 13 (arrears) show "0.00" even when no visit could
    // be read; every other label is then empty.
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
    // Eleven texts. Indexes 0–7 are what the tick box copies, 8 is the days, 9 the appointment
    // date, and 10 the lab page's tooth box.
    return {c->编辑框体温->text(), c->编辑框心率->text(), c->编辑框收缩压->text(), c->编辑框舒张压->text(),
            c->编辑框牙位->text(), c->编辑框病历摘要->toPlainText(), c->编辑框初步诊断->text(),
            c->编辑框治疗措施->text(), c->编辑框天数->text(), c->编辑框复诊日期->text(),
            w.票据区->编辑框外加工牙位->text()};
}

}  // namespace

// QtTest runs each private slot as a test, and each slot ending in _data supplies the rows for the
// slot of the same name.
class RevisitReceptionTest : public QObject {
    Q_OBJECT
private slots:
    void creation();
    void earlierVisitThatCannotBeRead_data();
    void earlierVisitThatCannotBeRead();
    void outpatientNumber();
    void fillFromEarlierVisit();
    void fillKeepsTypedToothOnLabPageInStep();
    void appointmentDate();
    void arrearsFollowAmountReceived();
    void enterChain();
    void tabChange();
    void pickersServeTheRevisitWindow();
    void refusalsAndQuestions_data();
    void refusalsAndQuestions();
    void fullSave();
    void earlierVisitWithoutPatientKey();
    void longPatientTextsSavedWhole();
    void failedSaveKeepsEverything_data();
    void failedSaveKeepsEverything();
    void typedAppointmentDateThatIsNoDate_data();
    void typedAppointmentDateThatIsNoDate();
    void savedFromTheList();
};

// Checks a window built from visit 41: its title from the institution name, its outer size, the
// doctor label, the new number, and the earlier visit's labels.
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

    // The list becomes the parent and passes its number text; the window does not read the list's
    // box again later.
    RevisitReceptionWindow window(&list, list.编辑框门诊号->text());
    QCOMPARE(window.objectName(), QString("RevisitReceptionWindow"));
    QCOMPARE(window.parentWidget(), static_cast<QWidget*>(&list));
    QCOMPARE(window.windowTitle(), QString("阳光口腔预约患者接诊记录"));
    // The frame size is added back, so the outer window measures 1024 by 731.
    QCOMPARE(window.width() + FrameWidth, 1024);
    QCOMPARE(window.height() + FrameHeight, 731);
    QCOMPARE(window.透明标签1->text(), QString("当前接诊医生：李医生"));
    QCOMPARE(window.编辑框门诊号->text(), QString("41"));
    QVERIFY(window.编辑框门诊号->isHidden());
    QCOMPARE(window.透明就诊时间->text(), QString("2024-03-10"));
    // 58 is one more than visit 57, the last row inserted, not one more than the chosen visit 41.
    QCOMPARE(window.透明标签门诊号->text(), QString("58"));
    QCOMPARE(EarlierVisitLabels(window),
             (QStringList{"张三", "女", "35", "城关镇", "13800000000", "HZ001", "17", "2024-03-10", "2024-03-03",
                          "16 17", "龋齿", "充填", "350.00", "12.50", "王医生"}));

    // This visit starts empty: nothing is copied until the box is ticked.
    QCOMPARE(window.选择框1->text(), QString("按上次接诊内容填写"));
    QVERIFY(!window.选择框1->isChecked());
    // All eleven clinical texts are empty until the box is ticked.
    QCOMPARE(ClinicalTexts(window), QStringList(11, QString()));

    // Both lab makers are offered, and the first one inserted is current.
    QCOMPARE(window.票据区->组合框2->count(), 2);
    QCOMPARE(window.票据区->组合框2->currentText(), QString("华美义齿"));
    QCOMPARE(window.超级按钮1->text(), QString("保存病历"));
    QCOMPARE(window.findChild<QPushButton*>("按钮选择病种")->text(), QString("诊断名称"));
    QCOMPARE(window.findChild<QPushButton*>("按钮选择治疗措施")->text(), QString("治疗措施"));
    QCOMPARE(window.临床区->按钮取消->text(), QString("×"));
    // Each child is found by object name, and QVERIFY2 reports the missing name.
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
    // Rows whose chosen number leads to no earlier visit: empty text, a non-number, a text that
    // would match visit 41 if it were read as part of a query, and a number with no row.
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
    RevisitReceptionWindow window(&list, list.编辑框门诊号->text());
    // Every label stays empty except paid and arrears, which read "0.00".
    QStringList expected(15, QString());
    expected[12] = "0.00";
    expected[13] = "0.00";
    QCOMPARE(EarlierVisitLabels(window), expected);
    // The hidden number box keeps the text exactly as it was passed, even when it is not a number.
    QCOMPARE(window.编辑框门诊号->text(), chosen);
    // The new number comes from the visit table alone, so it is 58 whatever was chosen.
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
        RevisitReceptionWindow window(&list, list.编辑框门诊号->text());
        // With no visits at all, numbering starts at 1.
        QCOMPARE(window.透明标签门诊号->text(), QString("1"));
    }
    // The last visit added counts, not the largest number; every window reads it anew.
    program.Exec("insert into 病历记录 (门诊号) values (9)");
    program.Exec("insert into 病历记录 (门诊号) values (4)");
    RevisitReceptionWindow window(&list, list.编辑框门诊号->text());
    // 4 was inserted after 9, so the next number is 5, not 10.
    QCOMPARE(window.透明标签门诊号->text(), QString("5"));
}

void RevisitReceptionTest::fillFromEarlierVisit()
{
    TestProgram program;
    AddEarlierVisits(program);
    FakeClock clock(Today);
    AppointmentListWindow list;
    list.编辑框门诊号->setText("41");
    RevisitReceptionWindow window(&list, list.编辑框门诊号->text());
    ShowActive(&window);
    ClinicalBlock* c = window.临床区;
    // These typed values are overwritten by the copy. The days box is not copied, and its "3"
    // keeps the date at three days from Today.
    TypeText(c->编辑框体温, "38");
    TypeText(c->编辑框初步诊断, "牙周炎");
    TypeText(c->编辑框牙位, "21");
    TypeText(c->编辑框天数, "3");
    // The first eight come from visit 41, then the typed days and the date counted from them. The
    // lab page's tooth box takes the copied tooth.
    const QStringList earlier{"36.5", "72", "120", "80", "16 17", "牙痛三天", "龋齿", "充填", "3", "2024-03-13",
                              "16 17"};

    ClickButton(window.选择框1);
    QCOMPARE(ClinicalTexts(window), earlier);

    // The list changing meanwhile does not matter: the window keeps the visit it opened on.
    list.编辑框门诊号->setText("57");
    ReplaceText(c->编辑框心率, "90");
    ReplaceText(c->编辑框牙位, "11");
    c->编辑框病历摘要->setPlainText("复查");
    // Unticking empties the vital signs, case notes, diagnosis and treatment, including the edited
    // heart rate. It leaves the edited tooth "11" (also shown on the lab page), the days and the
    // date.
    ClickButton(window.选择框1);
    QVERIFY(!window.选择框1->isChecked());
    QCOMPARE(ClinicalTexts(window),
             (QStringList{"", "", "", "", "11", "", "", "", "3", "2024-03-13", "11"}));

    ClickButton(window.选择框1);
    QCOMPARE(ClinicalTexts(window), earlier);
    // Copying and clearing write nothing, so the table still holds only the two visits.
    QCOMPARE(program.Value("select count(*) from 病历记录"), QString("2"));
}

void RevisitReceptionTest::fillKeepsTypedToothOnLabPageInStep()
{
    TestProgram program;
    AddEarlierVisits(program);
    AppointmentListWindow list;
    list.编辑框门诊号->setText("41");
    RevisitReceptionWindow window(&list, list.编辑框门诊号->text());
    // The tooth box already holds the earlier tooth, the lab page another one.
    TypeText(window.临床区->编辑框牙位, "16 17");
    // The lab page's tooth now differs from the tooth box, while the tooth box already holds the
    // value the copy will bring.
    ReplaceText(window.票据区->编辑框外加工牙位, "46");
    ClickButton(window.选择框1);
    QCOMPARE(window.临床区->编辑框牙位->text(), QString("16 17"));
    // The copy sets the lab page's tooth even though the tooth box's text does not change, so the
    // two boxes agree again.
    QCOMPARE(window.票据区->编辑框外加工牙位->text(), QString("16 17"));
}

void RevisitReceptionTest::appointmentDate()
{
    TestProgram program;
    AddEarlierVisits(program);
    FakeClock clock(Today);
    AppointmentListWindow list;
    list.编辑框门诊号->setText("41");
    RevisitReceptionWindow window(&list, list.编辑框门诊号->text());
    // Counted from today, not copied from the earlier visit (due 2024-03-10 after 7 days).
    ClinicalBlock* c = window.临床区;
    TypeText(c->编辑框天数, "7");
    // Seven days on from Today, whatever visit 41 stored for its own appointment.
    QCOMPARE(c->编辑框复诊日期->text(), QString("2024-03-17"));
    ReplaceText(c->编辑框天数, "1e20");
    // A count too large to be a day count leaves the date empty instead of showing some far-off
    // day.
    QCOMPARE(c->编辑框复诊日期->text(), QString());
    ReplaceText(c->编辑框天数, "3");
    QCOMPARE(c->编辑框复诊日期->text(), QString("2024-03-13"));
    // The cancel button empties both the days and the date.
    ClickButton(c->按钮取消);
    QCOMPARE(c->编辑框天数->text(), QString());
    QCOMPARE(c->编辑框复诊日期->text(), QString());
}

void RevisitReceptionTest::arrearsFollowAmountReceived()
{
    TestProgram program;
    AppointmentListWindow list;
    RevisitReceptionWindow window(&list, list.编辑框门诊号->text());
    ShowActive(&window);
    BillArea* bills = window.票据区;
    // With no fee line yet, the arrears box is empty.
    QCOMPARE(bills->编辑框欠费金额->text(), QString());
    AddFeeItem(bills, "拔牙", "80.00", "10", "1");
    // The amount received follows the fee total of 80.00, so arrears start at 0.00.
    QCOMPARE(bills->编辑框已付款->text(), QString("80.00"));
    QCOMPARE(bills->编辑框欠费金额->text(), QString("0.00"));
    ReplaceText(bills->编辑框已付款, "50");
    // 80.00 − 50 = 30.00, shown with two decimals.
    QCOMPARE(bills->编辑框欠费金额->text(), QString("30.00"));
    ReplaceText(bills->编辑框已付款, "100");
    // Paying 100 against 80.00 leaves the box empty instead of showing a negative amount.
    QCOMPARE(bills->编辑框欠费金额->text(), QString());
}

void RevisitReceptionTest::enterChain()
{
    TestProgram program;
    program.Exec("insert into 外加工厂家 (厂家全称) values ('华美义齿')");
    AppointmentListWindow list;
    RevisitReceptionWindow window(&list, list.编辑框门诊号->text());
    ShowActive(&window);
    // Nothing is expected, so any message box during the chain makes VERIFY_MESSAGES fail.
    MessageScript messages;
    BillArea* bills = window.票据区;
    // The lab page is selected first, so the check below shows that the chain itself brings the
    // fee page back.
    bills->高级选择夹1->setCurrentIndex(1);

    // The chain starts at the vital signs and ends on the fee page.
    window.临床区->编辑框体温->setFocus();
    QStringList visited{FocusedName()};
    // Nine presses and the starting box give ten names.
    for (int i = 0; i < 9; ++i) {
        PressEnter(QApplication::focusWidget());
        visited << FocusedName();
    }
    QCOMPARE(visited, (QStringList{"编辑框体温", "编辑框心率", "编辑框收缩压", "编辑框舒张压", "编辑框牙位",
                                   "编辑框病历摘要", "编辑框初步诊断", "编辑框治疗措施", "编辑框天数",
                                   "编辑框收费项目"}));
    // Entering the fee entry switched the tab widget back to the fee page.
    QCOMPARE(bills->高级选择夹1->currentIndex(), 0);

    // The lab page's chain runs on its own: tooth, then lab item, then the maker combo.
    bills->FocusEntry(bills->编辑框外加工牙位);
    PressEnter(bills->编辑框外加工牙位);
    QCOMPARE(FocusedName(), QString("编辑框加工项目"));
    PressEnter(bills->编辑框加工项目);
    QCOMPARE(FocusedName(), QString("组合框2"));
    // Enter in the last box neither saves nor closes the window.
    QVERIFY(window.isVisible());
    VERIFY_MESSAGES(messages);
}

void RevisitReceptionTest::tabChange()
{
    TestProgram program;
    AppointmentListWindow list;
    RevisitReceptionWindow window(&list, list.编辑框门诊号->text());
    ShowActive(&window);
    BillArea* bills = window.票据区;
    bills->高级选择夹1->setCurrentIndex(1);
    // Showing a page moves focus to that page's first entry.
    QCOMPARE(FocusedName(), QString("编辑框外加工牙位"));
    bills->高级选择夹1->setCurrentIndex(0);
    QCOMPARE(FocusedName(), QString("编辑框收费项目"));
    // Esc does not close the window.
    QTest::keyClick(window.临床区->编辑框体温, Qt::Key_Escape);
    // Esc goes to the box, and the window stays open.
    QVERIFY(window.isVisible());
}

void RevisitReceptionTest::pickersServeTheRevisitWindow()
{
    TestProgram program;
    AddEarlierVisits(program);
    program.Exec("insert into 外加工厂家 (厂家全称) values ('华美义齿')");
    program.Exec("insert into 外加工厂家 (厂家全称) values ('康泰技工所')");
    program.Exec("insert into 诊疗项目 (项目名称, 备注, 项目简码, 计费单位, 收费标准, 成本价) "
                 "values ('根管治疗', '前牙', 'GGZL', '次', '150', '20')");
    program.Exec("insert into 诊疗项目 (项目名称, 备注, 项目简码, 计费单位, 收费标准, 成本价) "
                 "values ('拍片', '数字', 'PP', '张', '30', '5')");
    program.Exec("insert into 外加工项目 (加工内容, 售价, 单位, 成本价, 拼音简码, 厂家) "
                 "values ('烤瓷冠', '300', '颗', '120', 'KCG', '华美义齿')");
    program.Exec("insert into 外加工项目 (加工内容, 售价, 单位, 成本价, 拼音简码, 厂家) "
                 "values ('全瓷冠', '800', '颗', '350', 'QCG', '康泰技工所')");
    program.Exec("insert into 病种 (名称, 简码) values ('龋齿', 'QC')");
    program.Exec("insert into 治疗措施 (治疗措施) values ('充填')");
    // A new-patient window is open as well; the pickers must serve the window that called them.
    NewPatientReceptionWindow other;
    TypeText(other.票据区->编辑框收费项目, "gg");
    AppointmentListWindow list;
    list.编辑框门诊号->setText("41");
    RevisitReceptionWindow window(&list, list.编辑框门诊号->text());
    ShowActive(&window);
    BillArea* bills = window.票据区;

    QStringList listed;
    // The handler runs on the next picker dialog opened. It records the first item's name and the
    // row count, then presses Enter to take row 1.
    OnModal("FeeItemPickerWindow", [&](QDialog* dialog) {
        Grid* grid = static_cast<FeeItemPickerWindow*>(dialog)->高级表格1;
        listed << grid->CellText(1, 1) << QString::number(grid->RowCount());
        PressEnter(grid);
    });
    bills->FocusEntry(bills->编辑框收费项目);
    TypeText(bills->编辑框收费项目, "pp");
    PressEnter(bills->编辑框收费项目);
    VERIFY_MODALS();
    // App() keeps which window called the picker, and the result goes back to that window.
    QCOMPARE(App().FeeItemPickerCaller.data(), static_cast<QWidget*>(&window));
    // A count of 2 is the header row plus the one item whose code matches "pp".
    QCOMPARE(listed, (QStringList{"拍片", "2"}));
    QCOMPARE((QStringList{bills->透明标签收费项目->text(), bills->透明标签备注信息->text(), bills->透明标签单位->text(),
                          bills->透明标签单价->text(), bills->透明标签31->text(), bills->编辑框成本价->text(),
                          bills->编辑框收费项目->text()}),
             (QStringList{"拍片", "数字", "张", "30.00", "张", "5", ""}));
    QCOMPARE(other.票据区->透明标签收费项目->text(), QString());
    QCOMPARE(other.票据区->编辑框收费项目->text(), QString("gg"));

    listed.clear();
    OnModal("LabItemPickerWindow", [&](QDialog* dialog) {
        Grid* grid = static_cast<LabItemPickerWindow*>(dialog)->高级表格1;
        listed << grid->CellText(1, 1) << QString::number(grid->RowCount());
        DoubleClickCell(grid, 1, 1);
    });
    bills->FocusEntry(bills->编辑框外加工牙位);
    TypeText(bills->编辑框加工项目, "cg");
    // "cg" matches both crowns by code; choosing the second maker leaves only its crown, so again
    // one row follows the header.
    bills->组合框2->setCurrentIndex(1);
    ClickButton(bills->按钮查找);
    VERIFY_MODALS();
    QCOMPARE(App().LabItemPickerCaller.data(), static_cast<QWidget*>(&window));
    QCOMPARE(listed, (QStringList{"全瓷冠", "2"}));
    QCOMPARE((QStringList{bills->透明标签加工项目->text(), bills->透明标签生产厂家->text(), bills->透明标签收费单位->text(),
                          bills->透明标签单位颗->text(), bills->透明标签售价->text(), bills->编辑框外加工成本价->text()}),
             (QStringList{"全瓷冠", "康泰技工所", "颗", "颗", "800.00", "350"}));
    QCOMPARE(other.票据区->透明标签加工项目->text(), QString());

    // The diagnosis and treatment picks replace what was typed.
    TypeText(window.临床区->编辑框初步诊断, "typed");
    struct ClinicalPick {
        const char* picker;
        const char* button;
        QLineEdit* box;
        // A pointer to App()'s caller field, so one loop can check the caller for both pickers.
        QPointer<QWidget>* tag;
        QString picked;
    };
    for (const ClinicalPick& pick :
         {ClinicalPick{"DiagnosisPickerWindow", "按钮选择病种", window.临床区->编辑框初步诊断,
                       &App().DiagnosisPickerCaller, "龋齿"},
          ClinicalPick{"TreatmentPickerWindow", "按钮选择治疗措施", window.临床区->编辑框治疗措施,
                       &App().TreatmentPickerCaller, "充填"}}) {
        OnModal(pick.picker, [](QDialog* dialog) { DoubleClickCell(dialog->findChild<Grid*>("高级表格1"), 1, 1); });
        ClickButton(window.findChild<QPushButton*>(pick.button));
        VERIFY_MODALS();
        QCOMPARE(pick.tag->data(), static_cast<QWidget*>(&window));
        QCOMPARE(pick.box->text(), pick.picked);
    }
    // The new-patient window's clinical boxes stay empty through both picks.
    QCOMPARE(other.临床区->编辑框初步诊断->text(), QString());
    QCOMPARE(other.临床区->编辑框治疗措施->text(), QString());
}

void RevisitReceptionTest::refusalsAndQuestions_data()
{
    QTest::addColumn<QString>("diagnosis");
    QTest::addColumn<QString>("treatment");
    QTest::addColumn<bool>("withLine");      // a fee line of 100.00
    // The fee line's 100.00 fills the amount received unless a row types another amount here.
    QTest::addColumn<QString>("paid");       // typed after the line; "-" keeps the standard fee
    QTest::addColumn<QString>("arrears");    // typed after the amount received; "-" keeps it
    QTest::addColumn<QStringList>("asked");  // "flags|text"
    QTest::addColumn<QList<int>>("answers");
    // Read through ifnull, so a null or empty 欠费 both compare as "".
    QTest::addColumn<QString>("stored");     // 欠费 of the new visit, or "-" for no save

    const QString noDiagnosis = "0|请填写诊断名称，否则将不能保存。";
    const QString noTreatment = "0|治疗措施必须填写，否则将不能保存。";
    const QString noItems = "36|" + NoItems;
    const QString nothing = "36|" + NothingReceived;
    QTest::newRow("no diagnosis") << "" << "充填" << true << "-" << "-" << QStringList{noDiagnosis}
                                  << QList<int>{1} << "-";
    QTest::newRow("no diagnosis nor treatment") << "" << "" << false << "-" << "-" << QStringList{noDiagnosis}
                                                << QList<int>{1} << "-";
    QTest::newRow("no treatment") << "龋齿" << "" << true << "-" << "-" << QStringList{noTreatment}
                                  << QList<int>{1} << "-";
    QTest::newRow("no items, no") << "龋齿" << "充填" << false << "-" << "-" << QStringList{noItems}
                                  << QList<int>{7} << "-";
    QTest::newRow("nothing received, no") << "龋齿" << "充填" << false << "-" << "-"
                                          << QStringList{noItems, nothing} << QList<int>{6, 7} << "-";
    QTest::newRow("typed arrears, no") << "龋齿" << "充填" << true << "-" << "30"
                                       << QStringList{"36|此患者欠费30元，确定保存病历吗？"} << QList<int>{7} << "-";
    QTest::newRow("typed arrears, yes") << "龋齿" << "充填" << true << "-" << "30"
                                        << QStringList{"36|此患者欠费30元，确定保存病历吗？"} << QList<int>{6} << "30";
    // The line's 100.00 less 80 received gives arrears 20.00. The question shows two decimals and
    // the stored value is 20.
    QTest::newRow("arrears from the amount received") << "龋齿" << "充填" << true << "80" << "-"
                                                      << QStringList{"36|此患者欠费20.00元，确定保存病历吗？"}
                                                      << QList<int>{6} << "20";
    // Receiving 120 against 100.00 leaves arrears empty, so no question is asked and the empty
    // value is stored.
    QTest::newRow("overpaid leaves arrears empty") << "龋齿" << "充填" << true << "120" << "-" << QStringList{}
                                                   << QList<int>{} << "";
    QTest::newRow("arrears emptied by hand") << "龋齿" << "充填" << true << "50" << "" << QStringList{}
                                             << QList<int>{} << "";
    // Answering 6 to both questions saves a visit with no fee line and empty arrears.
    QTest::newRow("no items and nothing received, yes") << "龋齿" << "充填" << false << "-" << "-"
                                                        << QStringList{noItems, nothing} << QList<int>{6, 6}
                                                        << "";
}

void RevisitReceptionTest::refusalsAndQuestions()
{
    QFETCH(QString, diagnosis);
    QFETCH(QString, treatment);
    QFETCH(bool, withLine);
    QFETCH(QString, paid);
    QFETCH(QString, arrears);
    QFETCH(QStringList, asked);
    QFETCH(QList<int>, answers);
    QFETCH(QString, stored);
    DueDay day;
    RevisitReceptionWindow window(day.list.get(), day.list->编辑框门诊号->text());
    // The spy counts emissions of the signal after which the list rebuilds itself.
    QSignalSpy saves(&window, &RevisitReceptionWindow::RevisitSaved);   // what rebuilds the list
    ShowActive(&window);
    TypeText(window.临床区->编辑框初步诊断, diagnosis);
    TypeText(window.临床区->编辑框治疗措施, treatment);
    if (withLine)
        AddFeeItem(window.票据区, "检查", "100.00", "10", "1");
    if (paid != "-")
        ReplaceText(window.票据区->编辑框已付款, paid);
    if (arrears != "-")
        ReplaceText(window.票据区->编辑框欠费金额, arrears);

    MessageScript messages;
    for (int i = 0; i < asked.size(); ++i) {
        // Each expected message is written as "flags|text"; the part before the bar is the box's
        // flags.
        const int bar = asked[i].indexOf('|');
        const int flags = asked[i].left(bar).toInt();
        messages.Expect(asked[i].mid(bar + 1), flags, "温馨提示！", answers[i]);
    }
    // The saved notice is expected only in rows that end in a save.
    if (stored != "-")
        messages.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮1);
    VERIFY_MESSAGES(messages);

    // Every refusal leaves both tables, visit 41's status and the window as they were, and the
    // signal is not sent.
    if (stored == "-") {
        // Nothing is written and the window stays as it was.
        QCOMPARE(day.Count("病历记录"), QString("2"));
        QCOMPARE(day.Count("一般诊疗项目门诊登记"), QString("0"));
        QCOMPARE(day.EarlierStatus(), QString("未复诊"));
        QVERIFY(window.isVisible());
        QCOMPARE(window.票据区->高级表格2->CellText(2, 9), QString());
        QCOMPARE(saves.count(), 0);
        return;
    }
    QCOMPARE(day.program.Value("select ifnull(欠费, '') from 病历记录 where 门诊号 = 58"), stored);
    QCOMPARE(day.EarlierStatus(), QString("已复诊"));
    QCOMPARE(saves.count(), 1);
    // A completed save hides the window.
    QVERIFY(!window.isVisible());
}

void RevisitReceptionTest::fullSave()
{
    DueDay day;
    QCOMPARE(day.Listed(), QString("57,41 / 今日应复诊患者1人"));
    ShowActive(day.list.get());
    // The revisit is opened from the list, as the doctor opens it, so that the list's own
    // refresh after the save is what is checked.
    bool closedAsSaved = false;
    // The handler runs when the list's button opens the revisit window modally, so the list's own
    // refresh after the save can be checked.
    OnModal("RevisitReceptionWindow", [&](QDialog* dialog) {
        auto* window = static_cast<RevisitReceptionWindow*>(dialog);
        ClickButton(window->选择框1);
        TypeText(window->临床区->编辑框天数, "7");
        BillArea* bills = window->票据区;
        // Fee 50 (cost 20) and lab 300 (cost 120) make 350 due. Receiving 330 gives arrears 350 −
        // 330 = 20.00.
        AddFeeItem(bills, "根管治疗", "50.00", "20", "1");
        AddLabItem(bills, "16", "烤瓷冠", "华美义齿", "300.00", "120", "1");
        ReplaceText(bills->编辑框已付款, "330");
        QCOMPARE(bills->编辑框欠费金额->text(), QString("20.00"));

        MessageScript messages;
        messages.Expect("此患者欠费20.00元，确定保存病历吗？", MbQuestionYesNo, "温馨提示！", AnswerYes);
        messages.Expect(Saved, MbOk, "提示！");
        ClickButton(window->超级按钮1);
        VERIFY_MESSAGES(messages);
        // The window must be hidden and have been accepted, which the list can tell apart from a
        // cancelled window.
        closedAsSaved = !window->isVisible() && window->result() == QDialog::Accepted;
    });
    ClickButton(day.list->超级按钮1);
    VERIFY_MODALS();
    QVERIFY(closedAsSaved);

    // The patient fields come from visit 41. The appointment is Today plus 7 days. Profit is 190,
    // that is 330 received less 140 cost. The new visit itself starts as 未复诊.
    QCOMPARE(StoredRows(day.program, "病历记录",
                        "门诊号, 姓名, 患者ID, 就诊时间, 性别, 年龄, 电话, 住址, 参合证号, 体温, 心率, 收缩压, 舒张压, "
                        "牙位, 病历记录, 初步诊断, 治疗措施, 预约天数, 预约时间, 应收费, 实收, 已付款, 合计总费用, 欠费, "
                        "拼音简码, 利润, 成本价, 治疗费用, 外加工费用, 接诊医生, 复诊状态, 外加工, 外加工状态, 还款时间")
                 .last(),
             QString("58|张三|17|2024-03-10|女|35|13800000000|城关镇|HZ001|36.5|72|120|80|16 17|牙痛三天|龋齿|充填|"
                     "7|2024-03-17|350|330|330|350|20|ZS|190|140|50|300|李医生|未复诊|有|已记录|"));
    QCOMPARE(StoredRows(day.program, "一般诊疗项目门诊登记",
                        "序号, 收费项目, 规格或备注, 单位, 单价, 成本价, 数量, 合计, 成本价合计, 门诊号, 利润, 接诊医生, "
                        "姓名, 性别, 年龄"),
             QStringList{"1|根管治疗|备注根管治疗|次|50|20|1|50|20|58|30|李医生|||"});
    QCOMPARE(StoredRows(day.program, "外加工项目登记",
                        "序号, 牙位, 外加工项目名称, 加工厂家, 单位, 单价, 成本价, 数量, 合计, 成本价合计, 门诊号, 利润, "
                        "接诊医生, 修改时间, 姓名, 性别, 年龄, 订单状态"),
             QStringList{"1|16|烤瓷冠|华美义齿|颗|300|120|1|300|120|58|180|李医生|2024-03-10|张三|女|35|已记录"});
    QCOMPARE(day.EarlierStatus(), QString("已复诊"));
    // Only the chosen earlier visit is marked; visit 57 is untouched.
    QCOMPARE(day.program.Value("select 复诊状态 from 病历记录 where 门诊号 = 57"), QString("未复诊"));

    // The list is rebuilt without the earlier visit, with the new one.
    QCOMPARE(day.Listed(), QString("58,57 / 今日应复诊患者0人"));
    QCOMPARE(day.list->高级表格1->CellText(0, 5), QString("上次诊断"));
    QCOMPARE(day.list->高级表格1->CellText(1, 0), QString("2"));
    // The rebuild keeps the list's number box at the visit chosen before.
    QCOMPARE(day.list->编辑框门诊号->text(), QString("41"));
}

void RevisitReceptionTest::earlierVisitWithoutPatientKey()
{
    DueDay day;
    // The earlier visit loses its patient key, and the save must still go through.
    day.program.Exec("update 病历记录 set 患者ID = null where 门诊号 = 41");
    RevisitReceptionWindow window(day.list.get(), day.list->编辑框门诊号->text());
    QCOMPARE(window.透明标签患者ID->text(), QString());
    TypeDiagnosisAndTreatment(window);
    AddFeeItem(window.票据区, "检查", "10.00", "1", "1");
    MessageScript messages;
    messages.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮1);
    VERIFY_MESSAGES(messages);
    // The new visit is stored with an empty or null patient key, and visit 41 is still marked.
    QCOMPARE(day.program.Value("select count(*) from 病历记录 where 门诊号 = 58 and ifnull(患者ID, '') = ''"), QString("1"));
    QCOMPARE(day.EarlierStatus(), QString("已复诊"));
}

// The patient's texts are saved whole, also where the window's labels show them cut short.
void RevisitReceptionTest::longPatientTextsSavedWhole()
{
    DueDay day;
    const QString name = "欧阳" + QString("长").repeated(12);
    const QString address = QString("城关镇幸福路一百号").repeated(5);
    const QString card = "HZ" + QString("0123456789").repeated(4);
    day.program.Exec("update 病历记录 set 姓名 = '" + name + "', 住址 = '" + address + "', 参合证号 = '" + card
                     + "' where 门诊号 = 41");
    RevisitReceptionWindow window(day.list.get(), day.list->编辑框门诊号->text());
    // The labels show these long texts shortened, so a save that read them back would store cut
    // texts.
    QVERIFY(window.透明姓名->text() != name);
    QVERIFY(window.透明住址->text() != address);
    QVERIFY(window.透明参合证号->text() != card);
    TypeDiagnosisAndTreatment(window);
    AddFeeItem(window.票据区, "检查", "10.00", "1", "1");
    MessageScript messages;
    messages.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮1);
    VERIFY_MESSAGES(messages);
    // The stored texts are the full ones from the earlier visit's row.
    QCOMPARE(day.program.Value("select 姓名 || '|' || 住址 || '|' || 参合证号 from 病历记录 where 门诊号 = 58"),
             name + "|" + address + "|" + card);
    QCOMPARE(day.EarlierStatus(), QString("已复诊"));
}

void RevisitReceptionTest::failedSaveKeepsEverything_data()
{
    QTest::addColumn<QString>("fault");
    // One fault fails the insert of a lab line; the other fails the update that marks the earlier
    // visit.
    QTest::newRow("lab line insert") << "lab";
    QTest::newRow("marking the earlier visit") << "earlier";
}

void RevisitReceptionTest::failedSaveKeepsEverything()
{
    QFETCH(QString, fault);
    DueDay day;
    RevisitReceptionWindow window(day.list.get(), day.list->编辑框门诊号->text());
    QSignalSpy saves(&window, &RevisitReceptionWindow::RevisitSaved);   // what rebuilds the list
    ShowActive(&window);
    TypeDiagnosisAndTreatment(window);
    // The fee line has quantity 2; it is kept and later saved as one line.
    AddFeeItem(window.票据区, "检查", "10.00", "1", "2");
    AddLabItem(window.票据区, "11", "烤瓷冠", "华美义齿", "300.00", "120", "1");
    if (fault == "lab")
        day.program.FailInserts("外加工项目登记");
    else
        day.program.FailUpdates("病历记录");
    {
        MessageScript messages;
        messages.Expect("病历保存失败，本次病历未保存。", MbError, "错误提示！");
        ClickButton(window.超级按钮1);
        VERIFY_MESSAGES(messages);
    }
    // No row from the failed attempt is left in any of the three tables, and visit 41 stays due.
    QCOMPARE(day.Count("病历记录"), QString("2"));
    QCOMPARE(day.Count("一般诊疗项目门诊登记"), QString("0"));
    QCOMPARE(day.Count("外加工项目登记"), QString("0"));
    QCOMPARE(day.EarlierStatus(), QString("未复诊"));
    QCOMPARE(saves.count(), 0);
    // The window stays open with everything typed, so the same revisit can be saved again.
    QVERIFY(window.isVisible());
    QCOMPARE(window.临床区->编辑框初步诊断->text(), QString("牙髓炎"));
    QCOMPARE(window.票据区->FeeLineCount(), 1);
    QCOMPARE(window.票据区->LabLineCount(), 1);

    // Once the fault is gone the same revisit is saved whole.
    day.program.RemoveTriggers();
    MessageScript messages;
    messages.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮1);
    VERIFY_MESSAGES(messages);
    // The second click writes the whole revisit once: one more visit, one fee line and one lab
    // line.
    QCOMPARE(day.Count("病历记录"), QString("3"));
    QCOMPARE(day.Count("一般诊疗项目门诊登记"), QString("1"));
    QCOMPARE(day.Count("外加工项目登记"), QString("1"));
    QCOMPARE(day.EarlierStatus(), QString("已复诊"));
    QCOMPARE(saves.count(), 1);
    QVERIFY(!window.isVisible());
}

void RevisitReceptionTest::typedAppointmentDateThatIsNoDate_data()
{
    QTest::addColumn<QString>("typed");
    // Three typed texts that are not a year-month-day date in the expected form.
    QTest::newRow("words") << "两周后";
    QTest::newRow("no such day") << "2024-13-01";
    QTest::newRow("slashes") << "2024/03/24";
}

void RevisitReceptionTest::typedAppointmentDateThatIsNoDate()
{
    // Refused before anything is written: the earlier visit stays due and the revisit typed.
    QFETCH(QString, typed);
    DueDay day;
    RevisitReceptionWindow window(day.list.get(), day.list->编辑框门诊号->text());
    QSignalSpy saves(&window, &RevisitReceptionWindow::RevisitSaved);   // what rebuilds the list
    ShowActive(&window);
    TypeDiagnosisAndTreatment(window);
    TypeText(window.临床区->编辑框天数, "14");
    // The typed text replaces the date counted from the 14 days.
    ReplaceText(window.临床区->编辑框复诊日期, typed);
    AddFeeItem(window.票据区, "检查", "10.00", "1", "1");
    MessageScript messages;
    // The date is checked before anything is written, so the refusal leaves both tables as they
    // were.
    messages.Expect("复诊日期不是有效的日期，请按年-月-日（如2024-03-17）重新输入。", MbOk, "温馨提示！");
    ClickButton(window.超级按钮1);
    VERIFY_MESSAGES(messages);
    QCOMPARE(day.Count("病历记录"), QString("2"));
    QCOMPARE(day.Count("一般诊疗项目门诊登记"), QString("0"));
    QCOMPARE(day.EarlierStatus(), QString("未复诊"));
    QCOMPARE(saves.count(), 0);
    QVERIFY(window.isVisible());
    // The bad date stays in the box to be corrected.
    QCOMPARE(window.临床区->编辑框复诊日期->text(), typed);
    QCOMPARE(window.临床区->编辑框初步诊断->text(), QString("牙髓炎"));
    QCOMPARE(window.票据区->FeeLineCount(), 1);

    // Mended, the same revisit saves with its appointment.
    ReplaceText(window.临床区->编辑框复诊日期, "2024-03-24");
    MessageScript saved;
    saved.Expect(Saved, MbOk, "提示！");
    ClickButton(window.超级按钮1);
    VERIFY_MESSAGES(saved);
    // The typed date is stored as typed, instead of one counted from the 14 days.
    QCOMPARE(day.program.Value("select 预约时间 from 病历记录 where 门诊号 = 58"), QString("2024-03-24"));
    QCOMPARE(day.EarlierStatus(), QString("已复诊"));
}

void RevisitReceptionTest::savedFromTheList()
{
    DueDay day;
    ShowActive(day.list.get());
    OnModal("RevisitReceptionWindow", [&](QDialog* dialog) {
        auto* window = static_cast<RevisitReceptionWindow*>(dialog);
        TypeDiagnosisAndTreatment(*window);
        AddFeeItem(window->票据区, "检查", "10.00", "1", "1");
        MessageScript messages;
        messages.Expect(Saved, MbOk, "提示！");
        ClickButton(window->超级按钮1);
        VERIFY_MESSAGES(messages);
    });
    // Row 1 is visit 57 and row 2 is visit 41, so this double-click opens the revisit of 41
    // modally.
    DoubleClickCell(day.list->高级表格1, 2, 1);
    VERIFY_MODALS();
    QCOMPARE(day.EarlierStatus(), QString("已复诊"));
    // Visit 58 has no appointment, because no days were typed, so it is not listed. Visit 41 has
    // left the list.
    QCOMPARE(day.Listed(), QString("57 / 今日应复诊患者0人"));
    // Once the window closes after the save, no modal dialog remains open.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// QTEST_MAIN supplies main(), which creates the QApplication the widgets need and then runs the
// slots.
QTEST_MAIN(RevisitReceptionTest)
#include "tst_revisit_reception.moc"
