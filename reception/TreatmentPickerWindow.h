#pragma once
// Choosing a common treatment for the reception window that opened the picker.
#include <QDialog>

#include "db/Connection.h"
#include "db/RecordSet.h"

class Grid;

class TreatmentPickerWindow : public QDialog {
    Q_OBJECT
public:
    explicit TreatmentPickerWindow(QWidget* parent = nullptr);

    Grid* 高级表格1;

    // Writes the treatment of a data row into the caller and closes; a caller that is no reception window gets nothing.
    void Pick(int row);

private:
    void ListTreatments();

    Connection 数据库连接1;
    RecordSet 记录集1{数据库连接1};
};
