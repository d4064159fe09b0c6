/*
 * Builds and runs the bill area shared by both reception windows. A pick from the fee or lab
 * picker fills draft_.feeEntry or draft_.labEntry, and the quantity and tooth boxes are kept in
 * them as typed. AddFeeLine and AddLabLine check the entry, then AddLine appends it to
 * draft_.feeBill or draft_.labBill, which the two grids follow from row 2, clears both entries and
 * recomputes. RecomputeBillTotals writes draft_.Totals() into the hidden boxes and the payment
 * strip and sets the amount received to the grand total, after which the arrears follow. VariantOf
 * supplies the widths and captions that differ between a new-patient and a revisit reception.
 */
#include "reception/BillArea.h"

#include "app/AppState.h"
#include "app/ListFill.h"
#include "db/models/BillTotals.h"
#include "db/stores/CatalogueStore.h"
#include "platform/Platform.h"
#include "reception/FeeItemPickerWindow.h"
#include "reception/LabItemPickerWindow.h"
#include "reception/ReceptionControls.h"
#include "widgets/Bill.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Where the two reception windows' bill areas differ.
struct BillAreaVariant {
    int feeNameWidth;         // bill 1 column 1 up to 8 rows
    int feeNameNarrowWidth;   // bill 1 column 1 beyond 8 rows
    int feeRemarkWidth;       // bill 1 column 2
    int feeQuantityWidth;     // bill 1 column 6
    int labTitleSpan;         // bill 2 title merge and centring
    const char* totalCaption;
    const char* arrearsCaption;
};

// Every kind but NewPatient gets the revisit variant.
const BillAreaVariant& VariantOf(ReceptionKind kind)
{
    // For example a new-patient fee name column is 242 wide and 226 once the bill has more than
    // six lines; a revisit one is 250 and 234.
    static const BillAreaVariant newPatient{242, 226, 100, 50, 10, "标准费用：", "欠费金额："};
    static const BillAreaVariant revisit{250, 234, 102, 40, 11, "费用总计：", "欠款金额："};
    return kind == ReceptionKind::NewPatient ? newPatient : revisit;
}

// The bill's item column narrows for its vertical scroll bar from 7 fee lines (more than 8 rows)
// and from 5 lab lines (more than 6 rows).
constexpr int FeeLinesBeforeNarrow = 6;
constexpr int LabLinesBeforeNarrow = 4;
// The lab item column is the same for both kinds: 172, narrowing to 156.
constexpr int LabItemWidth = 172;
constexpr int LabItemNarrowWidth = 156;

// The picked item into the entry of its page; the quantity and the tooth typed there stay.
void TakePick(BillLine& entry, const PickedBillItem& item)
{
    entry.name = item.name;
    entry.detail = item.detail;
    entry.unit = item.unit;
    entry.price = item.price;
    entry.cost = item.cost;
}

}  // namespace

