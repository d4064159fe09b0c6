#pragma once
// The bill grids of the reception windows and of the record windows: a merged title in row 0,
// the headings in row 1 and the lines from row 2.
#include <QList>
#include <QString>
#include <QStringList>

class Grid;
class QWidget;

// Sets up an empty bill: row 0 one title cell over the first titleSpan columns in size 14 and
// bold, the headings in row 1 with the columns' widths (0 hides a column), rows 0 and 1 centred
// over columns 0 to lastCentredColumn.
void SetUpBillGrid(Grid* bill, const QString& title, int titleSpan, int lastCentredColumn,
                   const QStringList& headings, const QList<int>& widths);

// The text document a grid prints as: an HTML table of the title row and the visible columns
// (a column of width 0 never goes on paper).
QString GridPrintHtml(Grid* grid);
// Prints the title row and the visible columns of a grid through the print dialog.
void PrintGrid(Grid* grid, QWidget* parent = nullptr);

// The amount columns of the two bills: unit price and total of a fee bill, of a lab bill.
inline const QList<int> FeeBillMoneyColumns{4, 7};
inline const QList<int> LabBillMoneyColumns{5, 8};

// Prints a bill that holds at least one line; an empty bill prints nothing.
void PrintBill(Grid* bill, QWidget* parent);
