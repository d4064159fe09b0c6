// The new-patient reception window: creation, finding and registering the patient (also while
// another desk registers namesakes), the earlier visits, the appointment date, the Enter chain
// and the outpatient number.
#include <QtTest>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/AppState.h"
#include "db/stores/PatientStore.h"
#include "mainwindow/MainWindow.h"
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

// Adds a patient and returns the key the database gave it.
QString AddPatient(TestProgram& program, const QString& name, const QString& sex = "女",
                   const QString& age = "30", const QString& initials = "X")
{
    // Name quotes are doubled, so names such as O'Neil go in literally. Sex, age and initials are
    // pasted in as given, so callers must pass values without quotes. Three text columns are built
    // from the name with fixed suffixes, which lets lookup tests check the filled boxes against
    // the name alone.
    program.Exec(QString("insert into 患者资料 (姓名, 修改时间, 性别, 年龄, 住址, 电话, 参合证号, 简码) "
                         "values ('%1', '2020-01-01 08:00:00', '%2', '%3', '%1的住址', '%1的电话', '%1的卡号', "
                         "'%4')")
                     .arg(QString(name).replace("'", "''"), sex, age, initials));
    // Returns the largest key in the table. That is the just-added row's key when keys grow with
    // each insert and nothing else writes in between.
    return program.Value("select max(患者ID) from 患者资料");
}

// An empty arrears string becomes SQL null rather than a number. An empty patientKey gives a visit
// that belongs to no patient, which the outpatient-number tests use. The visit number goes in
// unquoted, as an integer.
void AddVisit(TestProgram& program, int number, const QString& patientKey, const QString& day,
              const QString& arrears, const QString& diagnosis = "龋齿", const QString& treatment = "充填")
{
    program.Exec(QString("insert into 病历记录 (门诊号, 患者ID, 就诊时间, 初步诊断, 治疗措施, 欠费) "
                         "values (%1, '%2', '%3', '%4', '%5', %6)")
                     .arg(number)
                     .arg(patientKey, day, diagnosis, treatment, arrears.isEmpty() ? "null" : arrears));
}

// Can be null when no window of the application holds focus.
QWidget* Focused()
{
    return QApplication::focusWidget();
}

QString FocusedName()
{
    // Gives an empty string when nothing is focused, so a comparison fails plainly instead of
    // dereferencing null.
    return Focused() ? Focused()->objectName() : QString();
}

}  // namespace

// Each test slot (not the _data ones) builds its own TestProgram before any window. App() settings
// and Hooks() are reached through shared accessors, so a slot that changes them must put them
// back.
class NewPatientReceptionTest : public QObject {
    Q_OBJECT
private slots:
    void creation();
    void mainWindowOpensItBehindTheLogin();
    // Each *_data slot declares columns and rows that QtTest feeds, one row per run, to the slot
    // of the same name through QFETCH.
    void outpatientNumber_data();
    void outpatientNumber();
    void outpatientNumberKeepsLastReadInProcess();
    void lookupSingleMatchFillsPatientAndHistory();
    void lookupNoMatchEmptiesKey();
    void lookupEmptyNameKeepsKey();
    void lookupNamesakes_data();
    void lookupNamesakes();
    void lookupTakesSpecialNamesLiterally_data();
    void lookupTakesSpecialNamesLiterally();
    void leavingNameRemovesBlanks();
    void leavingNameAsksAboutNamesakesEveryTime();
    void search_data();
    void search();
    void registrationChecks_data();
    void registrationChecks();
    void registrationAddsPatientAndReadsKeyBack();
    void registrationAsksAboutNamesakes();
    void registrationWhileAnotherDeskRegistersNamesakes();
    void failedRegistrationAddsNothing();
    void registrationInReadOnlyFileNamesIt();
    void history();
    void historyWidth_data();
    void historyWidth();
    void historyIgnoresVisitsWithoutKey();
    void appointmentDate_data();
    void appointmentDate();
    void appointmentCountsFromTypingDay();
    void enterChain_data();
    void enterChain();
    void enterActions();
    void otherKeysDoNothing();
    void caseNotesTakeNoNewLine();
    void escapeKeepsWindowOpen();
    void tabChangeAndHiddenPage();
    void toothPositionIsCopied();
};

