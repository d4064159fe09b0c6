#include "reception/ReturningPatientPickerWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "reception/NewPatientReceptionWindow.h"
#include "reception/PatientEditWindow.h"
#include "reception/PickerGrid.h"
#include "reception/ReceptionControls.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int KeyColumn = 6;
}

ReturningPatientPickerWindow::ReturningPatientPickerWindow(NewPatientReceptionWindow* reception)
    : QDialog(reception), reception_(reception)
{
    setObjectName("ReturningPatientPickerWindow");
    SetOuterSize(this, 406, 267);
    高级表格1 = AddPickerGrid(this, 400, 204,
                          {"序号", "姓名", "性别", "年龄", "住址", "联系电话", "患者ID", "参合证号"},
                          {40, 70, 40, 40, 90, 100, 0, 0});
    透明标签1 = ValueLabel(this, "透明标签1", 4, 206, 262);
    透明标签1->setText("在姓名栏内输入汉字或简码可以快速模糊搜索");
    按钮1 = MakeButton(this, "按钮1", "修改或删除资料");
    按钮1->setGeometry(270, 205, 116, 22);
    编辑框1 = HiddenBox(this, "编辑框1");

    connect(高级表格1, &Grid::CursorChanged, this, [this](int row, int) { SelectPatient(row); });
    OnPick(高级表格1, false, [this](int row) { PickPatient(row); });
    connect(按钮1, &QPushButton::clicked, this, &ReturningPatientPickerWindow::OpenPatientEdit);

    SearchReturningPatients();
}

void ReturningPatientPickerWindow::SearchReturningPatients()
{
    setWindowTitle("复诊患者选择器");
    // Every run opens the connection again.
    OpenWindowDatabase(this, 数据库连接1);
    patients_.Show("select * from 患者资料 where 姓名&简码 like " + LikePattern(reception_->编辑框姓名->text()),
                   {{QString(), CellForm::SerialUp}, {"姓名"}, {"性别"}, {"年龄"}, {"住址"}, {"电话"}, {"患者ID"},
                    {"参合证号"}});
    const int count = patients_.rowCount();
    高级表格1->ShowRows(&patients_, 1);
    高级表格1->SetBlockAlignment(1, 0, count, 0, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 1, count, 1, Qt::AlignLeft);
    高级表格1->SetBlockAlignment(1, 2, count, 3, Qt::AlignCenter);
    高级表格1->SetColumnWidth(5, count <= 7 ? 118 : 100);

    // The cursor on row 1 selects that patient; an empty list leaves no patient selected.
    高级表格1->SetCursor(1, 0);
    SetBoxText(编辑框1, 高级表格1->CellText(1, KeyColumn));
}

void ReturningPatientPickerWindow::SelectPatient(int row)
{
    if (row >= 1)
        SetBoxText(编辑框1, 高级表格1->CellText(row, KeyColumn));
}

void ReturningPatientPickerWindow::PickPatient(int row)
{
    NewPatientReceptionWindow* reception = reception_;
    const QString sex = 高级表格1->CellText(row, 2);
    const QString key = 高级表格1->CellText(row, KeyColumn);
    SetBoxText(reception->编辑框姓名, 高级表格1->CellText(row, 1));
    SetBoxText(reception->编辑框年龄, 高级表格1->CellText(row, 3));
    SetBoxText(reception->编辑框住址, 高级表格1->CellText(row, 4));
    SetBoxText(reception->编辑框电话, 高级表格1->CellText(row, 5));
    if (sex == "男")
        reception->组合框性别->setCurrentIndex(0);
    else if (sex == "女")
        reception->组合框性别->setCurrentIndex(1);
    reception->透明标签患者ID->setText(key);
    SetBoxText(reception->编辑框患者ID, key);
    SetBoxText(reception->编辑框参合证号, 高级表格1->CellText(row, 7));
    accept();
}

void ReturningPatientPickerWindow::OpenPatientEdit()
{
    PatientEditWindow window(this);
    window.exec();
}
