// The login accounts: the list, adding, changing and deleting an account, and the hints.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "administration/AddUserWindow.h"
#include "administration/DeleteUserWindow.h"
#include "administration/EditUserWindow.h"
#include "administration/UserManagementWindow.h"
#include "app/AppState.h"
#include "app/LoginWindow.h"
#include "db/engine/Database.h"
#include "platform/Platform.h"
#include "support/TestSupport.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

// Adds an account and returns its 编号.
static QString AddAccount(TestProgram& program, const QString& name, const QString& password,
                          const QString& level = "医生")
{
    // The account is inserted straight into admin, so no dialog, login or message is involved. The
    // name goes through QuoteSqlText, but the level sits between plain quotes, so callers pass
    // only levels without a quote character. The password is stored as HashPassword output, the
    // same form the dialogs and VerifyPassword work with.
    program.Exec("insert into admin (用户名, 密码, 级别) values (" + QuoteSqlText(name) + ", '"
                 + HashPassword(password) + "', '" + level + "')");
    // max(编号) is the new row's key only while keys grow with each insert and nothing else inserts
    // in between. The key comes back as text because the grid cells and 编辑框1 are compared as text.
    return program.Value("select max(编号) from admin");
}

// The grid row that shows the account with this 编号 (-1 when none).
static int RowOf(UserManagementWindow& window, const QString& key)
{
    // Row 0 is the header, so the search starts at 1. Column 3 holds 编号 and has width 0 (see
    // listColumns). The first matching row wins.
    for (int r = 1; r < window.高级表格1->RowCount(); ++r)
        if (window.高级表格1->CellText(r, 3) == key)
            return r;
    return -1;
}

// Logs in through the login window as a user would; true when it succeeded.
static bool LogsIn(const QString& name, const QString& password)
{
    // Each call builds a fresh LoginWindow. The name is set as the combo box's current text and
    // the password is typed into its box.
    LoginWindow login;
    login.组合框1->setCurrentText(name);
    login.编辑框密码->setText(password);
    MessageScript messages;
    // The script expects exactly this message, with the name appended, this button set and this
    // title. Any other message, such as a refusal for a wrong password, is recorded in Problems().
    messages.Expect("登录成功！当前登录医生" + name, MbOk, "温馨提示！");
    ClickButton(login.按钮1);
    // Both conditions must hold. A matching message alone is not enough; the shared
    // App().LoginState must also record the login.
    return messages.Problems().isEmpty() && App().LoginState.LoggedIn == 1;
}

// The account list on screen; Select clicks the row of an account as the user would.
struct ShownList {
    // The window is constructed before the constructor body runs. It is then shown and the code
    // waits for it to be exposed, so that later clicks reach a visible grid.
    UserManagementWindow window;
    ShownList()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    void Select(const QString& key)
    {
        // Select requires the key to be listed (row 1 or later). It clicks the name column of that
        // row, then checks that the window copied the key into 编辑框1. The edit and delete buttons
        // use the key from that box.
        const int row = RowOf(window, key);
        QVERIFY(row >= 1);
        ClickCell(window.高级表格1, row, 1);
        QCOMPARE(window.编辑框1->text(), key);
    }
};

// Clicks the list's button and runs fn inside the dialog it opens (which must open); a dialog
// that fn leaves open is then closed.
template <class Dialog>
static void WithDialog(QPushButton* opener, std::function<void(Dialog*)> fn)
{
    // The handler is registered before the click so it is in place when the modal dialog appears.
    // Dialogs are matched by the class name from Dialog's meta-object.
    bool opened = false;
    OnModal(Dialog::staticMetaObject.className(), [&](QDialog* dialog) {
        opened = true;
        fn(static_cast<Dialog*>(dialog));
        // The dialog is rejected only if fn left it visible. This ends the modal dialog so the
        // click can return. It also leaves alone a dialog that fn already accepted or rejected,
        // whose result() the tests check.
        if (dialog->isVisible())
            dialog->reject();
    });
    ClickButton(opener);
    VERIFY_MODALS();
    // opened catches a button that showed a message, or nothing, instead of this dialog.
    QVERIFY(opened);
}

