#include "db/models/ReceptionDraft.h"

Cents ReceptionDraft::Profit() const
{
    // The amount received to the cent, as a line of one.
    return LineAmount(paid, QStringLiteral("1")) - (totalsWorkedOut ? Totals().cost : 0);
}

void ReceptionDraft::SetVisitNumber(const QString& visitNumber)
{
    feeBill.SetVisitNumber(visitNumber);
    labBill.SetVisitNumber(visitNumber);
}
