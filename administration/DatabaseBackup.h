#pragma once
// Copies of the whole database file: the backup into the backup folder, and the restore of a
// chosen copy in place of the database file.
#include <QString>

// "数据备份": copies the database file into a new numbered file of the backup folder; a success
// only when the database file and the copy both pass the integrity check. A failure is told
// with its cause and the path it concerns.
void BackUpDatabase();

// Puts the database held in the file at path in place of the database's contents. The chosen
// file is copied, brought up to date as at every open and checked; only a sound database of
// exactly this program's schema, opened with the database password and holding an account, is
// restored. The file in use is first copied into the backup folder under a name ending in
// "_恢复前.mdb". The checked copy is then written into the database file in place, in one write
// transaction, so every connection to the file (of this program and of other desks) stays
// valid and reads the restored rows next, and a link to the file stays a link. False, with
// the database file unchanged and why set to the cause in the user's words, when anything
// fails.
bool RestoreDatabaseFile(const QString& path, QString* why);

// Shows the cause of a failed backup or restore after its message.
void ShowCopyFailureCause(const QString& why);