void NewPatientReceptionTest::creation()
{
    TestProgram program;
    // Two lab makers exist before the window is built, because the window fills the lab combo only
    // at construction.
    program.Exec("insert into 外加工厂家 (厂家全称) values ('华美义齿')");
    program.Exec("insert into 外加工厂家 (厂家全称) values ('康泰技工所')");
    program.LogInAs("李医生", "医生");
    App().InstitutionName = "阳光口腔";
    App().ProductTitle = "Qelvoro口腔门诊管理系统1.0";
    // The clock is frozen so the visit label shows only the date part of the fake time.
    FakeClock clock(QDateTime(QDate(2024, 3, 10), QTime(9, 30)));

    NewPatientReceptionWindow window;
    QCOMPARE(window.objectName(), QString("NewPatientReceptionWindow"));
    QCOMPARE(window.windowTitle(), QString("阳光口腔新患者接诊"));
    // The window's client size plus the frame constants gives the outer size, so the frame
    // decorations are not counted twice.
    QCOMPARE(window.width() + FrameWidth, 1024);
    QCOMPARE(window.height() + FrameHeight, 738);
    QCOMPARE(window.透明标签就诊时间->text(), QString("2024-03-10"));
    QCOMPARE(window.透明标签1->text(), QString("当前接诊医生：李医生"));
    QCOMPARE(window.透明标签63->text(), App().ProductTitle);
    // No visit rows exist, so numbering starts at 1, as the empty-table row of outpatientNumber
    // also checks.
    QCOMPARE(window.透明标签门诊号->text(), QString("1"));
    QCOMPARE(window.分组框4->title(), QString("既往就诊史"));
    QCOMPARE(window.透明标签5->text(),
             QString("注意：实际收取是您优惠后实际给患者的总价，此项有利于业务流水的统计。"));

    // Row 0 of the history grid is the heading row, so a grid with N visits reports N + 1 rows.
    QCOMPARE(window.高级表格1->RowCount(), 1);
    const QStringList headings{"就诊时间", "临床诊断", "治疗措施", "欠费"};
    const QList<int> widths{80, 110, 134, 60};
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(window.高级表格1->CellText(0, c), headings[c]);
        QCOMPARE(window.高级表格1->ColumnWidth(c), widths[c]);
        // The alignment is masked so only the horizontal part is compared and vertical flags
        // cannot fail the check.
        QCOMPARE(window.高级表格1->CellAlignment(0, c) & Qt::AlignHorizontal_Mask,
                 int(Qt::AlignHCenter));
    }

    QCOMPARE(window.组合框性别->count(), 2);
    QCOMPARE(window.组合框性别->itemText(0), QString("男"));
    QCOMPARE(window.组合框性别->itemText(1), QString("女"));
    QCOMPARE(window.组合框性别->currentIndex(), 0);
    QCOMPARE(window.票据区->组合框2->count(), 2);
    QCOMPARE(window.票据区->组合框2->itemText(0), QString("华美义齿"));
    QCOMPARE(window.票据区->组合框2->itemText(1), QString("康泰技工所"));
    // Item data is a per-maker number, not the display text. The second maker inserted is expected
    // to carry 2.
    QCOMPARE(window.票据区->组合框2->itemData(1).toInt(), 2);
    QCOMPARE(window.票据区->组合框2->currentIndex(), 0);
    // The key box stays hidden; later tests read the same key from 透明标签患者ID, which mirrors it.
    QVERIFY(window.编辑框患者ID->isHidden());

    // The controls of the form are found by their names.
    for (const char* name : {"编辑框姓名", "组合框性别", "编辑框年龄", "编辑框电话", "编辑框住址", "按钮选择地址",
                             "编辑框参合证号", "按钮3", "按钮添加到患者资料库", "编辑框体温", "编辑框心率",
                             "编辑框收缩压", "编辑框舒张压", "编辑框牙位", "编辑框病历摘要", "编辑框初步诊断",
                             "按钮5", "编辑框治疗措施", "按钮4", "编辑框天数", "编辑框复诊日期", "按钮取消",
                             "高级选择夹1", "高级表格2", "高级表格3", "超级按钮保存病历", "编辑框已付款"})
        QVERIFY2(window.findChild<QWidget*>(name), name);
    // The buttons 按钮3, 按钮5 and 按钮4 are reached by object name, so renaming them in the form breaks
    // these lookups.
    QCOMPARE(window.findChild<QPushButton*>("按钮3")->text(), QString("查找患者"));
    QCOMPARE(window.findChild<QPushButton*>("按钮5")->text(), QString("诊断名称"));
    QCOMPARE(window.findChild<QPushButton*>("按钮4")->text(), QString("治疗措施"));
    QCOMPARE(window.按钮选择地址->text(), QString("选 择"));
    QCOMPARE(window.临床区->按钮取消->text(), QString("×"));
}

void NewPatientReceptionTest::mainWindowOpensItBehindTheLogin()
{
    TestProgram program;
    MainWindow main;
    // Logging in after MainWindow is built, then showing the login controls, makes 超级新患者接诊
    // clickable.
    program.LogInAs("李医生", "医生");
    main.SetLoginControlsVisible(true);
    bool opened = false;
    // The handler runs when a modal window with this object name opens. It records the opening and
    // rejects the dialog, so the click returns instead of blocking the test.
    OnModal("NewPatientReceptionWindow", [&](QDialog* dialog) {
        opened = true;
        dialog->reject();
    });
    ClickButton(main.超级新患者接诊);
    VERIFY_MODALS();
    QVERIFY(opened);
}

void NewPatientReceptionTest::outpatientNumber_data()
{
    // Rows fix the rule: the next number is the number of the visit added last, plus one. It is
    // not the largest number: adding 5 then 3 gives 4. 99999 gives 100000, so the number is
    // neither padded nor capped in width.
    QTest::addColumn<QList<int>>("numbers");   // in the order the visits were added
    QTest::addColumn<QString>("next");
    QTest::newRow("empty table") << QList<int>{} << "1";
    QTest::newRow("one visit") << QList<int>{41} << "42";
    QTest::newRow("last added, not largest") << QList<int>{5, 3} << "4";
    QTest::newRow("carry") << QList<int>{99999} << "100000";
}

void NewPatientReceptionTest::outpatientNumber()
{
    QFETCH(QList<int>, numbers);
    QFETCH(QString, next);
    TestProgram program;
    for (int number : numbers)
        AddVisit(program, number, "", "2024-01-01", "");
    NewPatientReceptionWindow window;
    QCOMPARE(window.透明标签门诊号->text(), next);
}

void NewPatientReceptionTest::outpatientNumberKeepsLastReadInProcess()
{
    TestProgram program;
    AddVisit(program, 7, "", "2024-01-01", "");
    {
        NewPatientReceptionWindow window;
        // With one visit numbered 7, the next number is 7 + 1 = 8.
        QCOMPARE(window.透明标签门诊号->text(), QString("8"));
    }
    // Every visit deleted since: the number read last in this run still counts.
    program.Exec("delete from 病历记录");
    NewPatientReceptionWindow window;
    // A window built after the table was emptied still shows 8. The number is carried within the
    // process from the earlier read, not only from the table.
    QCOMPARE(window.透明标签门诊号->text(), QString("8"));
    // A later visit is read anew.
    AddVisit(program, 20, "", "2024-01-02", "");
    // Calling NextOutpatientNumber directly rereads the table without building a new window. Visit
    // 20 now exists, so 20 + 1 = 21 replaces the carried 8.
    window.NextOutpatientNumber();
    QCOMPARE(window.透明标签门诊号->text(), QString("21"));
}