// Types each text into its box, clicks the button, and checks the one message it shows
// ("" = none).
static void Submit(const QList<QPair<QLineEdit*, QString>>& typed, QPushButton* button,
                   const QString& text, int flags = 0, const QString& title = QString())
{
    // Boxes are filled in list order. ReplaceText replaces whatever the dialog had prefilled.
    for (const auto& [box, value] : typed)
        ReplaceText(box, value);
    MessageScript messages;
    // With an empty text no message is expected, so any message box the click raises counts as a
    // failure in VERIFY_MESSAGES.
    if (!text.isEmpty())
        messages.Expect(text, flags, title);
    ClickButton(button);
    VERIFY_MESSAGES(messages);
}

// Adds an account through AddUserWindow.
static void AddThroughDialog(UserManagementWindow& window, const QString& name, const QString& password,
                             const QString& again, const QString& message, int flags, const QString& title,
                             std::function<void(AddUserWindow*)> check = {})
{
    // 按钮1 of the list opens AddUserWindow. check runs after the message, while the dialog may
    // still be open, and before WithDialog closes it.
    WithDialog<AddUserWindow>(window.按钮1, [&](AddUserWindow* add) {
        // The three boxes are the user name, the password and its repeat. The dialog's 按钮1 submits
        // them.
        Submit({{add->编辑框用户名, name}, {add->编辑框密码, password}, {add->编辑框密码1, again}},
               add->按钮1, message, flags, title);
        if (check)
            check(add);
    });
}

// Changes the selected account through EditUserWindow.
static void EditThroughDialog(UserManagementWindow& window, const QString& name, const QString& oldPassword,
                              const QString& newPassword, const QString& again, const QString& message,
                              std::function<void(EditUserWindow*)> check = {})
{
    // 按钮2 of the list opens EditUserWindow for whichever key 编辑框1 holds at the time of the click.
    WithDialog<EditUserWindow>(window.按钮2, [&](EditUserWindow* edit) {
        Submit({{edit->编辑框用户名, name}, {edit->编辑框旧密码, oldPassword},
                {edit->编辑框新密码, newPassword}, {edit->编辑框新密码1, again}},
               edit->按钮1, message, message.isEmpty() ? 0 : 48, "提示");
        if (check)
            check(edit);
    });
}

// QTEST_MAIN runs each private slot as a test. A slot ending in _data supplies the rows for the
// slot of the same name, which reads each row through QFETCH.
class UserAccountsTest : public QObject {
    Q_OBJECT
private slots:
    void listColumns_data();
    void listColumns();
    void addRefusals_data();
    void addRefusals();
    void addStoresHashAndDoctorLevel();
    void addSameNameOtherPassword();
    void addFailureKeepsDialogOpen_data();
    void addFailureKeepsDialogOpen();
    void addNeedsAdministrator_data();
    void addNeedsAdministrator();
    void resetEmptiesBoxes();
    void passwordBoxesShowDots();
    void editRefusals_data();
    void editRefusals();
    void editBuiltInAdministrator();
    void editFailureSaysSo_data();
    void editFailureSaysSo();
    void editNeedsADataRow();
    void hintsFollowTheStoredPassword();
    void deleteBuiltInAdministratorRefused();
    void deleteBeforeSelectingDoesNothing();
    void deleteWithAnotherAccountsPassword();
    void deleteAndStaleKey();
    void deleteFailure();
};

// extra counts accounts added on top of the built-in admin. nameWidth is the width expected for
// the name column.
void UserAccountsTest::listColumns_data()
{
    QTest::addColumn<int>("extra");
    QTest::addColumn<int>("nameWidth");
    QTest::newRow("1 account") << 0 << 237;
    QTest::newRow("5 accounts") << 4 << 237;
    // The name column is expected to be 237 wide with up to five accounts, and 221 with six.
    QTest::newRow("6 accounts") << 5 << 221;
}

