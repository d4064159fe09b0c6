// Start-up, main window, login, administrator check and the permission password windows.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "app/AppEvents.h"
#include "app/AppState.h"
#include "records/BackOfficePasswordWindow.h"
#include "app/ChangePermissionPasswordWindow.h"
#include "app/Login.h"
#include "app/LoginWindow.h"
#include "mainwindow/MainWindow.h"
#include "app/StartUp.h"
#include "db/engine/Connection.h"
#include "db/ClinicDatabase.h"
#include "db/engine/Database.h"
#include "db/engine/RecordSet.h"
#include "platform/Platform.h"
#include "support/TestSupport.h"
#include "widgets/Widgets.h"

// Holds only when all four login controls (the switch-user and exit buttons and 透明标签4, 透明标签5) are
// shown; one hidden control makes it false.
static bool LoginControlsVisible(MainWindow& window)
{
    return !window.超级按钮切换用户->isHidden() && !window.超级按钮退出->isHidden()
        && !window.透明标签4->isHidden() && !window.透明标签5->isHidden();
}

// Not simply the negation of LoginControlsVisible: a mixed state, with some controls shown and
// some hidden, fails both helpers, so each check proves all four moved together.
static bool LoginControlsHidden(MainWindow& window)
{
    return window.超级按钮切换用户->isHidden() && window.超级按钮退出->isHidden()
        && window.透明标签4->isHidden() && window.透明标签5->isHidden();
}

// Each slot builds its own TestProgram, so the database and App() settings a slot changes do not
// carry into the next slot. Slots ending in _data supply rows for the slot of the same name.
class AppTest : public QObject {
    Q_OBJECT
private slots:
    void startShowsClinicAndHidesLoginControls();
    void emptyClinicNameShowsFixedText();
    void existingSkinPackIsLeftAlone();
    void runningProgramsAreListed();
    void secondInstanceEndsBeforeOpeningDatabase_data();
    void secondInstanceEndsBeforeOpeningDatabase();
    // Reuses the process lists and refusal flags of the second-instance rows, so both tests judge
    // the same lists the same way.
    void refusedCopyCreatesNoDatabase_data() { secondInstanceEndsBeforeOpeningDatabase_data(); }
    void refusedCopyCreatesNoDatabase();
    void unreadableDatabaseShowsMessageOnce();
    void clinicChangeShowsNameAndPhoneOnly();
    void layoutCutsTowardZero();
    void topMenusAndItemsInOrder();
    void gates_data();
    void gates();
    void switchUserMenu();
    void logOutHidesControlsAndKeepsName();
    void helpAboutAndClose();
    void logIn_data();
    void logIn();
    void logInUsesFirstAccountOfAName();
    void accountsThatCannotLogIn();
    void failedAttemptAfterAdministratorLogin();
    void enterAndChoosingAName();
    void logInWhileAnotherProgramLocks_data();
    void logInWhileAnotherProgramLocks();
    void backOfficePassword();
    void changePermissionPasswordChecks_data();
    void changePermissionPasswordChecks();
    void changePermissionPasswordAndHints();
    void failedPermissionSaveSaysSo_data();
    void failedPermissionSaveSaysSo();
    void unreadablePermissionPasswordNeverGrants();
    void mainWindowScreenshot();
    void programDatabaseFollowsSettings();
};

void AppTest::startShowsClinicAndHidesLoginControls()
{
    TestProgram program;
    // Row id 1 of 机构名称 holds the clinic name and phone that the window reads at start.
    program.Exec("update 机构名称 set 机构名称 = '阳光口腔', 电话 = '0551-1234567' where id = 1");
    MessageScript messages;
    MainWindow window;
    QCOMPARE(window.windowTitle(), QString("Qelvoro口腔门诊管理系统1.0"));
    QCOMPARE(App().ProductTitle, QString("Qelvoro口腔门诊管理系统1.0"));
    // The label joins the saved clinic name and a fixed suffix. With no saved name, the next test
    // shows the suffix alone.
    QCOMPARE(window.透明机构名称->text(), QString("阳光口腔业务管理系统"));
    QCOMPARE(window.透明联系电话->text(), QString("联系电话：0551-1234567  "));
    QCOMPARE(App().InstitutionName, QString("阳光口腔"));
    QVERIFY(!window.透明标签3->text().isEmpty());
    // Start-up leaves all four login controls hidden until someone logs in.
    QVERIFY(LoginControlsHidden(window));
    // Start-up writes the skin pack beside the program. On Windows the next check also finds it
    // marked hidden.
    QVERIFY(FileExists(program.Directory() + "/SkinH_EL.dll"));
#ifdef Q_OS_WIN
    QVERIFY(QFileInfo(program.Directory() + "/SkinH_EL.dll").isHidden());
#endif
    VERIFY_MESSAGES(messages);
}

void AppTest::emptyClinicNameShowsFixedText()
{
    TestProgram program;
    MainWindow window;
    // With the clinic row left as the test program ships it, the name label shows only the suffix
    // and the phone label only its prefix and trailing spaces.
    QCOMPARE(window.透明机构名称->text(), QString("业务管理系统"));
    QCOMPARE(window.透明联系电话->text(), QString("联系电话：  "));
}

void AppTest::existingSkinPackIsLeftAlone()
{
    TestProgram program;
    const QString pack = program.Directory() + "/SkinH_EL.dll";
    // A file already at the pack's path must survive start-up byte for byte, so its content is
    // written first and read back after the window opens.
    QVERIFY(WriteFileBytes(pack, "older pack"));
    MainWindow window;
    QFile file(pack);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("older pack"));
}

// The single-instance check reads the system's own list of running programs: this test program
// is in it under its file name (Linux keeps the first 15 characters of a name).
void AppTest::runningProgramsAreListed()
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Names longer than 15 characters are cut to their first 15 before the lookup, which matches
    // the Linux limit on process names.
    QVERIFY2(RunningProcessNames().contains(self.left(15)), qPrintable(self));
}

