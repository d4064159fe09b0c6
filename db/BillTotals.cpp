#include "db/BillTotals.h"

#include "text/TextRoutines.h"

namespace {

// The sum of one amount over the lines, last line first, re-formatted with two decimals after
// every addition; "" when there are no lines.
QString Sum(const QList<BillLineAmounts>& lines, QString BillLineAmounts::*amount)
{
    QString sum;
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        sum = Money2(ToNumber(sum) + ToNumber((*line).*amount));
    return sum;
}

}  // namespace

BillTotals ComputeBillTotals(const QList<BillLineAmounts>& feeLines,
                             const QList<BillLineAmounts>& labLines, const QString& paid)
{
    BillTotals totals;
    totals.feeTotal = Sum(feeLines, &BillLineAmounts::total);
    totals.labTotal = Sum(labLines, &BillLineAmounts::total);
    totals.grandTotal = Money2(ToNumber(totals.feeTotal) + ToNumber(totals.labTotal));
    totals.feeCost = Money2(ToNumber(Sum(feeLines, &BillLineAmounts::cost)));
    totals.labCost = Money2(ToNumber(Sum(labLines, &BillLineAmounts::cost)));
    const double arrears = Arrears(totals.grandTotal, paid);
    totals.arrears = arrears >= -NothingAmount ? Money2(arrears) : QString();
    return totals;
}

double Arrears(const QString& owed, const QString& paid)
{
    return ToNumber(owed) - ToNumber(paid);
}