void UserAccountsTest::listColumns()
{
    QFETCH(int, extra);
    QFETCH(int, nameWidth);
    TestProgram program;
    // The accounts are named 医生0 to 医生(extra-1), all with the default level 医生.
    for (int i = 0; i < extra; ++i)
        AddAccount(program, QString("医生%1").arg(i), "x");
    UserManagementWindow window;
    QCOMPARE(window.windowTitle(), QString("用户管理"));
    Grid* grid = window.高级表格1;
    // There is one header row, one admin row and one row per extra account. For example, extra 5
    // gives 7 rows.
    QCOMPARE(grid->RowCount(), extra + 2);
    QCOMPARE(grid->CellText(0, 0), QString("序号"));
    QCOMPARE(grid->CellText(0, 1), QString("用户名"));
    QCOMPARE(grid->CellText(0, 2), QString("用户级别"));
    QCOMPARE(grid->CellText(0, 3), QString("编号"));
    QCOMPARE(grid->ColumnWidth(0), 50);
    QCOMPARE(grid->ColumnWidth(1), nameWidth);
    QCOMPARE(grid->ColumnWidth(2), 80);
    // The 编号 column is present but has zero width, which is why RowOf can read keys from it.
    QCOMPARE(grid->ColumnWidth(3), 0);
    QCOMPARE(grid->CellText(1, 0), QString("1"));
    QCOMPARE(grid->CellText(1, 1), QString("admin"));
    QCOMPARE(grid->CellText(1, 2), QString("管理员"));
    QCOMPARE(grid->CellText(1, 3), QString("1"));
    if (extra > 0) {
        // The last account sits at row extra+1. For example, extra 4 gives row 5, with 序号 "5" and
        // the name 医生3.
        QCOMPARE(grid->CellText(extra + 1, 0), QString::number(extra + 1));
        QCOMPARE(grid->CellText(extra + 1, 1), QString("医生%1").arg(extra - 1));
        QCOMPARE(grid->CellText(extra + 1, 2), QString("医生"));
    }
    // The key box stays hidden and stays empty until a row is clicked.
    QVERIFY(window.编辑框1->isHidden());
    QCOMPARE(window.编辑框1->text(), QString());
}

void UserAccountsTest::addRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("emptied");
    // emptied is false for refusals that keep what was typed. It is true for the duplicate
    // refusals, after which all three boxes must be empty.
    QTest::newRow("empty name") << "" << "p" << "p" << "请您完整填写各项目" << MbExclamation << "提示" << false;
    QTest::newRow("empty password") << "王" << "" << "p" << "请您完整填写各项目" << MbExclamation << "提示" << false;
    QTest::newRow("empty repeat") << "王" << "p" << "" << "请您完整填写各项目" << MbExclamation << "提示" << false;
    QTest::newRow("mismatch") << "王" << "p" << "q" << "两次密码输入不一致，请重新输入！" << MbExclamation << "提示" << false;
    // A duplicate needs both the name and the password to match. addSameNameOtherPassword shows
    // that the same name with another password is accepted. The built-in admin's password is "1".
    QTest::newRow("same name and password") << "王医生" << "wang1" << "wang1"
        << "数据库中已有相同的用户名及密码，请不要重复添加" << MbOk << "温馨提示" << true;
    QTest::newRow("built-in administrator again") << "admin" << "1" << "1"
        << "数据库中已有相同的用户名及密码，请不要重复添加" << MbOk << "温馨提示" << true;
}

void UserAccountsTest::addRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, again);
    QFETCH(QString, message);
    QFETCH(int, flags);
    QFETCH(QString, title);
    QFETCH(bool, emptied);
    TestProgram program;
    // 王医生 already exists before the dialog opens, so the table holds two accounts before and after
    // every refusal.
    AddAccount(program, "王医生", "wang1");
    program.LogInAs("admin", "管理员");
    ShownList list;
    AddThroughDialog(list.window, name, password, again, message, flags, title, [&](AddUserWindow* add) {
        QVERIFY(add->isVisible());
        QCOMPARE(add->编辑框用户名->text(), emptied ? QString() : name);
        QCOMPARE(add->编辑框密码->text(), emptied ? QString() : password);
        QCOMPARE(add->编辑框密码1->text(), emptied ? QString() : again);
    });
    // Nothing was inserted. The grid still has a header row and two account rows.
    QCOMPARE(program.Value("select count(*) from admin"), QString("2"));
    QCOMPARE(list.window.高级表格1->RowCount(), 3);
}

