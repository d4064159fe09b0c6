/*
 * A dialog that gives one account a new name and password. The constructor builds four labelled
 * boxes, reads the account whose key text it is given, keeps that account's password in
 * storedPassword_ and puts its name in the name box. SaveChanges then checks that every box is
 * filled, that the old password matches the kept one and that the two new entries agree. Only then
 * does it write through UserStore, emit AccountsChanged and close.
 */
#include "administration/EditUserWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/stores/UserStore.h"
#include "platform/Platform.h"
#include "text/TextRoutines.h"
#include "widgets/Widgets.h"

#include <QLineEdit>
#include <QPushButton>

EditUserWindow::EditUserWindow(QWidget* parent, const QString& keyText)
    : QDialog(parent)
{
    setObjectName("EditUserWindow");
    setWindowTitle(QString());
    SetOuterSize(this, 380, 250);

    透明标签1 = PlaceLabel(this, "透明标签1", "修改用户名及密码", 20, 8, 324, 24);
    透明标签1->setAlignment(Qt::AlignCenter);
    const QStringList captions{"用户名：", "旧密码：", "新密码：", "再输一遍："};
    const QStringList names{"编辑框用户名", "编辑框旧密码", "编辑框新密码", "编辑框新密码1"};
    QLineEdit* boxes[4];
    // Each row sits 32 px below the one before, starting at y 40, so the repeat box (i = 3) lands
    // at 40 + 3 × 32 = 136.
    for (int i = 0; i < 4; ++i) {
        PlaceLabel(this, QString(), captions[i], 40, 40 + i * 32, 80, 24);
        boxes[i] = NamedControl<QLineEdit>(this, names[i]);
        boxes[i]->setGeometry(120, 40 + i * 32, 180, 24);
    }
    编辑框用户名 = boxes[0];
    编辑框旧密码 = boxes[1];
    编辑框新密码 = boxes[2];
    编辑框新密码1 = boxes[3];
    编辑框旧密码->setEchoMode(QLineEdit::Password);
    编辑框新密码->setEchoMode(QLineEdit::Password);
    编辑框新密码1->setEchoMode(QLineEdit::Password);
    // The hidden box carries keyText to both the load below and the save, which parses it again.
    编辑框id = NamedControl<QLineEdit>(this, "编辑框id");
    编辑框id->hide();
    // Wide enough to the window's edge for the whole hint with its password.
    透明标签6 = PlaceLabel(this, "透明标签6", "初始密码为" + App().InitialUserPassword, 305, 72, 69, 24);
    按钮1 = MakeButton(this, "按钮1", "保存修改");
    按钮1->setGeometry(140, 172, 90, 26);
    connect(按钮1, &QPushButton::clicked, this, &EditUserWindow::SaveChanges);

    编辑框id->setText(keyText);
    OpenWindowDatabase(this, 数据库连接1);
    qint64 key = 0;
    // A key that does not parse, or an account that is not found, gives an empty UserAccount, so
    // the name box opens empty.
    const UserAccount user =
        ParseKey(编辑框id->text(), &key) ? UserStore(数据库连接1).User(key).value_or(UserAccount()) : UserAccount();
    storedPassword_ = user.password;
    // The hint about the initial password appears only while the stored password is still that
    // initial one.
    透明标签6->setVisible(storedPassword_.IsDefault(App().InitialUserPassword));
    编辑框用户名->setText(user.name);
}

void EditUserWindow::SaveChanges()
{
    if (编辑框用户名->text().isEmpty() || 编辑框旧密码->text().isEmpty()
        || 编辑框新密码->text().isEmpty() || 编辑框新密码1->text().isEmpty()) {
        ShowMessage("请完善各项目资料再点击保存！", MbExclamation, "提示");
        return;
    }
    // The old password is checked against the value read when the dialog was built, not against a
    // fresh read.
    if (!storedPassword_.Accepts(编辑框旧密码->text())) {
        ShowMessage("旧密码不正确不能修改。", MbExclamation, "提示");
        return;
    }
    if (编辑框新密码->text() != 编辑框新密码1->text()) {
        ShowMessage("两次新密码输入不一致请重新输入", MbExclamation, "提示");
        return;
    }
    qint64 key = 0;
    if (!ParseKey(编辑框id->text(), &key))
        return;
    if (!UserStore(数据库连接1).ChangeAccount(key, 编辑框用户名->text(), 编辑框新密码->text())) {
        ShowMessage("用户名及密码修改失败！", MbExclamation, "提示");
        return;
    }
    ShowMessage("用户名及密码修改成功！", MbExclamation, "提示");
    // The signal is sent only after the write has succeeded, and before the dialog closes.
    emit AccountsChanged();
    accept();
}
