#pragma once
// Adds an address or changes the address under the cursor of the address list.
#include <QDialog>

#include "db/ClinicDatabase.h"

class QLineEdit;
class QPushButton;
class TransparentLabel;

class AddressEditWindow : public QDialog {
    Q_OBJECT
public:
    // Changes the address of this name and key (the cursor row of the address list) or adds an
    // address, as the edit mode says.
    AddressEditWindow(QWidget* parent, const QString& name, const QString& key);

    TransparentLabel* 透明标签1;
    QLineEdit* 编辑框1;   // the address
    TransparentLabel* 透明标签2;
    QLineEdit* 编辑框2;   // its initials; follows the address, may be corrected
    QLineEdit* 编辑框3;   // hidden: the key of the address being changed
    QPushButton* 按钮保存;
    QPushButton* 按钮取消;

signals:
    void AddressAdded();
    void AddressChanged(const QString& name, const QString& initials, const QString& key);

private:
    void SaveAddress();

    ClinicDatabase 数据库连接1;
};
