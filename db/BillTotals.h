#pragma once
// The money of a visit's two bills: the totals the reception windows show and store, and the
// arrears left after a payment or a repayment. Worked out from the lines' amounts only.
#include <QList>
#include <QString>

// An amount at or below this (in size) counts as nothing: sums of two-decimal texts leave
// tiny remainders that must not show as owed or received.
constexpr double NothingAmount = 1e-7;

// The amounts of one bill line as its cells hold them: 合计 and 成本价合计.
struct BillLineAmounts {
    QString total;
    QString cost;
};

struct BillTotals {
    QString feeTotal;     // the fee lines' totals; "" for a bill without lines
    QString labTotal;     // the lab lines' totals; "" for a bill without lines
    QString grandTotal;   // both bills, two decimals
    QString feeCost;      // the fee lines' costs, two decimals
    QString labCost;      // the lab lines' costs, two decimals
    QString arrears;      // grand total less paid, two decimals; "" when more was paid
};

// The totals of both bills and the arrears when paid is received. A bill's sum runs from its
// last line to its first and is rounded to two decimals after every addition, as the shown
// amounts are; a text that is no number counts as 0.
BillTotals ComputeBillTotals(const QList<BillLineAmounts>& feeLines,
                             const QList<BillLineAmounts>& labLines, const QString& paid);

// What is still owed when paid is taken off owed; negative when more was paid.
double Arrears(const QString& owed, const QString& paid);
