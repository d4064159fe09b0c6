/*
 * Gates and runs the repayment of a visit's arrears. RepaymentAllowed decides whether the dialog
 * may open. The dialog fills in the owner's arrears and the current time, and on confirmation
 * writes the repayment through VisitStore and shows the remaining arrears in the owner's label.
 * Both buttons untick the owner's repayment box before closing.
 */
#include "records/RepaymentWindow.h"

#include "app/DatabaseTrouble.h"
#include "app/Login.h"
#include "app/LoginWindow.h"
#include "db/models/BillTotals.h"
#include "db/stores/VisitStore.h"
#include "platform/Platform.h"
#include "records/RecordLists.h"
#include "text/TextRoutines.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

bool RepaymentAllowed(QCheckBox* repaymentBox)
{
    if (IsAdministrator())
        return true;
    // Even after a successful login the box is unticked and false is returned, so the user must
    // tick it again to open the dialog.
    if (ShowMessage("您无此操作权限，以管理员身份进行登录操作吗？", MbExclamationYesNo, "操作提示！") == AnswerYes) {
        LoginWindow login(repaymentBox->window());
        login.exec();
    }
    repaymentBox->setChecked(false);
    return false;
}

RepaymentWindow::RepaymentWindow(QWidget* parent, const RepaymentOwner& owner,
                                 const QString& objectName)
    : QDialog(parent), owner_(owner)
{
    setObjectName(objectName);
    setWindowTitle("患者还款");
    SetOuterSize(this, 245, 141);

    透明标签1 = PlaceLabel(this, "透明标签1", "还款金额：", 12, 11, 70);
    编辑框金额 = NamedControl<QLineEdit>(this, "编辑框金额");
    编辑框金额->setGeometry(84, 10, 132, 24);
    透明标签2 = PlaceLabel(this, "透明标签2", "还款时间：", 12, 41, 70);
    编辑框时间 = NamedControl<QLineEdit>(this, "编辑框时间");
    编辑框时间->setGeometry(84, 40, 132, 24);
    按钮1 = MakeButton(this, "按钮1", "确定还款");
    按钮1->setGeometry(28, 72, 80, 26);
    按钮2 = MakeButton(this, "按钮2", "取消操作");
    按钮2->setGeometry(122, 72, 80, 26);

    connect(按钮1, &QPushButton::clicked, this, &RepaymentWindow::RecordRepayment);
    connect(按钮2, &QPushButton::clicked, this, &RepaymentWindow::CancelRepayment);

    编辑框时间->setText(FormatDateTime(Now()));
    编辑框金额->setText(owner_.arrears->text());
}

void RepaymentWindow::RecordRepayment()
{
    OpenWindowDatabase(this, 数据库连接1);
    qint64 number = 0;
    QString arrears;
    // An unparsable visit number skips the store call and falls through to the error message; on
    // success arrears receives the store's remaining amount.
    if (ParseKey(owner_.visitNumber->text(), &number)
        && VisitStore(数据库连接1).RecordRepayment(number, 编辑框金额->text(), 编辑框时间->text(), &arrears)) {
        const QString shown = Money2(ToNumber(arrears));
        owner_.arrears->setText(shown);
        // The box hides once the rounded arrears is no longer above NothingAmount, so nothing is
        // left to repay.
        if (!(ToNumber(shown) > NothingAmount))
            owner_.repaymentBox->hide();
    } else {
        ShowMessage("还款未能保存，欠费未改变。", MbError, "错误提示！");
    }
    owner_.repaymentBox->setChecked(false);
    accept();
}

void RepaymentWindow::CancelRepayment()
{
    owner_.repaymentBox->setChecked(false);
    reject();
}
