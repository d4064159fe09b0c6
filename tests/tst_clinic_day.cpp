// A clinic's day walked through the real windows, every one opened from the main window's
// buttons and menus as the staff open them: setting up the clinic, a doctor's account, a new
// patient with both bills, the revisit on the appointment day, the record query with a
// repayment, the lab order, the back office and a backup that is restored. Each step builds on
// the ones before it; once a step fails the later ones are skipped.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include "administration/AddUserWindow.h"
#include "administration/DatabaseRestoreWindow.h"
#include "administration/DiagnosisManagementWindow.h"
#include "administration/FeeItemEditWindow.h"
#include "administration/FeeItemManagementWindow.h"
#include "administration/InstitutionNameWindow.h"
#include "administration/LabEditWindow.h"
#include "administration/LabItemEditWindow.h"
#include "administration/LabItemManagementWindow.h"
#include "administration/LabManagementWindow.h"
#include "administration/TreatmentManagementWindow.h"
#include "administration/UserManagementWindow.h"
#include "app/AppState.h"
#include "records/BackOfficePasswordWindow.h"
#include "app/LoginWindow.h"
#include "mainwindow/MainWindow.h"
#include "db/engine/Database.h"
#include "db/engine/RecordSet.h"
#include "platform/Platform.h"
#include "reception/AppointmentListWindow.h"
#include "reception/BillArea.h"
#include "reception/ClinicalBlock.h"
#include "reception/NewPatientReceptionWindow.h"
#include "reception/RevisitReceptionWindow.h"
#include "records/BusinessSummaryWindow.h"
#include "records/LabOrderManagementWindow.h"
#include "records/LabStatementWindow.h"
#include "records/OutpatientRecordQueryWindow.h"
#include "records/RepaymentWindow.h"
#include "support/ReceptionDriver.h"
#include "support/TestSupport.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

namespace {

// Drives the whole clinic application through its own windows against one shared main window, fake
// clock and temporary backup folder, with each private slot acting out one part of the day in
// declaration order and reading the data left by the earlier slots. A slot first lists the message
// boxes it expects in a MessageScript, then arms an OnModal handler for each window before the
// click or menu action that opens it, then checks the stored rows through TestProgram queries.
// cleanup turns a failure or a modal problem into the broken_ flag, and init skips every later
// slot once it is set.
const QString Clinic = "阳光口腔";
const QString Lab = "华美义齿";
const QString Doctor = "李医生";
const QString DoctorPassword = "li2024";
const QString Patient = "王小明";
const QDateTime FirstDay(QDate(2024, 3, 10), QTime(9, 30));
const QDateTime AppointmentDay(QDate(2024, 3, 17), QTime(10, 15));

// Uses isHidden rather than isVisible, so the answer depends only on whether the buttons were
// hidden explicitly, not on whether their parents are shown.
bool LoginControlsVisible(MainWindow& window)
{
    return !window.超级按钮切换用户->isHidden() && !window.超级按钮退出->isHidden();
}

// Chooses an account in the login window, types its password and logs in.
void LogIn(QDialog* dialog, const QString& user, const QString& password)
{
    auto* login = static_cast<LoginWindow*>(dialog);
    // If the account is missing, findText returns -1 and the combo box is left with no selection,
    // so the login goes ahead with no user chosen.
    login->组合框1->setCurrentIndex(login->组合框1->findText(user));
    TypeText(login->编辑框密码, password);
    ClickButton(login->按钮1);
}

// Opens a window from a main-window menu item; fn runs inside it and closes it when it is a
// list the user closes.
void FromMenu(MainWindow& main, const QString& item, const QString& window,
              std::function<void(QDialog*)> fn)
{
    // The handler is armed before the action fires because the window opens from inside trigger().
    // A QVERIFY2 failure returns only from this helper; the calling slot still runs on, but it is
    // marked failed, and cleanup then sets broken_.
    OnModal(window, std::move(fn));
    QAction* action = MenuItem(main, item);
    QVERIFY2(action, qPrintable(item));
    action->trigger();
}

void ClickTab(QTabWidget* tabs, int index)
{
    // Clicks the centre of the tab's rectangle on the tab bar, so the page changes through a mouse
    // event as it would for a user, rather than through setCurrentIndex.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(index).center());
}

// Picks the first data row of a picker by a double click.
void PickFirstRow(QDialog* picker)
{
    // Row 0 is the header, so a picker with at least one entry has RowCount of 2 or more, and row
    // 1 is the first entry.
    Grid* grid = picker->findChild<Grid*>("高级表格1");
    QVERIFY(grid);
    QVERIFY(grid->RowCount() > 1);
    DoubleClickCell(grid, 1, 1);
}

}  // namespace

// Each slot relies on the database, login state and clock that the slots before it left behind, so
// the slots must run in the declared order and cannot be run alone.
class ClinicDayTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void administratorSetsUpTheClinic();
    void doctorAccountIsAddedAndLogsIn();
    void newPatientIsReceived();
    void revisitOnTheAppointmentDay();
    void recordQueryAndRepayment();
    void labOrderIsSent();
    void backOffice();
    void backupAndRestore();

private:
    // Declared before clock_ and main_; cleanupTestCase releases the three in reverse, so the main
    // window goes before the clock and the program it uses.
    std::unique_ptr<TestProgram> program_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<MainWindow> main_;
    // The folder exists for the lifetime of the test object and receives the backup made in
    // backupAndRestore.
    QTemporaryDir backups_;
    // Set by cleanup and read by init; once it is true, it stays true for the rest of the run.
    bool broken_ = false;
};

