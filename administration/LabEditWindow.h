#pragma once
// Adds a lab or renames the lab under the cursor of the lab list.
#include <QDialog>

#include "db/Connection.h"

class LabManagementWindow;
class QLineEdit;
class QPushButton;
class TransparentLabel;

class LabEditWindow : public QDialog {
    Q_OBJECT
public:
    explicit LabEditWindow(LabManagementWindow* opener);

    TransparentLabel* 透明标签1;
    QLineEdit* 编辑框1;   // the lab's name
    QLineEdit* 编辑框2;   // hidden: the key of the lab being renamed
    QPushButton* 按钮1;

private:
    void SaveLab();

    LabManagementWindow* opener_;
    Connection 数据库连接1;
};
