// The catalogue, user and clinic stores on a real encrypted file: typed texts (a quote, SQL,
// a NUL, a long text) are stored and found exactly as typed, the catalogues and accounts are
// read back as typed values, a change of a row gone meanwhile fails and adds nothing, the
// clinic's name is written whole or not at all, and the database file is copied and restored
// whole.
#include <QtTest>

#include <functional>

#include "ClinicFile.h"
#include "DatabaseLogCapture.h"
#include "db/engine/BoundQuery.h"
#include "db/stores/CatalogueStore.h"
#include "db/stores/ClinicStore.h"
#include "db/stores/DatabaseCopies.h"
#include "db/stores/UserStore.h"

namespace {

// A text with a NUL in the middle: only what precedes it must not match.
const QString WithNul = QStringLiteral("华美") + QChar(0) + QStringLiteral("义齿");

// The names of rows read as typed values, in their order; "<none>" for a failed read.
template <class Row>
QStringList Names(const std::optional<QList<Row>>& rows)
{
    // A failed read becomes one marker name, so it never equals a list of real names, and never
    // equals an empty list either.
    if (!rows)
        return {QStringLiteral("<none>")};
    QStringList names;
    for (const Row& row : *rows)
        names.append(row.name);
    return names;
}

// The keys of rows read as typed values, in their order, as texts.
template <class Row>
QStringList Keys(const std::optional<QList<Row>>& rows)
{
    // A failed read gives an empty list here, unlike Names. Each key goes through QString::number,
    // so key 3 becomes "3", which is also what SQL gives for '' || 3 in the reference columns the
    // callers compare with.
    QStringList keys;
    for (const Row& row : rows.value_or(QList<Row>()))
        keys.append(QString::number(row.key));
    return keys;
}

// Whether an account of exactly this name accepts the password.
bool AccountAccepts(UserStore& users, const QString& name, const QString& password)
{
    // This walks every account instead of using FindAccount, which takes only the first account of
    // a name. That way a second account of the same name can be checked too. A failed read counts
    // as no account, so the answer is false.
    for (const UserAccount& account : users.Users().value_or(QList<UserAccount>()))
        if (account.name == name && account.password.Accepts(password))
            return true;
    return false;
}

QByteArray FileContents(const QString& path)
{
    // A file that cannot be opened gives a fixed marker instead of empty bytes, so it never
    // compares equal to an empty file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every byte a reader gives; "<failed>" when it fails, "<empty reader>" when there is none.
QByteArray ReadAll(const DatabaseBytes& bytes)
{
    // The reader is called with a buffer and its size and returns a count. A positive count is
    // appended, zero ends the read, and a negative count marks a failure.
    if (!bytes)
        return "<empty reader>";
    QByteArray all;
    char buffer[3000];
    qint64 n = 0;
    // The loop stops on the first return that is not positive, so n keeps that last value for the
    // check below.
    while ((n = bytes(buffer, sizeof buffer)) > 0)
        all.append(buffer, n);
    // After a full read n is zero and every byte gathered is returned. A negative n throws away
    // what was gathered and returns the failure marker instead.
    return n < 0 ? QByteArray("<failed>") : all;
}

// Flips bytes in the middle of the last page of the file: it still opens, but fails the
// integrity check.
bool DamageLastPage(const QString& path)
{
    // The file must hold at least two such pages, so the damage lands in the last page and the
    // first page is left as it was.
    constexpr qint64 pageSize = 4096;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.size() < 2 * pageSize)
        return false;
    // Example: a file of 16384 bytes is damaged from offset 14336, half a page before its end, so
    // all 32 bytes fall inside the last page.
    const qint64 at = file.size() - pageSize / 2;
    QByteArray bytes = (file.seek(at) ? file.read(32) : QByteArray());
    for (char& byte : bytes)
        byte = char(byte ^ 0x5a);
    // This gives true only if all 32 bytes were read and then written back at the same offset. A
    // failed seek or a short read gives false, and the slot asserts on that.
    return bytes.size() == 32 && file.seek(at) && file.write(bytes) == 32;
}

}  // namespace

// Most slots build their own ClinicFile, and the others use a QTemporaryDir. Either way, no test
// sees rows that another one left behind.
class AdministrationStoresTest : public QObject {
    Q_OBJECT
private slots:
    // This runs once, before the first test. Password hashing is set to its smallest limits, so
    // the many hashes made by adding accounts and changing passwords cost as little as they can.
    void initTestCase() { SetPasswordHashLimits(SmallestPasswordHashLimits()); }
    // Each _data slot fills QtTest's table of rows, and the slot of the same name then runs once
    // for each row.
    void typedTextsKeptAndFoundExactly_data();
    void typedTextsKeptAndFoundExactly();
    void listsInOrderAdded();
    void pickerListsInOrderOfNames();
    void itemsWrittenWholeAndChanged();
    void changesOfRowsGoneFail();
    void deletesTakeOnlyTheirRow();
    void failedLookupIsNone();
    void writesRefusedWhileAnotherDeskWrites();
    void checkedWritesRefusedByTheFile();
    void accounts();
    void storedPasswordChecksTyped_data();
    void storedPasswordChecksTyped();
    void permissionPasswordChanged();
    void permissionPasswordChangeRefused();
    void institutionWrittenWholeOrNotAtAll();
    void newDatabaseShipsItsPasswords();
    void backupReadsSoundFileUnderLock();
    void backupReadRefused_data();
    void backupReadRefused();
    void restoreWritesInPlace();
    void restoreStoppedOrRefused();
    void fileReplacedWhole();
};

void AdministrationStoresTest::typedTextsKeptAndFoundExactly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("other");   // a name that must not be found for it
    // In each row, other is shorter than name or differs only in case. A lookup that matched by
    // prefix, ignored case or cut the text at the NUL would wrongly find a row for it.
    QTest::newRow("quote") << "王's 义齿" << "王";
    QTest::newRow("statement") << "x' or '1'='1" << "x";
    // This name holds a quote and a statement tail, so pasting it into SQL text would change the
    // statement. Bound as a value, it is just a name.
    QTest::newRow("drop") << "a'); drop table 病种; --" << "a";
    QTest::newRow("nul") << WithNul << "华美";
    // This pairs 100000 characters with 99999. A text cut short anywhere would match the other
    // one.
    QTest::newRow("long") << QString(100000, QChar(u'齿')) << QString(99999, QChar(u'齿'));
    // Only the case differs here, so each lookup must compare with case.
    QTest::newRow("case") << "Dental" << "dental";
}

