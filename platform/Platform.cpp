/*
 * Implements the platform layer declared in Platform.h. Messages, the clock, the process list,
 * opening documents, printing, the file dialog and ending the process each check their
 * PlatformHooks entry first and, when a test has set it, leave all the work to it. Hooks() keeps
 * one set of hooks for the whole process. File copying goes through WriteNewFile, which refuses an
 * existing target and removes its partial output on any failure after the file was made.
 * AttachSkin runs ExtractSkinKitLibrary and then ApplyInterfaceLook.
 */
#include "platform/Platform.h"

#include "platform/Look.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QUrl>

#include <cstdlib>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <tlhelp32.h>
// windows.h names CopyFileW so; the clinic's own CopyFile is meant here.
#undef CopyFile
#endif

PlatformHooks& Hooks()
{
    // Built on first use and shared by every later call, so hooks a test sets are seen everywhere.
    static PlatformHooks hooks;
    return hooks;
}

int ShowMessage(const QString& text, int flags, const QString& title)
{
    if (Hooks().message)
        return Hooks().message(text, flags, title);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    box.setText(text);
    // The high four bits of flags pick the icon and the low four pick the buttons:
    // MbExclamationYesNo, 52, gives icon 48, a warning, with buttons 4, Yes and No. Any other icon
    // value leaves the box without an icon.
    const int icon = flags & 0xF0;
    if (icon == 16)
        box.setIcon(QMessageBox::Critical);
    else if (icon == 32)
        box.setIcon(QMessageBox::Question);
    else if (icon == 48)
        box.setIcon(QMessageBox::Warning);
    else if (icon == 64)
        box.setIcon(QMessageBox::Information);
    // Only button code 4 asks a question. Every other low value, MbOk's 0 included, shows a single
    // OK button and returns AnswerOk.
    if ((flags & 0x0F) == 4) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        // Esc and the close box both answer No, so a dismissed question never counts as Yes.
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? AnswerYes : AnswerNo;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return AnswerOk;
}

QDateTime Now()
{
    if (Hooks().now)
        return Hooks().now();
    return QDateTime::currentDateTime();
}

QStringList RunningProcessNames()
{
    if (Hooks().processes)
        return Hooks().processes();
    QStringList names;
#ifdef Q_OS_LINUX
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        // Only numeric entries under /proc are processes; entries such as sys fail the number test
        // and are skipped.
        entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile comm("/proc/" + entry + "/comm");
        // A process that ends between the listing and the read fails to open and is left out. comm
        // ends in a newline, which trimmed removes.
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll()).trimmed();
    }
#elif defined(Q_OS_WIN)
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return names;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless dwSize is set first.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        names << QString::fromWCharArray(entry.szExeFile);
    CloseHandle(snapshot);
#endif
    return names;
}

int CountRunningInstances()
{
    int count = 0;
    for (const QString& name : RunningProcessNames())
        if (name.compare(QStringLiteral("qelvo1.0.exe"), Qt::CaseInsensitive) == 0)
            ++count;
    return count;
}

void ShowDatabaseReadFailure()
{
    ShowMessage("数据库读取失败，请检查数据库文件。", MbError, "错误");
}

void ShowDatabaseWriteFailure()
{
    ShowMessage("数据库写入失败，本次操作未完成。", MbError, "错误");
}

bool FileExists(const QString& path)
{
    return QFileInfo::exists(path);
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A write that stores fewer bytes than it was given returns false.
    return file.write(bytes) == bytes.size();
}

