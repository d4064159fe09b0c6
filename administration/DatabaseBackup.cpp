#include "administration/DatabaseBackup.h"

#include "administration/DatabaseRestoreWindow.h"
#include "app/AppState.h"
#include "app/LoginWindow.h"
#include "app/MainWindow.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "platform/Platform.h"
#include "text/TextRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <sqlite3.h>

namespace {

// The first column of the first row of a statement; "" when it returns no row or fails.
QString FirstValue(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* statement = nullptr;
    QString value;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return value;
}

// True when the file opens with the database password, is sound and holds every table.
bool IsWholeDatabase(const QString& path)
{
    Connection check;
    if (!check.Open(path, App().DatabasePassword))
        return false;
    if (FirstValue(check.Handle(), "PRAGMA quick_check") != "ok")
        return false;
    // An empty file opens as an empty database and holds none of the tables.
    QStringList names;
    for (const QString& table : ClinicTables)
        names << QuoteSqlText(table);
    const QString count = FirstValue(check.Handle(),
        "select count(*) from sqlite_master where type = 'table' and name in (" + names.join(",") + ")");
    return count == QString::number(ClinicTables.size());
}

bool CopyContents(QFile& source, QFile& target)
{
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(block.data(), block.size());
        if (n < 0)
            return false;
        if (n == 0)
            return target.flush();
        if (target.write(block.constData(), n) != n)
            return false;
    }
}

std::filesystem::path NativePath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

}  // namespace

void BackUpDatabase()
{
    if (App().LoginState.LoggedIn == 0) {
        ShowMessage("您尚未登录软件，不能进行此项操作！", MbOk, "温馨提示！");
        return;
    }
    const QString folder = App().BackupFolder;
    int n = ListFolderEntries(folder).size();
    if (n == 0)
        CreateFolder(folder);
    // The number counts the folder's entries; a name already taken moves on to the next one.
    QString target;
    do {
        target = folder + "/门诊_" + FormatDate(Now()) + "_" + QString::number(n++) + "_备份.mdb";
    } while (FileExists(target));

    const bool copied = CopyFile(DatabaseFile(), target);
    Connection check;
    if (copied && check.Open(target, App().DatabasePassword)) {
        ShowMessage("数据库备份成功，路径" + QDir::toNativeSeparators(folder) + " ");
        return;
    }
    if (copied)
        QFile::remove(target);   // a copy that does not open is no backup
    ShowMessage("数据库备份失败！ ");
}

void OpenDatabaseRestore(QWidget* parent)
{
    if (App().LoginState.LoggedIn == 0) {
        if (ShowMessage("您尚未登录，现在登录软件吗？", MbQuestionYesNo) == AnswerYes) {
            LoginWindow login(parent);
            login.exec();
        }
        return;
    }
    if (App().LoginState.Level != "管理员") {
        ShowMessage("您无此操作权限，请以管理员身份登录再进行此项操作！");
        return;
    }
    DatabaseRestoreWindow window(parent);
    window.exec();
}

bool RestoreDatabaseFile(const QString& path)
{
    const QString live = DatabaseFile();
    const QFileInfo chosen(path);
    if (path.isEmpty() || !chosen.isFile()
        || chosen.canonicalFilePath() == QFileInfo(live).canonicalFilePath())
        return false;

    // The chosen file is copied beside the database file and checked there, so that nothing
    // unchecked ever takes the database file's place.
    QFile source(path);
    QTemporaryFile candidate(ProgramFile("门诊_恢复_XXXXXX.mdb"));
    if (!source.open(QIODevice::ReadOnly) || !candidate.open() || !CopyContents(source, candidate))
        return false;
    candidate.close();
    if (!IsWholeDatabase(candidate.fileName()))
        return false;
    candidate.setPermissions(QFileInfo(live).permissions());

    MainWindow* main = MainWindow::Instance();
    if (main)
        main->DatabaseConnection().Close();
    // rename replaces the database file in one step; a journal left from the old file must
    // never be played back into the restored one.
    std::error_code error;
    std::filesystem::rename(NativePath(candidate.fileName()), NativePath(live), error);
    if (!error) {
        candidate.setAutoRemove(false);
        QFile::remove(live + "-journal");
    }
    if (main)
        OpenProgramDatabase(main->DatabaseConnection());
    return !error;
}
