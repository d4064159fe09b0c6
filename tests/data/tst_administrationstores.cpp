// The catalogue, user and clinic stores on a real encrypted file: typed texts (a quote, SQL,
// a NUL, a long text) are stored and found exactly as typed, a change of a row gone meanwhile
// fails and adds nothing, the clinic's name is written whole or not at all, and the permission
// password is kept as a hash in its first row.
#include <QtTest>

#include "ClinicFile.h"
#include "DatabaseLogCapture.h"
#include "db/engine/BoundQuery.h"
#include "db/stores/CatalogueStore.h"
#include "db/stores/ClinicStore.h"
#include "db/stores/UserStore.h"

namespace {

// A text with a NUL in the middle: only what precedes it must not match.
const QString WithNul = QStringLiteral("华美") + QChar(0) + QStringLiteral("义齿");

}  // namespace

class AdministrationStoresTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetPasswordHashLimits(SmallestPasswordHashLimits()); }
    void typedTextsKeptAndFoundExactly_data();
    void typedTextsKeptAndFoundExactly();
    void listsInOrderAdded();
    void itemsWrittenWholeAndChanged();
    void changesOfRowsGoneFail();
    void deletesTakeOnlyTheirRow();
    void failedLookupIsNone();
    void accounts();
    void institutionWrittenWholeOrNotAtAll();
    void permissionPasswordKeptInFirstRow();
};

void AdministrationStoresTest::typedTextsKeptAndFoundExactly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("other");   // a name that must not be found for it
    QTest::newRow("quote") << "王's 义齿" << "王";
    QTest::newRow("statement") << "x' or '1'='1" << "x";
    QTest::newRow("drop") << "a'); drop table 病种; --" << "a";
    QTest::newRow("nul") << WithNul << "华美";
    QTest::newRow("long") << QString(100000, QChar(u'齿')) << QString(99999, QChar(u'齿'));
    QTest::newRow("case") << "Dental" << "dental";
}

void AdministrationStoresTest::typedTextsKeptAndFoundExactly()
{
    QFETCH(QString, name);
    QFETCH(QString, other);
    ClinicFile c;
    CatalogueStore store(c.db);
    QCOMPARE(store.HasLab(name), std::optional<bool>(false));
    QVERIFY(store.AddLab(name));
    QVERIFY(store.AddDiagnosis(name, QStringLiteral("ZD")));
    QCOMPARE(store.HasLab(name), std::optional<bool>(true));
    QCOMPARE(store.HasDiagnosis(name), std::optional<bool>(true));
    QCOMPARE(store.HasLab(other), std::optional<bool>(false));
    QCOMPARE(store.HasDiagnosis(other), std::optional<bool>(false));
    // Stored whole: the same length and the same bytes.
    QCOMPARE(c.Value("select length(cast(厂家全称 as blob)) from 外加工厂家"),
             QString::number(name.toUtf8().size()));
    QCOMPARE(c.Value("select count(*) from 病种"), QString("1"));

    QVERIFY(store.AddAddress(name, other));
    QVERIFY(store.ChangeAddress(c.Value("select 村代码 from 住址").toLongLong(), other, name));
    QCOMPARE(store.RenameLab(c.Value("select 单位代码 from 外加工厂家").toLongLong(), other), true);
    QCOMPARE(store.HasLab(name), std::optional<bool>(false));
    QCOMPARE(store.HasLab(other), std::optional<bool>(true));
    QCOMPARE(c.Value("select length(cast(简码 as blob)) from 住址"), QString::number(name.toUtf8().size()));

    UserStore users(c.db);
    QVERIFY(users.AddDoctor(name, QStringLiteral("pw")));
    QCOMPARE(users.HasAccount(name, QStringLiteral("pw")), std::optional<bool>(true));
    QCOMPARE(users.HasAccount(other, QStringLiteral("pw")), std::optional<bool>(false));
    QCOMPARE(c.Value("select count(*) from admin"), QString("2"));
}

