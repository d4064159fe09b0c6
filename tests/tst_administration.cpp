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
#include "db/engine/Database.h"
#include "db/engine/RecordSet.h"
#include "platform/Platform.h"
#include "support/FilePermissions.h"
#include "support/TestSupport.h"
#include "widgets/Widgets.h"

// Opening failures give an empty array, the same as a file of 0 bytes. So a before-and-after
// comparison also holds for a path that does not exist, such as the empty path of the "no path"
// refusal row.
static QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lists only plain files, hidden ones included, and never subfolders. Comparing two of these lists
// shows that an operation left no extra file, such as a journal or a temporary copy, beside the
// database.
static QStringList ProgramFiles(const QString& directory)
{
    return QDir(directory).entryList(QDir::Files | QDir::Hidden);
}

// A plain, unencrypted SQLite file that holds tables of every name the clinic uses.
static bool WritePlainDatabase(const QString& path)
{
    // Stays null unless sqlite3_open_v2 allocates a handle. SQLite can hand back a handle even
    // when the open fails, which is why the failure branch closes it as well.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // Each table gets a single untyped column x. The names match the program's tables, but the
    // columns do not, and the file carries no key. The restore must therefore refuse it on more
    // than table names.
    QString sql;
    for (const char* table : {"病历记录", "患者资料", "一般诊疗项目门诊登记", "外加工项目登记", "诊疗项目",
                              "外加工项目", "外加工厂家", "治疗措施", "病种", "住址", "机构名称", "admin",
                              "查看密码"})
        sql += QString("create table %1 (x);").arg(QString::fromUtf8(table));
    // sqlite3_exec runs the semicolon-separated statements in order and stops at the first one
    // that fails. The result is true only when all of them ran.
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// A column of the clinic row held by a database file, read through a new connection.
static QString StoredClinicValue(const QString& path, const QString& column = "机构名称")
{
    // A separate connection reads what is on disk rather than anything the main window holds. The
    // "<does not open>" result makes an unopenable file fail a comparison even where the expected
    // value is an empty name, as in backupsOfOneDay.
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
    // Set only by the handler below. It catches a menu item that never showed a dialog with the
    // given object name.
    bool opened = false;
    OnModal(dialogName, [&](QDialog* dialog) {
        opened = true;
        fn(dialog);
        // A dialog that fn left open is rejected so its modal loop ends and the menu action can
        // return.
        if (dialog->isVisible())
            dialog->reject();
    });
    // The handler registered above runs while the dialog is shown. By the time trigger() returns,
    // opened tells whether it did.
    MenuItem(main, menu)->trigger();
    VERIFY_MODALS();
    QVERIFY(opened);
}

// Types text into the clinic dialog's box and presses "确定保存", expecting the one message;
// true when the dialog closed after the save.
static bool SaveClinicValue(MainWindow& main, const QString& menu, const QString& dialogName,
                            const QString& box, const QString& text, const ShownMessage& message)
{
    // True only when the dialog ended as Accepted after the click. Callers wrap a success in
    // QVERIFY and a refused save in QVERIFY(!...).
    bool closed = false;
    WithMenuDialog(main, menu, dialogName, [&](QDialog* dialog) {
        ReplaceText(dialog->findChild<QLineEdit*>(box), text);
        MessageScript messages;
        // The one message box expected from the save. Its text, icon flags and title all come from
        // the caller.
        messages.Expect(message.text, message.flags, message.title);
        ClickButton(dialog->findChild<QPushButton*>("按钮确定保存"));
        VERIFY_MESSAGES(messages);
        // A refused save must leave the dialog open with the typed text still in the box, so the
        // user can try again.
        closed = dialog->result() == QDialog::Accepted;
        if (!closed)
            QCOMPARE(dialog->findChild<QLineEdit*>(box)->text(), text);
    });
    return closed;
}

// Runs "数据备份" and checks its message, followed by the cause when one is given.
static void BackUp(MainWindow& main, const QString& message, const QString& title = QString(),
                   const QString& cause = QString())
{
    // The summary message comes first, with an OK button. When a cause is given, an error box
    // titled "错误" with that cause must follow it.
    MessageScript messages;
    messages.Expect(message, MbOk, title);
    if (!cause.isEmpty())
        messages.Expect(cause, MbError, "错误");
    MenuItem(main, "数据备份")->trigger();
    VERIFY_MESSAGES(messages);
}

static void BackupFails(MainWindow& main, const QString& cause)
{
    // The failure summary carries a trailing space and is shown without a title. The specific
    // cause follows in a second box.
    BackUp(main, "数据库备份失败！ ", QString(), cause);
}

static QString BackupDone(const QString& folder)
{
    // The expected success text uses native separators (backslashes on Windows) and ends in a
    // space. For example, folder "C:/b" gives "数据库备份成功，路径C:\b ".
    return "数据库备份成功，路径" + QDir::toNativeSeparators(folder) + " ";
}

// Types path into the window that "数据恢复" opens and presses "恢复数据", expecting message
// and, for a refusal, its cause; a refused file leaves the window open with its path.
static void RestoreTypedPath(MainWindow& main, const QString& path, const QString& message,
                             const QString& cause = QString())
{
    WithMenuDialog(main, "数据恢复", "DatabaseRestoreWindow", [&](QDialog* dialog) {
        auto* restore = static_cast<DatabaseRestoreWindow*>(dialog);
        // The path is typed into the box rather than chosen through the file dialog, so any
        // string, including an empty one or a folder, reaches the restore.
        TypeText(restore->编辑框1, path);
        MessageScript messages;
        messages.Expect(message, MbOk, "提示！");
        if (!cause.isEmpty())
            messages.Expect(cause, MbError, "错误");
        ClickButton(restore->按钮恢复数据);
        VERIFY_MESSAGES(messages);
        // Whether the restore was refused is read from the message text alone. A refusal keeps the
        // window visible with the path still in the box, while a success closes it and clears the
        // box.
        const bool refused = message == "数据库文件恢复失败！";
        QCOMPARE(restore->isVisible(), refused);
        QCOMPARE(restore->编辑框1->text(), refused ? path : QString());
    });
}

// A copy of the database such as the backup folder holds: the program's schema and rows, with
// the clinic's name and one patient.
static void WriteDatabaseCopy(const QString& path, const QString& clinic, const QString& patient)
{
    // Starts from a database made as the program makes one, so the copy passes the restore's
    // schema checks. Only the clinic row and one patient row are changed.
    QVERIFY(CreateProgramDatabase(path));
    Connection copy;
    QVERIFY(copy.Open(path, App().DatabasePassword));
    // Row id 1 is the clinic's row that the program reads its name and phone from.
    QVERIFY(copy.Execute("update 机构名称 set 机构名称 = '" + clinic + "' where id = 1"));
    QVERIFY(copy.Execute("insert into 患者资料 (姓名, 性别) values ('" + patient + "', '女')"));
}

// While it lives, connections opened meanwhile go through a file layer over SQLite's own that
// fails one write into the pages of the file at path, after the given number of writes into
// it succeeded: a commit that breaks off in the middle, as a failing disk does.
class FailingPageWrite {
public:
    FailingPageWrite(const QString& path, int writesBefore)
    {
        // Stored as an absolute path so that Open can compare it with whatever form of the name
        // SQLite passes in.
        target_ = QFileInfo(path).absoluteFilePath();
        writesLeft_ = writesBefore;
        failed_ = false;
        // The default VFS at construction time. Every call this layer does not change is passed on
        // to it.
        base_ = sqlite3_vfs_find(nullptr);
        // The copy starts from the base's fields, so members not overwritten below (randomness,
        // sleep, clock and the like) keep the base's functions.
        vfs_ = *base_;
        vfs_.zName = "failing-page-write";
        // SQLite allocates szOsFile bytes per open file. Each one holds this layer's File header
        // followed by the base's own file object, which Real() reaches. If the base needs N bytes,
        // each file takes sizeof(File) + N.
        vfs_.szOsFile = int(sizeof(File)) + base_->szOsFile;
        vfs_.xOpen = &Open;
        // These lambdas capture nothing, so they convert to plain function pointers; they reach
        // the base through the static base_.
        vfs_.xDelete = [](sqlite3_vfs*, const char* name, int sync) { return base_->xDelete(base_, name, sync); };
        vfs_.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            return base_->xAccess(base_, name, flags, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
            return base_->xFullPathname(base_, name, size, out);
        };
        // Zeroing the table and offering version 1 leaves out the shared-memory and memory-map
        // methods. SQLite then never calls those on files opened through this layer.
        methods_ = {};
        methods_.iVersion = 1;
        // Closes the inner base file only when it has a method table.
        methods_.xClose = [](sqlite3_file* f) { return Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK; };
        methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), b, n, at); };
        methods_.xWrite = &Write;
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); };
        methods_.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); };
        methods_.xLock = [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); };
        methods_.xUnlock = [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); };
        methods_.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
        // Registering with makeDflt 1 makes this layer the default. Connections opened without
        // naming a VFS while the object lives go through it.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FailingPageWrite()
    {
        // The base becomes the default again before this layer is unregistered, so a default VFS
        // stays registered throughout.
        sqlite3_vfs_register(base_, 1);
        sqlite3_vfs_unregister(&vfs_);
    }
    // True once the one injected write failure has happened. It stays true until another instance
    // is constructed.
    static bool Failed() { return failed_; }

