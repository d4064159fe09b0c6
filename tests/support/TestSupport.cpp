// Scripted message boxes, the platform fakes, modal window handling and user-like input.
#include "support/TestSupport.h"

#include "db/engine/Database.h"

#include "app/AppState.h"
#include "widgets/Grid.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <future>
#include <mutex>
#include <thread>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

namespace {

QString Describe(const ShownMessage& m)
{
    // For text "Saved", flags 64 and title "Info", this gives "Saved" (64, "Info").
    return QString("\"%1\" (%2, \"%3\")").arg(m.text).arg(m.flags).arg(m.title);
}

void ActivateWindow(QWidget* window)
{
    // Raising first puts the window at the top of the stack before it is asked to become active.
    window->raise();
    window->activateWindow();
    // The offscreen platform does not always activate a window on request.
    if (QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
}

// Gives w the focus for the reason given, activating its window first when needed.
void GiveFocus(QWidget* w, Qt::FocusReason reason)
{
    QWidget* window = w->window();
    // Only a visible window that is not already active gets activated. For a hidden window, focus
    // is still requested.
    if (window->isVisible() && !window->isActiveWindow())
        ActivateWindow(window);
    // Focus is set only when w lacks it, so repeated calls send no extra focus events. The event
    // pass then lets focus-in handlers run before the caller types.
    if (!w->hasFocus()) {
        w->setFocus(reason);
        QCoreApplication::processEvents();
    }
}

// Input goes into w as after a click into it.
void FocusForInput(QWidget* w)
{
    GiveFocus(w, Qt::MouseFocusReason);
}

// ---- modal windows ----

struct ModalHandler {
    QString objectName;
    std::function<void(QDialog*)> fn;
};

struct ModalWatch {
    QList<ModalHandler> handlers;         // armed, in the order the windows will come
    QList<QPointer<QWidget>> handled;     // open modal windows a handler has taken
    QPointer<QWidget> top;                // the modal window on top, watched since topSince
    QElapsedTimer topSince;
};

ModalWatch& Watch()
{
    // A function-local static exists from its first use and lasts for the whole process, shared by
    // the poll timer and OnModal.
    static ModalWatch watch;
    return watch;
}

// A modal window that stays on top this long without a handler is rejected.
constexpr int WatchdogMilliseconds = 10000;

void PollModals()
{
    ModalWatch& watch = Watch();
    // Windows that were destroyed or hidden are dropped first. A dialog that is hidden and shown
    // again can then be taken by a new handler.
    watch.handled.removeIf([](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
    QWidget* modal = QApplication::activeModalWidget();
    // The watchdog clock restarts whenever a different modal widget comes on top, or none does, so
    // the time is counted per window.
    if (modal != watch.top) {
        watch.top = modal;
        watch.topSince.start();
    }
    if (!modal)
        return;

    auto* dialog = qobject_cast<QDialog*>(modal);
    // A handler runs only for a QDialog, only once per showing, and only when the first armed
    // handler names this window. Handlers are never skipped, so an unexpected window leaves all of
    // them waiting and is left to the watchdog.
    if (dialog && !watch.handled.contains(modal) && !watch.handlers.isEmpty()
        && watch.handlers.first().objectName == modal->objectName()) {
        const ModalHandler handler = watch.handlers.takeFirst();
        watch.handled << modal;
        // Restarting the clock gives the handler the full watchdog time to close its window.
        watch.topSince.start();
        ActivateWindow(dialog);
        // Run outside this timer's slot so that the poll keeps running for windows that the
        // handler opens in turn.
        QPointer<QDialog> target(dialog);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, fn = handler.fn] {
                if (target)
                    fn(target);
            },
            Qt::QueuedConnection);
        return;
    }

    // A window that has stayed on top for 10,000 ms or more falls through to the rejection below.
    if (watch.topSince.elapsed() < WatchdogMilliseconds)
        return;
    // The test fails at once, whether or not it asks VerifyModals() later: a window the test
    // did not handle would otherwise pass unseen.
    const QString problem = QString("modal window \"%1\" (%2) %3 and was rejected")
                                .arg(modal->objectName(), modal->windowTitle(),
                                     watch.handled.contains(modal) ? "was left open by its handler"
                                                                   : "had no handler");
    QTest::qFail(qPrintable(problem), __FILE__, __LINE__);
    // The clock restarts before the reject, so a window that stays open anyway gets another full
    // period before it fails again.
    watch.topSince.start();
    if (dialog)
        dialog->reject();
    else
        modal->close();
}

void StartModalWatch()
{
    // The timer is parented to the application object and started by a queued call. It polls every
    // 10 ms, but only once an event loop runs: the test's own, or a dialog's exec().
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, PollModals);
    QMetaObject::invokeMethod(timer, "start", Qt::QueuedConnection);
}

}  // namespace

