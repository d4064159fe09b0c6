#pragma once
// The small layer between the clinic's windows and the machine: message boxes, the clock,
// files, processes, documents, printing, the file-open dialog, the skin and ending the process.
// Tests replace the parts that must not touch the machine through PlatformHooks.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Message-box flags and answers as the windows use them.
constexpr int MbOk = 0, MbError = 16, MbQuestionYesNo = 36, MbExclamation = 48,
              MbExclamationYesNo = 52, MbInformation = 64;
constexpr int AnswerOk = 1, AnswerYes = 6, AnswerNo = 7;

// Shows a modal message box; returns 1 (OK), 6 (Yes) or 7 (No). An empty title is the
// application name. Esc or the close box on a Yes/No question is No.
int ShowMessage(const QString& text, int flags = 0, const QString& title = QString());

// The one message for a read the database refused: a damaged page, a failing disk, or another
// program's lock that outlasted the wait.
void ShowDatabaseReadFailure();
// The one message for a write the database refused; a known reason is told after it.
void ShowDatabaseWriteFailure();

// The current local date-time.
QDateTime Now();

// Executable names of the running processes: /proc on Linux, a process snapshot on Windows.
QStringList RunningProcessNames();
// Number of running processes named "qelvo1.0.exe", compared without regard to case.
int CountRunningInstances();

// Files.
bool FileExists(const QString& path);
bool WriteFileBytes(const QString& path, const QByteArray& bytes);
// Gives the file Windows' hidden attribute; other systems have none, and the file stays as it is.
void SetHiddenAttribute(const QString& path);
// Makes the folder, owner-only, and any missing folders above it; true when it exists.
bool CreateFolder(const QString& path);
// Every entry of a folder (files, hidden files, sub-folders), without "." and "..".
QStringList ListFolderEntries(const QString& folder);
// Why a copy failed: the source could not be read, the new file could not be made or written
// (an existing name, a read-only folder or disk, missing rights), or the disk is full.
enum class CopyTrouble { None, Unreadable, Unwritable, DiskFull };
// Writes a new owner-only file at to from the blocks that read gives: read(buffer, size)
// returns the number of bytes it put into buffer, 0 at the end, -1 on failure. Nothing is
// left at to after a failure.
CopyTrouble WriteNewFile(const QString& to, const std::function<qint64(char*, qint64)>& read);
// Copies a file into a new owner-only file; false, with nothing left at to, when to exists
// or the copy fails; trouble, when given, says why.
bool CopyFile(const QString& from, const QString& to, CopyTrouble* trouble = nullptr);

// Opens a document or an address with the program the desktop associates with it.
void OpenDocument(const QString& path);
void OpenWebAddress(const QString& url);

// Prints an HTML text document through the print dialog.
void PrintHtml(const QString& html, QWidget* parent = nullptr);

// File-open dialog; "" when cancelled.
QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                       const QString& filter);

// Gives every window our own skin; writes the skin pack file into the program directory when
// missing.
void AttachSkin(int n, const QString& programDirectory);
void ExtractSkinKitLibrary(const QString& programDirectory);

// Registers the pictures, the skin and the schema held in the program's resources.
void LoadResources();

// Ends the process at once with the exit code.
void EndProcess(int code);

// Replacements for tests; an empty function means the real behaviour.
struct PlatformHooks {
    std::function<int(const QString& text, int flags, const QString& title)> message;
    std::function<QDateTime()> now;
    std::function<QStringList()> processes;
    std::function<void(const QString& target)> open;        // documents and web addresses
    std::function<void(const QString& html)> print;    // the document that would be printed
    std::function<QString(const QString& caption, const QString& folder, const QString& filter)> openFile;
    std::function<void(int code)> endProcess;
};
PlatformHooks& Hooks();
