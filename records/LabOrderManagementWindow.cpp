/*
 * Lists the visits that have lab work, shows one of them with its lab lines, and lets the user
 * move its order to a later state, change its lab, reopen it or take a repayment. Control runs
 * through the hidden 编辑框门诊号. QueryLabOrders and a cursor move in 高级表格1 write a 门诊号 there, and its
 * textChanged signal runs ShowLabOrder. ShowLabOrder reads the visit and its lab lines, and
 * ApplyStateTable then decides which states are offered and which boxes may change.
 * SaveLabOrderState and the repayment dialog both act on the number in that box.
 */
#include "records/LabOrderManagementWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "app/ListFill.h"
#include "db/models/BillTotals.h"
#include "db/stores/CatalogueStore.h"
#include "db/stores/UserStore.h"
#include "db/stores/VisitStore.h"
#include "platform/Platform.h"
#include "records/LabOrderRepaymentWindow.h"
#include "records/RecordLists.h"
#include "text/TextRoutines.h"
#include "widgets/Bill.h"
#include "widgets/Grid.h"
#include "widgets/KeyedList.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
// The order states in sequence. The search box and ReopenLabOrder offer all four; ReopenLabOrder
// gives them item data 1 to 4. ApplyStateTable offers only the states after the current one.
const QStringList OrderStates{"已记录", "已送件", "已回件", "已交付患者"};
// The cell of a lab line that holds its lab (加工厂家).
constexpr int LabLineLabCell = 3;
}

LabOrderManagementWindow::LabOrderManagementWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("LabOrderManagementWindow");
    SetOuterSize(this, 1024, 738);
    BuildControls();

    // The window opens in the show-all mode, so the first QueryLabOrders is told to list every
    // order rather than filter by the search fields.
    App().LabOrderListMode = ListMode::All;
    setWindowTitle(App().InstitutionName + "外加工订单管理");
    透明标签10->setText("当前接诊医生：" + App().LoginState.UserName);

    // Rows 0 and 1 of the bill are its title and headings, and lab lines start at row 2. Zero
    // widths keep the lab, cost price, cost total and 门诊号 columns out of view; the order's lab
    // shows in 组合框修改厂家 instead.
    SetUpBillGrid(高级表格3, "外加工项目详细记录", 10, 9,
                  {"序号", "牙位", "外加工项目名称", "加工厂家", "单位", "单价", "成本价", "数量", "合计",
                   "成本价合计", "门诊号"},
                  {50, 80, 164, 0, 40, 50, 0, 40, 60, 0, 0});
    高级表格3->SetMoneyColumns(LabBillMoneyColumns);
    // Column 6, 门诊号, has width 0: it is never seen, but it is where QueryLabOrders and the cursor
    // handler read each row's visit number.
    WriteListHeadings(高级表格1,
                      {{"序号", 40}, {"就诊时间", 100}, {"姓名", 80}, {"性别", 50}, {"年龄", 50},
                       {"初步诊断", 197}, {"门诊号", 0}},
                      6);

    OpenWindowDatabase(this, 数据库连接1);
    // The labs are in the box before the first visit is shown, so that it shows that
    // visit's lab.
    // A failed read is reported as it happens and leaves its box empty.
    FillCombo(组合框修改厂家, CatalogueStore(数据库连接1).LabNames().value_or(QStringList()));
    FillCombo(组合框接诊医生, UserStore(数据库连接1).UserNames().value_or(QStringList()));
    QueryLabOrders();
}

