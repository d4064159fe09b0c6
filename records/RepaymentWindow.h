#pragma once
// The repayment of a visit's arrears, in one or several parts. The dialog works on its owner's
// controls: the shown visit's number, its arrears label and the repayment check box.
#include <QDialog>

#include "db/ClinicDatabase.h"

class TransparentLabel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The owner's controls that the dialog reads and writes.
struct RepaymentOwner {
    QLineEdit* visitNumber;    // 编辑框门诊号
    QLabel* arrears;           // 透明欠费
    QCheckBox* repaymentBox;   // 选择框还款
};

// The repayment check box's gate: true for an administrator (the dialog may open); anyone else
// is offered the login, the box is unticked and the result is false.
bool RepaymentAllowed(QCheckBox* repaymentBox);

class RepaymentWindow : public QDialog {
    Q_OBJECT
public:
    RepaymentWindow(QWidget* parent, const RepaymentOwner& owner, const QString& objectName);

    TransparentLabel* 透明标签1;
    QLineEdit* 编辑框金额;
    TransparentLabel* 透明标签2;
    QLineEdit* 编辑框时间;
    QPushButton* 按钮1;
    QPushButton* 按钮2;

    void RecordRepayment();
    void CancelRepayment();

private:
    RepaymentOwner owner_;
    ClinicDatabase 数据库连接1;
};
