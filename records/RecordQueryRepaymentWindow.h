#pragma once
// The repayment dialog of the outpatient record query.
#include "records/RepaymentWindow.h"

class RecordQueryRepaymentWindow : public RepaymentWindow {
    Q_OBJECT
public:
    // owner: the outpatient record query's visit number, arrears label and repayment check box.
    RecordQueryRepaymentWindow(QWidget* parent, const RepaymentOwner& owner);
};
