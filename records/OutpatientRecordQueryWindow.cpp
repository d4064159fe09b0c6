/*
 * Searches the outpatient visits and shows one of them in full: its record, its fee bill (票据一) in
 * 高级表格2 and its lab bill (票据二) in 高级表格3. Control runs through the hidden 编辑框门诊号. QueryVisitRecords
 * and ChooseVisitUnderCursor write a 门诊号 there, and its textChanged signal runs ShowVisitDetail.
 * ShowVisitDetail reads the visit and both bills and fills the labels through FillDetailLabels.
 * Printing, deleting and repayment all act on that shown visit; deleting is enabled only for an
 * administrator and reruns the search afterwards.
 */
#include "records/OutpatientRecordQueryWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "app/Login.h"
#include "db/models/BillTotals.h"
#include "db/stores/VisitStore.h"
#include "platform/Platform.h"
#include "records/RecordLists.h"
#include "records/RecordQueryRepaymentWindow.h"
#include "text/TextRoutines.h"
#include "widgets/Bill.h"
#include "widgets/Grid.h"
#include "widgets/KeyedList.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace {
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;

// Each entry gives a caption or box its text, left edge and width in pixels. The entries run left
// to right from x 6 to the show-all button, which ends at 1004.
const SearchBarLayout RecordQuerySearchBar{
    .nameCaption = {"姓名或简码", 6, 66}, .nameBox = {{}, 72, 88},
    .sexCaption = {"性别：", 166, 40}, .sexBox = {{}, 204, 54}, .sexTyped = false,
    .dayCaption = {"就诊时间", 266, 56}, .firstDayBox = {{}, 322, 106},
    .dayDash = {"---", 432, 20}, .lastDayBox = {{}, 452, 106},
    .doctorCaption = {"接诊医生", 566, 56}, .doctorBox = {{}, 622, 90},
    .arrearsCheck = {"欠费", 720, 56}, .labWorkCheck = {"外加工", 778, 70},
    .searchButtonName = "按钮1", .searchButton = {"查 找", 852, 70}, .showAllButton = {"显示全部", 928, 76}};
}

OutpatientRecordQueryWindow::OutpatientRecordQueryWindow(QWidget* parent)
    : VisitSearchWindow(parent)
{
    setObjectName("OutpatientRecordQueryWindow");
    SetOuterSize(this, 1024, 738);
    BuildControls();

    // The window opens in the show-all mode, so the first search lists every visit.
    App().RecordQueryListMode = ListMode::All;
    setWindowTitle(App().InstitutionName + "门诊记录查询");
    组合框性别->setCurrentIndex(0);

    // Column 6, 门诊号, has width 0; QueryVisitRecords and ChooseVisitUnderCursor read the visit
    // number from it.
    WriteListHeadings(高级表格1,
                      {{"序号", 40}, {"就诊时间", 80}, {"姓名", 70}, {"性别", 40}, {"年龄", 40},
                       {"初步诊断", 150}, {"门诊号", 0}},
                      6);
    // Rows 0 and 1 of each bill are its title and headings, and lines start at row 2. In bill one,
    // zero widths hide the cost price, cost total and 门诊号 columns.
    SetUpBillGrid(高级表格2, "一般诊疗项目收费清单  （票据一）", 10, 8,
                  {"序号", "收费项目", "规格或备注", "单位", "单价", "成本价", "数量", "合计",
                   "成本价合计", "门诊号"},
                  {50, 230, 103, 40, 50, 0, 40, 60, 0, 0});
    高级表格2->SetMoneyColumns(FeeBillMoneyColumns);
    // Bill two keeps its 加工厂家 column visible at 103 px and hides cost price, cost total and 门诊号.
    SetUpBillGrid(高级表格3, "外加工项目收费清单  （票据二）", 10, 9,
                  {"序号", "牙位", "外加工项目名称", "加工厂家", "单位", "单价", "成本价", "数量",
                   "合计", "成本价合计", "门诊号"},
                  {50, 80, 150, 103, 40, 50, 0, 40, 60, 0, 0});
    高级表格3->SetMoneyColumns(LabBillMoneyColumns);

    OpenWindowDatabase(this, 数据库连接1);
    QueryVisitRecords();
    // ListDoctors reads through 数据库连接1, so it comes after OpenWindowDatabase.
    ListDoctors(数据库连接1);
    // Deleting a record is offered only to an administrator; the button stays disabled for any
    // other login.
    按钮删除病历->setEnabled(IsAdministrator());
}