void ClinicDayTest::initTestCase()
{
    program_ = std::make_unique<TestProgram>();
    clock_ = std::make_unique<FakeClock>(FirstDay);
    // Set before MainWindow is constructed, so the window starts with the temporary folder already
    // in place for backups.
    App().BackupFolder = backups_.path();
    main_ = std::make_unique<MainWindow>();
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
}

void ClinicDayTest::init()
{
    // QSKIP ends the slot at this point, so a slot after a failure never touches the windows.
    if (broken_)
        QSKIP("an earlier step of the day failed");
}

void ClinicDayTest::cleanup()
{
    // Checked before ModalProblems, so a slot that failed on its own marks the run broken even
    // when no modal window was left behind.
    if (QTest::currentTestFailed())
        broken_ = true;
    // A non-empty result means a modal window problem was reported during the slot. That fails
    // this slot even if all of its own checks passed.
    const QString modals = ModalProblems();
    if (!modals.isEmpty()) {
        broken_ = true;
        QFAIL(qPrintable(modals));
    }
}

void ClinicDayTest::cleanupTestCase()
{
    // Released in reverse order of creation: the window first, then the clock, then the program.
    main_.reset();
    clock_.reset();
    program_.reset();
}

void ClinicDayTest::administratorSetsUpTheClinic()
{
    MainWindow& main = *main_;
    // At start-up nobody is logged in, so the switch-user and exit buttons are hidden.
    QVERIFY(!LoginControlsVisible(main));
    MessageScript messages;
    // Expected in the order the steps below produce them: the login, the institution name, the fee
    // item added by FeeItemEditWindow and the user-visible add in the diagnosis or treatment
    // window.
    messages.Expect("登录成功！当前登录医生admin", MbOk, "温馨提示！");
    messages.Expect("您的机构名称修改成功！", MbInformation, "提示");
    messages.Expect("项目根管治疗已经添加成功！", MbExclamation, "提示");
    messages.Expect("添加成功", MbExclamation, "提示");

    FromMenu(main, "登录", "LoginWindow", [](QDialog* dialog) {
        // On a fresh database, admin is the first and only account, and it uses
        // App().InitialUserPassword.
        QCOMPARE(static_cast<LoginWindow*>(dialog)->组合框1->itemText(0), QString("admin"));
        LogIn(dialog, "admin", App().InitialUserPassword);
    });
    QCOMPARE(App().LoginState.Level, QString("管理员"));
    QVERIFY(LoginControlsVisible(main));

    FromMenu(main, "机构名称设置", "InstitutionNameWindow", [](QDialog* dialog) {
        auto* window = static_cast<InstitutionNameWindow*>(dialog);
        TypeText(window->编辑框机构名称, Clinic);
        ClickButton(window->按钮确定保存);
    });
    // The saved name is shown on the main window with the suffix 业务管理系统, for example 阳光口腔 becomes
    // 阳光口腔业务管理系统.
    QCOMPARE(main.透明机构名称->text(), Clinic + "业务管理系统");
    // Running the start-up again keeps the administrator's login controls.
    QVERIFY(LoginControlsVisible(main));

    FromMenu(main, "外加工厂家设置", "LabManagementWindow", [](QDialog* dialog) {
        auto* window = static_cast<LabManagementWindow*>(dialog);
        OnModal("LabEditWindow", [](QDialog* edit) {
            TypeText(static_cast<LabEditWindow*>(edit)->编辑框1, Lab);
            ClickButton(static_cast<LabEditWindow*>(edit)->按钮1);
        });
        ClickButton(window->按钮1);
        // Two rows are the header plus the one lab just added.
        QCOMPARE(window->高级表格1->RowCount(), 2);
        QCOMPARE(window->高级表格1->CellText(1, 1), Lab);
        window->reject();
    });

    FromMenu(main, "外加工项目管理", "LabItemManagementWindow", [](QDialog* dialog) {
        auto* window = static_cast<LabItemManagementWindow*>(dialog);
        OnModal("LabItemEditWindow", [](QDialog* d) {
            auto* edit = static_cast<LabItemEditWindow*>(d);
            QCOMPARE(edit->组合框生产厂家->currentText(), Lab);
            TypeText(edit->编辑框项目名称, "烤瓷冠");
            // The initials are filled in from the item name as it is typed: 烤瓷冠 gives KCG, with no
            // input from the test.
            QCOMPARE(edit->编辑框拼音->text(), QString("KCG"));
            TypeText(edit->编辑框单位, "颗");
            TypeText(edit->编辑框收费标准, "300");
            TypeText(edit->编辑框成本价, "120");
            ClickButton(edit->按钮保存);
            // The dialog stays open for the next item, its boxes emptied.
            QVERIFY(edit->isVisible());
            QCOMPARE(edit->编辑框项目名称->text(), QString());
            edit->reject();
        });
        ClickButton(window->超级按钮1);
        QCOMPARE(window->透明标签1->text(), QString("现有外加工项目1条。"));
        // Column 0 is skipped. The grid shows prices with two decimals (300.00), while the
        // database query further down reads them back as 300.
        QCOMPARE(RowCells(window->高级表格1, 1).mid(1),
                 (QStringList{"烤瓷冠", Lab, "颗", "300.00", "120.00", "1", "KCG"}));
        window->reject();
    });

    FromMenu(main, "一般收费项目管理", "FeeItemManagementWindow", [](QDialog* dialog) {
        auto* window = static_cast<FeeItemManagementWindow*>(dialog);
        OnModal("FeeItemEditWindow", [](QDialog* d) {
            auto* edit = static_cast<FeeItemEditWindow*>(d);
            TypeText(edit->编辑框项目名称, "根管治疗");
            TypeText(edit->编辑框备注信息, "前牙");
            TypeText(edit->编辑框收费单位, "次");
            TypeText(edit->编辑框售价, "150");
            TypeText(edit->编辑框成本价, "20");
            // After the add, the edit window stays open, so the handler has to reject it itself.
            ClickButton(edit->按钮1);
            edit->reject();
        });
        ClickButton(window->超级按钮1);
        QCOMPARE(window->透明标签1->text(), QString("现有一般治疗收费项目1条。"));
        // The initials GGZL come from 根管治疗, the same way KCG came from 烤瓷冠.
        QCOMPARE(RowCells(window->高级表格1, 1).mid(1),
                 (QStringList{"根管治疗", "前牙", "次", "150.00", "20.00", "GGZL", "1"}));
        window->reject();
    });

    FromMenu(main, "诊断名称管理", "DiagnosisManagementWindow", [](QDialog* dialog) {
        auto* window = static_cast<DiagnosisManagementWindow*>(dialog);
        TypeText(window->编辑框诊断名称, "急性牙髓炎");
        ClickButton(window->按钮1);
        QCOMPARE(window->高级表格1->CellText(1, 1), QString("急性牙髓炎"));
        window->reject();
    });

    FromMenu(main, "治疗措施管理", "TreatmentManagementWindow", [](QDialog* dialog) {
        auto* window = static_cast<TreatmentManagementWindow*>(dialog);
        TypeText(window->编辑框项目名称, "开髓引流");
        ClickButton(window->按钮1);
        QCOMPARE(window->高级表格1->CellText(1, 1), QString("开髓引流"));
        window->reject();
    });
    // Checks that each expected message box appeared and got the scripted answer.
    VERIFY_MESSAGES(messages);

    TestProgram& program = *program_;
    QCOMPARE(program.Value("select 机构名称 from 机构名称 where id = 1"), Clinic);
    QCOMPARE(program.Rows("select 厂家全称 from 外加工厂家"), QStringList{Lab});
    // StoredRows joins the chosen columns of each row with '|', so each expected string is one
    // stored row.
    QCOMPARE(StoredRows(program, "外加工项目", "加工内容, 厂家, 单位, 售价, 成本价, 拼音简码"),
             QStringList{"烤瓷冠|" + Lab + "|颗|300|120|KCG"});
    QCOMPARE(StoredRows(program, "诊疗项目", "项目名称, 备注, 计费单位, 收费标准, 成本价, 项目简码"),
             QStringList{"根管治疗|前牙|次|150|20|GGZL"});
    // The initials JXYSY are stored with the diagnosis, derived from 急性牙髓炎 in the same way as the
    // item initials.
    QCOMPARE(program.Rows("select 名称, 简码 from 病种"), QStringList{"急性牙髓炎|JXYSY"});
    QCOMPARE(program.Rows("select 治疗措施 from 治疗措施"), QStringList{"开髓引流"});
}

