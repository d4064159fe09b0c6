#pragma once
// Receiving one patient after another: finding or registering the patient, the clinical data,
// the earlier visits, the two bills and the save that clears the form for the next patient. The
// form shows and edits the visit's draft, which the save writes.
#include <QDialog>

#include "db/models/ReceptionDraft.h"
#include "db/ClinicDatabase.h"
#include "db/stores/PatientStore.h"

class BillArea;
class ClinicalBlock;
class Grid;
class PictureButton;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TransparentLabel;

class NewPatientReceptionWindow : public QDialog {
    Q_OBJECT
public:
    explicit NewPatientReceptionWindow(QWidget* parent = nullptr);
    ~NewPatientReceptionWindow() override;

    // Top bar.
    QGroupBox* 分组框1;
    TransparentLabel* 透明标签1;
    TransparentLabel* 透明标签63;
    QLineEdit* 编辑框患者ID;

    // Patient block.
    QGroupBox* 分组框2;
    TransparentLabel* 透明标签门诊号;
    TransparentLabel* 透明标签患者ID;
    TransparentLabel* 透明标签就诊时间;
    QLineEdit* 编辑框姓名;
    QComboBox* 组合框性别;
    QLineEdit* 编辑框年龄;
    QLineEdit* 编辑框电话;
    QLineEdit* 编辑框住址;
    QPushButton* 按钮选择地址;
    QLineEdit* 编辑框参合证号;
    QPushButton* 按钮3;
    QPushButton* 按钮添加到患者资料库;

    // Clinical block; its picker buttons are 按钮5 "诊断名称" and 按钮4 "治疗措施".
    QGroupBox* 分组框3;
    ClinicalBlock* 临床区;

    // Earlier visits of the patient.
    QGroupBox* 分组框4;
    Grid* 高级表格1;

    // Bill area with the save button in its payment strip.
    BillArea* 票据区;
    PictureButton* 超级按钮保存病历;

    TransparentLabel* 透明标签5;

    void LookUpName();
    void CheckName();
    void SearchPatient();
    // Fills the patient block with the patient picked in the returning-patient picker.
    void TakePatient(const PatientData& patient);
    void RegisterPatient();
    void LoadVisitHistory();
    void OpenAddressPicker();
    void NextOutpatientNumber();
    void SaveVisit();
    void ResetAfterSave();
    void ClearVisitFields();

private:
    void BuildPatientBlock();
    void FillPatientFields(const PatientData& patient);
    // Makes the patient with this key ("" for none) the draft's; the hidden box shows the key,
    // and the history follows it.
    void SetPatientKey(const QString& key);
    void ClearPatientFields();
    // The patients registered under exactly this name.
    QList<PatientData> Namesakes(const QString& name);
    void OpenReturningPatientPicker();

    ClinicDatabase 数据库连接1;
    ReceptionDraft draft_{ReceptionKind::NewPatient};
    // Set while the window is being destroyed: a focus change then checks no name.
    bool closing_ = false;
};