void OutpatientRecordQueryWindow::BuildControls()
{
    // PlaceSearchBar returns the search button, named 按钮1 by the layout, and the callback reruns
    // QueryVisitRecords.
    按钮1 = PlaceSearchBar(RecordQuerySearchBar, App().RecordQueryListMode,
                          [this] { QueryVisitRecords(); });
    高级表格1 = NamedControl<Grid>(this, "高级表格1");
    // The 25 rows are the heading plus 24 visits. Past 24 visits, QueryVisitRecords narrows 初步诊断
    // from 166 to 150 px to make room for the scroll bar.
    高级表格1->SetRowsBeforeScrollBar(25);
    高级表格1->setGeometry(2, 40, 438, 620);

    // x is the left edge of the detail side, just right of the visit list, which starts at 2 and
    // is 438 px wide.
    const int x = 444;
    透明标签21 = PlaceLabel(this, "透明标签21", "患者病情详细记录及费用清单", x, 40, 560);
    透明标签21->setAlignment(Qt::AlignCenter);
    QFont titleFont = 透明标签21->font();
    titleFont.setBold(true);
    透明标签21->setFont(titleFont);

    PlaceLabel(this, QString(), "门诊号：", x, 60, 50);
    透明标签门诊号 = PlaceLabel(this, "透明标签门诊号", QString(), x + 50, 61, 80);
    PlaceLabel(this, QString(), "就诊时间：", x + 134, 60, 64);
    透明就诊时间 = PlaceLabel(this, "透明就诊时间", QString(), x + 198, 61, 80);
    PlaceLabel(this, QString(), "预约时间：", x + 282, 60, 64);
    透明预约时间 = PlaceLabel(this, "透明预约时间", QString(), x + 346, 61, 80);
    PlaceLabel(this, QString(), "接诊医生：", x + 430, 60, 64);
    透明接诊医生 = PlaceLabel(this, "透明接诊医生", QString(), x + 494, 61, 66);

    透明标签36 = PlaceLabel(this, "透明标签36", QString(), x, 80, 560);

    PlaceLabel(this, QString(), "体温：", x, 100, 40);
    透明体温 = PlaceLabel(this, "透明体温", QString(), x + 40, 101, 90);
    PlaceLabel(this, QString(), "心率：", x + 134, 100, 40);
    透明心率 = PlaceLabel(this, "透明心率", QString(), x + 174, 101, 100);
    PlaceLabel(this, QString(), "血压：", x + 282, 100, 40);
    透明血压 = PlaceLabel(this, "透明血压", QString(), x + 322, 101, 160);

    PlaceLabel(this, QString(), "牙位信息：", x, 120, 64);
    透明牙位 = PlaceLabel(this, "透明牙位", QString(), x + 64, 121, 496);
    PlaceLabel(this, QString(), "初步诊断：", x, 140, 64);
    透明初步诊断 = PlaceLabel(this, "透明初步诊断", QString(), x + 64, 141, 496);
    PlaceLabel(this, QString(), "治疗措施：", x, 160, 64);
    透明治疗措施 = PlaceLabel(this, "透明治疗措施", QString(), x + 64, 161, 496);
    PlaceLabel(this, QString(), "简要病历：", x, 180, 64);
    // The whole case note, its first line level with its caption: two lines in view, a longer
    // note scrolls in its box.
    auto* noteBox = new QScrollArea(this);
    noteBox->setObjectName("简要病历框");
    noteBox->setGeometry(x + 64, 182, 496, 36);
    noteBox->setFrameShape(QFrame::NoFrame);
    noteBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The label follows the scroll area's width, so the note wraps at the box's width and only its
    // height grows.
    noteBox->setWidgetResizable(true);
    noteBox->viewport()->setAutoFillBackground(false);
    透明简要病历 = new TransparentLabel(noteBox);
    透明简要病历->setObjectName("透明简要病历");
    透明简要病历->setWordWrap(true);
    透明简要病历->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    noteBox->setWidget(透明简要病历);

    // Each amount right after its caption, a clear gap before the next caption.
    PlaceLabel(this, QString(), "应收金额：", x, 218, 64);
    透明标准金额 = PlaceLabel(this, "透明标准金额", QString(), x + 64, 219, 62);
    PlaceLabel(this, QString(), "实收金额：", x + 146, 218, 64);
    透明实收金额 = PlaceLabel(this, "透明实收金额", QString(), x + 210, 219, 62);
    PlaceLabel(this, QString(), "欠费金额：", x + 292, 218, 64);
    透明欠费 = PlaceLabel(this, "透明欠费", QString(), x + 356, 219, 62);
    选择框还款 = NamedControl<QCheckBox>(this, "选择框还款");
    选择框还款->setText(" 还款");
    选择框还款->setGeometry(x + 438, 217, 70, 24);

    高级表格2 = NamedControl<Grid>(this, "高级表格2");
    // The 8 rows are the title, the headings and 6 fee lines. With 7 or more lines,
    // ShowVisitDetail narrows 收费项目 from 230 to 214 px.
    高级表格2->SetRowsBeforeScrollBar(8);
    // The bills reach to the window's right edge: their columns take 573 px.
    高级表格2->setGeometry(x - 2, 244, 576, 220);
    高级表格3 = NamedControl<Grid>(this, "高级表格3");
    // The 6 rows are the title, the headings and 4 lab lines. Past 4 lines, the item and lab
    // columns each lose 8 px: 150 to 142 and 103 to 95.
    高级表格3->SetRowsBeforeScrollBar(6);
    高级表格3->setGeometry(x - 2, 468, 576, 192);
    for (Grid* bill : {高级表格2, 高级表格3})
        bill->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListsGiveHeight(this, {{高级表格1}, {高级表格2, 高级表格3}});

    按钮删除病历 = MakeButton(this, "按钮删除病历", "删除病历");
    按钮删除病历->setGeometry(4, 666, 80, 28);
    透明标签6 = PlaceLabel(this, "透明标签6", QString(), 92, 669, 340);
    超级按钮2 = new PictureButton(this, "票据一打印", ":/pictures/print.png");
    超级按钮2->setObjectName("超级按钮2");
    超级按钮2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    超级按钮2->setGeometry(800, 664, 100, 32);
    超级按钮1 = new PictureButton(this, "票据二打印", ":/pictures/print.png");
    超级按钮1->setObjectName("超级按钮1");
    超级按钮1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    超级按钮1->setGeometry(904, 664, 100, 32);

    编辑框门诊号 = NamedControl<QLineEdit>(this, "编辑框门诊号");
    编辑框门诊号->hide();
    编辑框门诊号->setEnabled(false);

    connect(高级表格1, &Grid::CursorChanged, this, &OutpatientRecordQueryWindow::ChooseVisitUnderCursor);
    connect(编辑框门诊号, &QLineEdit::textChanged, this, &OutpatientRecordQueryWindow::ShowVisitDetail);
    // 超级按钮2, captioned 票据一打印, prints the fee bill; 超级按钮1 prints the lab bill.
    connect(超级按钮2, &QToolButton::clicked, this, &OutpatientRecordQueryWindow::PrintFeeBill);
    connect(超级按钮1, &QToolButton::clicked, this, &OutpatientRecordQueryWindow::PrintLabBill);
    connect(按钮删除病历, &QPushButton::clicked, this, &OutpatientRecordQueryWindow::DeleteVisit);
    connect(选择框还款, &QCheckBox::clicked, this, &OutpatientRecordQueryWindow::OpenRepayment);
}

