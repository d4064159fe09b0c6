#include "records/RecordQueryRepaymentWindow.h"

#include "records/OutpatientRecordQueryWindow.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QLineEdit>

RecordQueryRepaymentWindow::RecordQueryRepaymentWindow(OutpatientRecordQueryWindow* owner)
    : RepaymentWindow(owner, {owner->编辑框门诊号, owner->透明欠费, owner->选择框还款},
                      "RecordQueryRepaymentWindow")
{
}