// file_ and draft_ are references, so the database and the draft must outlive this area.
BillArea::BillArea(QWidget* owner, ClinicDatabase& file, ReceptionDraft& draft)
    : QWidget(owner), owner_(owner), file_(file), draft_(draft)
{
    setObjectName("BillArea");

    高级选择夹1 = NamedControl<QTabWidget>(this, "高级选择夹1");
    高级选择夹1->setGeometry(0, 0, 604, 116);
    // The pages are created without a parent; addTab takes them into the tab widget.
    auto* feePage = new QWidget;
    auto* labPage = new QWidget;
    高级选择夹1->addTab(feePage, "  治疗项目  ");
    高级选择夹1->addTab(labPage, "  外加工项目  ");
    // The fee page is added first and the lab page second, which makes index 1 the lab page in the
    // currentChanged handler and in FocusEntry.
    BuildFeePage(feePage);
    BuildLabPage(labPage);

    高级表格2 = NamedControl<Grid>(this, "高级表格2");
    // Eight rows are the title, the headings and six lines, matching FeeLinesBeforeNarrow.
    高级表格2->SetRowsBeforeScrollBar(8);
    高级表格2->setGeometry(0, 120, 604, 196);
    按钮票据一清空 = MakeButton(this, "按钮票据一清空", "票据一清空");
    按钮票据一清空->setGeometry(290, 320, 100, 26);
    按钮票据一删除 = MakeButton(this, "按钮票据一删除", "票据一删除");
    按钮票据一删除->setGeometry(396, 320, 100, 26);
    按钮票据一打印 = MakeButton(this, "按钮票据一打印", "票据一打印");
    按钮票据一打印->setGeometry(502, 320, 100, 26);

    高级表格3 = NamedControl<Grid>(this, "高级表格3");
    高级表格3->SetRowsBeforeScrollBar(6);
    高级表格3->setGeometry(0, 350, 604, 166);
    按钮票据二清空 = MakeButton(this, "按钮票据二清空", "票据二清空");
    按钮票据二清空->setGeometry(290, 520, 100, 26);
    按钮票据二删除 = MakeButton(this, "按钮票据二删除", "票据二删除");
    按钮票据二删除->setGeometry(396, 520, 100, 26);
    按钮票据二打印 = MakeButton(this, "按钮票据二打印", "票据二打印");
    按钮票据二打印->setGeometry(502, 520, 100, 26);

    编辑框合计价格 = HiddenBox(this, "编辑框合计价格");
    编辑框外加工合计价格 = HiddenBox(this, "编辑框外加工合计价格");
    编辑框项目成本价合计 = HiddenBox(this, "编辑框项目成本价合计");
    编辑框外加工成本合计 = HiddenBox(this, "编辑框外加工成本合计");

    // The strip must exist before the KeepText calls and the connect below, which use 编辑框已付款 and
    // 编辑框欠费金额 created here.
    BuildPaymentStrip();

    // Switching pages puts the focus in the first box of the page shown: the tooth on the lab
    // page, the search on the fee page.
    connect(高级选择夹1, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            编辑框外加工牙位->setFocus();
        else
            编辑框收费项目->setFocus();
    });
    connect(按钮查询, &QPushButton::clicked, this, &BillArea::OpenFeeItemPicker);
    connect(按钮8, &QPushButton::clicked, this, &BillArea::AddFeeLine);
    connect(按钮查找, &QPushButton::clicked, this, &BillArea::OpenLabItemPicker);
    connect(按钮添加外加工票据, &QPushButton::clicked, this, &BillArea::AddLabLine);
    connect(按钮票据一清空, &QPushButton::clicked, this, &BillArea::ClearFeeBill);
    connect(按钮票据一删除, &QPushButton::clicked, this, &BillArea::DeleteFeeLine);
    connect(按钮票据一打印, &QPushButton::clicked, this, &BillArea::PrintFeeBill);
    connect(按钮票据二清空, &QPushButton::clicked, this, &BillArea::ClearLabBill);
    connect(按钮票据二删除, &QPushButton::clicked, this, &BillArea::DeleteLabLine);
    connect(按钮票据二打印, &QPushButton::clicked, this, &BillArea::PrintLabBill);
    // The draft takes every change of the boxes it keeps, typed or written, before the arrears
    // follow the amount received.
    KeepText(编辑框数量, draft_.feeEntry.quantity);
    KeepText(编辑框外加工牙位, draft_.labEntry.tooth);
    KeepText(编辑框外加工数量, draft_.labEntry.quantity);
    KeepText(编辑框已付款, draft_.paid);
    KeepText(编辑框欠费金额, draft_.arrears);
    connect(编辑框已付款, &QLineEdit::textChanged, this, &BillArea::UpdateArrears);

    // The Enter steps of the entry pages.
    OnEnter(编辑框收费项目, [this] { OpenFeeItemPicker(); });
    OnEnter(编辑框数量, [this] { AddFeeLine(); });
    OnEnter(编辑框外加工牙位, [this] { FocusEntry(编辑框加工项目); });
    OnEnter(编辑框加工项目, [this] { FocusEntry(组合框2); });
    // Enter in the lab combo searches with the typed item and the chosen lab, then moves on to the
    // quantity.
    OnEnter(组合框2, [this] {
        OpenLabItemPicker();
        FocusEntry(编辑框外加工数量);
    });
    OnEnter(编辑框外加工数量, [this] {
        AddLabLine();
        FocusEntry(编辑框外加工牙位);
    });

    // The bills are set up last, once the draft's kind and every control exist.
    SetUpFeeBill();
    SetUpLabBill();
}

