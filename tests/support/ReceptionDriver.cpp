/*
 * Drives a reception window's bill area the way a user would, and reads back what it shows and
 * what it stores. AddFeeItem and AddLabItem switch the bill area's tab page and hand it an item
 * through TakeFeeItem or TakeLabItem, as a picker would. They then type the quantity and click the
 * add button, so the bill area's own add path runs. HandToBills links a picker to the bill area,
 * passing the current search text (and the chosen lab for lab items) and a callback into those
 * same Take methods. RowCells, HorizontalAlignment and StoredRows turn the grid and the stored
 * table into plain text for tests to compare.
 */
#include "support/ReceptionDriver.h"

#include "db/engine/RecordSet.h"
#include "reception/BillArea.h"
#include "reception/FeeItemPickerWindow.h"
#include "reception/LabItemPickerWindow.h"
#include "support/TestSupport.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

QStringList RowCells(const Grid* grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid->ColumnCount(); ++c)
        cells << grid->CellText(row, c);
    return cells;
}

int HorizontalAlignment(const Grid* grid, int row, int column)
{
    const Qt::Alignment alignment = grid->CellAlignment(row, column);
    // A cell with no alignment set gives a zero Alignment, reported as -1. Otherwise only the
    // horizontal bits are kept, so AlignRight|AlignVCenter gives AlignRight.
    return alignment ? int(alignment & Qt::AlignHorizontal_Mask) : -1;
}

void ShowActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    // If activation is not reported in time, the window is made active directly, so later focus
    // checks still see it as active.
    if (!QTest::qWaitForWindowActive(window))
        QApplication::setActiveWindow(window);
}

void AddFeeItem(BillArea* bills, const QString& name, const QString& price, const QString& cost,
                const QString& quantity)
{
    // Page 0 must be shown before the pick so that the pick lands on the fee page.
    bills->高级选择夹1->setCurrentIndex(0);
    // A pick empties the search box; what the test typed there before stays.
    const QString search = bills->编辑框收费项目->text();
    bills->TakeFeeItem({name, "备注" + name, "次", price, cost});
    bills->编辑框收费项目->setText(search);
    // ReplaceText selects the box's text first, so the quantity replaces any earlier text instead
    // of being added to it.
    ReplaceText(bills->编辑框数量, quantity);
    ClickButton(bills->按钮8);
}

void AddLabItem(BillArea* bills, const QString& tooth, const QString& name, const QString& lab,
                const QString& price, const QString& cost, const QString& quantity)
{
    bills->高级选择夹1->setCurrentIndex(1);
    ReplaceText(bills->编辑框外加工牙位, tooth);
    bills->TakeLabItem({name, lab, "颗", price, cost});
    ReplaceText(bills->编辑框外加工数量, quantity);
    ClickButton(bills->按钮添加外加工票据);
}

void HandToBills(FeeItemPickerWindow& picker, BillArea* bills)
{
    // The second field is left empty because the fee page offers no lab to choose.
    picker.HandPicksTo(bills->window(), {bills->编辑框收费项目->text(), QString()},
                       [bills](const PickedBillItem& item) { bills->TakeFeeItem(item); });
}

void HandToBills(LabItemPickerWindow& picker, BillArea* bills)
{
    picker.HandPicksTo(bills->window(), {bills->编辑框加工项目->text(), bills->组合框2->currentText()},
                       [bills](const PickedBillItem& item) { bills->TakeLabItem(item); });
}

QStringList StoredRows(TestProgram& program, const QString& table, const QString& columns)
{
    RecordSet records(program.Db());
    records.Run("select * from " + table);
    QStringList rows;
    // RecordCount is read once and the loop counts down while moving forward one record each pass.
    // Rows come out in the order the record set walks them, and an empty table gives an empty
    // list.
    for (int i = records.RecordCount(); i > 0; --i) {
        QStringList values;
        // The separator must be exactly comma then space: "a,b" is read as a single column name.
        for (const QString& column : columns.split(", "))
            values << records.Read(column);
        rows << values.join('|');
        records.MoveNext();
    }
    return rows;
}