void AppTest::secondInstanceEndsBeforeOpeningDatabase_data()
{
    QTest::addColumn<QStringList>("processes");
    QTest::addColumn<bool>("refused");
    QTest::newRow("one copy") << QStringList{"qelvo1.0.exe", "bash"} << false;
    // Names are compared without regard to case: "QELVO1.0.EXE" and "qelvo1.0.exe" count as two
    // copies, so this start is refused.
    QTest::newRow("two copies, any case") << QStringList{"QELVO1.0.EXE", "qelvo1.0.exe"} << true;
    QTest::newRow("three copies") << QStringList{"qelvo1.0.exe", "Qelvo1.0.exe", "qelvo1.0.exe"} << true;
    // Only exact matches of the program's own file name count, so "qelvo2.0.exe" and "qelvo1.0"
    // without an extension leave just one copy.
    QTest::newRow("other names not counted") << QStringList{"qelvo1.0.exe", "qelvo2.0.exe", "qelvo1.0"} << false;
}

void AppTest::secondInstanceEndsBeforeOpeningDatabase()
{
    QFETCH(QStringList, processes);
    QFETCH(bool, refused);
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '阳光口腔' where id = 1");
    FakeProcesses fake(processes);
    PlatformRecorder recorder;
    MessageScript messages;
    // The refusal is the only message expected. Any other message box shown during start-up makes
    // VERIFY_MESSAGES fail.
    if (refused)
        messages.Expect("Qelvoro口腔门诊管理系统已经开启，请勿重复打开。", MbExclamation, "提示");
    MainWindow window;
    VERIFY_MESSAGES(messages);
    if (refused) {
        // A refused copy asks to exit with code 0 and returns before the database is read, so the
        // clinic name stays empty in both App() and the label.
        QCOMPARE(recorder.exitCodes, QList<int>{0});
        QVERIFY(App().InstitutionName.isEmpty());
        QVERIFY(window.透明机构名称->text().isEmpty());
    } else {
        QVERIFY(recorder.exitCodes.isEmpty());
        QCOMPARE(App().InstitutionName, QString("阳光口腔"));
    }
}