void OutpatientRecordQueryWindow::QueryVisitRecords()
{
    VisitStore::SearchVisits(visits_, SearchOf(App().RecordQueryListMode),
                             VisitListColumns("初步诊断") << ListColumn{"门诊号"});
    // The first rows are listed (every row of a short list); a long list's rest comes in while
    // the window is in use, and the count is of the rows listed once the last of them is.
    const int count = visits_.rowCount();
    // For example, 25 visits make 26 rows, one more than fit without a scroll bar, so 初步诊断 gets
    // 150 px.
    高级表格1->SetColumnWidth(5, count > 24 ? 150 : 166);
    高级表格1->FollowRows(&visits_, 1);
    透明标签6->clear();
    visits_.WhenRead([this] {
        透明标签6->setText("共计为您找到符合条件接诊记录" + QString::number(visits_.rowCount()) + "条。");
    });

    // The first (newest) visit is shown.
    if (count < 1) {
        // With nothing found, "0" goes into the number box, so ShowVisitDetail redraws the detail
        // for that number instead of leaving the last visit shown.
        SetBoxText(编辑框门诊号, "0");
    } else {
        高级表格1->SetCursor(1, 0);
        SetBoxText(编辑框门诊号, 高级表格1->CellText(1, 6));
    }

    // last follows the grid's own row count, so the alignment covers every row it holds, from row
    // 1 after the heading.
    const int last = 高级表格1->RowCount() - 1;
    高级表格1->SetBlockAlignment(1, 0, last, 1, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 2, last, 2, Left);
    高级表格1->SetBlockAlignment(1, 3, last, 4, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 5, last, 6, Left);
}