// Runs as the administrator who logged in during the previous slot, which is what gives access to
// user management.
void ClinicDayTest::doctorAccountIsAddedAndLogsIn()
{
    MainWindow& main = *main_;
    MessageScript messages;
    messages.Expect("用户名和密码已经添加成功！", MbExclamation, "温馨提示");
    messages.Expect("登录成功！当前登录医生" + Doctor, MbOk, "温馨提示！");

    FromMenu(main, "修改登陆密码", "UserManagementWindow", [](QDialog* dialog) {
        auto* window = static_cast<UserManagementWindow*>(dialog);
        OnModal("AddUserWindow", [](QDialog* d) {
            auto* add = static_cast<AddUserWindow*>(d);
            TypeText(add->编辑框用户名, Doctor);
            TypeText(add->编辑框密码, DoctorPassword);
            TypeText(add->编辑框密码1, DoctorPassword);
            ClickButton(add->按钮1);
        });
        ClickButton(window->按钮1);
        // Three rows are the header, admin and the new doctor, who sits at row 2 with level 医生.
        QCOMPARE(window->高级表格1->RowCount(), 3);
        QCOMPARE(window->高级表格1->CellText(2, 1), Doctor);
        QCOMPARE(window->高级表格1->CellText(2, 2), QString("医生"));
        window->reject();
    });
    const QString stored = program_->Value("select 密码 from admin where 用户名 = '" + Doctor + "'");
    // The password is not stored as typed, yet VerifyPassword still matches it against the stored
    // value.
    QVERIFY(stored != DoctorPassword);
    QVERIFY(VerifyPassword(DoctorPassword, stored));

    // The switch-user button opens the same LoginWindow, so the doctor replaces the administrator,
    // and later slots act as this doctor.
    OnModal("LoginWindow", [](QDialog* dialog) { LogIn(dialog, Doctor, DoctorPassword); });
    ClickButton(main.超级按钮切换用户);
    VERIFY_MESSAGES(messages);
    QCOMPARE(App().LoginState.LoggedIn, 1);
    QCOMPARE(App().LoginState.UserName, Doctor);
    QCOMPARE(App().LoginState.Level, QString("医生"));
}

