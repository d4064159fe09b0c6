// A read the database file refuses (damaged pages, another program's lock that outlasts the
// wait) shows one clear message instead of an empty list or blank rows, and a window that could
// not read at all reads again or closes. A search the engine refuses is no fault of the file.
#include <QtTest>

#include <QFileInfo>
#include <memory>

#include "RecordsFixture.h"
#include "records/BusinessSummaryWindow.h"
#include "records/OutpatientRecordQueryWindow.h"
#include "app/AppEvents.h"
#include "mainwindow/MainWindow.h"
#include "reception/NewPatientReceptionWindow.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

class ReadFailuresTest : public QObject {
    Q_OBJECT
private slots:
    void damagedVisitPages_data();
    void damagedVisitPages();
    void damagedBillLines();
    void windowOpenedDuringLock_data();
    void windowOpenedDuringLock();
    void mainWindowReadsAgainAfterLogin();
    void overLongSearchIsNoDamage();
};

namespace {

constexpr qint64 PageSize = 4096;

// The pages the file has grown by since firstPage, damaged.
void DamagePagesFrom(TestProgram& program, qint64 firstPage)
{
    program.Db().Close();
    const qint64 lastPage = QFileInfo(program.DatabasePath()).size() / PageSize;
    QVERIFY(lastPage - firstPage > 4);
    for (qint64 page = firstPage; page <= lastPage; ++page)
        QVERIFY(DamageDatabasePage(program.DatabasePath(), page));
}

qint64 NextPage(TestProgram& program)
{
    return QFileInfo(program.DatabasePath()).size() / PageSize + 1;
}

}  // namespace

void ReadFailuresTest::damagedVisitPages_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("damaged");
    for (const QString window : {"OutpatientRecordQueryWindow", "BusinessSummaryWindow"}) {
        QTest::newRow(qPrintable(window + ", sound file")) << window << false;
        QTest::newRow(qPrintable(window + ", damaged visit pages")) << window << true;
    }
}

void ReadFailuresTest::damagedVisitPages()
{
    QFETCH(QString, window);
    QFETCH(bool, damaged);
    TestProgram program;
    program.LogInAs("admin", "管理员");
    // Enough visits with long notes that the pages they add to the file are the visit
    // table's own; damaging those leaves the rest of the file readable.
    const qint64 firstVisitPage = NextPage(program);
    const QString note(300, QChar(u'龋'));
    for (int number = 1; number <= 60; ++number)
        AddVisit(program, number, {{"病历记录", note}, {"治疗措施", note}});
    if (damaged)
        DamagePagesFrom(program, firstVisitPage);
    else
        program.Db().Close();

    MessageScript script;
    if (damaged)
        script.Expect("数据库读取失败，请检查数据库文件。", MbError, "错误");
    std::unique_ptr<QWidget> shown;
    if (window == "BusinessSummaryWindow")
        shown = std::make_unique<BusinessSummaryWindow>();
    else
        shown = std::make_unique<OutpatientRecordQueryWindow>();
    ShowWindow(shown.get());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    VERIFY_MESSAGES(script);
    QCOMPARE(script.shown.size(), damaged ? 1 : 0);
}

void ReadFailuresTest::damagedBillLines()
{
    TestProgram program;
    for (int number = 1; number <= 3; ++number)
        AddVisit(program, number);
    const qint64 firstLinePage = NextPage(program);
    for (int serial = 1; serial <= 40; ++serial)
        AddFeeLine(program, 1, serial, QString(300, QChar(u'补')));
    DamagePagesFrom(program, firstLinePage);

    // The newest visit, shown first, has no lines: its bill is found through the index alone.
    MessageScript opening;
    OutpatientRecordQueryWindow window;
    ShowWindow(&window);
    QCoreApplication::processEvents();
    VERIFY_MESSAGES(opening);
    QCOMPARE(window.编辑框门诊号->text(), QString("3"));

    // The visit whose lines are damaged: one message, and no blank lines stand for them.
    MessageScript choosing;
    choosing.Expect("数据库读取失败，请检查数据库文件。", MbError, "错误");
    ClickCell(window.高级表格1, 3, 1);
    QTRY_COMPARE(choosing.shown.size(), 1);
    QCoreApplication::processEvents();
    VERIFY_MESSAGES(choosing);
    QCOMPARE(window.编辑框门诊号->text(), QString("1"));
    QCOMPARE(window.高级表格2->RowCount(), 2);
}

