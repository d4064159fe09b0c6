// The clinic's file format, the same with every SQLCipher release the program is built with:
// SQLCipher 3's settings with 4096-byte pages. A file made by each release (kept in format/, see
// make-fixture.sh there) opens with the program's key, logs in, lists and takes new rows here,
// whichever release this test links; and a new file is checked byte for byte without SQLCipher.
#include <QtTest>

#include <QTemporaryDir>

#include <openssl/evp.h>

#include "db/engine/Connection.h"
#include "db/engine/Database.h"
#include "db/engine/PasswordHashLimits.h"
#include "db/models/RecordListModel.h"
#include "db/engine/RecordSet.h"
#include "db/stores/VisitStore.h"
#include "format/FormatFixture.h"

namespace {

// SQLCipher 3's settings: the key is PBKDF2-HMAC-SHA1 of the password over the 16-byte salt that
// opens the file, 64000 rounds; each page is AES-256-CBC and ends in 48 reserved bytes (IV 16,
// HMAC-SHA1 20, rounded up to whole cipher blocks) that begin with the page's IV.
constexpr int PageBytes = 4096;
constexpr int SaltBytes = 16;
constexpr int ReservedBytes = 48;

// Bytes 16 to 23 of the SQLite header of the file's first page, decrypted with the settings above
// and OpenSSL alone; empty when the file is shorter than a page.
QByteArray PageOneHeader(const QString& path, const QString& password)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray page = file.read(PageBytes);
    if (page.size() != PageBytes)
        return {};
    const QByteArray passwordBytes = password.toUtf8();
    unsigned char key[32];
    PKCS5_PBKDF2_HMAC_SHA1(passwordBytes.constData(), int(passwordBytes.size()),
                           reinterpret_cast<const unsigned char*>(page.constData()), SaltBytes, 64000,
                           sizeof key, key);
    const auto* iv = reinterpret_cast<const unsigned char*>(page.constData() + PageBytes - ReservedBytes);
    const auto* encrypted = reinterpret_cast<const unsigned char*>(page.constData() + SaltBytes);
    QByteArray plain(PageBytes - SaltBytes - ReservedBytes, '\0');
    EVP_CIPHER_CTX* cipher = EVP_CIPHER_CTX_new();
    int written = 0;
    const bool done = EVP_DecryptInit_ex(cipher, EVP_aes_256_cbc(), nullptr, key, iv) == 1
        && EVP_CIPHER_CTX_set_padding(cipher, 0) == 1
        && EVP_DecryptUpdate(cipher, reinterpret_cast<unsigned char*>(plain.data()), &written, encrypted,
                             int(plain.size())) == 1;
    EVP_CIPHER_CTX_free(cipher);
    return done && written == plain.size() ? plain.left(8) : QByteArray();
}

// Page size 4096 (big-endian), file format 1 for writing and reading (a rollback journal), 48
// reserved bytes a page, and SQLite's fixed payload fractions 64, 32, 32.
const QByteArray ClinicHeader = QByteArray::fromHex("1000010130402020");

// A copy of a kept fixture to work on; the kept file stays as it is.
QString CopyOfFixture(const QTemporaryDir& dir, const QString& fixture)
{
    const QString source = QFINDTESTDATA("format/" + fixture);
    const QString copy = dir.filePath(QStringLiteral("门诊.mdb"));
    if (source.isEmpty() || !QFile::copy(source, copy)
        || !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner))
        return {};
    return copy;
}

// The rows of a record set's statement, each as its columns' texts joined by "|".
QStringList Rows(RecordSet& rows, const QStringList& columns)
{
    QStringList texts;
    for (int i = rows.RecordCount(); i > 0; --i, rows.MoveNext()) {
        QStringList row;
        for (const QString& column : columns)
            row.append(rows.Read(column));
        texts.append(row.join('|'));
    }
    return texts;
}

QStringList ListRows(const RecordListModel& list)
{
    QStringList texts;
    for (int row = 0; row < list.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < list.columnCount(); ++column)
            cells.append(list.Text(row, column));
        texts.append(cells.join('|'));
    }
    return texts;
}

}  // namespace

class FileFormatTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetPasswordHashLimits(SmallestPasswordHashLimits()); }
    void keptFileOpensReadsAndWrites_data();
    void keptFileOpensReadsAndWrites();
    void newFileHasTheClinicFormat();
};

void FileFormatTest::keptFileOpensReadsAndWrites_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("made with SQLCipher 3.4") << "sqlcipher3.mdb";
    QTest::newRow("made with SQLCipher 4.6") << "sqlcipher4.mdb";
    QTest::newRow("made on Windows with SQLCipher 3.4") << "windows-sqlcipher3.mdb";
}