// The first visit happens on FirstDay under the doctor's login and fills both bills, leaving the
// patient 50 in debt.
void ClinicDayTest::newPatientIsReceived()
{
    MainWindow& main = *main_;
    MessageScript messages;
    messages.Expect("患者" + Patient + "的资料已添加成功。", MbOk, "温馨提示！");
    // Answering yes lets the record save even though the amount paid is short of the total.
    messages.Expect("此患者欠费50.00元，确定保存病历吗？", MbQuestionYesNo, "温馨提示！", AnswerYes);
    messages.Expect("病历已经成功完整保存。", MbOk, "提示！");

    OnModal("NewPatientReceptionWindow", [](QDialog* dialog) {
        auto* window = static_cast<NewPatientReceptionWindow*>(dialog);
        ClinicalBlock* clinical = window->临床区;
        BillArea* bills = window->票据区;
        QCOMPARE(window->windowTitle(), Clinic + "新患者接诊");
        // Visit number 1 and the date come from the empty visit table and the fake clock set to
        // FirstDay.
        QCOMPARE(window->透明标签门诊号->text(), QString("1"));
        QCOMPARE(window->透明标签就诊时间->text(), QString("2024-03-10"));
        // The lab bill starts with the only lab that exists, the one set up by the administrator.
        QCOMPARE(bills->组合框2->currentText(), Lab);

        // A patient the clinic has never seen is registered.
        TypeText(window->编辑框姓名, Patient);
        window->组合框性别->setCurrentIndex(window->组合框性别->findText("男"));
        TypeText(window->编辑框年龄, "28");
        TypeText(window->编辑框电话, "13900001111");
        TypeText(window->编辑框住址, "城关镇东街");
        // Registering the patient fills in the patient ID, which the label then mirrors.
        ClickButton(window->按钮添加到患者资料库);
        QVERIFY(!window->编辑框患者ID->text().isEmpty());
        QCOMPARE(window->透明标签患者ID->text(), window->编辑框患者ID->text());

        TypeText(clinical->编辑框体温, "36.6");
        TypeText(clinical->编辑框心率, "76");
        TypeText(clinical->编辑框收缩压, "118");
        TypeText(clinical->编辑框舒张压, "78");
        TypeText(clinical->编辑框牙位, "11");
        TypeText(clinical->编辑框病历摘要, "上前牙冷热刺激痛");
        OnModal("DiagnosisPickerWindow", PickFirstRow);
        ClickButton(clinical->诊断按钮);
        QCOMPARE(clinical->编辑框初步诊断->text(), QString("急性牙髓炎"));
        OnModal("TreatmentPickerWindow", PickFirstRow);
        ClickButton(clinical->治疗措施按钮);
        QCOMPARE(clinical->编辑框治疗措施->text(), QString("开髓引流"));
        TypeText(clinical->编辑框天数, "7");
        // The revisit date is the visit date plus the typed days: 2024-03-10 plus 7 gives
        // 2024-03-17, the date in AppointmentDay.
        QCOMPARE(clinical->编辑框复诊日期->text(), QString("2024-03-17"));

        // Bill 1: the fee item found by its initials.
        TypeText(bills->编辑框收费项目, "ggzl");
        // The lowercase initials typed in the search box still find the item stored as GGZL.
        OnModal("FeeItemPickerWindow", PickFirstRow);
        ClickButton(bills->按钮查询);
        QCOMPARE(bills->透明标签收费项目->text(), QString("根管治疗"));
        TypeText(bills->编辑框数量, "1");
        ClickButton(bills->按钮8);
        // Bill grids keep two rows above the items, so the first item sits at row 2 and an empty
        // bill has RowCount 2.
        QCOMPARE(RowCells(bills->高级表格2, 2).mid(0, 9),
                 (QStringList{"1", "根管治疗", "前牙", "次", "150.00", "20", "1", "150.00", "20.00"}));

        // Bill 2: the tooth position came over from the clinical block; the lab item of the lab.
        ClickTab(bills->高级选择夹1, 1);
        // The tooth position 11 typed in the clinical block was copied into the lab tab.
        QCOMPARE(bills->编辑框外加工牙位->text(), QString("11"));
        TypeText(bills->编辑框加工项目, "kcg");
        OnModal("LabItemPickerWindow", PickFirstRow);
        ClickButton(bills->按钮查找);
        QCOMPARE(bills->透明标签加工项目->text(), QString("烤瓷冠"));
        TypeText(bills->编辑框外加工数量, "1");
        ClickButton(bills->按钮添加外加工票据);
        QCOMPARE(RowCells(bills->高级表格3, 2).mid(0, 10),
                 (QStringList{"1", "11", "烤瓷冠", Lab, "颗", "300.00", "120", "1", "300.00", "120.00"}));

        // The total is 150 for the fee item plus 300 for the crown, which gives 450.00. The amount
        // paid starts out equal to it.
        QCOMPARE(bills->透明标签57->text(), QString("450.00"));
        QCOMPARE(bills->编辑框已付款->text(), QString("450.00"));
        ReplaceText(bills->编辑框已付款, "400");
        // The debt is the total minus the amount paid: 450 − 400 = 50.00, which is the amount the
        // confirmation message quotes.
        QCOMPARE(bills->编辑框欠费金额->text(), QString("50.00"));

        ClickButton(window->超级按钮保存病历);
        // The form waits for the next patient.
        QCOMPARE(window->透明标签门诊号->text(), QString("2"));
        QCOMPARE(window->编辑框姓名->text(), QString());
        QCOMPARE(bills->高级表格2->RowCount(), 2);
        QCOMPARE(bills->高级表格3->RowCount(), 2);
        window->reject();
    });
    ClickButton(main.超级新患者接诊);
    VERIFY_MESSAGES(messages);

    TestProgram& program = *program_;
    // The generated patient ID is read back so that the visit row can be compared against it.
    const QString patientKey = program.Value("select 患者ID from 患者资料 where 姓名 = '" + Patient + "'");
    QVERIFY(!patientKey.isEmpty());
    QCOMPARE(program.Rows("select 性别, 年龄, 电话, 住址, 简码 from 患者资料"),
             QStringList{"男|28|13900001111|城关镇东街|WXM"});
    QCOMPARE(StoredRows(program, "病历记录",
                        "门诊号, 姓名, 患者ID, 就诊时间, 牙位, 初步诊断, 治疗措施, 预约天数, 预约时间, 接诊医生, "
                        "复诊状态, 外加工, 外加工状态"),
             QStringList{"1|" + Patient + "|" + patientKey + "|2024-03-10|11|急性牙髓炎|开髓引流|7|2024-03-17|"
                         + Doctor + "|未复诊|有|已记录"});
    // Cost is 20 + 120 = 140, and profit is the amount received minus cost: 400 − 140 = 260.
    QCOMPARE(StoredRows(program, "病历记录", "应收费, 实收, 已付款, 合计总费用, 欠费, 治疗费用, 外加工费用, 成本价, 利润"),
             QStringList{"450|400|400|450|50|150|300|140|260"});
    QCOMPARE(StoredRows(program, "一般诊疗项目门诊登记", "门诊号, 收费项目, 单价, 数量, 合计, 成本价合计, 利润, 接诊医生, 姓名"),
             QStringList{"1|根管治疗|150|1|150|20|130|" + Doctor + "|" + Patient});
    QCOMPARE(StoredRows(program, "外加工项目登记",
                        "门诊号, 牙位, 外加工项目名称, 加工厂家, 单价, 数量, 合计, 成本价合计, 订单状态, 修改时间, 姓名"),
             QStringList{"1|11|烤瓷冠|" + Lab + "|300|1|300|120|已记录|2024-03-10|" + Patient});
}

