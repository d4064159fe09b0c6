/*
 * Gives RepaymentWindow the owner's controls and this dialog's object name.
 */
#include "records/LabOrderRepaymentWindow.h"

LabOrderRepaymentWindow::LabOrderRepaymentWindow(QWidget* parent, const RepaymentOwner& owner)
    : RepaymentWindow(parent, owner, "LabOrderRepaymentWindow")
{
}
