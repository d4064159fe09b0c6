#pragma once
// What the pickers share: their list, the keys that pick a row and the hand-over of a pick.
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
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

// The window a picker hands its pick to, and that window's own way of taking it. The window
// that opens a picker sets it; a pick is handed over only while the picker's caller tag names
// that window, so a tag naming any other window (or none) takes nothing.
class PickReceiver {
public:
    void Set(QWidget* window, std::function<void(const QString&)> take);
    // Hands text over when tagged is the receiving window; false, and nothing handed, otherwise.
    bool Hand(const QWidget* tagged, const QString& text) const;

private:
    QPointer<QWidget> window_;
    std::function<void(const QString&)> take_;
};
