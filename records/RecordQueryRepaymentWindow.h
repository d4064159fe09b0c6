#pragma once
// The repayment dialog of the outpatient record query.
#include "records/RepaymentWindow.h"

class OutpatientRecordQueryWindow;

class RecordQueryRepaymentWindow : public RepaymentWindow {
    Q_OBJECT
public:
    explicit RecordQueryRepaymentWindow(OutpatientRecordQueryWindow* owner);
};
