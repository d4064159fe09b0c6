// Repaying a visit's arrears through the repayment dialog of each owner window, and the
// owners' gate in front of it; another desk repaying the same visit at the same moment.
#include <QtTest>

#include <thread>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "RecordsFixture.h"
#include "app/AppState.h"
#include "db/stores/VisitStore.h"
#include "platform/Platform.h"
#include "records/LabOrderManagementWindow.h"
#include "records/OutpatientRecordQueryWindow.h"
#include "records/RepaymentWindow.h"
#include "text/TextRoutines.h"
#include "widgets/Widgets.h"

namespace {

// Every column of the visit except the two a repayment writes.
const char* UnchangedColumns =
    "select 门诊号, 姓名, 患者ID, 就诊时间, 性别, 年龄, 电话, 住址, 参合证号, 体温, 心率, 收缩压, "
    "舒张压, 牙位, 病历记录, 初步诊断, 治疗措施, 预约天数, 预约时间, 应收费, 实收, 已付款, 合计总费用, "
    "治疗费用, 外加工费用, 成本价, 利润, 拼音简码, 接诊医生, 外加工, 外加工状态, 复诊状态 from 病历记录";

// Given as an amount, this marker tells Repay to keep the amount the dialog was filled with. The
// angle brackets keep it apart from any amount a row types.
const QString AsFilledIn = "<as filled in>";

// The owner window of a repayment dialog with the controls the dialog works on.
struct Owner {
    // Owner owns the window. number, arrears and box point into that window and are only valid
    // while it lives.
    std::unique_ptr<QDialog> window;
    QLineEdit* number = nullptr;
    QLabel* arrears = nullptr;
    QCheckBox* box = nullptr;
    QString dialogName;
};

// OwnerOf works for any window type that has 编辑框门诊号, 透明欠费 and 选择框还款, and takes ownership of the
// window passed in.
template <class W>
Owner OwnerOf(W* window, const QString& dialogName)
{
    Owner owner;
    owner.window.reset(window);
    owner.number = window->编辑框门诊号;
    owner.arrears = window->透明欠费;
    owner.box = window->选择框还款;
    owner.dialogName = dialogName;
    return owner;
}

// Any kind other than "record query" opens the lab order window.
Owner OpenOwner(const QString& kind)
{
    if (kind == "record query")
        return OwnerOf(new OutpatientRecordQueryWindow, "RecordQueryRepaymentWindow");
    return OwnerOf(new LabOrderManagementWindow, "LabOrderRepaymentWindow");
}

// Visit 7 owes the given arrears and has one lab line. Its other money fields are set so that
// UnchangedColumns compares real values.
void AddOwingVisit(TestProgram& program, const QString& arrears)
{
    AddVisit(program, 7, {{"姓名", "张三"}, {"患者ID", "12"}, {"电话", "139"}, {"住址", "城关"},
                          {"应收费", "400"}, {"实收", "100"}, {"已付款", "100"}, {"合计总费用", "400"},
                          {"治疗费用", "300"}, {"外加工费用", "100"}, {"成本价", "140"}, {"利润", "-40"},
                          {"外加工", "有"}, {"外加工状态", "已记录"}, {"欠费", arrears}});
    AddLabLine(program, 7, 1, "烤瓷冠");
}

// Ticks the owner's box and, in the dialog, types amount (unless the filled-in amount is
// kept) and confirms; returns the two texts the dialog was filled with.
QStringList Repay(Owner& owner, const QString& amount)
{
    QStringList filled;
    // The handler is set up before the click on the box that opens the dialog, so it is waiting
    // when the dialog appears.
    OnModal(owner.dialogName, [&](QDialog* dialog) {
        auto* repayment = qobject_cast<RepaymentWindow*>(dialog);
        QVERIFY(repayment);
        // The filled-in amount and time are taken before anything is typed.
        filled << repayment->编辑框金额->text() << repayment->编辑框时间->text();
        if (amount != AsFilledIn) {
            repayment->编辑框金额->clear();
            // An empty amount leaves the field cleared.
            if (!amount.isEmpty())
                TypeText(repayment->编辑框金额, amount);
        }
        ClickButton(repayment->按钮1);
    });
    ClickButton(owner.box);
    return filled;
}

// Every owner-based test runs once for each of these two windows.
QStringList Owners()
{
    return {"record query", "lab order"};
}

} // namespace

