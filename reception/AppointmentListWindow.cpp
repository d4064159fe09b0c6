/*
 * Builds and runs the worklist of due revisits: a header band, a grid that follows the record list
 * visits_ from row 1, a footer with today's count and two buttons. The hidden 编辑框门诊号 carries the
 * chosen row's key from the grid to the revisit window, filled both from the grid's cursor and on
 * double click. InitAppointmentListWindow writes the caption, doctor and headings and then loads
 * the list. LoadAppointmentList opens the database, fills visits_ through VisitStore and lays out
 * widths and alignment. A saved revisit clears the grid and runs the whole setup again.
 */
#include "reception/AppointmentListWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/stores/VisitStore.h"
#include "platform/Platform.h"
#include "reception/ReceptionControls.h"
#include "reception/RevisitReceptionWindow.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/KeyedList.h"
#include "widgets/Widgets.h"

#include <QGroupBox>
#include <QLineEdit>


namespace {

// Column 11 is the 门诊号 column, listed with width 0, whose text identifies the visit a row shows.
constexpr int KeyColumn = 11;
constexpr int DiagnosisWidth = 165;
// The 上次诊断 column is 165 wide and 183 when fewer than RowsBeforeNarrow rows are listed, the same
// 25 the grid is given before its scroll bar: 24 rows give 183, 25 rows give 165.
constexpr int DiagnosisWideWidth = 183;
constexpr int RowsBeforeNarrow = 25;

PictureButton* FooterButton(QWidget* parent, const QString& name, const QString& caption,
                            const QString& picture, int x)
{
    auto* button = new PictureButton(parent, caption, picture);
    button->setObjectName(name);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Every footer button sits at y 670 in a 100 by 28 box; only x places it.
    button->setGeometry(x, 670, 100, 28);
    return button;
}

}  // namespace

AppointmentListWindow::AppointmentListWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("AppointmentListWindow");
    SetOuterSize(this, 1024, 738);

    分组框1 = NamedControl<QGroupBox>(this, "分组框1");
    分组框1->setGeometry(0, 0, 1018, 40);
    透明标签1 = PlaceLabel(分组框1, "透明标签1", "预约患者接诊管理", 10, 8, 200, 24);
    透明标签4 = PlaceLabel(分组框1, "透明标签4", "双击患者开始接诊", 420, 8, 200, 24);
    编辑框门诊号 = HiddenBox(分组框1, "编辑框门诊号");
    透明标签3 = PlaceLabel(分组框1, "透明标签3", QString(), 640, 8, 360, 24);
    透明标签3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    高级表格1 = NamedControl<Grid>(this, "高级表格1");
    高级表格1->SetRowsBeforeScrollBar(25);
    高级表格1->setGeometry(0, 40, 1016, 629);
    高级表格1->SetMoneyColumns({9, 10});
    ListsGiveHeight(this, {{高级表格1}});

    透明标签2 = PlaceLabel(this, "透明标签2", QString(), 10, 672, 400, 24);
    超级按钮1 = FooterButton(this, "超级按钮1", "开始接诊", ":/pictures/start_visit.png", 796);
    超级按钮刷新显示 = FooterButton(this, "超级按钮刷新显示", "刷新显示", ":/pictures/refresh.png", 902);

    // The cursor row's key goes into the hidden box, so StartRevisit finds the chosen visit
    // without a double click.
    KeepKeyOfCursorRow(高级表格1, KeyColumn, 编辑框门诊号);
    connect(高级表格1, &Grid::DoubleClicked, this, [this] {
        const int row = 高级表格1->CursorRow();
        // Row 0 holds the headings and the visits start at row 1, so a double click on the
        // headings opens nothing.
        if (row < 1)
            return;
        // The key is taken from the clicked row right before opening, so the revisit window gets
        // that row's 门诊号.
        TakeKeyOfRow(高级表格1, row, KeyColumn, 编辑框门诊号);
        OpenRevisitReception();
    });
    connect(超级按钮1, &PictureButton::clicked, this, &AppointmentListWindow::StartRevisit);
    connect(超级按钮刷新显示, &PictureButton::clicked, this, &AppointmentListWindow::LoadAppointmentList);

    InitAppointmentListWindow();
}

void AppointmentListWindow::InitAppointmentListWindow()
{
    setWindowTitle(App().InstitutionName + "业务管理系统");
    透明标签3->setText("当前接诊医生： " + App().LoginState.UserName);
    WriteListHeadings(高级表格1,
                      {{"序号", 50}, {"姓名", 80}, {"性别", 50}, {"年龄", 50}, {"预约时间", 90},
                       {"上次诊断", DiagnosisWidth}, {"治疗措施", 200}, {"就诊日期", 90}, {"接诊医生", 80},
                       {"总计费用", 70}, {"欠费", 70}, {"门诊号", 0}},
                      KeyColumn);
    LoadAppointmentList();
}

void AppointmentListWindow::LoadAppointmentList()
{
    OpenWindowDatabase(this, 数据库连接1);
    // Each spec names a field and how its cell is formed, in the order of the twelve headings; the
    // first, unnamed, numbers the rows counting down, and the last fills the key column.
    VisitStore::FindDueVisits(visits_, {{QString(), CellForm::SerialDown}, {"姓名"}, {"性别"}, {"年龄"},
                                        {"预约时间", CellForm::Day}, {"初步诊断"}, {"治疗措施"},
                                        {"就诊时间", CellForm::Day}, {"接诊医生"}, {"实收"},
                                        {"欠费", CellForm::MoneyOrBlank}, {"门诊号"}});
    const int n = visits_.rowCount();
    高级表格1->FollowRows(&visits_, 1);
    高级表格1->SetColumnWidth(5, n < RowsBeforeNarrow ? DiagnosisWideWidth : DiagnosisWidth);
    // Centres the serial number (column 0), sex, age and appointment (2 to 4), and visit date and
    // doctor (7 to 8) over rows 1 to n.
    高级表格1->SetBlockAlignment(1, 0, n, 0, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 2, n, 4, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 7, n, 8, Qt::AlignCenter);

    // Today's count is of the rows listed, once the last of them is read.
    透明标签2->clear();
    // Counts the rows whose column 4, the appointment written as a CellForm::Day cell, equals
    // today written by FormatDate. The label is cleared first, so no earlier count shows while
    // rows are read.
    visits_.WhenRead([this] {
        const int today = visits_.RowsShowing(4, FormatDate(Now().date()));
        透明标签2->setText("今日应复诊患者" + QString::number(today) + "人");
    });
}

void AppointmentListWindow::StartRevisit()
{
    // The box is empty until a row has been chosen.
    if (编辑框门诊号->text().isEmpty()) {
        ShowMessage("请先选择需要复诊的患者，也可以双击进入。", MbExclamation, "温馨提示");
        return;
    }
    OpenRevisitReception();
}

void AppointmentListWindow::RebuildAfterRevisit()
{
    // The grid is emptied before InitAppointmentListWindow writes the headings and list again.
    高级表格1->Clear();
    InitAppointmentListWindow();
}

void AppointmentListWindow::OpenRevisitReception()
{
    // The revisit window is given the chosen 门诊号 and runs modally; RevisitSaved is connected
    // before exec, so a save made while it is open rebuilds this list.
    RevisitReceptionWindow revisit(this, 编辑框门诊号->text());
    connect(&revisit, &RevisitReceptionWindow::RevisitSaved, this,
            &AppointmentListWindow::RebuildAfterRevisit);
    revisit.exec();
}