private:
    // The header SQLite sees as the open file. Its pMethods points at methods_, and target marks
    // the main database file at the watched path. The base's file object follows it in memory.
    struct File {
        sqlite3_file file;
        bool target;
    };
    // The address one File past the header, which is where the base's file object lives within the
    // block SQLite allocated.
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1); }
    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
    {
        auto* file = reinterpret_cast<File*>(f);
        // Cleared first, so a failed base open leaves SQLite with no method table on this file and
        // nothing to close.
        file->file.pMethods = nullptr;
        // SQLite names the file with the system's separators (backslashes on Windows).
        file->target = name && (flags & SQLITE_OPEN_MAIN_DB)
            && QFileInfo(QString::fromUtf8(name)).absoluteFilePath() == target_;
        // The base opens its object in the space after the header. This layer's methods are
        // installed only when that succeeds.
        const int result = base_->xOpen(base_, name, Real(f), flags, outFlags);
        if (result == SQLITE_OK)
            file->file.pMethods = &methods_;
        return result;
    }
    static int Write(sqlite3_file* f, const void* bytes, int n, sqlite3_int64 at)
    {
        // Post-decrement counts the writes. With writesBefore 3, the target's first three writes
        // see 3, 2 and 1 and pass, and the fourth sees 0 and fails. Once failed_ is set, the
        // short-circuit stops the counting and every later write passes through.
        if (reinterpret_cast<File*>(f)->target && !failed_ && writesLeft_-- == 0) {
            failed_ = true;
            // Reported as a write I/O error, so SQLite handles it as a failed write of the
            // database file.
            return SQLITE_IOERR_WRITE;
        }
        return Real(f)->pMethods->xWrite(Real(f), bytes, n, at);
    }
    // Every field is static so that the captureless callbacks can reach them. Only one instance
    // can therefore be meaningful at a time.
    static inline sqlite3_vfs* base_ = nullptr;
    static inline sqlite3_vfs vfs_{};
    static inline sqlite3_io_methods methods_{};
    static inline QString target_;
    static inline int writesLeft_ = 0;
    static inline bool failed_ = false;
};

// QtTest runs these private slots in declaration order. Each *_data slot supplies the rows its
// test of the same name runs once per row.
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
    void backupWithoutSettingsFile();
    void backupOfDamagedDatabase();

    void restoreGate_data();
    void restoreGate();
    void restoreRefusesUncheckedFiles_data();
    void restoreRefusesUncheckedFiles();
    void restoreBackup();
    void restoreShowsRestoredClinic();
    void restoreOverDamagedFile();
    void restoreEarlierRelease_data();
    void restoreEarlierRelease();
    void restoreUnderAnotherDesk();
    void restoreThroughLink();
    void restoreMeetsAnotherDesksWrite_data();
    void restoreMeetsAnotherDesksWrite();
    void restoreFailingAfterTheLock();
    void restoreFailingMidway();
    void restoreWithoutFileRights_data();
    void restoreWithoutFileRights();
    void backupWithoutFileRights_data();
    void backupWithoutFileRights();
    void filesAreOwnerOnly();
    void chooseFileFillsPath();

private:
    // One temporary folder shared by all tests. Each test uses its own subfolder name, often with
    // the data tag, so that backups and copies of different tests never meet.
    QTemporaryDir scratch_;
};

void AdministrationTest::clinicName_data()
{
    QTest::addColumn<QString>("name");
    // An apostrophe must be saved literally, not end the SQL text.
    QTest::newRow("quote") << "张's口腔";
    QTest::newRow("empty") << "";
    // Longer than the ten characters the dialog's label advises. It is saved all the same.
    QTest::newRow("longer than ten characters") << "阳光口腔门诊部第一分部南区诊所";
}

void AdministrationTest::clinicName()
{
    QFETCH(QString, name);
    TestProgram program;
    // Known old values, so the check below can show that the name changed and the phone did not.
    program.Exec("update 机构名称 set 机构名称 = '旧诊所', 电话 = '123' where id = 1");
    MainWindow main;
    program.LogInAs("admin", "管理员");
    // The login controls are made visible first, so the loop at the end can show that the save did
    // not hide them.
    main.SetLoginControlsVisible(true);
    QVERIFY(SaveClinicValue(main, "机构名称设置", "InstitutionNameWindow", "编辑框机构名称", name,
                            {"您的机构名称修改成功！", MbInformation, "提示"}));
    // The new name must reach all three places: the row on disk, the application state and the
    // main window's label.
    QCOMPARE(program.Value("select 机构名称 from 机构名称 where id = 1"), name);
    QCOMPARE(App().InstitutionName, name);
    // The title label is the clinic name followed by "业务管理系统". An empty name shows the suffix
    // alone.
    QCOMPARE(main.透明机构名称->text(), name + "业务管理系统");
    // The phone label is "联系电话：", the phone and two spaces, left as the update above set it.
    QCOMPARE(main.透明联系电话->text(), QString("联系电话：123  "));
    // The login controls stay as the login left them.
    for (const char* control : {"超级按钮切换用户", "超级按钮退出", "透明标签4", "透明标签5"})
        QVERIFY(!main.findChild<QWidget*>(control)->isHidden());
}

