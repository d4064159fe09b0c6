/*
 * Writes a list's headings into a grid, and copies a row's key into a key box when the user moves
 * the cursor or the program names the row.
 */
#include "widgets/KeyedList.h"

#include "widgets/Grid.h"
#include "widgets/Widgets.h"

#include <QLineEdit>

void WriteListHeadings(Grid* grid, const QList<ListHeading>& headings, int lastCentredColumn,
                       int headingRow)
{
    grid->SetColumnCount(headings.size());
    // Every row up to headingRow stays fixed, so a bill's title row stays in view too.
    grid->SetHeadingRows(headingRow + 1);
    if (grid->RowCount() <= headingRow)
        grid->SetRowCount(headingRow + 1);
    for (int c = 0; c < headings.size(); ++c) {
        grid->SetCellText(headingRow, c, headings[c].text);
        grid->SetColumnWidth(c, headings[c].width);
    }
    grid->SetBlockAlignment(headingRow, 0, headingRow, lastCentredColumn, Qt::AlignCenter);
}

void KeepKeyOfCursorRow(Grid* list, int keyColumn, QLineEdit* keyBox)
{
    QObject::connect(list, &Grid::CursorChanged, keyBox, [=](int row) {
        TakeKeyOfRow(list, row, keyColumn, keyBox);
    });
}

void TakeKeyOfRow(Grid* list, int row, int keyColumn, QLineEdit* keyBox)
{
    // Only row 0 is skipped; SetBoxText runs the box's handlers even when the key is unchanged.
    if (row >= 1)
        SetBoxText(keyBox, list->CellText(row, keyColumn));
}