void AdministrationStoresTest::listsInOrderAdded()
{
    ClinicFile c;
    CatalogueStore store(c.db);
    for (const QString name : {"乙", "甲", "丙"}) {
        QVERIFY(store.AddLab(name));
        QVERIFY(store.AddTreatment(name));
        QVERIFY(store.AddDiagnosis(name, name));
        QVERIFY(store.AddAddress(name, name));
    }
    using List = bool (*)(RecordSet&);
    for (const auto& [list, column] : {std::pair<List, QString>{&CatalogueStore::ListLabs, "厂家全称"},
                                       {&CatalogueStore::ListTreatments, "治疗措施"},
                                       {&CatalogueStore::ListDiagnoses, "名称"},
                                       {&CatalogueStore::ListAddresses, "村名"}}) {
        RecordSet rows(c.db);
        QVERIFY(list(rows));
        QCOMPARE(ReadColumn(rows, column), (QStringList{"乙", "甲", "丙"}));
    }
    QCOMPARE(store.LabNames(), std::optional<QStringList>({"乙", "甲", "丙"}));
    UserStore users(c.db);
    for (const QString name : {"乙", "甲", "丙"})
        QVERIFY(users.AddDoctor(name, name));
    QCOMPARE(users.UserNames(), std::optional<QStringList>({"admin", "乙", "甲", "丙"}));
    // A treatment carries the time it was added.
    QVERIFY(!c.Value("select 添加时间 from 治疗措施").isEmpty());
}

void AdministrationStoresTest::itemsWrittenWholeAndChanged()
{
    ClinicFile c;
    CatalogueStore store(c.db);
    QVERIFY(store.AddLabItem({"烤瓷冠", "800", "颗", "300.5", "KCG", "华美义齿"}));
    QVERIFY(store.AddFeeItem({"洁治", "全口", "JZ", "100", "20", "次"}));
    const qint64 labItem = c.Value("select 项目编号 from 外加工项目").toLongLong();
    const qint64 feeItem = c.Value("select 项目代码 from 诊疗项目").toLongLong();
    QCOMPARE(c.Value("select 加工内容 || '|' || 售价 || '|' || 单位 || '|' || 成本价 || '|' || 拼音简码 || '|' "
                     "|| 厂家 from 外加工项目"),
             QString("烤瓷冠|800|颗|300.5|KCG|华美义齿"));
    QCOMPARE(c.Value("select 项目名称 || '|' || 备注 || '|' || 项目简码 || '|' || 收费标准 || '|' || 成本价 || '|' "
                     "|| 计费单位 from 诊疗项目"),
             QString("洁治|全口|JZ|100|20|次"));

    QVERIFY(store.ChangeLabItem(labItem, {"全瓷冠", "1200", "颗", "500", "QCG", "O'Neil"}));
    QVERIFY(store.ChangeFeeItem(feeItem, {"拔牙", "", "BY", "80.5", "10", "颗"}));
    RecordSet rows(c.db);
    QVERIFY(CatalogueStore::FindLabItem(rows, labItem));
    QCOMPARE(rows.Read("加工内容") + "|" + rows.Read("厂家") + "|" + rows.Read("售价"), QString("全瓷冠|O'Neil|1200"));
    QVERIFY(CatalogueStore::FindFeeItem(rows, feeItem));
    QCOMPARE(rows.Read("项目名称") + "|" + rows.Read("收费标准"), QString("拔牙|80.5"));
    QCOMPARE(c.Value("select count(*) from 外加工项目") + c.Value("select count(*) from 诊疗项目"), QString("11"));
}

void AdministrationStoresTest::changesOfRowsGoneFail()
{
    ClinicFile c;
    CatalogueStore store(c.db);
    QVERIFY(!store.RenameLab(7, "华美"));
    QVERIFY(!store.ChangeLabItem(7, {"a", "1", "颗", "1", "A", "华美"}));
    QVERIFY(!store.ChangeFeeItem(7, {"a", "", "A", "1", "1", "次"}));
    QVERIFY(!store.ChangeAddress(7, "东村", "DC"));
    QVERIFY(!UserStore(c.db).ChangeAccount(7, "王医生", "pw"));
    RecordSet rows(c.db);
    QVERIFY(!CatalogueStore::FindLabItem(rows, 7));
    QVERIFY(!CatalogueStore::FindFeeItem(rows, 7));
    QCOMPARE(c.Value("select (select count(*) from 外加工厂家) + (select count(*) from 外加工项目)"
                     " + (select count(*) from 诊疗项目) + (select count(*) from 住址) + (select count(*) from admin)"),
             QString("1"));
}