void AdministrationTest::clinicPhone_data()
{
    QTest::addColumn<QString>("phone");
    // An apostrophe inside a phone number must be stored literally.
    QTest::newRow("quote") << "0551-'1234567";
    QTest::newRow("empty") << "";
    // The phone box takes free text, not only digits.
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
    // Only the phone label changes. The name label keeps the name set before the window was built.
    QCOMPARE(main.透明联系电话->text(), "联系电话：" + phone + "  ");
    QCOMPARE(main.透明机构名称->text(), QString("阳光口腔业务管理系统"));
}

void AdministrationTest::clinicDialogs()
{
    TestProgram program;
    // Both windows are built directly rather than through the menu. Their boxes start empty, and
    // their titles and labels are checked as text.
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
    // Both kinds of refusal must give the same error and leave every shown value unchanged.
    QTest::addColumn<bool>("rowGone");   // the clinic's row is missing rather than refusing
    QTest::newRow("name") << "机构名称设置" << "InstitutionNameWindow" << "编辑框机构名称" << false;
    QTest::newRow("phone") << "联系电话设置" << "InstitutionPhoneWindow" << "编辑框电话号码" << false;
    QTest::newRow("name, row gone") << "机构名称设置" << "InstitutionNameWindow" << "编辑框机构名称" << true;
    QTest::newRow("phone, row gone") << "联系电话设置" << "InstitutionPhoneWindow" << "编辑框电话号码" << true;
}

void AdministrationTest::clinicSaveFailure()
{
    QFETCH(QString, menu);
    QFETCH(QString, dialog);
    QFETCH(QString, box);
    QFETCH(bool, rowGone);
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '旧诊所', 电话 = '111' where id = 1");
    MainWindow main;
    program.LogInAs("admin", "管理员");
    // With the row deleted, the update finds nothing to change. The save must report this as a
    // failed write rather than a success.
    if (rowGone)
        program.Exec("delete from 机构名称");
    else
        program.FailUpdates("机构名称");
    // The refused save is told; the typed value stays in the open dialog.
    QVERIFY(!SaveClinicValue(main, menu, dialog, box, "新值",
                             {"数据库写入失败，本次操作未完成。", MbError, "错误"}));
    QCOMPARE(main.透明机构名称->text(), QString("旧诊所业务管理系统"));
    QCOMPARE(main.透明联系电话->text(), QString("联系电话：111  "));
    QCOMPARE(App().InstitutionName, QString("旧诊所"));
    QCOMPARE(App().InstitutionPhone, QString("111"));
    // Rows joins each row's columns with "|". When the row was deleted, the table stays empty.
    QCOMPARE(program.Rows("select 机构名称, 电话 from 机构名称"), rowGone ? QStringList() : QStringList{"旧诊所|111"});
}

void AdministrationTest::userManagementOpensWithoutLogin()
{
    TestProgram program;
    MainWindow main;
    // An empty script: opening the account window without a login must show no message box at all.
    MessageScript messages;
    WithMenuDialog(main, "修改登陆密码", "UserManagementWindow", [](QDialog*) {});
    VERIFY_MESSAGES(messages);
}

void AdministrationTest::backupNumbers_data()
{
    // Entries already in the folder before the backup. The new copy's number equals their count.
    QTest::addColumn<QStringList>("files");     // files already in the folder ("-" = no folder)
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<int>("number");
    // The folder does not exist, so the backup makes it and numbers the copy 0.
    QTest::newRow("no folder") << QStringList{"-"} << QStringList{} << 0;
    QTest::newRow("empty folder") << QStringList{} << QStringList{} << 0;
    // Two files and a subfolder are three entries, so the copy is numbered 3 and the folder then
    // holds 4. Hidden files and folders count like any other entry.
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
    // The data tag keeps each row in its own folder, so the counts of one row do not leak into the
    // next.
    const QString folder = scratch_.path() + "/" + QTest::currentDataTag() + "/Qelvoro数据备份";
    App().BackupFolder = folder;
    if (files != QStringList{"-"}) {
        QVERIFY(QDir().mkpath(folder));
        for (const QString& name : files)
            QVERIFY(WriteFileBytes(folder + "/" + name, "x"));
        for (const QString& name : folders)
            QVERIFY(QDir(folder).mkdir(name));
    }
    // A fixed clock makes the date part of the copy's name known in advance.
    FakeClock clock(QDateTime(QDate(2014, 2, 6), QTime(9, 30)));
    MainWindow main;
    program.LogInAs("doc", "医生");
    BackUp(main, BackupDone(folder));

    // Copies are named 门诊_<date>_<number>_备份.mdb.
    const QString copy = folder + QString("/门诊_2014-02-06_%1_备份.mdb").arg(number);
    QVERIFY2(FileExists(copy), qPrintable(ListFolderEntries(folder).join(",")));
    QCOMPARE(ListFolderEntries(folder).size(), number + 1);
    // The copy must open with the program's key and hold the clinic name set above.
    QCOMPARE(StoredClinicValue(copy), QString("备份诊所"));
}

void AdministrationTest::backupsOfOneDay()
{
    TestProgram program;
    const QString folder = scratch_.path() + "/one-day";
    App().BackupFolder = folder;
    // One second before midnight. Both backups still carry the same date and so share one
    // numbering.
    FakeClock clock(QDateTime(QDate(2014, 12, 31), QTime(23, 59, 59)));
    MainWindow main;
    program.LogInAs("admin", "管理员");
    BackUp(main, BackupDone(folder));
    // A change after the first backup shows that each backup copies the file as it is at that
    // moment.
    program.Exec("update 机构名称 set 机构名称 = '第二次' where id = 1");
    BackUp(main, BackupDone(folder));
    QCOMPARE(ListFolderEntries(folder),
             (QStringList{"门诊_2014-12-31_0_备份.mdb", "门诊_2014-12-31_1_备份.mdb"}));
    // The first copy was made before any name was set, so it holds an empty name.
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
    // The new copy is byte for byte the file in use.
    QCOMPARE(FileBytes(folder + "/门诊_2014-02-06_2_备份.mdb"), FileBytes(program.DatabasePath()));
}

void AdministrationTest::backupNeedsLogin()
{
    TestProgram program;
    const QString folder = scratch_.path() + "/logged-out";
    App().BackupFolder = folder;
    MainWindow main;
    // Without a login the backup is refused with this notice, and the backup folder is never made.
    BackUp(main, "您尚未登录软件，不能进行此项操作！", "温馨提示！");
    QVERIFY(!FileExists(folder));
}

void AdministrationTest::backupFolderIsAFile()
{
    TestProgram program;
    const QString folder = scratch_.path() + "/plain-file";
    // A plain file stands at the backup folder's path, so no folder can be made there.
    QVERIFY(WriteFileBytes(folder, "not a folder"));
    App().BackupFolder = folder;
    MainWindow main;
    program.LogInAs("admin", "管理员");
    BackupFails(main, "无法建立备份文件夹（没有写入权限，或已有同名的文件）：" + QDir::toNativeSeparators(folder));
    // The file in the way is left as it was.
    QCOMPARE(FileBytes(folder), QByteArray("not a folder"));
}

