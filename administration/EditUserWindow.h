#pragma once
// A new name and password for the selected account, given its current password.
#include <QDialog>

#include "db/ClinicDatabase.h"
#include "db/stores/StoredPassword.h"

class QLineEdit;
class QPushButton;
class TransparentLabel;

class EditUserWindow : public QDialog {
    Q_OBJECT
public:
    // Opens on the account whose key the user list holds.
    EditUserWindow(QWidget* parent, const QString& key);

    TransparentLabel* 透明标签1;
    QLineEdit* 编辑框用户名;
    QLineEdit* 编辑框旧密码;
    QLineEdit* 编辑框新密码;
    QLineEdit* 编辑框新密码1;
    QLineEdit* 编辑框id;
    TransparentLabel* 透明标签6;
    QPushButton* 按钮1;

signals:
    // The account was changed.
    void AccountsChanged();

private:
    void SaveChanges();

    StoredPassword storedPassword_;   // the account's password as read at creation
    ClinicDatabase 数据库连接1;
};
