/*
 * Builds the three password rows from a table and reads the stored permission password once when
 * the window opens. SavePermissionPassword runs its checks in order: every box filled, the old
 * password accepted, then the two new entries equal. Only after all three does it write through
 * ClinicStore, and the dialog closes only when that write succeeds.
 */
#include "app/ChangePermissionPasswordWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "app/PermissionPassword.h"
#include "db/stores/ClinicStore.h"
#include "platform/Platform.h"
#include "widgets/Widgets.h"

#include <QLineEdit>
#include <QPushButton>

ChangePermissionPasswordWindow::ChangePermissionPasswordWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("ChangePermissionPasswordWindow");
    setWindowTitle(QString());
    SetOuterSize(this, 380, 250);

    透明标签1 = PlaceLabel(this, "透明标签1", "权限密码是您用来查看后台业务统计数据的密码，修改后请牢记！", 14,
                          10, 350);
    透明标签2 = PlaceLabel(this, "透明标签2", "如果不慎忘记请联系Qelvoro软件工作室帮您解决。", 14, 34, 350);

    // Each row holds pointers to the members it fills, so the loop sets the labels and boxes that
    // the rest of the class uses.
    struct Row { TransparentLabel** label; const char* labelName; const char* caption;
                 QLineEdit** box; const char* boxName; int top; };
    const Row rows[] = {
        {&透明标签3, "透明标签3", "旧密码：", &编辑框旧密码, "编辑框旧密码", 70},
        {&透明标签4, "透明标签4", "新密码：", &编辑框新密码, "编辑框新密码", 104},
        {&透明标签5, "透明标签5", "再输一遍：", &编辑框新密码1, "编辑框新密码1", 138},
    };
    for (const Row& row : rows) {
        *row.label = PlaceLabel(this, QString::fromUtf8(row.labelName), QString::fromUtf8(row.caption), 40,
                                row.top, 80, 24);
        *row.box = NamedControl<QLineEdit>(this, QString::fromUtf8(row.boxName));
        (*row.box)->setEchoMode(QLineEdit::Password);
        (*row.box)->setGeometry(122, row.top, 130, 24);
    }
    // Shows the configured default, and LoadPermissionPassword hides it unless the stored password
    // is still that default.
    透明标签6 = PlaceLabel(this, "透明标签6", "初始为：" + App().DefaultPermissionPassword, 260, 70, 100, 24);

    按钮1 = MakeButton(this, "按钮1", "确定修改");
    按钮1->setGeometry(90, 176, 80, 28);
    按钮2 = MakeButton(this, "按钮2", "取  消");
    按钮2->setGeometry(200, 176, 80, 28);

    connect(按钮1, &QPushButton::clicked, this, &ChangePermissionPasswordWindow::SavePermissionPassword);
    connect(按钮2, &QPushButton::clicked, this, &QDialog::reject);

    LoadPermissionPassword();
}

void ChangePermissionPasswordWindow::LoadPermissionPassword()
{
    OpenWindowDatabase(this, 数据库连接1);
    // The :: calls the free function of that name, not this method.
    stored_ = ::LoadPermissionPassword(数据库连接1);
    透明标签6->setVisible(IsDefaultPermissionPassword(stored_));
}

void ChangePermissionPasswordWindow::SavePermissionPassword()
{
    if (编辑框旧密码->text().isEmpty() || 编辑框新密码->text().isEmpty() || 编辑框新密码1->text().isEmpty()) {
        ShowMessage("请正确填写各项目再点击保存修改！", MbExclamation, "提示");
        return;
    }
    // The old entry is checked against the password read when the window opened, which is not read
    // again here.
    if (!stored_.Accepts(编辑框旧密码->text())) {
        ShowMessage("旧密码输入不正确，初始是" + App().DefaultPermissionPassword, MbExclamation, "提示");
        return;
    }
    if (编辑框新密码->text() != 编辑框新密码1->text()) {
        ShowMessage("两次密码输入不一致，请重新输入！", MbExclamation, "提示");
        return;
    }
    if (!ClinicStore(数据库连接1).ChangePermissionPassword(编辑框新密码->text())) {
        ShowMessage("权限密码修改失败！", MbExclamation, "提示");
        return;
    }
    ShowMessage("权限密码已经修改成功！请牢记！", MbExclamation, "温馨提示");
    // On any earlier failure the dialog stays open and the entries are kept.
    accept();
}
