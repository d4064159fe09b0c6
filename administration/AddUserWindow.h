#pragma once
// A new login account with the level "医生".
#include <QDialog>

#include "db/ClinicDatabase.h"

class QLineEdit;
class QPushButton;
class TransparentLabel;

class AddUserWindow : public QDialog {
    Q_OBJECT
public:
    explicit AddUserWindow(QWidget* parent);

    TransparentLabel* 透明标签4;
    QLineEdit* 编辑框用户名;
    QLineEdit* 编辑框密码;
    QLineEdit* 编辑框密码1;
    QPushButton* 按钮1;
    QPushButton* 按钮2;

signals:
    // An account was added.
    void AccountsChanged();

private:
    void SaveUser();
    void ResetBoxes();

    ClinicDatabase 数据库连接1;
};
