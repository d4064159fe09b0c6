/*
 * Builds the list that every picker shows and wires how a row is picked from it. AddPickerGrid
 * places the named grid and writes its headings, and OnPick turns a double click, or Enter when
 * asked, into a call with the cursor row.
 */
#include "reception/PickerGrid.h"

#include "widgets/Grid.h"
#include "widgets/KeyedList.h"
#include "widgets/Widgets.h"

#include <QDialog>

Grid* AddPickerGrid(QDialog* picker, int width, int height, const QStringList& headings,
                    const QList<int>& widths)
{
    Grid* grid = NamedControl<Grid>(picker, "高级表格1");
    grid->setGeometry(0, 0, width, height);
    QList<ListHeading> columns;
    // Headings and widths are paired by index, so widths needs an entry for every heading.
    for (int c = 0; c < headings.size(); ++c)
        columns.append({headings[c], widths[c]});
    // The last column index is passed here, for example 7 for eight headings.
    WriteListHeadings(grid, columns, columns.size() - 1);
    return grid;
}

void OnPick(Grid* grid, bool enterPicks, std::function<void(int row)> pick)
{
    // The cursor row is read when the event fires, not when the handler is connected.
    auto pickCursorRow = [grid, pick] {
        if (grid->CursorRow() >= 1)
            pick(grid->CursorRow());
    };
    QObject::connect(grid, &Grid::DoubleClicked, grid, pickCursorRow);
    if (enterPicks)
        OnEnter(grid, pickCursorRow);
}