void AdministrationStoresTest::typedTextsKeptAndFoundExactly()
{
    QFETCH(QString, name);
    QFETCH(QString, other);
    // ClinicFile gives a fresh encrypted database in c.db, plus the helpers Value, Column and
    // Exec. These run SQL straight on the file, next to the stores, to read what they wrote.
    ClinicFile c;
    CatalogueStore store(c.db);
    // This builds a lab item whose last field names its lab. Only that field changes across the
    // checks that follow.
    const auto itemOf = [](const QString& lab) { return LabItem{"冠", "1", "颗", "1", "G", lab}; };
    // An item of a lab that is not kept is refused; a lab is found by exactly its name.
    QCOMPARE(store.AddLabItem(itemOf(name)), CheckedWrite::Refused);
    QVERIFY(store.AddLab(name));
    QCOMPARE(store.AddLabItem(itemOf(name)), CheckedWrite::Written);
    // other is a prefix or a case variant of name, so refusing it shows that the lab is matched
    // exactly.
    QCOMPARE(store.AddLabItem(itemOf(other)), CheckedWrite::Refused);
    // One item was written, and the two refused attempts added nothing.
    QCOMPARE(c.Value("select count(*) from 外加工项目"), QString("1"));
    // A diagnosis of exactly this name is refused a second time, and only then.
    QCOMPARE(store.AddDiagnosis(name, QStringLiteral("ZD")), CheckedWrite::Written);
    QCOMPARE(store.AddDiagnosis(name, QStringLiteral("ZD")), CheckedWrite::Refused);
    // Stored whole: the same length and the same bytes, and read back the same.
    QCOMPARE(c.Value("select length(cast(厂家全称 as blob)) from 外加工厂家"),
             QString::number(name.toUtf8().size()));
    // The byte length checked above shows the whole text was stored. For the nul row it is 6 + 1 +
    // 6 = 13 UTF-8 bytes, where a text cut at the NUL would give 6.
    QCOMPARE(c.Value("select count(*) from 病种"), QString("1"));
    QCOMPARE(Names(store.Labs()), QStringList{name});
    QCOMPARE(Names(store.Diagnoses()), QStringList{name});
    // LabNames gives the plain names inside an optional, so a failed read can be told apart from
    // an empty catalogue.
    QCOMPARE(store.LabNames(), std::optional<QStringList>(QStringList{name}));
    // other is accepted as a diagnosis even though it is close to name, because only an exact twin
    // is refused.
    QCOMPARE(store.AddDiagnosis(other, QStringLiteral("ZD")), CheckedWrite::Written);
    QCOMPARE(Names(store.Diagnoses()), (QStringList{name, other}));

    // The address is added with name as its village and other as its initials, then changed to the
    // reverse. The key of its single row is read straight from the table.
    QVERIFY(store.AddAddress(name, other));
    QVERIFY(store.ChangeAddress(c.Value("select 村代码 from 住址").toLongLong(), other, name));
    // After this rename, no lab is called name any more.
    QCOMPARE(store.RenameLab(c.Value("select 单位代码 from 外加工厂家").toLongLong(), other), true);
    QCOMPARE(Names(store.Labs()), QStringList{other});
    const qint64 item = c.Value("select max(项目编号) from 外加工项目").toLongLong();
    // The item is moved to a lab by name, and no lab has that name now, so the change is refused.
    // The next change names the renamed lab and is written.
    QCOMPARE(store.ChangeLabItem(item, itemOf(name)), CheckedWrite::Refused);
    QCOMPARE(store.ChangeLabItem(item, itemOf(other)), CheckedWrite::Written);
    // FindLabItem returns an optional, and the arrow here assumes the item is found.
    QCOMPARE(store.FindLabItem(item)->lab, other);
    // After the change, the address initials hold name with all its bytes, NUL and length
    // included.
    QCOMPARE(c.Value("select length(cast(简码 as blob)) from 住址"), QString::number(name.toUtf8().size()));

    // The file starts with one account, so two rows mean exactly one doctor was added and the
    // second attempt added nothing.
    UserStore users(c.db);
    QCOMPARE(users.AddDoctor(name, QStringLiteral("pw")), CheckedWrite::Written);
    QCOMPARE(users.AddDoctor(name, QStringLiteral("pw")), CheckedWrite::Refused);
    QCOMPARE(c.Value("select count(*) from admin"), QString("2"));
    // FindAccount matches the name exactly, and the result must also accept the password it was
    // given.
    const std::optional<UserAccount> found = users.FindAccount(name);
    QVERIFY(found && found->name == name && found->password.Accepts(QStringLiteral("pw")));
    // A name with no account still gives a value, an empty account. None is kept for a failed
    // read, as failedLookupIsNone shows.
    QCOMPARE(users.FindAccount(other)->name, QString());
}

void AdministrationStoresTest::listsInOrderAdded()
{
    ClinicFile c;
    CatalogueStore store(c.db);
    // These names are added in no sorted order, so a list that sorted itself would come back in a
    // different order.
    for (const QString name : {"乙", "甲", "丙"}) {
        QVERIFY(store.AddLab(name));
        QVERIFY(store.AddTreatment(name));
        // Each diagnosis and address uses its own name as initials, so the first and last entries
        // can be checked by text below.
        QCOMPARE(store.AddDiagnosis(name, name), CheckedWrite::Written);
        QVERIFY(store.AddAddress(name, name));
    }
    const QStringList added{"乙", "甲", "丙"};
    QCOMPARE(Names(store.Labs()), added);
    QCOMPARE(Names(store.Treatments()), added);
    QCOMPARE(Names(store.Diagnoses()), added);
    QCOMPARE(Names(store.Addresses()), added);
    QCOMPARE(store.LabNames(), std::optional<QStringList>(added));
    // Each row with its own key, and the second text of its kind.
    QCOMPARE(Keys(store.Labs()), c.Column("select '' || 单位代码 from 外加工厂家 order by rowid"));
    // '' || turns the integer key into text in SQL, to match Keys. Nothing is deleted here, so
    // ordering by rowid gives the order the rows were added in.
    QCOMPARE(Keys(store.Treatments()), c.Column("select '' || ID from 治疗措施 order by rowid"));
    QCOMPARE(Keys(store.Diagnoses()), c.Column("select '' || 代码 from 病种 order by rowid"));
    QCOMPARE(Keys(store.Addresses()), c.Column("select '' || 村代码 from 住址 order by rowid"));
    // The first diagnosis was added as 乙 with initials 乙, and the last address as 丙 with initials
    // 丙.
    QCOMPARE(store.Diagnoses()->first().initials, QString("乙"));
    QCOMPARE(store.Addresses()->last().initials, QString("丙"));
    // added is the stored time, read back as the text the table holds.
    QCOMPARE(store.Treatments()->first().added, c.Value("select '' || 添加时间 from 治疗措施 order by rowid"));
    // A treatment carries the time it was added.
    QVERIFY(!c.Value("select '' || 添加时间 from 治疗措施").isEmpty());
}

