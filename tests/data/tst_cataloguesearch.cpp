// The item pickers' searches of the fee and lab catalogues: the typed text is bound as a value,
// never written into the statement, and finds exactly the rows the clinic's own statement
// ("名称&简码 like '%typed%'", blanks as runs, the lab compared exactly) finds, in its order.
#include <QtTest>

#include "ClinicFile.h"
#include "db/stores/CatalogueStore.h"
#include "db/engine/RecordSet.h"
#include "text/TextRoutines.h"

namespace {

// A clinic file whose catalogues hold awkward rows: a doubled quote, a percent sign and an
// underscore in names, NULL initials or a NULL name, and one lab item under three labs, one of
// them spelled with a trailing blank.
struct Catalogues : ClinicFile {
    Catalogues()
    {
        // Each text is the values part of an insert; '' is one quote in the stored name, and null
        // leaves that column NULL.
        const QStringList fees{"'根管治疗', 'GGZL'", "'拍片', 'PP'", "'根尖片', 'GJP'", "'O''Neil套餐', 'ONTC'",
                               "'100%消毒', 'XD'", "'洁_治', 'JZ'", "'无简码', null", "null, 'KB'"};
        for (const QString& fee : fees)
            Exec("insert into 诊疗项目 (项目名称, 项目简码, 收费标准) values (" + fee + ", 10)");
        const QStringList labs{"'烤瓷冠', 'KCG', '华美义齿'", "'烤瓷冠', 'KCG', 'O''Lab'", "'铸造桩', 'ZZZ', '华美义齿'",
                               "'全瓷冠', 'QCG', '华美义齿'", "'烤瓷冠', 'KCG', 'O''Lab '", "'Ab冠', 'AB', '华美义齿'"};
        for (const QString& lab : labs)
            Exec("insert into 外加工项目 (加工内容, 拼音简码, 厂家, 售价) values (" + lab + ", 300)");
    }

    // The field of the rows the clinic's statement finds; none when it fails.
    std::optional<QStringList> Found(const QString& statement, const QString& field)
    {
        // The statement runs through a record set with its Jet translation, as the program's own
        // statements do.
        RecordSet rows(db);
        if (!rows.Run(statement))
            return std::nullopt;
        // ReadColumn lists the field of each found row in order.
        return ReadColumn(rows, field);
    }
};

// The names of the items found; none when the search failed.
template <class Item>
std::optional<QStringList> Names(const std::optional<QList<Item>>& items)
{
    // A failed search stays distinct from one that finds nothing.
    if (!items)
        return std::nullopt;
    QStringList names;
    for (const Item& item : *items)
        names << item.name;
    return names;
}

// The texts the pickers list of each item found; none when the search failed.
std::optional<QList<QStringList>> Listed(const std::optional<QList<FeeItem>>& items)
{
    if (!items)
        return std::nullopt;
    QList<QStringList> rows;
    for (const FeeItem& item : *items)
        rows.append({item.name, item.note, item.unit, item.price, item.cost});
    return rows;
}

std::optional<QList<QStringList>> Listed(const std::optional<QList<LabItem>>& items)
{
    if (!items)
        return std::nullopt;
    QList<QStringList> rows;
    for (const LabItem& item : *items)
        rows.append({item.name, item.unit, item.price, item.lab, item.cost});
    return rows;
}

}  // namespace

class CatalogueSearchTest : public QObject {
    Q_OBJECT
private slots:
    // Any password hashing while each test's file is made runs at the smallest limits.
    void initTestCase() { SetPasswordHashLimits(SmallestPasswordHashLimits()); }
    void sameRowsAsTheStatement_data();
    void sameRowsAsTheStatement();
    void rowsCarryTheListedColumns();
};

