#pragma once
// The clinic's money report: the visit search with each visit's money and one sentence of
// totals under the list.
#include "db/ClinicDatabase.h"
#include "db/models/RecordListModel.h"
#include "records/VisitSearchWindow.h"

class Grid;
class TransparentLabel;

class BusinessSummaryWindow : public VisitSearchWindow {
    Q_OBJECT
public:
    explicit BusinessSummaryWindow(QWidget* parent = nullptr);

    // The search bar's search button.
    QPushButton* 按钮查询;
    Grid* 高级表格1;
    TransparentLabel* 透明标签5;

    void QueryBusinessSummary();

private:
    void BuildControls();

    ClinicDatabase 数据库连接1;
    RecordListModel visits_{数据库连接1};
};
