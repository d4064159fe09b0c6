/*
 * A dialog that lists the fee items in a grid and keeps the key of the item under the cursor in a
 * hidden box. InitFeeItemManagementWindow rebuilds the list and the count line, then reads the key
 * again. Add and Modify set App().FeeItemEditMode and open FeeItemEditWindow with that key. The
 * dialog's FeeItemsChanged signal triggers a rebuild. Delete removes the item named in the key
 * box, then rebuilds the list.
 */
#include "administration/FeeItemManagementWindow.h"

#include <QLineEdit>

#include "administration/CatalogueList.h"
#include "administration/FeeItemEditWindow.h"
#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/stores/CatalogueStore.h"
#include "platform/Platform.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

FeeItemManagementWindow::FeeItemManagementWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName("FeeItemManagementWindow");
    setWindowTitle("一般收费项目管理");
    SetOuterSize(this, 800, 600);

    std::tie(高级表格1, 透明标签1, 超级按钮1, 超级按钮2, 超级按钮3, 编辑框1) = BuildItemList(this);
    // The columns take 799 px, a few more than the window holds: the list scrolls sideways to
    // the initials column at its right edge.
    高级表格1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The key sits in column 7. Column 0 is the row number, and the seven texts that follow are
    // name, note, unit, price, cost, initials and key.
    KeepKeyOfCursorRow(高级表格1, 7, 编辑框1);
    高级表格1->SetRowsBeforeScrollBar(20);
    connect(超级按钮1, &PictureButton::clicked, this, &FeeItemManagementWindow::AddFeeItem);
    connect(超级按钮2, &PictureButton::clicked, this, &FeeItemManagementWindow::ModifyFeeItem);
    connect(超级按钮3, &PictureButton::clicked, this, &FeeItemManagementWindow::DeleteFeeItem);

    InitFeeItemManagementWindow();
}

void FeeItemManagementWindow::InitFeeItemManagementWindow()
{
    // The connection is opened once; later rebuilds reuse it.
    if (!数据库连接1.IsOpen())
        OpenWindowDatabase(this, 数据库连接1);
    WriteListHeadings(高级表格1, {{"序号", 60}, {"项目名称", 255}, {"备注信息", 184}, {"单位", 60},
                                  {"收费标准", 70}, {"成本价", 70}, {"拼音简码", 100}, {"项目代码", 0}},
                      6);

    // FillList returns the item count n that the widths, alignments and count line below use.
    // Columns 4 and 5 are the price and cost columns.
    const int n = FillList(高级表格1, ListTexts(CatalogueStore(数据库连接1).FeeItems(), [](const FeeItem& item) {
        return QStringList{item.name, item.note, item.unit, item.price,
                           item.cost, item.initials, QString::number(item.key)};
    }), {4, 5});
    // With 19 items or fewer the name column keeps 255 px; with 20 or more it gets 239.
    高级表格1->SetColumnWidth(1, n <= 19 ? 255 : 239);
    // Row 0 holds the headings, so rows 1 to n of the row-number and unit columns are centred.
    高级表格1->SetBlockAlignment(1, 0, n, 0, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 3, n, 3, Qt::AlignCenter);
    透明标签1->setText("现有一般治疗收费项目" + QString::number(n) + "条。");

    // The rebuild may have put another item (or none) under the cursor without telling: the
    // key box names the item now under the cursor, so a second delete never reports one item
    // while deleting none.
    编辑框1->clear();
    TakeKeyOfRow(高级表格1, 高级表格1->CursorRow(), 7, 编辑框1);
}

void FeeItemManagementWindow::AddFeeItem()
{
    OpenFeeItemEdit(EditMode::Add);
}

void FeeItemManagementWindow::OpenFeeItemEdit(EditMode mode)
{
    App().FeeItemEditMode = mode;
    // The cursor row's key is passed in both modes; the Add path of the edit dialog does not use
    // it.
    FeeItemEditWindow dialog(this, 编辑框1->text());
    // The dialog lives on the stack, so the connection lasts only while exec runs.
    connect(&dialog, &FeeItemEditWindow::FeeItemsChanged, this, &FeeItemManagementWindow::InitFeeItemManagementWindow);
    dialog.exec();
}

void FeeItemManagementWindow::ModifyFeeItem()
{
    // Row 0 holds the headings, so a cursor at row 0 or below means no item is chosen.
    if (高级表格1->CursorRow() <= 0) {
        ShowMessage("请先选择您要修改的收费项目", MbExclamation, "提示");
        return;
    }
    OpenFeeItemEdit(EditMode::Modify);
}

void FeeItemManagementWindow::DeleteFeeItem()
{
    const int row = 高级表格1->CursorRow();
    if (row <= 0) {
        ShowMessage("请先选择您要删除的收费项目", MbExclamation, "提示");
        return;
    }
    qint64 key = 0;
    // An empty or unparsable key box ends the delete with no message.
    if (!ParseKey(编辑框1->text(), &key))
        return;
    if (!CatalogueStore(数据库连接1).DeleteFeeItem(key)) {
        ShowDatabaseWriteFailure();
        return;
    }
    // The name is read from the grid before the rebuild replaces the rows.
    ShowMessage("项目名称" + 高级表格1->CellText(row, 1) + "已经成功删除。", MbOk, "提示");
    InitFeeItemManagementWindow();
}
