/*
 * Runs what the two item pickers share. The constructor builds the window, its list and its
 * database, and sends a pick of a row to Pick. HandPicksTo stores the caller and its callback,
 * then lists the search only while the tag in App() names that caller. Pick hands ItemAt(row)
 * through the receiver and closes only when the hand-over succeeds.
 */
#include "reception/BillItemPickerWindow.h"

#include "app/AppState.h"
#include "app/ListFill.h"
#include "app/DatabaseTrouble.h"
#include "reception/PickerGrid.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

// The tag is a member pointer into AppState, read through App() at the time of each hand-over
// rather than once here.
BillItemPickerWindow::BillItemPickerWindow(QWidget* parent, QPointer<QWidget> AppState::*tag,
                                           const char* objectName, const char* title,
                                           const QStringList& headings, const QList<int>& widths,
                                           int moneyColumn)
    : QDialog(parent), tag_(tag), moneyColumn_(moneyColumn)
{
    setObjectName(objectName);
    SetOuterSize(this, 421, 264);
    setWindowTitle(QString::fromUtf8(title));
    高级表格1 = AddPickerGrid(this, 415, 229, headings, widths);
    高级表格1->SetRowsBeforeScrollBar(8);
    OpenWindowDatabase(this, 数据库连接1);
    OnPick(高级表格1, true, [this](int row) { Pick(row); });
}

void BillItemPickerWindow::HandPicksTo(QWidget* caller, const BillItemSearch& search,
                                       std::function<void(const PickedBillItem&)> take)
{
    receiver_.Set(caller, std::move(take));
    // When the tag names another window, ListItems gets nullopt and the list stays empty.
    ListItems(receiver_.Answers(App().*tag_) ? std::optional(search) : std::nullopt);
}

int BillItemPickerWindow::ListRows(const QList<QStringList>& rows)
{
    const int count = FillList(高级表格1, rows, {moneyColumn_});
    // The cursor starts on row 1, the first data row, even when no row was listed.
    高级表格1->SetCursor(1, 0);
    return count;
}

void BillItemPickerWindow::Pick(int row)
{
    // accept ends the picker's exec only after the caller has taken the item.
    if (receiver_.Hand(App().*tag_, ItemAt(row)))
        accept();
}