void AdministrationStoresTest::pickerListsInOrderOfNames()
{
    ClinicFile c;
    CatalogueStore store(c.db);
    // Two rows of one name keep the order they were added in: the first carries initials "1".
    for (const auto& [name, initials] : {std::pair<QString, QString>{"b", "1"}, {"a", "1"}, {"b", "2"}, {"C", "1"}}) {
        // A file may hold two diagnoses of one name (an add refuses only a new twin).
        QVERIFY(c.Exec("insert into 病种 (名称, 简码) values ('" + name + "', '" + initials + "')"));
        // The address goes in through the store. The diagnosis and the treatment are inserted as
        // raw rows: the store would refuse a second diagnosis of one name, and AddTreatment sets
        // the time itself.
        QVERIFY(store.AddAddress(name, initials));
        // Each time ends in the initials digit, so day 01 marks the first row of a name and day 02
        // the second.
        QVERIFY(c.Exec("insert into 治疗措施 (治疗措施, 添加时间) values ('" + name + "', '2014-02-0" + initials
                       + " 08:00:00')"));
    }
    // C comes before a, because SQLite's default ordering puts upper case before lower case. The
    // two b rows keep the order they were added in.
    const QStringList byName{"C", "a", "b", "b"};
    QCOMPARE(Names(store.DiagnosesByName()), byName);
    QCOMPARE(Names(store.AddressesByName()), byName);
    QCOMPARE(Names(store.TreatmentsByName()), byName);
    // The two b rows at positions 2 and 3 carry initials 1 and then 2, which shows that ties keep
    // their order of adding.
    QCOMPARE(store.DiagnosesByName()->at(2).initials + store.DiagnosesByName()->at(3).initials, QString("12"));
    QCOMPARE(store.AddressesByName()->at(2).initials + store.AddressesByName()->at(3).initials, QString("12"));
    // The second b treatment carries the day-02 time that was inserted with it.
    QCOMPARE(store.TreatmentsByName()->at(3).added, QString("2014-02-02 08:00:00"));
    // Ties in the reference query are broken by rowid, in the same way the keys must come back.
    QCOMPARE(Keys(store.DiagnosesByName()), c.Column("select '' || 代码 from 病种 order by 名称, rowid"));
}

void AdministrationStoresTest::itemsWrittenWholeAndChanged()
{
    ClinicFile c;
    CatalogueStore store(c.db);
    QVERIFY(store.AddLab("华美义齿"));
    // This lab name has a quote, and a later change moves an item to it.
    QVERIFY(store.AddLab("O'Neil"));
    // A lab item's fields are, in order: name, price, unit, cost, initials and lab.
    QCOMPARE(store.AddLabItem({"烤瓷冠", "800", "颗", "300.5", "KCG", "华美义齿"}), CheckedWrite::Written);
    // A fee item's fields are, in order: name, note, initials, price, cost and unit.
    QVERIFY(store.AddFeeItem({"洁治", "全口", "JZ", "100", "20", "次"}));
    const qint64 labItem = c.Value("select 项目编号 from 外加工项目").toLongLong();
    const qint64 feeItem = c.Value("select 项目代码 from 诊疗项目").toLongLong();
    // The stored columns are joined with | so that one comparison checks every field against its
    // own column.
    QCOMPARE(c.Value("select 加工内容 || '|' || 售价 || '|' || 单位 || '|' || 成本价 || '|' || 拼音简码 || '|' "
                     "|| 厂家 from 外加工项目"),
             QString("烤瓷冠|800|颗|300.5|KCG|华美义齿"));
    QCOMPARE(c.Value("select 项目名称 || '|' || 备注 || '|' || 项目简码 || '|' || 收费标准 || '|' || 成本价 || '|' "
                     "|| 计费单位 from 诊疗项目"),
             QString("洁治|全口|JZ|100|20|次"));

    // Read back as typed, prices as the shortest text of the stored number, with their keys.
    std::optional<LabItem> lab = store.FindLabItem(labItem);
    QVERIFY(lab);
    // 300.5 comes back as 300.5, and 800 comes back with no decimal part.
    QCOMPARE(QStringList({lab->name, lab->price, lab->unit, lab->cost, lab->initials, lab->lab}),
             QStringList({"烤瓷冠", "800", "颗", "300.5", "KCG", "华美义齿"}));
    QCOMPARE(lab->key, labItem);
    std::optional<FeeItem> fee = store.FindFeeItem(feeItem);
    QVERIFY(fee);
    QCOMPARE(QStringList({fee->name, fee->note, fee->initials, fee->price, fee->cost, fee->unit}),
             QStringList({"洁治", "全口", "JZ", "100", "20", "次"}));
    QCOMPARE(fee->key, feeItem);

    // This moves the item to the lab whose name has a quote, and it is written.
    QCOMPARE(store.ChangeLabItem(labItem, {"全瓷冠", "1200", "颗", "500", "QCG", "O'Neil"}), CheckedWrite::Written);
    // An empty note is written and accepted.
    QVERIFY(store.ChangeFeeItem(feeItem, {"拔牙", "", "BY", "80.5", "10", "颗"}));
    lab = store.FindLabItem(labItem);
    QVERIFY(lab);
    QCOMPARE(lab->name + "|" + lab->lab + "|" + lab->price, QString("全瓷冠|O'Neil|1200"));
    fee = store.FindFeeItem(feeItem);
    QVERIFY(fee);
    QCOMPARE(fee->name + "|" + fee->price, QString("拔牙|80.5"));
    // The two counts are joined as text, so 11 means one row in each table. The changes rewrote
    // their rows and added none.
    QCOMPARE(c.Value("select count(*) from 外加工项目") + c.Value("select count(*) from 诊疗项目"), QString("11"));

    // The whole lists hold the same items, in the order added.
    QVERIFY(store.AddFeeItem({"补牙", "", "BY", "60", "5", "颗"}));
    QCOMPARE(Names(store.FeeItems()), (QStringList{"拔牙", "补牙"}));
    // The changed fee item keeps its key, and it stays first in the list.
    QCOMPARE(store.FeeItems()->first().key, feeItem);
    QCOMPARE(store.FeeItems()->last().cost, QString("5"));
    QCOMPARE(Names(store.LabItems()), QStringList{"全瓷冠"});
    QCOMPARE(store.LabItems()->first().cost, QString("500"));
}