// Moving the clock to AppointmentDay makes visit 1 due today, so it shows in the appointment list.
void ClinicDayTest::revisitOnTheAppointmentDay()
{
    clock_->Set(AppointmentDay);
    MainWindow& main = *main_;
    MessageScript messages;
    messages.Expect("病历已经成功完整保存。", MbOk, "提示！");

    OnModal("AppointmentListWindow", [](QDialog* dialog) {
        auto* list = static_cast<AppointmentListWindow*>(dialog);
        QCOMPARE(list->windowTitle(), Clinic + "业务管理系统");
        QCOMPARE(list->透明标签3->text(), "当前接诊医生： " + Doctor);
        // The header plus one patient due today. Column 9 shows the 400 that was paid and column
        // 10 the 50.00 debt.
        QCOMPARE(list->高级表格1->RowCount(), 2);
        QCOMPARE(RowCells(list->高级表格1, 1).mid(1, 10),
                 (QStringList{Patient, "男", "28", "2024-03-17", "急性牙髓炎", "开髓引流", "2024-03-10", Doctor,
                              "400", "50.00"}));
        QCOMPARE(list->透明标签2->text(), QString("今日应复诊患者1人"));

        OnModal("RevisitReceptionWindow", [](QDialog* d) {
            auto* window = static_cast<RevisitReceptionWindow*>(d);
            ClinicalBlock* clinical = window->临床区;
            BillArea* bills = window->票据区;
            QCOMPARE(window->windowTitle(), Clinic + "预约患者接诊记录");
            // The revisit gets the next visit number, 2, dated by the moved clock.
            QCOMPARE(window->透明标签门诊号->text(), QString("2"));
            QCOMPARE(window->透明就诊时间->text(), QString("2024-03-17"));
            QCOMPARE(window->透明姓名->text(), Patient);
            QCOMPARE(window->透明预约日期->text(), QString("2024-03-17"));
            QCOMPARE(window->透明就诊日期->text(), QString("2024-03-10"));
            QCOMPARE(window->透明诊断->text(), QString("急性牙髓炎"));
            QCOMPARE(window->透明已付款->text(), QString("450.00"));
            QCOMPARE(window->透明欠费->text(), QString("50.00"));
            QCOMPARE(window->透明医生->text(), Doctor);

            // Ticking this box fills the clinical block from the earlier visit. Only the treatment
            // is then changed.
            ClickButton(window->选择框1);
            QCOMPARE(clinical->编辑框体温->text(), QString("36.6"));
            QCOMPARE(clinical->编辑框牙位->text(), QString("11"));
            QCOMPARE(clinical->编辑框病历摘要->toPlainText(), QString("上前牙冷热刺激痛"));
            QCOMPARE(clinical->编辑框初步诊断->text(), QString("急性牙髓炎"));
            QCOMPARE(clinical->编辑框治疗措施->text(), QString("开髓引流"));
            ReplaceText(clinical->编辑框治疗措施, "根管充填");

            // The fee item found by Enter in the search box, its quantity added by Enter.
            TypeText(bills->编辑框收费项目, "根管");
            OnModal("FeeItemPickerWindow", PickFirstRow);
            // Pressing Enter in the search box opens the picker, and Enter in the quantity box
            // adds the line, the same as the buttons used in the first visit.
            PressEnter(bills->编辑框收费项目);
            TypeText(bills->编辑框数量, "1");
            PressEnter(bills->编辑框数量);
            QCOMPARE(bills->高级表格2->CellText(2, 1), QString("根管治疗"));
            QCOMPARE(bills->透明标签57->text(), QString("150.00"));
            // With no lab item, the total and the amount paid are just the fee item: 150.00.
            QCOMPARE(bills->编辑框已付款->text(), QString("150.00"));
            ClickButton(window->超级按钮1);
        });
        // Double-clicking the patient's row opens the revisit window, whose handler was armed just
        // above.
        DoubleClickCell(list->高级表格1, 1, 1);
        // The revisit left the worklist.
        QCOMPARE(list->高级表格1->RowCount(), 1);
        QCOMPARE(list->透明标签2->text(), QString("今日应复诊患者0人"));
        list->reject();
    });
    ClickButton(main.超级预约患者接诊);
    VERIFY_MESSAGES(messages);

    TestProgram& program = *program_;
    const QString patientKey = program.Value("select 患者ID from 患者资料");
    QCOMPARE(StoredRows(program, "病历记录", "门诊号, 患者ID, 就诊时间, 治疗措施, 复诊状态, 应收费, 实收, 欠费, 利润"),
             (QStringList{"1|" + patientKey + "|2024-03-10|开髓引流|已复诊|450|400|50|260",
                          "2|" + patientKey + "|2024-03-17|根管充填|未复诊|150|150|0|130"}));
    // No revisit days were typed for visit 2, so its appointment date is stored as null, and it
    // does not become due again.
    QCOMPARE(program.Value("select count(*) from 病历记录 where 门诊号 = 2 and 预约时间 is null"), QString("1"));
    QCOMPARE(StoredRows(program, "一般诊疗项目门诊登记", "门诊号, 收费项目, 合计, 接诊医生"),
             (QStringList{"1|根管治疗|150|" + Doctor, "2|根管治疗|150|" + Doctor}));
    // The revisit added no lab work, so the single lab registration row is still the one from
    // visit 1.
    QCOMPARE(program.Value("select count(*) from 外加工项目登记"), QString("1"));
}

