#pragma once
// Copies of the whole database file: the backup into the backup folder, and the restore of a
// chosen copy in place of the database file.
#include <QString>

class QWidget;

// "数据备份": copies the database file into a new numbered file of the backup folder.
void BackUpDatabase();

// "数据恢复": an administrator chooses the copy in DatabaseRestoreWindow; anybody else is
// refused or offered the login window.
void OpenDatabaseRestore(QWidget* parent);

// Puts the database held in the file at path in place of the database file, reopening the
// main window's connection. False, with the database file unchanged, when that file is not a
// whole database of this program opened with the database password.
bool RestoreDatabaseFile(const QString& path);
