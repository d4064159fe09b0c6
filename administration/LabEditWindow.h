#pragma once
// Adds a lab or renames the lab under the cursor of the lab list.
#include <QDialog>

#include "db/ClinicDatabase.h"

class QLineEdit;
class QPushButton;
class TransparentLabel;

class LabEditWindow : public QDialog {
    Q_OBJECT
public:
    // Changes the lab of this name and key (the cursor row of the lab list) or adds a lab, as
    // the edit mode says.
    LabEditWindow(QWidget* parent, const QString& name, const QString& key);

    TransparentLabel* 透明标签1;
    QLineEdit* 编辑框1;   // the lab's name
    QLineEdit* 编辑框2;   // hidden: the key of the lab being renamed
    QPushButton* 按钮1;

signals:
    void LabAdded();
    void LabRenamed(const QString& name);

private:
    void SaveLab();

    ClinicDatabase 数据库连接1;
};
