#pragma once
// Choosing a registered patient for the new-patient reception: the patients whose name or
// initials hold the name typed there, and the way to their master data.
#include <QDialog>

#include "db/ClinicDatabase.h"
#include "db/stores/PatientStore.h"
#include "db/models/RecordListModel.h"

class Grid;
class QLineEdit;
class QPushButton;
class TransparentLabel;

class ReturningPatientPickerWindow : public QDialog {
    Q_OBJECT
public:
    // Lists the patients that name (the text of the reception's name box) finds.
    ReturningPatientPickerWindow(QWidget* parent, const QString& name);

    Grid* 高级表格1;
    TransparentLabel* 透明标签1;
    QPushButton* 按钮1;
    // The 患者ID of the row selected last.
    QLineEdit* 编辑框1;

    void SearchReturningPatients();
    void SelectPatient(int row);
    void PickPatient(int row);
    void OpenPatientEdit();

signals:
    // A patient was picked; the picker then closes.
    void PatientPicked(const PatientData& patient);

private:
    QString name_;
    ClinicDatabase 数据库连接1;
    RecordListModel patients_{数据库连接1};
};