void AdministrationStoresTest::changesOfRowsGoneFail()
{
    ClinicFile c;
    CatalogueStore store(c.db);
    // No row has key 7 in this fresh file, so the rename fails.
    QVERIFY(!store.RenameLab(7, "华美"));
    // The lab the item names is kept: only the item is gone.
    QVERIFY(store.AddLab("华美"));
    // The store's check passes because the lab exists, so the failure comes from the write itself:
    // WriteFailed, not Refused.
    QCOMPARE(store.ChangeLabItem(7, {"a", "1", "颗", "1", "A", "华美"}), CheckedWrite::WriteFailed);
    QVERIFY(!store.ChangeFeeItem(7, {"a", "", "A", "1", "1", "次"}));
    QVERIFY(!store.ChangeAddress(7, "东村", "DC"));
    QVERIFY(!UserStore(c.db).ChangeAccount(7, "王医生", "pw"));
    QVERIFY(!store.FindLabItem(7));
    QVERIFY(!store.FindFeeItem(7));
    // User gives none for a missing key, unlike FindAccount, which gives an empty account for a
    // missing name.
    QVERIFY(!UserStore(c.db).User(7));
    // The total of 2 is the lab added here plus the file's single account, so none of the failed
    // changes inserted a row.
    QCOMPARE(c.Value("select (select count(*) from 外加工厂家) + (select count(*) from 外加工项目)"
                     " + (select count(*) from 诊疗项目) + (select count(*) from 住址) + (select count(*) from admin)"),
             QString("2"));
}

void AdministrationStoresTest::deletesTakeOnlyTheirRow()
{
    ClinicFile c;
    CatalogueStore store(c.db);
    for (const QString name : {"甲", "乙"}) {
        QVERIFY(store.AddLab(name));
        QCOMPARE(store.AddLabItem({name, "1", "颗", "1", "A", name}), CheckedWrite::Written);
        QVERIFY(store.AddFeeItem({name, "", "A", "1", "1", "次"}));
        QCOMPARE(store.AddDiagnosis(name, "A"), CheckedWrite::Written);
        QVERIFY(store.AddTreatment(name));
        QVERIFY(store.AddAddress(name, "A"));
    }
    // This returns the key of the row added first, found by its lowest rowid, so each delete below
    // targets a 甲 row.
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
    // Every row left across these five tables is a 乙 row, so each delete took only its own row.
    QCOMPARE(c.Column("select 厂家全称 from 外加工厂家 union all select 加工内容 from 外加工项目"
                      " union all select 名称 from 病种 union all select 治疗措施 from 治疗措施"
                      " union all select 村名 from 住址"),
             (QStringList{"乙", "乙", "乙", "乙", "乙"}));
    // group_concat joins the names that are left with commas, so a lone 乙 means exactly one of the
    // two fee items remains.
    QCOMPARE(c.Value("select group_concat(项目名称) from 诊疗项目 where 项目名称 in ('甲', '乙')"), QString("乙"));
}

void AdministrationStoresTest::failedLookupIsNone()
{
    ClinicFile c;
    // Every table the stores use is dropped, so each call below meets a failing read.
    for (const QString table :
         {"外加工厂家", "外加工项目", "诊疗项目", "病种", "治疗措施", "住址", "admin", "机构名称", "查看密码"})
        QVERIFY(c.Exec("drop table " + table));
    CatalogueStore catalogue(c.db);
    UserStore users(c.db);
    ClinicStore clinic(c.db);
    // Each entry pairs a name for the failure message with a check. The check is true when the
    // call reported a failed read.
    const QList<std::pair<const char*, std::function<bool()>>> reads{
        {"AddLabItem",
         [&] { return catalogue.AddLabItem({"冠", "1", "颗", "1", "G", "华美义齿"}) == CheckedWrite::ReadFailed; }},
        {"AddDiagnosis", [&] { return catalogue.AddDiagnosis("华美义齿", "HM") == CheckedWrite::ReadFailed; }},
        {"AddDoctor", [&] { return users.AddDoctor("王医生", "1") == CheckedWrite::ReadFailed; }},
        {"FindAccount", [&] { return !users.FindAccount("王医生"); }},
        {"Users", [&] { return !users.Users(); }},
        {"UserNames", [&] { return !users.UserNames(); }},
        {"User", [&] { return !users.User(1); }},
        {"Labs", [&] { return !catalogue.Labs(); }},
        {"LabNames", [&] { return !catalogue.LabNames(); }},
        {"LabItems", [&] { return !catalogue.LabItems(); }},
        {"FindLabItem", [&] { return !catalogue.FindLabItem(1); }},
        {"FeeItems", [&] { return !catalogue.FeeItems(); }},
        {"FindFeeItem", [&] { return !catalogue.FindFeeItem(1); }},
        {"Diagnoses", [&] { return !catalogue.Diagnoses(); }},
        {"DiagnosesByName", [&] { return !catalogue.DiagnosesByName(); }},
        {"Treatments", [&] { return !catalogue.Treatments(); }},
        {"TreatmentsByName", [&] { return !catalogue.TreatmentsByName(); }},
        {"Addresses", [&] { return !catalogue.Addresses(); }},
        {"AddressesByName", [&] { return !catalogue.AddressesByName(); }},
        {"FindInstitution", [&] { return !clinic.FindInstitution(); }},
        {"PermissionPassword", [&] { return !clinic.PermissionPassword(); }},
        {"ReadRows", [&] { return !ReadRows(c.db, "select 1 from 病种 where 名称 = ?", {"a", "b"}); }},
    };
    // Log lines are captured from here on, so only these calls' lines are counted.
    DatabaseLogCapture log;
    for (const auto& [name, isNone] : reads) {
        const qsizetype before = log.lines.size();
        QVERIFY2(isNone(), name);
        // Each failure is logged once.
        QVERIFY2(log.lines.size() == before + 1, name);
    }
    // The typed texts, bound as values, are not in the log.
    QVERIFY(!log.lines.join('\n').contains("华美义齿") && !log.lines.join('\n').contains("王医生"));
}

