#include "records/BusinessSummaryWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/UserStore.h"
#include "db/VisitStore.h"
#include "records/RecordLists.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>


BusinessSummaryWindow::BusinessSummaryWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("BusinessSummaryWindow");
    SetOuterSize(this, 1024, 738);
    BuildControls();

    setWindowTitle(App().InstitutionName + "营业状况汇总查询");
    App().BusinessSummaryListMode = ListMode::All;
    SetUpGridColumns(高级表格1, 0,
                     {"序号", "就诊时间", "姓名", "性别", "年龄", "治疗措施", "标准收费", "实际收取",
                      "盈利金额", "欠费", "治疗费用", "治疗费成本", "外加工费用", "外加工成本",
                      "门诊号", "接诊医生"},
                     {53, 85, 70, 40, 40, 170, 70, 70, 70, 70, 70, 0, 70, 0, 51, 70});
    高级表格1->SetMoneyColumns({6, 7, 8, 9, 10, 11, 12, 13});
    高级表格1->SetBlockAlignment(0, 0, 0, 15, Qt::AlignCenter);

    OpenWindowDatabase(this, 数据库连接1);
    QueryBusinessSummary();
    AddListItems(记录集1, 组合框2, UserStore::ListUsers, "用户名");
}

void BusinessSummaryWindow::BuildControls()
{

    PlaceLabel(this, QString(), "姓名：", 8, 8, 40);
    编辑框姓名 = NamedControl<QLineEdit>(this, "编辑框姓名");
    编辑框姓名->setGeometry(48, 8, 96, 24);
    PlaceLabel(this, QString(), "性别：", 152, 8, 40);
    组合框性别 = MakeEditableCombo(this, "组合框性别");
    组合框性别->addItems({"男", "女"});
    组合框性别->setCurrentIndex(-1);
    组合框性别->setGeometry(190, 8, 56, 24);
    PlaceLabel(this, QString(), "就诊时间：", 256, 8, 66);
    日期框1 = MakeDateBox(this, "日期框1");
    日期框1->setGeometry(322, 8, 106, 24);
    PlaceLabel(this, QString(), "--", 432, 8, 16);
    日期框2 = MakeDateBox(this, "日期框2");
    日期框2->setGeometry(450, 8, 106, 24);
    PlaceLabel(this, QString(), "接诊医生：", 566, 8, 66);
    组合框2 = MakeEditableCombo(this, "组合框2");
    组合框2->setGeometry(632, 8, 90, 24);
    选择框1 = NamedControl<QCheckBox>(this, "选择框1");
    选择框1->setText("有欠费");
    选择框1->setGeometry(730, 8, 66, 24);
    选择框2 = NamedControl<QCheckBox>(this, "选择框2");
    选择框2->setText("外加工");
    选择框2->setGeometry(800, 8, 66, 24);
    按钮查询 = MakeButton(this, "按钮查询", "查询");
    按钮查询->setGeometry(870, 7, 60, 26);
    按钮2 = MakeButton(this, "按钮2", "显示全部");
    按钮2->setGeometry(934, 7, 70, 26);

    高级表格1 = NamedControl<Grid>(this, "高级表格1");
    高级表格1->SetRowsBeforeScrollBar(24);
    高级表格1->setGeometry(0, 40, 1018, 620);
    透明标签5 = new TransparentLabel(this);
    透明标签5->setObjectName("透明标签5");
    透明标签5->setGeometry(8, 666, 996, 26);

    ConnectListButtons(按钮查询, 按钮2, App().BusinessSummaryListMode, [this] { QueryBusinessSummary(); });
}

void BusinessSummaryWindow::QueryBusinessSummary()
{
    const VisitSearchBar bar{编辑框姓名, 组合框性别, 组合框2, 日期框1, 日期框2, 选择框1, 选择框2};
    const VisitSearch search = VisitSearchOf(App().BusinessSummaryListMode, bar);
    // A money cell shows "%.2f" of a positive amount; zero, a negative amount or no number
    // leaves it empty. A profit shows whenever it is not zero. Each total adds the amounts its
    // column shows, so a loss lowers the net income.
    VisitStore::SearchVisits(visits_, search,
                             VisitListColumns("治疗措施")
                                 << ListColumn{"合计总费用", CellForm::PositiveMoney, true}
                                 << ListColumn{"实收", CellForm::PositiveMoney, true}
                                 << ListColumn{"利润", CellForm::NonZeroMoney, true}
                                 << ListColumn{"欠费", CellForm::PositiveMoney, true}
                                 << ListColumn{"治疗费用", CellForm::PositiveMoney, true} << ListColumn{}
                                 << ListColumn{"外加工费用", CellForm::PositiveMoney, true} << ListColumn{}
                                 << ListColumn{"门诊号"} << ListColumn{"接诊医生"});
    const int count = visits_.rowCount();
    高级表格1->ShowRows(&visits_, 1);

    高级表格1->SetColumnWidth(5, count > 23 ? 170 : 186);
    const int last = 高级表格1->RowCount() - 1;
    高级表格1->SetBlockAlignment(1, 0, last, 1, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 2, last, 2, Qt::AlignLeft | Qt::AlignVCenter);
    高级表格1->SetBlockAlignment(1, 3, last, 4, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 5, last, 5, Qt::AlignLeft | Qt::AlignVCenter);
    高级表格1->SetBlockAlignment(1, 6, last, 14, Qt::AlignCenter);

    // The sentence adds up the rows of this search; it comes once the last of them is read.
    透明标签5->clear();
    visits_.WhenRead([this, count] {
        透明标签5->setText("共找到" + QString::number(count) + "条记录，应收取总计" + visits_.Total(6) + "元，实际收取"
                           + visits_.Total(7) + "元。其中治疗费用" + visits_.Total(10) + "元，外加工费用"
                           + visits_.Total(12) + "元。共计欠费" + visits_.Total(9) + "元,营业纯收入"
                           + visits_.Total(8) + "元。");
    });
}
