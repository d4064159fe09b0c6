/*
 * Builds a visit's shown totals from the two bills' exact cent sums, and works out the arrears in
 * floating point as the grand total's text less the typed amount paid.
 */
#include "db/models/BillTotals.h"

#include "text/TextRoutines.h"

BillTotals ComputeBillTotals(const BillLines& feeBill, const BillLines& labBill, const QString& paid)
{
    BillTotals totals;
    const Cents fee = feeBill.Total();
    const Cents lab = labBill.Total();
    // A bill with no lines shows a blank total, while the grand total and the cost texts always
    // carry a value, "0.00" at the least.
    totals.feeTotal = feeBill.Count() > 0 ? CentsText(fee) : QString();
    totals.labTotal = labBill.Count() > 0 ? CentsText(lab) : QString();
    totals.grandTotal = CentsText(fee + lab);
    const Cents feeCost = feeBill.CostTotal();
    const Cents labCost = labBill.CostTotal();
    totals.feeCost = CentsText(feeCost);
    totals.labCost = CentsText(labCost);
    totals.cost = feeCost + labCost;
    const double arrears = Arrears(totals.grandTotal, paid);
    // An overpayment beyond NothingAmount leaves the arrears blank.
    totals.arrears = arrears >= -NothingAmount ? Money2(arrears) : QString();
    return totals;
}

double Arrears(const QString& owed, const QString& paid)
{
    return ToNumber(owed) - ToNumber(paid);
}
