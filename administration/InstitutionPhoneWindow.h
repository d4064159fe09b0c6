#pragma once
// Sets the clinic's phone that the main window shows.
#include <QDialog>

#include "db/ClinicDatabase.h"

class QLineEdit;
class QPushButton;
class TransparentLabel;

class InstitutionPhoneWindow : public QDialog {
    Q_OBJECT
public:
    explicit InstitutionPhoneWindow(QWidget* parent = nullptr);

    TransparentLabel* 透明标签1;
    TransparentLabel* 透明标签2;
    QLineEdit* 编辑框电话号码;
    QPushButton* 按钮确定保存;

private:
    void SaveInstitutionPhone();

    ClinicDatabase 数据库连接1;
};