void AdministrationStoresTest::writesRefusedWhileAnotherDeskWrites()
{
    ClinicFile c;
    CatalogueStore catalogue(c.db);
    UserStore users(c.db);
    ClinicStore clinic(c.db);
    QVERIFY(catalogue.AddLab("华美"));
    QCOMPARE(catalogue.AddLabItem({"烤瓷冠", "800", "颗", "300", "KCG", "华美"}), CheckedWrite::Written);
    QVERIFY(catalogue.AddFeeItem({"洁治", "", "JZ", "100", "20", "次"}));
    QVERIFY(catalogue.AddAddress("东村", "DC"));
    // Each max is the key of the single row just added.
    const qint64 lab = c.Value("select max(单位代码) from 外加工厂家").toLongLong();
    const qint64 labItem = c.Value("select max(项目编号) from 外加工项目").toLongLong();
    const qint64 feeItem = c.Value("select max(项目代码) from 诊疗项目").toLongLong();
    const qint64 address = c.Value("select max(村代码) from 住址").toLongLong();
    // This is true only for WriteFailed, so a Refused or ReadFailed result would fail its row.
    const auto failed = [](CheckedWrite write) { return write == CheckedWrite::WriteFailed; };
    // Each returns true when the write failed as a write.
    const QList<std::pair<const char*, std::function<bool()>>> writes{
        {"AddLab", [&] { return !catalogue.AddLab("康美"); }},
        {"RenameLab", [&] { return !catalogue.RenameLab(lab, "康美"); }},
        {"DeleteLab", [&] { return !catalogue.DeleteLab(lab); }},
        {"AddLabItem", [&] { return failed(catalogue.AddLabItem({"全瓷冠", "1200", "颗", "500", "QCG", "华美"})); }},
        {"ChangeLabItem",
         [&] { return failed(catalogue.ChangeLabItem(labItem, {"全瓷冠", "1200", "颗", "500", "QCG", "华美"})); }},
        {"AddFeeItem", [&] { return !catalogue.AddFeeItem({"拔牙", "", "BY", "80", "10", "颗"}); }},
        {"ChangeFeeItem", [&] { return !catalogue.ChangeFeeItem(feeItem, {"拔牙", "", "BY", "80", "10", "颗"}); }},
        {"AddDiagnosis", [&] { return failed(catalogue.AddDiagnosis("龋齿", "QC")); }},
        {"AddTreatment", [&] { return !catalogue.AddTreatment("根管治疗"); }},
        {"ChangeAddress", [&] { return !catalogue.ChangeAddress(address, "西村", "XC"); }},
        {"AddDoctor", [&] { return failed(users.AddDoctor("王医生", "pw")); }},
        {"ChangeAccount", [&] { return !users.ChangeAccount(1, "管理员", "pw"); }},
        {"SaveInstitutionName", [&] { return !clinic.SaveInstitutionName("康美口腔"); }},
        {"ChangePermissionPassword", [&] { return !clinic.ChangePermissionPassword("456"); }},
    };
    const QString file = c.dir.filePath("门诊.mdb");
    // These are the file's bytes before the writes, so the end can show that nothing reached the
    // file.
    const QByteArray before = FileContents(file);
    // Another desk holds the write lock longer than the wait: each write fails, logged.
    QVERIFY(c.Exec("begin immediate"));
    DatabaseLogCapture log;
    for (const auto& [name, failedWrite] : writes) {
        const qsizetype logged = log.lines.size();
        QVERIFY2(failedWrite(), name);
        // Each failed write must log at least one line, and more are allowed.
        QVERIFY2(log.lines.size() > logged, name);
    }
    QVERIFY(c.Exec("rollback"));
    // The bytes equal those from before the writes, so none of the fourteen writes changed the
    // file.
    QCOMPARE(FileContents(file), before);
    // The file's first passwords still hold: admin accepts 1, and the permission password accepts
    // 123.
    QVERIFY(UserStore(c.db).FindAccount("admin")->password.Accepts("1"));
    QVERIFY(clinic.PermissionPassword()->Accepts("123"));
}

void AdministrationStoresTest::checkedWritesRefusedByTheFile()
{
    ClinicFile c;
    CatalogueStore catalogue(c.db);
    UserStore users(c.db);
    QVERIFY(catalogue.AddLab("华美"));
    QCOMPARE(catalogue.AddLabItem({"烤瓷冠", "800", "颗", "300", "KCG", "华美"}), CheckedWrite::Written);
    const qint64 labItem = c.Value("select max(项目编号) from 外加工项目").toLongLong();
    // Each of the three tables gets two triggers, one that aborts every insert and one that aborts
    // every update. A write that passes the store's check is then refused by the file.
    for (const QString table : {"病种", "外加工项目", "admin"})
        for (const QString change : {"insert", "update"})
            QVERIFY(c.Exec("create trigger refuse_" + change + "_" + table + " before " + change + " on " + table
                           + " begin select raise(abort, 'x'); end"));
    // The check allows each write, and the file refuses it: nothing is written, and that is logged.
    const QList<std::pair<const char*, std::function<CheckedWrite()>>> writes{
        {"AddDiagnosis", [&] { return catalogue.AddDiagnosis("龋齿", "QC"); }},
        {"AddLabItem", [&] { return catalogue.AddLabItem({"全瓷冠", "1200", "颗", "500", "QCG", "华美"}); }},
        {"ChangeLabItem",
         [&] { return catalogue.ChangeLabItem(labItem, {"全瓷冠", "1200", "颗", "500", "QCG", "华美"}); }},
        {"AddDoctor", [&] { return users.AddDoctor("王医生", "pw"); }},
    };
    DatabaseLogCapture log;
    for (const auto& [name, write] : writes) {
        const qsizetype logged = log.lines.size();
        // The refusal came from the file and not from the store's check, so the result is
        // WriteFailed, not Refused.
        QVERIFY2(write() == CheckedWrite::WriteFailed, name);
        QVERIFY2(log.lines.size() > logged, name);
    }
    // There is no diagnosis and only the first account, so nothing was written.
    QCOMPARE(c.Value("select (select count(*) from 病种) || '|' || (select count(*) from admin)"), QString("0|1"));
    QCOMPARE(Names(catalogue.LabItems()), QStringList{"烤瓷冠"});
    // The refused change left the lab item's price at 800.
    QCOMPARE(catalogue.FindLabItem(labItem)->price, QString("800"));
}