void NewPatientReceptionTest::lookupSingleMatchFillsPatientAndHistory()
{
    TestProgram program;
    const QString key = AddPatient(program, "王小丫", "女", "28");
    AddVisit(program, 1, key, "2023-05-06", "12.5");
    NewPatientReceptionWindow window;
    // Sex is forced to index 0 first, so the later index 1 proves the lookup set it from the
    // stored row.
    window.组合框性别->setCurrentIndex(0);

    TypeText(window.编辑框姓名, "王小丫");
    QCOMPARE(window.组合框性别->currentIndex(), 1);
    QCOMPARE(window.编辑框年龄->text(), QString("28"));
    QCOMPARE(window.编辑框住址->text(), QString("王小丫的住址"));
    QCOMPARE(window.编辑框电话->text(), QString("王小丫的电话"));
    QCOMPARE(window.编辑框参合证号->text(), QString("王小丫的卡号"));
    QCOMPARE(window.编辑框患者ID->text(), key);
    QCOMPARE(window.透明标签患者ID->text(), key);
    // One stored visit under the heading row gives 2 rows, with the visit's day in column 0.
    QCOMPARE(window.高级表格1->RowCount(), 2);
    QCOMPARE(window.高级表格1->CellText(1, 0), QString("2023-05-06"));
}

void NewPatientReceptionTest::lookupNoMatchEmptiesKey()
{
    TestProgram program;
    const QString key = AddPatient(program, "王小丫", "女", "28");
    AddVisit(program, 1, key, "2023-05-06", "");
    NewPatientReceptionWindow window;
    TypeText(window.编辑框姓名, "王小丫");
    QCOMPARE(window.编辑框患者ID->text(), key);

    TypeText(window.编辑框姓名, "二");   // "王小丫二": nobody
    // A miss does more than drop the key. It also resets every field the earlier match filled and
    // cuts the history back to its heading row.
    QCOMPARE(window.编辑框患者ID->text(), QString());
    QCOMPARE(window.透明标签患者ID->text(), QString());
    QCOMPARE(window.高级表格1->RowCount(), 1);
    QCOMPARE(window.组合框性别->currentIndex(), 0);
    QCOMPARE(window.编辑框年龄->text(), QString());
    QCOMPARE(window.编辑框住址->text(), QString());
    QCOMPARE(window.编辑框电话->text(), QString());
    QCOMPARE(window.编辑框参合证号->text(), QString());
}

void NewPatientReceptionTest::lookupEmptyNameKeepsKey()
{
    TestProgram program;
    const QString key = AddPatient(program, "王小丫", "女", "28");
    AddVisit(program, 1, key, "2023-05-06", "");
    NewPatientReceptionWindow window;
    TypeText(window.编辑框姓名, "王小丫");

    // Clearing the name resets the patient fields but keeps the key, its label and the history. An
    // unknown name, by contrast, empties the key.
    ReplaceText(window.编辑框姓名, "");
    QCOMPARE(window.组合框性别->currentIndex(), 0);
    QCOMPARE(window.编辑框年龄->text(), QString());
    QCOMPARE(window.编辑框住址->text(), QString());
    QCOMPARE(window.编辑框电话->text(), QString());
    QCOMPARE(window.编辑框参合证号->text(), QString());
    QCOMPARE(window.编辑框患者ID->text(), key);
    QCOMPARE(window.透明标签患者ID->text(), key);
    QCOMPARE(window.高级表格1->RowCount(), 2);
}

void NewPatientReceptionTest::lookupNamesakes_data()
{
    QTest::addColumn<QString>("keyBefore");   // "second", "other" or ""
    QTest::addColumn<bool>("keyKept");
    // The two 李四 rows make the name ambiguous. A key already on the form survives only if it
    // belongs to one of those namesakes.
    QTest::newRow("no key on the form") << "" << false;
    QTest::newRow("key of one namesake stays") << "second" << true;
    QTest::newRow("key of another patient goes") << "other" << false;
}

void NewPatientReceptionTest::lookupNamesakes()
{
    QFETCH(QString, keyBefore);
    QFETCH(bool, keyKept);
    TestProgram program;
    const QString other = AddPatient(program, "赵六", "男", "60");
    AddPatient(program, "李四", "男", "40");
    const QString second = AddPatient(program, "李四", "女", "41");
    NewPatientReceptionWindow window;
    // Maps the row label to a real key: "second" is the second 李四, "other" is 赵六, anything else an
    // empty key.
    const QString key = keyBefore == "second" ? second : keyBefore == "other" ? other : QString();
    // The key is placed before the name is typed, so the lookup sees it while deciding what to
    // keep.
    SetBoxText(window.编辑框患者ID, key);
    // A marker value in the age box shows whether the lookup overwrote any field.
    window.编辑框年龄->setText("typed");

    TypeText(window.编辑框姓名, "李四");
    QCOMPARE(window.编辑框患者ID->text(), keyKept ? key : QString());
    // The visible label mirrors the hidden key box in all three rows.
    QCOMPARE(window.透明标签患者ID->text(), window.编辑框患者ID->text());
    // Nothing else is filled while the name is ambiguous.
    QCOMPARE(window.编辑框年龄->text(), QString("typed"));
}

void NewPatientReceptionTest::lookupTakesSpecialNamesLiterally_data()
{
    QTest::addColumn<QString>("name");
    // Each name holds characters that carry meaning in SQL or in other query dialects. The lookup
    // must still match the stored name as plain text.
    QTest::newRow("quote") << "O'Neil";
    QTest::newRow("ampersand") << "张&三";
    QTest::newRow("day literal") << "#2014-01-01#";
    QTest::newRow("percent") << "50%";
    QTest::newRow("semicolon and comment") << "a; delete from 患者资料 --";
}

void NewPatientReceptionTest::lookupTakesSpecialNamesLiterally()
{
    QFETCH(QString, name);
    TestProgram program;
    // 张三 is stored first so the 张&三 row cannot fall back on it. It also gives a second row for the
    // count check.
    AddPatient(program, "张三");
    const QString key = AddPatient(program, name, "男", "33");
    NewPatientReceptionWindow window;
    TypeText(window.编辑框姓名, name);
    QCOMPARE(window.编辑框患者ID->text(), key);
    QCOMPARE(window.编辑框年龄->text(), QString("33"));
    // A count of 2 shows no stored patient was removed, including by the semicolon row.
    QCOMPARE(program.Value("select count(*) from 患者资料"), QString("2"));
}

