/*
 * Lists the lab lines found by item name, lab and registration day, one row each, with the cost
 * and sale price columns kept at width zero. Choosing a price radio button shows the password box.
 * Enter or 确定查看 then run RevealStatementPrices, which checks the text against the stored
 * permission password. When it matches, the chosen price columns widen and their total is added to
 * the count sentence. The count and both totals are set by the callback that QueryLabStatement
 * hands to WhenRead, and each new search hides the prices again.
 */
#include "records/LabStatementWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "app/ListFill.h"
#include "app/PermissionPassword.h"
#include "db/stores/CatalogueStore.h"
#include "db/stores/VisitStore.h"
#include "platform/Platform.h"
#include "records/RecordLists.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/KeyedList.h"
#include "widgets/Widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The prompt shows in plain text as a hint in the password box. eventFilter clears it on the first
// click or focus and switches the box to dots.
const QString PasswordPrompt = "请输入权限密码";
}

LabStatementWindow::LabStatementWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("LabStatementWindow");
    setWindowTitle("外加工对账单");
    SetOuterSize(this, 1024, 738);
    BuildControls();

    App().LabStatementListMode = ListMode::All;
    OpenWindowDatabase(this, 数据库连接1);
    // Columns 7, 8, 10 and 11 (cost, cost total, sale price and sale total) start at width 0.
    WriteListHeadings(高级表格1,
                      {{"序号", 60}, {"登记时间", 90}, {"牙位", 90}, {"加工项目", 220}, {"加工厂家", 184},
                       {"数量", 50}, {"单位", 50}, {"成本价", 0}, {"总价格", 0}, {"订单状态", 106},
                       {"售价", 0}, {"总售价", 0}, {"患者姓名", 80}, {"性别", 40}, {"年龄", 40}},
                      14);
    高级表格1->SetMoneyColumns({7, 8, 10, 11});
    // A failed read of the labs is reported as it happens and leaves the box empty.
    FillCombo(组合框1, CatalogueStore(数据库连接1).LabNames().value_or(QStringList()));
    QueryLabStatement();
    // The password is loaded once, when the window opens, and RevealStatementPrices compares
    // against this copy.
    LabStatementPassword = LoadPermissionPassword(数据库连接1);
}

void LabStatementWindow::BuildControls()
{

    透明标签1 = PlaceLabel(this, "透明标签1", "项目名称：", 8, 8, 66);
    编辑框项目名称 = NamedControl<QLineEdit>(this, "编辑框项目名称");
    编辑框项目名称->setGeometry(74, 8, 140, 24);
    透明标签2 = PlaceLabel(this, "透明标签2", "加工厂家：", 224, 8, 66);
    组合框1 = MakeEditableCombo(this, "组合框1");
    组合框1->setGeometry(290, 8, 170, 24);
    透明标签3 = PlaceLabel(this, "透明标签3", "订单日期：", 470, 8, 66);
    日期框1 = MakeDateBox(this, "日期框1");
    日期框1->setGeometry(536, 8, 110, 24);
    透明标签4 = PlaceLabel(this, "透明标签4", "--", 648, 8, 16);
    日期框2 = MakeDateBox(this, "日期框2");
    日期框2->setGeometry(664, 8, 110, 24);
    按钮1 = MakeButton(this, "按钮1", "查询");
    按钮1->setGeometry(790, 7, 80, 26);
    按钮2 = MakeButton(this, "按钮2", "显示全部");
    按钮2->setGeometry(878, 7, 90, 26);

    高级表格1 = NamedControl<Grid>(this, "高级表格1");
    高级表格1->SetRowsBeforeScrollBar(23);
    高级表格1->setGeometry(0, 40, 1018, 620);
    高级表格1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListsGiveHeight(this, {{高级表格1}});

    透明标签5 = PlaceLabel(this, "透明标签5", QString(), 8, 668, 420);
    单选框成本价 = NamedControl<QRadioButton>(this, "单选框成本价");
    单选框成本价->setText("显示成本价");
    单选框成本价->setGeometry(440, 668, 96, 24);
    单选框售价 = NamedControl<QRadioButton>(this, "单选框售价");
    单选框售价->setText("显示售价");
    单选框售价->setGeometry(540, 668, 86, 24);
    单选框3 = NamedControl<QRadioButton>(this, "单选框3");
    单选框3->setText("全不显示");
    单选框3->setGeometry(630, 668, 86, 24);
    // 全不显示 starts checked, to match the hidden price columns.
    单选框3->setChecked(true);
    编辑框1 = NamedControl<QLineEdit>(this, "编辑框1");
    编辑框1->setGeometry(724, 668, 150, 24);
    // Drops are refused, so dragged text cannot land in the box while it still shows the prompt.
    编辑框1->setAcceptDrops(false);
    编辑框1->installEventFilter(this);
    编辑框1->hide();
    按钮确定 = MakeButton(this, "按钮确定", "确定查看");
    按钮确定->setGeometry(882, 666, 90, 28);
    按钮确定->hide();

    // Every search starts with the prices hidden again.
    ConnectListButtons(按钮1, 按钮2, App().LabStatementListMode, [this] {
        HideStatementPrices();
        单选框3->setChecked(true);
        QueryLabStatement();
    });
    connect(单选框3, &QRadioButton::clicked, this, &LabStatementWindow::HideStatementPrices);
    // Either price button only opens the password box; the columns widen only after
    // RevealStatementPrices accepts the password.
    connect(单选框成本价, &QRadioButton::clicked, this, &LabStatementWindow::AskForPassword);
    connect(单选框售价, &QRadioButton::clicked, this, &LabStatementWindow::AskForPassword);
    connect(按钮确定, &QPushButton::clicked, this, &LabStatementWindow::RevealStatementPrices);
    OnEnter(编辑框1, [this] { RevealStatementPrices(); });
}

