/*
 * Lists the fee items that match the typed search text. It builds the picked bill item from the
 * grid's columns 1 to 5, so the listing and ItemAt must keep the same column order.
 */
#include "reception/FeeItemPickerWindow.h"

#include "app/AppState.h"
#include "app/ListFill.h"
#include "db/stores/CatalogueStore.h"
#include "widgets/Grid.h"

FeeItemPickerWindow::FeeItemPickerWindow(QWidget* parent)
    : BillItemPickerWindow(parent, &AppState::FeeItemPickerCaller, "FeeItemPickerWindow", "常用诊疗项目选择",
                           {"序号", "收费项目名称", "备注", "单位", "单价", "成本价"}, {40, 155, 90, 40, 70, 0}, 4)
{
}

void FeeItemPickerWindow::ListItems(const std::optional<BillItemSearch>& search)
{
    // Without a search nothing is read and no row is listed; a failed read lists none either.
    std::optional<QList<FeeItem>> items;
    if (search)
        items = CatalogueStore(数据库连接1).SearchFeeItems(search->typed);
    // Columns 1 to 5 get name, note, unit, price and cost. The cost column has width 0, yet ItemAt
    // still reads it from column 5.
    const int count = ListRows(ListTexts(items, [](const FeeItem& item) {
        return QStringList{item.name, item.note, item.unit, item.price, item.cost};
    }));
    // With fewer than 8 rows, for example 5, the name column widens from 155 to 172; with 8 or
    // more it keeps its width.
    if (count < 8)
        高级表格1->SetColumnWidth(1, 172);
    高级表格1->SetBlockAlignment(1, 0, count, 0, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 1, count, 2, Qt::AlignLeft);
    高级表格1->SetBlockAlignment(1, 3, count, 3, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 4, count, 4, Qt::AlignLeft);
}

PickedBillItem FeeItemPickerWindow::ItemAt(int row) const
{
    return {高级表格1->CellText(row, 1), 高级表格1->CellText(row, 2), 高级表格1->CellText(row, 3),
            高级表格1->CellText(row, 4), 高级表格1->CellText(row, 5)};
}
