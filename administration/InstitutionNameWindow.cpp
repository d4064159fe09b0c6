/*
 * A dialog with a single box that saves the clinic's name through ClinicStore. After a successful
 * write it raises ClinicDataChanged on the app events and closes.
 */
#include "administration/InstitutionNameWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "app/AppEvents.h"
#include "db/stores/ClinicStore.h"
#include "platform/Platform.h"
#include "widgets/Widgets.h"

#include <QLineEdit>
#include <QPushButton>

InstitutionNameWindow::InstitutionNameWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("InstitutionNameWindow");
    setWindowTitle("医疗机构名称设置");
    SetOuterSize(this, 380, 125);

    透明标签1 = PlaceLabel(this, "透明标签1", "请输入您的机构名称,字数十个以内显示最佳，将在主界面显示。", 10, 8, 344, 20);
    编辑框机构名称 = NamedControl<QLineEdit>(this, "编辑框机构名称");
    编辑框机构名称->setGeometry(10, 36, 344, 24);
    按钮确定保存 = MakeButton(this, "按钮确定保存", "确定保存");
    按钮确定保存->setGeometry(134, 66, 96, 26);
    connect(按钮确定保存, &QPushButton::clicked, this, &InstitutionNameWindow::SaveInstitutionName);

    OpenWindowDatabase(this, 数据库连接1);
}

void InstitutionNameWindow::SaveInstitutionName()
{
    // On a failed write the dialog stays open with the typed name.
    if (!ClinicStore(数据库连接1).SaveInstitutionName(编辑框机构名称->text())) {
        ShowDatabaseWriteFailure();
        return;
    }
    ShowMessage("您的机构名称修改成功！", MbInformation, "提示");
    // Windows that listen to this event can read the new name again.
    emit Events().ClinicDataChanged();
    accept();
}
