/*
 * Writes catalogue rows into a grid below the heading row 0, and fills combo boxes with item
 * values that start at 1.
 */
#include "app/ListFill.h"

#include "text/TextRoutines.h"
#include "widgets/Grid.h"

#include <QComboBox>

namespace {

// Row row of a list: column 0 the serial number, then the texts, money columns as "%.2f".
void WriteListRow(Grid* grid, int row, const QStringList& texts, const QList<int>& moneyColumns)
{
    grid->SetCellText(row, 0, QString::number(row));
    for (int column = 1; column <= texts.size(); ++column) {
        const QString& text = texts[column - 1];
        // Example: texts {"A", "12.5"} with money column 2 write "A" in column 1 and "12.50" in
        // column 2.
        grid->SetCellText(row, column, moneyColumns.contains(column) ? Money2(ToNumber(text)) : text);
    }
}

}  // namespace

int FillList(Grid* grid, const QList<QStringList>& rows, const QList<int>& moneyColumns)
{
    grid->SetMoneyColumns(moneyColumns);
    // One row is added for the headings, so three rows set the count to 4.
    grid->SetRowCount(int(rows.size()) + 1);
    for (int i = 1; i <= rows.size(); ++i)
        WriteListRow(grid, i, rows[i - 1], moneyColumns);
    return int(rows.size());
}

void FillCombo(QComboBox* box, const QStringList& items)
{
    for (int i = 0; i < items.size(); ++i)
        box->addItem(items[i], i + 1);
    box->setCurrentIndex(-1);
    if (box->isEditable())
        box->clearEditText();
}