// A backup folder that cannot be made, as on a PC without the configured drive, gives way to
// the one in the program directory, and the message names that folder.
void AdministrationTest::backupFolderCannotBeMade()
{
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '无D盘诊所' where id = 1");
    // A file where a parent folder should be, so the configured folder cannot be made.
    const QString blocker = scratch_.path() + "/no-drive";
    QVERIFY(WriteFileBytes(blocker, "a file where the drive should be"));
    App().BackupFolder = blocker + "/Qelvoro数据备份";
    FakeClock clock(QDateTime(QDate(2014, 2, 6), QTime(9, 0)));
    MainWindow main;
    program.LogInAs("doc", "医生");
    // The fallback folder in the program directory.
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

// Without a settings file, backups go to the shipped folder: D:\Qelvoro数据备份 on Windows (the
// program directory's own on a PC without a D: drive), the home folder's elsewhere.
void AdministrationTest::backupWithoutSettingsFile()
{
#ifndef Q_OS_WIN
    // HOME is pointed into the scratch folder so the default backup folder lands there. The scope
    // guard puts the old value back when the test ends, including after a failed check.
    const QByteArray home = qgetenv("HOME");
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", home); });
    qputenv("HOME", QFile::encodeName(scratch_.path() + "/home"));
#endif
    TestProgram program;
#ifdef Q_OS_WIN
    QCOMPARE(App().BackupFolder, QString("D:\\Qelvoro数据备份"));
    const QString folder = QFileInfo::exists("D:/") ? "D:/Qelvoro数据备份" : ProgramFile("Qelvoro数据备份");
#else
    QCOMPARE(App().BackupFolder, scratch_.path() + "/home/Qelvoro数据备份");
    const QString folder = App().BackupFolder;
#endif
    // The drive may hold earlier backups of the day: the new one takes the next number.
    const QStringList before = ListFolderEntries(folder);
    FakeClock clock(QDateTime(QDate(2014, 2, 6), QTime(9, 0)));
    MainWindow main;
    program.LogInAs("admin", "管理员");
    BackUp(main, BackupDone(folder));
    // The number is the count of entries found before. A drive folder holding two earlier entries
    // gives _2_.
    const QString name = QString("门诊_2014-02-06_%1_备份.mdb").arg(before.size());
    QCOMPARE(ListFolderEntries(folder), before + QStringList{name});
    // The copy holds whatever name the fresh program database has in row 1.
    QCOMPARE(StoredClinicValue(folder + "/" + name), program.Value("select 机构名称 from 机构名称 where id = 1"));
}

void AdministrationTest::backupOfDamagedDatabase()
{
    TestProgram program;
    const QString folder = scratch_.path() + "/damaged";
    App().BackupFolder = folder;
    // The table list stays readable, so the file still opens; a page of an index is garbled.
    QVERIFY(DamageDatabasePage(program.DatabasePath(), 0));
    // The damaged bytes are kept to show that the refused backup does not touch the file.
    const QByteArray damaged = FileBytes(program.DatabasePath());
    MainWindow main;
    program.LogInAs("admin", "管理员");
    // The integrity check runs before anything is copied. The failure names the database file, and
    // the backup folder stays empty.
    BackupFails(main, "数据库文件已损坏或无法读取（未通过完整性检查）："
                          + QDir::toNativeSeparators(program.DatabasePath()));
    QVERIFY(ListFolderEntries(folder).isEmpty());
    QCOMPARE(FileBytes(program.DatabasePath()), damaged);
}

void AdministrationTest::restoreGate_data()
{
    // An empty level means no login happens.
    QTest::addColumn<QString>("level");     // "" = logged out
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("flags");
    // The button the scripted message box answers with.
    QTest::addColumn<int>("answer");
    // The object name of the dialog that must open next; empty when none may open.
    QTest::addColumn<QString>("opens");
    QTest::newRow("logged out, No") << "" << "您尚未登录，现在登录软件吗？" << MbQuestionYesNo << AnswerNo << "";
    QTest::newRow("logged out, Yes") << "" << "您尚未登录，现在登录软件吗？" << MbQuestionYesNo << AnswerYes << "LoginWindow";
    QTest::newRow("doctor") << "医生" << "您无此操作权限，请以管理员身份登录再进行此项操作！" << MbOk << AnswerOk << "";
    // An administrator gets straight to the restore window, with no message before it.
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
    // Every gate row but the administrator's expects one message box, answered with that row's
    // button.
    if (!message.isEmpty())
        messages.Expect(message, flags, QString(), answer);
    bool opened = false;
    if (!opens.isEmpty())
        OnModal(opens, [&](QDialog* dialog) {
            opened = true;
            if (auto* restore = qobject_cast<DatabaseRestoreWindow*>(dialog)) {
                // The restore window has an empty title. Its label and cancel button text are
                // checked, and cancel closes it.
                QCOMPARE(restore->windowTitle(), QString());
                QCOMPARE(restore->透明标签1->text(), QString("请选择您要恢复的数据库文件："));
                QCOMPARE(restore->按钮2->text(), QString("取  消"));
                ClickButton(restore->按钮2);
            } else {
                // The login window that "Yes" opens is only rejected; no login is carried out.
                dialog->reject();
            }
        });
    MenuItem(main, "数据恢复")->trigger();
    VERIFY_MESSAGES(messages);
    VERIFY_MODALS();
    // A dialog must open exactly when the row names one.
    QCOMPARE(opened, !opens.isEmpty());
}

void AdministrationTest::restoreRefusesUncheckedFiles_data()
{
    QTest::addColumn<QString>("kind");
    // For "crafted": the program's own statements with the texts that a pattern finds replaced
    // ("" = a new database made as the program makes one), then more statements.
    QTest::addColumn<QString>("replaced");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("statements");
    // The cause told after the refusal; %1 is the chosen path.
    QTest::addColumn<QString>("cause");
    const QString notOurs = "所选的文件不是本程序的数据库文件。";
    const QString wrongKey = "所选的文件无法用本程序的数据库密码打开：它用其他密码加密，或者不是本程序的数据库文件。";
    const QString foreign = "所选文件的数据表与本程序的不符（缺少或多出数据表、数据列等），不是本程序的数据库文件。";
    const QString noAccount = "所选的文件中没有可以登录的用户（没有有效的用户密码）。";
    // Whole pages of random bytes cannot be told from a file encrypted with another key.
    QTest::newRow("junk") << "junk" << "" << "" << "" << wrongKey;
    QTest::newRow("a text file") << "text" << "" << "" << "" << notOurs;
    QTest::newRow("0 bytes") << "empty" << "" << "" << "" << notOurs;
    QTest::newRow("another key") << "other key" << "" << "" << "" << wrongKey;
    QTest::newRow("plain SQLite") << "plain" << "" << "" << "" << notOurs;
    QTest::newRow("keyed, some tables missing") << "partial" << "" << "" << "" << foreign;
    QTest::newRow("keyed, a damaged page") << "damaged" << "" << "" << ""
                                           << "所选的文件已损坏（未通过完整性检查），不能用来恢复。";
    // %1 is replaced below by the path in native separators.
    QTest::newRow("missing path") << "missing" << "" << "" << "" << "找不到所选的文件：%1";
    QTest::newRow("no path") << "none" << "" << "" << "" << "没有选择要恢复的文件。";
    // Choosing the database in use must be refused before anything is read or written.
    QTest::newRow("the live file") << "live" << "" << "" << "" << "所选的文件就是正在使用的数据库文件。";
    QTest::newRow("a folder") << "folder" << "" << "" << "" << "所选的不是文件：%1";
    // A trigger is an extra schema object, so the file is foreign even though every table matches.
    QTest::newRow("a trigger that deletes visits")
        << "crafted" << "" << ""
        << "create trigger 清理 after insert on 病历记录 begin "
           "delete from 病历记录 where 门诊号 <> new.门诊号; delete from 一般诊疗项目门诊登记; end"
        << foreign;
    QTest::newRow("a view") << "crafted" << "" << "" << "create view 名单 as select 用户名 from admin" << foreign;
    QTest::newRow("another table") << "crafted" << "" << "" << "create table 备注 (内容 text)" << foreign;
    QTest::newRow("another index") << "crafted" << "" << "" << "create index 病历记录_姓名 on 病历记录 (姓名)"
                                   << foreign;
    // The index keeps its name but covers another column. Its definition has to match, not only
    // its name.
    QTest::newRow("an index under another definition")
        << "crafted" << "" << "" << "drop index 患者资料_姓名; create index 患者资料_姓名 on 患者资料 (简码)"
        << foreign;
    // The replacement drops the 参合证号 line and keeps the 体温 line after it, so one table lacks one
    // column.
    QTest::newRow("a column left out")
        << "crafted" << "    参合证号 TEXT,\n    体温 TEXT," << "    体温 TEXT," << "" << foreign;
    // The indexes of the column cannot be added to such a file.
    QTest::newRow("an indexed column left out, without its indexes")
        << "crafted" << "    外加工 TEXT,|CREATE INDEX 病历记录_外加工 [^;]*;" << "" << "" << foreign;
    // The program declares 应收费 as MONEY. The crafted file declares it as TEXT, so column types are
    // compared too.
    QTest::newRow("a column of another kind") << "crafted" << "应收费 MONEY" << "应收费 TEXT" << "" << foreign;
    QTest::newRow("columns in another order")
        << "crafted" << "    姓名 TEXT,\n    患者ID TEXT," << "    患者ID TEXT,\n    姓名 TEXT," << "" << foreign;
    // Removing the text after AUTOINCREMENT drops 厂家全称 and leaves that table with its key column
    // alone.
    QTest::newRow("a table of one column")
        << "crafted" << "AUTOINCREMENT,\n    厂家全称 TEXT" << "AUTOINCREMENT" << "" << foreign;
    QTest::newRow("no account") << "crafted" << "" << "" << "delete from admin" << noAccount;
    // The only accounts left hold "1" and a value that begins like an argon2id hash but is not a
    // whole one. Neither counts as a valid password.
    QTest::newRow("no account with a valid hash")
        << "crafted" << "" << ""
        << "update admin set 密码 = '1'; insert into admin (用户名, 密码, 级别) values ('王', '$argon2id$v=19$x', '管理员')"
        << noAccount;
}

void AdministrationTest::restoreRefusesUncheckedFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, replaced);
    QFETCH(QString, replacement);
    QFETCH(QString, statements);
    QFETCH(QString, cause);
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '现用诊所' where id = 1");
    const QString dir = scratch_.path() + "/refuse-" + QTest::currentDataTag();
    QVERIFY(QDir().mkpath(dir));
    App().BackupFolder = dir + "/Qelvoro数据备份";
    QString path = dir + "/备份.mdb";
    if (kind == "junk") {
        QByteArray junk;
        // 8192 bytes from a fixed formula, so every run writes the same file.
        for (int i = 0; i < 8192; ++i)
            junk += char((i * 37 + 11) % 251);
        QVERIFY(WriteFileBytes(path, junk));
    } else if (kind == "text") {
        QVERIFY(WriteFileBytes(path, "门诊号,姓名\n1,张三\n"));
    } else if (kind == "empty") {
        QVERIFY(WriteFileBytes(path, QByteArray()));
    } else if (kind == "other key") {
        // A database that opens only with another key.
        QVERIFY(CreateDatabase(path, "another-key", {"1", "123"}));
    } else if (kind == "plain") {
        QVERIFY(WritePlainDatabase(path));
    } else if (kind == "damaged") {
        // The first page (the table list) stays whole; the last page is garbled.
        QVERIFY(CreateProgramDatabase(path));
        // The page number 0 is passed to DamageDatabasePage. The first page, which holds the table
        // list, stays readable, so only the integrity check can find the damage.
        QVERIFY(DamageDatabasePage(path, 0));
    } else if (kind == "partial") {
        Connection partial;
        // Keyed with the program's password but holding only two tables.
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
            const QRegularExpression pattern(replaced);
            // The pattern must match, or the row would silently test an unchanged schema.
            QVERIFY2(schema.contains(pattern), qPrintable(replaced));
            schema.replace(pattern, replacement);
            QVERIFY(crafted.Create(path, App().DatabasePassword));
            QVERIFY(crafted.Execute(schema));
            // One administrator with a valid hash, so the only fault in the file is the schema
            // edit.
            QVERIFY(crafted.Execute("insert into admin (用户名, 密码, 级别) values ('admin', '"
                                    + HashPassword("1") + "', '管理员')"));
        }
        // Extra statements run last, on either kind of crafted file.
        QVERIFY(statements.isEmpty() || crafted.Execute(statements));
    } else if (kind == "none") {
        path.clear();
    } else if (kind == "live") {
        path = program.DatabasePath();
    } else if (kind == "folder") {
        path = dir;
    }
    // The chosen file's bytes, to show the refused restore did not alter it.
    const QByteArray chosen = FileBytes(path);
    const QByteArray live = FileBytes(program.DatabasePath());
    // A non-empty live file, so the unchanged comparison below cannot pass on two empty arrays.
    QVERIFY(!live.isEmpty());

    MainWindow main;
    program.LogInAs("admin", "管理员");
    // Taken after the login, so files the login itself may create are not counted as left behind
    // by the restore.
    const QStringList filesBefore = ProgramFiles(program.Directory());
    RestoreTypedPath(main, path, "数据库文件恢复失败！", QString(cause).replace("%1", QDir::toNativeSeparators(path)));

    // After every refusal the database in use, the program directory, the chosen file and the
    // backup folder are all as they were.
    QCOMPARE(FileBytes(program.DatabasePath()), live);
    QCOMPARE(ProgramFiles(program.Directory()), filesBefore);
    QCOMPARE(FileBytes(path), chosen);
    QVERIFY(ListFolderEntries(App().BackupFolder).isEmpty());
    QCOMPARE(StoredClinicValue(program.DatabasePath()), QString("现用诊所"));
    // The main window's own connection must still read the file in use after the refusal.
    RecordSet rows(main.DatabaseConnection().Engine());
    QVERIFY(rows.Run("select * from 机构名称"));
    QCOMPARE(rows.Read("机构名称"), QString("现用诊所"));
}

