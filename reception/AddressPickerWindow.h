#pragma once
// Choosing a common address for the window that opened the picker.
#include <QDialog>

#include "db/Connection.h"
#include "db/RecordSet.h"

class Grid;

class AddressPickerWindow : public QDialog {
    Q_OBJECT
public:
    explicit AddressPickerWindow(QWidget* parent = nullptr);

    Grid* 高级表格1;

    // Writes the address of a data row into the caller and closes; an unknown caller gets nothing.
    void Pick(int row);

private:
    void ListAddresses();

    Connection 数据库连接1;
    RecordSet 记录集1{数据库连接1};
};
