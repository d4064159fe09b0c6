#pragma once
// The common patient addresses that the reception's address picker offers.
#include <QDialog>

#include "app/AppState.h"
#include "db/ClinicDatabase.h"

class Grid;
class QPushButton;

class AddressManagementWindow : public QDialog {
    Q_OBJECT
public:
    explicit AddressManagementWindow(QWidget* parent = nullptr);

    void LoadAddressList();

    Grid* 高级表格1;
    QPushButton* 按钮1;
    QPushButton* 按钮2;
    QPushButton* 按钮3;

private:
    // Opens the edit dialog in the mode on the address under the cursor, taking back what it saves.
    void OpenAddressEdit(EditMode mode);
    void AddAddress();
    void ModifyAddress();
    void DeleteAddress();

    ClinicDatabase 数据库连接1;
};