void BillArea::BuildFeePage(QWidget* page)
{
    PlaceLabel(page, QString(), "查询条件：", 8, 6, 70, 24);
    编辑框收费项目 = Box(page, "编辑框收费项目", 78, 6, 180);
    按钮查询 = MakeButton(page, "按钮查询", "查  询");
    按钮查询->setGeometry(264, 5, 70, 26);

    PlaceLabel(page, QString(), "收费项目：", 8, 34, 70, 24);
    透明标签收费项目 = PlaceLabel(page, "透明标签收费项目", QString(), 78, 34, 200, 24);
    PlaceLabel(page, QString(), "规格或备注：", 290, 34, 80, 24);
    透明标签备注信息 = PlaceLabel(page, "透明标签备注信息", QString(), 370, 34, 220, 24);

    PlaceLabel(page, QString(), "单位：", 8, 60, 40, 24);
    透明标签单位 = PlaceLabel(page, "透明标签单位", QString(), 48, 60, 60, 24);
    PlaceLabel(page, QString(), "单价：", 112, 60, 40, 24);
    透明标签单价 = PlaceLabel(page, "透明标签单价", QString(), 152, 60, 80, 24);
    // The cost price is kept in a hidden box, never shown on the page.
    编辑框成本价 = HiddenBox(page, "编辑框成本价");
    PlaceLabel(page, QString(), "数量：", 240, 60, 40, 24);
    编辑框数量 = Box(page, "编辑框数量", 280, 60, 60);
    透明标签31 = PlaceLabel(page, "透明标签31", QString(), 344, 60, 50, 24);
    按钮8 = MakeButton(page, "按钮8", "添加到票据");
    按钮8->setGeometry(480, 59, 100, 26);
}

void BillArea::BuildLabPage(QWidget* page)
{
    PlaceLabel(page, QString(), "牙位：", 8, 6, 40, 24);
    编辑框外加工牙位 = Box(page, "编辑框外加工牙位", 48, 6, 90);
    PlaceLabel(page, QString(), "加工项目：", 146, 6, 70, 24);
    编辑框加工项目 = Box(page, "编辑框加工项目", 216, 6, 110);
    组合框2 = NamedControl<QComboBox>(page, "组合框2");
    组合框2->setGeometry(332, 6, 160, 24);
    按钮查找 = MakeButton(page, "按钮查找", "查  找");
    按钮查找->setGeometry(500, 5, 70, 26);

    PlaceLabel(page, QString(), "加工项目：", 8, 34, 70, 24);
    透明标签加工项目 = PlaceLabel(page, "透明标签加工项目", QString(), 78, 34, 200, 24);
    PlaceLabel(page, QString(), "生产厂家：", 290, 34, 70, 24);
    透明标签生产厂家 = PlaceLabel(page, "透明标签生产厂家", QString(), 360, 34, 230, 24);

    PlaceLabel(page, QString(), "单位：", 8, 60, 40, 24);
    透明标签收费单位 = PlaceLabel(page, "透明标签收费单位", QString(), 48, 60, 60, 24);
    PlaceLabel(page, QString(), "售价：", 112, 60, 40, 24);
    透明标签售价 = PlaceLabel(page, "透明标签售价", QString(), 152, 60, 80, 24);
    编辑框外加工成本价 = HiddenBox(page, "编辑框外加工成本价");
    PlaceLabel(page, QString(), "数量：", 240, 60, 40, 24);
    编辑框外加工数量 = Box(page, "编辑框外加工数量", 280, 60, 60);
    透明标签单位颗 = PlaceLabel(page, "透明标签单位颗", QString(), 344, 60, 50, 24);
    按钮添加外加工票据 = MakeButton(page, "按钮添加外加工票据", "添加到票据");
    按钮添加外加工票据->setGeometry(480, 59, 100, 26);
}