// The start before the main window in a folder without a database: a refused second copy
// leaves the folder as it was; a first copy gets a new database there.
void AppTest::refusedCopyCreatesNoDatabase()
{
    QFETCH(QStringList, processes);
    QFETCH(bool, refused);
    TestProgram program;
    QTemporaryDir otherFolder;
    QVERIFY(otherFolder.isValid());
    // Points the program at an empty temporary folder, so any file that the start creates shows up
    // in the folder listing below.
    App().ProgramDirectory = otherFolder.path();
    FakeProcesses fake(processes);
    PlatformRecorder recorder;
    MessageScript messages;
    if (refused)
        messages.Expect("Qelvoro口腔门诊管理系统已经开启，请勿重复打开。", MbExclamation, "提示");
    // PrepareStart returns false for a refused copy and true otherwise. A first copy gets a new
    // database in the empty folder.
    QCOMPARE(PrepareStart(), !refused);
    VERIFY_MESSAGES(messages);
    QCOMPARE(recorder.exitCodes, refused ? QList<int>{0} : QList<int>{});
    const QStringList entries = QDir(otherFolder.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QCOMPARE(entries, refused ? QStringList{} : QStringList{"门诊.mdb"});
}

void AppTest::unreadableDatabaseShowsMessageOnce()
{
    TestProgram program;
    // A wrong database password makes the open fail. The window then shows exactly one error
    // message and falls back to the fixed texts.
    App().DatabasePassword = "not-the-key";
    MessageScript messages;
    messages.Expect("无法打开数据库文件门诊.mdb，请检查数据库文件和数据库密码设置。", MbError, "错误");
    MainWindow window;
    VERIFY_MESSAGES(messages);
    QCOMPARE(window.透明机构名称->text(), QString("业务管理系统"));
    QCOMPARE(window.透明联系电话->text(), QString("联系电话：  "));
    // The error text must not include the database password that was tried.
    for (const ShownMessage& m : messages.shown)
        QVERIFY(!m.text.contains("not-the-key"));
}

// A saved clinic name or phone is read and shown again, and nothing else of the start-up runs:
// no second-copy test (another copy started meanwhile does not end this one), no skin pack
// written, and the login controls stay as the login left them.
void AppTest::clinicChangeShowsNameAndPhoneOnly()
{
    TestProgram program;
    MainWindow window;
    program.LogInAs("admin", "管理员");
    // Stands in for a login made through the login window, which shows the controls.
    window.SetLoginControlsVisible(true);
    const QString pack = program.Directory() + "/SkinH_EL.dll";
    // The pack is removed so that a rerun of start-up would be seen by its returning.
    QVERIFY(QFile::remove(pack));
    // Two copies are faked. If the second-copy check ran again it would refuse and record an exit,
    // and the exit-code check below would fail.
    FakeProcesses secondCopy({"qelvo1.0.exe", "qelvo1.0.exe"});
    PlatformRecorder recorder;
    MessageScript messages;
    program.Exec("update 机构名称 set 机构名称 = '新名字', 电话 = '222' where id = 1");
    // Only the clinic-data event is raised; the window must react by rereading row 1 and nothing
    // more.
    emit Events().ClinicDataChanged();
    VERIFY_MESSAGES(messages);
    QCOMPARE(window.透明机构名称->text(), QString("新名字业务管理系统"));
    QCOMPARE(window.透明联系电话->text(), QString("联系电话：222  "));
    QVERIFY(LoginControlsVisible(window));
    QVERIFY(recorder.exitCodes.isEmpty());
    QVERIFY(!FileExists(pack));

    // Clicking exit still works after the refresh, so the button keeps its connection.
    ClickButton(window.超级按钮退出);
    QVERIFY(LoginControlsHidden(window));
}

void AppTest::layoutCutsTowardZero()
{
    TestProgram program;
    MainWindow window;
    window.show();
    // As fitted into a smaller screen: the window's size is fixed, the user cannot resize it.
    window.setFixedSize(999, 700);
    // The new size reaches the window only after the windowing system applies it, so the
    // comparison is retried until it holds or times out.
    QTRY_COMPARE(window.width(), 999);
    QCOMPARE(window.超级按钮退出->x(), 949);        // 999 x 0.95 = 949.05
    QCOMPARE(window.透明标签5->x(), 949);
    QCOMPARE(window.超级按钮切换用户->x(), 889);    // 889.11
    QCOMPARE(window.透明标签4->x(), 879);           // 879.12
    // 999 x 0.42 = 419.58 is cut to 419, where rounding would give 420. This row is the one that
    // tells cutting toward zero apart from rounding.
    QCOMPARE(window.透明联系电话->x(), 419);        // 419.58
    // The picture fits the window.
    QCOMPARE(window.图片框1->width(), 999);
    QCOMPARE(window.透明机构名称->width(), 999);
}

void AppTest::topMenusAndItemsInOrder()
{
    TestProgram program;
    MainWindow window;
    QStringList tops;
    QStringList items;
    // Walks every top menu and collects each item caption in menu order, so both a missing item
    // and a moved item change the list.
    for (QAction* top : window.menuBar()->actions()) {
        tops << top->text();
        for (QAction* item : top->menu()->actions())
            items << item->text();
    }
    // Each top caption starts with a space and ends with its bracketed letter.
    QCOMPARE(tops, (QStringList{" 基本设置[A]", " 常用业务[B]", " 常用项目管理[C]", " 系统设置[D]", " 帮助[E]"}));
    QCOMPARE(items, (QStringList{"登录", "切换用户", "退出登录", "关闭",
                                 "新患者接诊", "预约患者接诊", "外加工订单管理", "门诊记录查询", "外加工对账单",
                                 "一般收费项目管理", "外加工项目管理", "外加工厂家设置", "常用住址管理",
                                 "治疗措施管理", "诊断名称管理", "机构名称设置", "联系电话设置",
                                 "修改登陆密码", "修改权限密码", "数据备份", "数据恢复",
                                 "使用注意", "关于Qelvoro"}));
    QCOMPARE(window.超级新患者接诊->text(), QString("新患者接诊"));
    QCOMPARE(window.超级预约患者接诊->text(), QString("预约患者接诊"));
    // The button's caption differs from its menu item (外加工订单管理), yet both lead to the same window
    // in the gates rows.
    QCOMPARE(window.超级按钮外加工->text(), QString("外加工登记"));
    QCOMPARE(window.超级按钮门诊记录查询->text(), QString("门诊记录查询"));
    QCOMPARE(window.超级按钮后台管理->text(), QString("后台管理"));
    QCOMPARE(window.透明标签4->text(), QString("切换用户"));
    QCOMPARE(window.透明标签5->text(), QString("退出"));
}

// Who may pass which door: the daily-work buttons need a login, the back office an
// administrator and then the permission password, the administration menus CheckAdministrator.
void AppTest::gates_data()
{
    // Each row logs in at this level, or not at all, then clicks the named button or triggers the
    // named menu item. The row then expects at most one message with the given flags, title and
    // scripted answer, and at most one named modal to open.
    QTest::addColumn<QString>("level");     // "" = logged out
    QTest::addColumn<QString>("entry");     // button objectName or menu caption
    QTest::addColumn<QString>("message");   // expected question or refusal ("" = none)
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("opens");     // objectName of the modal that opens ("" = none)

    const QString gate = "您尚未登录！是否马上登录？";
    for (const char* button : {"超级新患者接诊", "超级预约患者接诊", "超级按钮外加工", "超级按钮门诊记录查询"}) {
        // Logged out, a No answer opens nothing and a Yes answer opens the login window, for each
        // of the four daily-work buttons.
        QTest::newRow(qPrintable(QString("logged out, No: %1").arg(button)))
            << "" << button << gate << MbExclamationYesNo << "温馨提示！" << AnswerNo << "";
        QTest::newRow(qPrintable(QString("logged out, Yes: %1").arg(button)))
            << "" << button << gate << MbExclamationYesNo << "温馨提示！" << AnswerYes << "LoginWindow";
    }
    // The menu items for the same four jobs ask the same question. Only the Yes answer is checked
    // for them.
    for (const char* menu : {"新患者接诊", "预约患者接诊", "外加工订单管理", "门诊记录查询"})
        QTest::newRow(qPrintable(QString("logged out, menu: %1").arg(menu)))
            << "" << menu << gate << MbExclamationYesNo << "温馨提示！" << AnswerYes << "LoginWindow";

    const QString adminLogin = "后台管理很重要，您需要以管理员身份进行登录操作哦！";
    const QString adminPassword = "后台管理很重要，对管理员也不例外哦！输入密码进入吗？";
    // The back office asks a doctor or logged-out user to log in as administrator. It asks an
    // administrator instead whether to enter the permission password, and Yes opens
    // BackOfficePasswordWindow.
    QTest::newRow("back office logged out No") << "" << "超级按钮后台管理" << adminLogin << MbExclamationYesNo << "重要提示" << AnswerNo << "";
    QTest::newRow("back office doctor Yes") << "医生" << "超级按钮后台管理" << adminLogin << MbExclamationYesNo << "重要提示" << AnswerYes << "LoginWindow";
    QTest::newRow("back office admin No") << "管理员" << "超级按钮后台管理" << adminPassword << MbExclamationYesNo << "重要提示" << AnswerNo << "";
    QTest::newRow("back office admin Yes") << "管理员" << "超级按钮后台管理" << adminPassword << MbExclamationYesNo << "重要提示" << AnswerYes
                                           << "BackOfficePasswordWindow";

    const QString notLoggedIn = "您尚未登录，请登录后再进行此项操作！";
    const QString noRight = "您无此操作权限，请以管理员身份登录后再进行此项操作！";
    // Every administration item refuses a logged-out user and a doctor with two different messages
    // and opens nothing.
    for (const char* menu : {"外加工对账单", "一般收费项目管理", "外加工项目管理", "外加工厂家设置", "常用住址管理",
                             "治疗措施管理", "诊断名称管理", "机构名称设置", "联系电话设置"}) {
        QTest::newRow(qPrintable(QString("logged out: %1").arg(menu)))
            << "" << menu << notLoggedIn << MbExclamation << "温馨提示" << AnswerOk << "";
        QTest::newRow(qPrintable(QString("doctor: %1").arg(menu)))
            << "医生" << menu << noRight << MbExclamation << "温馨提示" << AnswerOk << "";
    }
    const QList<QPair<const char*, const char*>> dailyWork = {
        {"超级新患者接诊", "NewPatientReceptionWindow"}, {"新患者接诊", "NewPatientReceptionWindow"},
        {"超级预约患者接诊", "AppointmentListWindow"}, {"预约患者接诊", "AppointmentListWindow"},
        {"超级按钮外加工", "LabOrderManagementWindow"}, {"外加工订单管理", "LabOrderManagementWindow"},
        {"超级按钮门诊记录查询", "OutpatientRecordQueryWindow"}, {"门诊记录查询", "OutpatientRecordQueryWindow"}};
    // A doctor opens each daily-work window directly, from its button and from its menu item, with
    // no message.
    for (const auto& [entry, window] : dailyWork)
        QTest::newRow(qPrintable(QString("doctor opens: %1").arg(entry)))
            << "医生" << entry << "" << MbOk << "" << 0 << window;
    const QList<QPair<const char*, const char*>> administration = {
        {"外加工对账单", "LabStatementWindow"}, {"一般收费项目管理", "FeeItemManagementWindow"},
        {"外加工项目管理", "LabItemManagementWindow"}, {"外加工厂家设置", "LabManagementWindow"},
        {"常用住址管理", "AddressManagementWindow"}, {"治疗措施管理", "TreatmentManagementWindow"},
        {"诊断名称管理", "DiagnosisManagementWindow"}, {"机构名称设置", "InstitutionNameWindow"},
        {"联系电话设置", "InstitutionPhoneWindow"}};
    // An administrator opens each administration window directly with no message.
    for (const auto& [entry, window] : administration)
        QTest::newRow(qPrintable(QString("administrator opens: %1").arg(entry)))
            << "管理员" << entry << "" << MbOk << "" << 0 << window;
    // These two menu items open their windows with no login test at all, even when logged out.
    QTest::newRow("accounts open without a test") << "" << "修改登陆密码" << "" << MbOk << "" << 0 << "UserManagementWindow";
    QTest::newRow("change permission password opens without a test")
        << "" << "修改权限密码" << "" << MbOk << "" << 0 << "ChangePermissionPasswordWindow";
    // Logging in again or switching user while logged in goes straight to the login window.
    QTest::newRow("login menu while logged in") << "医生" << "登录" << "" << MbOk << "" << 0 << "LoginWindow";
    QTest::newRow("switch user button") << "医生" << "超级按钮切换用户" << "" << MbOk << "" << 0 << "LoginWindow";
}

void AppTest::gates()
{
    QFETCH(QString, level);
    QFETCH(QString, entry);
    QFETCH(QString, message);
    QFETCH(int, flags);
    QFETCH(QString, title);
    QFETCH(int, answer);
    QFETCH(QString, opens);

    TestProgram program;
    MainWindow window;
    if (!level.isEmpty()) {
        // SetLoginControlsVisible is called as well, so the window is in the state a real login
        // would leave it in.
        program.LogInAs("someone", level);
        window.SetLoginControlsVisible(true);
    }
    MessageScript messages;
    if (!message.isEmpty())
        messages.Expect(message, flags, title, answer);
    bool opened = false;
    if (!opens.isEmpty())
        OnModal(opens, [&opened](QDialog* dialog) { opened = true; dialog->reject(); });

    // An entry naming a child widget's objectName is clicked as a button; any other entry is taken
    // as a menu caption, which must exist.
    if (QWidget* button = window.findChild<QWidget*>(entry)) {
        ClickButton(button);
    } else {
        QAction* item = MenuItem(window, entry);
        QVERIFY(item);
        item->trigger();
    }
    VERIFY_MESSAGES(messages);
    VERIFY_MODALS();
    // Holds both ways: the named modal opened, or, when none is named, the flag stays false.
    QCOMPARE(opened, !opens.isEmpty());
}

void AppTest::switchUserMenu()
{
    TestProgram program;
    MainWindow window;
    {
        MessageScript messages;
        // Logged out, the switch-user item asks first. A No answer must open no modal, which
        // VERIFY_MODALS checks.
        messages.Expect("您尚未登录，现在登录软件吗？", MbQuestionYesNo, "提示！", AnswerNo);
        MenuItem(window, "切换用户")->trigger();
        VERIFY_MESSAGES(messages);
        VERIFY_MODALS();
    }
    {
        MessageScript messages;
        messages.Expect("您尚未登录，现在登录软件吗？", MbQuestionYesNo, "提示！", AnswerYes);
        bool opened = false;
        OnModal("LoginWindow", [&](QDialog* d) { opened = true; d->reject(); });
        MenuItem(window, "切换用户")->trigger();
        VERIFY_MESSAGES(messages);
        VERIFY_MODALS();
        QVERIFY(opened);
    }
    {
        // Logged in, the switch-user item opens the login window with no question, so the empty
        // script expects no message.
        program.LogInAs("admin", "管理员");
        MessageScript messages;
        bool opened = false;
        OnModal("LoginWindow", [&](QDialog* d) { opened = true; d->reject(); });
        MenuItem(window, "切换用户")->trigger();
        VERIFY_MESSAGES(messages);
        VERIFY_MODALS();
        QVERIFY(opened);
    }
}

void AppTest::logOutHidesControlsAndKeepsName()
{
    TestProgram program;
    MainWindow window;
    program.LogInAs("admin", "管理员");
    window.SetLoginControlsVisible(true);
    ClickButton(window.超级按钮退出);
    // Logging out clears LoggedIn and Level but keeps UserName, so the last name remains known.
    QCOMPARE(App().LoginState.LoggedIn, 0);
    QCOMPARE(App().LoginState.Level, QString());
    QCOMPARE(App().LoginState.UserName, QString("admin"));
    QVERIFY(LoginControlsHidden(window));

    program.LogInAs("admin", "管理员");
    window.SetLoginControlsVisible(true);
    // The menu item logs out the same way as the exit button.
    MenuItem(window, "退出登录")->trigger();
    QCOMPARE(App().LoginState.LoggedIn, 0);
    QVERIFY(LoginControlsHidden(window));
    MessageScript messages;
    messages.Expect("您尚未登录，请登录后再进行此项操作！", MbExclamation, "温馨提示");
    // After logout, CheckAdministrator shows the not-logged-in refusal and returns false.
    QVERIFY(!CheckAdministrator());
    VERIFY_MESSAGES(messages);
}

void AppTest::helpAboutAndClose()
{
    TestProgram program;
    MainWindow window;
    PlatformRecorder recorder;
    MenuItem(window, "使用注意")->trigger();
    MenuItem(window, "关于Qelvoro")->trigger();
    // Help opens the help document by file name, and About opens a web address. Both go through
    // the platform layer that the recorder captures.
    QCOMPARE(recorder.opened.size(), 2);
    QCOMPARE(recorder.opened[0], QString("使用帮助.doc"));
    QVERIFY(recorder.opened[1].startsWith("https://"));
    MenuItem(window, "关闭")->trigger();
    // Close asks the platform to exit with code 0.
    QCOMPARE(recorder.exitCodes, QList<int>{0});
}

void AppTest::logIn_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("success");
    // An empty field is refused with its own message before any comparison.
    QTest::newRow("empty") << "doc" << "" << "密码为不能空，登录失败！" << false;
    QTest::newRow("wrong") << "doc" << "abd" << "密码不正确，登录失败！" << false;
    // Passwords are compared with case, so "ABC" fails against "abc".
    QTest::newRow("wrong case") << "doc" << "ABC" << "密码不正确，登录失败！" << false;
    // Typing text shaped like a stored hash is still checked as a password, so it never matches
    // the hash itself.
    QTest::newRow("hash text itself") << "doc" << "$argon2id$" << "密码不正确，登录失败！" << false;
    QTest::newRow("right") << "doc" << "abc" << "登录成功！当前登录医生doc" << true;
    // The shipped administrator logs in with "1", the initial user password that the settings set.
    QTest::newRow("shipped administrator") << "admin" << "1" << "登录成功！当前登录医生admin" << true;
}

