#pragma once
// Copies of the whole database file: the backup into the backup folder, and the restore of a
// chosen copy in place of the database file.
#include <QString>

class QWidget;

// "数据备份": copies the database file into a new numbered file of the backup folder; a success
// only when the database file and the copy both pass the integrity check.
void BackUpDatabase();

// "数据恢复": an administrator chooses the copy in DatabaseRestoreWindow; anybody else is
// refused or offered the login window.
void OpenDatabaseRestore(QWidget* parent);

// Puts the database held in the file at path in place of the database file, reopening the
// main window's connection; the file in use is first copied into the backup folder under a
// name ending in "_恢复前.mdb". False, with the database file unchanged, when the chosen file
// is not a sound database of exactly this program's schema, opened with the database
// password and holding an account, or when the copy of the file in use cannot be made.
bool RestoreDatabaseFile(const QString& path);