void OutpatientRecordQueryWindow::ChooseVisitUnderCursor()
{
    // A grid with only its heading row has no visit to choose.
    if (高级表格1->RowCount() == 1)
        return;
    const int row = 高级表格1->CursorRow();
    // The heading row counts as the first visit.
    SetBoxText(编辑框门诊号, 高级表格1->CellText(row >= 1 ? row : 1, 6));
}

void OutpatientRecordQueryWindow::ShowVisitDetail()
{
    const QString shown = 编辑框门诊号->text();
    透明标签门诊号->setText(shown);

    // A 门诊号 of no visit, or a failed read (reported as it happens), shows an empty visit
    // without lines.
    qint64 number = 0;
    // A text that ParseKey rejects skips every read, so the visit and both bills come out empty.
    const bool isKey = ParseKey(shown, &number);
    VisitStore visits(数据库连接1);
    const VisitRecord visit = isKey ? visits.ReadVisit(number).value_or(VisitRecord()) : VisitRecord();
    const auto linesOf = [&](BillKind kind) {
        return isKey ? visits.ReadBillLines(kind, number).value_or(QList<StoredBillLine>()) : QList<StoredBillLine>();
    };
    // The lab bill is cut back to its title and headings first and grows again only when the visit
    // has lab lines. The fee bill is sized in both branches below.
    高级表格3->SetRowCount(2);
    FillDetailLabels(visit);

    const QList<StoredBillLine> feeLines = linesOf(BillKind::Fee);
    const int feeCount = int(feeLines.size());
    if (feeCount == 0) {
        高级表格2->SetRowCount(2);
    } else {
        高级表格2->SetRowCount(feeCount + 2);
        // For example, 7 fee lines make 9 rows, one more than the 8 in view, so 收费项目 narrows to
        // 214 px.
        高级表格2->SetColumnWidth(1, feeCount > 6 ? 214 : 230);
        FillBillLines(feeLines, 高级表格2);
        高级表格2->SetBlockAlignment(2, 1, feeCount + 1, 2, Left);
    }

    const QList<StoredBillLine> labLines = linesOf(BillKind::Lab);
    const int labCount = int(labLines.size());
    if (labCount > 0) {
        高级表格3->SetRowCount(labCount + 2);
        高级表格3->SetColumnWidth(2, labCount > 4 ? 142 : 150);
        高级表格3->SetColumnWidth(3, labCount > 4 ? 95 : 103);
        FillBillLines(labLines, 高级表格3);
        高级表格3->SetBlockAlignment(2, 1, labCount + 1, 3, Left);
    }
}