void NewPatientReceptionTest::leavingNameRemovesBlanks()
{
    TestProgram program;
    const QString key = AddPatient(program, "王小丫", "女", "28");
    NewPatientReceptionWindow window;
    ShowActive(&window);
    MessageScript messages;
    // The typed name holds ASCII spaces and an ideographic space (U+3000), so no stored name
    // matches while typing and the key stays empty.
    TypeText(window.编辑框姓名, " 王 小\u3000丫 ");
    QCOMPARE(window.编辑框患者ID->text(), QString());
    // Leaving the box strips every blank, inside the name as well. The lookup then runs again on
    // the cleaned name and fills key and age.
    MoveFocus(window.编辑框年龄);
    QCOMPARE(window.编辑框姓名->text(), QString("王小丫"));
    QCOMPARE(window.编辑框患者ID->text(), key);
    QCOMPARE(window.编辑框年龄->text(), QString("28"));
    // No message was expected, so a script with no entries checks that leaving the name shows
    // none.
    VERIFY_MESSAGES(messages);
}

void NewPatientReceptionTest::leavingNameAsksAboutNamesakesEveryTime()
{
    TestProgram program;
    AddPatient(program, "李四", "男", "40");
    AddPatient(program, "李四", "女", "41");
    NewPatientReceptionWindow window;
    ShowActive(&window);
    MessageScript messages;
    const QString question = "患者资料库中有2位重名患者，是否选择添加？";
    // Two expectations mean two departures from the box. The first is answered No and the second
    // Yes, so the question is asked on each departure, not only once.
    messages.Expect(question, MbQuestionYesNo, "温馨提示！", AnswerNo);
    messages.Expect(question, MbQuestionYesNo, "温馨提示！", AnswerYes);
    TypeText(window.编辑框姓名, "李四");
    window.编辑框年龄->setText("typed");
    MoveFocus(window.编辑框电话);
    // After No, the typed marker age remains: declining fills nothing.
    QCOMPARE(window.编辑框年龄->text(), QString("typed"));
    // Yes offers both namesakes in the returning-patient picker.
    int listed = -1;
    OnModal("ReturningPatientPickerWindow", [&](QDialog* picker) {
        // The picker's own grid also has a heading row, so RowCount - 1 is the number of patients
        // offered.
        listed = picker->findChild<Grid*>("高级表格1")->RowCount() - 1;
        picker->reject();
    });
    // Focus returns to the name and leaves again, giving the second departure that the Yes answer
    // belongs to.
    MoveFocus(window.编辑框姓名);
    MoveFocus(window.编辑框电话);
    QCOMPARE(listed, 2);
    // An empty name asks nothing.
    ReplaceText(window.编辑框姓名, "");
    // With an empty name, leaving asks nothing. The script holds only the two questions above, so
    // a third would fail.
    MoveFocus(window.编辑框电话);
    VERIFY_MESSAGES(messages);
    VERIFY_MODALS();
}

void NewPatientReceptionTest::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::newRow("part of a name") << "三丰" << true;
    // The stored initials are ZSF, so lower-case input must match regardless of case.
    QTest::newRow("lower-case initials") << "zsf" << true;
    // Space-separated words each match a part of the name, so 张 and 丰 together still find 张三丰.
    QTest::newRow("two words") << "张 丰" << true;
    QTest::newRow("empty text finds everyone") << "" << true;
    QTest::newRow("patient without initials") << "无码" << true;
    QTest::newRow("ampersand is literal") << "A&B" << true;
    // The & does not split the text into alternatives, so the whole string must appear and nobody
    // has it.
    QTest::newRow("ampersand joins nothing") << "张三丰&ZSF" << false;
    QTest::newRow("day literal is literal") << "#2014-01-01#" << true;
    QTest::newRow("quote") << "O'N" << true;
    QTest::newRow("nobody") << "钱七" << false;
}

void NewPatientReceptionTest::search()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    TestProgram program;
    AddPatient(program, "张三丰", "男", "70", "ZSF");
    // Inserted directly so the initials column stays null; that patient must still be found by
    // name.
    program.Exec("insert into 患者资料 (姓名, 性别, 年龄, 住址) values ('无码人', '男', '1', '某地')");
    AddPatient(program, "A&B");
    AddPatient(program, "#2014-01-01#");
    AddPatient(program, "O'Neil");
    NewPatientReceptionWindow window;
    // Signals are blocked so setting the text does not run the name lookup. Only SearchPatient's
    // own search is exercised.
    window.编辑框姓名->blockSignals(true);
    window.编辑框姓名->setText(text);
    window.编辑框姓名->blockSignals(false);
    MessageScript messages;
    // A miss shows a message; a hit opens the picker, which is rejected at once.
    if (!found)
        messages.Expect("患者信息库中未搜索到您要找的患者，请在姓名栏内重新输入条件", MbOk, "信息提示！");
    else
        OnModal("ReturningPatientPickerWindow", [](QDialog* picker) { picker->reject(); });
    window.SearchPatient();
    VERIFY_MESSAGES(messages);
    VERIFY_MODALS();
}

void NewPatientReceptionTest::registrationChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    const QString noName = "请正确填写患者姓名再点击添加到患者信息库";
    const QString noAge = "请正确填写患者年龄再点击添加到患者信息库";
    const QString noAddress = "请正确填写患者家庭住址或工作单位再点击添加到患者信息库";
    // Checks run in order name, age, address, and only the first failing one is reported. With all
    // three empty the name message wins, and with age and address both missing the age message
    // wins.
    QTest::newRow("nothing") << "" << "" << "" << noName;
    QTest::newRow("no name") << "" << "30" << "城关" << noName;
    QTest::newRow("no age nor address") << "新人" << "" << "" << noAge;
    QTest::newRow("no age") << "新人" << "" << "城关" << noAge;
    QTest::newRow("no address") << "新人" << "30" << "" << noAddress;
}

