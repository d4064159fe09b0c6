#include "app/DatabaseTrouble.h"

#include "app/AppState.h"
#include "db/ClinicDatabase.h"
#include "db/DatabaseNotices.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

namespace {

// One message per action of the user: a window that fails to read its rows when it opens and
// again while they are painted says so once. The next key or click outside the message starts
// a new action.
bool told = false;
bool messageOpen = false;

class InputWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!messageOpen && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
            told = false;
        return QObject::eventFilter(watched, event);
    }
};

void ShowBusy()
{
    ShowMessage("数据库正被其他程序占用，请稍后重试。", MbError, "错误");
}

void ShowTrouble(bool writing, DatabaseTrouble trouble, const QString& place)
{
    // A search the engine refuses says nothing of the file.
    if (trouble == DatabaseTrouble::TooLong) {
        ShowMessage("查询条件过长，无法查询。", MbExclamation, "温馨提示！");
        return;
    }
    // A file another desk holds longer than the wait is busy, not damaged, for a read too.
    if (trouble == DatabaseTrouble::Busy) {
        ShowBusy();
        return;
    }
    if (!writing) {
        ShowDatabaseReadFailure();
        return;
    }
    switch (trouble) {
    case DatabaseTrouble::Busy:
        break;
    case DatabaseTrouble::Damaged:
        ShowMessage("数据库文件已损坏，请检查数据库文件。", MbError, "错误");
        break;
    case DatabaseTrouble::DiskFull:
        ShowMessage("磁盘空间已满，请清理磁盘后重试。", MbError, "错误");
        break;
    case DatabaseTrouble::Unwritable:
        // Trying again cannot help until the rights are mended.
        if (QFileInfo(place).isDir())
            ShowMessage("数据库所在的文件夹不可写入：" + QDir::toNativeSeparators(place) + "，请检查文件夹的权限。",
                        MbError, "错误");
        else
            ShowMessage("数据库文件不可写入：" + QDir::toNativeSeparators(place) + "，请检查文件的权限。",
                        MbError, "错误");
        break;
    case DatabaseTrouble::TooLong:
    case DatabaseTrouble::Other:
        break;
    }
}

void NoticeFailure(bool writing, DatabaseTrouble trouble, const QString& place)
{
    // Any other failed write (a constraint, say) is the window's own message alone.
    if ((writing && (trouble == DatabaseTrouble::Other || trouble == DatabaseTrouble::TooLong)) || told)
        return;
    told = true;
    // Shown from the event loop: the failing statement may sit inside a transaction whose
    // lock must not be held while the message waits, or inside a list's painting.
    QTimer::singleShot(0, QCoreApplication::instance(), [writing, trouble, place] {
        messageOpen = true;
        ShowTrouble(writing, trouble, place);
        messageOpen = false;
    });
}

// The wait cursor while a statement of the program waits for another desk's lock. Nothing of
// the program runs while it waits, so the cursor goes when the event loop runs again: when the
// action that waited has ended (or shows its message).
bool waitCursorShown = false;

void ShowWaiting()
{
    if (waitCursorShown || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    waitCursorShown = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        waitCursorShown = false;
        QApplication::restoreOverrideCursor();
    });
}

}  // namespace

void WatchDatabaseFailures()
{
    static InputWatch* watch = nullptr;
    if (!watch) {
        watch = new InputWatch(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch);
    }
    told = false;
    SetDatabaseFailureNotice(&NoticeFailure);
    SetDatabaseWaitNotice(&ShowWaiting);
}

void ShowDatabaseReadFailure(const ClinicDatabase& db)
{
    if (db.Busy())
        ShowBusy();
    else
        ShowDatabaseReadFailure();
}

bool OpenWindowDatabase(QWidget* window, ClinicDatabase& db)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (OpenProgramDatabase(db))
            return true;
        ShowDatabaseReadFailure(db);
    }
    QTimer::singleShot(0, window, &QWidget::close);
    return false;
}
