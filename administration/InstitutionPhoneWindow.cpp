/*
 * A dialog with a single box that saves the clinic's phone number through ClinicStore. On success
 * it also updates App().InstitutionPhone, raises ClinicDataChanged and closes.
 */
#include "administration/InstitutionPhoneWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "app/AppEvents.h"
#include "db/stores/ClinicStore.h"
#include "platform/Platform.h"
#include "widgets/Widgets.h"

#include <QLineEdit>
#include <QPushButton>

InstitutionPhoneWindow::InstitutionPhoneWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("InstitutionPhoneWindow");
    setWindowTitle("修改机构联系电话");
    SetOuterSize(this, 380, 125);

    透明标签1 = PlaceLabel(this, "透明标签1", "请输入您的联系电话，此项将在主界面显示。", 10, 8, 344, 20);
    透明标签2 = PlaceLabel(this, "透明标签2", "电话号码：", 10, 38, 70, 20);
    编辑框电话号码 = NamedControl<QLineEdit>(this, "编辑框电话号码");
    编辑框电话号码->setGeometry(80, 36, 274, 24);
    按钮确定保存 = MakeButton(this, "按钮确定保存", "确定保存");
    按钮确定保存->setGeometry(134, 66, 96, 26);
    connect(按钮确定保存, &QPushButton::clicked, this, &InstitutionPhoneWindow::SaveInstitutionPhone);

    OpenWindowDatabase(this, 数据库连接1);
}

void InstitutionPhoneWindow::SaveInstitutionPhone()
{
    const QString phone = 编辑框电话号码->text();
    // On a failed write, both the app state and the dialog keep their old values.
    if (!ClinicStore(数据库连接1).SaveInstitutionPhone(phone)) {
        ShowDatabaseWriteFailure();
        return;
    }
    ShowMessage("您的联系电话修改成功！", MbInformation, "提示");
    // App state changes only after the stored write has succeeded. It is set before the event, so
    // listeners that read App() see the new number.
    App().InstitutionPhone = phone;
    emit Events().ClinicDataChanged();
    accept();
}
