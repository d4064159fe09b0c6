#include "reception/TreatmentPickerWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "reception/ClinicalBlock.h"
#include "reception/PickerGrid.h"
#include "widgets/Grid.h"
#include "app/ListFill.h"
#include "widgets/Widgets.h"

#include <QLineEdit>

TreatmentPickerWindow::TreatmentPickerWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("TreatmentPickerWindow");
    SetOuterSize(this, 406, 239);
    setWindowTitle("双击选择治疗措施");
    高级表格1 = AddPickerGrid(this, 400, 204, {"序号", "治疗措施名称", "添加时间"}, {50, 210, 120});
    OpenWindowDatabase(this, 数据库连接1);
    ListTreatments();
    OnPick(高级表格1, false, [this](int row) { Pick(row); });
}

void TreatmentPickerWindow::ListTreatments()
{
    记录集1.Run("select * from 治疗措施 order by 治疗措施");
    const int count = FillList(高级表格1, 记录集1, {"治疗措施", "添加时间"});
    高级表格1->SetColumnWidth(1, count < 8 ? 226 : 210);
    高级表格1->SetBlockAlignment(0, 0, count, 0, Qt::AlignCenter);
    记录集1.Close();
}

void TreatmentPickerWindow::Pick(int row)
{
    ClinicalBlock* caller = ClinicalBlock::OfCaller(App().TreatmentPickerCaller);
    if (!caller)
        return;
    SetBoxText(caller->编辑框治疗措施, 高级表格1->CellText(row, 1));
    accept();
}