void LabOrderManagementWindow::BuildControls()
{
    // Makes a control's font bold; a pointSize of 0 or less keeps its current size, as the section
    // captions below use.
    auto bold = [](QWidget* w, int pointSize) {
        QFont font = w->font();
        font.setBold(true);
        if (pointSize > 0)
            font.setPointSize(pointSize);
        w->setFont(font);
    };

    透明标签6 = PlaceLabel(this, "透明标签6", "外加工订单管理", 8, 6, 260);
    透明标签6->setFixedHeight(28);
    bold(透明标签6, 14);
    透明标签10 = PlaceLabel(this, "透明标签10", QString(), 690, 10, 310);
    透明标签10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    透明标签7 = PlaceLabel(this, "透明标签7", "综合查找", 8, 40, 120);
    bold(透明标签7, 0);
    PlaceLabel(this, QString(), "姓名简码：", 8, 65, 66);
    编辑框姓名 = NamedControl<QLineEdit>(this, "编辑框姓名");
    编辑框姓名->setGeometry(74, 64, 112, 24);
    PlaceLabel(this, QString(), "订单状态：", 200, 65, 66);
    组合框订单状态查询 = MakeEditableCombo(this, "组合框订单状态查询");
    组合框订单状态查询->addItems(OrderStates);
    // The state box starts with no entry chosen and no text, so the first search is given no
    // state.
    组合框订单状态查询->setCurrentIndex(-1);
    组合框订单状态查询->clearEditText();
    组合框订单状态查询->setGeometry(266, 64, 112, 24);
    PlaceLabel(this, QString(), "起始日期：", 8, 95, 66);
    日期框1 = MakeDateBox(this, "日期框1");
    日期框1->setGeometry(74, 94, 112, 24);
    PlaceLabel(this, QString(), "结束日期：", 200, 95, 66);
    日期框2 = MakeDateBox(this, "日期框2");
    日期框2->setGeometry(266, 94, 112, 24);
    PlaceLabel(this, QString(), "接诊医生：", 8, 125, 66);
    组合框接诊医生 = MakeEditableCombo(this, "组合框接诊医生");
    组合框接诊医生->setGeometry(74, 124, 112, 24);
    按钮查询 = MakeButton(this, "按钮查询", "查询");
    按钮查询->setGeometry(266, 123, 70, 26);
    按钮显示全部 = MakeButton(this, "按钮显示全部", "显示全部");
    按钮显示全部->setGeometry(342, 123, 80, 26);
    编辑框门诊号 = NamedControl<QLineEdit>(this, "编辑框门诊号");
    编辑框门诊号->hide();
    编辑框门诊号->setEnabled(false);

    高级表格1 = NamedControl<Grid>(this, "高级表格1");
    // The 23 rows are the heading plus 22 visits. With more than 22 visits, QueryLabOrders narrows
    // 初步诊断 from 197 to 181 px to leave room for the scroll bar.
    高级表格1->SetRowsBeforeScrollBar(23);
    高级表格1->setGeometry(490, 40, 519, 654);
    高级表格1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    透明标签3 = PlaceLabel(this, "透明标签3", "病历资料与外加工状态修改", 8, 160, 260);
    bold(透明标签3, 0);
    PlaceLabel(this, QString(), "姓 名：", 8, 184, 48);
    透明姓名 = PlaceLabel(this, "透明姓名", QString(), 56, 184, 100);
    PlaceLabel(this, QString(), "性 别：", 164, 184, 48);
    透明性别 = PlaceLabel(this, "透明性别", QString(), 212, 184, 50);
    PlaceLabel(this, QString(), "年 龄：", 270, 184, 48);
    透明年龄 = PlaceLabel(this, "透明年龄", QString(), 318, 184, 60);
    PlaceLabel(this, QString(), "电 话：", 8, 206, 48);
    透明门诊号 = PlaceLabel(this, "透明门诊号", QString(), 56, 206, 140);
    PlaceLabel(this, QString(), "就诊时间：", 200, 206, 66);
    透明就诊时间 = PlaceLabel(this, "透明就诊时间", QString(), 266, 206, 140);
    PlaceLabel(this, QString(), "住 址：", 8, 228, 48);
    透明住址 = PlaceLabel(this, "透明住址", QString(), 56, 228, 420);
    PlaceLabel(this, QString(), "初步诊断：", 8, 250, 66);
    透明初步诊断 = PlaceLabel(this, "透明初步诊断", QString(), 74, 250, 404);
    PlaceLabel(this, QString(), "治疗措施：", 8, 272, 66);
    透明治疗措施 = PlaceLabel(this, "透明治疗措施", QString(), 74, 272, 404);
    // Each amount right after its caption, a clear gap before the next caption.
    PlaceLabel(this, QString(), "标准收费：", 8, 294, 66);
    透明标准收费 = PlaceLabel(this, "透明标准收费", QString(), 74, 294, 58);
    PlaceLabel(this, QString(), "实际收取：", 146, 294, 66);
    透明实际收取 = PlaceLabel(this, "透明实际收取", QString(), 212, 294, 58);
    PlaceLabel(this, QString(), "欠费金额：", 284, 294, 66);
    透明欠费 = PlaceLabel(this, "透明欠费", QString(), 350, 294, 58);
    选择框还款 = NamedControl<QCheckBox>(this, "选择框还款");
    选择框还款->setText("还款");
    选择框还款->setGeometry(422, 293, 60, 24);
    PlaceLabel(this, QString(), "接诊医生：", 8, 316, 66);
    透明接诊医生 = PlaceLabel(this, "透明接诊医生", QString(), 74, 316, 110);
    PlaceLabel(this, QString(), "现加工状态：", 200, 316, 78);
    透明现加工状态 = PlaceLabel(this, "透明现加工状态", QString(), 278, 316, 120);

    PlaceLabel(this, QString(), "加工厂家：", 8, 345, 66);
    组合框修改厂家 = MakeChoiceCombo(this, "组合框修改厂家");
    组合框修改厂家->setGeometry(74, 344, 180, 24);
    PlaceLabel(this, QString(), "修改状态：", 264, 345, 66);
    组合框修改状态 = MakeChoiceCombo(this, "组合框修改状态");
    组合框修改状态->setGeometry(330, 344, 110, 24);
    按钮保存修改 = MakeButton(this, "按钮保存修改", "保存修改");
    按钮保存修改->setGeometry(74, 374, 90, 26);
    按钮保存修改1 = MakeButton(this, "按钮保存修改1", "重新登记");
    按钮保存修改1->setGeometry(174, 374, 90, 26);

    高级表格3 = NamedControl<Grid>(this, "高级表格3");
    高级表格3->setGeometry(2, 406, 486, 288);
    高级表格3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListsGiveHeight(this, {{高级表格1}, {高级表格3}});

    // Both buttons run QueryLabOrders, which reads App().LabOrderListMode to tell a full listing
    // from a filtered search.
    ConnectListButtons(按钮查询, 按钮显示全部, App().LabOrderListMode, [this] { QueryLabOrders(); });
    connect(高级表格1, &Grid::CursorChanged, this, [this](int row) {
        if (row >= 1)
            SetBoxText(编辑框门诊号, 高级表格1->CellText(row, 6));
    });
    connect(编辑框门诊号, &QLineEdit::textChanged, this, &LabOrderManagementWindow::ShowLabOrder);
    connect(按钮保存修改, &QPushButton::clicked, this, &LabOrderManagementWindow::SaveLabOrderState);
    connect(按钮保存修改1, &QPushButton::clicked, this, &LabOrderManagementWindow::ReopenLabOrder);
    // The clicked signal comes only from a user's click, so ShowLabOrder's setChecked(false) never
    // opens the repayment dialog.
    connect(选择框还款, &QCheckBox::clicked, this, &LabOrderManagementWindow::OpenRepayment);
}

