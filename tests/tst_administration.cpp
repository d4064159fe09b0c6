// The clinic's name and phone, the account list's menu, and the backup and restore of the
// database file.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <filesystem>
#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

#include <sqlite3.h>

#include "administration/DatabaseRestoreWindow.h"
#include "administration/InstitutionNameWindow.h"
#include "administration/InstitutionPhoneWindow.h"
#include "app/AppState.h"
#include "mainwindow/MainWindow.h"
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

// Types text into the clinic dialog's box and presses "确定保存", expecting the one message;
// true when the dialog closed after the save.
static bool SaveClinicValue(MainWindow& main, const QString& menu, const QString& dialogName,
                            const QString& box, const QString& text, const ShownMessage& message)
{
    bool closed = false;
    WithMenuDialog(main, menu, dialogName, [&](QDialog* dialog) {
        ReplaceText(dialog->findChild<QLineEdit*>(box), text);
        MessageScript messages;
        messages.Expect(message.text, message.flags, message.title);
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

// Types path into the window that "数据恢复" opens and presses "恢复数据", expecting message;
// a refused file leaves the window open with its path.
static void RestoreTypedPath(MainWindow& main, const QString& path, const QString& message)
{
    WithMenuDialog(main, "数据恢复", "DatabaseRestoreWindow", [&](QDialog* dialog) {
        auto* restore = static_cast<DatabaseRestoreWindow*>(dialog);
        TypeText(restore->编辑框1, path);
        MessageScript messages;
        messages.Expect(message, MbOk, "提示！");
        ClickButton(restore->按钮恢复数据);
        VERIFY_MESSAGES(messages);
        const bool refused = message == "数据库文件恢复失败！";
        QCOMPARE(restore->isVisible(), refused);
        QCOMPARE(restore->编辑框1->text(), refused ? path : QString());
    });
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
    void backupFolderCannotBeMade();
    void backupOfDamagedDatabase();

    void restoreGate_data();
    void restoreGate();
    void restoreRefusesUncheckedFiles_data();
    void restoreRefusesUncheckedFiles();
    void restoreBackup();
    void restoreShowsRestoredClinic();
    void restoreOverDamagedFile();
    void filesAreOwnerOnly();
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
                            {"您的机构名称修改成功！", MbInformation, "提示"}));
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
                            {"您的联系电话修改成功！", MbInformation, "提示"}));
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
    // The refused save is told; the typed value stays in the open dialog.
    QVERIFY(!SaveClinicValue(main, menu, dialog, box, "新值",
                             {"数据库写入失败，本次操作未完成，请重试。", MbError, "错误"}));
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

// A backup folder that cannot be made, as on a PC without the configured drive, gives way to
// the one in the program directory, and the message names that folder.
void AdministrationTest::backupFolderCannotBeMade()
{
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '无D盘诊所' where id = 1");
    const QString blocker = scratch_.path() + "/no-drive";
    QVERIFY(WriteFileBytes(blocker, "a file where the drive should be"));
    App().BackupFolder = blocker + "/Qelvoro数据备份";
    FakeClock clock(QDateTime(QDate(2014, 2, 6), QTime(9, 0)));
    MainWindow main;
    program.LogInAs("doc", "医生");
    const QString fallback = ProgramFile("Qelvoro数据备份");
    BackUp(main, BackupDone(fallback));
    QCOMPARE(ListFolderEntries(fallback), QStringList{"门诊_2014-02-06_0_备份.mdb"});
    QCOMPARE(StoredClinicValue(fallback + "/门诊_2014-02-06_0_备份.mdb"), QString("无D盘诊所"));
    QCOMPARE(FileBytes(blocker), QByteArray("a file where the drive should be"));

    // Once the configured folder can be made again, backups go there.
    QVERIFY(QFile::remove(blocker));
    BackUp(main, BackupDone(App().BackupFolder));
    QCOMPARE(ListFolderEntries(App().BackupFolder), QStringList{"门诊_2014-02-06_0_备份.mdb"});
}