void UserAccountsTest::addStoresHashAndDoctorLevel()
{
    TestProgram program;
    program.LogInAs("admin", "管理员");
    ShownList list;
    // The apostrophe in the name exercises quoting on the dialog's own insert path. On success the
    // dialog closes as Accepted and its name box is empty.
    AddThroughDialog(list.window, "李'医生", "Li-2024", "Li-2024", "用户名和密码已经添加成功！", 48, "温馨提示",
                     [](AddUserWindow* add) {
        // The dialog has no window title; its heading is shown by the label instead.
        QCOMPARE(add->windowTitle(), QString());
        QCOMPARE(add->透明标签4->text(), QString("添加新用户"));
        QCOMPARE(add->result(), int(QDialog::Accepted));
        QVERIFY(add->编辑框用户名->text().isEmpty());
    });

    // Rows joins each row's columns with "|". The dialog has no level box, and the new account
    // gets level 医生.
    const QStringList rows = program.Rows("select 用户名, 级别 from admin order by 编号");
    QCOMPARE(rows, (QStringList{"admin|管理员", "李'医生|医生"}));
    const QString stored = program.Value("select 密码 from admin where 编号 = 2");
    // The stored value must neither equal nor contain the plain password, yet VerifyPassword must
    // accept it.
    QVERIFY(stored != "Li-2024");
    QVERIFY(!stored.contains("Li-2024"));
    QVERIFY(VerifyPassword("Li-2024", stored));
    // The list shows the new account at once.
    QCOMPARE(list.window.高级表格1->RowCount(), 3);
    QCOMPARE(list.window.高级表格1->CellText(2, 1), QString("李'医生"));
    QCOMPARE(list.window.高级表格1->CellText(2, 2), QString("医生"));
    // The new account logs in with the password it was given.
    QVERIFY(LogsIn("李'医生", "Li-2024"));
    QCOMPARE(App().LoginState.Level, QString("医生"));
}

void UserAccountsTest::addSameNameOtherPassword()
{
    TestProgram program;
    // The existing 王医生 is given level 管理员 so the two rows can be told apart. The new row is 编号 3,
    // after admin at 1 and this account at 2.
    AddAccount(program, "王医生", "wang1", "管理员");
    program.LogInAs("admin", "管理员");
    ShownList list;
    AddThroughDialog(list.window, "王医生", "wang2", "wang2", "用户名和密码已经添加成功！", 48, "温馨提示");
    QCOMPARE(program.Rows("select 用户名, 级别 from admin where 用户名 = '王医生' order by 编号"),
             (QStringList{"王医生|管理员", "王医生|医生"}));
    QVERIFY(VerifyPassword("wang2", program.Value("select 密码 from admin where 编号 = 3")));
}

void UserAccountsTest::addFailureKeepsDialogOpen_data()
{
    // These are two ways the add can fail: the database refuses the insert, or the password hash
    // fails.
    QTest::addColumn<bool>("hashFails");
    QTest::newRow("insert refused") << false;
    QTest::newRow("password hash fails") << true;
}

void UserAccountsTest::addFailureKeepsDialogOpen()
{
    QFETCH(bool, hashFails);
    TestProgram program;
    program.LogInAs("admin", "管理员");
    if (!hashFails)
        program.FailInserts("admin");
    // The object is built in both rows, with hashFails as its argument, and it lives until the end
    // of the function, which covers the whole dialog.
    const FailingPasswordHashes failingHashes(hashFails);
    ShownList list;
    // A failed add leaves the dialog open with the typed name still in it.
    AddThroughDialog(list.window, "赵", "z", "z", "用户名和密码添加失败！！！", 48, "温馨提示", [](AddUserWindow* add) {
        QVERIFY(add->isVisible());
        QCOMPARE(add->编辑框用户名->text(), QString("赵"));
    });
    // Only the built-in admin remains, so the count is 1 and the grid has a header row and one
    // account row.
    QCOMPARE(program.Value("select count(*) from admin"), QString("1"));
    QCOMPARE(list.window.高级表格1->RowCount(), 2);
}