void AdministrationStoresTest::accounts()
{
    ClinicFile c;
    UserStore users(c.db);
    QCOMPARE(users.AddDoctor("王医生", "secret"), CheckedWrite::Written);
    // A second account of the same name is allowed, because its password is one the first account
    // does not accept.
    QCOMPARE(users.AddDoctor("王医生", "other"), CheckedWrite::Written);
    // A second account of a name is refused only with a password one of them accepts.
    QCOMPARE(users.AddDoctor("王医生", "other"), CheckedWrite::Refused);
    // The first account accepts secret, so this duplicate is refused as well.
    QCOMPARE(users.AddDoctor("王医生", "secret"), CheckedWrite::Refused);
    QVERIFY(AccountAccepts(users, "王医生", "other"));
    QVERIFY(!AccountAccepts(users, "王医生", "wrong"));
    // Only the hash is kept, and a new account is a doctor's.
    QCOMPARE(c.Column("select '' || 级别 from admin where 用户名 = '王医生'"), (QStringList{"医生", "医生"}));
    // Neither typed password appears as plain text in any row.
    QCOMPARE(c.Value("select count(*) from admin where 密码 in ('secret', 'other')"), QString("0"));

    // A login takes the first account of its name; a name of no account finds nothing.
    std::optional<UserAccount> account = users.FindAccount("王医生");
    QVERIFY(account && account->password.Accepts("secret") && !account->password.Accepts("other"));
    QCOMPARE(account->level, QString("医生"));
    // The account found is the one with the lowest key of that name.
    QCOMPARE(account->key, c.Value("select min(编号) from admin where 用户名 = '王医生'").toLongLong());
    account = users.FindAccount("admin");
    QVERIFY(account && account->password.Accepts("1"));
    QCOMPARE(account->level, QString("管理员"));
    // This name would widen a query built by pasting text. Here it finds no account, and the empty
    // account it gives accepts no password, not even an empty one.
    account = users.FindAccount("admin' or '1'='1");
    QVERIFY(account && account->name.isEmpty() && account->level.isEmpty() && account->key == 0);
    QVERIFY(!account->password.Accepts("") && !account->password.Accepts("1"));

    const qint64 key = c.Value("select min(编号) from admin where 用户名 = '王医生'").toLongLong();
    // ChangeAccount rewrites the name and password of the row with this key, and leaves its level
    // as it was.
    QVERIFY(users.ChangeAccount(key, "李医生", "new"));
    QVERIFY(AccountAccepts(users, "李医生", "new"));
    // The other 王医生 account remains, with the password other, so secret is no longer accepted
    // under that name.
    QVERIFY(!AccountAccepts(users, "王医生", "secret"));
    std::optional<UserAccount> changed = users.User(key);
    QVERIFY(changed);
    QCOMPARE(changed->name + "|" + changed->level, QString("李医生|医生"));
    QVERIFY(changed->password.Accepts("new") && !changed->password.Accepts("secret"));
    QCOMPARE(changed->key, key);

    QVERIFY(users.DeleteUser(key));
    QVERIFY(!users.User(key));
    const std::optional<QList<UserAccount>> left = users.Users();
    // admin and the second 王医生 are left, in the order they were added.
    QCOMPARE(Names(left), (QStringList{"admin", "王医生"}));
    QCOMPARE(Keys(left), c.Column("select '' || 编号 from admin order by rowid"));
    QCOMPARE(left->first().level, QString("管理员"));
    QVERIFY(left->last().password.Accepts("other"));
    // The names of the login list come in the order the accounts were added, not sorted.
    QCOMPARE(users.AddDoctor("Zhang", "z"), CheckedWrite::Written);
    // In binary order Zhang would come first, since upper-case Z comes before lower-case a, so
    // this order shows the list is not sorted.
    QCOMPARE(users.UserNames(), std::optional<QStringList>(QStringList{"admin", "王医生", "Zhang"}));
}

void AdministrationStoresTest::storedPasswordChecksTyped_data()
{
    QTest::addColumn<QString>("hash");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    const QString hash = HashPassword("123");
    QTest::newRow("the password") << hash << "123" << true;
    QTest::newRow("another") << hash << "124" << false;
    QTest::newRow("empty typed") << hash << "" << false;
    QTest::newRow("Chinese") << HashPassword("口腔") << "口腔" << true;
    // An empty hash accepts nothing, not even an empty password.
    QTest::newRow("no hash") << "" << "" << false;
    // A password stored as plain text is not a hash, so it is not accepted even when typed
    // exactly.
    QTest::newRow("the password kept as such") << "123" << "123" << false;
}

void AdministrationStoresTest::storedPasswordChecksTyped()
{
    QFETCH(QString, hash);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    const StoredPassword stored(hash);
    QCOMPARE(stored.Accepts(typed), accepted);
    // With the typed text given as the default, IsDefault gives the same answer as Accepts in
    // every row.
    QCOMPARE(stored.IsDefault(typed), accepted);
}

void AdministrationStoresTest::permissionPasswordChanged()
{
    ClinicFile c;
    ClinicStore clinic(c.db);
    std::optional<StoredPassword> stored = clinic.PermissionPassword();
    // A new file's permission password accepts 123, and IsDefault reports it as the default.
    QVERIFY(stored && stored->Accepts("123") && stored->IsDefault("123"));

    // Only the first row holds it, and only the hash is kept.
    QVERIFY(c.Exec("insert into 查看密码 (密码) values ('other')"));
    // The new password holds a quote and is passed as a value.
    QVERIFY(clinic.ChangePermissionPassword("新'密码"));
    stored = clinic.PermissionPassword();
    QVERIFY(stored && stored->Accepts("新'密码") && !stored->Accepts("123") && !stored->IsDefault("123"));
    // The second row keeps its plain text, so only the first row was changed.
    QCOMPARE(c.Column("select '' || 密码 from 查看密码 order by rowid").value(1), QString("other"));
    QCOMPARE(c.Value("select count(*) from 查看密码 where 密码 like '%密码%'"), QString("0"));
}

void AdministrationStoresTest::permissionPasswordChangeRefused()
{
    ClinicFile c;
    ClinicStore clinic(c.db);
    // This is the stored hash as text, taken before any change is tried.
    const QString before = c.Value("select '' || 密码 from 查看密码");
    // A write the file refuses keeps the old password.
    QVERIFY(c.Exec("create trigger refuse before update on 查看密码 begin select raise(abort, 'x'); end"));
    // The trigger aborts the update, so the change reports false.
    QVERIFY(!clinic.ChangePermissionPassword("456"));
    QCOMPARE(c.Value("select '' || 密码 from 查看密码"), before);
    QVERIFY(clinic.PermissionPassword()->Accepts("123"));

    // Without the row nothing is written, and that is told; the password then accepts nothing.
    QVERIFY(c.Exec("drop trigger refuse"));
    QVERIFY(c.Exec("delete from 查看密码"));
    QVERIFY(!clinic.ChangePermissionPassword("456"));
    QCOMPARE(c.Value("select count(*) from 查看密码"), QString("0"));
    // A file without the row still reads as a value: a password that accepts nothing and is not
    // the default.
    const std::optional<StoredPassword> none = clinic.PermissionPassword();
    QVERIFY(none && !none->Accepts("456") && !none->Accepts("") && !none->IsDefault("123"));
}

