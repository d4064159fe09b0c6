#pragma once
// Adds an address or changes the address under the cursor of the address list.
#include <QDialog>

#include "db/Connection.h"

class AddressManagementWindow;
class QLineEdit;
class QPushButton;
class TransparentLabel;

class AddressEditWindow : public QDialog {
    Q_OBJECT
public:
    explicit AddressEditWindow(AddressManagementWindow* opener);

    TransparentLabel* 透明标签1;
    QLineEdit* 编辑框1;   // the address
    TransparentLabel* 透明标签2;
    QLineEdit* 编辑框2;   // its initials; follows the address, may be corrected
    QLineEdit* 编辑框3;   // hidden: the key of the address being changed
    QPushButton* 按钮保存;
    QPushButton* 按钮取消;

private:
    void SaveAddress();

    AddressManagementWindow* opener_;
    Connection 数据库连接1;
};