void UserAccountsTest::addNeedsAdministrator_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("message");
    // An empty level skips LogInAs, so the click happens with nobody logged in.
    QTest::newRow("logged out") << "" << "您尚未登录，请登录后再进行此项操作！";
    QTest::newRow("doctor") << "医生" << "您无此操作权限，请以管理员身份登录后再进行此项操作！";
}

void UserAccountsTest::addNeedsAdministrator()
{
    QFETCH(QString, level);
    QFETCH(QString, message);
    TestProgram program;
    // Only the level decides which refusal is expected; the name "someone" is not in the table.
    if (!level.isEmpty())
        program.LogInAs("someone", level);
    UserManagementWindow window;
    MessageScript messages;
    messages.Expect(message, MbExclamation, "温馨提示");
    // The window is never shown here. The click must raise only the warning and open no dialog.
    ClickButton(window.按钮1);
    VERIFY_MESSAGES(messages);
    VERIFY_MODALS();
}

void UserAccountsTest::resetEmptiesBoxes()
{
    TestProgram program;
    UserManagementWindow window;
    // The dialog is built directly with the list window as its parent. Its 按钮2 empties all three
    // boxes and writes nothing.
    AddUserWindow add(&window);
    add.编辑框用户名->setText("孙");
    add.编辑框密码->setText("a");
    add.编辑框密码1->setText("b");
    ClickButton(add.按钮2);
    QVERIFY(add.编辑框用户名->text().isEmpty());
    QVERIFY(add.编辑框密码->text().isEmpty());
    QVERIFY(add.编辑框密码1->text().isEmpty());
    QCOMPARE(program.Value("select count(*) from admin"), QString("1"));
}

void UserAccountsTest::passwordBoxesShowDots()
{
    TestProgram program;
    UserManagementWindow window;
    // The key box is set by hand instead of clicking a row, because the edit and delete dialogs
    // read their key from this text when they are constructed.
    window.编辑框1->setText("1");
    AddUserWindow add(&window);
    EditUserWindow edit(&window, window.编辑框1->text());
    DeleteUserWindow remove(&window, window.编辑框1->text());
    for (QLineEdit* box : {add.编辑框密码, add.编辑框密码1, edit.编辑框旧密码, edit.编辑框新密码,
                           edit.编辑框新密码1, remove.编辑框密码})
        QCOMPARE(box->echoMode(), QLineEdit::Password);
    QCOMPARE(add.编辑框用户名->echoMode(), QLineEdit::Normal);
    // The edit and delete dialogs keep the key in hidden boxes.
    QVERIFY(edit.编辑框id->isHidden());
    QVERIFY(remove.编辑框ID->isHidden());
}

void UserAccountsTest::editRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("message");
    // Every row keeps the dialog open. The first four rows show that each of the four boxes is
    // required.
    QTest::newRow("empty name") << "" << "wang1" << "n" << "n" << "请完善各项目资料再点击保存！";
    QTest::newRow("empty old") << "王" << "" << "n" << "n" << "请完善各项目资料再点击保存！";
    QTest::newRow("empty new") << "王" << "wang1" << "" << "n" << "请完善各项目资料再点击保存！";
    QTest::newRow("empty repeat") << "王" << "wang1" << "n" << "" << "请完善各项目资料再点击保存！";
    QTest::newRow("wrong old") << "王" << "Wang1" << "n" << "n" << "旧密码不正确不能修改。";
    // "1" is the logged-in admin's password. The old password has to match the account being
    // edited, so it is refused.
    QTest::newRow("logged-in user's password") << "王" << "1" << "n" << "n" << "旧密码不正确不能修改。";
    // Both the old password and the repeat are wrong here, and the old-password message is the one
    // shown, so the old password is checked before the two new passwords are compared.
    QTest::newRow("wrong old before mismatch") << "王" << "wang" << "n" << "m" << "旧密码不正确不能修改。";
    QTest::newRow("new passwords differ") << "王" << "wang1" << "n" << "m" << "两次新密码输入不一致请重新输入";
}

