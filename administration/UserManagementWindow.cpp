/*
 * Lays out the account list, three buttons, a hidden key box and a note, then lists the accounts
 * from the user store. Choosing a row copies its key from column 3 into the hidden box. The edit
 * and delete buttons hand that key to their dialogs, and adding first calls CheckAdministrator.
 * Each dialog's AccountsChanged signal reloads the list.
 */
#include "administration/UserManagementWindow.h"

#include "administration/AddUserWindow.h"
#include "administration/DeleteUserWindow.h"
#include "administration/EditUserWindow.h"
#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "app/ListFill.h"
#include "app/Login.h"
#include "db/stores/UserStore.h"
#include "platform/Platform.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/KeyedList.h"
#include "widgets/Widgets.h"

#include <QLineEdit>
#include <QPushButton>

UserManagementWindow::UserManagementWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("UserManagementWindow");
    setWindowTitle("用户管理");
    SetOuterSize(this, 380, 250);

    高级表格1 = NamedControl<Grid>(this, "高级表格1");
    高级表格1->setGeometry(0, 0, 374, 140);
    高级表格1->SetColumnCount(4);
    按钮1 = MakeButton(this, "按钮1", "添加用户");
    按钮1->setGeometry(30, 148, 90, 26);
    按钮2 = MakeButton(this, "按钮2", "修改密码");
    按钮2->setGeometry(137, 148, 90, 26);
    按钮3 = MakeButton(this, "按钮3", "删  除");
    按钮3->setGeometry(244, 148, 90, 26);
    编辑框1 = NamedControl<QLineEdit>(this, "编辑框1");
    编辑框1->hide();
    透明标签1 = PlaceLabel(this, "透明标签1", "建议保留门诊记录中有接诊数据的医生，以方便查询。", 10, 184, 344, 20);

    // 编辑框1 is written only by SelectUser, and InitUserManagementWindow never clears it.
    connect(高级表格1, &Grid::CursorChanged, this, &UserManagementWindow::SelectUser);
    connect(按钮1, &QPushButton::clicked, this, &UserManagementWindow::AddUser);
    connect(按钮2, &QPushButton::clicked, this, &UserManagementWindow::EditUser);
    connect(按钮3, &QPushButton::clicked, this, &UserManagementWindow::DeleteUser);

    // The connection is opened before the first fill, because InitUserManagementWindow does not
    // open it itself.
    OpenWindowDatabase(this, 数据库连接1);
    InitUserManagementWindow();
}

void UserManagementWindow::InitUserManagementWindow()
{
    WriteListHeadings(高级表格1, {{"序号", 50}, {"用户名", 237}, {"用户级别", 80}, {"编号", 0}}, 3);
    const int n = FillList(高级表格1, ListTexts(UserStore(数据库连接1).Users(), [](const UserAccount& user) {
        return QStringList{user.name, user.level, QString::number(user.key)};
    }));
    // From six users on the vertical scroll bar takes its room from the names.
    高级表格1->SetColumnWidth(1, n >= 6 ? 221 : 237);
    // With no accounts there are no data rows to centre.
    if (n > 0)
        高级表格1->SetBlockAlignment(1, 0, n, 0, Qt::AlignCenter);
}

void UserManagementWindow::SelectUser(int row, int)
{
    // Row 0 is the heading, so choosing it leaves the last key in the box.
    if (row >= 1)
        编辑框1->setText(高级表格1->CellText(row, 3));
}

void UserManagementWindow::AddUser()
{
    // Adding stops here unless CheckAdministrator passes.
    if (!CheckAdministrator())
        return;
    AddUserWindow window(this);
    connect(&window, &AddUserWindow::AccountsChanged, this, &UserManagementWindow::InitUserManagementWindow);
    window.exec();
}

void UserManagementWindow::EditUser()
{
    // Nothing opens without a data row under the cursor; the key passed is the last one selected.
    if (高级表格1->CursorRow() < 1)
        return;
    EditUserWindow window(this, 编辑框1->text());
    connect(&window, &EditUserWindow::AccountsChanged, this, &UserManagementWindow::InitUserManagementWindow);
    window.exec();
}

void UserManagementWindow::DeleteUser()
{
    qint64 key = 0;
    // Key 1 is refused before any dialog opens, whatever row is shown. Example: a box holding "1"
    // shows the message. Text that does not parse skips this test and goes on to the empty test.
    if (ParseKey(编辑框1->text(), &key) && key == 1) {
        ShowMessage("此用户级别为管理员，只能修改不能删除", MbExclamation, "重要提示");
        return;
    }
    if (编辑框1->text().isEmpty())
        return;
    DeleteUserWindow window(this, 编辑框1->text());
    connect(&window, &DeleteUserWindow::AccountsChanged, this, &UserManagementWindow::InitUserManagementWindow);
    window.exec();
}