void AdministrationTest::restoreBackup()
{
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '备份时' where id = 1");
    // An account added before the backup and deleted after it. Restoring must bring back the row
    // and a hash that still verifies the password.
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
    QVERIFY(SaveClinicValue(main, "机构名称设置", "InstitutionNameWindow", "编辑框机构名称", "备份后",
                            {"您的机构名称修改成功！", MbInformation, "提示"}));
    program.Exec("delete from admin where 用户名 = '王医生'");
    QCOMPARE(main.透明机构名称->text(), QString("备份后业务管理系统"));
    // The file list is taken before a stale journal is written beside the database. Its comparison
    // after the restore therefore also requires that journal to be gone.
    const QStringList filesBefore = ProgramFiles(program.Directory());
    // 512 bytes of 0x5a under the journal's name.
    QVERIFY(WriteFileBytes(program.DatabasePath() + "-journal", QByteArray(512, '\x5a')));

    PlatformRecorder recorder;
    // Answers the file dialog that 按钮1 opens, so the path comes from the chooser and not from
    // typing.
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

    QCOMPARE(ProgramFiles(program.Directory()), filesBefore);
    QCOMPARE(StoredClinicValue(program.DatabasePath()), QString("备份时"));
    // The file that was in use is kept in the backup folder, whole and openable.
    QCOMPARE(ListFolderEntries(folder),
             (QStringList{"门诊_2014-02-06_0_备份.mdb", "门诊_2014-02-06_1_恢复前.mdb"}));
    QCOMPARE(StoredClinicValue(folder + "/门诊_2014-02-06_1_恢复前.mdb"), QString("备份后"));
    {
        // A connection of its own, so the account is read from the restored file on disk.
        Connection fresh;
        QVERIFY(fresh.Open(program.DatabasePath(), App().DatabasePassword));
        RecordSet rows(fresh);
        QVERIFY(rows.Run("select * from admin where 用户名 = '王医生'"));
        QCOMPARE(rows.RecordCount(), 1);
        QVERIFY(VerifyPassword("wang1", rows.Read("密码")));
    }
    // The main window works on the restored file through its reopened connection.
    RecordSet rows(main.DatabaseConnection().Engine());
    QVERIFY(rows.Run("select * from 机构名称"));
    QCOMPARE(rows.Read("机构名称"), QString("备份时"));
    // The main window can also write through its connection, and the write reaches the restored
    // file.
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
    // The phone changes as well, so the restore must bring back both values.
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
    // A good copy to restore over a live file whose page the test damages.
    QVERIFY(CreateProgramDatabase(copy));
    QVERIFY(DamageDatabasePage(program.DatabasePath(), 0));
    const QByteArray damaged = FileBytes(program.DatabasePath());
    FakeClock clock(QDateTime(QDate(2014, 2, 6), QTime(9, 0)));
    MainWindow main;
    program.LogInAs("admin", "管理员");
    RestoreTypedPath(main, copy, "数据库文件恢复成功！");
    QCOMPARE(FileBytes(program.DatabasePath()), FileBytes(copy));
    QCOMPARE(ListFolderEntries(folder), QStringList{"门诊_2014-02-06_0_恢复前.mdb"});
    // The kept file is the damaged file exactly, not something rebuilt from it.
    QCOMPARE(FileBytes(folder + "/门诊_2014-02-06_0_恢复前.mdb"), damaged);
}

