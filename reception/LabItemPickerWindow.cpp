#include "reception/LabItemPickerWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "reception/BillArea.h"
#include "reception/PickerGrid.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "app/ListFill.h"
#include "widgets/Widgets.h"

#include <QComboBox>
#include <QLineEdit>

LabItemPickerWindow::LabItemPickerWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("LabItemPickerWindow");
    SetOuterSize(this, 421, 264);
    setWindowTitle("外加工项目选择");
    高级表格1 = AddPickerGrid(this, 415, 229, {"序号", "外加工项目名称", "单位", "价格", "加工厂家", "成本价"},
                              {35, 173, 35, 50, 120, 0});
    高级表格1->SetMoneyColumns({3});
    高级表格1->SetRowsBeforeScrollBar(8);
    OpenWindowDatabase(this, 数据库连接1);
    ListLabItems();
    高级表格1->SetCursor(1, 0);
    OnPick(高级表格1, true, [this](int row) { Pick(row); });
}

void LabItemPickerWindow::ListLabItems()
{
    // With a caller it does not know, the picker runs nothing and lists no row.
    if (BillArea* caller = BillArea::OfCaller(App().LabItemPickerCaller))
        记录集1.Run("select * from 外加工项目 where 加工内容&拼音简码 like "
                    + LikePattern(caller->编辑框加工项目->text()) + " and 厂家 ="
                    + QuoteSqlText(caller->组合框2->currentText()) + " order by 加工内容");
    const int count = FillList(高级表格1, 记录集1, {"加工内容", "单位", "售价", "厂家", "成本价"}, {3});
    高级表格1->SetColumnWidth(1, count < 8 ? 173 : 157);
    高级表格1->SetBlockAlignment(1, 0, count, 0, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 2, count, 3, Qt::AlignCenter);
}

void LabItemPickerWindow::Pick(int row)
{
    BillArea* caller = BillArea::OfCaller(App().LabItemPickerCaller);
    if (!caller)
        return;
    caller->透明标签加工项目->setText(高级表格1->CellText(row, 1));
    caller->透明标签生产厂家->setText(高级表格1->CellText(row, 4));
    caller->透明标签收费单位->setText(高级表格1->CellText(row, 2));
    caller->透明标签单位颗->setText(高级表格1->CellText(row, 2));
    caller->透明标签售价->setText(高级表格1->CellText(row, 3));
    SetBoxText(caller->编辑框外加工成本价, 高级表格1->CellText(row, 5));
    accept();
}
