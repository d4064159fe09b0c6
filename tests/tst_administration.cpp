// The clinic's name and phone, the account list's menu, and the backup and restore of the
// database file.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <sqlite3.h>

#include "administration/DatabaseRestoreWindow.h"
#include "administration/InstitutionNameWindow.h"
#include "administration/InstitutionPhoneWindow.h"
#include "app/AppState.h"
#include "app/MainWindow.h"
#include "db/Database.h"
#include "db/RecordSet.h"
#include "platform/Platform.h"
#include "support/TestSupport.h"
#include "widgets/Widgets.h"

static QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

static QStringList ProgramFiles(const QString& directory)
{
    return QDir(directory).entryList(QDir::Files | QDir::Hidden);
}

// A plain, unencrypted SQLite file that holds tables of every name the clinic uses.
static bool WritePlainDatabase(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    QString sql;
    for (const char* table : {"病历记录", "患者资料", "一般诊疗项目门诊登记", "外加工项目登记", "诊疗项目",
                              "外加工项目", "外加工厂家", "治疗措施", "病种", "住址", "机构名称", "admin",
                              "查看密码"})
        sql += QString("create table %1 (x);").arg(QString::fromUtf8(table));
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// A column of the clinic row held by a database file, read through a new connection.
static QString StoredClinicValue(const QString& path, const QString& column = "机构名称")
{
    Connection connection;
    if (!connection.Open(path, App().DatabasePassword))
        return "<does not open>";
    RecordSet rows(connection);
    rows.Run("select * from 机构名称");
    return rows.Read(column);
}

// Runs fn inside the dialog that the menu item opens (it must open); a dialog that fn leaves
// open is then closed.
static void WithMenuDialog(MainWindow& main, const QString& menu, const QString& dialogName,
                           std::function<void(QDialog*)> fn)
{
    bool opened = false;
    OnModal(dialogName, [&](QDialog* dialog) {
        opened = true;
        fn(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    MenuItem(main, menu)->trigger();
    VERIFY_MODALS();
    QVERIFY(opened);
}

// Types text into the clinic dialog's box and presses "确定保存", expecting the one message
// ("" = none); true when the dialog closed after the save.
static bool SaveClinicValue(MainWindow& main, const QString& menu, const QString& dialogName,
                            const QString& box, const QString& text, const QString& message)
{
    bool closed = false;
    WithMenuDialog(main, menu, dialogName, [&](QDialog* dialog) {
        ReplaceText(dialog->findChild<QLineEdit*>(box), text);
        MessageScript messages;
        if (!message.isEmpty())
            messages.Expect(message, MbInformation, "提示");
        ClickButton(dialog->findChild<QPushButton*>("按钮确定保存"));
        VERIFY_MESSAGES(messages);
        closed = dialog->result() == QDialog::Accepted;
        if (!closed)
            QCOMPARE(dialog->findChild<QLineEdit*>(box)->text(), text);
    });
    return closed;
}

// Runs "数据备份" and checks its one message.
static void BackUp(MainWindow& main, const QString& message, const QString& title = QString())
{
    MessageScript messages;
    messages.Expect(message, MbOk, title);
    MenuItem(main, "数据备份")->trigger();
    VERIFY_MESSAGES(messages);
}

static QString BackupDone(const QString& folder)
{
    return "数据库备份成功，路径" + QDir::toNativeSeparators(folder) + " ";
}

class AdministrationTest : public QObject {
    Q_OBJECT
private slots:
    void clinicName_data();
    void clinicName();
    void clinicPhone_data();
    void clinicPhone();
    void clinicDialogs();
    void clinicSaveFailure_data();
    void clinicSaveFailure();
    void userManagementOpensWithoutLogin();

    void backupNumbers_data();
    void backupNumbers();
    void backupsOfOneDay();
    void backupNeverOverwrites();
    void backupNeedsLogin();
    void backupFolderIsAFile();

    void restoreGate_data();
    void restoreGate();
    void restoreRefusesUncheckedFiles_data();
    void restoreRefusesUncheckedFiles();
    void restoreBackup();
    void chooseFileFillsPath();

private:
    QTemporaryDir scratch_;
};

void AdministrationTest::clinicName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quote") << "张's口腔";
    QTest::newRow("empty") << "";
    QTest::newRow("longer than ten characters") << "阳光口腔门诊部第一分部南区诊所";
}

void AdministrationTest::clinicName()
{
    QFETCH(QString, name);
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '旧诊所', 电话 = '123' where id = 1");
    MainWindow main;
    program.LogInAs("admin", "管理员");
    main.SetLoginControlsVisible(true);
    QVERIFY(SaveClinicValue(main, "机构名称设置", "InstitutionNameWindow", "编辑框机构名称", name,
                            "您的机构名称修改成功！"));
    QCOMPARE(program.Value("select 机构名称 from 机构名称 where id = 1"), name);
    QCOMPARE(App().InstitutionName, name);
    QCOMPARE(main.透明机构名称->text(), name + "业务管理系统");
    QCOMPARE(main.透明联系电话->text(), QString("联系电话：123  "));
    // The login controls stay as the login left them.
    for (const char* control : {"超级按钮切换用户", "超级按钮退出", "透明标签4", "透明标签5"})
        QVERIFY(!main.findChild<QWidget*>(control)->isHidden());
}

void AdministrationTest::clinicPhone_data()
{
    QTest::addColumn<QString>("phone");
    QTest::newRow("quote") << "0551-'1234567";
    QTest::newRow("empty") << "";
    QTest::newRow("not a number") << "白天请拨 138 0000 0000";
}

void AdministrationTest::clinicPhone()
{
    QFETCH(QString, phone);
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '阳光口腔', 电话 = '111' where id = 1");
    MainWindow main;
    program.LogInAs("admin", "管理员");
    QVERIFY(SaveClinicValue(main, "联系电话设置", "InstitutionPhoneWindow", "编辑框电话号码", phone,
                            "您的联系电话修改成功！"));
    QCOMPARE(program.Value("select 电话 from 机构名称 where id = 1"), phone);
    QCOMPARE(App().InstitutionPhone, phone);
    QCOMPARE(main.透明联系电话->text(), "联系电话：" + phone + "  ");
    QCOMPARE(main.透明机构名称->text(), QString("阳光口腔业务管理系统"));
}

void AdministrationTest::clinicDialogs()
{
    TestProgram program;
    InstitutionNameWindow name;
    QCOMPARE(name.windowTitle(), QString("医疗机构名称设置"));
    QCOMPARE(name.透明标签1->text(), QString("请输入您的机构名称,字数十个以内显示最佳，将在主界面显示。"));
    QCOMPARE(name.按钮确定保存->text(), QString("确定保存"));
    QVERIFY(name.编辑框机构名称->text().isEmpty());
    InstitutionPhoneWindow phone;
    QCOMPARE(phone.windowTitle(), QString("修改机构联系电话"));
    QCOMPARE(phone.透明标签1->text(), QString("请输入您的联系电话，此项将在主界面显示。"));
    QCOMPARE(phone.透明标签2->text(), QString("电话号码："));
    QCOMPARE(phone.按钮确定保存->text(), QString("确定保存"));
    QVERIFY(phone.编辑框电话号码->text().isEmpty());
}

void AdministrationTest::clinicSaveFailure_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("box");
    QTest::newRow("name") << "机构名称设置" << "InstitutionNameWindow" << "编辑框机构名称";
    QTest::newRow("phone") << "联系电话设置" << "InstitutionPhoneWindow" << "编辑框电话号码";
}

void AdministrationTest::clinicSaveFailure()
{
    QFETCH(QString, menu);
    QFETCH(QString, dialog);
    QFETCH(QString, box);
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '旧诊所', 电话 = '111' where id = 1");
    MainWindow main;
    program.LogInAs("admin", "管理员");
    program.FailUpdates("机构名称");
    QVERIFY(!SaveClinicValue(main, menu, dialog, box, "新值", QString()));
    QCOMPARE(main.透明机构名称->text(), QString("旧诊所业务管理系统"));
    QCOMPARE(main.透明联系电话->text(), QString("联系电话：111  "));
    QCOMPARE(App().InstitutionName, QString("旧诊所"));
    QCOMPARE(App().InstitutionPhone, QString("111"));
    QCOMPARE(program.Rows("select 机构名称, 电话 from 机构名称"), QStringList{"旧诊所|111"});
}

void AdministrationTest::userManagementOpensWithoutLogin()
{
    TestProgram program;
    MainWindow main;
    MessageScript messages;
    WithMenuDialog(main, "修改登陆密码", "UserManagementWindow", [](QDialog*) {});
    VERIFY_MESSAGES(messages);
}

void AdministrationTest::backupNumbers_data()
{
    QTest::addColumn<QStringList>("files");     // files already in the folder ("-" = no folder)
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<int>("number");
    QTest::newRow("no folder") << QStringList{"-"} << QStringList{} << 0;
    QTest::newRow("empty folder") << QStringList{} << QStringList{} << 0;
    QTest::newRow("other file, hidden file, sub-folder")
        << QStringList{"说明.txt", ".hidden"} << QStringList{"旧备份"} << 3;
}

void AdministrationTest::backupNumbers()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(int, number);
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '备份诊所' where id = 1");
    const QString folder = scratch_.path() + "/" + QTest::currentDataTag() + "/Qelvoro数据备份";
    App().BackupFolder = folder;
    if (files != QStringList{"-"}) {
        QVERIFY(QDir().mkpath(folder));
        for (const QString& name : files)
            QVERIFY(WriteFileBytes(folder + "/" + name, "x"));
        for (const QString& name : folders)
            QVERIFY(QDir(folder).mkdir(name));
    }
    FakeClock clock(QDateTime(QDate(2014, 2, 6), QTime(9, 30)));
    MainWindow main;
    program.LogInAs("doc", "医生");
    BackUp(main, BackupDone(folder));

    const QString copy = folder + QString("/门诊_2014-02-06_%1_备份.mdb").arg(number);
    QVERIFY2(FileExists(copy), qPrintable(ListFolderEntries(folder).join(",")));
    QCOMPARE(ListFolderEntries(folder).size(), number + 1);
    QCOMPARE(StoredClinicValue(copy), QString("备份诊所"));
}

void AdministrationTest::backupsOfOneDay()
{
    TestProgram program;
    const QString folder = scratch_.path() + "/one-day";
    App().BackupFolder = folder;
    FakeClock clock(QDateTime(QDate(2014, 12, 31), QTime(23, 59, 59)));
    MainWindow main;
    program.LogInAs("admin", "管理员");
    BackUp(main, BackupDone(folder));
    program.Exec("update 机构名称 set 机构名称 = '第二次' where id = 1");
    BackUp(main, BackupDone(folder));
    QCOMPARE(ListFolderEntries(folder),
             (QStringList{"门诊_2014-12-31_0_备份.mdb", "门诊_2014-12-31_1_备份.mdb"}));
    QCOMPARE(StoredClinicValue(folder + "/门诊_2014-12-31_0_备份.mdb"), QString());
    QCOMPARE(StoredClinicValue(folder + "/门诊_2014-12-31_1_备份.mdb"), QString("第二次"));
}

void AdministrationTest::backupNeverOverwrites()
{
    TestProgram program;
    const QString folder = scratch_.path() + "/taken";
    App().BackupFolder = folder;
    // One entry, and it bears the name that number 1 would take.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteFileBytes(folder + "/门诊_2014-02-06_1_备份.mdb", "an earlier copy"));
    FakeClock clock(QDateTime(QDate(2014, 2, 6), QTime(8, 0)));
    MainWindow main;
    program.LogInAs("doc", "医生");
    BackUp(main, BackupDone(folder));
    QCOMPARE(FileBytes(folder + "/门诊_2014-02-06_1_备份.mdb"), QByteArray("an earlier copy"));
    QCOMPARE(ListFolderEntries(folder).size(), 2);
    QCOMPARE(FileBytes(folder + "/门诊_2014-02-06_2_备份.mdb"), FileBytes(program.DatabasePath()));
}

void AdministrationTest::backupNeedsLogin()
{
    TestProgram program;
    const QString folder = scratch_.path() + "/logged-out";
    App().BackupFolder = folder;
    MainWindow main;
    BackUp(main, "您尚未登录软件，不能进行此项操作！", "温馨提示！");
    QVERIFY(!FileExists(folder));
}

void AdministrationTest::backupFolderIsAFile()
{
    TestProgram program;
    const QString folder = scratch_.path() + "/plain-file";
    QVERIFY(WriteFileBytes(folder, "not a folder"));
    App().BackupFolder = folder;
    MainWindow main;
    program.LogInAs("admin", "管理员");
    BackUp(main, "数据库备份失败！ ");
    QCOMPARE(FileBytes(folder), QByteArray("not a folder"));
}

void AdministrationTest::restoreGate_data()
{
    QTest::addColumn<QString>("level");     // "" = logged out
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("opens");
    QTest::newRow("logged out, No") << "" << "您尚未登录，现在登录软件吗？" << MbQuestionYesNo << AnswerNo << "";
    QTest::newRow("logged out, Yes") << "" << "您尚未登录，现在登录软件吗？" << MbQuestionYesNo << AnswerYes << "LoginWindow";
    QTest::newRow("doctor") << "医生" << "您无此操作权限，请以管理员身份登录再进行此项操作！" << MbOk << AnswerOk << "";
    QTest::newRow("administrator") << "管理员" << "" << MbOk << 0 << "DatabaseRestoreWindow";
}

void AdministrationTest::restoreGate()
{
    QFETCH(QString, level);
    QFETCH(QString, message);
    QFETCH(int, flags);
    QFETCH(int, answer);
    QFETCH(QString, opens);
    TestProgram program;
    MainWindow main;
    if (!level.isEmpty())
        program.LogInAs("someone", level);
    MessageScript messages;
    if (!message.isEmpty())
        messages.Expect(message, flags, QString(), answer);
    bool opened = false;
    if (!opens.isEmpty())
        OnModal(opens, [&](QDialog* dialog) {
            opened = true;
            if (auto* restore = qobject_cast<DatabaseRestoreWindow*>(dialog)) {
                QCOMPARE(restore->windowTitle(), QString());
                QCOMPARE(restore->透明标签1->text(), QString("请选择您要恢复的数据库文件："));
                QCOMPARE(restore->按钮2->text(), QString("取  消"));
                ClickButton(restore->按钮2);
            } else {
                dialog->reject();
            }
        });
    MenuItem(main, "数据恢复")->trigger();
    VERIFY_MESSAGES(messages);
    VERIFY_MODALS();
    QCOMPARE(opened, !opens.isEmpty());
}

void AdministrationTest::restoreRefusesUncheckedFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("junk") << "junk";
    QTest::newRow("0 bytes") << "empty";
    QTest::newRow("another key") << "other key";
    QTest::newRow("plain SQLite") << "plain";
    QTest::newRow("keyed, some tables missing") << "partial";
    QTest::newRow("keyed, a damaged page") << "damaged";
    QTest::newRow("missing path") << "missing";
    QTest::newRow("no path") << "none";
    QTest::newRow("the live file") << "live";
    QTest::newRow("a folder") << "folder";
}

