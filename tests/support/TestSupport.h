#pragma once
// What the tests share: a temporary program directory with a fresh database, a second
// connection to check stored rows, the scripted message boxes and the other fakes, modal
// window handling and user-like input.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <future>
#include <memory>

#include "db/engine/BusyWaitLimit.h"
#include "db/engine/Connection.h"
#include "db/engine/PasswordHashLimits.h"
#include "platform/Platform.h"

class Grid;
class QAction;
class QDialog;
class QMainWindow;
class QTableView;
class QWidget;

// How long a statement of the tests waits for another connection's lock before it fails as
// busy (the program waits 30 s): the tests hold locks on purpose, and wait this long for them.
constexpr int TestBusyWaitMs = 1000;

// A temporary program directory holding a fresh 门诊.mdb made by CreateDatabase; App() points
// at it (settings at their defaults, nobody logged in, clinic values empty). Statements wait
// TestBusyWaitMs for another connection's lock.
class TestProgram {
public:
    TestProgram();
    ~TestProgram();
    QString Directory() const;
    QString DatabasePath() const;
    // A second connection of the test's own, to add and check rows.
    Connection& Db();
    // Runs a statement on the test's connection exactly as given; fails the test on error.
    bool Exec(const QString& sql);
    // The first column of the first row of a query ("" when none).
    QString Value(const QString& sql);
    // Every row of a query, columns joined with "|".
    QStringList Rows(const QString& sql);
    // Makes the next inserts into table fail (a trigger that aborts).
    void FailInserts(const QString& table);
    // Makes updates or deletes of table fail.
    void FailUpdates(const QString& table);
    void FailDeletes(const QString& table);
    void RemoveTriggers();
    // Sets the login state directly.
    void LogInAs(const QString& userName, const QString& level);

private:
    QTemporaryDir dir_;
    Connection db_;
};

struct ShownMessage {
    QString text;
    int flags = 0;
    QString title;
};

// Scripted message boxes: each shown message must match the next expected one (text, flags,
// title) and gets its answer; anything else is recorded as a failure and answered No/OK.
class MessageScript {
public:
    MessageScript();
    ~MessageScript();
    void Expect(const QString& text, int flags, const QString& title, int answer = 1);
    QList<ShownMessage> shown;
    // Empty when every message matched and every expected message was shown.
    // Problems read here count as checked; any others fail the test when the script ends.
    QString Problems() const;

private:
    struct Expected { ShownMessage message; int answer; };
    QString CurrentProblems() const;
    QList<Expected> expected_;
    QStringList problems_;
    mutable QString checked_;
    std::function<int(const QString&, int, const QString&)> previous_;
};
#define VERIFY_MESSAGES(script) \
    do { \
        const QString messageProblems = (script).Problems(); \
        QVERIFY2(messageProblems.isEmpty(), qPrintable(messageProblems)); \
    } while (false)

// A fixed clock for Now().
class FakeClock {
public:
    explicit FakeClock(const QDateTime& now);
    ~FakeClock();
    void Set(const QDateTime& now);

private:
    QDateTime now_;
    std::function<QDateTime()> previous_;
};

// A fake process list for the single-instance test.
class FakeProcesses {
public:
    explicit FakeProcesses(const QStringList& names);
    ~FakeProcesses();

private:
    std::function<QStringList()> previous_;
};

// With fail set, every password hash fails while this lives: it is asked for more work than
// the hash library accepts, as a hash fails when the memory it needs cannot be had.
class FailingPasswordHashes {
public:
    explicit FailingPasswordHashes(bool fail);
    ~FailingPasswordHashes();

private:
    PasswordHashLimits previous_;
};

// Records what would be printed, opened, chosen in a file dialog, or the exit code.
class PlatformRecorder {
public:
    PlatformRecorder();
    ~PlatformRecorder();
    QStringList printed;        // the document of each print, as HTML
    QStringList opened;         // documents and web addresses
    QList<int> exitCodes;       // EndProcess calls
    QStringList openFileAnswers;  // answers of the file-open dialog, in order ("" = cancel)

private:
    PlatformHooks previous_;
};