void BillArea::BuildPaymentStrip()
{
    // The draft's kind picks the captions of the total and the arrears.
    const BillAreaVariant& variant = VariantOf(draft_.kind);
    分组框6 = NamedControl<QGroupBox>(this, "分组框6");
    分组框6->setGeometry(0, 550, 604, 70);
    PlaceLabel(分组框6, QString(), QString::fromUtf8(variant.totalCaption), 8, 24, 70, 24);
    透明标签57 = PlaceLabel(分组框6, "透明标签57", QString(), 78, 24, 70, 24);
    AlignAmounts({透明标签57});
    PlaceLabel(分组框6, QString(), "元", 148, 24, 16, 24);
    PlaceLabel(分组框6, QString(), "实际收取：", 170, 24, 70, 24);
    编辑框已付款 = Box(分组框6, "编辑框已付款", 240, 24, 70);
    PlaceLabel(分组框6, QString(), "元", 312, 24, 16, 24);
    PlaceLabel(分组框6, QString(), QString::fromUtf8(variant.arrearsCaption), 334, 24, 70, 24);
    编辑框欠费金额 = Box(分组框6, "编辑框欠费金额", 404, 24, 70);
    PlaceLabel(分组框6, QString(), "元", 476, 24, 16, 24);
}

void BillArea::SetUpFeeBill()
{
    const BillAreaVariant& variant = VariantOf(draft_.kind);
    // Columns 5 (成本价), 8 (成本价合计) and 9 (门诊号) have width 0, so they hold values without showing
    // them.
    SetUpBillGrid(高级表格2, "一般诊疗项目收费清单  （票据一）", 10, 9,
                  {"序号", "收费项目", "规格或备注", "单位", "单价", "成本价", "数量", "合计",
                   "成本价合计", "门诊号"},
                  {50, variant.feeNameWidth, variant.feeRemarkWidth, 50, 50, 0,
                   variant.feeQuantityWidth, 60, 0, 0});
    高级表格2->SetMoneyColumns(FeeBillMoneyColumns);
    // The grid follows the bill from row 2, so bill line i shows at grid row i + 2.
    高级表格2->FollowRows(&draft_.feeBill, 2);
}

void BillArea::SetUpLabBill()
{
    const int span = VariantOf(draft_.kind).labTitleSpan;
    // The title span is 10 for a new patient and 11 for a revisit. Columns 6, 9 and 10 have width
    // 0.
    SetUpBillGrid(高级表格3, "外加工项目收费清单  （票据二）", span, span - 1,
                  {"序号", "牙位", "外加工项目名称", "加工厂家", "单位", "单价", "成本价", "数量",
                   "合计", "成本价合计", "门诊号"},
                  {40, 80, LabItemWidth, 120, 40, 50, 0, 40, 60, 0, 0});
    高级表格3->SetMoneyColumns(LabBillMoneyColumns);
    高级表格3->FollowRows(&draft_.labBill, 2);
}

void BillArea::FillLabCombo()
{
    // A failed read has been reported; the combo then stays empty.
    FillCombo(组合框2, CatalogueStore(file_).LabNames().value_or(QStringList()));
    // Index 0 when the combo has any lab, otherwise -1, so currentText is empty and the lab search
    // is not narrowed.
    组合框2->setCurrentIndex(组合框2->count() > 0 ? 0 : -1);
}

void BillArea::OpenFeeItemPicker()
{
    // The tag must name the owner before HandPicksTo, since the picker lists items only while its
    // tag names its caller.
    App().FeeItemPickerCaller = owner_;
    FeeItemPickerWindow picker(owner_);
    // A fee search sends only the typed text; the lab is left empty.
    picker.HandPicksTo(owner_, {编辑框收费项目->text(), QString()},
                       [this](const PickedBillItem& item) { TakeFeeItem(item); });
    picker.exec();
    // Whether something was picked or not, the quantity gets the focus once the picker closes.
    FocusEntry(编辑框数量);
}

