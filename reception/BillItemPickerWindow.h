#pragma once
// What the fee-item and the lab-item pickers share: the list of their caller's search and the
// pick handed to the caller. The bill area that opens a picker hands it its window, its search
// and its way of taking the item; the picker answers it while its tag (App().FeeItemPickerCaller,
// LabItemPickerCaller) names that window.
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <optional>

#include "db/ClinicDatabase.h"
#include "reception/PickerGrid.h"

struct AppState;
class Grid;

// An item as a picker hands it over: the texts its list shows.
struct PickedBillItem {
    QString name;
    QString detail;   // the fee item's remark, the lab item's lab
    QString unit;
    QString price;    // "%.2f"
    QString cost;
};

// What the caller searches for.
struct BillItemSearch {
    QString typed;
    QString lab;      // lab items only
};

class BillItemPickerWindow : public QDialog {
    Q_OBJECT
public:
    Grid* 高级表格1;

    // The window that opens the picker gives its search and its way of taking the picked item,
    // once, before it opens the picker. The picker lists the items found when its tag names
    // caller; with a tag naming any other window (or none) it reads nothing and lists no row.
    void HandPicksTo(QWidget* caller, const BillItemSearch& search,
                     std::function<void(const PickedBillItem&)> take);

    // Hands the item of a data row to the caller and closes; with a tag naming no caller that
    // takes picks, nothing is handed and the picker stays open.
    void Pick(int row);

protected:
    // The picker's window and list; its heading row is centred and the money column shows
    // "%.2f". The list stays empty until the caller hands its search.
    BillItemPickerWindow(QWidget* parent, QPointer<QWidget> AppState::*tag, const char* objectName,
                         const char* title, const QStringList& headings, const QList<int>& widths,
                         int moneyColumn);

    // Lists the items of search, or no row without one, and arranges the list for their count.
    virtual void ListItems(const std::optional<BillItemSearch>& search) = 0;
    // Lists the rows' texts from row 1 (column 0 the serial number, then the row's texts) and
    // puts the cursor on row 1. The rows listed.
    int ListRows(const QList<QStringList>& rows);
    // The item a data row shows.
    virtual PickedBillItem ItemAt(int row) const = 0;

    ClinicDatabase 数据库连接1;

private:
    QPointer<QWidget> AppState::*tag_;
    int moneyColumn_;
    PickReceiver<PickedBillItem> receiver_;
};
