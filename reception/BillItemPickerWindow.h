#pragma once
// What the fee-item and the lab-item pickers share: the list of their caller's search, the
// pick handed to the caller, and the windows they answer. A caller registers its window; a
// picker answers the window its tag (App().FeeItemPickerCaller, LabItemPickerCaller) names.
#include <QDialog>
#include <QList>
#include <QStringList>

#include <optional>

#include "db/BillLines.h"
#include "db/Connection.h"

class Grid;

// An item as a picker hands it over: the texts its list shows.
struct PickedBillItem {
    QString name;
    QString detail;   // the fee item's remark, the lab item's lab
    QString unit;
    QString price;    // "%.2f"
    QString cost;
};

// What the caller holds for a picker's search.
struct BillItemSearch {
    QString typed;
    QString lab;      // lab items only
};

// A window part that fills its bills from the item pickers.
class BillItemCaller {
public:
    virtual BillItemSearch SearchOf(BillKind kind) const = 0;
    virtual void TakeItem(BillKind kind, const PickedBillItem& item) = 0;

protected:
    ~BillItemCaller() = default;
};

// The pickers tagged with window answer caller, until the window is unregistered.
void RegisterBillItemCaller(const QWidget* window, BillItemCaller* caller);
void UnregisterBillItemCaller(const QWidget* window);

class BillItemPickerWindow : public QDialog {
    Q_OBJECT
public:
    Grid* 高级表格1;

    // Hands the item of a data row to the caller and closes; without a caller nothing happens.
    void Pick(int row);

protected:
    // The picker's window and list; its heading row is centred and the money column shows
    // "%.2f". The list stays empty until ListRows.
    BillItemPickerWindow(QWidget* parent, BillKind kind, const char* objectName, const char* title,
                         const QStringList& headings, const QList<int>& widths, int moneyColumn);

    // The caller the picker's tag names; none for a window that is gone or fills no bills.
    BillItemCaller* Caller() const;
    // Lists the rows found from row 1 (column 0 the serial number, then the row's texts) and
    // puts the cursor on row 1; none found or a failed read lists nothing. The rows listed.
    int ListRows(const std::optional<QList<QStringList>>& rows);
    // The item a data row shows.
    virtual PickedBillItem ItemAt(int row) const = 0;

    Connection 数据库连接1;

private:
    BillKind kind_;
    int moneyColumn_;
};
