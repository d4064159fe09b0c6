#include "records/LabOrderRepaymentWindow.h"

#include "records/LabOrderManagementWindow.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QLineEdit>

LabOrderRepaymentWindow::LabOrderRepaymentWindow(LabOrderManagementWindow* owner)
    : RepaymentWindow(owner, {owner->编辑框门诊号, owner->透明欠费, owner->选择框还款},
                      "LabOrderRepaymentWindow")
{
}
