/*
 * Deletes one account once its own password has been typed. The constructor reads the account by
 * the key text, fills the boxes and keeps the stored password in storedPassword_. ConfirmDelete
 * checks the typed password against that kept copy, not a fresh read. It then deletes by key and,
 * on success, emits AccountsChanged and closes.
 */
#include "administration/DeleteUserWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/stores/UserStore.h"
#include "platform/Platform.h"
#include "text/TextRoutines.h"
#include "widgets/Widgets.h"

#include <QLineEdit>
#include <QPushButton>

DeleteUserWindow::DeleteUserWindow(QWidget* parent, const QString& keyText)
    : QDialog(parent)
{
    setObjectName("DeleteUserWindow");
    setWindowTitle("删除用户");
    SetOuterSize(this, 380, 250);

    const QStringList captions{"用户名：", "请输入密码：", "用户级别："};
    const QStringList names{"编辑框用户名", "编辑框密码", "编辑框级别"};
    QLineEdit* boxes[3];
    // Rows sit 34 pixels apart at y 16, 50 and 84, with labels at x 30 and boxes at x 120.
    for (int i = 0; i < 3; ++i) {
        PlaceLabel(this, QString(), captions[i], 30, 16 + i * 34, 90, 24);
        boxes[i] = NamedControl<QLineEdit>(this, names[i]);
        boxes[i]->setGeometry(120, 16 + i * 34, 170, 24);
    }
    编辑框用户名 = boxes[0];
    编辑框密码 = boxes[1];
    编辑框级别 = boxes[2];
    编辑框密码->setEchoMode(QLineEdit::Password);
    编辑框ID = NamedControl<QLineEdit>(this, "编辑框ID");
    编辑框ID->hide();
    透明标签5 = PlaceLabel(this, "透明标签5", "初始密码" + App().InitialUserPassword, 295, 50, 70, 24);
    透明标签4 = PlaceLabel(this, "透明标签4", "建议您不要删除有接诊记录的医生，以免对数据查询造成影响。",
                           10, 122, 344, 40);
    透明标签4->setWordWrap(true);
    按钮1 = MakeButton(this, "按钮1", "确定删除");
    按钮1->setGeometry(70, 170, 90, 26);
    按钮2 = MakeButton(this, "按钮2", "取 消");
    按钮2->setGeometry(200, 170, 90, 26);
    connect(按钮1, &QPushButton::clicked, this, &DeleteUserWindow::ConfirmDelete);
    connect(按钮2, &QPushButton::clicked, this, &DeleteUserWindow::reject);

    编辑框ID->setText(keyText);
    OpenWindowDatabase(this, 数据库连接1);
    qint64 key = 0;
    // A key that does not parse, or one naming no account, yields an empty UserAccount, which
    // leaves the boxes empty.
    const UserAccount user =
        ParseKey(编辑框ID->text(), &key) ? UserStore(数据库连接1).User(key).value_or(UserAccount()) : UserAccount();
    编辑框用户名->setText(user.name);
    storedPassword_ = user.password;
    编辑框级别->setText(user.level);
    // The hint shows only while the account's stored password is still the initial one.
    透明标签5->setVisible(storedPassword_.IsDefault(App().InitialUserPassword));
}

void DeleteUserWindow::ConfirmDelete()
{
    // A key that names no account (deleted earlier) leaves no stored password, which nothing
    // verifies: the delete is refused like a wrong password.
    qint64 key = 0;
    // The key is parsed again from the hidden box, which still holds the constructor's text.
    if (!ParseKey(编辑框ID->text(), &key) || !storedPassword_.Accepts(编辑框密码->text())) {
        ShowMessage("您输入的密码不正确，不能删除！", MbOk, "提示");
        return;
    }
    // A failed delete keeps the dialog open and emits nothing.
    if (!UserStore(数据库连接1).DeleteUser(key)) {
        ShowMessage("用户删除失败！！！", MbOk, QString());
        return;
    }
    ShowMessage("用户删除成功！", MbExclamation, "提示");
    // This is emitted only after the store reports the delete.
    emit AccountsChanged();
    accept();
}