void AppTest::logIn()
{
    QFETCH(QString, user);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, success);
    TestProgram program;
    // The password is stored as HashPassword's output, so the login must verify against a hash,
    // not compare plain text.
    program.Exec("insert into admin (用户名, 密码, 级别) values ('doc', '" + HashPassword("abc") + "', '医生')");
    MainWindow main;
    LoginWindow window(&main);
    QCOMPARE(window.透明标签2->text(), QString("Qelvoro口腔门诊管理系统1.0"));
    // Two names: the shipped admin first, then doc.
    QCOMPARE(window.组合框1->count(), 2);
    QCOMPARE(window.组合框1->itemText(0), QString("admin"));
    QCOMPARE(window.编辑框密码->echoMode(), QLineEdit::Password);
    window.组合框1->setCurrentText(user);
    window.编辑框密码->setText(typed);
    MessageScript messages;
    messages.Expect(message, MbOk, "温馨提示！");
    ClickButton(window.按钮1);
    VERIFY_MESSAGES(messages);
    QCOMPARE(App().LoginState.LoggedIn, success ? 1 : 0);
    QCOMPARE(App().LoginState.UserName, success ? user : QString());
    // A successful login takes Level from the account's row: 管理员 for admin and 医生 for doc.
    QCOMPARE(App().LoginState.Level, success ? QString(user == "admin" ? "管理员" : "医生") : QString());
    QCOMPARE(window.result(), success ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(LoginControlsVisible(main), success);
    // A failed attempt empties the password field.
    if (!success)
        QVERIFY(window.编辑框密码->text().isEmpty());
}