void UserAccountsTest::editRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, again);
    QFETCH(QString, message);
    TestProgram program;
    program.LogInAs("admin", "管理员");
    const QString key = AddAccount(program, "王医生", "wang1");
    // Name and stored hash are joined so one comparison afterwards proves that neither changed.
    const QString before = program.Value("select 用户名 || 密码 from admin where 编号 = " + key);
    ShownList list;
    list.Select(key);
    WithDialog<EditUserWindow>(list.window.按钮2, [&](EditUserWindow* edit) {
        // The dialog opens with the key and the current name filled in and the old password blank.
        QCOMPARE(edit->编辑框id->text(), key);
        QCOMPARE(edit->编辑框用户名->text(), QString("王医生"));
        QVERIFY(edit->编辑框旧密码->text().isEmpty());
        Submit({{edit->编辑框用户名, name}, {edit->编辑框旧密码, oldPassword},
                {edit->编辑框新密码, newPassword}, {edit->编辑框新密码1, again}},
               edit->按钮1, message, 48, "提示");
        QVERIFY(edit->isVisible());
    });
    QCOMPARE(program.Value("select 用户名 || 密码 from admin where 编号 = " + key), before);
}

void UserAccountsTest::editBuiltInAdministrator()
{
    // Nobody logs in here, so editing is expected to work without the admin login that adding
    // requires.
    TestProgram program;
    AddAccount(program, "王医生", "wang1");
    ShownList list;
    list.Select("1");
    // "1" is the built-in admin's initial password. The edit renames the account and gives it a
    // new password.
    EditThroughDialog(list.window, "院长", "1", "Yz#8", "Yz#8", "用户名及密码修改成功！", [](EditUserWindow* edit) {
        QCOMPARE(edit->windowTitle(), QString());
        QCOMPARE(edit->透明标签1->text(), QString("修改用户名及密码"));
        QCOMPARE(edit->result(), int(QDialog::Accepted));
    });

    // The level stays 管理员, because the edit dialog changes only the name and the password.
    QCOMPARE(program.Value("select 用户名 || '|' || 级别 from admin where 编号 = 1"), QString("院长|管理员"));
    const QString stored = program.Value("select 密码 from admin where 编号 = 1");
    QVERIFY(stored != "Yz#8");
    QVERIFY(VerifyPassword("Yz#8", stored));
    // The old password must stop working once the change is saved.
    QVERIFY(!VerifyPassword("1", stored));
    // The list refreshes at once: row 1 shows the new name and the row count is unchanged.
    QCOMPARE(list.window.高级表格1->CellText(1, 1), QString("院长"));
    QCOMPARE(list.window.高级表格1->RowCount(), 3);
    QVERIFY(LogsIn("院长", "Yz#8"));
    QCOMPARE(App().LoginState.Level, QString("管理员"));
}

void UserAccountsTest::editFailureSaysSo_data()
{
    QTest::addColumn<bool>("hashFails");
    QTest::newRow("update refused") << false;
    QTest::newRow("password hash fails") << true;
}

// A failed change leaves the account as it was (its old password still logs in) and says so.
void UserAccountsTest::editFailureSaysSo()
{
    QFETCH(bool, hashFails);
    TestProgram program;
    const QString key = AddAccount(program, "王医生", "wang1");
    const QString before = program.Value("select 用户名 || 密码 from admin where 编号 = " + key);
    // For the "update refused" row the database refuses updates. For the other row hashing fails
    // instead.
    if (!hashFails)
        program.FailUpdates("admin");
    const FailingPasswordHashes failingHashes(hashFails);
    ShownList list;
    list.Select(key);
    EditThroughDialog(list.window, "王医生改", "wang1", "w2", "w2", "用户名及密码修改失败！",
                      [](EditUserWindow* edit) {
        QVERIFY(edit->isVisible());
        QCOMPARE(edit->编辑框用户名->text(), QString("王医生改"));
    });
    // After either failure the name and hash are unchanged, and the original name and password
    // still log in.
    QCOMPARE(program.Value("select 用户名 || 密码 from admin where 编号 = " + key), before);
    QVERIFY(LogsIn("王医生", "wang1"));
}

void UserAccountsTest::editNeedsADataRow()
{
    TestProgram program;
    ShownList list;
    // Clicking the header row leaves the key box empty. 按钮2 then shows no message and opens no
    // dialog.
    ClickCell(list.window.高级表格1, 0, 1);
    QCOMPARE(list.window.编辑框1->text(), QString());
    MessageScript messages;
    ClickButton(list.window.按钮2);
    VERIFY_MESSAGES(messages);
    VERIFY_MODALS();
}

