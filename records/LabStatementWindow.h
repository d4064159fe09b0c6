#pragma once
// The statement of the work ordered from the outside labs: one row per lab line, searchable by
// item, lab and registration day, with cost and sale totals behind the permission password.
#include <QDialog>

#include "db/ClinicDatabase.h"
#include "db/models/RecordListModel.h"
#include "db/stores/StoredPassword.h"

class Grid;
class TransparentLabel;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

class LabStatementWindow : public QDialog {
    Q_OBJECT
public:
    explicit LabStatementWindow(QWidget* parent = nullptr);

    TransparentLabel* 透明标签1;
    QLineEdit* 编辑框项目名称;
    TransparentLabel* 透明标签2;
    QComboBox* 组合框1;
    TransparentLabel* 透明标签3;
    QDateEdit* 日期框1;
    TransparentLabel* 透明标签4;
    QDateEdit* 日期框2;
    QPushButton* 按钮1;
    QPushButton* 按钮2;
    Grid* 高级表格1;
    TransparentLabel* 透明标签5;
    QRadioButton* 单选框成本价;
    QRadioButton* 单选框售价;
    QRadioButton* 单选框3;
    QLineEdit* 编辑框1;
    QPushButton* 按钮确定;

    void QueryLabStatement();
    void HideStatementPrices();
    void RevealStatementPrices();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void AskForPassword();
    void SetColumnWidths(const QList<int>& columns, int width);

    ClinicDatabase 数据库连接1;
    RecordListModel lines_{数据库连接1};

    // The totals and the line count of the last search, and the stored permission password.
    QString LabStatementCostTotal = "0";
    QString LabStatementSaleTotal = "0";
    int LabStatementLineCount = 0;
    StoredPassword LabStatementPassword;
};
