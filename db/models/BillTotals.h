#pragma once
// The money of a visit's two bills: the totals the reception windows show and store, and the
// arrears left after a payment or a repayment. Worked out from the bills' lines only.
#include <QString>

#include "db/models/BillLines.h"

// An amount at or below this (in size) counts as nothing: a typed amount received or repaid
// may carry more decimals than a cent, and such a hair must not show as owed or received.
constexpr double NothingAmount = 1e-7;

struct BillTotals {
    QString feeTotal;     // the fee lines' totals; "" for a bill without lines
    QString labTotal;     // the lab lines' totals; "" for a bill without lines
    QString grandTotal;   // both bills, two decimals
    QString feeCost;      // the fee lines' costs, two decimals
    QString labCost;      // the lab lines' costs, two decimals
    QString arrears;      // grand total less paid, two decimals; "" when more was paid
    Cents cost = 0;       // the costs of both bills
};

// The totals of both bills and the arrears when paid (a typed text; one that is no number
// counts as 0) is received.
BillTotals ComputeBillTotals(const BillLines& feeBill, const BillLines& labBill, const QString& paid);

// What is still owed when paid is taken off owed; negative when more was paid.
double Arrears(const QString& owed, const QString& paid);