void AdministrationTest::backupOfDamagedDatabase()
{
    TestProgram program;
    const QString folder = scratch_.path() + "/damaged";
    App().BackupFolder = folder;
    // The table list stays readable, so the file still opens; a page of an index is garbled.
    QVERIFY(DamageDatabasePage(program.DatabasePath(), 0));
    const QByteArray damaged = FileBytes(program.DatabasePath());
    MainWindow main;
    program.LogInAs("admin", "管理员");
    BackUp(main, "数据库备份失败！ ");
    QVERIFY(ListFolderEntries(folder).isEmpty());
    QCOMPARE(FileBytes(program.DatabasePath()), damaged);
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
    // For "crafted": the program's own statements with one text replaced ("" = a new database
    // made as the program makes one), then more statements.
    QTest::addColumn<QString>("replaced");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("statements");
    QTest::newRow("junk") << "junk" << "" << "" << "";
    QTest::newRow("0 bytes") << "empty" << "" << "" << "";
    QTest::newRow("another key") << "other key" << "" << "" << "";
    QTest::newRow("plain SQLite") << "plain" << "" << "" << "";
    QTest::newRow("keyed, some tables missing") << "partial" << "" << "" << "";
    QTest::newRow("keyed, a damaged page") << "damaged" << "" << "" << "";
    QTest::newRow("missing path") << "missing" << "" << "" << "";
    QTest::newRow("no path") << "none" << "" << "" << "";
    QTest::newRow("the live file") << "live" << "" << "" << "";
    QTest::newRow("a folder") << "folder" << "" << "" << "";
    QTest::newRow("a trigger that deletes visits")
        << "crafted" << "" << ""
        << "create trigger 清理 after insert on 病历记录 begin "
           "delete from 病历记录 where 门诊号 <> new.门诊号; delete from 一般诊疗项目门诊登记; end";
    QTest::newRow("a view") << "crafted" << "" << "" << "create view 名单 as select 用户名 from admin";
    QTest::newRow("another table") << "crafted" << "" << "" << "create table 备注 (内容 text)";
    QTest::newRow("another index") << "crafted" << "" << "" << "create index 病历记录_姓名 on 病历记录 (姓名)";
    QTest::newRow("an index left out") << "crafted" << "" << "" << "drop index 患者资料_姓名";
    QTest::newRow("a column left out")
        << "crafted" << "    参合证号 TEXT,\n    体温 TEXT," << "    体温 TEXT," << "";
    QTest::newRow("a column of another kind") << "crafted" << "应收费 MONEY" << "应收费 TEXT" << "";
    QTest::newRow("columns in another order")
        << "crafted" << "    姓名 TEXT,\n    患者ID TEXT," << "    患者ID TEXT,\n    姓名 TEXT," << "";
    QTest::newRow("a table of one column")
        << "crafted" << "AUTOINCREMENT,\n    厂家全称 TEXT" << "AUTOINCREMENT" << "";
    QTest::newRow("no account") << "crafted" << "" << "" << "delete from admin";
    QTest::newRow("no account with a valid hash")
        << "crafted" << "" << ""
        << "update admin set 密码 = '1'; insert into admin (用户名, 密码, 级别) values ('王', '$argon2id$v=19$x', '管理员')";
}

void AdministrationTest::restoreRefusesUncheckedFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, replaced);
    QFETCH(QString, replacement);
    QFETCH(QString, statements);
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '现用诊所' where id = 1");
    const QString dir = scratch_.path() + "/refuse-" + QTest::currentDataTag();
    QVERIFY(QDir().mkpath(dir));
    App().BackupFolder = dir + "/Qelvoro数据备份";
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
        QVERIFY(DamageDatabasePage(path, 0));
    } else if (kind == "partial") {
        Connection partial;
        QVERIFY(partial.Create(path, App().DatabasePassword));
        QVERIFY(partial.Execute("create table admin (编号 integer primary key, 用户名 text, 密码 text, 级别 text)"));
        QVERIFY(partial.Execute("create table 机构名称 (id int, 机构名称 text, 电话 text)"));
    } else if (kind == "crafted") {
        Connection crafted;
        if (replaced.isEmpty()) {
            QVERIFY(CreateProgramDatabase(path));
            QVERIFY(crafted.Open(path, App().DatabasePassword));
        } else {
            QString schema = SchemaText();
            QVERIFY2(schema.contains(replaced), qPrintable(replaced));
            schema.replace(replaced, replacement);
            QVERIFY(crafted.Create(path, App().DatabasePassword));
            QVERIFY(crafted.Execute(schema));
            QVERIFY(crafted.Execute("insert into admin (用户名, 密码, 级别) values ('admin', '"
                                    + HashPassword("1") + "', '管理员')"));
        }
        QVERIFY(statements.isEmpty() || crafted.Execute(statements));
    } else if (kind == "none") {
        path.clear();
    } else if (kind == "live") {
        path = program.DatabasePath();
    } else if (kind == "folder") {
        path = dir;
    }
    const QByteArray chosen = FileBytes(path);
    const QByteArray live = FileBytes(program.DatabasePath());
    QVERIFY(!live.isEmpty());

    MainWindow main;
    program.LogInAs("admin", "管理员");
    const QStringList filesBefore = ProgramFiles(program.Directory());
    RestoreTypedPath(main, path, "数据库文件恢复失败！");

    QCOMPARE(FileBytes(program.DatabasePath()), live);
    QCOMPARE(ProgramFiles(program.Directory()), filesBefore);
    QCOMPARE(FileBytes(path), chosen);
    QVERIFY(ListFolderEntries(App().BackupFolder).isEmpty());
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
    main.InitMainWindow();   // as after saving the new clinic name
    QCOMPARE(main.透明机构名称->text(), QString("备份后业务管理系统"));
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
    // The file that was in use is kept in the backup folder, whole and openable.
    QCOMPARE(ListFolderEntries(folder),
             (QStringList{"门诊_2014-02-06_0_备份.mdb", "门诊_2014-02-06_1_恢复前.mdb"}));
    QCOMPARE(StoredClinicValue(folder + "/门诊_2014-02-06_1_恢复前.mdb"), QString("备份后"));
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
    // The main window reads the restored file again: it shows the restored clinic's name.
    QCOMPARE(main.透明机构名称->text(), QString("备份时业务管理系统"));
}