void CatalogueSearchTest::sameRowsAsTheStatement_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("lab");
    QTest::newRow("nothing typed") << "" << "华美义齿";
    QTest::newRow("initials in lower case") << "gg" << "华美义齿";
    QTest::newRow("name and initials run together") << "冠KC" << "华美义齿";
    QTest::newRow("part of a name") << "片" << "华美义齿";
    QTest::newRow("blank for any run") << "根 片" << "华美义齿";
    QTest::newRow("quote") << "O'N" << "O'Lab";
    // A typed percent or underscore is a LIKE wildcard in the clinic's statement, so the store
    // must find the same rows.
    QTest::newRow("percent is a wildcard") << "%" << "华美义齿";
    QTest::newRow("underscore is a wildcard") << "洁_" << "华美义齿";
    // Text shaped like SQL must find only what the quoted statement finds.
    QTest::newRow("statement text") << "' or 1=1 --" << "' or '1'='1";
    // The lab with a trailing blank must match only the row stored with that blank.
    QTest::newRow("lab with a trailing blank") << "" << "O'Lab ";
    QTest::newRow("no lab") << "" << "";
    // LIKE ignores Latin case, so lower-case text must find the name that starts in upper case.
    QTest::newRow("case of Latin letters") << "ab" << "华美义齿";
}

void CatalogueSearchTest::sameRowsAsTheStatement()
{
    QFETCH(QString, typed);
    QFETCH(QString, lab);
    Catalogues c;
    CatalogueStore store(c.db);
    // The translation orders a plain select by rowid, so fee rows come in insertion order.
    const std::optional<QStringList> fees = Names(store.SearchFeeItems(typed));
    const std::optional<QStringList> feesByStatement =
        c.Found("select * from 诊疗项目 where 项目名称&项目简码 like " + LikePattern(typed), "项目名称");
    // Both searches must succeed before their lists are compared.
    QVERIFY(fees && feesByStatement);
    QCOMPARE(*fees, *feesByStatement);
    const std::optional<QStringList> labs = Names(store.SearchLabItems(typed, lab));
    // The translation adds rowid after the name order, so lab items with one name keep insertion
    // order.
    const std::optional<QStringList> labsByStatement =
        c.Found("select * from 外加工项目 where 加工内容&拼音简码 like " + LikePattern(typed) + " and 厂家 ="
                    + QuoteSqlText(lab) + " order by 加工内容",
                "加工内容");
    QVERIFY(labs && labsByStatement);
    QCOMPARE(*labs, *labsByStatement);
}

void CatalogueSearchTest::rowsCarryTheListedColumns()
{
    Catalogues c;
    c.Exec("insert into 诊疗项目 (项目名称, 备注, 项目简码, 计费单位, 收费标准, 成本价) "
           "values ('洁治', '全口', 'JZQK', '次', '80.50', '10')");
    c.Exec("insert into 外加工项目 (加工内容, 单位, 售价, 成本价, 拼音简码, 厂家) "
           "values ('贵金属冠', '颗', 800, 350.5, 'GJSG', '华美义齿')");
    CatalogueStore store(c.db);
    // Money reads back in its shortest form, 80.50 as 80.5 and 800 as 800; lower-case initials
    // find upper-case ones.
    QCOMPARE(Listed(store.SearchFeeItems("jzqk")),
             std::optional<QList<QStringList>>({{"洁治", "全口", "次", "80.5", "10"}}));
    QCOMPARE(Listed(store.SearchLabItems("gjs", "华美义齿")),
             std::optional<QList<QStringList>>({{"贵金属冠", "颗", "800", "华美义齿", "350.5"}}));
    // Each with its key and initials.
    QCOMPARE(store.SearchFeeItems("jzqk")->first().key, c.Value("select max(项目代码) from 诊疗项目").toLongLong());
    // Initials keep their stored case.
    QCOMPARE(store.SearchFeeItems("jzqk")->first().initials, QString("JZQK"));
    QCOMPARE(store.SearchLabItems("gjs", "华美义齿")->first().key,
             c.Value("select max(项目编号) from 外加工项目").toLongLong());
    QCOMPARE(store.SearchLabItems("gjs", "华美义齿")->first().initials, QString("GJSG"));
}

QTEST_GUILESS_MAIN(CatalogueSearchTest)
#include "tst_cataloguesearch.moc"