void LabOrderManagementWindow::QueryLabOrders()
{
    // 门诊号 is appended after the visit columns, which makes it the hidden column 6 that the
    // headings expect and the cursor handler reads.
    VisitStore::SearchLabOrders(visits_,
                                {App().LabOrderListMode == ListMode::All, 编辑框姓名->text(), 日期框1->date(), 日期框2->date(),
                                 组合框订单状态查询->currentText(), 组合框接诊医生->currentText()},
                                VisitListColumns("初步诊断") << ListColumn{"门诊号"});
    const int count = visits_.rowCount();
    // For example, 23 visits fill 24 rows, one more than the 23 shown without a scroll bar, so
    // 初步诊断 drops to 181 px.
    高级表格1->SetColumnWidth(5, count > 22 ? 181 : 197);
    高级表格1->FollowRows(&visits_, 1);
    高级表格1->SetBlockAlignment(1, 0, count, 1, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 3, count, 4, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 2, count, 2, Left);
    高级表格1->SetBlockAlignment(1, 5, count, 6, Left);

    // The newest listed visit is shown.
    if (count < 1) {
        // With nothing found, "0" goes into the number box, so ShowLabOrder redraws the detail for
        // that number instead of leaving the last visit shown.
        SetBoxText(编辑框门诊号, "0");
    } else {
        SetBoxText(编辑框门诊号, 高级表格1->CellText(1, 6));
        高级表格1->SetCursor(1, 0);
    }
}