void AdministrationTest::restoreRefusesUncheckedFiles()
{
    QFETCH(QString, kind);
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '现用诊所' where id = 1");
    const QString dir = scratch_.path() + "/refuse-" + QTest::currentDataTag();
    QVERIFY(QDir().mkpath(dir));
    QString path = dir + "/备份.mdb";
    if (kind == "junk") {
        QByteArray junk;
        for (int i = 0; i < 8192; ++i)
            junk += char((i * 37 + 11) % 251);
        QVERIFY(WriteFileBytes(path, junk));
    } else if (kind == "empty") {
        QVERIFY(WriteFileBytes(path, QByteArray()));
    } else if (kind == "other key") {
        QVERIFY(CreateDatabase(path, "another-key", {"1", "123"}));
    } else if (kind == "plain") {
        QVERIFY(WritePlainDatabase(path));
    } else if (kind == "damaged") {
        // The first page (the table list) stays whole; the last page is garbled.
        QVERIFY(CreateProgramDatabase(path));
        QByteArray bytes = FileBytes(path);
        QVERIFY(bytes.size() >= 3 * 4096);
        for (qsizetype i = bytes.size() - 3000; i < bytes.size() - 2000; ++i)
            bytes[i] = char(bytes[i] ^ 0x5a);
        QVERIFY(QFile::remove(path));
        QVERIFY(WriteFileBytes(path, bytes));
    } else if (kind == "partial") {
        Connection partial;
        QVERIFY(partial.Create(path, App().DatabasePassword));
        QVERIFY(partial.Execute("create table admin (编号 integer primary key, 用户名 text, 密码 text, 级别 text)"));
        QVERIFY(partial.Execute("create table 机构名称 (id int, 机构名称 text, 电话 text)"));
    } else if (kind == "none") {
        path.clear();
    } else if (kind == "live") {
        path = program.DatabasePath();
    } else if (kind == "folder") {
        path = dir;
    }
    const QByteArray live = FileBytes(program.DatabasePath());
    QVERIFY(!live.isEmpty());

    MainWindow main;
    program.LogInAs("admin", "管理员");
    const QStringList filesBefore = ProgramFiles(program.Directory());
    WithMenuDialog(main, "数据恢复", "DatabaseRestoreWindow", [&](QDialog* dialog) {
        auto* restore = static_cast<DatabaseRestoreWindow*>(dialog);
        TypeText(restore->编辑框1, path);
        MessageScript messages;
        messages.Expect("数据库文件恢复失败！", MbOk, "提示！");
        ClickButton(restore->按钮恢复数据);
        VERIFY_MESSAGES(messages);
        QVERIFY(restore->isVisible());
        QCOMPARE(restore->编辑框1->text(), path);
    });

    QCOMPARE(FileBytes(program.DatabasePath()), live);
    QCOMPARE(ProgramFiles(program.Directory()), filesBefore);
    QCOMPARE(StoredClinicValue(program.DatabasePath()), QString("现用诊所"));
    RecordSet rows(main.DatabaseConnection());
    QVERIFY(rows.Run("select * from 机构名称"));
    QCOMPARE(rows.Read("机构名称"), QString("现用诊所"));
}

