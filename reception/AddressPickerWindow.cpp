#include "reception/AddressPickerWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "reception/NewPatientReceptionWindow.h"
#include "reception/PatientEditWindow.h"
#include "reception/PickerGrid.h"
#include "widgets/Grid.h"
#include "app/ListFill.h"
#include "widgets/Widgets.h"

#include <QLineEdit>

namespace {

// The address box of the window that the address caller tag names (code 1: new-patient
// reception, code 2: patient edit); nullptr for a window that is gone or a code this picker
// does not know.
QLineEdit* CallerAddressBox()
{
    const AddressPickerCallerTag& tag = App().AddressPickerCaller;
    if (tag.Code == 1)
        if (auto* window = qobject_cast<NewPatientReceptionWindow*>(tag.Window))
            return window->编辑框住址;
    if (tag.Code == 2)
        if (auto* window = qobject_cast<PatientEditWindow*>(tag.Window))
            return window->编辑框住址;
    return nullptr;
}

}  // namespace

AddressPickerWindow::AddressPickerWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("AddressPickerWindow");
    SetOuterSize(this, 406, 237);
    setWindowTitle("双击或移动上下光标回车选择");
    高级表格1 = AddPickerGrid(this, 400, 204, {"序号", "住址名称", "拼音简码"}, {60, 256, 80});
    OpenWindowDatabase(this, 数据库连接1);
    ListAddresses();
    高级表格1->SetCursor(1, 0);
    OnPick(高级表格1, true, [this](int row) { Pick(row); });
}

void AddressPickerWindow::ListAddresses()
{
    记录集1.Run("select * from 住址 order by 村名 ");
    const int count = FillList(高级表格1, 记录集1, {"村名", "简码"});
    高级表格1->SetColumnWidth(1, count < 8 ? 256 : 240);
}

void AddressPickerWindow::Pick(int row)
{
    QLineEdit* address = CallerAddressBox();
    if (!address)
        return;
    SetBoxText(address, 高级表格1->CellText(row, 1));
    accept();
}
