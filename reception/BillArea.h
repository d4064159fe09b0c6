#pragma once
// The bill area of the two reception windows: the fee-entry and lab-entry pages, bill 1 (fee
// items) and bill 2 (lab work) with their buttons, the hidden totals and the payment strip.
// It shows and edits its owner's reception draft: the items picked and their quantities, both
// bills (which the two grids show), the amount received and the arrears; the totals are worked
// out from the bills' lines. It reads on its owner's database and opens the item pickers for
// its owner, which hand their pick to it.
#include <QWidget>

#include "db/models/BillTotals.h"
#include "db/models/ReceptionDraft.h"
#include "reception/BillItemPickerWindow.h"

class ClinicDatabase;
class Grid;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TransparentLabel;

class BillArea : public QWidget {
    Q_OBJECT
public:
    // Builds the controls and shows both bills of the draft, in the widths and captions of the
    // draft's kind of reception; FillLabCombo runs once the owner's database is open.
    BillArea(QWidget* owner, ClinicDatabase& file, ReceptionDraft& draft);

    QTabWidget* 高级选择夹1;

    // Fee-entry page.
    QLineEdit* 编辑框收费项目;
    QPushButton* 按钮查询;
    TransparentLabel* 透明标签收费项目;
    TransparentLabel* 透明标签备注信息;
    TransparentLabel* 透明标签单位;
    TransparentLabel* 透明标签单价;
    QLineEdit* 编辑框成本价;
    QLineEdit* 编辑框数量;
    TransparentLabel* 透明标签31;
    QPushButton* 按钮8;

    // Lab-entry page.
    QLineEdit* 编辑框外加工牙位;
    QLineEdit* 编辑框加工项目;
    QComboBox* 组合框2;
    QPushButton* 按钮查找;
    TransparentLabel* 透明标签加工项目;
    TransparentLabel* 透明标签生产厂家;
    TransparentLabel* 透明标签收费单位;
    TransparentLabel* 透明标签售价;
    QLineEdit* 编辑框外加工成本价;
    QLineEdit* 编辑框外加工数量;
    TransparentLabel* 透明标签单位颗;
    QPushButton* 按钮添加外加工票据;

    // The grids of the bills (row 0 title, row 1 headings, the lines from row 2) and their buttons.
    Grid* 高级表格2;
    QPushButton* 按钮票据一清空;
    QPushButton* 按钮票据一删除;
    QPushButton* 按钮票据一打印;
    Grid* 高级表格3;
    QPushButton* 按钮票据二清空;
    QPushButton* 按钮票据二删除;
    QPushButton* 按钮票据二打印;

    // Hidden totals.
    QLineEdit* 编辑框合计价格;
    QLineEdit* 编辑框外加工合计价格;
    QLineEdit* 编辑框项目成本价合计;
    QLineEdit* 编辑框外加工成本合计;

    // Payment strip; the owner adds its save button to 分组框6.
    QGroupBox* 分组框6;
    TransparentLabel* 透明标签57;
    QLineEdit* 编辑框已付款;
    QLineEdit* 编辑框欠费金额;

    void SetUpFeeBill();
    void SetUpLabBill();
    void FillLabCombo();
    void OpenFeeItemPicker();
    void OpenLabItemPicker();
    void AddFeeLine();
    void AddLabLine();
    void AdjustBillColumnWidths();
    void ClearBillEntry();
    void DeleteFeeLine();
    void DeleteLabLine();
    void ClearFeeBill();
    void ClearLabBill();
    void PrintFeeBill();
    void PrintLabBill();
    void RecomputeBillTotals();
    void UpdateArrears();

    int FeeLineCount() const { return draft_.feeBill.Count(); }
    int LabLineCount() const { return draft_.labBill.Count(); }

    // What a pick of the fee-item and of the lab-item picker writes into the entry pages.
    void TakeFeeItem(const PickedBillItem& item);
    void TakeLabItem(const PickedBillItem& item);

    // Brings the entry page that holds box to the front and gives box the focus.
    void FocusEntry(QWidget* box);

private:
    void BuildFeePage(QWidget* page);
    void BuildLabPage(QWidget* page);
    void BuildPaymentStrip();
    // Adds the line to the bill its grid shows, left-aligns the texts from column 1 to
    // lastTextColumn of every line, empties the entry for nextEntry and recomputes.
    void AddLine(BillLines& bill, Grid* grid, const BillLine& line, int lastTextColumn, QWidget* nextEntry);

    QWidget* owner_;
    ClinicDatabase& file_;
    ReceptionDraft& draft_;
};