void SetHiddenAttribute(const QString& path)
{
#ifdef Q_OS_WIN
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    const DWORD attributes = GetFileAttributesW(native.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesW(native.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
#else
    Q_UNUSED(path);  // other systems keep no such attribute
#endif
}

bool CreateFolder(const QString& path)
{
    // The folder itself is the owner's alone; folders above it are made as usual.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // An existing folder returns true without its permissions being changed.
    if (QFileInfo(absolute).isDir())
        return true;
    // The parent folders are made with default permissions. Only the last folder is made
    // owner-only, and mkdir fails if it appeared in the meantime.
    return QDir().mkpath(QFileInfo(absolute).path())
        && QDir().mkdir(absolute, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList ListFolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

CopyTrouble WriteNewFile(const QString& to, const std::function<qint64(char*, qint64)>& read)
{
    QFile target(to);
    // NewOnly makes the open fail when the target exists. The function then returns Unwritable
    // before the remove below, so an existing file is never touched.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        return CopyTrouble::Unwritable;
    // Copies in blocks of 1 MiB: a 2.5 MiB source takes reads of 1, 1 and 0.5 MiB, then a read of
    // 0 that ends the copy.
    QByteArray block(1 << 20, Qt::Uninitialized);
    CopyTrouble trouble = CopyTrouble::None;
    for (;;) {
        const qint64 n = read(block.data(), block.size());
        if (n < 0) {
            trouble = CopyTrouble::Unreadable;
            break;
        }
        // A full write of the block reads the next one. A short write, or an error reported at
        // close, falls through to the classification below.
        if (n > 0) {
            if (target.write(block.constData(), n) == n)
                continue;
        } else {
            target.close();   // writes out what is buffered: a full disk may show only here
            if (target.error() == QFileDevice::NoError)
                return CopyTrouble::None;
        }
        // ResourceError is taken as a full disk; any other error counts as Unwritable.
        trouble = target.error() == QFileDevice::ResourceError ? CopyTrouble::DiskFull : CopyTrouble::Unwritable;
        break;
    }
    // Reached only after the file was made, so the partial copy is removed and nothing stays at
    // to.
    target.remove();
    return trouble;
}

bool CopyFile(const QString& from, const QString& to, CopyTrouble* trouble)
{
    QFile source(from);
    // QIODevice::read returns 0 at the end and -1 on error, which matches what WriteNewFile
    // expects. A source that cannot be opened gives Unreadable, and no target is created.
    const CopyTrouble result = source.open(QIODevice::ReadOnly)
        ? WriteNewFile(to, [&](char* buffer, qint64 size) { return source.read(buffer, size); })
        : CopyTrouble::Unreadable;
    if (trouble)
        *trouble = result;
    return result == CopyTrouble::None;
}

void OpenDocument(const QString& path)
{
    if (Hooks().open) {
        Hooks().open(path);
        return;
    }
    // A relative path is made absolute against the current directory before it becomes a file URL.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void OpenWebAddress(const QString& url)
{
    if (Hooks().open) {
        Hooks().open(url);
        return;
    }
    QDesktopServices::openUrl(QUrl(url));
}

void PrintHtml(const QString& html, QWidget* parent)
{
    if (Hooks().print) {
        Hooks().print(html);
        return;
    }
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    // Cancelling the print dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextDocument document;
    document.setHtml(html);
    document.print(&printer);
}

QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                       const QString& filter)
{
    if (Hooks().openFile)
        return Hooks().openFile(caption, folder, filter);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

void LoadResources()
{
    Q_INIT_RESOURCE(resources);
}

void ExtractSkinKitLibrary(const QString& programDirectory)
{
    const QString path = programDirectory + QStringLiteral("/SkinH_EL.dll");
    // Nothing is written when the file already exists. Otherwise the skin resource's bytes are
    // written there, and the file is marked hidden only after a complete write.
    if (FileExists(path))
        return;
    QFile skin(":/skin.qss");
    if (!skin.open(QIODevice::ReadOnly))
        return;
    if (WriteFileBytes(path, skin.readAll()))
        SetHiddenAttribute(path);
}

void AttachSkin(int n, const QString& programDirectory)
{
    Q_UNUSED(n);  // the clinic uses one skin
    ExtractSkinKitLibrary(programDirectory);
    ApplyInterfaceLook();
}

void EndProcess(int code)
{
    if (Hooks().endProcess) {
        Hooks().endProcess(code);
        return;
    }
    // std::exit runs static destructors and atexit handlers but not the destructors of live local
    // objects.
    std::exit(code);
}