void OutpatientRecordQueryWindow::FillDetailLabels(const VisitRecord& visit)
{
    // Both dates go through ParseDateText and FormatDate; an empty appointment is left blank
    // rather than formatted.
    透明就诊时间->setText(FormatDate(ParseDateText(visit.day)));
    透明预约时间->setText(visit.clinical.appointment.isEmpty() ? QString() : FormatDate(ParseDateText(visit.clinical.appointment)));
    SetElidedText(透明接诊医生, visit.doctor);
    // A long address is shortened so that the phone number stays in view.
    const QString beforeAddress =
        "姓名： " + visit.patient.name + "  性别： " + visit.patient.sex + "  年龄： " + visit.patient.age + "  住址： ";
    const QString afterAddress = "  联系电话：" + visit.patient.phone;
    // kept is the pixel width of everything but the address, and it is handed to ElidedToLabel
    // along with the address.
    const int kept = 透明标签36->fontMetrics().horizontalAdvance(beforeAddress + afterAddress);
    透明标签36->setText(beforeAddress + ElidedToLabel(透明标签36, visit.patient.address, kept) + afterAddress);
    透明体温->setText(visit.clinical.temperature + " ℃");
    透明心率->setText(visit.clinical.heartRate + " 次/分");
    透明血压->setText(visit.clinical.systolic + " / " + visit.clinical.diastolic + " mmHg");
    SetElidedText(透明牙位, visit.clinical.tooth);
    SetElidedText(透明初步诊断, visit.clinical.diagnosis);
    透明标准金额->setText(Money2(ToNumber(visit.total)));
    透明实收金额->setText(Money2(ToNumber(visit.paid)));
    const double arrears = ToNumber(visit.arrears);
    const bool owing = arrears > NothingAmount;
    // Unlike the amounts above, the arrears stay blank when they do not exceed NothingAmount, and
    // the repayment box hides with them.
    透明欠费->setText(owing ? Money2(arrears) : QString());
    选择框还款->setVisible(owing);
    透明简要病历->setText(visit.clinical.notes);
    SetElidedText(透明治疗措施, visit.clinical.treatment);
}

void OutpatientRecordQueryWindow::PrintFeeBill()
{
    PrintBill(高级表格2, this);
}

void OutpatientRecordQueryWindow::PrintLabBill()
{
    PrintBill(高级表格3, this);
}

void OutpatientRecordQueryWindow::DeleteVisit()
{
    const int row = 高级表格1->CursorRow();
    // A cursor row before the first visit row means nothing is chosen, so the user is asked to
    // choose first.
    if (row < 1) {
        ShowMessage("您未选择任何记录，请点击选择。", MbOk, "提示");
        return;
    }
    // The confirmation names the patient from column 2 of the cursor row, and any answer but yes
    // ends here.
    if (ShowMessage("门诊病历属于法律文书，您确定删除 " + 高级表格1->CellText(row, 2) + " 的此次就诊吗？",
                    MbExclamationYesNo, "重要提示！") != AnswerYes)
        return;

    // The visit goes with all its lines or not at all: lines left behind would attach
    // themselves to a later visit that gets the same number.
    qint64 number = 0;
    // The number deleted is the one in the hidden box, which the cursor row put there.
    if (!ParseKey(编辑框门诊号->text(), &number) || !VisitStore(数据库连接1).DeleteVisit(number)) {
        ShowMessage("病历资料删除失败，未删除任何数据。", MbError, "错误提示！");
        return;
    }
    ShowMessage("病历资料已删除成功！", MbOk, "提示");
    // The list is searched again after a deletion, which shows its first visit.
    QueryVisitRecords();
}

void OutpatientRecordQueryWindow::OpenRepayment()
{
    if (!RepaymentAllowed(选择框还款))
        return;
    // The dialog gets the hidden number box, the arrears label and the repayment box of the shown
    // visit, and runs modally.
    RecordQueryRepaymentWindow window(this, {编辑框门诊号, 透明欠费, 选择框还款});
    window.exec();
}