void AppTest::logInUsesFirstAccountOfAName()
{
    TestProgram program;
    program.Exec("insert into admin (用户名, 密码, 级别) values ('张医生', '" + HashPassword("first") + "', '医生')");
    program.Exec("insert into admin (用户名, 密码, 级别) values ('张医生', '" + HashPassword("second") + "', '管理员')");
    LoginWindow window;
    // Index 0 is admin, and 1 and 2 are the two 张医生 rows. Choosing the second entry still checks
    // against the first matching account.
    window.组合框1->setCurrentIndex(2);
    QCOMPARE(window.组合框1->currentText(), QString("张医生"));
    MessageScript messages;
    messages.Expect("密码不正确，登录失败！", MbOk, "温馨提示！");
    // "second", the second account's password, fails. "first" then succeeds with the first
    // account's level, 医生.
    messages.Expect("登录成功！当前登录医生张医生", MbOk, "温馨提示！");
    window.编辑框密码->setText("second");
    ClickButton(window.按钮1);
    window.编辑框密码->setText("first");
    ClickButton(window.按钮1);
    VERIFY_MESSAGES(messages);
    QCOMPARE(App().LoginState.Level, QString("医生"));
}

void AppTest::accountsThatCannotLogIn()
{
    // Nothing typed is refused before any comparison; whatever is typed then fails it.
    const auto bothAttemptsFail = [](LoginWindow& window, const QString& typed) {
        MessageScript messages;
        messages.Expect("密码为不能空，登录失败！", MbOk, "温馨提示！");
        messages.Expect("密码不正确，登录失败！", MbOk, "温馨提示！");
        // Clicking with the field empty gives the empty-password message. Then any text, sent with
        // Enter, gives the wrong-password message.
        ClickButton(window.按钮1);
        window.编辑框密码->setText(typed);
        PressEnter(window.编辑框密码);
        VERIFY_MESSAGES(messages);
        QCOMPARE(App().LoginState.LoggedIn, 0);
        QCOMPARE(App().LoginState.Level, QString());
        QCOMPARE(window.result(), int(QDialog::Rejected));
    };
    TestProgram program;
    // An account stored without a password.
    program.Exec("insert into admin (用户名, 密码, 级别) values ('空密码', '', '管理员')");
    {
        LoginWindow window;
        window.组合框1->setCurrentIndex(1);
        QCOMPARE(window.组合框1->currentText(), QString("空密码"));
        // A stored empty password matches nothing that can be typed: empty text is refused first,
        // and " " fails the comparison.
        bothAttemptsFail(window, " ");
    }
    // Without any account the list is empty.
    program.Exec("delete from admin");
    LoginWindow window;
    // Once every account is deleted, the list is empty and no typed text can log in. UserName then
    // stays empty as well.
    QCOMPARE(window.组合框1->count(), 0);
    QCOMPARE(window.组合框1->currentText(), QString());
    bothAttemptsFail(window, "1");
    QCOMPARE(App().LoginState.UserName, QString());
}

