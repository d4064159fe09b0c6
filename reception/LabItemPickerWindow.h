#pragma once
// Choosing a lab item of the chosen lab for bill 2 of the reception window that opened the picker.
#include <QDialog>

#include "db/Connection.h"
#include "db/RecordSet.h"

class Grid;

class LabItemPickerWindow : public QDialog {
    Q_OBJECT
public:
    explicit LabItemPickerWindow(QWidget* parent = nullptr);

    Grid* 高级表格1;

    // Writes the item of a data row into the caller's lab page and closes.
    void Pick(int row);

private:
    void ListLabItems();

    Connection 数据库连接1;
    RecordSet 记录集1{数据库连接1};
};