// Starts under the doctor's login and ends under the administrator's, which the back office slot
// then depends on.
void ClinicDayTest::recordQueryAndRepayment()
{
    MainWindow& main = *main_;
    MessageScript messages;
    // A doctor has no right to take a repayment. Answering yes opens a login for the
    // administrator.
    messages.Expect("您无此操作权限，以管理员身份进行登录操作吗？", MbExclamationYesNo, "操作提示！", AnswerYes);
    messages.Expect("登录成功！当前登录医生admin", MbOk, "温馨提示！");

    OnModal("OutpatientRecordQueryWindow", [](QDialog* dialog) {
        auto* window = static_cast<OutpatientRecordQueryWindow*>(dialog);
        QCOMPARE(window->windowTitle(), Clinic + "门诊记录查询");
        QCOMPARE(window->透明标签6->text(), QString("共计为您找到符合条件接诊记录2条。"));
        // Rows are listed newest first: row 1 is visit 2 and row 2 is visit 1, with the visit
        // number in column 6.
        QCOMPARE(window->高级表格1->CellText(1, 6), QString("2"));
        QCOMPARE(window->高级表格1->CellText(2, 6), QString("1"));

        // Selecting visit 1 shows its amounts and its two bills. Each bill grid has three rows:
        // two above the items plus one item.
        ClickCell(window->高级表格1, 2, 2);
        QCOMPARE(window->透明标签门诊号->text(), QString("1"));
        QCOMPARE(window->透明初步诊断->text(), QString("急性牙髓炎"));
        QCOMPARE(window->透明预约时间->text(), QString("2024-03-17"));
        QCOMPARE(window->透明标准金额->text(), QString("450.00"));
        QCOMPARE(window->透明实收金额->text(), QString("400.00"));
        QCOMPARE(window->透明欠费->text(), QString("50.00"));
        QVERIFY(!window->选择框还款->isHidden());
        QCOMPARE(window->高级表格2->RowCount(), 3);
        QCOMPARE(window->高级表格2->CellText(2, 1), QString("根管治疗"));
        QCOMPARE(window->高级表格3->RowCount(), 3);
        QCOMPARE(window->高级表格3->CellText(2, 2), QString("烤瓷冠"));
        QCOMPARE(window->高级表格3->CellText(2, 3), Lab);

        // The doctor may not take a repayment: the administrator logs in from here.
        OnModal("LoginWindow", [](QDialog* login) { LogIn(login, "admin", App().InitialUserPassword); });
        ClickButton(window->选择框还款);
        // The click that triggered the login does not tick the box or change the debt. A second
        // click is needed, now as the administrator.
        QVERIFY(!window->选择框还款->isChecked());
        QCOMPARE(window->透明欠费->text(), QString("50.00"));

        OnModal("RecordQueryRepaymentWindow", [](QDialog* d) {
            auto* repayment = static_cast<RepaymentWindow*>(d);
            QCOMPARE(repayment->编辑框金额->text(), QString("50.00"));
            // The repayment window offers the full debt and stamps the time from the fake clock.
            QCOMPARE(repayment->编辑框时间->text(), QString("2024-03-17 10:15:00"));
            ReplaceText(repayment->编辑框金额, "30");
            ClickButton(repayment->按钮1);
        });
        ClickButton(window->选择框还款);
        // 50 − 30 = 20.00 remains owed. The box unticks again and stays shown, because some debt
        // is still open.
        QCOMPARE(window->透明欠费->text(), QString("20.00"));
        QVERIFY(!window->选择框还款->isChecked());
        QVERIFY(!window->选择框还款->isHidden());
        window->reject();
    });
    ClickButton(main.超级按钮门诊记录查询);
    VERIFY_MESSAGES(messages);
    // The administrator login made from the query window stays in place after the window closes.
    QCOMPARE(App().LoginState.Level, QString("管理员"));
    QCOMPARE(StoredRows(*program_, "病历记录", "门诊号, 欠费, 还款时间"),
             (QStringList{"1|20|2024-03-17 10:15:00", "2|0|"}));
}

