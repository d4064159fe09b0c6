/*
 * Holds the process-wide AppState and builds the program's file paths, settings and database calls
 * from it. ProgramDirectory has to be set before any path is built. LoadSettings has to run before
 * the database is opened or created, since both read their passwords from App().
 */
#include "app/AppState.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "db/ClinicDatabase.h"
#include "platform/Platform.h"

AppState& App()
{
    static AppState state;
    return state;
}

QString ProgramFile(const QString& name)
{
    // With an empty ProgramDirectory, "门诊.mdb" would become "/门诊.mdb".
    return App().ProgramDirectory + "/" + name;
}

QString DatabaseFile()
{
    return ProgramFile(QStringLiteral("门诊.mdb"));
}

static QString DefaultBackupFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("D:\\Qelvoro数据备份");
#else
    return QDir::homePath() + QStringLiteral("/Qelvoro数据备份");
#endif
}

void LoadSettings()
{
    AppState& app = App();
    QSettings ini(ProgramFile("qelvoro.ini"), QSettings::IniFormat);
    // Each default here equals the member's own default, so a missing key changes nothing.
    app.DatabasePassword = ini.value("DatabasePassword", "qorvt").toString();
    app.InitialUserPassword = ini.value("InitialUserPassword", "1").toString();
    app.DefaultPermissionPassword = ini.value("DefaultPermissionPassword", "123").toString();
    app.BackupFolder = ini.value("BackupFolder", DefaultBackupFolder()).toString();
}

QString BackupFolderInUse()
{
    const QString configured = App().BackupFolder;
    // An existing folder is used as it is; a missing one is created first.
    if (FileExists(configured) || CreateFolder(configured))
        return configured;
    return ProgramFile(QStringLiteral("Qelvoro数据备份"));
}

bool OpenProgramDatabase(ClinicDatabase& db)
{
    return db.Open(DatabaseFile(), App().DatabasePassword);
}

bool CreateProgramDatabase(const QString& path)
{
    return ClinicDatabase::Create(path, App().DatabasePassword, App().InitialUserPassword,
                                  App().DefaultPermissionPassword);
}