void BillArea::OpenLabItemPicker()
{
    App().LabItemPickerCaller = owner_;
    // The quantity gets the focus before the picker opens. The totals are recomputed when it
    // closes, which also sets the amount received back to the grand total.
    FocusEntry(编辑框外加工数量);
    LabItemPickerWindow picker(owner_);
    picker.HandPicksTo(owner_, {编辑框加工项目->text(), 组合框2->currentText()},
                       [this](const PickedBillItem& item) { TakeLabItem(item); });
    picker.exec();
    RecomputeBillTotals();
}

void BillArea::AddFeeLine()
{
    // An empty name means nothing has been picked since the last line was added, because
    // ClearBillEntry resets the entry.
    if (draft_.feeEntry.name.isEmpty()) {
        ShowMessage("操作程序有误！请先选择收费项目。", MbOk, "温馨提示！");
        FocusEntry(编辑框收费项目);
        return;
    }
    if (draft_.feeEntry.quantity.isEmpty()) {
        ShowMessage("操作程序有误！请填写数量后再添加到票据。", MbOk, "温馨提示！");
        FocusEntry(编辑框数量);
        return;
    }
    AddLine(draft_.feeBill, 高级表格2, draft_.feeEntry, 2, 编辑框收费项目);
}

void BillArea::AddLabLine()
{
    // The checks run tooth, quantity, name; only the first that fails is reported and its box gets
    // the focus.
    if (draft_.labEntry.tooth.isEmpty()) {
        ShowMessage("请填写您需要做外加工项目的牙位信息。", MbOk, "温馨提示！");
        FocusEntry(编辑框外加工牙位);
        return;
    }
    if (draft_.labEntry.quantity.isEmpty()) {
        ShowMessage("请填写您需要做外加工的数量信息。", MbOk, "温馨提示！");
        FocusEntry(编辑框外加工数量);
        return;
    }
    if (draft_.labEntry.name.isEmpty()) {
        ShowMessage("请在加工项目栏内输入条件并选择厂家然后点击查找选择。", MbOk, "温馨提示！");
        FocusEntry(编辑框加工项目);
        return;
    }
    AddLine(draft_.labBill, 高级表格3, draft_.labEntry, 3, 编辑框外加工牙位);
}

void BillArea::AddLine(BillLines& bill, Grid* grid, const BillLine& line, int lastTextColumn, QWidget* nextEntry)
{
    bill.Add(line);
    // The new line in view, below the lines that fill the bill's rows.
    grid->scrollToBottom();
    // For example the fee bill passes 2 and left-aligns 收费项目 and 规格或备注, and the lab bill passes 3
    // and left-aligns 牙位, the item name and the lab, in every line from row 2 to the last.
    grid->SetBlockAlignment(2, 1, grid->RowCount() - 1, lastTextColumn, Qt::AlignLeft);
    AdjustBillColumnWidths();
    // Both entries are cleared, not only the one just added.
    ClearBillEntry();
    FocusEntry(nextEntry);
    RecomputeBillTotals();
}

void BillArea::AdjustBillColumnWidths()
{
    const BillAreaVariant& variant = VariantOf(draft_.kind);
    // For example with seven fee lines a revisit's item column shrinks from 250 to 234; with five
    // lab lines the lab item column shrinks from 172 to 156.
    高级表格2->SetColumnWidth(1, draft_.feeBill.Count() > FeeLinesBeforeNarrow
                                      ? variant.feeNameNarrowWidth : variant.feeNameWidth);
    高级表格3->SetColumnWidth(2, draft_.labBill.Count() > LabLinesBeforeNarrow
                                      ? LabItemNarrowWidth : LabItemWidth);
}