void ClinicDayTest::labOrderIsSent()
{
    MainWindow& main = *main_;
    MessageScript messages;
    messages.Expect("外加工订单状态已成功保存！", MbOk, "提示！");

    OnModal("LabOrderManagementWindow", [](QDialog* dialog) {
        auto* window = static_cast<LabOrderManagementWindow*>(dialog);
        QCOMPARE(window->windowTitle(), Clinic + "外加工订单管理");
        // Only the visit with lab work is listed.
        QCOMPARE(window->高级表格1->RowCount(), 2);
        // Two rows are the header plus visit 1. Visit 2 had no lab work.
        QCOMPARE(window->高级表格1->CellText(1, 6), QString("1"));
        QCOMPARE(window->透明姓名->text(), Patient);
        QCOMPARE(window->透明现加工状态->text(), QString("已记录"));
        // The debt already reflects the repayment of 30 made in the previous slot.
        QCOMPARE(window->透明欠费->text(), QString("20.00"));
        QCOMPARE(window->组合框修改厂家->currentText(), Lab);
        QCOMPARE(window->高级表格3->CellText(2, 2), QString("烤瓷冠"));

        window->组合框修改状态->setCurrentIndex(window->组合框修改状态->findText("已送件"));
        QCOMPARE(window->组合框修改状态->currentText(), QString("已送件"));
        ClickButton(window->按钮保存修改);
        // After a successful save, the status box is disabled.
        QVERIFY(!window->组合框修改状态->isEnabled());

        // Reloading the list shows that the new status was stored and is not only on screen.
        ClickButton(window->按钮显示全部);
        QCOMPARE(window->透明现加工状态->text(), QString("已送件"));
        window->reject();
    });
    ClickButton(main.超级按钮外加工);
    VERIFY_MESSAGES(messages);
    // Visit 2 never had lab work, so its lab status column reads back empty.
    QCOMPARE(program_->Rows("select 外加工状态 from 病历记录 order by 门诊号"), (QStringList{"已送件", ""}));
    QCOMPARE(program_->Rows("select 订单状态, 加工厂家 from 外加工项目登记"), QStringList{"已送件|" + Lab});
}

void ClinicDayTest::backOffice()
{
    MainWindow& main = *main_;
    MessageScript messages;
    // Even the administrator must confirm and then give the permission password before the summary
    // opens.
    messages.Expect("后台管理很重要，对管理员也不例外哦！输入密码进入吗？", MbExclamationYesNo, "重要提示", AnswerYes);

    OnModal("BackOfficePasswordWindow", [](QDialog* dialog) {
        auto* password = static_cast<BackOfficePasswordWindow*>(dialog);
        // The summary opens from inside the password window's handler, so it has to be armed
        // before the password is submitted.
        OnModal("BusinessSummaryWindow", [](QDialog* d) {
            auto* summary = static_cast<BusinessSummaryWindow*>(d);
            QCOMPARE(summary->windowTitle(), Clinic + "营业状况汇总查询");
            // Across both visits: receivable 450 + 150 = 600, received 400 + 150 = 550, treatment
            // 150 + 150 = 300, lab 300, debt 20 after the repayment, and net income 260 + 130 =
            // 390.
            QCOMPARE(summary->透明标签5->text(),
                     QString("共找到2条记录，应收取总计600元，实际收取550元。其中治疗费用300元，外加工费用300元。"
                             "共计欠费20元,营业纯收入390元。"));
            // The appointment day alone: the date boxes show today.
            QCOMPARE(summary->日期框1->date(), AppointmentDay.date());
            ClickButton(summary->按钮查询);
            // Limited to today, only visit 2 remains: 150 receivable and received, with net income
            // 150 − 20 = 130. The lab fee and debt amounts come out blank for this day.
            QCOMPARE(summary->透明标签5->text(),
                     QString("共找到1条记录，应收取总计150元，实际收取150元。其中治疗费用150元，外加工费用元。"
                             "共计欠费元,营业纯收入130元。"));
            QCOMPARE(summary->高级表格1->CellText(1, 2), Patient);
            QCOMPARE(summary->高级表格1->CellText(1, 14), QString("2"));
            summary->reject();
        });
        // DefaultPermissionPassword is typed, so this relies on that password never having been
        // changed earlier in the day.
        TypeText(password->编辑框1, App().DefaultPermissionPassword);
        ClickButton(password->按钮1);
    });
    ClickButton(main.超级按钮后台管理);

    FromMenu(main, "外加工对账单", "LabStatementWindow", [](QDialog* dialog) {
        auto* statement = static_cast<LabStatementWindow*>(dialog);
        QCOMPARE(statement->透明标签5->text(), QString("共为您找到符合条件记录1条。"));
        const QStringList cells = RowCells(statement->高级表格1, 1);
        QCOMPARE(cells.mid(1, 6), (QStringList{"2024-03-10", "11", "烤瓷冠", Lab, "1", "颗"}));
        QCOMPARE(cells.at(9), QString("已送件"));
        QCOMPARE(cells.at(12), Patient);
        // The prices behind the permission password.
        ClickButton(statement->单选框成本价);
        // The password box is clicked before typing, so it has focus the way it would for a user.
        ClickButton(statement->编辑框1);
        TypeText(statement->编辑框1, App().DefaultPermissionPassword);
        ClickButton(statement->按钮确定);
        // The cost total of 120 is the single crown's cost price.
        QCOMPARE(statement->透明标签5->text(), QString("共为您找到符合条件记录1条。成本价合计：120元。"));
        statement->reject();
    });
    VERIFY_MESSAGES(messages);
}

