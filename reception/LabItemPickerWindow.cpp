/*
 * Lists the lab items of the chosen lab that match the typed text. ItemAt then turns a picked row
 * back into a bill item by reading the grid's columns in a fixed order.
 */
#include "reception/LabItemPickerWindow.h"

#include "app/AppState.h"
#include "app/ListFill.h"
#include "db/stores/CatalogueStore.h"
#include "widgets/Grid.h"

LabItemPickerWindow::LabItemPickerWindow(QWidget* parent)
    : BillItemPickerWindow(parent, &AppState::LabItemPickerCaller, "LabItemPickerWindow", "外加工项目选择",
                           {"序号", "外加工项目名称", "单位", "价格", "加工厂家", "成本价"}, {35, 173, 35, 50, 120, 0}, 3)
{
}

void LabItemPickerWindow::ListItems(const std::optional<BillItemSearch>& search)
{
    // Without a search nothing is read and no row is listed; a failed read lists none either.
    std::optional<QList<LabItem>> items;
    if (search)
        items = CatalogueStore(数据库连接1).SearchLabItems(search->typed, search->lab);
    const int count = ListRows(ListTexts(items, [](const LabItem& item) {
        return QStringList{item.name, item.unit, item.price, item.lab, item.cost};
    }));
    // The name column is 173 wide under 8 rows (for example 5 rows) and 157 wide from 8 rows on.
    高级表格1->SetColumnWidth(1, count < 8 ? 173 : 157);
    高级表格1->SetBlockAlignment(1, 0, count, 0, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 2, count, 3, Qt::AlignCenter);
}

PickedBillItem LabItemPickerWindow::ItemAt(int row) const
{
    // The grid holds name, unit, price, lab and cost in columns 1 to 5, but the item is built in
    // the order name, lab, unit, price, cost.
    return {高级表格1->CellText(row, 1), 高级表格1->CellText(row, 4), 高级表格1->CellText(row, 2),
            高级表格1->CellText(row, 3), 高级表格1->CellText(row, 5)};
}