void UserAccountsTest::hintsFollowTheStoredPassword()
{
    TestProgram program;
    // One account keeps the password "1" and the other has "sun". Only the first should show the
    // initial-password hints.
    const QString initial = AddAccount(program, "钱医生", "1");
    const QString changed = AddAccount(program, "孙医生", "sun");
    UserManagementWindow window;
    {
        window.编辑框1->setText(initial);
        EditUserWindow edit(&window, window.编辑框1->text());
        DeleteUserWindow remove(&window, window.编辑框1->text());
        QVERIFY(!edit.透明标签6->isHidden());
        QCOMPARE(edit.透明标签6->text(), QString("初始密码为1"));
        QVERIFY(!remove.透明标签5->isHidden());
        QCOMPARE(remove.透明标签5->text(), QString("初始密码1"));
        // The hints show the whole password.
        for (QLabel* hint : {static_cast<QLabel*>(edit.透明标签6), static_cast<QLabel*>(remove.透明标签5)})
            QVERIFY2(hint->fontMetrics().horizontalAdvance(hint->text()) <= hint->contentsRect().width(),
                     qPrintable(hint->text()));
        QCOMPARE(remove.windowTitle(), QString("删除用户"));
        // The delete dialog prefills the name and level from the key and leaves the password
        // blank.
        QCOMPARE(remove.编辑框用户名->text(), QString("钱医生"));
        QCOMPARE(remove.编辑框级别->text(), QString("医生"));
        QVERIFY(remove.编辑框密码->text().isEmpty());
    }
    {
        window.编辑框1->setText(changed);
        EditUserWindow edit(&window, window.编辑框1->text());
        DeleteUserWindow remove(&window, window.编辑框1->text());
        // With a password other than "1", both hints are hidden.
        QVERIFY(edit.透明标签6->isHidden());
        QVERIFY(remove.透明标签5->isHidden());
    }
    {
        // The built-in administrator after a change of its password.
        program.Exec("update admin set 密码 = '" + HashPassword("9") + "' where 编号 = 1");
        window.编辑框1->setText("1");
        EditUserWindow edit(&window, window.编辑框1->text());
        QVERIFY(edit.透明标签6->isHidden());
    }
}

void UserAccountsTest::deleteBuiltInAdministratorRefused()
{
    TestProgram program;
    program.LogInAs("admin", "管理员");
    ShownList list;
    list.Select("1");
    MessageScript messages;
    // Selecting the admin row and clicking delete raises only this warning and no dialog, and the
    // row stays.
    messages.Expect("此用户级别为管理员，只能修改不能删除", MbExclamation, "重要提示");
    ClickButton(list.window.按钮3);
    VERIFY_MESSAGES(messages);
    VERIFY_MODALS();
    QCOMPARE(program.Value("select count(*) from admin where 编号 = 1"), QString("1"));
}

void UserAccountsTest::deleteBeforeSelectingDoesNothing()
{
    TestProgram program;
    AddAccount(program, "王医生", "wang1");
    UserManagementWindow window;
    MessageScript messages;
    // With no row clicked the key box is empty, so delete shows no message, opens no dialog and
    // removes nothing.
    ClickButton(window.按钮3);
    VERIFY_MESSAGES(messages);
    VERIFY_MODALS();
    QCOMPARE(program.Value("select count(*) from admin"), QString("2"));
}

void UserAccountsTest::deleteWithAnotherAccountsPassword()
{
    TestProgram program;
    program.LogInAs("admin", "管理员");
    const QString key = AddAccount(program, "王医生", "wang1");
    ShownList list;
    list.Select(key);
    WithDialog<DeleteUserWindow>(list.window.按钮3, [&](DeleteUserWindow* remove) {
        QCOMPARE(remove->编辑框ID->text(), key);
        // The logged-in administrator's own password, then nothing.
        Submit({{remove->编辑框密码, "1"}}, remove->按钮1, "您输入的密码不正确，不能删除！", 0, "提示");
        Submit({{remove->编辑框密码, ""}}, remove->按钮1, "您输入的密码不正确，不能删除！", 0, "提示");
        QVERIFY(remove->isVisible());
        // 按钮2 cancels, so the dialog closes as Rejected.
        ClickButton(remove->按钮2);
        QCOMPARE(remove->result(), int(QDialog::Rejected));
    });
    QCOMPARE(program.Value("select count(*) from admin"), QString("2"));
}