void AdministrationTest::restoreShowsRestoredClinic()
{
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '备份时', 电话 = '111' where id = 1");
    const QString folder = scratch_.path() + "/restore-clinic";
    App().BackupFolder = folder;
    FakeClock clock(QDateTime(QDate(2014, 2, 6), QTime(9, 0)));
    MainWindow main;
    program.LogInAs("admin", "管理员");
    BackUp(main, BackupDone(folder));

    // After the backup the clinic gets another name and phone through its windows.
    QVERIFY(SaveClinicValue(main, "机构名称设置", "InstitutionNameWindow", "编辑框机构名称", "备份后",
                            {"您的机构名称修改成功！", MbInformation, "提示"}));
    QVERIFY(SaveClinicValue(main, "联系电话设置", "InstitutionPhoneWindow", "编辑框电话号码", "222",
                            {"您的联系电话修改成功！", MbInformation, "提示"}));
    QCOMPARE(main.透明机构名称->text(), QString("备份后业务管理系统"));
    QCOMPARE(main.透明联系电话->text(), QString("联系电话：222  "));

    RestoreTypedPath(main, folder + "/门诊_2014-02-06_0_备份.mdb", "数据库文件恢复成功！");

    // The restored name and phone are shown at once, not at the next start.
    QCOMPARE(main.透明机构名称->text(), QString("备份时业务管理系统"));
    QCOMPARE(main.透明联系电话->text(), QString("联系电话：111  "));
    QCOMPARE(App().InstitutionName, QString("备份时"));
    QCOMPARE(App().InstitutionPhone, QString("111"));
}

// A damaged file in use is replaced all the same, and kept as it was in the backup folder.
void AdministrationTest::restoreOverDamagedFile()
{
    TestProgram program;
    const QString folder = scratch_.path() + "/over-damaged";
    App().BackupFolder = folder;
    const QString copy = scratch_.path() + "/good.mdb";
    QVERIFY(CreateProgramDatabase(copy));
    QVERIFY(DamageDatabasePage(program.DatabasePath(), 0));
    const QByteArray damaged = FileBytes(program.DatabasePath());
    FakeClock clock(QDateTime(QDate(2014, 2, 6), QTime(9, 0)));
    MainWindow main;
    program.LogInAs("admin", "管理员");
    RestoreTypedPath(main, copy, "数据库文件恢复成功！");
    QCOMPARE(FileBytes(program.DatabasePath()), FileBytes(copy));
    QCOMPARE(ListFolderEntries(folder), QStringList{"门诊_2014-02-06_0_恢复前.mdb"});
    QCOMPARE(FileBytes(folder + "/门诊_2014-02-06_0_恢复前.mdb"), damaged);
}

// The database file, its journal, the backup folder and every copy in it are the owner's
// alone, whatever the process's file-creation mask allows.
void AdministrationTest::filesAreOwnerOnly()
{
#ifndef Q_OS_LINUX
    QSKIP("owner-only modes are a Linux matter");
#else
    using std::filesystem::perms;
    const auto mode = [](const QString& path) {
        return std::filesystem::status(path.toStdString()).permissions() & perms::all;
    };
    const perms file = perms::owner_read | perms::owner_write;
    const mode_t mask = umask(022);
    TestProgram program;
    umask(mask);
    QCOMPARE(mode(program.DatabasePath()), file);
    {
        Connection writer;
        QVERIFY(writer.Open(program.DatabasePath(), App().DatabasePassword));
        QVERIFY(writer.Execute("begin immediate"));
        QVERIFY(writer.Execute("update 机构名称 set 电话 = '1' where id = 1"));
        QVERIFY(FileExists(program.DatabasePath() + "-journal"));
        QCOMPARE(mode(program.DatabasePath() + "-journal"), file);
        QVERIFY(writer.Execute("rollback"));
    }

    const QString folder = scratch_.path() + "/owner-only/Qelvoro数据备份";
    App().BackupFolder = folder;
    FakeClock clock(QDateTime(QDate(2014, 2, 6), QTime(9, 0)));
    MainWindow main;
    program.LogInAs("admin", "管理员");
    umask(022);
    BackUp(main, BackupDone(folder));
    const QString copy = folder + "/门诊_2014-02-06_0_备份.mdb";
    RestoreTypedPath(main, copy, "数据库文件恢复成功！");
    umask(mask);
    QCOMPARE(mode(folder), perms::owner_all);
    QCOMPARE(mode(copy), file);
    QCOMPARE(mode(folder + "/门诊_2014-02-06_1_恢复前.mdb"), file);
    QCOMPARE(mode(program.DatabasePath()), file);
#endif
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
