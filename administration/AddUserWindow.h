#pragma once
// A new login account with the level "医生".
#include <QDialog>

#include "db/Connection.h"

class QLineEdit;
class QPushButton;
class TransparentLabel;
class UserManagementWindow;

class AddUserWindow : public QDialog {
    Q_OBJECT
public:
    explicit AddUserWindow(UserManagementWindow* owner);

    TransparentLabel* 透明标签4;
    QLineEdit* 编辑框用户名;
    QLineEdit* 编辑框密码;
    QLineEdit* 编辑框密码1;
    QPushButton* 按钮1;
    QPushButton* 按钮2;

private:
    void SaveUser();
    void ResetBoxes();

    UserManagementWindow* owner_;
    Connection 数据库连接1;
};