void LabOrderManagementWindow::ShowLabOrder()
{
    const QString shown = 编辑框门诊号->text();
    // An empty box leaves the detail as it is.
    if (shown.isEmpty())
        return;
    选择框还款->setChecked(false);
    // The old lines go before anything is read, so a failed read never leaves the previous visit's
    // lines on screen.
    高级表格3->SetRowCount(2);
    // ApplyStateTable only adds entries, so the box is emptied here. Without this, each shown
    // visit would add its states after the last visit's.
    组合框修改状态->clear();
    组合框修改状态->clearEditText();

    // A 门诊号 of no visit, or a failed read (reported as it happens), shows an empty order
    // without lines.
    VisitRecord order;
    QList<StoredBillLine> lines;
    qint64 number = 0;
    if (ParseKey(shown, &number)) {
        VisitStore visits(数据库连接1);
        order = visits.ReadVisit(number).value_or(VisitRecord());
        lines = visits.ReadBillLines(BillKind::Lab, number).value_or(QList<StoredBillLine>());
    }

    SetElidedText(透明姓名, order.patient.name);
    透明性别->setText(order.patient.sex);
    透明年龄->setText(order.patient.age);
    透明门诊号->setText(order.patient.phone);
    透明就诊时间->setText(order.day);
    SetElidedText(透明住址, order.patient.address);
    SetElidedText(透明初步诊断, order.clinical.diagnosis);
    SetElidedText(透明治疗措施, order.clinical.treatment);
    透明标准收费->setText(Money2(ToNumber(order.total)));
    透明实际收取->setText(Money2(ToNumber(order.received)));
    const double arrears = ToNumber(order.arrears);
    透明欠费->setText(Money2(arrears));
    // The repayment box is offered only when the arrears exceed NothingAmount. Otherwise the
    // amount still shows, but the box is hidden.
    选择框还款->setVisible(arrears > NothingAmount);
    SetElidedText(透明接诊医生, order.doctor);
    透明现加工状态->setText(order.labState);

    // The lab is read from cell LabLineLabCell of the first lab line; an order without lines gives
    // an empty lab.
    ApplyStateTable(order.labState, lines.isEmpty() ? QString() : lines.first().value(LabLineLabCell));

    const int count = int(lines.size());
    // For example, 3 lab lines make 5 rows, with the lines in rows 2 to 4. The left alignment then
    // covers their columns 1 to 3.
    高级表格3->SetRowCount(count + 2);
    if (count > 0) {
        FillBillLines(lines, 高级表格3);
        高级表格3->SetBlockAlignment(2, 1, count + 1, 3, Left);
    }
}

