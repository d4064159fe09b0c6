/*
 * Builds bill grids and turns any grid into printable HTML. SetUpBillGrid makes a two-row grid
 * with headings in row 1 and a merged title in row 0. GridPrintHtml walks every row: a row whose
 * first cell spans columns becomes one centred bold cell, and any other row writes only columns of
 * nonzero width. PrintGrid passes that HTML to PrintHtml, and PrintBill calls it only when a line
 * follows the two top rows.
 */
#include "widgets/Bill.h"

#include "platform/Platform.h"
#include "widgets/Grid.h"
#include "widgets/KeyedList.h"

void SetUpBillGrid(Grid* bill, const QString& title, int titleSpan, int lastCentredColumn,
                   const QStringList& headings, const QList<int>& widths)
{
    QList<ListHeading> columns;
    for (int c = 0; c < headings.size(); ++c)
        columns.append({headings[c], widths.value(c)});
    bill->SetRowCount(2);
    WriteListHeadings(bill, columns, lastCentredColumn, 1);
    bill->MergeTitleRow(title, titleSpan);
    bill->SetBlockAlignment(0, 0, 0, lastCentredColumn, Qt::AlignCenter);
    bill->SetRowFont(0, 14, true);
}

// Hidden columns report width 0 through ColumnWidth, so both branches leave them out.
QString GridPrintHtml(Grid* grid)
{
    QString html = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">";
    for (int r = 0; r < grid->RowCount(); ++r) {
        html += "<tr>";
        if (grid->columnSpan(r, 0) > 1) {
            // A merged title row: one cell over the visible columns.
            int visible = 0;
            for (int c = 0; c < grid->ColumnCount(); ++c)
                if (grid->ColumnWidth(c) > 0)
                    ++visible;
            html += QString("<td colspan=\"%1\" align=\"center\"><b>%2</b></td>")
                        .arg(visible).arg(grid->CellText(r, 0).toHtmlEscaped());
        } else {
            for (int c = 0; c < grid->ColumnCount(); ++c)
                if (grid->ColumnWidth(c) > 0)
                    html += "<td>" + grid->CellText(r, c).toHtmlEscaped() + "</td>";
        }
        html += "</tr>";
    }
    return html + "</table>";
}

void PrintGrid(Grid* grid, QWidget* parent)
{
    PrintHtml(GridPrintHtml(grid), parent);
}

void PrintBill(Grid* bill, QWidget* parent)
{
    // Rows 0 and 1 are the title and headings, so a third row means at least one bill line.
    if (bill->RowCount() >= 3)
        PrintGrid(bill, parent);
}