class RepaymentTest : public QObject {
    Q_OBJECT
private slots:
    void repay_data();
    void repay();
    void cancelAndCloseBox_data();
    void cancelAndCloseBox();
    void failedSaveChangesNothing_data();
    void failedSaveChangesNothing();
    void anotherDeskRepaysAtTheSameMoment();
    void gate_data();
    void gate();
};

// Each entry in amounts is one repayment, made in order through the dialog.
void RepaymentTest::repay_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("left");      // 欠费 as the program reads it back
    QTest::addColumn<QString>("shown");     // the owner's arrears label
    QTest::addColumn<bool>("boxHidden");

    for (const QString& owner : Owners()) {
        auto row = [&](const QString& tag, QString stored, QStringList amounts, QString left,
                       QString shown, bool hidden) {
            QTest::newRow(qPrintable(owner + ": " + tag)) << owner << stored << amounts << left
                                                           << shown << hidden;
        };
        // The dialog is filled with the whole 300.00 owed, so confirming it leaves 0.
        row("whole arrears as filled in", "300", {AsFilledIn}, "0", "0.00", true);
        row("part", "300", {"100"}, "200", "200.00", false);
        row("part, then the rest", "300", {"100", "200"}, "0", "0.00", true);
        // Paying 350 on 300 stores −50, and the box hides because a negative amount is no arrears.
        row("more than owed", "300", {"350"}, "-50", "-50.00", true);
        // Text that gives no number is repaid as 0, so the arrears stay at 300.
        row("letters count as 0", "300", {"abc"}, "300", "300.00", false);
        row("empty counts as 0", "300", {""}, "300", "300.00", false);
        row("inf counts as 0", "300", {"inf"}, "300", "300.00", false);
        // A negative amount raises the arrears: 300 − (−20) = 320.
        row("negative amount", "300", {"-20"}, "320", "320.00", false);
        // 80.5 − 0.25 must be stored as "80.25", the shortest text for the result.
        row("shortest text", "80.5", {"0.25"}, "80.25", "80.25", false);
        // The dialog fills "0.50" for 0.504, which leaves 0.004. The label rounds that to 0.00 and
        // the box hides.
        row("0.004 left shows 0.00", "0.504", {AsFilledIn}, "0.004", "0.00", true);
        row("first of three parts", "100.1", {"33.37"}, "66.73", "66.73", false);
        // 100.1 − 33.37 = 66.73, then 66.73 − 33.37 = 33.36, then 33.36 − 33.36 = 0, stored
        // exactly as 0.
        row("100.10 in three parts", "100.1", {"33.37", "33.37", "33.36"}, "0", "0.00", true);
    }
}

void RepaymentTest::repay()
{
    QFETCH(QString, owner);
    QFETCH(QString, stored);
    QFETCH(QStringList, amounts);
    QFETCH(QString, left);
    QFETCH(QString, shown);
    QFETCH(bool, boxHidden);

    TestProgram program;
    program.LogInAs("admin", "管理员");
    AddOwingVisit(program, stored);
    // The snapshot checks later that only 欠费 and 还款时间 changed.
    const QStringList before = program.Rows(UnchangedColumns);
    FakeClock clock(QDateTime(QDate(2014, 2, 20), QTime(9, 5, 3)));
    Owner view = OpenOwner(owner);
    QCOMPARE(view.number->text(), QString("7"));

    MessageScript messages;
    // The first fill is the stored arrears with two decimals, e.g. "300" becomes "300.00". Each
    // later fill equals what the label showed after the previous repayment.
    QString expectedFill = Money2(ToNumber(stored));
    for (int i = 0; i < amounts.size(); ++i) {
        // Each repayment comes a day later, so 还款时间 must end up holding the last one's time.
        clock.Set(QDateTime(QDate(2014, 2, 20 + i), QTime(9, 5, 3)));
        const QStringList filled = Repay(view, amounts[i]);
        VERIFY_MODALS();
        QCOMPARE(filled, (QStringList{expectedFill, QString("2014-02-%1 09:05:03").arg(20 + i)}));
        // Confirming the dialog unticks the owner's box.
        QVERIFY(!view.box->isChecked());
        expectedFill = view.arrears->text();
    }
    // No message box is expected: the script stays empty.
    VERIFY_MESSAGES(messages);

    const QString visit = "select * from 病历记录 where 门诊号 = 7";
    QCOMPARE(ReadField(program, visit, "欠费"), left);
    // Stored as that very number, not as a neighbour that merely shows the same.
    QCOMPARE(program.Value("select count(*) from 病历记录 where 欠费 = " + left), QString("1"));
    QCOMPARE(ReadField(program, visit, "还款时间"),
             QString("2014-02-%1 09:05:03").arg(20 + amounts.size() - 1));
    QCOMPARE(program.Rows(UnchangedColumns), before);
    QCOMPARE(view.arrears->text(), shown);
    QCOMPARE(view.box->isHidden(), boxHidden);
    // When nothing is left, no visit may still owe a positive amount.
    if (left == "0")
        QCOMPARE(program.Value("select count(*) from 病历记录 where 欠费 > 0"), QString("0"));
}

