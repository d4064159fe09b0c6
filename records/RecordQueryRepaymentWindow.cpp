/*
 * The record query's repayment dialog: RepaymentWindow under its own object name.
 */
#include "records/RecordQueryRepaymentWindow.h"

RecordQueryRepaymentWindow::RecordQueryRepaymentWindow(QWidget* parent, const RepaymentOwner& owner)
    : RepaymentWindow(parent, owner, "RecordQueryRepaymentWindow")
{
}
