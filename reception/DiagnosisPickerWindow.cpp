#include "reception/DiagnosisPickerWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "reception/ClinicalBlock.h"
#include "reception/PickerGrid.h"
#include "widgets/Grid.h"
#include "app/ListFill.h"
#include "widgets/Widgets.h"

#include <QLineEdit>

DiagnosisPickerWindow::DiagnosisPickerWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("DiagnosisPickerWindow");
    SetOuterSize(this, 406, 239);
    setWindowTitle("双击可选择疾病名称");
    高级表格1 = AddPickerGrid(this, 400, 204, {"序号", "疾病诊断名称", "拼音简码"}, {50, 250, 80});
    OpenWindowDatabase(this, 数据库连接1);
    ListDiagnoses();
    OnPick(高级表格1, false, [this](int row) { Pick(row); });
}

void DiagnosisPickerWindow::ListDiagnoses()
{
    记录集1.Run("select * from 病种 order by 名称");
    const int count = FillList(高级表格1, 记录集1, {"名称", "简码"});
    高级表格1->SetBlockAlignment(0, 0, count, 0, Qt::AlignCenter);
    记录集1.Close();
}

void DiagnosisPickerWindow::Pick(int row)
{
    ClinicalBlock* caller = ClinicalBlock::OfCaller(App().DiagnosisPickerCaller);
    if (!caller)
        return;
    SetBoxText(caller->编辑框初步诊断, 高级表格1->CellText(row, 1));
    accept();
}