// A file made by an earlier release of the program lacks the indexes added since: it is
// restored, and the database file then has every index of the program.
void AdministrationTest::restoreEarlierRelease_data()
{
    QTest::addColumn<QStringList>("dropped");
    // The indexes that files of the earlier release do not have.
    QTest::newRow("before the list indexes")
        << QStringList{"病历记录_就诊时间", "病历记录_复诊状态_预约时间", "病历记录_外加工", "外加工项目登记_修改时间"};
    QTest::newRow("without any index")
        << QStringList{"一般诊疗项目门诊登记_门诊号", "外加工项目登记_门诊号", "外加工项目登记_修改时间",
                       "病历记录_患者ID", "患者资料_姓名", "病历记录_就诊时间", "病历记录_复诊状态_预约时间",
                       "病历记录_外加工"};
}

void AdministrationTest::restoreEarlierRelease()
{
    QFETCH(QStringList, dropped);
    TestProgram program;
    App().BackupFolder = scratch_.path() + "/earlier-backups-" + QTest::currentDataTag();
    const QString older = scratch_.path() + "/earlier-" + QTest::currentDataTag() + ".mdb";
    WriteDatabaseCopy(older, "早年诊所", "早年患者");
    // Automatic indexes for keys have no SQL text. They are left out, so only the program's own
    // CREATE INDEX indexes are listed.
    const QString indexes = "select name from sqlite_master where type = 'index' and sql is not null order by name";
    const QStringList every = program.Rows(indexes);
    // The list must cover every index in the program's schema, so the comparison after the restore
    // checks all of them.
    QCOMPARE(every.size(), int(SchemaText().count("CREATE INDEX")));
    {
        Connection db;
        QVERIFY(db.Open(older, App().DatabasePassword));
        // The indexes are dropped from the chosen file only, before the restore reads it.
        for (const QString& index : dropped)
            QVERIFY(db.Execute("drop index " + index));
    }
    const QByteArray chosen = FileBytes(older);
    MainWindow main;
    program.LogInAs("admin", "管理员");
    RestoreTypedPath(main, older, "数据库文件恢复成功！");
    QCOMPARE(program.Value("select 姓名 from 患者资料"), QString("早年患者"));
    // After the restore the file in use has every index again, while the chosen file stays byte
    // for byte as chosen.
    QCOMPARE(program.Rows(indexes), every);
    QCOMPARE(program.Value("PRAGMA integrity_check"), QString("ok"));
    QCOMPARE(FileBytes(older), chosen);
}

// Another desk has the file open while it is restored: a connection that read a list before,
// and a window with its own connection. Both read the restored rows at their next read and can
// still save; the file that was in use is kept in the backup folder.
void AdministrationTest::restoreUnderAnotherDesk()
{
    TestProgram program;
    program.Exec("insert into 患者资料 (姓名, 性别) values ('恢复前的患者', '男')");
    // The file in use is much longer than the copy: the restore also shortens it.
    program.Exec("insert into 治疗措施 (治疗措施) with recursive n(i) as (select 1 union all select i + 1 "
                 "from n where i < 3000) select '治疗措施' || i from n");
    const QString folder = scratch_.path() + "/desks";
    App().BackupFolder = folder;
    const QString copy = scratch_.path() + "/desks-copy.mdb";
    WriteDatabaseCopy(copy, "恢复的诊所", "恢复的患者");
    FakeClock clock(QDateTime(QDate(2014, 2, 6), QTime(9, 0)));

    // A second connection opened and read before the restore, standing in for another desk.
    Connection desk;
    QVERIFY(desk.Open(program.DatabasePath(), App().DatabasePassword));
    RecordSet deskRows(desk);
    QVERIFY(deskRows.Run("select * from 患者资料"));
    QCOMPARE(deskRows.Read("姓名"), QString("恢复前的患者"));
    // The window is built before the restore. It saves through its own connection afterwards.
    InstitutionNameWindow window;

    MainWindow main;
    program.LogInAs("admin", "管理员");
    RestoreTypedPath(main, copy, "数据库文件恢复成功！");

    // Running the query again after the restore gives the restored rows, not the ones read before.
    QVERIFY(deskRows.Run("select * from 患者资料"));
    QCOMPARE(deskRows.RecordCount(), 1);
    QCOMPARE(deskRows.Read("姓名"), QString("恢复的患者"));
    // The other desk can still add a row and save it after the restore.
    QVERIFY(deskRows.Run("select * from 患者资料"));
    QVERIFY(deskRows.AddRow());
    QVERIFY(deskRows.Write("姓名", "恢复后登记的患者"));
    QVERIFY(deskRows.Save());
    ReplaceText(window.编辑框机构名称, "另一台电脑改的名称");
    MessageScript messages;
    messages.Expect("您的机构名称修改成功！", MbInformation, "提示");
    ClickButton(window.按钮确定保存);
    VERIFY_MESSAGES(messages);

    Connection fresh;
    QVERIFY(fresh.Open(program.DatabasePath(), App().DatabasePassword));
    RecordSet rows(fresh);
    QVERIFY(rows.Run("select * from 患者资料"));
    // The restored patient and the one added afterwards, in that order.
    QCOMPARE(rows.RecordCount(), 2);
    QCOMPARE(rows.Read("姓名"), QString("恢复的患者"));
    rows.MoveNext();
    QCOMPARE(rows.Read("姓名"), QString("恢复后登记的患者"));
    QCOMPARE(StoredClinicValue(program.DatabasePath()), QString("另一台电脑改的名称"));
    // The 3000 rows of the file in use are gone, and the file is whole.
    QCOMPARE(program.Value("select count(*) from 治疗措施"), QString("0"));
    QCOMPARE(program.Value("PRAGMA integrity_check"), QString("ok"));
    // The restored file is smaller than the kept copy of the file that was in use.
    QVERIFY(QFileInfo(program.DatabasePath()).size() < QFileInfo(folder + "/门诊_2014-02-06_0_恢复前.mdb").size());
    QCOMPARE(ListFolderEntries(folder), QStringList{"门诊_2014-02-06_0_恢复前.mdb"});
    Connection before;
    // The kept file still opens and holds the patient from before the restore.
    QVERIFY(before.Open(folder + "/门诊_2014-02-06_0_恢复前.mdb", App().DatabasePassword));
    RecordSet kept(before);
    QVERIFY(kept.Run("select * from 患者资料"));
    QCOMPARE(kept.Read("姓名"), QString("恢复前的患者"));
}