void AdministrationTest::restoreBackup()
{
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '备份时' where id = 1");
    program.Exec("insert into admin (用户名, 密码, 级别) values ('王医生', '"
                 + HashPassword("wang1") + "', '医生')");
    const QString folder = scratch_.path() + "/restore-backup";
    App().BackupFolder = folder;
    FakeClock clock(QDateTime(QDate(2014, 2, 6), QTime(9, 0)));
    MainWindow main;
    program.LogInAs("admin", "管理员");
    BackUp(main, BackupDone(folder));
    const QString copy = folder + "/门诊_2014-02-06_0_备份.mdb";
    QVERIFY(FileExists(copy));

    // Work goes on after the backup; then the copy is put back.
    program.Exec("update 机构名称 set 机构名称 = '备份后' where id = 1");
    program.Exec("delete from admin where 用户名 = '王医生'");
    const QStringList filesBefore = ProgramFiles(program.Directory());
    QVERIFY(WriteFileBytes(program.DatabasePath() + "-journal", QByteArray(512, '\x5a')));

    PlatformRecorder recorder;
    recorder.openFileAnswers << copy;
    WithMenuDialog(main, "数据恢复", "DatabaseRestoreWindow", [&](QDialog* dialog) {
        auto* restore = static_cast<DatabaseRestoreWindow*>(dialog);
        ClickButton(restore->按钮1);
        QCOMPARE(restore->编辑框1->text(), copy);
        MessageScript messages;
        messages.Expect("数据库文件恢复成功！", MbOk, "提示！");
        ClickButton(restore->按钮恢复数据);
        VERIFY_MESSAGES(messages);
        QCOMPARE(restore->result(), int(QDialog::Accepted));
        QVERIFY(restore->编辑框1->text().isEmpty());
    });

    QCOMPARE(FileBytes(program.DatabasePath()), FileBytes(copy));
    QCOMPARE(ProgramFiles(program.Directory()), filesBefore);
    QCOMPARE(StoredClinicValue(program.DatabasePath()), QString("备份时"));
    {
        Connection fresh;
        QVERIFY(fresh.Open(program.DatabasePath(), App().DatabasePassword));
        RecordSet rows(fresh);
        QVERIFY(rows.Run("select * from admin where 用户名 = '王医生'"));
        QCOMPARE(rows.RecordCount(), 1);
        QVERIFY(VerifyPassword("wang1", rows.Read("密码")));
    }
    // The main window works on the restored file through its reopened connection.
    RecordSet rows(main.DatabaseConnection());
    QVERIFY(rows.Run("select * from 机构名称"));
    QCOMPARE(rows.Read("机构名称"), QString("备份时"));
    QVERIFY(rows.Run("update 机构名称 set 电话 = '999' where id = 1"));
    QCOMPARE(StoredClinicValue(program.DatabasePath(), "电话"), QString("999"));
    // Nothing is read again: the main window keeps what it showed.
    QCOMPARE(main.透明机构名称->text(), QString("备份时业务管理系统"));
}

void AdministrationTest::chooseFileFillsPath()
{
    TestProgram program;
    App().BackupFolder = scratch_.path() + "/choose";
    PlatformRecorder recorder;
    recorder.openFileAnswers << (scratch_.path() + "/choose/a.mdb") << "";
    DatabaseRestoreWindow window;
    ClickButton(window.按钮1);
    QCOMPARE(window.编辑框1->text(), scratch_.path() + "/choose/a.mdb");
    ClickButton(window.按钮1);
    QCOMPARE(window.编辑框1->text(), QString());
}

QTEST_MAIN(AdministrationTest)
#include "tst_administration.moc"
