#pragma once
// What the five item pickers share: their list and the keys that pick a row.
#include <QList>
#include <QStringList>
#include <functional>

class Grid;
class QDialog;

// The picker's list 高级表格1 at the top left of the picker, with the headings in row 0 and the
// column widths (0 hides a column); the heading row is centred.
Grid* AddPickerGrid(QDialog* picker, int width, int height, const QStringList& headings,
                    const QList<int>& widths);

// A double click on the list, and Enter in it when enterPicks, runs pick for the cursor row
// when that is a data row (row 1 or below); on the heading row nothing happens.
void OnPick(Grid* grid, bool enterPicks, std::function<void(int row)> pick);
