#include "administration/DatabaseBackup.h"

#include "app/AppEvents.h"
#include "app/AppState.h"
#include "db/stores/DatabaseCopies.h"
#include "platform/Platform.h"
#include "text/TextRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>


namespace {

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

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

// Makes the backup folder when a listing of it finds nothing. Empty when the folder is there,
// otherwise why not.
QString MakeBackupFolder(const QString& folder)
{
    if (ListFolderEntries(folder).isEmpty())
        CreateFolder(folder);
    if (QFileInfo(folder).isDir())
        return QString();
    return "无法建立备份文件夹（没有写入权限，或已有同名的文件）：" + Native(folder);
}

// Why a copy of the file source into the folder failed, in the user's words.
QString CopyCause(CopyTrouble trouble, const QString& source, const QString& folder)
{
    switch (trouble) {
    case CopyTrouble::None:
        break;
    case CopyTrouble::Unreadable:
        return "无法读取文件（没有读取权限，或磁盘有故障）：" + Native(source);
    case CopyTrouble::Unwritable:
        return "文件夹无法写入（只读，或没有写入权限）：" + Native(folder);
    case CopyTrouble::DiskFull:
        return "磁盘空间已满：" + Native(folder);
    }
    return QString();
}

// Copies the bytes of a database file, read as they are on disk, into a new file.
CopyTrouble CopyFileBytes(const DatabaseBytes& bytes, const QString& target)
{
    return bytes ? WriteNewFile(target, bytes) : CopyTrouble::Unreadable;
}

// Copies the database file to target, a new file, while a read keeps writers out. Empty when
// the database file and the copy both pass the integrity check, otherwise why not; a copy that
// does not pass is removed.
QString CopySoundDatabase(const QString& target)
{
    const QString live = DatabaseFile();
    CopyTrouble trouble = CopyTrouble::None;
    switch (ReadSoundDatabase(live, App().DatabasePassword,
                              [&](const DatabaseBytes& bytes) { trouble = CopyFileBytes(bytes, target); })) {
    case BackupRead::Done:
        break;
    case BackupRead::Busy:
        return "数据库正被其他程序占用，暂时无法读取，请稍后重试。";
    case BackupRead::Unopened:
        return "无法打开数据库文件：" + Native(live);
    case BackupRead::Damaged:
        return "数据库文件已损坏或无法读取（未通过完整性检查）：" + Native(live);
    }
    if (trouble != CopyTrouble::None)
        return CopyCause(trouble, live, QFileInfo(target).path());
    if (IsSoundDatabase(target, App().DatabasePassword))
        return QString();
    QFile::remove(target);
    return "备份文件写入后未通过检查，已删除（磁盘可能有故障）：" + Native(target);
}

// Keeps the database file as it is in the backup folder, under a name ending in "_恢复前.mdb":
// its bytes as read under the write lock a restore holds, or, without them, the file as a file.
// Empty when kept, otherwise why not.
QString KeepFileInUse(const DatabaseBytes* bytes)
{
    const QString folder = BackupFolderInUse();
    QString cause = MakeBackupFolder(folder);
    if (cause.isEmpty()) {
        const QString name = FreeBackupName(folder, "_恢复前.mdb");
        CopyTrouble trouble = CopyTrouble::None;
        if (bytes)
            trouble = CopyFileBytes(*bytes, name);
        else
            CopyFile(DatabaseFile(), name, &trouble);
        cause = CopyCause(trouble, DatabaseFile(), folder);
    }
    return cause.isEmpty() ? cause : "恢复前无法把现有数据保存到备份文件夹，数据库未作改动。" + cause;
}

QString BusyCause()
{
    return "其他电脑或窗口正在写入数据库，等待后仍未结束；数据库未作改动，请稍后再恢复。";
}

// Why writing the database file failed with SQLite's code, in the user's words.
QString WriteCause(DatabaseTrouble trouble, const QString& live)
{
    switch (trouble) {
    case DatabaseTrouble::Busy:
        return BusyCause();
    case DatabaseTrouble::DiskFull:
        return "磁盘空间已满，数据库未作改动：" + Native(QFileInfo(live).path());
    case DatabaseTrouble::Unwritable:
        return "数据库文件或其所在的文件夹无法写入（只读，或没有写入权限），数据库未作改动：" + Native(live);
    default:
        return "写入数据库文件时出错（磁盘可能有故障），数据库未作改动：" + Native(live);
    }
}

// A database file too damaged to be read cannot be written in place: it is replaced as a file
// by the checked copy, through the link when it is one (target is the file itself). The
// connections that other desks hold keep the damaged file, of no use to them anyway. Windows
// refuses to replace a file that is open, as the database file is at every desk: there the
// copy's bytes are written over the damaged file's.
QString ReplaceDamagedFile(const QString& candidate, const QString& target, bool kept)
{
    const QString cause = kept ? QString() : KeepFileInUse(nullptr);
    if (!cause.isEmpty())
        return cause;
    emit Events().DatabaseReplacing();
    const bool replaced = ReplaceFileWith(candidate, target);
    // A journal left from the damaged file must never be played back into the restored one.
    if (replaced)
        QFile::remove(DatabaseFile() + "-journal");
    emit Events().DatabaseReplaced();
    return replaced ? QString() : WriteCause(DatabaseTrouble::Unwritable, DatabaseFile());
}

// Writes the checked copy into the database file in place through SQLite's online backup, in
// one write transaction of a connection of its own: every other connection to the file stays
// valid and reads the restored rows at its next read, and a failure leaves the file as it was.
// The file in use is kept in the backup folder first, under the same lock. Empty when done,
// otherwise why not.
QString WriteIntoDatabaseFile(const QString& candidate, const QString& target)
{
    const QString live = DatabaseFile();
    // The file in use is kept in the backup folder under the write lock the restore took.
    bool kept = false;
    QString keptCause;
    DatabaseTrouble trouble = DatabaseTrouble::Other;
    switch (RestoreInPlace(candidate, live, App().DatabasePassword, [&](const DatabaseBytes& bytes) {
        keptCause = KeepFileInUse(&bytes);
        kept = keptCause.isEmpty();
        return kept;
    }, &trouble)) {
    case InPlaceRestore::Done:
        emit Events().DatabaseReplaced();
        return QString();
    case InPlaceRestore::Stopped:
        return keptCause;
    case InPlaceRestore::CopyUnopened:
        return WriteCause(DatabaseTrouble::Unwritable, candidate);
    case InPlaceRestore::Unreadable:
        return ReplaceDamagedFile(candidate, target, kept);
    case InPlaceRestore::Failed:
        break;
    }
    return WriteCause(trouble, live);
}

// Why a checked file cannot be restored, in the user's words.
QString CheckCause(RestoreCheck check, const QString& path)
{
    switch (check) {
    case RestoreCheck::Restorable:
        break;
    case RestoreCheck::Unreadable:
        return "无法读取所选的文件（没有读取权限，或磁盘有故障）：" + Native(path);
    case RestoreCheck::NotADatabase:
        return "所选的文件不是本程序的数据库文件。";
    case RestoreCheck::WrongKey:
        return "所选的文件无法用本程序的数据库密码打开：它用其他密码加密，或者不是本程序的数据库文件。";
    case RestoreCheck::Damaged:
        return "所选的文件已损坏（未通过完整性检查），不能用来恢复。";
    case RestoreCheck::ForeignSchema:
        return "所选文件的数据表与本程序的不符（缺少或多出数据表、数据列等），不是本程序的数据库文件。";
    case RestoreCheck::NoAccount:
        return "所选的文件中没有可以登录的用户（没有有效的用户密码）。";
    }
    return QString();
}

}  // namespace

