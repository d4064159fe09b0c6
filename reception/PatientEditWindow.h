#pragma once
// Changing or deleting the master data of the patient selected in the returning-patient picker.
// The form shows and edits the patient's data, which the save writes.
#include <QDialog>

#include "db/ClinicDatabase.h"
#include "db/stores/PatientStore.h"

class PictureButton;
class QComboBox;
class QLineEdit;
class QPushButton;
class TransparentLabel;

class PatientEditWindow : public QDialog {
    Q_OBJECT
public:
    // Opens on the patient whose key the picker holds (a text that is no key opens an empty form).
    PatientEditWindow(QWidget* parent, const QString& key);

    TransparentLabel* 透明标签1;
    TransparentLabel* 透明标签9;
    TransparentLabel* 透明标签6;    // the patient's key
    TransparentLabel* 透明标签12;
    TransparentLabel* 透明标签5;    // the last change
    TransparentLabel* 透明标签2;
    QLineEdit* 编辑框姓名;
    TransparentLabel* 透明标签4;
    QLineEdit* 编辑框简码;
    TransparentLabel* 透明标签8;
    QComboBox* 组合框1;
    TransparentLabel* 透明标签11;
    QLineEdit* 编辑框年龄;
    TransparentLabel* 透明标签7;
    QLineEdit* 编辑框电话;
    TransparentLabel* 透明标签3;
    QLineEdit* 编辑框参合证号;
    TransparentLabel* 透明标签10;
    QLineEdit* 编辑框住址;
    PictureButton* 超级按钮1;
    QPushButton* 按钮1;
    QPushButton* 按钮2;

    void LoadPatientForEdit();
    void SavePatientEdit();
    void DeletePatient();
    void OpenAddressPicker();

signals:
    // The patient was changed or deleted; the window then closes.
    void PatientChanged();

private:
    // The selected patient's key as the picker holds it; false when it is no key.
    bool PatientKey(qint64* key) const;

    QString key_;
    ClinicDatabase 数据库连接1;

    // The patient as the form shows it, and as it showed it when loaded, to tell whether
    // anything was changed.
    PatientData edited_;
    PatientData loaded_;
};
