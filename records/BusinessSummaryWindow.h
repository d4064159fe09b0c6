#pragma once
// The clinic's money report: the visit search with each visit's money and one sentence of
// totals under the list.
#include <QDialog>

#include "db/Connection.h"
#include "db/RecordListModel.h"
#include "db/RecordSet.h"

class Grid;
class TransparentLabel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class BusinessSummaryWindow : public QDialog {
    Q_OBJECT
public:
    explicit BusinessSummaryWindow(QWidget* parent = nullptr);

    QLineEdit* 编辑框姓名;
    QComboBox* 组合框性别;
    QDateEdit* 日期框1;
    QDateEdit* 日期框2;
    QComboBox* 组合框2;
    QCheckBox* 选择框1;
    QCheckBox* 选择框2;
    QPushButton* 按钮查询;
    QPushButton* 按钮2;
    Grid* 高级表格1;
    TransparentLabel* 透明标签5;

    void QueryBusinessSummary();

private:
    void BuildControls();

    Connection 数据库连接1;
    RecordSet 记录集1{数据库连接1};
    RecordListModel visits_{数据库连接1};
};
