#pragma once
// Choosing a fee item for bill 1 of the reception window that opened the picker.
#include <QDialog>

#include "db/Connection.h"
#include "db/RecordSet.h"

class Grid;

class FeeItemPickerWindow : public QDialog {
    Q_OBJECT
public:
    explicit FeeItemPickerWindow(QWidget* parent = nullptr);

    Grid* 高级表格1;

    // Writes the item of a data row into the caller's fee page and closes.
    void Pick(int row);

private:
    void ListFeeItems();

    Connection 数据库连接1;
    RecordSet 记录集1{数据库连接1};
};
