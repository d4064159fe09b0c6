#pragma once
// The login accounts: lists them and opens the add, edit and delete dialogs.
#include <QDialog>

#include "db/ClinicDatabase.h"

class Grid;
class QLineEdit;
class QPushButton;
class TransparentLabel;

class UserManagementWindow : public QDialog {
    Q_OBJECT
public:
    explicit UserManagementWindow(QWidget* parent = nullptr);

    // Fills the list from table admin; the dialogs run it again after a change.
    void InitUserManagementWindow();

    Grid* 高级表格1;
    QPushButton* 按钮1;
    QPushButton* 按钮2;
    QPushButton* 按钮3;
    QLineEdit* 编辑框1;   // 编号 of the last selected row
    TransparentLabel* 透明标签1;

private:
    void SelectUser(int row, int column);
    void AddUser();
    void EditUser();
    void DeleteUser();

    ClinicDatabase 数据库连接1;
};
