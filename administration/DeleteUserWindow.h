#pragma once
// Deletes the selected account once its own password has been typed.
#include <QDialog>

#include "db/ClinicDatabase.h"
#include "db/stores/StoredPassword.h"

class QLineEdit;
class QPushButton;
class TransparentLabel;

class DeleteUserWindow : public QDialog {
    Q_OBJECT
public:
    // Opens on the account whose key the user list holds.
    DeleteUserWindow(QWidget* parent, const QString& key);

    QLineEdit* 编辑框用户名;
    QLineEdit* 编辑框密码;
    QLineEdit* 编辑框级别;
    QLineEdit* 编辑框ID;
    TransparentLabel* 透明标签5;
    TransparentLabel* 透明标签4;
    QPushButton* 按钮1;
    QPushButton* 按钮2;

signals:
    // The account was deleted.
    void AccountsChanged();

private:
    void ConfirmDelete();

    StoredPassword storedPassword_;   // the account's password as read at creation
    ClinicDatabase 数据库连接1;
};