void NewPatientReceptionTest::registrationChecks()
{
    QFETCH(QString, name);
    QFETCH(QString, age);
    QFETCH(QString, address);
    QFETCH(QString, message);
    TestProgram program;
    NewPatientReceptionWindow window;
    // The name lookup runs here but the table is empty, so it finds nothing.
    SetBoxText(window.编辑框姓名, name);
    window.编辑框年龄->setText(age);
    window.编辑框住址->setText(address);
    MessageScript messages;
    messages.Expect(message, MbOk, "温馨提示！");
    ClickButton(window.按钮添加到患者资料库);
    VERIFY_MESSAGES(messages);
    // A refused registration writes no row.
    QCOMPARE(program.Value("select count(*) from 患者资料"), QString("0"));
}

void NewPatientReceptionTest::registrationAddsPatientAndReadsKeyBack()
{
    TestProgram program;
    // Another patient exists first, so the new key is not simply the first key the table hands
    // out.
    AddPatient(program, "别人");
    FakeClock clock(QDateTime(QDate(2024, 3, 10), QTime(9, 5, 7)));
    NewPatientReceptionWindow window;
    TypeText(window.编辑框姓名, "张三");
    window.组合框性别->setCurrentIndex(1);
    TypeText(window.编辑框年龄, "35");
    TypeText(window.编辑框电话, "13800000000");
    TypeText(window.编辑框住址, "城关镇");
    TypeText(window.编辑框参合证号, "HZ-1");
    MessageScript messages;
    messages.Expect("患者张三的资料已添加成功。", MbOk, "温馨提示！");
    ClickButton(window.按钮添加到患者资料库);
    VERIFY_MESSAGES(messages);

    // Rows joins each row's columns with '|'. The modification time comes from the fake clock with
    // seconds. Sex 女 comes from index 1, and the initials ZS are derived from the name.
    QCOMPARE(program.Rows("select 姓名, 修改时间, 性别, 年龄, 住址, 电话, 参合证号, 简码 from 患者资料 "
                          "where 姓名 = '张三'"),
             QStringList{"张三|2024-03-10 09:05:07|女|35|城关镇|13800000000|HZ-1|ZS"});
    const QString key = program.Value("select 患者ID from 患者资料 where 姓名 = '张三'");
    QCOMPARE(window.编辑框患者ID->text(), key);
    QCOMPARE(window.透明标签患者ID->text(), key);
    // A just-registered patient has no visits, so the history shows only its heading row.
    QCOMPARE(window.高级表格1->RowCount(), 1);
}

void NewPatientReceptionTest::registrationAsksAboutNamesakes()
{
    TestProgram program;
    AddPatient(program, "李四");
    AddPatient(program, "李四");
    NewPatientReceptionWindow window;
    SetBoxText(window.编辑框姓名, "李四");
    window.编辑框年龄->setText("50");
    window.编辑框住址->setText("城关");
    // The question names the patient and the count of namesakes already stored, here 2.
    const QString question = "患者资料库中有与李四同名患者2位，是否继续添加？";
    {
        MessageScript messages;
        messages.Expect(question, MbExclamationYesNo, "温馨提示！", AnswerNo);
        ClickButton(window.按钮添加到患者资料库);
        VERIFY_MESSAGES(messages);
        QCOMPARE(program.Value("select count(*) from 患者资料"), QString("2"));
        // Answering No writes nothing and leaves the key empty. The name itself was ambiguous, so
        // no key came from the lookup either.
        QCOMPARE(window.编辑框患者ID->text(), QString());
    }
    MessageScript messages;
    messages.Expect(question, MbExclamationYesNo, "温馨提示！", AnswerYes);
    messages.Expect("患者李四的资料已添加成功。", MbOk, "温馨提示！");
    ClickButton(window.按钮添加到患者资料库);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Value("select count(*) from 患者资料"), QString("3"));
    // On Yes the new row is added and its key read back; with no other writer it is the largest
    // key.
    QCOMPARE(window.编辑框患者ID->text(), program.Value("select max(患者ID) from 患者资料"));
}