void ReadFailuresTest::windowOpenedDuringLock_data()
{
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("messages");
    // Longer than one wait, over while the user reads the message: the window reads again.
    QTest::newRow("lock of one and a half waits") << TestBusyWaitMs * 3 / 2 << 1;
    // Outlasting both waits: the window does not stand there empty.
    QTest::newRow("lock that outlasts both waits") << 30000 << 2;
}

void ReadFailuresTest::windowOpenedDuringLock()
{
    QFETCH(int, holdMs);
    QFETCH(int, messages);
    TestProgram program;
    program.LogInAs("admin", "管理员");
    AddVisit(program, 7);
    LockHolder lock(program.DatabasePath(), "begin exclusive", holdMs);
    MessageScript script;
    // The file is busy, not damaged.
    for (int i = 0; i < messages; ++i)
        script.Expect("数据库正被其他程序占用，请稍后重试。", MbError, "错误");
    NewPatientReceptionWindow window;
    VERIFY_MESSAGES(script);
    if (messages == 1) {
        ShowWindow(&window);
        QCOMPARE(window.透明标签门诊号->text(), QString("8"));
        return;
    }
    lock.Release();
    QCOMPARE(window.exec(), int(QDialog::Rejected));
    QCOMPARE(script.shown.size(), 2);
}

void ReadFailuresTest::mainWindowReadsAgainAfterLogin()
{
    TestProgram program;
    program.Exec("update 机构名称 set 机构名称 = '阳光口腔', 电话 = '0551-1234567' where id = 1");
    LockHolder lock(program.DatabasePath(), "begin exclusive", 30000);
    MessageScript script;
    script.Expect("数据库正被其他程序占用，请稍后重试。", MbError, "错误");
    MainWindow window;
    VERIFY_MESSAGES(script);
    QCOMPARE(window.透明机构名称->text(), QString("业务管理系统"));

    // Somebody could log in, so the lock is over: the clinic's name and phone are read again.
    lock.Release();
    program.LogInAs("admin", "管理员");
    emit Events().LoginChanged();
    QCOMPARE(window.透明机构名称->text(), QString("阳光口腔业务管理系统"));
    QCOMPARE(window.透明联系电话->text(), QString("联系电话：0551-1234567  "));
}

void ReadFailuresTest::overLongSearchIsNoDamage()
{
    // The longest name a box takes, pasted: its search pattern is more than SQLite matches.
    TestProgram program;
    program.LogInAs("admin", "管理员");
    AddVisit(program, 1);
    OutpatientRecordQueryWindow window;
    ShowWindow(&window);
    window.日期框1->setDate(QDate(2014, 1, 1));
    QApplication::clipboard()->setText(QString(window.编辑框姓名->maxLength(), QChar(u'张')));
    window.编辑框姓名->setFocus();
    QTest::keyClick(window.编辑框姓名, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(window.编辑框姓名->text().size(), 32767);

    MessageScript messages;
    messages.Expect("查询条件过长，无法查询。", MbExclamation, "温馨提示！");
    ClickButton(window.按钮1);
    QTRY_COMPARE(messages.shown.size(), 1);
    QCoreApplication::processEvents();
    VERIFY_MESSAGES(messages);
    QCOMPARE(window.高级表格1->RowCount(), 1);

    // A name of ordinary length searches as before.
    ReplaceText(window.编辑框姓名, "病人1");
    ClickButton(window.按钮1);
    QCOMPARE(window.高级表格1->RowCount(), 2);
}

QTEST_MAIN(ReadFailuresTest)
#include "tst_read_failures.moc"