void AdministrationStoresTest::institutionWrittenWholeOrNotAtAll()
{
    ClinicFile c;
    ClinicStore clinic(c.db);
    // This name holds quotes and a statement tail, and must be written and read back unchanged.
    const QString name = QStringLiteral("康's 口腔\"; drop table admin; --");
    QVERIFY(clinic.SaveInstitutionName(name));
    QVERIFY(clinic.SaveInstitutionPhone(WithNul));
    QCOMPARE(c.Value("select '' || 机构名称 from 机构名称"), name);
    // The phone's byte length counts the NUL: 6 + 1 + 6 = 13 UTF-8 bytes.
    QCOMPARE(c.Value("select length(cast(电话 as blob)) from 机构名称"), QString::number(WithNul.toUtf8().size()));
    std::optional<Institution> institution = clinic.FindInstitution();
    QVERIFY(institution);
    QCOMPARE(institution->name, name);
    QCOMPARE(institution->phone, WithNul);

    // Every row of id 1 takes the name, or none when one of them refuses it.
    QVERIFY(c.Exec("insert into 机构名称 (id, 机构名称) values (1, '旧'), (2, '别')"));
    // The name goes to every row of id 1 and leaves the row of id 2 alone.
    QVERIFY(clinic.SaveInstitutionName("新"));
    QCOMPARE(c.Column("select id || '|' || 机构名称 from 机构名称"), (QStringList{"1|新", "1|新", "2|别"}));
    // This trigger refuses only rows after the first one. A write that was not all-or-nothing
    // would leave the first row changed, but the list below is unchanged.
    QVERIFY(c.Exec("create trigger refuse before update on 机构名称 when old.rowid > 1"
                   " begin select raise(abort, 'x'); end"));
    QVERIFY(!clinic.SaveInstitutionName("再改"));
    QCOMPARE(c.Column("select '' || 机构名称 from 机构名称"), (QStringList{"新", "新", "别"}));

    // Without the row nothing is written, and that is told.
    QVERIFY(c.Exec("drop trigger refuse"));
    // Both rows of id 1 are gone, and only the row of id 2 is left.
    QVERIFY(c.Exec("delete from 机构名称 where id = 1"));
    // The phone goes only to rows of id 1, and there are none.
    QVERIFY(!clinic.SaveInstitutionPhone("123"));
    // The phone of the remaining row stays empty.
    QCOMPARE(c.Column("select ifnull(电话, '') from 机构名称"), (QStringList{""}));
    // The first row is the clinic's, whatever its id; without any row both texts are empty.
    institution = clinic.FindInstitution();
    QVERIFY(institution && institution->name == "别" && institution->phone.isEmpty());
    QVERIFY(c.Exec("delete from 机构名称"));
    institution = clinic.FindInstitution();
    QVERIFY(institution && institution->name.isEmpty() && institution->phone.isEmpty());
}

void AdministrationStoresTest::newDatabaseShipsItsPasswords()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("新.mdb");
    // After the key come the admin password and the permission password, as the checks below read
    // them back.
    QVERIFY(ClinicDatabase::Create(path, "key", "管理", "查看"));
    ClinicDatabase file;
    QVERIFY(file.Open(path, "key"));
    const std::optional<UserAccount> admin = UserStore(file).FindAccount("admin");
    QVERIFY(admin && admin->password.Accepts("管理") && admin->level == "管理员");
    QVERIFY(ClinicStore(file).PermissionPassword()->Accepts("查看"));
    file.Close();
    // An existing file is never overwritten.
    const QByteArray made = FileContents(path);
    // Create refuses a path that already holds a file, and the bytes stay the same.
    QVERIFY(!ClinicDatabase::Create(path, "key", "1", "123"));
    QCOMPARE(FileContents(path), made);
}

void AdministrationStoresTest::backupReadsSoundFileUnderLock()
{
    ClinicFile c;
    QVERIFY(c.Exec("insert into 病种 (名称) values ('龋齿')"));
    const QString path = c.dir.filePath("门诊.mdb");
    QByteArray copied;
    bool writeRefused = false;
    // The callback gets a reader for the file and runs while the lock is held. Done comes back
    // after the callback returns.
    QCOMPARE(ReadSoundDatabase(path, "key", [&](const DatabaseBytes& bytes) {
        copied = ReadAll(bytes);
        // Another desk's write waits until the read ends.
        writeRefused = !c.Exec("insert into 病种 (名称) values ('牙周炎')");
    }), BackupRead::Done);
    // The insert made from inside the callback was refused.
    QVERIFY(writeRefused);
    // The bytes read equal the file on disk, so the refused insert added nothing.
    QCOMPARE(copied, FileContents(path));
    QVERIFY(IsSoundDatabase(path, "key"));

    // The copy is a sound database of its own.
    const QString copy = c.dir.filePath("备份.mdb");
    QFile out(copy);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(copied) == copied.size());
    out.close();
    QVERIFY(IsSoundDatabase(copy, "key"));
    // The copy opens only with the key it was written with.
    QVERIFY(!IsSoundDatabase(copy, "another key"));
    ClinicDatabase file;
    QVERIFY(file.Open(copy, "key"));
    QCOMPARE(Names(CatalogueStore(file).Diagnoses()), QStringList{"龋齿"});
}

void AdministrationStoresTest::backupReadRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<BackupRead>("read");
    // A path with no file behind it.
    QTest::newRow("missing") << "missing" << BackupRead::Unopened;
    // 8192 bytes of x make a file with no database in it.
    QTest::newRow("not a database") << "text" << BackupRead::Unopened;
    QTest::newRow("another key") << "key" << BackupRead::Unopened;
    QTest::newRow("damaged") << "damaged" << BackupRead::Damaged;
    // Another connection holds the file exclusively, so the read cannot get its lock.
    QTest::newRow("held by another desk") << "busy" << BackupRead::Busy;
}