void AdministrationStoresTest::deletesTakeOnlyTheirRow()
{
    ClinicFile c;
    CatalogueStore store(c.db);
    for (const QString name : {"甲", "乙"}) {
        QVERIFY(store.AddLab(name));
        QVERIFY(store.AddLabItem({name, "1", "颗", "1", "A", name}));
        QVERIFY(store.AddFeeItem({name, "", "A", "1", "1", "次"}));
        QVERIFY(store.AddDiagnosis(name, "A"));
        QVERIFY(store.AddTreatment(name));
        QVERIFY(store.AddAddress(name, "A"));
    }
    const auto firstKey = [&c](const QString& key, const QString& table) {
        return c.Value("select " + key + " from " + table + " where rowid = (select min(rowid) from " + table + ")")
            .toLongLong();
    };
    QVERIFY(store.DeleteLab(firstKey("单位代码", "外加工厂家")));
    QVERIFY(store.DeleteLabItem(firstKey("项目编号", "外加工项目")));
    QVERIFY(store.DeleteFeeItem(firstKey("项目代码", "诊疗项目")));
    QVERIFY(store.DeleteDiagnosis(firstKey("代码", "病种")));
    QVERIFY(store.DeleteTreatment(firstKey("ID", "治疗措施")));
    QVERIFY(store.DeleteAddress(firstKey("村代码", "住址")));
    QCOMPARE(c.Column("select 厂家全称 from 外加工厂家 union all select 加工内容 from 外加工项目"
                      " union all select 名称 from 病种 union all select 治疗措施 from 治疗措施"
                      " union all select 村名 from 住址"),
             (QStringList{"乙", "乙", "乙", "乙", "乙"}));
    QCOMPARE(c.Value("select group_concat(项目名称) from 诊疗项目 where 项目名称 in ('甲', '乙')"), QString("乙"));
}

void AdministrationStoresTest::failedLookupIsNone()
{
    ClinicFile c;
    QVERIFY(c.Exec("drop table 外加工厂家"));
    QVERIFY(c.Exec("drop table admin"));
    DatabaseLogCapture log;
    QCOMPARE(CatalogueStore(c.db).HasLab("华美义齿"), std::nullopt);
    QCOMPARE(UserStore(c.db).HasAccount("王医生", "1"), std::nullopt);
    QVERIFY(!UserStore(c.db).FindAccount("王医生"));
    QCOMPARE(ReadRows(c.db, "select 1 from 病种 where 名称 = ?", {"a", "b"}), std::nullopt);
    QCOMPARE(CatalogueStore(c.db).LabNames(), std::nullopt);
    QCOMPARE(UserStore(c.db).UserNames(), std::nullopt);
    QVERIFY(c.Exec("drop table 机构名称"));
    QVERIFY(c.Exec("drop table 查看密码"));
    QVERIFY(!ClinicStore(c.db).ReadInstitution());
    QCOMPARE(ClinicStore(c.db).PermissionPasswordHash(), std::nullopt);
    QVERIFY(!ClinicStore(c.db).SavePermissionPassword("456"));
    // Each failure is logged, and the typed texts, bound as values, are not in the log.
    QCOMPARE(log.lines.size(), 9);
    QVERIFY(!log.lines.join('\n').contains("华美义齿") && !log.lines.join('\n').contains("王医生"));
}

void AdministrationStoresTest::accounts()
{
    ClinicFile c;
    UserStore users(c.db);
    QVERIFY(users.AddDoctor("王医生", "secret"));
    QVERIFY(users.AddDoctor("王医生", "other"));
    QCOMPARE(users.HasAccount("王医生", "other"), std::optional<bool>(true));
    QCOMPARE(users.HasAccount("王医生", "wrong"), std::optional<bool>(false));
    // Only the hash is kept, and a new account is a doctor's.
    QCOMPARE(c.Column("select '' || 级别 from admin where 用户名 = '王医生'"), (QStringList{"医生", "医生"}));
    QCOMPARE(c.Value("select count(*) from admin where 密码 in ('secret', 'other')"), QString("0"));

    // A login takes the first account of its name; a name of no account finds nothing.
    std::optional<Account> account = users.FindAccount("王医生");
    QVERIFY(account && VerifyPassword("secret", account->hash));
    QCOMPARE(account->level, QString("医生"));
    account = users.FindAccount("admin");
    QVERIFY(account && VerifyPassword("1", account->hash));
    QCOMPARE(account->level, QString("管理员"));
    account = users.FindAccount("admin' or '1'='1");
    QVERIFY(account && account->hash.isEmpty() && account->level.isEmpty());

    const qint64 key = c.Value("select min(编号) from admin where 用户名 = '王医生'").toLongLong();
    QVERIFY(users.ChangeAccount(key, "李医生", "new"));
    QCOMPARE(users.HasAccount("李医生", "new"), std::optional<bool>(true));
    QCOMPARE(users.HasAccount("王医生", "secret"), std::optional<bool>(false));
    RecordSet rows(c.db);
    QVERIFY(UserStore::FindUser(rows, key));
    QCOMPARE(rows.Read("用户名") + "|" + rows.Read("级别"), QString("李医生|医生"));

    QVERIFY(users.DeleteUser(key));
    QVERIFY(UserStore::ListUsers(rows));
    QCOMPARE(ReadColumn(rows, QStringLiteral("用户名")), (QStringList{"admin", "王医生"}));
    QCOMPARE(users.UserNames(), std::optional<QStringList>({"admin", "王医生"}));
    QVERIFY(c.Exec("delete from admin"));
    QCOMPARE(users.UserNames(), std::optional<QStringList>(QStringList()));
}

