#pragma once
// Choosing a common diagnosis for the reception window that opened the picker.
#include <QDialog>

#include "db/Connection.h"
#include "db/RecordSet.h"

class Grid;

class DiagnosisPickerWindow : public QDialog {
    Q_OBJECT
public:
    explicit DiagnosisPickerWindow(QWidget* parent = nullptr);

    Grid* 高级表格1;

    // Writes the diagnosis of a data row into the caller and closes; a caller that is no reception window gets nothing.
    void Pick(int row);

private:
    void ListDiagnoses();

    Connection 数据库连接1;
    RecordSet 记录集1{数据库连接1};
};
