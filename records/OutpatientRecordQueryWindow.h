#pragma once
// Finding past visits: the visit search on the left, the chosen visit with its two bills on the
// right; printing the bills, deleting a visit and repaying its arrears.
#include "db/ClinicDatabase.h"
#include "db/models/RecordListModel.h"
#include "records/VisitSearchWindow.h"

class Grid;
class PictureButton;
class TransparentLabel;
class QCheckBox;
class QLineEdit;
class QPushButton;

class OutpatientRecordQueryWindow : public VisitSearchWindow {
    Q_OBJECT
public:
    explicit OutpatientRecordQueryWindow(QWidget* parent = nullptr);

    // The search bar's search button.
    QPushButton* 按钮1;

    // The visits found.
    Grid* 高级表格1;

    // The chosen visit.
    TransparentLabel* 透明标签21;
    TransparentLabel* 透明标签门诊号;
    TransparentLabel* 透明就诊时间;
    TransparentLabel* 透明预约时间;
    TransparentLabel* 透明接诊医生;
    TransparentLabel* 透明标签36;
    TransparentLabel* 透明体温;
    TransparentLabel* 透明心率;
    TransparentLabel* 透明血压;
    TransparentLabel* 透明牙位;
    TransparentLabel* 透明初步诊断;
    TransparentLabel* 透明治疗措施;
    TransparentLabel* 透明简要病历;
    TransparentLabel* 透明标准金额;
    TransparentLabel* 透明实收金额;
    TransparentLabel* 透明欠费;
    QCheckBox* 选择框还款;
    Grid* 高级表格2;
    Grid* 高级表格3;

    // Bottom bar.
    QPushButton* 按钮删除病历;
    TransparentLabel* 透明标签6;
    PictureButton* 超级按钮2;
    PictureButton* 超级按钮1;

    // The chosen visit's 门诊号; every write shows that visit.
    QLineEdit* 编辑框门诊号;

    void QueryVisitRecords();
    void ChooseVisitUnderCursor();
    void ShowVisitDetail();
    void PrintFeeBill();
    void PrintLabBill();
    void DeleteVisit();
    void OpenRepayment();

private:
    void BuildControls();
    void FillDetailLabels(const VisitRecord& visit);

    ClinicDatabase 数据库连接1;
    RecordListModel visits_{数据库连接1};
};