// This runs as soon as the QCoreApplication is built, so every test binary that links this file
// gets the watch without asking for it.
Q_COREAPP_STARTUP_FUNCTION(StartModalWatch)

// ---- message boxes ----

MessageScript::MessageScript() : previous_(Hooks().message)
{
    // Only the front expectation is compared. A mismatch records a problem and keeps that
    // expectation, so it can still match a later message.
    Hooks().message = [this](const QString& text, int flags, const QString& title) {
        const ShownMessage message{text, flags, title};
        shown << message;
        if (!expected_.isEmpty()) {
            const Expected& next = expected_.first();
            if (next.message.text == text && next.message.flags == flags && next.message.title == title)
                return expected_.takeFirst().answer;
            problems_ << "expected " + Describe(next.message) + ", shown " + Describe(message);
        } else {
            problems_ << "unexpected message " + Describe(message);
        }
        // An unscripted or mismatched message is answered AnswerNo when its low four flag bits
        // equal 4, and AnswerOk otherwise.
        return (flags & 0x0F) == 4 ? int(AnswerNo) : int(AnswerOk);
    };
}

MessageScript::~MessageScript()
{
    // The hook in place at construction is restored first, so scripts nest when destroyed
    // innermost first.
    Hooks().message = previous_;
    const QString problems = CurrentProblems();
    // Problems already read through Problems(), and unchanged since, are not reported twice. Any
    // new problem or unmet expectation fails the test here.
    if (problems != checked_ && !problems.isEmpty())
        QTest::qFail(qPrintable("messages: " + problems), __FILE__, __LINE__);
}

void MessageScript::Expect(const QString& text, int flags, const QString& title, int answer)
{
    expected_ << Expected{ShownMessage{text, flags, title}, answer};
}

QString MessageScript::Problems() const
{
    checked_ = CurrentProblems();
    return checked_;
}

QString MessageScript::CurrentProblems() const
{
    // With one mismatch recorded and one expectation left, this gives two lines: the mismatch,
    // then "expected but not shown ...".
    QStringList all = problems_;
    for (const Expected& e : expected_)
        all << "expected but not shown " + Describe(e.message);
    return all.join('\n');
}

// ---- clock, processes, recorder ----

FakeClock::FakeClock(const QDateTime& now) : now_(now), previous_(Hooks().now)
{
    // The hook captures this, so Set changes what Now() returns next. The clock must outlive every
    // Now() call made while it is installed.
    Hooks().now = [this] { return now_; };
}

FakeClock::~FakeClock()
{
    Hooks().now = previous_;
}

void FakeClock::Set(const QDateTime& now)
{
    now_ = now;
}

FakeProcesses::FakeProcesses(const QStringList& names) : previous_(Hooks().processes)
{
    Hooks().processes = [names] { return names; };
}

FakeProcesses::~FakeProcesses()
{
    Hooks().processes = previous_;
}

// previous_ holds the limits that were in place before. The refused limits are set in every case
// and undone at once when fail is false, so the destructor restores the same limits either way.
FailingPasswordHashes::FailingPasswordHashes(bool fail)
    : previous_(SetPasswordHashLimits(RefusedPasswordHashLimits()))
{
    if (!fail)
        SetPasswordHashLimits(previous_);
}

FailingPasswordHashes::~FailingPasswordHashes()
{
    SetPasswordHashLimits(previous_);
}

PlatformRecorder::PlatformRecorder() : previous_(Hooks())
{
    Hooks().print = [this](const QString& html) { printed << html; };
    Hooks().open = [this](const QString& target) { opened << target; };
    Hooks().endProcess = [this](int code) { exitCodes << code; };
    Hooks().openFile = [this](const QString&, const QString&, const QString&) {
        // Once the scripted answers run out, each further dialog is answered with an empty string.
        return openFileAnswers.isEmpty() ? QString() : openFileAnswers.takeFirst();
    };
}

PlatformRecorder::~PlatformRecorder()
{
    Hooks().print = previous_.print;
    Hooks().open = previous_.open;
    Hooks().endProcess = previous_.endProcess;
    Hooks().openFile = previous_.openFile;
}

// ---- modal windows ----

void OnModal(const QString& objectName, std::function<void(QDialog*)> fn)
{
    // Handlers are queued and consumed strictly in the order they are armed.
    Watch().handlers << ModalHandler{objectName, std::move(fn)};
}