// Arms a handler for the next modal window with this objectName: it runs fn inside that
// window's event loop. A modal window that no handler takes, or that its handler leaves open,
// is rejected after a while and fails the test that is running.
void OnModal(const QString& objectName, std::function<void(QDialog*)> fn);
// Empty when every armed handler ran.
QString ModalProblems();
#define VERIFY_MODALS() \
    do { \
        const QString modalProblems = ModalProblems(); \
        QVERIFY2(modalProblems.isEmpty(), qPrintable(modalProblems)); \
    } while (false)

// Shows window as the user sees it (exposed and active): only then do a box's typing aids,
// such as a combo box's completion, come into play.
void ShowWindow(QWidget* window);

// User-like input.
void TypeText(QWidget* w, const QString& text);   // focuses w and types (Chinese too)
void ReplaceText(QWidget* w, const QString& text); // selects all, then types
void PressEnter(QWidget* w);
void ClickButton(QWidget* button);
void ClickCell(Grid* grid, int row, int column);
void DoubleClickCell(Grid* grid, int row, int column);
// The strip that shows a grid's heading rows above its scrolled lines.
QTableView* HeadingStrip(Grid* grid);
// Moves the focus from one control to another as the Tab key or a mouse click would.
void MoveFocus(QWidget* to);

// The menu item of a main window with this caption, or nullptr.
QAction* MenuItem(QMainWindow& window, const QString& caption);

// NFKC form of a text, for comparing printed texts.
QString Normalized(const QString& s);

// Flips bytes inside one 4096-byte page of a database file (1 = the first page; 0 = the last),
// in place, as a failing disk would; false when the file has no such page.
bool DamageDatabasePage(const QString& path, qint64 page);

// Another desk saving while this program works: on a thread of its own it opens the file and
// runs the statements as one transaction, waiting for the file as a desk's save does. It
// starts at once; Saved() waits, letting this program's events run, until the save ended
// and tells whether it was committed.
class OtherDeskSave {
public:
    OtherDeskSave(const QString& path, const QStringList& statements);
    ~OtherDeskSave();
    bool Saved();
    // Waits for the save without letting this program's events run: a save that needs
    // anything of this program's thread never ends (the test then fails after waitMs).
    bool SavedWithoutEvents(int waitMs);
    // How long the save took, once it ended.
    double Milliseconds() const { return milliseconds_; }

private:
    std::future<bool> saved_;
    std::shared_ptr<std::atomic<double>> took_ = std::make_shared<std::atomic<double>>(0);
    double milliseconds_ = 0;
};

// Another program's connection to a database file, on a thread of its own, holding a lock
// ("begin exclusive" or "begin immediate" a write lock; "begin" a read of the visits, which
// keeps every other connection from committing) from construction until Release() or until
// holdMs have passed, whichever comes first.
class LockHolder {
public:
    LockHolder(const QString& path, const QString& begin, int holdMs);
    ~LockHolder();
    void Release();

private:
    struct State;
    std::shared_ptr<State> state_;
};

// A function test_gate(value) on every connection opened from now on, the connections a list
// reads its rows through included: it gives 1, except that for the value failAt it fails its
// statement as a damaged page would (SQLITE_CORRUPT), and for the value pauseAt it first
// sleeps pauseMs. A list's search "where test_gate(门诊号)" so fails or lasts long at a row of
// the test's choosing. With slowMs set, every statement on a thread other than the program's
// own (a list's read, another desk) sleeps that long every thousand steps of the engine: a list
// of a few thousand rows is then still reading long after its window opened. Reset() sets
// them all to none.
struct ReadGate {
    std::atomic<qint64> failAt{-1};
    std::atomic<qint64> pauseAt{-1};
    std::atomic<int> pauseMs{0};
    std::atomic<int> slowMs{0};
    void Reset()
    {
        failAt = -1;
        pauseAt = -1;
        pauseMs = 0;
        slowMs = 0;
    }
};
ReadGate& TestReadGate();
