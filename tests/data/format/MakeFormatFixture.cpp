// Makes the format fixture of the SQLCipher release this program links: a new database written by
// CreateDatabase with the shipped key and passwords, and one patient with one visit and its bill
// lines written as the reception windows write them. Usage: make_format_fixture FOLDER; writes
// FOLDER/sqlcipher<major version>.mdb (windows-sqlcipher<major version>.mdb when built for
// Windows) and never overwrites.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <cstdio>

#include "FormatFixture.h"
#include "db/engine/Connection.h"
#include "db/engine/RecordSet.h"
#include "db/models/ReceptionDraft.h"
#include "db/stores/VisitStore.h"

namespace {

QString CipherVersion(Connection& db)
{
    sqlite3_stmt* statement = nullptr;
    QString version;
    if (sqlite3_prepare_v2(db.Handle(), "PRAGMA cipher_version", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        version = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return version;
}

// The patient is saved through a record set first so that its 患者ID can be read back into the
// visit. Any failed step returns false and leaves the file unfinished.
bool WritePatientAndVisit(Connection& db)
{
    using namespace FormatFixture;
    RecordSet rows(db);
    if (!rows.Run("select * from 患者资料") || !rows.AddRow() || !rows.Write("姓名", PatientName)
        || !rows.Write("修改时间", "2024-05-06 09:30:00") || !rows.Write("性别", "女") || !rows.Write("年龄", "34")
        || !rows.Write("电话", "13800000000") || !rows.Write("简码", "WF") || !rows.Save())
        return false;
    ReceptionDraft visit(ReceptionKind::NewPatient);
    visit.number = QString::number(VisitNumber);
    visit.patient = {rows.Read("患者ID"), PatientName, "女", "34", "13800000000", "", ""};
    visit.visitDate = "2024-05-06";
    visit.savedOn = "2024-05-06";
    visit.doctor = "李医生";
    visit.clinical.tooth = "11";
    visit.clinical.diagnosis = "牙髓炎";
    visit.feeBill.Add({"", "洁治", "全口", "次", "100", "20", "2"});
    visit.feeBill.Add({"", "拔牙", "", "颗", "80.5", "10", "1"});
    visit.labBill.Add({"11", "烤瓷冠", "华美义齿", "颗", "800", "300", "1"});
    // Prices times quantities, 100 × 2 + 80.5 × 1 + 800 × 1 = 1080.5, equal paid 700 plus arrears
    // 380.5.
    visit.totalsWorkedOut = true;
    visit.paid = "700";
    visit.arrears = "380.5";
    return VisitStore(db).WriteVisit(visit);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_format_fixture FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The database is made under a neutral name and renamed only once the linked SQLCipher version
    // is known, because that version decides the final name.
    const QString made = folder.filePath("new.mdb");
    Connection db;
    if (!CreateDatabase(made, FormatFixture::Key, FormatFixture::Passwords) || !db.Open(made, FormatFixture::Key)
        || !WritePatientAndVisit(db)) {
        std::fprintf(stderr, "make_format_fixture: the database could not be made\n");
        return 1;
    }
    const QString version = CipherVersion(db);
    db.Close();
#ifdef Q_OS_WIN
    const QString system = "windows-";
#else
    const QString system;
#endif
    // Only the major version is kept: a version text of 4.5.6 gives sqlcipher4.mdb, or
    // windows-sqlcipher4.mdb on Windows.
    const QString path = folder.filePath(system + "sqlcipher" + version.section('.', 0, 0) + ".mdb");
    // An existing fixture is never overwritten; on any failure new.mdb stays in the folder.
    if (version.isEmpty() || QFile::exists(path) || !QFile::rename(made, path)) {
        std::fprintf(stderr, "make_format_fixture: cannot name the file for SQLCipher %s\n", qPrintable(version));
        return 1;
    }
    std::printf("%s (SQLCipher %s)\n", qPrintable(path), qPrintable(version));
    return 0;
}
