#pragma once
// What the code knows about the clinic database's tables beyond their names in a statement:
// the list of tables and the bill-line columns used by position. These follow
// resources/schema.sql; a change there changes them here.
#include <QString>
#include <QStringList>

// Every table of the clinic database, in the order the schema creates them.
inline const QStringList ClinicTables{
    QStringLiteral("病历记录"), QStringLiteral("患者资料"), QStringLiteral("一般诊疗项目门诊登记"),
    QStringLiteral("外加工项目登记"), QStringLiteral("诊疗项目"), QStringLiteral("外加工项目"),
    QStringLiteral("外加工厂家"), QStringLiteral("治疗措施"), QStringLiteral("病种"), QStringLiteral("住址"),
    QStringLiteral("机构名称"), QStringLiteral("admin"), QStringLiteral("查看密码")};

// A bill-line table begins with the columns a bill shows, in the bill's order, so a line is
// written and read by position: the line's total and its cost total, then the closing 门诊号.
// Unlike 病历记录, these tables keep 门诊号 as text.
struct BillLineTable {
    QString name;
    int columns;        // the positional columns, 门诊号 last
    int totalColumn;    // 0-based place of 合计
    int costColumn;     // 0-based place of 成本价合计
    int VisitNumberColumn() const { return columns - 1; }
};

// Bill 1: the fee lines (序号 … 成本价合计, 门诊号).
inline const BillLineTable FeeLines{QStringLiteral("一般诊疗项目门诊登记"), 10, 7, 8};
// Bill 2: the lab lines (序号, 牙位 … 成本价合计, 门诊号).
inline const BillLineTable LabLines{QStringLiteral("外加工项目登记"), 11, 8, 9};
