/*
 * Keeps the permission password dialog's controls as public members and the password read from the
 * database in stored_. SavePermissionPassword checks the old entry against stored_, and the label
 * 透明标签6 shows only while stored_ is still the default.
 */
#pragma once
// Changes the permission password; the old password is its guard.
#include <QDialog>

#include "db/ClinicDatabase.h"
#include "db/stores/StoredPassword.h"

class TransparentLabel;
class QLineEdit;
class QPushButton;

class ChangePermissionPasswordWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChangePermissionPasswordWindow(QWidget* parent = nullptr);

    TransparentLabel* 透明标签1;
    TransparentLabel* 透明标签2;
    TransparentLabel* 透明标签3;
    QLineEdit* 编辑框旧密码;
    TransparentLabel* 透明标签4;
    QLineEdit* 编辑框新密码;
    TransparentLabel* 透明标签5;
    QLineEdit* 编辑框新密码1;
    TransparentLabel* 透明标签6;
    QPushButton* 按钮1;
    QPushButton* 按钮2;

    void SavePermissionPassword();

private:
    void LoadPermissionPassword();

    ClinicDatabase 数据库连接1;
    StoredPassword stored_;
};
