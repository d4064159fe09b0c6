// A list whose rows cannot be read from a damaged database file shows one clear message
// instead of an empty list or blank rows.
#include <QtTest>

#include <QFileInfo>
#include <memory>

#include "RecordsFixture.h"
#include "records/BusinessSummaryWindow.h"
#include "records/OutpatientRecordQueryWindow.h"

class ListReadFailureTest : public QObject {
    Q_OBJECT
private slots:
    void damagedVisitPages_data();
    void damagedVisitPages();
};

void ListReadFailureTest::damagedVisitPages_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("damaged");
    for (const QString window : {"OutpatientRecordQueryWindow", "BusinessSummaryWindow"}) {
        QTest::newRow(qPrintable(window + ", sound file")) << window << false;
        QTest::newRow(qPrintable(window + ", damaged visit pages")) << window << true;
    }
}

void ListReadFailureTest::damagedVisitPages()
{
    QFETCH(QString, window);
    QFETCH(bool, damaged);
    TestProgram program;
    program.LogInAs("admin", "管理员");
    // Enough visits with long notes that the pages they add to the file are the visit
    // table's own; damaging those leaves the rest of the file readable.
    constexpr qint64 pageSize = 4096;
    const qint64 firstVisitPage = QFileInfo(program.DatabasePath()).size() / pageSize + 1;
    const QString note(300, QChar(u'龋'));
    for (int number = 1; number <= 60; ++number)
        AddVisit(program, number, {{"病历记录", note}, {"治疗措施", note}});
    program.Db().Close();
    const qint64 lastPage = QFileInfo(program.DatabasePath()).size() / pageSize;
    QVERIFY(lastPage - firstVisitPage > 4);
    if (damaged)
        for (qint64 page = firstVisitPage; page <= lastPage; ++page)
            QVERIFY(DamageDatabasePage(program.DatabasePath(), page));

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

QTEST_MAIN(ListReadFailureTest)
#include "tst_list_read_failure.moc"