void BillArea::ClearBillEntry()
{
    // The picks go; the lab page keeps its tooth position.
    const QString tooth = draft_.labEntry.tooth;
    draft_.feeEntry = BillLine();
    draft_.labEntry = BillLine();
    draft_.labEntry.tooth = tooth;
    for (QLabel* label : {透明标签收费项目, 透明标签备注信息, 透明标签单价, 透明标签单位})
        label->clear();
    编辑框成本价->clear();
    编辑框数量->clear();
    for (QLabel* label : {透明标签31, 透明标签加工项目, 透明标签生产厂家, 透明标签收费单位, 透明标签售价,
                          透明标签单位颗})
        label->clear();
    编辑框加工项目->clear();
    编辑框外加工成本价->clear();
    编辑框外加工数量->clear();
}

void BillArea::DeleteFeeLine()
{
    const int row = 高级表格2->CursorRow();
    // Rows 0 and 1 are the title and the headings, so the cursor on them, or an empty bill,
    // deletes nothing.
    if (draft_.feeBill.Count() == 0 || row < 2)
        return;
    draft_.feeBill.Remove(row - 2);
    RecomputeBillTotals();
    AdjustBillColumnWidths();
}

void BillArea::DeleteLabLine()
{
    const int row = 高级表格3->CursorRow();
    if (draft_.labBill.Count() == 0 || row < 2)
        return;
    draft_.labBill.Remove(row - 2);
    RecomputeBillTotals();
}

void BillArea::ClearFeeBill()
{
    // With an empty bill nothing changes, and the amount received is not reset.
    if (draft_.feeBill.Count() == 0)
        return;
    draft_.feeBill.Clear();
    RecomputeBillTotals();
}

void BillArea::ClearLabBill()
{
    if (draft_.labBill.Count() == 0)
        return;
    draft_.labBill.Clear();
    RecomputeBillTotals();
}

void BillArea::PrintFeeBill()
{
    PrintBill(高级表格2, owner_);
}

void BillArea::PrintLabBill()
{
    PrintBill(高级表格3, owner_);
}

void BillArea::RecomputeBillTotals()
{
    // The totals come as display texts, written straight into the boxes and the label.
    const BillTotals totals = draft_.Totals();
    编辑框合计价格->setText(totals.feeTotal);
    编辑框外加工合计价格->setText(totals.labTotal);
    透明标签57->setText(totals.grandTotal);
    编辑框项目成本价合计->setText(totals.feeCost);
    编辑框外加工成本合计->setText(totals.labCost);
    draft_.totalsWorkedOut = true;
    // The amount received is rewritten with the grand total on every recompute; UpdateArrears
    // follows that change.
    SetBoxText(编辑框已付款, totals.grandTotal);
}

void BillArea::UpdateArrears()
{
    // The arrears are worked out from the draft, which by now holds the amount just received.
    编辑框欠费金额->setText(draft_.Totals().arrears);
}

void BillArea::TakeFeeItem(const PickedBillItem& item)
{
    TakePick(draft_.feeEntry, item);
    透明标签收费项目->setText(item.name);
    透明标签备注信息->setText(item.detail);
    透明标签单位->setText(item.unit);
    透明标签单价->setText(item.price);
    // The unit shows twice: in its field and beside the quantity box.
    透明标签31->setText(item.unit);
    SetBoxText(编辑框成本价, item.cost);
    // The typed search is emptied once an item is picked.
    SetBoxText(编辑框收费项目, QString());
}

void BillArea::TakeLabItem(const PickedBillItem& item)
{
    TakePick(draft_.labEntry, item);
    透明标签加工项目->setText(item.name);
    透明标签生产厂家->setText(item.detail);
    透明标签收费单位->setText(item.unit);
    透明标签单位颗->setText(item.unit);
    透明标签售价->setText(item.price);
    // Unlike the fee pick, the lab search text stays in its box.
    SetBoxText(编辑框外加工成本价, item.cost);
}

void BillArea::FocusEntry(QWidget* box)
{
    // A box outside both pages leaves the page shown as it is and only gets the focus.
    for (int page = 0; page < 高级选择夹1->count(); ++page)
        if (高级选择夹1->widget(page)->isAncestorOf(box))
            高级选择夹1->setCurrentIndex(page);
    box->setFocus();
}
