#include "reception/FeeItemPickerWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "reception/BillArea.h"
#include "reception/PickerGrid.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "app/ListFill.h"
#include "widgets/Widgets.h"

#include <QLineEdit>

FeeItemPickerWindow::FeeItemPickerWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("FeeItemPickerWindow");
    SetOuterSize(this, 421, 264);
    setWindowTitle("常用诊疗项目选择");
    高级表格1 = AddPickerGrid(this, 415, 229, {"序号", "收费项目名称", "备注", "单位", "单价", "成本价"},
                              {40, 155, 90, 40, 70, 0});
    高级表格1->SetMoneyColumns({4});
    高级表格1->SetRowsBeforeScrollBar(8);
    OpenWindowDatabase(this, 数据库连接1);
    ListFeeItems();
    高级表格1->SetCursor(1, 0);
    OnPick(高级表格1, true, [this](int row) { Pick(row); });
}

void FeeItemPickerWindow::ListFeeItems()
{
    // With a caller it does not know, the picker runs nothing and lists no row.
    if (BillArea* caller = BillArea::OfCaller(App().FeeItemPickerCaller))
        记录集1.Run("select * from 诊疗项目 where 项目名称&项目简码 like "
                    + LikePattern(caller->编辑框收费项目->text()));
    const int count = FillList(高级表格1, 记录集1, {"项目名称", "备注", "计费单位", "收费标准", "成本价"}, {4});
    if (count < 8)
        高级表格1->SetColumnWidth(1, 172);
    高级表格1->SetBlockAlignment(1, 0, count, 0, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 1, count, 2, Qt::AlignLeft);
    高级表格1->SetBlockAlignment(1, 3, count, 3, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 4, count, 4, Qt::AlignLeft);
}

void FeeItemPickerWindow::Pick(int row)
{
    BillArea* caller = BillArea::OfCaller(App().FeeItemPickerCaller);
    if (!caller)
        return;
    caller->透明标签收费项目->setText(高级表格1->CellText(row, 1));
    caller->透明标签备注信息->setText(高级表格1->CellText(row, 2));
    caller->透明标签单位->setText(高级表格1->CellText(row, 3));
    caller->透明标签单价->setText(高级表格1->CellText(row, 4));
    caller->透明标签31->setText(高级表格1->CellText(row, 3));
    SetBoxText(caller->编辑框成本价, 高级表格1->CellText(row, 5));
    SetBoxText(caller->编辑框收费项目, QString());
    accept();
}