void RepaymentTest::cancelAndCloseBox_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("way");   // how the dialog is left
    for (const QString& owner : Owners())
        for (const char* way : {"取消操作", "close box", "Esc"})
            QTest::newRow(qPrintable(owner + ": " + way)) << owner << QString(way);
}

// None writes; "取消操作" unticks the owner's box, the close box leaves it ticked, and Esc does
// exactly what the close box does.
void RepaymentTest::cancelAndCloseBox()
{
    QFETCH(QString, owner);
    QFETCH(QString, way);
    // Only the 取消操作 button counts as a cancel; the close box and Esc are expected to act alike.
    const bool cancel = way == "取消操作";
    TestProgram program;
    program.LogInAs("admin", "管理员");
    AddOwingVisit(program, "300");
    const QStringList before = program.Rows("select * from 病历记录");
    Owner view = OpenOwner(owner);

    OnModal(view.dialogName, [&](QDialog* dialog) {
        auto* repayment = qobject_cast<RepaymentWindow*>(dialog);
        QVERIFY(repayment);
        QCOMPARE(repayment->windowTitle(), QString("患者还款"));
        QCOMPARE(repayment->按钮1->text(), QString("确定还款"));
        // An amount is typed before leaving, yet it must not be stored.
        ReplaceText(repayment->编辑框金额, "100");
        if (cancel)
            ClickButton(repayment->按钮2);
        else if (way == "Esc")
            QTest::keyClick(repayment->编辑框金额, Qt::Key_Escape);
        else
            repayment->close();
    });
    ClickButton(view.box);
    VERIFY_MODALS();
    QCOMPARE(program.Rows("select * from 病历记录"), before);
    QCOMPARE(view.arrears->text(), QString("300.00"));
    QVERIFY(!view.box->isHidden());
    // The box stays ticked unless 取消操作 was used.
    QCOMPARE(view.box->isChecked(), !cancel);
}

void RepaymentTest::failedSaveChangesNothing_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("time");   // typed into 编辑框时间; empty: the filled-in time
    for (const QString& owner : Owners()) {
        QTest::newRow(qPrintable(owner + ": update fails")) << owner << "";
        QTest::newRow(qPrintable(owner + ": time that is no date-time")) << owner << "下午三点";
    }
}

// A repayment that cannot be stored whole stores nothing, says so and leaves the owner as it was.
void RepaymentTest::failedSaveChangesNothing()
{
    QFETCH(QString, owner);
    QFETCH(QString, time);
    TestProgram program;
    program.LogInAs("admin", "管理员");
    AddOwingVisit(program, "300");
    const QStringList before = program.Rows("select * from 病历记录");
    Owner view = OpenOwner(owner);
    // The failure is injected only in the first case; the second relies on a time that is no
    // date-time.
    if (time.isEmpty())
        program.FailUpdates("病历记录");

    MessageScript messages;
    // Both ways of failing show the same error.
    messages.Expect("还款未能保存，欠费未改变。", MbError, "错误提示！");
    if (time.isEmpty()) {
        Repay(view, "100");
    } else {
        OnModal(view.dialogName, [&](QDialog* dialog) {
            auto* repayment = qobject_cast<RepaymentWindow*>(dialog);
            QVERIFY(repayment);
            ReplaceText(repayment->编辑框金额, "100");
            ReplaceText(repayment->编辑框时间, time);
            ClickButton(repayment->按钮1);
        });
        ClickButton(view.box);
    }
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Rows("select * from 病历记录"), before);
    QCOMPARE(view.arrears->text(), QString("300.00"));
    QVERIFY(!view.box->isHidden());
    // After the failure the box is shown and unticked.
    QVERIFY(!view.box->isChecked());
}