void AdministrationStoresTest::backupReadRefused()
{
    QFETCH(QString, kind);
    QFETCH(BackupRead, read);
    ClinicFile c;
    QString path = c.dir.filePath("门诊.mdb");
    QString password = "key";
    if (kind == "missing") {
        path = c.dir.filePath("无.mdb");
    } else if (kind == "text") {
        path = c.dir.filePath("文本.mdb");
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write(QByteArray(8192, 'x')) == 8192);
    } else if (kind == "key") {
        password = "another key";
    } else if (kind == "damaged") {
        // Both ClinicFile connections are closed before the bytes are flipped on disk.
        c.db.Close();
        c.check.Close();
        QVERIFY(DamageLastPage(path));
    } else if (kind == "busy") {
        // begin exclusive keeps other connections from reading the file while it lasts.
        QVERIFY(c.Exec("begin exclusive"));
    }
    bool copied = false;
    DatabaseLogCapture log;
    // Whatever the refusal, the callback never runs, so no bytes are handed out.
    QCOMPARE(ReadSoundDatabase(path, password, [&](const DatabaseBytes&) { copied = true; }), read);
    QVERIFY(!copied);
    // IsSoundDatabase rejects each of these cases too.
    QVERIFY(!IsSoundDatabase(path, password));
}

void AdministrationStoresTest::restoreWritesInPlace()
{
    ClinicFile c;
    const QString live = c.dir.filePath("门诊.mdb");
    const QString copy = c.dir.filePath("副本.mdb");
    QVERIFY(ClinicDatabase::Create(copy, "key", "1", "123"));
    {
        ClinicDatabase file;
        QVERIFY(file.Open(copy, "key"));
        QVERIFY(ClinicStore(file).SaveInstitutionName("恢复的诊所"));
        QVERIFY(CatalogueStore(file).AddLab("恢复的厂家"));
    }
    QVERIFY(CatalogueStore(c.db).AddLab("现有的厂家"));
    // These are the live file's bytes before the restore, to compare with what the callback keeps.
    const QByteArray before = FileContents(live);

    QByteArray kept;
    DatabaseTrouble trouble = DatabaseTrouble::Other;
    // RestoreInPlace writes the copy's contents over the live file. The callback first gets the
    // live file's bytes under the lock, and returning true lets the restore go on.
    QCOMPARE(RestoreInPlace(copy, live, "key", [&](const DatabaseBytes& bytes) {
        kept = ReadAll(bytes);
        return true;
    }, &trouble), InPlaceRestore::Done);
    // What was kept under the lock is the file as it was; the connections open on the file
    // stay valid and read the restored rows.
    QCOMPARE(kept, before);
    QCOMPARE(ClinicStore(c.db).FindInstitution()->name, QString("恢复的诊所"));
    QCOMPARE(Names(CatalogueStore(c.db).Labs()), QStringList{"恢复的厂家"});
    // A raw read through ClinicFile's helper also sees the restored lab, and not the lab that was
    // there before.
    QCOMPARE(c.Value("select '' || 厂家全称 from 外加工厂家"), QString("恢复的厂家"));
    QVERIFY(IsSoundDatabase(live, "key"));
}

void AdministrationStoresTest::restoreStoppedOrRefused()
{
    ClinicFile c;
    const QString live = c.dir.filePath("门诊.mdb");
    const QString copy = c.dir.filePath("副本.mdb");
    QVERIFY(ClinicDatabase::Create(copy, "key", "1", "123"));
    QVERIFY(CatalogueStore(c.db).AddLab("现有的厂家"));
    const QByteArray before = FileContents(live);
    // This callback always lets the restore go on, so any refusal comes from the restore itself.
    const auto keep = [](const DatabaseBytes&) { return true; };
    DatabaseTrouble trouble = DatabaseTrouble::Other;
    DatabaseLogCapture log;

    // A refusal under the lock changes nothing.
    QCOMPARE(RestoreInPlace(copy, live, "key", [](const DatabaseBytes&) { return false; }, &trouble),
             InPlaceRestore::Stopped);
    QCOMPARE(FileContents(live), before);

    // A copy that does not open.
    QCOMPARE(RestoreInPlace(c.dir.filePath("无.mdb"), live, "key", keep, &trouble), InPlaceRestore::CopyUnopened);
    QCOMPARE(FileContents(live), before);

    // A file another desk writes to past the wait: busy, and nothing changed.
    QVERIFY(c.Exec("begin immediate"));
    bool ranUnderLock = false;
    // The assignment gives true, so the callback would let the restore go on if it ran. Failed,
    // with trouble set to Busy and the flag still false, shows the lock was never taken.
    QCOMPARE(RestoreInPlace(copy, live, "key", [&](const DatabaseBytes&) { return ranUnderLock = true; }, &trouble),
             InPlaceRestore::Failed);
    QCOMPARE(trouble, DatabaseTrouble::Busy);
    QVERIFY(!ranUnderLock);
    QVERIFY(c.Exec("rollback"));
    QCOMPARE(FileContents(live), before);
    QCOMPARE(Names(CatalogueStore(c.db).Labs()), QStringList{"现有的厂家"});

    // A database file that is no database at all can only be replaced whole.
    const QString text = c.dir.filePath("文本.mdb");
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(8192, 'x')) == 8192);
    file.close();
    // A target that is no database gives Unreadable, and the text file keeps all 8192 bytes of x.
    QCOMPARE(RestoreInPlace(copy, text, "key", keep, &trouble), InPlaceRestore::Unreadable);
    QCOMPARE(FileContents(text), QByteArray(8192, 'x'));
}

void AdministrationStoresTest::fileReplacedWhole()
{
    QTemporaryDir dir;
    const QString from = dir.filePath("新.mdb");
    const QString to = dir.filePath("门诊.mdb");
    // The target starts longer than the source, so a copy that did not cut the target short would
    // leave old bytes behind.
    for (const auto& [path, bytes] : {std::pair<QString, QByteArray>{from, "new bytes"}, {to, "old, longer bytes"}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    // The target now holds exactly the source's bytes and nothing after them.
    QVERIFY(ReplaceFileWith(from, to));
    QCOMPARE(FileContents(to), QByteArray("new bytes"));

    // Into a folder that is not there: nothing to replace, and that is logged.
    DatabaseLogCapture log;
    // The target's folder does not exist, so the replace fails.
    QVERIFY(!ReplaceFileWith(to, dir.filePath("无/门诊.mdb")));
    // This failure logs exactly one line.
    QCOMPARE(log.lines.size(), 1);
    // The failed replace leaves the source's bytes as they were.
    QCOMPARE(FileContents(to), QByteArray("new bytes"));
}

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(AdministrationStoresTest)
#include "tst_administrationstores.moc"