void UserAccountsTest::deleteAndStaleKey()
{
    TestProgram program;
    const QString wang = AddAccount(program, "王医生", "wang1");
    const QString li = AddAccount(program, "李医生", "li1");
    ShownList list;
    list.Select(wang);
    WithDialog<DeleteUserWindow>(list.window.按钮3, [&](DeleteUserWindow* remove) {
        QCOMPARE(remove->编辑框用户名->text(), QString("王医生"));
        // The right password for the selected account deletes it and closes the dialog as
        // Accepted.
        Submit({{remove->编辑框密码, "wang1"}}, remove->按钮1, "用户删除成功！", 48, "提示");
        QCOMPARE(remove->result(), int(QDialog::Accepted));
    });
    QCOMPARE(program.Rows("select 用户名 from admin order by 编号"), (QStringList{"admin", "李医生"}));
    // The list refreshes at once, leaving a header, admin and 李医生, who moves up to row 2.
    QCOMPARE(list.window.高级表格1->RowCount(), 3);
    QCOMPARE(RowOf(list.window, wang), -1);
    QCOMPARE(list.window.高级表格1->CellText(2, 1), QString("李医生"));

    // The key box still names the deleted account: the dialog opens but deletes nothing.
    QCOMPARE(list.window.编辑框1->text(), wang);
    WithDialog<DeleteUserWindow>(list.window.按钮3, [&](DeleteUserWindow* remove) {
        // The stale key finds no account, so the name box is empty and the hint is hidden. Neither
        // the deleted account's password nor 李医生's password deletes anything.
        QVERIFY(remove->编辑框用户名->text().isEmpty());
        QVERIFY(remove->透明标签5->isHidden());
        Submit({{remove->编辑框密码, "wang1"}}, remove->按钮1, "您输入的密码不正确，不能删除！", 0, "提示");
        Submit({{remove->编辑框密码, "li1"}}, remove->按钮1, "您输入的密码不正确，不能删除！", 0, "提示");
    });
    // Keys 1 and li remain, so the stale key removed no other account.
    QCOMPARE(program.Rows("select 编号 from admin order by 编号"), (QStringList{"1", li}));

    // Nor does a change through the stale key touch any account, with the cursor on a row
    // that the program placed there.
    const QString before = program.Rows("select * from admin").join("\n");
    // SetCursor moves the cursor to 李医生's row without a click, so 编辑框1 still holds the deleted
    // key. The edit is then refused, and the whole table is compared to prove nothing changed.
    list.window.高级表格1->SetCursor(2, 1);
    EditThroughDialog(list.window, "新名", "wang1", "x", "x", "旧密码不正确不能修改。", [](EditUserWindow* edit) {
        QVERIFY(edit->isVisible());
    });
    QCOMPARE(program.Rows("select * from admin").join("\n"), before);
}

void UserAccountsTest::deleteFailure()
{
    TestProgram program;
    const QString key = AddAccount(program, "王医生", "wang1");
    // From here the database refuses deletes from admin, so the correct password still deletes
    // nothing.
    program.FailDeletes("admin");
    ShownList list;
    list.Select(key);
    WithDialog<DeleteUserWindow>(list.window.按钮3, [&](DeleteUserWindow* remove) {
        // The failure message is expected with flags 0 and an empty title, and the dialog stays
        // open.
        Submit({{remove->编辑框密码, "wang1"}}, remove->按钮1, "用户删除失败！！！", 0, QString());
        QVERIFY(remove->isVisible());
    });
    QCOMPARE(program.Value("select count(*) from admin"), QString("2"));
    QCOMPARE(list.window.高级表格1->RowCount(), 3);
}

// QTEST_MAIN supplies main and runs every test slot. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(UserAccountsTest)
#include "tst_user_accounts.moc"
