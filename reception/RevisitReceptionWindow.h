#pragma once
// Receiving a patient who comes back for an appointment: the patient and a summary of the
// earlier visit, this visit's clinical data (typed or copied from the earlier visit), the two
// bills and the save that marks the earlier visit as revisited. The window shows and edits the
// visit's draft, which the save writes.
#include <QDialog>

#include "db/models/ReceptionDraft.h"
#include "db/ClinicDatabase.h"
#include "db/stores/VisitStore.h"

class BillArea;
class ClinicalBlock;
class PictureButton;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class TransparentLabel;

class RevisitReceptionWindow : public QDialog {
    Q_OBJECT
public:
    // Opens on the earlier visit whose 门诊号 is earlierVisit, as chosen in the appointment list.
    RevisitReceptionWindow(QWidget* parent, const QString& earlierVisit);

    // Top bar; 编辑框门诊号 holds the earlier visit's 门诊号.
    QGroupBox* 分组框1;
    TransparentLabel* 透明标签1;
    QLineEdit* 编辑框门诊号;

    // Patient block.
    QGroupBox* 分组框2;
    TransparentLabel* 透明标签门诊号;
    TransparentLabel* 透明标签患者ID;
    TransparentLabel* 透明就诊时间;
    TransparentLabel* 透明姓名;
    TransparentLabel* 透明性别;
    TransparentLabel* 透明年龄;
    TransparentLabel* 透明电话;
    TransparentLabel* 透明参合证号;
    TransparentLabel* 透明住址;
    TransparentLabel* 透明医生;

    // Summary of the earlier visit.
    QGroupBox* 分组框4;
    TransparentLabel* 透明预约日期;
    TransparentLabel* 透明就诊日期;
    TransparentLabel* 透明牙位;
    TransparentLabel* 透明诊断;
    TransparentLabel* 透明治疗措施;
    TransparentLabel* 透明已付款;
    TransparentLabel* 透明欠费;

    // This visit's clinical block; its picker buttons are 按钮选择病种 "诊断名称" and
    // 按钮选择治疗措施 "治疗措施".
    QGroupBox* 分组框3;
    ClinicalBlock* 临床区;
    QCheckBox* 选择框1;

    // Bill area with the save button in its payment strip.
    BillArea* 票据区;
    PictureButton* 超级按钮1;

    void LoadEarlierVisit();
    void FillFromEarlierVisit();
    void NextOutpatientNumber();
    void SaveRevisit();

signals:
    // The revisit is written and the earlier visit marked: the list it was chosen from is out of
    // date. Sent before the window closes.
    void RevisitSaved();

private:
    void BuildPatientBlock();
    void BuildSummary();
    // The visit whose 门诊号 is in key; an empty one for a key that is no number, a visit that
    // is gone or a failed read (reported).
    VisitRecord ReadVisit(const QString& key);

    const QString earlierVisit_;
    ClinicDatabase 数据库连接1;
    ReceptionDraft draft_{ReceptionKind::Revisit};
};