// Another desk registers patients of the same name over and over while this window registers
// its own: the window's key is always the key of the row it added, never a namesake's that
// came a moment later.
void NewPatientReceptionTest::registrationWhileAnotherDeskRegistersNamesakes()
{
    TestProgram program;
    NewPatientReceptionWindow window;
    const QString path = program.DatabasePath();
    const QString password = App().DatabasePassword;
    std::atomic<bool> stop{false};
    // The other desk uses its own Connection on the same file and password, in a separate thread
    // from std::async. It returns how many rows it managed to add.
    auto otherDesk = std::async(std::launch::async, [path, password, &stop] {
        Connection desk;
        if (!desk.Open(path, password))
            return 0;
        PatientStore store(desk);
        int added = 0;
        // A desk that registers a patient every few milliseconds, as fast as no desk ever does.
        while (!stop && added < 10000) {
            added += store.AddPatient({QString(), "张三", "男", "60", "别的村", "别的台", "", "ZS",
                                       "2024-03-10 09:00:00"}) ? 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return added;
    });
    // Every question (how many namesakes there are by then) is answered Yes.
    const auto previous = Hooks().message;
    QStringList shown;
    // The replacement records every text and answers Yes whatever the box type, so each namesake
    // question lets registration go on.
    Hooks().message = [&shown](const QString& text, int, const QString&) {
        shown << text;
        return AnswerYes;
    };
    for (int i = 0; i < 20; ++i) {
        SetBoxText(window.编辑框姓名, "张三");
        window.编辑框年龄->setText("35");
        window.编辑框住址->setText("城关");
        // Each round uses its own phone value, so the row this window added can be told apart from
        // the other desk's rows, whose phone differs.
        window.编辑框电话->setText("本台" + QString::number(i));
        ClickButton(window.按钮添加到患者资料库);
        QCOMPARE(shown.last(), QString("患者张三的资料已添加成功。"));
        // The key on the form must equal the key of the row holding this round's phone. A
        // namesake's key, or the newest key overall, would fail here.
        QCOMPARE(window.编辑框患者ID->text(),
                 program.Value("select 患者ID from 患者资料 where 电话 = '本台" + QString::number(i) + "'"));
    }
    Hooks().message = previous;
    // Setting stop ends the other desk's loop, and get() waits for its thread. A positive count
    // proves rows really were being added while this window registered.
    stop = true;
    QVERIFY(otherDesk.get() > 0);
}

void NewPatientReceptionTest::failedRegistrationAddsNothing()
{
    TestProgram program;
    AddPatient(program, "张三");
    AddPatient(program, "张三");
    NewPatientReceptionWindow window;
    SetBoxText(window.编辑框姓名, "张三");
    window.编辑框年龄->setText("35");
    window.编辑框住址->setText("城关");
    // Two stored namesakes make the name ambiguous, so no key was filled before the click.
    QCOMPARE(window.编辑框患者ID->text(), QString());
    // From here, inserts into 患者资料 fail, so the Yes answer leads to the failure message.
    program.FailInserts("患者资料");
    MessageScript messages;
    messages.Expect("患者资料库中有与张三同名患者2位，是否继续添加？", MbExclamationYesNo, "温馨提示！", AnswerYes);
    messages.Expect("患者张三的资料添加失败。。", MbOk, "温馨提示！");
    ClickButton(window.按钮添加到患者资料库);
    VERIFY_MESSAGES(messages);
    // No row, and no older namesake's key on the form.
    QCOMPARE(program.Value("select count(*) from 患者资料"), QString("2"));
    QCOMPARE(window.编辑框患者ID->text(), QString());
    QCOMPARE(window.透明标签患者ID->text(), QString());
}

void NewPatientReceptionTest::registrationInReadOnlyFileNamesIt()
{
    TestProgram program;
    UnwritableDatabase unwritable(program.DatabasePath(), false);
    REQUIRE_RIGHTS_TAKEN(unwritable);
    NewPatientReceptionWindow window;
    TypeText(window.编辑框姓名, "张三");
    TypeText(window.编辑框年龄, "35");
    TypeText(window.编辑框住址, "城关镇");
    MessageScript messages;
    messages.Expect("患者张三的资料添加失败。。", MbOk, "温馨提示！");
    // After the failure message, a second error names the database file in native separators.
    messages.Expect("数据库文件不可写入：" + QDir::toNativeSeparators(unwritable.Place()) + "，请检查文件的权限。", MbError, "错误");
    ClickButton(window.按钮添加到患者资料库);
    // QTRY_COMPARE keeps processing events until both messages have shown, since the second one
    // may come later through the event loop.
    QTRY_COMPARE(messages.shown.size(), 2);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Value("select count(*) from 患者资料"), QString("0"));
    QCOMPARE(window.编辑框患者ID->text(), QString());
    // The typed address is kept after the failure, so the entry is not lost.
    QCOMPARE(window.编辑框住址->text(), QString("城关镇"));
}

