#pragma once
// The clinical part of both reception windows: vital signs, tooth position, case notes,
// diagnosis and treatment with their picker buttons, and the revisit appointment. It shows and
// edits the clinical data of its window's reception draft.
#include <QWidget>

class BillArea;
struct ClinicalNotes;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class ClinicalBlock : public QWidget {
    Q_OBJECT
public:
    // The two picker buttons carry the names their window gives them; notes are the draft's.
    ClinicalBlock(QWidget* parent, ClinicalNotes& notes, const QString& diagnosisButtonName,
                  const QString& treatmentButtonName);

    // Ties the block to its window's bill area: the tooth position is copied to the lab page,
    // and Enter in the day count goes on to the fee search box.
    void LinkBills(BillArea* bills);

    QLineEdit* 编辑框体温;
    QLineEdit* 编辑框心率;
    QLineEdit* 编辑框收缩压;
    QLineEdit* 编辑框舒张压;
    QLineEdit* 编辑框牙位;
    QPlainTextEdit* 编辑框病历摘要;
    QLineEdit* 编辑框初步诊断;
    QPushButton* 诊断按钮;
    QLineEdit* 编辑框治疗措施;
    QPushButton* 治疗措施按钮;
    QLineEdit* 编辑框天数;
    QLineEdit* 编辑框复诊日期;
    QPushButton* 按钮取消;

    void UpdateRevisitDate();
    void OpenDiagnosisPicker();
    void OpenTreatmentPicker();
};
