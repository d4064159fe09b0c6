/*
 * Builds the login dialog over a picture background, fills the account combo from the dialog's own
 * database connection, and checks the typed password against the chosen account. Enter in the
 * password box and the first button both run LogIn. Success stores the name and level in the
 * shared login state, emits LoginChanged and accepts the dialog. Each refusal clears the login
 * state and the password box.
 */
#include "app/LoginWindow.h"

#include "app/AppState.h"
#include "app/AppEvents.h"
#include "app/DatabaseTrouble.h"
#include "app/ListFill.h"
#include "db/stores/UserStore.h"
#include "platform/Platform.h"
#include "widgets/Widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

LoginWindow::LoginWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("LoginWindow");
    setWindowTitle(QString());
    SetOuterSize(this, 300, 200);

    图片框1 = new PictureBox(this, ":/pictures/login_background.png");
    图片框1->setObjectName("图片框1");
    图片框1->setGeometry(rect());

    透明标签2 = PlaceLabel(图片框1, "透明标签2", QString(), 0, 14, 284, 28);
    透明标签2->setAlignment(Qt::AlignCenter);
    QFont titleFont = 透明标签2->font();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    透明标签2->setFont(titleFont);

    透明标签1 = PlaceLabel(图片框1, "透明标签1", "接诊医生：", 40, 60, 70, 24);
    组合框1 = NamedControl<QComboBox>(图片框1, "组合框1");
    组合框1->setGeometry(112, 60, 130, 24);

    透明标签3 = PlaceLabel(图片框1, "透明标签3", "密  码：", 40, 94, 70, 24);
    编辑框密码 = NamedControl<QLineEdit>(图片框1, "编辑框密码");
    编辑框密码->setEchoMode(QLineEdit::Password);
    编辑框密码->setGeometry(112, 94, 130, 24);

    按钮1 = MakeButton(图片框1, "按钮1", "登  录");
    按钮1->setGeometry(60, 126, 70, 26);
    按钮2 = MakeButton(图片框1, "按钮2", "取  消");
    按钮2->setGeometry(154, 126, 70, 26);

    connect(组合框1, &QComboBox::activated, this, [this] { 编辑框密码->setFocus(); });
    OnEnter(编辑框密码, [this] { LogIn(); });
    connect(按钮1, &QPushButton::clicked, this, &LoginWindow::LogIn);
    connect(按钮2, &QPushButton::clicked, this, &QDialog::reject);

    透明标签2->setText(App().ProductTitle);
    // The open must come first, since the list is read through this connection; if it fails the
    // combo stays empty and LogIn tries again.
    OpenProgramDatabase(数据库连接1);
    FillLoginUserList();
    编辑框密码->setFocus();
}

void LoginWindow::FillLoginUserList()
{
    FillCombo(组合框1, UserStore(数据库连接1).UserNames().value_or(QStringList()));
    // Selects the first account, or no selection when the list is empty, so currentText() is never
    // a stale name.
    组合框1->setCurrentIndex(组合框1->count() > 0 ? 0 : -1);
}

void LoginWindow::RefuseLogin(const QString& message)
{
    ShowMessage(message, MbOk, "温馨提示！");
    // A refused attempt also ends any login held before, so a wrong password never leaves an
    // earlier user logged in.
    App().LoginState.LoggedIn = 0;
    App().LoginState.Level.clear();
    编辑框密码->clear();
}

void LoginWindow::LogIn()
{
    // Another program's lock may have kept the window from its database and its user list
    // when it opened; both are read again now rather than refusing a right password.
    if (组合框1->count() == 0) {
        // Reopens only a connection that is not open; a failed reopen is reported and no login is
        // attempted.
        if (!数据库连接1.IsOpen() && !OpenProgramDatabase(数据库连接1)) {
            ShowDatabaseReadFailure(数据库连接1);
            return;
        }
        FillLoginUserList();
    }
    const QString name = 组合框1->currentText();
    const std::optional<UserAccount> account = UserStore(数据库连接1).FindAccount(name);
    // An empty result is reported as a database read failure, and the password box is left as
    // typed.
    if (!account) {
        ShowDatabaseReadFailure(数据库连接1);
        return;
    }
    const QString level = account->level;
    const QString typed = 编辑框密码->text();
    // An empty password is refused before the stored password is consulted.
    if (typed.isEmpty()) {
        RefuseLogin("密码为不能空，登录失败！");
        return;
    }
    if (!account->password.Accepts(typed)) {
        RefuseLogin("密码不正确，登录失败！");
        return;
    }
    ShowMessage("登录成功！当前登录医生" + name, MbOk, "温馨提示！");
    LoginStateData& login = App().LoginState;
    login.LoggedIn = 1;
    login.UserName = name;
    login.Level = level;
    // The state is filled before the signal so listeners read the new name and level; accept()
    // then closes the dialog as Accepted.
    emit Events().LoginChanged();
    accept();
}
