#pragma once
// Driving the reception windows' bill area in tests: bill lines are added as a user does after
// a pick, with the entry pages holding what the item pickers hand there.
#include <QString>

#include <QStringList>

class BillArea;
class FeeItemPickerWindow;
class Grid;
class LabItemPickerWindow;
class QWidget;
class TestProgram;

// The cells of one grid row, left to right.
QStringList RowCells(const Grid* grid, int row);
// The horizontal alignment of a cell; -1 for a cell no aligned block covers.
int HorizontalAlignment(const Grid* grid, int row, int column);

// Shows a window and makes it the active one, so that focus moves can be seen.
void ShowActive(QWidget* window);

// Hands a fee item to the fee page as the fee-item picker does, types the quantity and
// clicks "添加到票据".
void AddFeeItem(BillArea* bills, const QString& name, const QString& price, const QString& cost,
                const QString& quantity);

// Types the tooth position, hands a lab item to the lab page as the lab-item picker does,
// types the quantity and clicks "添加到票据".
void AddLabItem(BillArea* bills, const QString& tooth, const QString& name, const QString& lab,
                const QString& price, const QString& cost, const QString& quantity);

// Hands an item picker to the bill area of a reception window as the bill area's opening
// button does: the window, the search typed (and the lab chosen) there, and the bill area's
// way of taking the picked item. The picker lists its rows then.
void HandToBills(FeeItemPickerWindow& picker, BillArea* bills);
void HandToBills(LabItemPickerWindow& picker, BillArea* bills);

// The stored rows of a table in the order they were added, as the program reads them back
// (money as its shortest number text); columns are named as "a, b, c" and joined with "|".
QStringList StoredRows(TestProgram& program, const QString& table, const QString& columns);
