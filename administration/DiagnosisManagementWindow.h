#pragma once
// The common diagnoses that the reception's diagnosis picker offers: adding and deleting.
#include <QDialog>

#include "db/Connection.h"
#include "db/RecordSet.h"

class Grid;
class QLineEdit;
class QPushButton;
class TransparentLabel;

class DiagnosisManagementWindow : public QDialog {
    Q_OBJECT
public:
    explicit DiagnosisManagementWindow(QWidget* parent = nullptr);

    void LoadDiagnosisList();

    Grid* 高级表格1;
    TransparentLabel* 透明标签1;
    QLineEdit* 编辑框诊断名称;
    QPushButton* 按钮1;
    QPushButton* 按钮2;
    QLineEdit* 编辑框ID;   // shown but disabled: the key of the selected diagnosis

private:
    void AddDiagnosis();
    void DeleteDiagnosis();

    Connection 数据库连接1;
    RecordSet 记录集1{数据库连接1};
};
