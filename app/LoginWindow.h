/*
 * Declares the login dialog: a picture-box background holding the account combo, password box and
 * two buttons as public members, with a private ClinicDatabase through which accounts are listed
 * and checked.
 */
#pragma once
// Choosing an account and typing its password.
#include <QDialog>

#include "db/ClinicDatabase.h"

class PictureBox;
class TransparentLabel;
class QComboBox;
class QLineEdit;
class QPushButton;

class LoginWindow : public QDialog {
    Q_OBJECT
public:
    explicit LoginWindow(QWidget* parent = nullptr);

    PictureBox* 图片框1;
    TransparentLabel* 透明标签2;
    TransparentLabel* 透明标签1;
    QComboBox* 组合框1;
    TransparentLabel* 透明标签3;
    QLineEdit* 编辑框密码;
    QPushButton* 按钮1;
    QPushButton* 按钮2;

    void LogIn();

private:
    void FillLoginUserList();
    void RefuseLogin(const QString& message);

    ClinicDatabase 数据库连接1;
};
