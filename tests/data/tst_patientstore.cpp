// The patient store on a real encrypted file: the bound searches find exactly the rows that
// the clinic's statements with the typed text quoted into them find, in the same order, and a
// patient is written whole, changed and deleted by its key. A new patient's key is the key of
// the row just added, also while another desk adds namesakes at the same time.
#include <QtTest>

#include <thread>

#include "ClinicFile.h"
#include "db/stores/PatientStore.h"
#include "db/models/RecordListModel.h"
#include "text/TextRoutines.h"

namespace {

QStringList Keys(const QList<PatientData>& patients)
{
    QStringList keys;
    for (const PatientData& patient : patients)
        keys.append(patient.key);
    return keys;
}

// Namesakes, a patient without initials, Latin letters, quotes and the characters LIKE reads.
void AddFixture(ClinicFile& c)
{
    const QStringList rows{
        "'张三', 'ZS'", "'张三丰', 'ZSF'", "'张三', null", "null, 'WM'", "'O''Neil', 'ON'",
        "'百分之%五', 'BFZW'", "'下_划', 'XH'", "'张三', 'zs'", "'x'' or ''1''=''1', 'X'"};
    for (const QString& row : rows)
        if (!c.Exec("insert into 患者资料 (姓名, 简码) values (" + row + ")"))
            qFatal("the fixture could not be written");
}

}  // namespace

class PatientStoreTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetPasswordHashLimits(SmallestPasswordHashLimits()); }
    void boundSearchesMatchQuotedStatements_data();
    void boundSearchesMatchQuotedStatements();
    void patientWrittenWholeChangedAndDeleted();
    void changeOfPatientGoneFails();
    void failedChangeLeavesThePatient_data();
    void failedChangeLeavesThePatient();
    void namesakesAddedAtTheSameTime();
};

void PatientStoreTest::boundSearchesMatchQuotedStatements_data()
{
    QTest::addColumn<QString>("text");
    for (const char* text : {"张三", "zs", "ZS", "", "张 丰", "三 zs", "O'N", "WM", "%", "_", "下_", "x' or '1'='1",
                             "钱七"})
        QTest::newRow(text) << QString::fromUtf8(text);
}

void PatientStoreTest::boundSearchesMatchQuotedStatements()
{
    QFETCH(QString, text);
    ClinicFile c;
    AddFixture(c);
    PatientStore store(c.db);
    RecordSet rows(c.db);

    // The name lookups: "select * from 患者资料 where 姓名 = <quoted>".
    QVERIFY(rows.Run("select * from 患者资料 where 姓名 = " + QuoteSqlText(text)));
    const QStringList namesakes = ReadColumn(rows, QStringLiteral("患者ID"));
    const std::optional<QList<PatientData>> byName = store.FindByName(text);
    QVERIFY(byName);
    QCOMPARE(Keys(*byName), namesakes);

    // The search: "select * from 患者资料 where 姓名&简码 like <pattern>".
    QVERIFY(rows.Run("select * from 患者资料 where 姓名&简码 like " + LikePattern(text)));
    const QStringList found = ReadColumn(rows, QStringLiteral("患者ID"));
    QCOMPARE(store.AnyFound(text), std::optional<bool>(!found.isEmpty()));
    RecordListModel list(c.db);
    QVERIFY(PatientStore::SearchPatients(list, text, {{QStringLiteral("患者ID")}}));
    list.FinishReading();
    QStringList listed;
    for (int row = 0; row < list.rowCount(); ++row)
        listed.append(list.Text(row, 0));
    QCOMPARE(listed, found);
}

void PatientStoreTest::patientWrittenWholeChangedAndDeleted()
{
    ClinicFile c;
    AddFixture(c);
    PatientStore store(c.db);
    const PatientData added{QString(), "王'五", "男", "30", "东村", "123", "卡1", "WW", "2024-03-10 09:30:15"};
    QString key;
    QVERIFY(store.AddPatient(added, &key));
    QCOMPARE(key, c.Value("select max(患者ID) from 患者资料"));
    const std::optional<QList<PatientData>> found = store.FindByKey(key.toLongLong());
    QVERIFY(found && found->size() == 1);
    const PatientData& read = found->first();
    QCOMPARE(QStringList({read.key, read.name, read.sex, read.age, read.address, read.phone, read.card,
                          read.initials, read.changed}),
             QStringList({key, "王'五", "男", "30", "东村", "123", "卡1", "WW", "2024-03-10 09:30:15"}));

    // A change writes every column of that patient only; the time as the column keeps it.
    PatientData changed = added;
    changed.name = "王六";
    changed.sex = "女";
    changed.changed = "2024-03-11T10:00:00";
    QVERIFY(store.ChangePatient(key.toLongLong(), changed));
    QCOMPARE(c.Value("select 姓名 || '|' || 性别 || '|' || 年龄 || '|' || 修改时间 from 患者资料 where 患者ID = " + key),
             QString("王六|女|30|2024-03-11 10:00:00"));
    QCOMPARE(c.Value("select count(*) from 患者资料 where 姓名 = '张三'"), QString("3"));

    QVERIFY(store.DeletePatient(key.toLongLong()));
    const std::optional<QList<PatientData>> gone = store.FindByKey(key.toLongLong());
    QVERIFY(gone && gone->isEmpty());
    QCOMPARE(c.Value("select count(*) from 患者资料"), QString("9"));
}

