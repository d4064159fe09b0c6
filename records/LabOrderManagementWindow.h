#pragma once
// Following the lab orders: the visits with lab work, one visit with its lab lines, the lab
// and the next state of its order, and the repayment of its arrears.
#include <QDialog>

#include "db/ClinicDatabase.h"
#include "db/models/RecordListModel.h"

class Grid;
class TransparentLabel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class LabOrderManagementWindow : public QDialog {
    Q_OBJECT
public:
    explicit LabOrderManagementWindow(QWidget* parent = nullptr);

    TransparentLabel* 透明标签6;
    TransparentLabel* 透明标签10;

    // Search.
    TransparentLabel* 透明标签7;
    QLineEdit* 编辑框姓名;
    QDateEdit* 日期框1;
    QDateEdit* 日期框2;
    QComboBox* 组合框订单状态查询;
    QComboBox* 组合框接诊医生;
    QPushButton* 按钮查询;
    QPushButton* 按钮显示全部;
    // The shown visit's 门诊号; every write shows that visit.
    QLineEdit* 编辑框门诊号;

    Grid* 高级表格1;

    // The shown visit.
    TransparentLabel* 透明标签3;
    TransparentLabel* 透明姓名;
    TransparentLabel* 透明性别;
    TransparentLabel* 透明年龄;
    TransparentLabel* 透明门诊号;
    TransparentLabel* 透明就诊时间;
    TransparentLabel* 透明住址;
    TransparentLabel* 透明初步诊断;
    TransparentLabel* 透明治疗措施;
    TransparentLabel* 透明标准收费;
    TransparentLabel* 透明实际收取;
    TransparentLabel* 透明欠费;
    TransparentLabel* 透明接诊医生;
    TransparentLabel* 透明现加工状态;
    QCheckBox* 选择框还款;
    QComboBox* 组合框修改厂家;
    QComboBox* 组合框修改状态;
    QPushButton* 按钮保存修改;
    QPushButton* 按钮保存修改1;

    Grid* 高级表格3;

    void QueryLabOrders();
    void ShowLabOrder();
    void SaveLabOrderState();
    void ReopenLabOrder();
    void OpenRepayment();

private:
    void BuildControls();
    void ApplyStateTable(const QString& state, const QString& lab);

    ClinicDatabase 数据库连接1;
    RecordListModel visits_{数据库连接1};
};