// The user repays 100 of 300 while another desk repays 50 of the same visit: a third desk's
// write lock holds both back until both are at it. Both repayments count, whichever goes first,
// and the owner shows what its own repayment left.
void RepaymentTest::anotherDeskRepaysAtTheSameMoment()
{
    TestProgram program;
    program.LogInAs("admin", "管理员");
    AddOwingVisit(program, "300");
    FakeClock clock(QDateTime(QDate(2014, 2, 20), QTime(9, 5, 3)));
    Owner view = OpenOwner("record query");
    QCOMPARE(view.arrears->text(), QString("300.00"));

    const QString path = program.DatabasePath();
    const QString password = App().DatabasePassword;
    // LockHolder takes a write lock with "begin immediate" and releases it after half of
    // TestBusyWaitMs, so both repayments start while it is held.
    LockHolder third(path, "begin immediate", TestBusyWaitMs / 2);
    QString otherLeft;
    // The other desk opens its own Connection with the program's database password and repays 50
    // of visit 7. otherLeft receives what its repayment left, or "<failed>" if opening or repaying
    // fails.
    std::thread otherDesk([path, password, &otherLeft] {
        Connection desk;
        if (!desk.Open(path, password) || !VisitStore(desk).RecordRepayment(7, "50", "2014-02-20 09:05:04", &otherLeft))
            otherLeft = "<failed>";
    });
    Repay(view, "100");
    VERIFY_MODALS();
    // The thread is joined before otherLeft is read.
    otherDesk.join();
    // Either order leaves 300 − 100 − 50 = 150.
    QCOMPARE(ReadField(program, "select * from 病历记录 where 门诊号 = 7", "欠费"), QString("150"));
    const QString shown = view.arrears->text();
    // If the user goes first, the label shows 200.00 and the other desk leaves 150. If the other
    // desk goes first, it leaves 250 and the label shows 150.00.
    QVERIFY2((shown == "200.00" && otherLeft == "150") || (shown == "150.00" && otherLeft == "250"),
             qPrintable(shown + " / " + otherLeft));
    // 150 is still owed, so the box stays shown.
    QVERIFY(!view.box->isHidden());
}

// A doctor who answers No opens nothing, and one who answers Yes opens the login window. An
// administrator gets no question and opens the owner's repayment dialog.
void RepaymentTest::gate_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("answer");   // 0 = no question
    QTest::addColumn<QString>("opens");
    for (const QString& owner : Owners()) {
        const QString dialog = owner == "record query" ? "RecordQueryRepaymentWindow" : "LabOrderRepaymentWindow";
        QTest::newRow(qPrintable(owner + ": doctor, No")) << owner << "医生" << int(AnswerNo) << "";
        QTest::newRow(qPrintable(owner + ": doctor, Yes")) << owner << "医生" << int(AnswerYes) << "LoginWindow";
        QTest::newRow(qPrintable(owner + ": administrator")) << owner << "管理员" << 0 << dialog;
    }
}

// A refused user is asked about logging in and the box is unticked; an administrator gets the
// dialog, whose close box leaves the box ticked.
void RepaymentTest::gate()
{
    QFETCH(QString, owner);
    QFETCH(QString, level);
    QFETCH(int, answer);
    QFETCH(QString, opens);
    TestProgram program;
    program.LogInAs("someone", level);
    AddOwingVisit(program, "300");
    Owner view = OpenOwner(owner);
    QVERIFY(!view.box->isHidden());

    MessageScript messages;
    if (answer != 0)
        messages.Expect("您无此操作权限，以管理员身份进行登录操作吗？", MbExclamationYesNo, "操作提示！", answer);
    QString opened;
    if (!opens.isEmpty())
        OnModal(opens, [&](QDialog* dialog) {
            opened = dialog->objectName();
            QVERIFY(view.box->isChecked());
            dialog->reject();
        });
    ClickButton(view.box);
    VERIFY_MESSAGES(messages);
    VERIFY_MODALS();
    QCOMPARE(opened, opens);
    // Only the administrator's box stays ticked; a refused user's box is unticked.
    QCOMPARE(view.box->isChecked(), level == "管理员");
    // No path through the gate changes the 300 owed.
    QCOMPARE(ReadField(program, "select * from 病历记录 where 门诊号 = 7", "欠费"), QString("300"));
}

QTEST_MAIN(RepaymentTest)
#include "tst_repayment.moc"