void AdministrationStoresTest::institutionWrittenWholeOrNotAtAll()
{
    ClinicFile c;
    ClinicStore clinic(c.db);
    const QString name = QStringLiteral("康's 口腔\"; drop table admin; --");
    QVERIFY(clinic.SaveInstitutionName(name));
    QVERIFY(clinic.SaveInstitutionPhone(WithNul));
    QCOMPARE(c.Value("select '' || 机构名称 from 机构名称"), name);
    QCOMPARE(c.Value("select length(cast(电话 as blob)) from 机构名称"), QString::number(WithNul.toUtf8().size()));
    std::optional<InstitutionInfo> info = clinic.ReadInstitution();
    QVERIFY(info);
    QCOMPARE(info->name, name);
    QCOMPARE(info->phone, WithNul);

    // Every row of id 1 takes the name, or none when one of them refuses it.
    QVERIFY(c.Exec("insert into 机构名称 (id, 机构名称) values (1, '旧'), (2, '别')"));
    QVERIFY(clinic.SaveInstitutionName("新"));
    QCOMPARE(c.Column("select id || '|' || 机构名称 from 机构名称"), (QStringList{"1|新", "1|新", "2|别"}));
    QVERIFY(c.Exec("create trigger refuse before update on 机构名称 when old.rowid > 1"
                   " begin select raise(abort, 'x'); end"));
    QVERIFY(!clinic.SaveInstitutionName("再改"));
    QCOMPARE(c.Column("select '' || 机构名称 from 机构名称"), (QStringList{"新", "新", "别"}));

    // Without the row nothing is written, and that is told.
    QVERIFY(c.Exec("drop trigger refuse"));
    QVERIFY(c.Exec("delete from 机构名称 where id = 1"));
    QVERIFY(!clinic.SaveInstitutionPhone("123"));
    QCOMPARE(c.Column("select ifnull(电话, '') from 机构名称"), (QStringList{""}));

    // The main window shows the first row, whatever its id; without any row, nothing.
    info = clinic.ReadInstitution();
    QVERIFY(info);
    QCOMPARE(info->name + "|" + info->phone, QString("别|"));
    QVERIFY(c.Exec("delete from 机构名称"));
    info = clinic.ReadInstitution();
    QVERIFY(info);
    QCOMPARE(info->name + "|" + info->phone, QString("|"));
}

void AdministrationStoresTest::permissionPasswordKeptInFirstRow()
{
    ClinicFile c;
    ClinicStore clinic(c.db);
    std::optional<QString> hash = clinic.PermissionPasswordHash();
    QVERIFY(hash && VerifyPassword("123", *hash));

    // Only the first row changes, and it holds a hash of the new password, not the password.
    QVERIFY(c.Exec("insert into 查看密码 (密码) values ('second')"));
    const QString typed = QStringLiteral("新's 密码\"; drop table 查看密码; --");
    QVERIFY(clinic.SavePermissionPassword(typed));
    QCOMPARE(c.Value("select count(*) from 查看密码"), QString("2"));
    QCOMPARE(c.Value("select 密码 from 查看密码 where rowid = (select max(rowid) from 查看密码)"), QString("second"));
    hash = clinic.PermissionPasswordHash();
    QVERIFY(hash && *hash != typed && IsPasswordHash(*hash));
    QVERIFY(VerifyPassword(typed, *hash));
    QVERIFY(!VerifyPassword("123", *hash));

    // A refused hash writes nothing.
    const PasswordHashLimits previous = SetPasswordHashLimits(RefusedPasswordHashLimits());
    QVERIFY(!clinic.SavePermissionPassword("456"));
    SetPasswordHashLimits(previous);
    QCOMPARE(clinic.PermissionPasswordHash(), hash);

    // Without a row there is nothing to change and no hash to find: no password matches "".
    QVERIFY(c.Exec("delete from 查看密码"));
    QVERIFY(!clinic.SavePermissionPassword("456"));
    QCOMPARE(c.Value("select count(*) from 查看密码"), QString("0"));
    QCOMPARE(clinic.PermissionPasswordHash(), std::optional<QString>(QString()));
}

QTEST_GUILESS_MAIN(AdministrationStoresTest)
#include "tst_administrationstores.moc"