void ClinicDayTest::backupAndRestore()
{
    MainWindow& main = *main_;
    // The recorder supplies scripted answers to platform calls. Here that is the file chosen in
    // the restore window's open-file dialog.
    PlatformRecorder recorder;
    // The backup name carries the date 2024-03-17 from the fake clock, since the clock is still on
    // AppointmentDay.
    const QString copy = backups_.path() + "/门诊_2024-03-17_0_备份.mdb";
    {
        MessageScript messages;
        // The message quotes the folder with native separators and a trailing space, and has an
        // empty title.
        messages.Expect("数据库备份成功，路径" + QDir::toNativeSeparators(backups_.path()) + " ", MbOk, QString());
        MenuItem(main, "数据备份")->trigger();
        VERIFY_MESSAGES(messages);
        QVERIFY(FileExists(copy));
    }

    // The revisit is deleted by mistake ...
    {
        MessageScript messages;
        messages.Expect("门诊病历属于法律文书，您确定删除 " + Patient + " 的此次就诊吗？", MbExclamationYesNo, "重要提示！", AnswerYes);
        messages.Expect("病历资料已删除成功！", MbOk, "提示");
        OnModal("OutpatientRecordQueryWindow", [](QDialog* dialog) {
            auto* window = static_cast<OutpatientRecordQueryWindow*>(dialog);
            // Row 1 is the newest visit, number 2, which is the one deleted here.
            ClickCell(window->高级表格1, 1, 2);
            QCOMPARE(window->透明标签门诊号->text(), QString("2"));
            ClickButton(window->按钮删除病历);
            QCOMPARE(window->透明标签6->text(), QString("共计为您找到符合条件接诊记录1条。"));
            window->reject();
        });
        ClickButton(main.超级按钮门诊记录查询);
        VERIFY_MESSAGES(messages);
        QCOMPARE(program_->Value("select count(*) from 病历记录"), QString("1"));
    }

    // ... and the backup brings it back.
    {
        MessageScript messages;
        messages.Expect("数据库文件恢复成功！", MbOk, "提示！");
        // Queued before the restore window opens, so clicking its browse button receives the
        // backup's path as the chosen file.
        recorder.openFileAnswers << copy;
        FromMenu(main, "数据恢复", "DatabaseRestoreWindow", [&copy](QDialog* dialog) {
            auto* restore = static_cast<DatabaseRestoreWindow*>(dialog);
            ClickButton(restore->按钮1);
            QCOMPARE(restore->编辑框1->text(), copy);
            ClickButton(restore->按钮恢复数据);
        });
        VERIFY_MESSAGES(messages);
    }

    // The test's own connection still holds the file that was replaced; a new one reads the
    // restored database.
    Connection fresh;
    // Opens the database file at the program's path again, so the count and the debt below come
    // from the restored contents.
    QVERIFY(fresh.Open(program_->DatabasePath(), App().DatabasePassword));
    RecordSet visits(fresh);
    QVERIFY(visits.Run("select * from 病历记录 order by 门诊号"));
    QCOMPARE(visits.RecordCount(), 2);
    // The first row is visit 1. Its debt of 20 shows that the backup was made after the repayment.
    QCOMPARE(visits.Read("欠费"), QString("20"));

    OnModal("OutpatientRecordQueryWindow", [](QDialog* dialog) {
        auto* window = static_cast<OutpatientRecordQueryWindow*>(dialog);
        QCOMPARE(window->透明标签6->text(), QString("共计为您找到符合条件接诊记录2条。"));
        // With visit 2 back, the query window again selects it first, as the newest row, and shows
        // its fee item.
        QCOMPARE(window->透明标签门诊号->text(), QString("2"));
        QCOMPARE(window->高级表格2->CellText(2, 1), QString("根管治疗"));
        window->reject();
    });
    ClickButton(main.超级按钮门诊记录查询);
}

// Builds the test's main function, which creates the application object and runs the slots of
// ClinicDayTest in declaration order.
QTEST_MAIN(ClinicDayTest)
#include "tst_clinic_day.moc"
