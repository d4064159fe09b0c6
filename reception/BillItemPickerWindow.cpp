#include "reception/BillItemPickerWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "reception/PickerGrid.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

#include <QHash>

namespace {

QHash<const QWidget*, BillItemCaller*>& Callers()
{
    static QHash<const QWidget*, BillItemCaller*> callers;
    return callers;
}

}  // namespace

void RegisterBillItemCaller(const QWidget* window, BillItemCaller* caller)
{
    Callers().insert(window, caller);
}

void UnregisterBillItemCaller(const QWidget* window)
{
    Callers().remove(window);
}

BillItemPickerWindow::BillItemPickerWindow(QWidget* parent, BillKind kind, const char* objectName,
                                           const char* title, const QStringList& headings,
                                           const QList<int>& widths, int moneyColumn)
    : QDialog(parent), kind_(kind), moneyColumn_(moneyColumn)
{
    setObjectName(objectName);
    SetOuterSize(this, 421, 264);
    setWindowTitle(QString::fromUtf8(title));
    高级表格1 = AddPickerGrid(this, 415, 229, headings, widths);
    高级表格1->SetMoneyColumns({moneyColumn});
    高级表格1->SetRowsBeforeScrollBar(8);
    OpenWindowDatabase(this, 数据库连接1);
    OnPick(高级表格1, true, [this](int row) { Pick(row); });
}

BillItemCaller* BillItemPickerWindow::Caller() const
{
    const QPointer<QWidget>& tag = kind_ == BillKind::Fee ? App().FeeItemPickerCaller : App().LabItemPickerCaller;
    return Callers().value(tag.data());
}

int BillItemPickerWindow::ListRows(const std::optional<QList<QStringList>>& rows)
{
    const int count = rows ? int(rows->size()) : 0;
    高级表格1->SetRowCount(count + 1);
    for (int row = 1; row <= count; ++row) {
        const QStringList& texts = (*rows)[row - 1];
        高级表格1->SetCellText(row, 0, QString::number(row));
        for (int column = 1; column <= texts.size(); ++column) {
            const QString& text = texts[column - 1];
            高级表格1->SetCellText(row, column, column == moneyColumn_ ? Money2(ToNumber(text)) : text);
        }
    }
    高级表格1->SetCursor(1, 0);
    return count;
}

void BillItemPickerWindow::Pick(int row)
{
    BillItemCaller* caller = Caller();
    if (!caller)
        return;
    caller->TakeItem(kind_, ItemAt(row));
    accept();
}