// Desks that reach the file through a link keep reaching the one restored file.
void AdministrationTest::restoreThroughLink()
{
#ifndef Q_OS_UNIX
    QSKIP("symbolic links are made here the POSIX way");
#else
    TestProgram program;
    App().BackupFolder = scratch_.path() + "/link-backups";
    // The database is moved into another folder, and a symbolic link is left at the program's
    // path.
    const QString real = scratch_.path() + "/shared-folder/门诊.mdb";
    QVERIFY(QDir().mkpath(QFileInfo(real).path()));
    QVERIFY(QFile::rename(program.DatabasePath(), real));
    QVERIFY(QFile::link(real, program.DatabasePath()));
    const QString copy = scratch_.path() + "/link-copy.mdb";
    WriteDatabaseCopy(copy, "链接诊所", "链接患者");
    MainWindow main;
    program.LogInAs("admin", "管理员");
    RestoreTypedPath(main, copy, "数据库文件恢复成功！");
    // The restore writes through the link: the link remains and still points at the same file,
    // which now holds the restored rows.
    QVERIFY(QFileInfo(program.DatabasePath()).isSymLink());
    QCOMPARE(QFileInfo(program.DatabasePath()).symLinkTarget(), real);
    QCOMPARE(StoredClinicValue(real), QString("链接诊所"));
    QCOMPARE(program.Value("select 姓名 from 患者资料"), QString("链接患者"));
#endif
}

// Another desk writing: the restore waits for it as long as any statement does, then restores,
// or, when the write outlasts the wait, refuses and changes nothing.
void AdministrationTest::restoreMeetsAnotherDesksWrite_data()
{
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<bool>("restored");
    // Half the wait, so the restore goes ahead once the write ends.
    QTest::newRow("a short write") << TestBusyWaitMs / 2 << true;
    // Three times the wait, so the restore gives up while the write still holds its lock.
    QTest::newRow("a write that outlasts the wait") << TestBusyWaitMs * 3 << false;
}

void AdministrationTest::restoreMeetsAnotherDesksWrite()
{
    QFETCH(int, holdMs);
    QFETCH(bool, restored);
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '现用诊所' where id = 1");
    const QString folder = scratch_.path() + "/busy-" + QTest::currentDataTag();
    App().BackupFolder = folder;
    const QString copy = folder + "-copy.mdb";
    WriteDatabaseCopy(copy, "恢复的诊所", "恢复的患者");
    MainWindow main;
    program.LogInAs("admin", "管理员");
    // Another connection holds the write lock for holdMs milliseconds.
    LockHolder writer(program.DatabasePath(), "begin immediate", holdMs);
    if (restored)
        RestoreTypedPath(main, copy, "数据库文件恢复成功！");
    else
        RestoreTypedPath(main, copy, "数据库文件恢复失败！",
                         "其他电脑或窗口正在写入数据库，等待后仍未结束；数据库未作改动，请稍后再恢复。");
    // The lock is given back before the checks, so they can read the file.
    writer.Release();
    QCOMPARE(StoredClinicValue(program.DatabasePath()), QString(restored ? "恢复的诊所" : "现用诊所"));
    // A restore that went ahead keeps one pre-restore copy. A refused one keeps none.
    QCOMPARE(ListFolderEntries(folder).size(), restored ? 1 : 0);
}

// The copy of the file in use cannot be kept after the restore took the write lock: the
// restore stops, the file keeps its rows and the lock is given back.
void AdministrationTest::restoreFailingAfterTheLock()
{
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '现用诊所' where id = 1");
    const QString folder = scratch_.path() + "/after-lock";
    // A plain file at the backup folder's path, so the pre-restore copy cannot be written.
    QVERIFY(WriteFileBytes(folder, "not a folder"));
    App().BackupFolder = folder;
    const QString copy = scratch_.path() + "/after-lock-copy.mdb";
    WriteDatabaseCopy(copy, "恢复的诊所", "恢复的患者");
    const QByteArray live = FileBytes(program.DatabasePath());
    MainWindow main;
    program.LogInAs("admin", "管理员");
    // The message joins the restore's own cause with the folder error that stopped it.
    RestoreTypedPath(main, copy, "数据库文件恢复失败！",
                     "恢复前无法把现有数据保存到备份文件夹，数据库未作改动。无法建立备份文件夹（没有写入权限，或已有同名的文件）："
                         + QDir::toNativeSeparators(folder));
    QCOMPARE(FileBytes(program.DatabasePath()), live);
    // A write succeeds after the refusal, showing that the restore gave back its lock.
    QVERIFY(program.Exec("update 机构名称 set 电话 = '123' where id = 1"));
    QCOMPARE(StoredClinicValue(program.DatabasePath()), QString("现用诊所"));
}

// The disk fails in the middle of writing the restored pages: the file keeps its rows.
void AdministrationTest::restoreFailingMidway()
{
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '现用诊所' where id = 1");
    program.Exec("insert into 患者资料 (姓名, 性别) values ('现有患者', '男')");
    App().BackupFolder = scratch_.path() + "/midway";
    const QString copy = scratch_.path() + "/midway-copy.mdb";
    WriteDatabaseCopy(copy, "恢复的诊所", "恢复的患者");
    MainWindow main;
    program.LogInAs("admin", "管理员");
    {
        // Three writes into the database's pages succeed and the fourth fails. The layer is
        // removed at the end of this block, so the checks below open connections through SQLite's
        // own files.
        FailingPageWrite failing(program.DatabasePath(), 3);
        RestoreTypedPath(main, copy, "数据库文件恢复失败！",
                         "写入数据库文件时出错（磁盘可能有故障），数据库未作改动："
                             + QDir::toNativeSeparators(program.DatabasePath()));
        // The fault must really have been injected, or the test would prove nothing.
        QVERIFY(FailingPageWrite::Failed());
    }
    // After the failed write the file is whole and keeps its rows.
    QCOMPARE(program.Value("PRAGMA integrity_check"), QString("ok"));
    QCOMPARE(program.Rows("select 姓名 from 患者资料"), QStringList{"现有患者"});
    QCOMPARE(StoredClinicValue(program.DatabasePath()), QString("现用诊所"));
}