void LabStatementWindow::SetColumnWidths(const QList<int>& columns, int width)
{
    for (int c : columns)
        高级表格1->SetColumnWidth(c, width);
}

void LabStatementWindow::QueryLabStatement()
{
    const LabLineSearch search{App().LabStatementListMode == ListMode::All, 编辑框项目名称->text(), 组合框1->currentText(),
                               日期框1->date(), 日期框2->date()};
    // Both totals add line totals: what each line costs and what the patient pays for it.
    VisitStore::SearchLabLines(lines_, search,
                               {{QString(), CellForm::SerialDown}, {"修改时间", CellForm::Day}, {"牙位"},
                                {"外加工项目名称"}, {"加工厂家"}, {"数量"}, {"单位"}, {"成本价"},
                                {"成本价合计", CellForm::Text, true}, {"订单状态"}, {"单价"},
                                {"合计", CellForm::Text, true}, {"姓名"}, {"性别"}, {"年龄"}});
    const int count = lines_.rowCount();
    高级表格1->FollowRows(&lines_, 1);
    高级表格1->SetColumnWidth(3, count > 22 ? 204 : 220);
    高级表格1->SetColumnWidth(12, 80);
    // The search restores the layout that HideStatementPrices uses: name 80, sex and age 40, and
    // all four price columns 0.
    SetColumnWidths({13, 14}, 40);
    SetColumnWidths({10, 11, 8, 7}, 0);

    // The count and the totals are of the lines listed, once the last of them is.
    LabStatementCostTotal = "0";
    LabStatementSaleTotal = "0";
    LabStatementLineCount = 0;
    透明标签5->clear();
    lines_.WhenRead([this] {
        // Columns 8 and 11 are the summed 成本价合计 and 合计 columns. NumberText(ToNumber(...)) turns
        // each total into the text shown after "合计：".
        LabStatementCostTotal = NumberText(ToNumber(lines_.Total(8)));
        LabStatementSaleTotal = NumberText(ToNumber(lines_.Total(11)));
        LabStatementLineCount = lines_.rowCount();
        透明标签5->setText("共为您找到符合条件记录" + QString::number(LabStatementLineCount) + "条。");
    });

    高级表格1->SetBlockAlignment(1, 0, count, 1, Qt::AlignCenter);
    // Three blocks are centred: 序号 and 登记时间, 数量 to 总价格, and 售价 to 年龄. The item, lab and state
    // columns keep their default alignment.
    高级表格1->SetBlockAlignment(1, 5, count, 8, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 10, count, 14, Qt::AlignCenter);
}

void LabStatementWindow::HideStatementPrices()
{
    编辑框1->hide();
    按钮确定->hide();
    高级表格1->SetColumnWidth(12, 80);
    SetColumnWidths({13, 14}, 40);
    SetColumnWidths({10, 11, 8, 7}, 0);
    编辑框1->setText(PasswordPrompt);
}

void LabStatementWindow::AskForPassword()
{
    编辑框1->show();
    按钮确定->show();
    编辑框1->setEchoMode(QLineEdit::Normal);
    编辑框1->setText(PasswordPrompt);
}

bool LabStatementWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The prompt goes and the box shows dots as soon as the user enters it.
    if (watched == 编辑框1 && 编辑框1->text() == PasswordPrompt) {
        const bool leftPress = event->type() == QEvent::MouseButtonPress
                               && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (leftPress || event->type() == QEvent::FocusIn) {
            编辑框1->clear();
            编辑框1->setEchoMode(QLineEdit::Password);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LabStatementWindow::RevealStatementPrices()
{
    // The totals are those of every line of the last search.
    lines_.FinishReading();
    const bool right = LabStatementPassword.Accepts(编辑框1->text());
    QString totalPart;
    // Showing a price needs both its radio button checked and the right password. Cost shows
    // columns 7 and 8 and hides the sale and patient columns; sale does the reverse with 10 and
    // 11.
    if (单选框成本价->isChecked() && right) {
        SetColumnWidths({7, 8}, 80);
        SetColumnWidths({10, 11, 12, 13, 14}, 0);
        // totalPart starts with "条。" because it finishes the count sentence, which then reads
        // 记录12条 followed by 成本价合计：<total>元。
        totalPart = "条。成本价合计：" + LabStatementCostTotal + "元。";
    } else if (单选框售价->isChecked() && right) {
        SetColumnWidths({10, 11}, 80);
        SetColumnWidths({7, 8, 12, 13, 14}, 0);
        totalPart = "条。售价合计：" + LabStatementSaleTotal + "元。";
    } else {
        ShowMessage("密码输入不正确，您无权查看！", MbError, "错误提示");
        编辑框1->clear();
        透明标签5->setText("共为您找到符合条件记录" + QString::number(LabStatementLineCount) + "条。");
        return;
    }
    编辑框1->clear();
    编辑框1->hide();
    按钮确定->hide();
    透明标签5->setText("共为您找到符合条件记录" + QString::number(LabStatementLineCount) + totalPart);
}