void FileFormatTest::keptFileOpensReadsAndWrites()
{
    QFETCH(QString, fixture);
    using namespace FormatFixture;
    QTemporaryDir dir;
    const QString path = CopyOfFixture(dir, fixture);
    QVERIFY2(!path.isEmpty(), qPrintable("the kept file cannot be copied: " + fixture));
    QCOMPARE(PageOneHeader(path, Key), ClinicHeader);

    const int derivationsBefore = KeyDerivationsThisRun();
    Connection db;
    QVERIFY(db.Open(path, Key));

    // The shipped administrator and permission password verify.
    RecordSet rows(db);
    QVERIFY(rows.Run("select * from admin where 用户名 = 'admin'"));
    QCOMPARE(rows.RecordCount(), 1);
    QCOMPARE(rows.Read("级别"), QString("管理员"));
    QVERIFY(VerifyPassword(Passwords.Administrator, rows.Read("密码")));
    QVERIFY(!VerifyPassword("2", rows.Read("密码")));
    QVERIFY(rows.Run("select * from 查看密码"));
    QVERIFY(VerifyPassword(Passwords.Permission, rows.Read("密码")));

    // The patient, the visit list and the visit's bills read as stored.
    QVERIFY(rows.Run("select * from 患者资料 where 姓名 like '王%'"));
    QCOMPARE(Rows(rows, {"患者ID", "姓名", "修改时间", "性别", "电话"}),
             QStringList{"1|王芳|2024-05-06 09:30:00|女|13800000000"});
    RecordListModel list(db);
    VisitSearch search;
    search.name = PatientName;
    search.firstDay = QDate(2024, 5, 1);
    search.lastDay = QDate(2024, 5, 31);
    const QList<ListColumn> columns{{"门诊号"},
                                    {"就诊时间", CellForm::Day},
                                    {"姓名"},
                                    {"初步诊断"},
                                    {"实收", CellForm::Money},
                                    {"欠费", CellForm::PositiveMoney},
                                    {"复诊状态"}};
    QVERIFY(VisitStore::SearchVisits(list, search, columns));
    QCOMPARE(ListRows(list), QStringList{"1001|2024-05-06|王芳|牙髓炎|700.00|380.50|未复诊"});
    QVERIFY(rows.Run("select * from 一般诊疗项目门诊登记 where 门诊号 = '1001'"));
    QCOMPARE(Rows(rows, {"序号", "收费项目", "单价", "数量", "合计", "利润", "接诊医生"}),
             (QStringList{"1|洁治|100|2|200|160|李医生", "2|拔牙|80.5|1|80.5|70.5|李医生"}));
    QVERIFY(rows.Run("select * from 外加工项目登记 where 门诊号 = '1001'"));
    QCOMPARE(Rows(rows, {"牙位", "外加工项目名称", "加工厂家", "合计", "订单状态"}),
             QStringList{"11|烤瓷冠|华美义齿|800|已记录"});

    // A revisit written here reads back through another connection, which opens with the key
    // already derived for this file.
    ReceptionDraft revisit(ReceptionKind::Revisit);
    revisit.number = QString::number(VisitNumber + 1);
    revisit.patient.name = PatientName;
    revisit.patient.key = "1";
    revisit.visitDate = "2026-12-15";
    revisit.feeBill.Add({"", "补牙", "", "颗", "150", "30", "1"});
    revisit.revisitOf = VisitNumber;
    QVERIFY(VisitStore(db).WriteVisit(revisit));
    db.Close();
    const int derivationsAfterFirst = KeyDerivationsThisRun();
    QVERIFY(derivationsAfterFirst <= derivationsBefore + 1);
    Connection again;
    QVERIFY(again.Open(path, Key));
    QCOMPARE(KeyDerivationsThisRun(), derivationsAfterFirst);
    RecordSet check(again);
    QVERIFY(check.Run("select * from 病历记录 where 患者ID = '1'"));
    QCOMPARE(Rows(check, {"门诊号", "就诊时间", "复诊状态"}),
             (QStringList{"1001|2024-05-06|已复诊", "1002|2026-12-15|未复诊"}));
    const std::optional<QList<PatientVisit>> visits = VisitStore(again).VisitsOfPatient("1");
    QVERIFY(visits);
    QCOMPARE(visits->size(), 2);
    QCOMPARE(visits->at(0).diagnosis, QString("牙髓炎"));
    QCOMPARE(visits->at(1).visitDate, QString("2026-12-15"));
    QVERIFY(check.Run("select * from 一般诊疗项目门诊登记 where 门诊号 = '1002'"));
    QCOMPARE(Rows(check, {"收费项目", "利润"}), QStringList{"补牙|120"});
    QVERIFY(check.Run("select count(*) from 一般诊疗项目门诊登记"));
    QCOMPARE(check.Read(1), QString("3"));
    again.Close();

    // Written here, the file keeps its format.
    QCOMPARE(PageOneHeader(path, Key), ClinicHeader);
}

void FileFormatTest::newFileHasTheClinicFormat()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("门诊.mdb"));
    QVERIFY(CreateDatabase(path, FormatFixture::Key, FormatFixture::Passwords));
    QCOMPARE(QFileInfo(path).size() % PageBytes, 0);
    QCOMPARE(PageOneHeader(path, FormatFixture::Key), ClinicHeader);
    // Another password reads nothing of it.
    QVERIFY(PageOneHeader(path, "qorvT") != ClinicHeader);
}

QTEST_GUILESS_MAIN(FileFormatTest)
#include "tst_fileformat.moc"
