#pragma once
// The common treatments that the reception's treatment picker offers: adding and deleting.
#include <QDialog>

#include "db/Connection.h"
#include "db/RecordSet.h"

class Grid;
class QLineEdit;
class QPushButton;
class TransparentLabel;

class TreatmentManagementWindow : public QDialog {
    Q_OBJECT
public:
    explicit TreatmentManagementWindow(QWidget* parent = nullptr);

    void LoadTreatmentList();

    Grid* 高级表格1;
    TransparentLabel* 透明标签1;
    QLineEdit* 编辑框项目名称;
    QPushButton* 按钮1;
    QPushButton* 按钮2;
    QLineEdit* 编辑框ID;   // hidden: the key of the selected treatment

private:
    void AddTreatment();
    void DeleteTreatment();

    Connection 数据库连接1;
    RecordSet 记录集1{数据库连接1};
};
