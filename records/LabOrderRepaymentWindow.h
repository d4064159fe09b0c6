#pragma once
// The repayment dialog of the lab-order management.
#include "records/RepaymentWindow.h"

class LabOrderRepaymentWindow : public RepaymentWindow {
    Q_OBJECT
public:
    // owner: the lab-order management's visit number, arrears label and repayment check box.
    LabOrderRepaymentWindow(QWidget* parent, const RepaymentOwner& owner);
};
