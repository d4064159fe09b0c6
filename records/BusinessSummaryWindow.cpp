/*
 * Searches visits for the business summary: a search bar, one grid and a sentence of totals below
 * it. On opening, the list mode is set to All, the connection opened, the first query run and the
 * doctors listed. Each query refills the grid through VisitStore with each visit's standard
 * charge, amount received, profit, arrears, treatment and lab fees. Once all rows are read, the
 * sentence adds up those columns. The mode lives in App().BusinessSummaryListMode, which both the
 * bar and the query read.
 */
#include "records/BusinessSummaryWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/stores/VisitStore.h"
#include "records/RecordLists.h"
#include "widgets/Grid.h"
#include "widgets/KeyedList.h"
#include "widgets/Widgets.h"

namespace {
// Left-to-right placement of each bar control, given as caption or text, then x position, then
// width.
const SearchBarLayout SummarySearchBar{
    .nameCaption = {"姓名：", 8, 40}, .nameBox = {{}, 48, 96},
    .sexCaption = {"性别：", 152, 40}, .sexBox = {{}, 190, 56}, .sexTyped = true,
    .dayCaption = {"就诊时间：", 256, 66}, .firstDayBox = {{}, 322, 106},
    .dayDash = {"--", 432, 16}, .lastDayBox = {{}, 450, 106},
    .doctorCaption = {"接诊医生：", 566, 66}, .doctorBox = {{}, 632, 90},
    .arrearsCheck = {"有欠费", 730, 66}, .labWorkCheck = {"外加工", 800, 66},
    .searchButtonName = "按钮查询", .searchButton = {"查询", 870, 60}, .showAllButton = {"显示全部", 934, 70}};
}

BusinessSummaryWindow::BusinessSummaryWindow(QWidget* parent)
    : VisitSearchWindow(parent)
{
    setObjectName("BusinessSummaryWindow");
    SetOuterSize(this, 1024, 738);
    BuildControls();

    setWindowTitle(App().InstitutionName + "营业状况汇总查询");
    // The first query runs with ListMode::All, whatever mode an earlier summary window left
    // behind.
    App().BusinessSummaryListMode = ListMode::All;
    // Sixteen headings; index 15 is the last column, and the two cost columns get width 0 so they
    // stay hidden.
    WriteListHeadings(高级表格1,
                      {{"序号", 53}, {"就诊时间", 85}, {"姓名", 70}, {"性别", 40}, {"年龄", 40},
                       {"治疗措施", 170}, {"标准收费", 70}, {"实际收取", 70}, {"盈利金额", 70}, {"欠费", 70},
                       {"治疗费用", 70}, {"治疗费成本", 0}, {"外加工费用", 70}, {"外加工成本", 0},
                       {"门诊号", 51}, {"接诊医生", 70}},
                      15);
    // Columns 6 to 13, the hidden cost columns included, are treated as money.
    高级表格1->SetMoneyColumns({6, 7, 8, 9, 10, 11, 12, 13});

    // The connection must be open before the first query and before ListDoctors.
    OpenWindowDatabase(this, 数据库连接1);
    QueryBusinessSummary();
    ListDoctors(数据库连接1);
}

void BusinessSummaryWindow::BuildControls()
{
    // The bar is given the shared list mode and QueryBusinessSummary as its query.
    按钮查询 = PlaceSearchBar(SummarySearchBar, App().BusinessSummaryListMode,
                              [this] { QueryBusinessSummary(); });
    高级表格1 = NamedControl<Grid>(this, "高级表格1");
    高级表格1->SetRowsBeforeScrollBar(24);
    高级表格1->setGeometry(0, 40, 1018, 620);
    透明标签5 = PlaceLabel(this, "透明标签5", QString(), 8, 666, 996, 26);
    ListsGiveHeight(this, {{高级表格1}});
}

void BusinessSummaryWindow::QueryBusinessSummary()
{
    // The grid columns from 6 on follow the list built below: 6 charge, 7 received, 8 profit, 9
    // arrears, 10 treatment fee, 11 empty (hidden treatment cost), 12 lab fee, 13 empty (hidden
    // lab cost), 14 门诊号, 15 doctor.
    const VisitSearch search = SearchOf(App().BusinessSummaryListMode);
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
    高级表格1->FollowRows(&visits_, 1);

    // More than 23 rows narrows column 5; for example, 23 rows give 186 and 24 rows give 170.
    高级表格1->SetColumnWidth(5, count > 23 ? 170 : 186);
    const int last = 高级表格1->RowCount() - 1;
    // The alignment runs from row 1 to the grid's last row, so the heading row keeps its own
    // alignment.
    高级表格1->SetBlockAlignment(1, 0, last, 1, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 2, last, 2, Qt::AlignLeft | Qt::AlignVCenter);
    高级表格1->SetBlockAlignment(1, 3, last, 4, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 5, last, 5, Qt::AlignLeft | Qt::AlignVCenter);
    // Columns 6 to 14 are centred; column 15, the doctor, gets no alignment here.
    高级表格1->SetBlockAlignment(1, 6, last, 14, Qt::AlignCenter);

    // The sentence adds up the rows of this search; it comes once the last of them is read.
    透明标签5->clear();
    visits_.WhenRead([this] {
        // Net income is the total of the profit column 8, which can hold negative amounts;
        // charged, received, treatment, lab and arrears come from columns 6, 7, 10, 12 and 9.
        透明标签5->setText("共找到" + QString::number(visits_.rowCount()) + "条记录，应收取总计" + visits_.Total(6)
                           + "元，实际收取" + visits_.Total(7) + "元。其中治疗费用" + visits_.Total(10) + "元，外加工费用"
                           + visits_.Total(12) + "元。共计欠费" + visits_.Total(9) + "元,营业纯收入"
                           + visits_.Total(8) + "元。");
    });
}