QString ModalProblems()
{
    ModalWatch& watch = Watch();
    QStringList all;
    for (const ModalHandler& handler : watch.handlers)
        all << QString("no modal window \"%1\" came for its handler").arg(handler.objectName);
    // Handlers still waiting are reported once and then cleared, so they cannot take a window in
    // the next test.
    watch.handlers.clear();
    return all.join('\n');
}

// ---- user-like input ----

void ShowWindow(QWidget* window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    ActivateWindow(window);
}

void TypeText(QWidget* w, const QString& text)
{
    FocusForInput(w);
    // Plain keys for ASCII; everything else arrives as an input method commit, as from a
    // Chinese input method.
    int start = 0;
    // For "ab中文c" the runs are "ab" as key clicks, "中文" as one commit, and then "c".
    while (start < text.size()) {
        const bool ascii = text.at(start).unicode() < 128;
        int end = start;
        while (end < text.size() && (text.at(end).unicode() < 128) == ascii)
            ++end;
        const QString run = text.mid(start, end - start);
        if (ascii) {
            QTest::keyClicks(w, run);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(run);
            QCoreApplication::sendEvent(w, &commit);
        }
        start = end;
    }
}

void ReplaceText(QWidget* w, const QString& text)
{
    FocusForInput(w);
    // Each editor kind selects all its text, so typing or Delete replaces it. Any other widget
    // gets no selection, and the text is typed at its cursor.
    if (auto* box = qobject_cast<QLineEdit*>(w))
        box->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* editor = qobject_cast<QPlainTextEdit*>(w))
        editor->selectAll();
    // Empty text becomes a single Delete press, which clears the selection.
    if (text.isEmpty())
        QTest::keyClick(w, Qt::Key_Delete);
    else
        TypeText(w, text);
}

void PressEnter(QWidget* w)
{
    FocusForInput(w);
    QTest::keyClick(w, Qt::Key_Return);
}

