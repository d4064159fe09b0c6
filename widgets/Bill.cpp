#include "widgets/Bill.h"

#include "platform/Platform.h"
#include "widgets/Grid.h"

void SetUpBillGrid(Grid* bill, const QString& title, int titleSpan, int lastCentredColumn,
                   const QStringList& headings, const QList<int>& widths)
{
    bill->SetRowCount(2);
    SetUpGridColumns(bill, 1, headings, widths);
    bill->MergeTitleRow(title, titleSpan);
    bill->SetBlockAlignment(0, 0, 1, lastCentredColumn, Qt::AlignCenter);
    bill->SetRowFont(0, 14, true);
}

void PrintBill(Grid* bill, QWidget* parent)
{
    if (bill->RowCount() >= 3)
        PrintGrid(bill, parent);
}
