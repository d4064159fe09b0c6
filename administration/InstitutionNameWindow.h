#pragma once
// Sets the clinic's name that the main window shows large and the daily windows put in their captions.
#include <QDialog>

#include "db/ClinicDatabase.h"

class QLineEdit;
class QPushButton;
class TransparentLabel;

class InstitutionNameWindow : public QDialog {
    Q_OBJECT
public:
    explicit InstitutionNameWindow(QWidget* parent = nullptr);

    TransparentLabel* 透明标签1;
    QLineEdit* 编辑框机构名称;
    QPushButton* 按钮确定保存;

private:
    void SaveInstitutionName();

    ClinicDatabase 数据库连接1;
};
