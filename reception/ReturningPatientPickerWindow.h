#pragma once
// Choosing a registered patient for the new-patient reception: the patients whose name or
// initials hold the name typed there, and the way to their master data.
#include <QDialog>

#include "db/Connection.h"
#include "db/RecordListModel.h"
#include "db/RecordSet.h"

class Grid;
class NewPatientReceptionWindow;
class QLineEdit;
class QPushButton;
class TransparentLabel;

class ReturningPatientPickerWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReturningPatientPickerWindow(NewPatientReceptionWindow* reception);

    Grid* 高级表格1;
    TransparentLabel* 透明标签1;
    QPushButton* 按钮1;
    // The 患者ID of the row selected last.
    QLineEdit* 编辑框1;

    void SearchReturningPatients();
    void SelectPatient(int row);
    void PickPatient(int row);
    void OpenPatientEdit();

private:
    NewPatientReceptionWindow* reception_;
    Connection 数据库连接1;
    RecordSet 记录集1{数据库连接1};
    RecordListModel patients_{数据库连接1};
};
