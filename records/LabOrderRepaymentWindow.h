#pragma once
// The repayment dialog of the lab-order management.
#include "records/RepaymentWindow.h"

class LabOrderManagementWindow;

class LabOrderRepaymentWindow : public RepaymentWindow {
    Q_OBJECT
public:
    explicit LabOrderRepaymentWindow(LabOrderManagementWindow* owner);
};
