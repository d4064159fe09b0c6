/*
 * Lists the patients that the typed name finds and keeps the selected row's 患者ID in the hidden
 * 编辑框1. A double click hands the row over as PatientData through PatientPicked and then closes the
 * picker. The edit button opens PatientEditWindow on the kept key, and when that window reports a
 * change the search runs again so the list shows it.
 */
#include "reception/ReturningPatientPickerWindow.h"

#include "app/DatabaseTrouble.h"
#include "reception/PatientEditWindow.h"
#include "reception/PickerGrid.h"
#include "reception/ReceptionControls.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// Column 6 holds 患者ID; it has width 0, as does column 7 (参合证号), so both are hidden but still
// readable.
constexpr int KeyColumn = 6;
}

ReturningPatientPickerWindow::ReturningPatientPickerWindow(QWidget* parent, const QString& name)
    : QDialog(parent), name_(name)
{
    setObjectName("ReturningPatientPickerWindow");
    SetOuterSize(this, 406, 267);
    高级表格1 = AddPickerGrid(this, 400, 204,
                          {"序号", "姓名", "性别", "年龄", "住址", "联系电话", "患者ID", "参合证号"},
                          {40, 70, 40, 40, 90, 100, 0, 0});
    透明标签1 = PlaceLabel(this, "透明标签1", "在姓名栏内输入汉字或简码可以快速模糊搜索", 4, 206, 262, 24);
    按钮1 = MakeButton(this, "按钮1", "修改或删除资料");
    按钮1->setGeometry(270, 205, 116, 22);
    编辑框1 = HiddenBox(this, "编辑框1");

    connect(高级表格1, &Grid::CursorChanged, this, [this](int row, int) { SelectPatient(row); });
    // false: Enter does not pick here, only a double click does.
    OnPick(高级表格1, false, [this](int row) { PickPatient(row); });
    connect(按钮1, &QPushButton::clicked, this, &ReturningPatientPickerWindow::OpenPatientEdit);

    SearchReturningPatients();
}

void ReturningPatientPickerWindow::SearchReturningPatients()
{
    setWindowTitle("复诊患者选择器");
    // Every run opens the connection again.
    OpenWindowDatabase(this, 数据库连接1);
    PatientStore::SearchPatients(patients_, name_,
                   {{QString(), CellForm::SerialUp}, {"姓名"}, {"性别"}, {"年龄"}, {"住址"}, {"电话"}, {"患者ID"},
                    {"参合证号"}});
    const int count = patients_.rowCount();
    高级表格1->FollowRows(&patients_, 1);
    高级表格1->SetBlockAlignment(1, 0, count, 0, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 1, count, 1, Qt::AlignLeft);
    高级表格1->SetBlockAlignment(1, 2, count, 3, Qt::AlignCenter);
    // Column 5 narrows once the list holds more than seven rows; for example, 7 rows give 118 and
    // 8 rows give 100.
    高级表格1->SetColumnWidth(5, count <= 7 ? 118 : 100);

    // The cursor on row 1 selects that patient; an empty list leaves no patient selected.
    高级表格1->SetCursor(1, 0);
    // OpenPatientEdit reads the key from this box, so it is written here as well as from the
    // cursor signal.
    SetBoxText(编辑框1, 高级表格1->CellText(1, KeyColumn));
}

void ReturningPatientPickerWindow::SelectPatient(int row)
{
    // A cursor on the heading row leaves the key of the last data row in place.
    if (row >= 1)
        SetBoxText(编辑框1, 高级表格1->CellText(row, KeyColumn));
}

void ReturningPatientPickerWindow::PickPatient(int row)
{
    // The column indexes must follow the heading order given in the constructor: 1 name, 2 sex, 3
    // age, 4 address, 5 phone, 6 key, 7 card.
    PatientData patient;
    patient.name = 高级表格1->CellText(row, 1);
    patient.sex = 高级表格1->CellText(row, 2);
    patient.age = 高级表格1->CellText(row, 3);
    patient.address = 高级表格1->CellText(row, 4);
    patient.phone = 高级表格1->CellText(row, 5);
    patient.key = 高级表格1->CellText(row, KeyColumn);
    patient.card = 高级表格1->CellText(row, 7);
    emit PatientPicked(patient);
    accept();
}

void ReturningPatientPickerWindow::OpenPatientEdit()
{
    // The edit window lives on the stack for a modal exec, so the connection goes with it; a
    // change reruns the search before exec returns.
    PatientEditWindow window(this, 编辑框1->text());
    connect(&window, &PatientEditWindow::PatientChanged, this,
            &ReturningPatientPickerWindow::SearchReturningPatients);
    window.exec();
}
