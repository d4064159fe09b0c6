/*
 * Guards the business summary with the permission password. The stored password is loaded once on
 * opening, and the default-password hint shows only while the default is the one stored. OK or
 * Enter checks the typed text: a wrong password shows an error and keeps the dialog open, a right
 * one closes it and runs the summary modally over this dialog's parent.
 */
#include "records/BackOfficePasswordWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "app/PermissionPassword.h"
#include "platform/Platform.h"
#include "records/BusinessSummaryWindow.h"
#include "widgets/Widgets.h"

#include <QLineEdit>
#include <QPushButton>

BackOfficePasswordWindow::BackOfficePasswordWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("BackOfficePasswordWindow");
    setWindowTitle(QString());
    SetOuterSize(this, 286, 125);

    透明标签1 = PlaceLabel(this, "透明标签1", "后台管理非常重要，请您输入权限密码进入！", 12, 8, 262);
    编辑框1 = NamedControl<QLineEdit>(this, "编辑框1");
    编辑框1->setEchoMode(QLineEdit::Password);
    编辑框1->setGeometry(12, 34, 150, 24);
    按钮1 = MakeButton(this, "按钮1", "确定");
    按钮1->setGeometry(170, 33, 46, 26);
    按钮2 = MakeButton(this, "按钮2", "取消");
    按钮2->setGeometry(222, 33, 46, 26);
    // The hint is always built; LoadPermissionPassword decides whether it is visible.
    透明标签2 = PlaceLabel(this, "透明标签2", "初始密码：" + App().DefaultPermissionPassword, 12, 62, 200, 20);

    OnEnter(编辑框1, [this] { ConfirmPermissionPassword(); });
    connect(按钮1, &QPushButton::clicked, this, &BackOfficePasswordWindow::ConfirmPermissionPassword);
    connect(按钮2, &QPushButton::clicked, this, &QDialog::reject);

    LoadPermissionPassword();
}

void BackOfficePasswordWindow::LoadPermissionPassword()
{
    OpenWindowDatabase(this, 数据库连接1);
    // The global scope operator picks the free function, which the member function of the same
    // name would otherwise hide.
    stored_ = ::LoadPermissionPassword(数据库连接1);
    透明标签2->setVisible(IsDefaultPermissionPassword(stored_));
}

void BackOfficePasswordWindow::ConfirmPermissionPassword()
{
    if (!stored_.Accepts(编辑框1->text())) {
        ShowMessage("密码不正确，您无法进入。", MbError, "错误");
        return;
    }
    // The password window closes before the summary opens over the main window.
    hide();
    accept();
    // The summary's parent is this dialog's parent, so it does not depend on the closed dialog;
    // exec blocks until the summary is closed.
    BusinessSummaryWindow summary(parentWidget());
    summary.exec();
}
