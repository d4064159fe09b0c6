/*
 * Adds a login account from a name and a password typed twice. The constructor lays out three
 * boxes and two buttons and opens the window's own database connection. SaveUser checks the boxes,
 * passes name and password to UserStore::AddDoctor and acts on the CheckedWrite result. Only a
 * written account emits AccountsChanged and closes the dialog with accept; every other outcome
 * leaves it open.
 */
#include "administration/AddUserWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/stores/UserStore.h"
#include "platform/Platform.h"
#include "widgets/Widgets.h"

#include <QLineEdit>
#include <QPushButton>

AddUserWindow::AddUserWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("AddUserWindow");
    setWindowTitle(QString());
    SetOuterSize(this, 338, 229);

    透明标签4 = PlaceLabel(this, "透明标签4", "添加新用户", 20, 10, 282, 24);
    透明标签4->setAlignment(Qt::AlignCenter);
    const QStringList captions{"用户名：", "密 码：", "再输一遍："};
    const QStringList names{"编辑框用户名", "编辑框密码", "编辑框密码1"};
    QLineEdit* boxes[3];
    // Each row sits 36 pixels below the last: labels at x 30 and boxes at x 110, at y 48, 84 and
    // 120.
    for (int i = 0; i < 3; ++i) {
        PlaceLabel(this, QString(), captions[i], 30, 48 + i * 36, 80, 24);
        boxes[i] = NamedControl<QLineEdit>(this, names[i]);
        boxes[i]->setGeometry(110, 48 + i * 36, 180, 24);
    }
    编辑框用户名 = boxes[0];
    编辑框密码 = boxes[1];
    编辑框密码1 = boxes[2];
    编辑框密码->setEchoMode(QLineEdit::Password);
    编辑框密码1->setEchoMode(QLineEdit::Password);
    按钮1 = MakeButton(this, "按钮1", "保 存");
    按钮1->setGeometry(60, 160, 90, 26);
    按钮2 = MakeButton(this, "按钮2", "重 置");
    按钮2->setGeometry(180, 160, 90, 26);
    connect(按钮1, &QPushButton::clicked, this, &AddUserWindow::SaveUser);
    connect(按钮2, &QPushButton::clicked, this, &AddUserWindow::ResetBoxes);

    // SaveUser writes through 数据库连接1, so the connection is opened here, before the dialog can be
    // shown and clicked.
    OpenWindowDatabase(this, 数据库连接1);
}

void AddUserWindow::SaveUser()
{
    const QString name = 编辑框用户名->text();
    const QString password = 编辑框密码->text();
    // All three boxes must be filled. An empty pair would otherwise match at the next check and
    // reach the store.
    if (name.isEmpty() || password.isEmpty() || 编辑框密码1->text().isEmpty()) {
        ShowMessage("请您完整填写各项目", MbExclamation, "提示");
        return;
    }
    // The comparison is exact, so case and spaces count.
    if (password != 编辑框密码1->text()) {
        ShowMessage("两次密码输入不一致，请重新输入！", MbExclamation, "提示");
        return;
    }

    // A duplicate is an account of the same name whose stored hash accepts the same password.
    switch (UserStore(数据库连接1).AddDoctor(name, password)) {
    case CheckedWrite::Written:
        break;
    case CheckedWrite::Refused:
        ShowMessage("数据库中已有相同的用户名及密码，请不要重复添加", MbOk, "温馨提示");
        // A refused pair clears all boxes for new input, and the dialog stays open.
        ResetBoxes();
        return;
    case CheckedWrite::ReadFailed:   // without the check no account is added
    case CheckedWrite::WriteFailed:
        ShowMessage("用户名和密码添加失败！！！", MbExclamation, "温馨提示");
        return;
    }
    ShowMessage("用户名和密码已经添加成功！", MbExclamation, "温馨提示");
    // This is emitted only on the Written path, after the success message.
    emit AccountsChanged();
    ResetBoxes();
    accept();
}

// Both passwords and the name are emptied. SaveUser calls this after a refusal and after a
// success.
void AddUserWindow::ResetBoxes()
{
    编辑框密码->clear();
    编辑框密码1->clear();
    编辑框用户名->clear();
}