void PatientStoreTest::changeOfPatientGoneFails()
{
    ClinicFile c;
    PatientStore store(c.db);
    QVERIFY(!store.ChangePatient(7, {QString(), "张三", "男", "30", "", "", "", "ZS", "2024-03-10 09:30:15"}));
    QCOMPARE(c.Value("select count(*) from 患者资料"), QString("0"));
}

void PatientStoreTest::failedChangeLeavesThePatient_data()
{
    QTest::addColumn<QString>("trigger");   // "" for none
    QTest::addColumn<QString>("changed");   // the time of the change
    QTest::newRow("refused by the database") << "before update on 患者资料" << "2024-03-11 10:00:00";
    QTest::newRow("time of the change that is no time") << "" << "上午十点";
}

// A change that fails part way writes nothing, and leaves the connection without a transaction:
// the next change stands on its own.
void PatientStoreTest::failedChangeLeavesThePatient()
{
    QFETCH(QString, trigger);
    QFETCH(QString, changed);
    ClinicFile c;
    QVERIFY(c.Exec("insert into 患者资料 (患者ID, 姓名, 年龄, 修改时间) values (7, '张三', '30', '2024-03-10 09:30:15')"));
    if (!trigger.isEmpty())
        QVERIFY(c.Exec("create trigger refuse " + trigger + " begin select raise(abort, 'refused'); end"));
    PatientStore store(c.db);
    QVERIFY(!store.ChangePatient(7, {QString(), "张三", "男", "31", "", "", "", "ZS", changed}));
    const QString before = "张三|30|2024-03-10 09:30:15";
    QCOMPARE(c.Value("select 姓名 || '|' || 年龄 || '|' || 修改时间 from 患者资料"), before);

    if (!trigger.isEmpty())
        QVERIFY(c.Exec("drop trigger refuse"));
    QVERIFY(store.ChangePatient(7, {QString(), "张三", "男", "31", "", "", "", "ZS", "2024-03-11 10:00:00"}));
    QCOMPARE(c.Value("select 姓名 || '|' || 年龄 || '|' || 修改时间 from 患者资料"),
             QString("张三|31|2024-03-11 10:00:00"));
}

// Two desks (two connections, each on a thread of its own) add patients of the same name at the
// same time, over and over: each gets the key of the row it added, never its namesake's, though
// the namesake is often the newest of the name by the time the key is known.
void PatientStoreTest::namesakesAddedAtTheSameTime()
{
    ClinicFile c;
    const QString path = c.dir.filePath("门诊.mdb");
    constexpr int each = 40;
    const auto desk = [path](const QString& phone, QStringList* keys) {
        return std::thread([=] {
            Connection db;
            if (!db.Open(path, "key"))
                return;
            PatientStore store(db);
            for (int i = 0; i < each; ++i) {
                QString key;
                if (!store.AddPatient({QString(), "张三", "男", "30", "东村", phone, "", "ZS", "2024-03-10 09:30:15"}, &key))
                    return;
                *keys << key;
            }
        });
    };
    QStringList firstKeys;
    QStringList secondKeys;
    std::thread first = desk("一号台", &firstKeys);
    std::thread second = desk("二号台", &secondKeys);
    first.join();
    second.join();
    QCOMPARE(firstKeys.size(), each);
    QCOMPARE(secondKeys.size(), each);
    for (const QString& key : firstKeys)
        QCOMPARE(c.Value("select 电话 || '' from 患者资料 where 患者ID = " + key), QString("一号台"));
    for (const QString& key : secondKeys)
        QCOMPARE(c.Value("select 电话 || '' from 患者资料 where 患者ID = " + key), QString("二号台"));
    QCOMPARE(c.Value("select count(*) from 患者资料 where 姓名 = '张三'"), QString::number(2 * each));
}

QTEST_GUILESS_MAIN(PatientStoreTest)
#include "tst_patientstore.moc"