void NewPatientReceptionTest::history()
{
    TestProgram program;
    const QString key = AddPatient(program, "王小丫");
    const QString other = AddPatient(program, "别人");
    AddVisit(program, 1, key, "2023-05-06", "", "慢性牙髓炎", "根管治疗");
    AddVisit(program, 2, other, "2023-05-07", "9");
    AddVisit(program, 3, key, "2023-06-01", "12.5", "牙周炎", "洁治");
    NewPatientReceptionWindow window;
    // Setting the key box alone fills the history; no name is typed.
    SetBoxText(window.编辑框患者ID, key);

    Grid* grid = window.高级表格1;
    QCOMPARE(grid->RowCount(), 3);
    // Only the key's two visits appear, in the order they were added, skipping the other patient's
    // visit. Null arrears show as 0.00, and 12.5 shows with two decimals as 12.50.
    const QStringList expected{"2023-05-06|慢性牙髓炎|根管治疗|0.00", "2023-06-01|牙周炎|洁治|12.50"};
    for (int row = 1; row <= 2; ++row) {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << grid->CellText(row, c);
        QCOMPARE(cells.join('|'), expected[row - 1]);
        // Columns 1 and 2 of data rows are left-aligned, while the heading row is centred, as
        // creation checks.
        QCOMPARE(grid->CellAlignment(row, 1) & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
        QCOMPARE(grid->CellAlignment(row, 2) & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
    }
    QCOMPARE(window.透明标签患者ID->text(), key);

    // Emptying the key clears the history to its heading row and empties the label.
    SetBoxText(window.编辑框患者ID, QString());
    QCOMPARE(grid->RowCount(), 1);
    QCOMPARE(window.透明标签患者ID->text(), QString());
}

void NewPatientReceptionTest::historyWidth_data()
{
    QTest::addColumn<int>("visits");
    QTest::addColumn<int>("width");
    // With nine visits the treatment column keeps 134. At ten it narrows to 118, so these two rows
    // pin the boundary.
    QTest::newRow("9 visits") << 9 << 134;
    QTest::newRow("10 visits") << 10 << 118;
}

void NewPatientReceptionTest::historyWidth()
{
    QFETCH(int, visits);
    QFETCH(int, width);
    TestProgram program;
    const QString key = AddPatient(program, "王小丫");
    for (int i = 1; i <= visits; ++i)
        AddVisit(program, i, key, "2023-05-06", "");
    NewPatientReceptionWindow window;
    SetBoxText(window.编辑框患者ID, key);
    QCOMPARE(window.高级表格1->RowCount(), visits + 1);
    QCOMPARE(window.高级表格1->ColumnWidth(2), width);
}

void NewPatientReceptionTest::historyIgnoresVisitsWithoutKey()
{
    TestProgram program;
    // A visit without a patient key must not show under an empty key: matching an empty key would
    // wrongly list it.
    AddVisit(program, 1, "", "2023-05-06", "");
    NewPatientReceptionWindow window;
    SetBoxText(window.编辑框患者ID, QString());
    QCOMPARE(window.高级表格1->RowCount(), 1);
}

void NewPatientReceptionTest::appointmentDate_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("date");
    // The date is the frozen day plus the parsed count: 7 days after the 10th gives the 17th.
    QTest::newRow("a week") << "7" << "2024-03-17";
    // The fraction is cut toward zero, so 1.9 adds one day and -1.9 takes one away, the same as
    // -1.
    QTest::newRow("fraction cut toward zero") << "1.9" << "2024-03-11";
    QTest::newRow("negative") << "-1" << "2024-03-09";
    QTest::newRow("negative fraction") << "-1.9" << "2024-03-09";
    // Text that does not parse, and a single blank, count as zero days and give the frozen day
    // itself.
    QTest::newRow("not a number") << "abc" << "2024-03-10";
    QTest::newRow("the cancel sign typed") << "×" << "2024-03-10";
    QTest::newRow("blank") << " " << "2024-03-10";
    // An empty count gives an empty date. So do counts too large in either sign, and one past the
    // calendar's range.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("huge") << "1e20" << "";
    QTest::newRow("huge negative") << "-1e20" << "";
    QTest::newRow("past the calendar") << "3000000" << "";
    QTest::newRow("infinite") << "inf" << "2024-03-10";
}

void NewPatientReceptionTest::appointmentDate()
{
    QFETCH(QString, days);
    QFETCH(QString, date);
    TestProgram program;
    FakeClock clock(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    NewPatientReceptionWindow window;
    // The date box is preset so each row proves it gets overwritten, including to empty.
    window.临床区->编辑框复诊日期->setText("stale");
    SetBoxText(window.临床区->编辑框天数, days);
    QCOMPARE(window.临床区->编辑框复诊日期->text(), date);

    // "×" empties the day count and with it the date.
    SetBoxText(window.临床区->编辑框天数, "3");
    // The cancel button empties the day count, and that change in turn empties the date.
    ClickButton(window.临床区->按钮取消);
    QCOMPARE(window.临床区->编辑框天数->text(), QString());
    QCOMPARE(window.临床区->编辑框复诊日期->text(), QString());
}

void NewPatientReceptionTest::appointmentCountsFromTypingDay()
{
    TestProgram program;
    FakeClock clock(QDateTime(QDate(2024, 3, 10), QTime(23, 59, 30)));
    NewPatientReceptionWindow window;
    // The window is built just before midnight and the clock then moves to the next day before
    // typing. So 7 days count from the 11th, giving the 18th.
    clock.Set(QDateTime(QDate(2024, 3, 11), QTime(0, 0, 30)));
    TypeText(window.临床区->编辑框天数, "7");
    QCOMPARE(window.临床区->编辑框复诊日期->text(), QString("2024-03-18"));
    // The visit label keeps the day the window was built.
    QCOMPARE(window.透明标签就诊时间->text(), QString("2024-03-10"));
}

void NewPatientReceptionTest::enterChain_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("next");
    const QStringList chain{"编辑框姓名", "组合框性别", "编辑框年龄", "编辑框电话", "编辑框住址", "编辑框参合证号",
                            "编辑框体温", "编辑框心率", "编辑框收缩压", "编辑框舒张压", "编辑框牙位",
                            "编辑框病历摘要", "编辑框初步诊断", "编辑框治疗措施", "编辑框天数", "编辑框收费项目"};
    // Each entry names its successor. The last one, 编辑框收费项目, is only a target here; its own Enter
    // opens the fee picker, as enterActions shows.
    for (int i = 0; i + 1 < chain.size(); ++i)
        QTest::newRow(qPrintable(chain[i])) << chain[i] << chain[i + 1];
    // The lab boxes form a chain of their own that ends at the lab maker combo.
    QTest::newRow("编辑框外加工牙位") << "编辑框外加工牙位" << "编辑框加工项目";
    QTest::newRow("编辑框加工项目") << "编辑框加工项目" << "组合框2";
}

void NewPatientReceptionTest::enterChain()
{
    QFETCH(QString, box);
    QFETCH(QString, next);
    TestProgram program;
    // One maker gives the lab combo an item to land on.
    program.Exec("insert into 外加工厂家 (厂家全称) values ('华美义齿')");
    NewPatientReceptionWindow window;
    ShowActive(&window);
    MessageScript messages;
    QWidget* from = window.findChild<QWidget*>(box);
    QVERIFY(from);
    // Focusing the fee entry first puts a page of the tabs in front. If the start box lies on page
    // 1, focusing it there brings that page forward so it can take focus.
    window.票据区->FocusEntry(window.票据区->编辑框收费项目);   // a page in front either way
    if (window.票据区->高级选择夹1->widget(1)->isAncestorOf(from))
        window.票据区->FocusEntry(from);
    PressEnter(from);
    QCOMPARE(FocusedName(), next);
    // Enter must neither close the window nor show a message while moving focus.
    QVERIFY(window.isVisible());
    VERIFY_MESSAGES(messages);
}

void NewPatientReceptionTest::enterActions()
{
    TestProgram program;
    program.Exec("insert into 外加工厂家 (厂家全称) values ('华美义齿')");
    NewPatientReceptionWindow window;
    ShowActive(&window);
    BillArea* bills = window.票据区;

    // The fee search box runs the search and goes on to the quantity.
    OnModal("FeeItemPickerWindow", [](QDialog* dialog) { dialog->reject(); });
    PressEnter(bills->编辑框收费项目);
    VERIFY_MODALS();
    // The picker records which window called it. ShowActive afterwards makes the window active
    // again after the modal.
    QCOMPARE(App().FeeItemPickerCaller.data(), static_cast<QWidget*>(&window));
    QCOMPARE(window.focusWidget(), bills->编辑框数量);
    ShowActive(&window);

    // The quantity box adds the line: with no item picked it is refused.
    {
        MessageScript messages;
        messages.Expect("操作程序有误！请先选择收费项目。", MbOk, "温馨提示！");
        // Enter in the quantity tries to add a line with no item picked. It is refused with a
        // message and focus returns to the fee search.
        PressEnter(bills->编辑框数量);
        VERIFY_MESSAGES(messages);
        QCOMPARE(FocusedName(), QString("编辑框收费项目"));
        QCOMPARE(bills->FeeLineCount(), 0);
    }

    // The lab combo runs the lab search, recomputes and goes on to the lab quantity.
    bills->FocusEntry(bills->组合框2);
    // A nonzero paid amount is set first so the recompute shows: afterwards it reads 0.00.
    SetBoxText(bills->编辑框已付款, "5");
    OnModal("LabItemPickerWindow", [](QDialog* dialog) { dialog->reject(); });
    PressEnter(bills->组合框2);
    VERIFY_MODALS();
    QCOMPARE(App().LabItemPickerCaller.data(), static_cast<QWidget*>(&window));
    QCOMPARE(window.focusWidget(), bills->编辑框外加工数量);
    ShowActive(&window);
    QCOMPARE(bills->编辑框已付款->text(), QString("0.00"));

    // The lab quantity adds the line and returns to the tooth position, also when refused.
    {
        MessageScript messages;
        messages.Expect("请填写您需要做外加工项目的牙位信息。", MbOk, "温馨提示！");
        // With no tooth position the lab line is refused. Focus goes to the lab tooth box so it
        // can be filled.
        PressEnter(bills->编辑框外加工数量);
        VERIFY_MESSAGES(messages);
        QCOMPARE(FocusedName(), QString("编辑框外加工牙位"));
    }
    {
        MessageScript messages;
        messages.Expect("请在加工项目栏内输入条件并选择厂家然后点击查找选择。", MbOk, "温馨提示！");
        // With tooth and quantity filled but no lab item chosen, a different message refuses the
        // line, and no lab line is added.
        TypeText(bills->编辑框外加工牙位, "11");
        TypeText(bills->编辑框外加工数量, "1");
        PressEnter(bills->编辑框外加工数量);
        VERIFY_MESSAGES(messages);
        QCOMPARE(FocusedName(), QString("编辑框外加工牙位"));
        QCOMPARE(bills->LabLineCount(), 0);
    }

    // Enter in a box outside the chain clicks no button and changes nothing.
    MessageScript messages;
    TypeText(window.编辑框年龄, "3");
    // 编辑框复诊日期 is outside the chain. Enter there registers nothing, even though age is filled, and
    // the window stays open.
    PressEnter(window.临床区->编辑框复诊日期);
    QVERIFY(window.isVisible());
    QCOMPARE(program.Value("select count(*) from 患者资料"), QString("0"));
    VERIFY_MESSAGES(messages);
}

void NewPatientReceptionTest::otherKeysDoNothing()
{
    TestProgram program;
    NewPatientReceptionWindow window;
    ShowActive(&window);
    MessageScript messages;
    window.票据区->FocusEntry(window.票据区->编辑框收费项目);
    // Keys other than Enter neither open the fee picker (its caller stays null) nor move focus.
    QTest::keyClick(window.票据区->编辑框收费项目, Qt::Key_F5);
    QTest::keyClick(window.票据区->编辑框数量, Qt::Key_Space);
    QVERIFY(App().FeeItemPickerCaller.isNull());
    QCOMPARE(FocusedName(), QString("编辑框收费项目"));
    VERIFY_MESSAGES(messages);
}

void NewPatientReceptionTest::caseNotesTakeNoNewLine()
{
    TestProgram program;
    NewPatientReceptionWindow window;
    ShowActive(&window);
    TypeText(window.临床区->编辑框病历摘要, "主诉牙痛");
    // Return and the keypad Enter both go to the case-notes box. The first moves focus to the
    // diagnosis, and neither adds a line break to the text.
    PressEnter(window.临床区->编辑框病历摘要);
    QTest::keyClick(window.临床区->编辑框病历摘要, Qt::Key_Enter);
    QCOMPARE(window.临床区->编辑框病历摘要->toPlainText(), QString("主诉牙痛"));
    QCOMPARE(FocusedName(), QString("编辑框初步诊断"));
}

void NewPatientReceptionTest::escapeKeepsWindowOpen()
{
    TestProgram program;
    NewPatientReceptionWindow window;
    ShowActive(&window);
    QTest::keyClick(window.编辑框年龄, Qt::Key_Escape);
    // Escape on a child and on the window itself leaves it visible, though a QDialog closes on
    // Escape by default.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.isVisible());
}

void NewPatientReceptionTest::tabChangeAndHiddenPage()
{
    TestProgram program;
    NewPatientReceptionWindow window;
    ShowActive(&window);
    BillArea* bills = window.票据区;
    // Switching tabs focuses the first entry of the page now in front: the lab tooth box on page
    // 1, the fee search on page 0.
    bills->高级选择夹1->setCurrentIndex(1);
    QCOMPARE(FocusedName(), QString("编辑框外加工牙位"));
    bills->高级选择夹1->setCurrentIndex(0);
    QCOMPARE(FocusedName(), QString("编辑框收费项目"));

    // Enter in the day count brings the fee page to the front, wherever the user was.
    bills->高级选择夹1->setCurrentIndex(1);
    // Enter in the day count brings page 0 forward even when page 1 was in front, then focuses the
    // fee search.
    PressEnter(window.临床区->编辑框天数);
    QCOMPARE(bills->高级选择夹1->currentIndex(), 0);
    QCOMPARE(FocusedName(), QString("编辑框收费项目"));
}

void NewPatientReceptionTest::toothPositionIsCopied()
{
    TestProgram program;
    NewPatientReceptionWindow window;
    // The clinical tooth position is copied into the lab tooth box as it changes, including when
    // it is emptied.
    TypeText(window.临床区->编辑框牙位, "36");
    QCOMPARE(window.票据区->编辑框外加工牙位->text(), QString("36"));
    ReplaceText(window.临床区->编辑框牙位, "");
    QCOMPARE(window.票据区->编辑框外加工牙位->text(), QString());
}

// QTEST_MAIN creates the application object that the windows need. The moc include is required
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(NewPatientReceptionTest)
#include "tst_new_patient_reception.moc"
