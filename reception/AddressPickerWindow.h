#pragma once
// Choosing a common address for the window that opened the picker.
#include <QDialog>

#include "db/ClinicDatabase.h"
#include "reception/PickerGrid.h"

class Grid;

class AddressPickerWindow : public QDialog {
    Q_OBJECT
public:
    explicit AddressPickerWindow(QWidget* parent = nullptr);

    // The window that opens the picker gives its address caller code (1 new-patient reception,
    // 2 patient edit) and the box that a pick fills.
    void HandPicksTo(int code, QWidget* caller, std::function<void(const QString&)> take);

    Grid* 高级表格1;

    // Hands the address of a data row to the caller and closes; when the caller tag's code and
    // window name no caller that takes picks, nothing is handed and the picker stays open.
    void Pick(int row);

private:
    void ListAddresses();

    int code_ = 0;
    PickReceiver<QString> receiver_;
    ClinicDatabase 数据库连接1;
};
