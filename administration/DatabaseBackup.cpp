#include "administration/DatabaseBackup.h"

#include "administration/DatabaseRestoreWindow.h"
#include "app/AppEvents.h"
#include "app/AppState.h"
#include "app/LoginWindow.h"
#include "db/Connection.h"
#include "db/DatabaseCheck.h"
#include "platform/Platform.h"
#include "text/TextRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <sqlite3.h>

namespace {

// A name in the backup folder that no entry has yet: the folder's path, then "/门诊_", today's
// date and a number that starts at the folder's entry count, then the ending.
QString FreeBackupName(const QString& folder, const QString& ending)
{
    int n = ListFolderEntries(folder).size();
    QString name;
    do {
        name = folder + "/门诊_" + FormatDate(Now()) + "_" + QString::number(n++) + ending;
    } while (FileExists(name));
    return name;
}

// Copies the database file to target, a new file, while a read transaction keeps writers out.
// True only when the database file and the copy both pass the integrity check; a copy that
// does not is removed.
bool CopySoundDatabase(const QString& target)
{
    Connection source;
    if (!source.Open(DatabaseFile(), App().DatabasePassword) || !source.Execute("begin"))
        return false;
    const bool sound = PassesIntegrityCheck(source.Handle());
    // Closing the copy's own descriptor of the file drops this process's locks on it, but
    // only after the last byte has been read under the transaction's lock.
    const bool copied = sound && CopyFile(DatabaseFile(), target);
    source.Rollback();
    source.Close();
    if (!copied)
        return false;
    Connection copy;
    const bool verified = copy.Open(target, App().DatabasePassword) && PassesIntegrityCheck(copy.Handle());
    copy.Close();
    if (!verified)
        QFile::remove(target);
    return verified;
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
    const QString folder = BackupFolderInUse();
    if (ListFolderEntries(folder).isEmpty())
        CreateFolder(folder);
    if (CopySoundDatabase(FreeBackupName(folder, "_备份.mdb")))
        ShowMessage("数据库备份成功，路径" + QDir::toNativeSeparators(folder) + " ");
    else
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
    QString candidate;
    {
        QTemporaryFile name(ProgramFile("门诊_恢复_XXXXXX.mdb"));
        if (!name.open())
            return false;
        candidate = name.fileName();
    }
    if (!CopyFile(path, candidate) || !IsRestorableDatabase(candidate, App().DatabasePassword)) {
        QFile::remove(candidate);
        QFile::remove(candidate + "-journal");
        return false;
    }

    emit Events().DatabaseReplacing();
    // The file in use is kept in the backup folder before anything replaces it, as it is, even
    // when it is damaged. rename then replaces the database file in one step; a journal left
    // from the old file must never be played back into the restored one.
    const QString folder = App().BackupFolder;
    if (ListFolderEntries(folder).isEmpty())
        CreateFolder(folder);
    std::error_code error;
    if (CopyFile(live, FreeBackupName(folder, "_恢复前.mdb")))
        std::filesystem::rename(NativePath(candidate), NativePath(live), error);
    else
        error = std::make_error_code(std::errc::io_error);
    if (error)
        QFile::remove(candidate);
    else
        QFile::remove(live + "-journal");
    emit Events().DatabaseReplaced();
    return !error;
}