void AppTest::failedAttemptAfterAdministratorLogin()
{
    TestProgram program;
    MainWindow main;
    program.LogInAs("admin", "管理员");
    main.SetLoginControlsVisible(true);
    LoginWindow window;
    // This new login window is not owned by main, yet a failed attempt here still ends the
    // administrator's login in the shared App() state.
    window.编辑框密码->setText("wrong");
    MessageScript messages;
    messages.Expect("密码不正确，登录失败！", MbOk, "温馨提示！");
    // The three messages come in order: the failed attempt, then CheckAdministrator's refusal,
    // then the back-office question, answered No.
    messages.Expect("您尚未登录，请登录后再进行此项操作！", MbExclamation, "温馨提示");
    messages.Expect("后台管理很重要，您需要以管理员身份进行登录操作哦！", MbExclamationYesNo, "重要提示", AnswerNo);
    ClickButton(window.按钮1);
    QCOMPARE(App().LoginState.LoggedIn, 0);
    QCOMPARE(App().LoginState.Level, QString());
    QCOMPARE(App().LoginState.UserName, QString("admin"));
    // The failed attempt leaves the main window's login controls as they were, even though no one
    // is logged in.
    QVERIFY(LoginControlsVisible(main));
    QVERIFY(!CheckAdministrator());
    ClickButton(main.超级按钮后台管理);
    VERIFY_MESSAGES(messages);
}