void ShowCopyFailureCause(const QString& why)
{
    ShowMessage(why, MbError, "错误");
}

void BackUpDatabase()
{
    if (App().LoginState.LoggedIn == 0) {
        ShowMessage("您尚未登录软件，不能进行此项操作！", MbOk, "温馨提示！");
        return;
    }
    const QString folder = BackupFolderInUse();
    QString why = MakeBackupFolder(folder);
    if (why.isEmpty())
        why = CopySoundDatabase(FreeBackupName(folder, "_备份.mdb"));
    if (why.isEmpty()) {
        ShowMessage("数据库备份成功，路径" + Native(folder) + " ");
        return;
    }
    ShowMessage("数据库备份失败！ ");
    ShowCopyFailureCause(why);
}

bool RestoreDatabaseFile(const QString& path, QString* why)
{
    // The file itself, also when the database file is a link to it.
    const QString target = QFileInfo(DatabaseFile()).canonicalFilePath();
    const QFileInfo chosen(path);
    if (path.isEmpty())
        *why = "没有选择要恢复的文件。";
    else if (!chosen.exists())
        *why = "找不到所选的文件：" + Native(path);
    else if (!chosen.isFile())
        *why = "所选的不是文件：" + Native(path);
    else if (target.isEmpty())
        *why = "找不到数据库文件：" + Native(DatabaseFile());
    else if (chosen.canonicalFilePath() == target)
        *why = "所选的文件就是正在使用的数据库文件。";
    if (!why->isEmpty())
        return false;

    // The chosen file is copied beside the database file, brought up to date and checked
    // there, so that nothing unchecked ever reaches the database file.
    const QString folder = QFileInfo(target).path();
    QString candidate;
    {
        QTemporaryFile name(folder + "/门诊_恢复_XXXXXX.mdb");
        if (!name.open()) {
            *why = CopyCause(CopyTrouble::Unwritable, path, folder);
            return false;
        }
        candidate = name.fileName();
    }
    CopyTrouble trouble = CopyTrouble::None;
    if (!CopyFile(path, candidate, &trouble))
        *why = CopyCause(trouble, path, folder);
    else
        *why = CheckCause(CheckRestorableDatabase(candidate, App().DatabasePassword), path);
    if (why->isEmpty())
        *why = WriteIntoDatabaseFile(candidate, target);
    QFile::remove(candidate);
    QFile::remove(candidate + "-journal");
    return why->isEmpty();
}