// The next states the shown order may move to, and whether its lab may still change.
void LabOrderManagementWindow::ApplyStateTable(const QString& state, const QString& lab)
{
    // The table works out as follows. 已记录 offers the other three states and leaves both boxes
    // open. 已送件 and 已回件 offer only the states after them and lock the lab. 已交付患者 offers nothing
    // and locks both boxes. An empty state, as of a visit that could not be read, offers nothing
    // but opens both boxes.
    QStringList offered;
    bool knownState = true;
    bool labEnabled = true;
    bool stateEnabled = true;
    if (state == "已记录") {
        offered = {"已送件", "已回件", "已交付患者"};
    } else if (state == "已送件") {
        offered = {"已回件", "已交付患者"};
        labEnabled = false;
    } else if (state == "已回件") {
        offered = {"已交付患者"};
        labEnabled = false;
    } else if (state == "已交付患者") {
        labEnabled = false;
        stateEnabled = false;
    } else if (!state.isEmpty()) {
        knownState = false;
    }
    for (int i = 0; i < offered.size(); ++i)
        组合框修改状态->addItem(offered[i], i + 1);
    组合框修改状态->setCurrentIndex(-1);
    // Only a delivered order shows its state in the box. Every other order starts blank, so a save
    // needs the user to pick the next state first.
    组合框修改状态->setEditText(state == "已交付患者" ? state : QString());
    组合框修改状态->setEnabled(stateEnabled);

    // The lab box always shows this order's lab (the lab of its first line), even one that is
    // no longer in the catalogue: a save writes the shown lab into every line of the order.
    组合框修改厂家->setCurrentIndex(-1);
    组合框修改厂家->setEditText(lab);
    // An unrecognised state leaves the lab box enabled or disabled as it was before.
    if (knownState)
        组合框修改厂家->setEnabled(labEnabled);
}

void LabOrderManagementWindow::SaveLabOrderState()
{
    // Both boxes are locked for a delivered order and after a successful save. A second save
    // therefore needs 重新登记, or another visit shown, first.
    if (!组合框修改厂家->isEnabled() && !组合框修改状态->isEnabled()) {
        ShowMessage("此订单业务已完成，修改请点击重新登记！", MbOk, "温馨提示！");
        return;
    }
    const QString lab = 组合框修改厂家->currentText();
    const QString state = 组合框修改状态->currentText();
    // An empty lab or an empty next state stops the save before anything is written.
    if (lab.isEmpty() || state.isEmpty()) {
        ShowMessage("此订单项目不完善请选择加工厂家及加工状态。", MbOk, "错误提示！");
        return;
    }

    // The visit and all its lab lines change together or not at all.
    qint64 number = 0;
    bool visitChanged = false;
    // A number that ParseKey rejects and a failed store write get the same message. The store then
    // reports through visitChanged whether a visit of that number was changed.
    if (!ParseKey(编辑框门诊号->text(), &number)
        || !VisitStore(数据库连接1).SaveLabOrderState(number, lab, state, &visitChanged)) {
        ShowMessage("外加工订单状态保存失败，未做任何修改。", MbError, "错误提示！");
        return;
    }
    if (!visitChanged) {   // no visit of that number (none shown, or deleted meanwhile)
        ShowMessage("未找到此订单，外加工订单状态未做任何修改。", MbExclamation, "提示！");
        return;
    }
    ShowMessage("外加工订单状态已成功保存！", MbOk, "提示！");
    组合框修改厂家->setEnabled(false);
    组合框修改状态->setEnabled(false);
}

void LabOrderManagementWindow::ReopenLabOrder()
{
    // Reopening only unlocks the boxes and offers all four states again, with none chosen. Nothing
    // is written until 保存修改 succeeds.
    组合框修改厂家->setEnabled(true);
    组合框修改状态->setEnabled(true);
    组合框修改状态->clear();
    for (int i = 0; i < OrderStates.size(); ++i)
        组合框修改状态->addItem(OrderStates[i], i + 1);
    组合框修改状态->setCurrentIndex(-1);
    组合框修改状态->clearEditText();
}

void LabOrderManagementWindow::OpenRepayment()
{
    if (!RepaymentAllowed(选择框还款))
        return;
    // The dialog gets the three controls that ShowLabOrder keeps for the shown visit: the hidden
    // number box, the arrears label and the check box. exec keeps this window waiting until the
    // dialog closes.
    LabOrderRepaymentWindow window(this, {编辑框门诊号, 透明欠费, 选择框还款});
    window.exec();
}