void AppTest::enterAndChoosingAName()
{
    TestProgram program;
    program.Exec("insert into admin (用户名, 密码, 级别) values ('doc', '" + HashPassword("abc") + "', '医生')");
    LoginWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.组合框1->setFocus();
    window.组合框1->setCurrentIndex(1);
    // Emitting activated, as a user's choice would, moves the focus to the password field. Setting
    // the index alone is not relied on for that.
    emit window.组合框1->activated(1);
    QVERIFY(window.编辑框密码->hasFocus());
    TypeText(window.编辑框密码, "abc");
    MessageScript messages;
    messages.Expect("登录成功！当前登录医生doc", MbOk, "温馨提示！");
    // Enter in the password field logs in the same way as the button.
    PressEnter(window.编辑框密码);
    VERIFY_MESSAGES(messages);
    QCOMPARE(App().LoginState.LoggedIn, 1);
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void AppTest::logInWhileAnotherProgramLocks_data()
{
    QTest::addColumn<QString>("begin");
    // holdMs is how long LockHolder keeps the database locked with the given begin statement
    // before it lets go by itself.
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<bool>("outlastsWait");   // held past the wait of opening the window
    // A short lock makes the key probe wait; a write lock leaves reading free.
    QTest::newRow("exclusive, half a wait") << "begin exclusive" << TestBusyWaitMs / 2 << false;
    QTest::newRow("reserved, held on") << "begin immediate" << 60000 << false;
    QTest::newRow("exclusive, held on") << "begin exclusive" << 60000 << true;
}

// The right password is never refused because another program holds the database: the window
// waits for the lock, and a lock that outlasts the wait is reported as a busy file; once it
// is gone, the same window reads its users again and logs in.
void AppTest::logInWhileAnotherProgramLocks()
{
    QFETCH(QString, begin);
    QFETCH(int, holdMs);
    QFETCH(bool, outlastsWait);
    TestProgram program;
    // Taken before the window opens, so the window's first reading of users meets the lock.
    LockHolder lock(program.DatabasePath(), begin, holdMs);
    LoginWindow window;
    if (outlastsWait) {
        // An exclusive lock that outlasts the wait leaves the name list empty. A login try then
        // reports the busy file instead of a wrong password.
        QCOMPARE(window.组合框1->count(), 0);
        TypeText(window.编辑框密码, "1");
        MessageScript refused;
        refused.Expect("数据库正被其他程序占用，请稍后重试。", MbError, "错误");
        PressEnter(window.编辑框密码);
        VERIFY_MESSAGES(refused);
        QCOMPARE(App().LoginState.LoggedIn, 0);
    }
    // Release lets go at once, which also covers the rows whose lock has already ended.
    lock.Release();
    // Clears any "1" left from the locked attempt, so the field holds exactly "1".
    window.编辑框密码->clear();
    TypeText(window.编辑框密码, "1");
    MessageScript messages;
    messages.Expect("登录成功！当前登录医生admin", MbOk, "温馨提示！");
    // The same window reads its users again on this try, finds admin, and logs in.
    PressEnter(window.编辑框密码);
    VERIFY_MESSAGES(messages);
    QCOMPARE(App().LoginState.LoggedIn, 1);
}

void AppTest::backOfficePassword()
{
    TestProgram program;
    BackOfficePasswordWindow window;
    QCOMPARE(window.windowTitle(), QString());
    QCOMPARE(window.编辑框1->echoMode(), QLineEdit::Password);
    QVERIFY(!window.透明标签2->isHidden());
    // The hint with the initial password shows while the stored permission password is still the
    // default.
    QCOMPARE(window.透明标签2->text(), QString("初始密码：123"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    MessageScript messages;
    messages.Expect("密码不正确，您无法进入。", MbError, "错误");
    TypeText(window.编辑框1, "124");
    PressEnter(window.编辑框1);
    VERIFY_MESSAGES(messages);
    // A wrong password leaves the window open and keeps the typed text, unlike the login window,
    // which clears its field.
    QVERIFY(window.isVisible());
    QCOMPARE(window.编辑框1->text(), QString("124"));

    ReplaceText(window.编辑框1, "123");
    // The right password opens the business summary as a modal. The handler rejects that summary,
    // and the password window itself ends Accepted.
    OnModal("BusinessSummaryWindow", [](QDialog* summary) { summary->reject(); });
    ClickButton(window.按钮1);
    VERIFY_MODALS();
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void AppTest::changePermissionPasswordChecks_data()
{
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("message");
    // Any empty field of the three is refused with the same message before the old password is
    // checked.
    QTest::newRow("empty old") << "" << "9" << "9" << "请正确填写各项目再点击保存修改！";
    QTest::newRow("empty new") << "123" << "" << "" << "请正确填写各项目再点击保存修改！";
    QTest::newRow("empty again") << "123" << "9" << "" << "请正确填写各项目再点击保存修改！";
    // The old password is checked before the two new entries are compared, so a row with both
    // faults gets the old-password message.
    QTest::newRow("wrong old before mismatch") << "321" << "9" << "8" << "旧密码输入不正确，初始是123";
    QTest::newRow("mismatch") << "123" << "9" << "8" << "两次密码输入不一致，请重新输入！";
}

void AppTest::changePermissionPasswordChecks()
{
    QFETCH(QString, oldText);
    QFETCH(QString, newText);
    QFETCH(QString, again);
    QFETCH(QString, message);
    TestProgram program;
    // Snapshot of the stored hash, so a refused save can be shown to have changed nothing.
    const QString before = program.Value("select 密码 from 查看密码");
    ChangePermissionPasswordWindow window;
    window.编辑框旧密码->setText(oldText);
    window.编辑框新密码->setText(newText);
    window.编辑框新密码1->setText(again);
    MessageScript messages;
    messages.Expect(message, MbExclamation, "提示");
    ClickButton(window.按钮1);
    VERIFY_MESSAGES(messages);
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QCOMPARE(program.Value("select 密码 from 查看密码"), before);
    // A refusal keeps the typed new password in its box.
    QCOMPARE(window.编辑框新密码->text(), newText);
}

void AppTest::changePermissionPasswordAndHints()
{
    TestProgram program;
    {
        ChangePermissionPasswordWindow window;
        QVERIFY(!window.透明标签6->isHidden());
        QCOMPARE(window.透明标签6->text(), QString("初始为：123"));
        for (QLineEdit* box : {window.编辑框旧密码, window.编辑框新密码, window.编辑框新密码1})
            QCOMPARE(box->echoMode(), QLineEdit::Password);
        window.编辑框旧密码->setText("123");
        window.编辑框新密码->setText("Secret9");
        window.编辑框新密码1->setText("Secret9");
        MessageScript messages;
        messages.Expect("权限密码已经修改成功！请牢记！", MbExclamation, "温馨提示");
        ClickButton(window.按钮1);
        VERIFY_MESSAGES(messages);
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }
    // The new password is stored hashed: it differs from the plain text and verifies with
    // VerifyPassword.
    const QString stored = program.Value("select 密码 from 查看密码");
    QVERIFY(stored != "Secret9");
    QVERIFY(VerifyPassword("Secret9", stored));
    // Saving replaces the single row rather than adding a second one.
    QCOMPARE(program.Value("select count(*) from 查看密码"), QString("1"));
    {
        ChangePermissionPasswordWindow window;
        // With a password other than the default, both windows hide their hint about the initial
        // password.
        QVERIFY(window.透明标签6->isHidden());
        BackOfficePasswordWindow backOffice;
        QVERIFY(backOffice.透明标签2->isHidden());
        MessageScript messages;
        messages.Expect("密码不正确，您无法进入。", MbError, "错误");
        // The back-office check is case-sensitive, so "secret9" is refused for "Secret9".
        backOffice.编辑框1->setText("secret9");
        ClickButton(backOffice.按钮1);
        VERIFY_MESSAGES(messages);
        // The right password opens the business summary.
        backOffice.编辑框1->setText("Secret9");
        OnModal("BusinessSummaryWindow", [](QDialog* summary) { summary->reject(); });
        ClickButton(backOffice.按钮1);
        VERIFY_MODALS();
        QCOMPARE(backOffice.result(), int(QDialog::Accepted));

        // Changing it back to the default shows the hints again in windows opened later.
        window.编辑框旧密码->setText("Secret9");
        window.编辑框新密码->setText("123");
        window.编辑框新密码1->setText("123");
        messages.Expect("权限密码已经修改成功！请牢记！", MbExclamation, "温馨提示");
        ClickButton(window.按钮1);
        VERIFY_MESSAGES(messages);
    }
    ChangePermissionPasswordWindow later;
    // Windows opened after the password is back at the default show the hint again.
    QVERIFY(!later.透明标签6->isHidden());
    BackOfficePasswordWindow laterBackOffice;
    QVERIFY(!laterBackOffice.透明标签2->isHidden());
}

void AppTest::failedPermissionSaveSaysSo_data()
{
    QTest::addColumn<bool>("hashFails");
    QTest::newRow("update refused") << false;
    QTest::newRow("password hash fails") << true;
}

// A failed change keeps the old permission password in force and the dialog open.
void AppTest::failedPermissionSaveSaysSo()
{
    QFETCH(bool, hashFails);
    TestProgram program;
    const QString before = program.Value("select 密码 from 查看密码");
    // Two ways to fail: the update of 查看密码 is refused, or hashing the new password fails. Each row
    // sets up only one of them.
    if (!hashFails)
        program.FailUpdates("查看密码");
    const FailingPasswordHashes failingHashes(hashFails);
    ChangePermissionPasswordWindow window;
    window.编辑框旧密码->setText("123");
    window.编辑框新密码->setText("456");
    window.编辑框新密码1->setText("456");
    MessageScript messages;
    messages.Expect("权限密码修改失败！", MbExclamation, "提示");
    ClickButton(window.按钮1);
    VERIFY_MESSAGES(messages);
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QCOMPARE(program.Value("select 密码 from 查看密码"), before);
    // The default "123" still verifies against the stored hash, so the old password stays in
    // force.
    QVERIFY(VerifyPassword("123", program.Value("select 密码 from 查看密码")));
}

void AppTest::unreadablePermissionPasswordNeverGrants()
{
    TestProgram program;
    // With no stored permission password, the hint is hidden and every entry is refused.
    program.Exec("delete from 查看密码");
    BackOfficePasswordWindow window;
    QVERIFY(window.透明标签2->isHidden());
    MessageScript messages;
    messages.Expect("密码不正确，您无法进入。", MbError, "错误");
    messages.Expect("密码不正确，您无法进入。", MbError, "错误");
    // Both the empty text and the default "123" are refused, so a missing row never grants entry.
    window.编辑框1->setText("");
    ClickButton(window.按钮1);
    window.编辑框1->setText("123");
    ClickButton(window.按钮1);
    VERIFY_MESSAGES(messages);
    QCOMPARE(window.result(), int(QDialog::Rejected));
}

void AppTest::mainWindowScreenshot()
{
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '阳光口腔', 电话 = '0551-1234567' where id = 1");
    MainWindow window;
    program.LogInAs("admin", "管理员");
    window.SetLoginControlsVisible(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage();
    QCOMPARE(shot.size(), window.size());
    // Saved beside the test program so the picture can be looked at after the run.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("mainwindow.png");
    QVERIFY(shot.save(path));
    // The clinic's name and phone are drawn in the window: the picture of each label's place
    // changes when its text is taken away.
    for (QLabel* label : {static_cast<QLabel*>(window.透明机构名称), static_cast<QLabel*>(window.透明联系电话)}) {
        // The label's rectangle in window coordinates is cut to the window, so only the visible
        // part is grabbed. An empty result fails for that label.
        const QRect place = QRect(label->mapTo(&window, QPoint(0, 0)), label->size()).intersected(window.rect());
        QVERIFY2(!place.isEmpty(), qPrintable(label->objectName()));
        const QString text = label->text();
        const QImage withText = window.grab(place).toImage();
        label->setText(QString());
        // If the picture of that place does not change when the text is removed, the label's text
        // is not being drawn.
        QVERIFY2(window.grab(place).toImage() != withText, qPrintable(label->objectName()));
        // Restores the text before the next label is checked.
        label->setText(text);
    }
}

void AppTest::programDatabaseFollowsSettings()
{
    TestProgram program;
    ClinicDatabase db;
    App().DatabasePassword = "another";
    const bool opened = OpenProgramDatabase(db);
    // The setting is restored before the check, so a failing QVERIFY, which returns at once, does
    // not leave the wrong password for the rest of the slot.
    App().DatabasePassword = "qorvt";
    QVERIFY(!opened);
    QVERIFY(OpenProgramDatabase(db));
    // Opening again on the same connection replaces the first handle.
    QVERIFY(OpenProgramDatabase(db));
    RecordSet rows(db.Engine());
    QVERIFY(rows.Run("select * from admin"));
    QCOMPARE(rows.Read("用户名"), QString("admin"));

    // A new database ships the passwords the settings name.
    App().InitialUserPassword = "初始";
    App().DefaultPermissionPassword = "987";
    const QString path = program.Directory() + "/新.mdb";
    // The new database takes its initial user and permission passwords from these two settings.
    // Both are reset before any check can return early.
    const bool created = CreateProgramDatabase(path);
    App().InitialUserPassword = "1";
    App().DefaultPermissionPassword = "123";
    QVERIFY(created);
    Connection other;
    // A separate connection reads the new file back, so the checks test what was written to it.
    QVERIFY(other.Open(path, App().DatabasePassword));
    RecordSet stored(other);
    QVERIFY(stored.Run("select * from admin"));
    // The admin row holds a hash of the initial user password, not its plain text, and the same
    // holds for the permission password below.
    QVERIFY(VerifyPassword("初始", stored.Read("密码")));
    QVERIFY(stored.Run("select * from 查看密码"));
    QVERIFY(VerifyPassword("987", stored.Read("密码")));
}

QTEST_MAIN(AppTest)
#include "tst_app.moc"