// Files and folders the program may not read or write: the restore says which, and changes
// nothing.
void AdministrationTest::restoreWithoutFileRights_data()
{
    QTest::addColumn<QString>("denied");   // what loses its rights
    QTest::newRow("read-only database file") << "live";
    QTest::newRow("read-only program folder") << "program";
    QTest::newRow("unreadable chosen file") << "chosen";
    QTest::newRow("read-only backup folder") << "backups";
}

void AdministrationTest::restoreWithoutFileRights()
{
    QFETCH(QString, denied);
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '现用诊所' where id = 1");
    const QString folder = scratch_.path() + "/rights-" + QTest::currentDataTag();
    QVERIFY(QDir().mkpath(folder));
    // One earlier entry, so the later check can show that nothing was added to the backup folder.
    QVERIFY(WriteFileBytes(folder + "/earlier.mdb", "an earlier copy"));
    App().BackupFolder = folder;
    const QString copy = folder + "-copy.mdb";
    WriteDatabaseCopy(copy, "恢复的诊所", "恢复的患者");
    const QString live = program.DatabasePath();
    const auto native = [](const QString& path) { return QDir::toNativeSeparators(path); };
    QString path;
    QString cause;
    if (denied == "live") {
        // path names what loses its rights. The file that is restored is always the copy.
        path = live;
        cause = "数据库文件或其所在的文件夹无法写入（只读，或没有写入权限），数据库未作改动：" + native(live);
    } else if (denied == "program") {
        path = program.Directory();
        cause = "文件夹无法写入（只读，或没有写入权限）：" + native(program.Directory());
    } else if (denied == "chosen") {
        path = copy;
        cause = "无法读取文件（没有读取权限，或磁盘有故障）：" + native(copy);
    } else {
        path = folder;
        cause = "恢复前无法把现有数据保存到备份文件夹，数据库未作改动。文件夹无法写入（只读，或没有写入权限）："
            + native(folder);
    }
    // The chosen file loses both reading and writing. Every other row loses only writing.
    const QFile::Permissions taken = denied == "chosen" ? ReadRights | WriteRights : WriteRights;
    const QByteArray before = FileBytes(live);
    MainWindow main;
    program.LogInAs("admin", "管理员");
    const QStringList filesBefore = ProgramFiles(program.Directory());
    {
        // Rights are taken only for this block. Mend gives them back before the block ends, so the
        // checks and cleanup that follow can read and write.
        RightsTaken rights(path, taken);
        REQUIRE_RIGHTS_TAKEN(rights);
        RestoreTypedPath(main, copy, "数据库文件恢复失败！", cause);
        QVERIFY(rights.Mend());
    }
    QCOMPARE(FileBytes(live), before);
    QCOMPARE(ProgramFiles(program.Directory()), filesBefore);
    // Only the earlier entry is there: no pre-restore copy was made.
    QCOMPARE(ListFolderEntries(folder), QStringList{"earlier.mdb"});
    QCOMPARE(StoredClinicValue(live), QString("现用诊所"));
}

// The backup says where it could not write.
void AdministrationTest::backupWithoutFileRights_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::newRow("read-only backup folder") << true;
    QTest::newRow("backup folder in a read-only folder") << false;
}

void AdministrationTest::backupWithoutFileRights()
{
    QFETCH(bool, folderExists);
    TestProgram program;
    const QString parent = scratch_.path() + "/backup-rights-" + QTest::currentDataTag();
    const QString folder = parent + "/Qelvoro数据备份";
    QVERIFY(QDir().mkpath(folderExists ? folder : parent));
    // Rights go either from the existing folder itself or from the parent where it would be made.
    const QString denied = folderExists ? folder : parent;
    App().BackupFolder = folder;
    MainWindow main;
    program.LogInAs("admin", "管理员");
    {
        RightsTaken rights(denied, WriteRights);
        REQUIRE_RIGHTS_TAKEN(rights);
        // A folder that exists but takes no files is named; one that cannot be made gives way
        // to the program directory's.
        if (folderExists)
            BackupFails(main, "文件夹无法写入（只读，或没有写入权限）：" + QDir::toNativeSeparators(folder));
        else
            BackUp(main, BackupDone(ProgramFile("Qelvoro数据备份")));
        QVERIFY(rights.Mend());
    }
    // No copy lands in the configured folder in either row.
    QVERIFY(ListFolderEntries(folder).isEmpty());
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
        // Only the permission bits are compared, not the file type.
        return std::filesystem::status(path.toStdString()).permissions() & perms::all;
    };
    const perms file = perms::owner_read | perms::owner_write;
    // A mask of 022 would let group and others read new files. The program must still make
    // owner-only ones, and umask hands back the old mask so it can be restored.
    const mode_t mask = umask(022);
    TestProgram program;
    umask(mask);
    QCOMPARE(mode(program.DatabasePath()), file);
    {
        Connection writer;
        QVERIFY(writer.Open(program.DatabasePath(), App().DatabasePassword));
        // An immediate transaction with an update makes SQLite write the journal, whose mode is
        // checked next.
        QVERIFY(writer.Execute("begin immediate"));
        QVERIFY(writer.Execute("update 机构名称 set 电话 = '1' where id = 1"));
        QVERIFY(FileExists(program.DatabasePath() + "-journal"));
        QCOMPARE(mode(program.DatabasePath() + "-journal"), file);
        // The rollback leaves the database as it was.
        QVERIFY(writer.Execute("rollback"));
    }

    const QString folder = scratch_.path() + "/owner-only/Qelvoro数据备份";
    App().BackupFolder = folder;
    FakeClock clock(QDateTime(QDate(2014, 2, 6), QTime(9, 0)));
    MainWindow main;
    program.LogInAs("admin", "管理员");
    // The same mask covers the backup and the restore, so the folder, the copy, the pre-restore
    // copy and the restored file are all made under it.
    umask(022);
    BackUp(main, BackupDone(folder));
    const QString copy = folder + "/门诊_2014-02-06_0_备份.mdb";
    RestoreTypedPath(main, copy, "数据库文件恢复成功！");
    umask(mask);
    // The folder is the owner's alone: read, write and search.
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
    // Two answers for two clicks: a path, then an empty answer as a cancelled dialog gives.
    recorder.openFileAnswers << (scratch_.path() + "/choose/a.mdb") << "";
    DatabaseRestoreWindow window;
    ClickButton(window.按钮1);
    QCOMPARE(window.编辑框1->text(), scratch_.path() + "/choose/a.mdb");
    ClickButton(window.按钮1);
    // The empty answer clears the box rather than keeping the earlier path.
    QCOMPARE(window.编辑框1->text(), QString());
}

// Creates the application object and runs every slot of AdministrationTest.
QTEST_MAIN(AdministrationTest)
#include "tst_administration.moc"