void ClickButton(QWidget* button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

static QPoint CellCentre(Grid* grid, int row, int column)
{
    // Scrolling first keeps the cell's visual rect inside the viewport; a cell out of view would
    // give a rect the click cannot reach.
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    return grid->visualRect(index).center();
}

QTableView* HeadingStrip(Grid* grid)
{
    return grid->findChild<QTableView*>("headingRows");
}

// Where a click on the cell lands: the lines' viewport, or for a heading row the grid itself
// under its heading strip (the strip lets clicks through).
static std::pair<QWidget*, QPoint> CellTarget(Grid* grid, int row, int column)
{
    // Rows from HeadingRows on are in the scrolled lines; the rows before them live in the heading
    // strip.
    if (row >= grid->HeadingRows())
        return {grid->viewport(), CellCentre(grid, row, column)};
    QTableView* strip = HeadingStrip(grid);
    const QRect cell = strip->visualRect(strip->model()->index(row, column));
    return {grid, strip->mapTo(grid, cell.center())};
}

void ClickCell(Grid* grid, int row, int column)
{
    const auto [target, at] = CellTarget(grid, row, column);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
}

void DoubleClickCell(Grid* grid, int row, int column)
{
    const auto [target, at] = CellTarget(grid, row, column);
    // A single click comes before the double click, as in a real double click, so selection
    // handling runs before the double-click handling.
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
}

void MoveFocus(QWidget* to)
{
    GiveFocus(to, Qt::TabFocusReason);
}

QString Normalized(const QString& s)
{
    return s.normalized(QString::NormalizationForm_KC);
}

QAction* MenuItem(QMainWindow& window, const QString& caption)
{
    // Only one level of menus is searched, and the first item whose text matches is returned.
    for (QAction* top : window.menuBar()->actions())
        for (QAction* item : top->menu()->actions())
            if (item->text() == caption)
                return item;
    return nullptr;
}

bool DamageDatabasePage(const QString& path, qint64 page)
{
    constexpr qint64 pageSize = 4096;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // A partial last page is ignored. A 40,960-byte file has 10 pages, so page 0 means page 10.
    const qint64 pages = file.size() / pageSize;
    if (page == 0)
        page = pages;
    if (page < 1 || page > pages)
        return false;
    // For page 3 the offset is 2*4096 + 2048 = 10240, the middle of that page.
    const qint64 at = (page - 1) * pageSize + pageSize / 2;
    if (!file.seek(at))
        return false;
    QByteArray bytes = file.read(32);
    // Each byte is XORed with the same value, so damaging the same page twice restores its bytes.
    for (char& byte : bytes)
        byte = char(byte ^ 0x5a);
    // A read that returns fewer than 32 bytes leaves the file unchanged and gives false.
    return bytes.size() == 32 && file.seek(at) && file.write(bytes) == 32;
}

OtherDeskSave::OtherDeskSave(const QString& path, const QStringList& statements)
{
    // The password is read here on the calling thread and copied into the task, together with the
    // path and the statements.
    const QString password = App().DatabasePassword;
    auto took = took_;
    // With launch::async, the save starts on a new thread at once.
    saved_ = std::async(std::launch::async, [path, password, statements, took] {
        QElapsedTimer timer;
        timer.start();
        const auto save = [&] {
            Connection desk;
            if (!desk.Open(path, password) || !desk.Begin())
                return false;
            for (const QString& sql : statements)
                if (!desk.Execute(sql)) {
                    desk.Rollback();
                    return false;
                }
            return desk.Commit();
        };
        const bool saved = save();
        *took = timer.nsecsElapsed() / 1e6;
        return saved;
    });
}

OtherDeskSave::~OtherDeskSave()
{
    // The destructor waits for the save while pumping events, so the save never outlives this
    // object.
    Saved();
}

bool OtherDeskSave::Saved()
{
    // get() leaves the future invalid, so a second call to Saved returns false.
    if (!saved_.valid())
        return false;
    // Waiting in 1 ms slices with processEvents keeps this thread's events running while the other
    // thread saves.
    while (saved_.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        QCoreApplication::processEvents();
    milliseconds_ = *took_;
    return saved_.get();
}

bool OtherDeskSave::SavedWithoutEvents(int waitMs)
{
    if (!saved_.valid() || saved_.wait_for(std::chrono::milliseconds(waitMs)) != std::future_status::ready)
        return false;
    milliseconds_ = *took_;
    return saved_.get();
}

// The state is shared with the thread, so the promises stay valid for the thread even after the
// test calls Release.
struct LockHolder::State {
    std::thread thread;
    std::promise<bool> locked;
    std::promise<void> release;
    std::once_flag released;
};

LockHolder::LockHolder(const QString& path, const QString& begin, int holdMs)
    : state_(std::make_shared<State>())
{
    const QString password = App().DatabasePassword;
    auto state = state_;
    state_->thread = std::thread([state, path, password, begin, holdMs] {
        Connection holder;
        const bool locked = holder.Open(path, password) && holder.Execute(begin)
            && holder.Execute(begin == "begin" ? "select count(*) from 病历记录" : "update 机构名称 set id = id");
        state->locked.set_value(locked);
        // The thread holds its transaction until Release sets the promise or holdMs pass, then
        // commits.
        state->release.get_future().wait_for(std::chrono::milliseconds(holdMs));
        holder.Execute("commit");
    });
    // The constructor blocks until the thread reports whether it got the lock. On failure the test
    // fails, but the thread still runs to its commit.
    if (!state_->locked.get_future().get())
        QTest::qFail("the lock could not be taken", __FILE__, __LINE__);
}

LockHolder::~LockHolder()
{
    Release();
    state_->thread.join();
}

void LockHolder::Release()
{
    // call_once lets both Release and the destructor call this. A second set_value on the promise
    // would throw std::future_error.
    std::call_once(state_->released, [this] { state_->release.set_value(); });
}

namespace {

void TestGate(sqlite3_context* context, int, sqlite3_value** values)
{
    const qint64 value = sqlite3_value_int64(values[0]);
    ReadGate& gate = TestReadGate();
    // When pauseAt and failAt are the same value, the function sleeps first and then fails.
    if (value == gate.pauseAt.load())
        QThread::msleep(gate.pauseMs.load());
    if (value == gate.failAt.load()) {
        sqlite3_result_error_code(context, SQLITE_CORRUPT);
        return;
    }
    sqlite3_result_int(context, 1);
}

int SlowDown(void*)
{
    const int ms = TestReadGate().slowMs.load();
    // Only threads other than the application's sleep, so statements on the main thread are never
    // slowed.
    if (ms > 0 && QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
        QThread::msleep(ms);
    return 0;
}

int RegisterTestGate(sqlite3* db, const char**, const void*)
{
    // The handler runs every 1000 engine instructions. It returns 0, so it never interrupts a
    // statement, only slows it.
    sqlite3_progress_handler(db, 1000, &SlowDown, nullptr);
    return sqlite3_create_function(db, "test_gate", 1, SQLITE_UTF8, nullptr, &TestGate, nullptr, nullptr);
}

}  // namespace

ReadGate& TestReadGate()
{
    static ReadGate gate;
    // Static initialisation registers the extension exactly once. It applies only to connections
    // opened afterwards, so a test must call this before opening the connections it means to gate.
    static const bool installed = [] {
        return sqlite3_auto_extension(reinterpret_cast<void (*)()>(&RegisterTestGate)) == SQLITE_OK;
    }();
    Q_UNUSED(installed);
    return gate;
}
