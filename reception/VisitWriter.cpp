#include "reception/VisitWriter.h"

#include "app/AppState.h"
#include "db/models/BillTotals.h"
#include "db/stores/VisitStore.h"
#include "platform/Platform.h"
#include "reception/ClinicalBlock.h"
#include "text/TextRoutines.h"
#include "widgets/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The visit row's columns: the bills' totals (empty until the bills were first worked out), the
// amount received and the arrears as typed or shown, and the form's values.
NamedValues VisitColumns(const VisitPatient& patient, const ClinicalBlock& clinical,
                         const BillArea& bills)
{
    const bool withLab = bills.LabLineCount() > 0;
    const std::optional<BillTotals> totals =
        bills.TotalsShown() ? std::optional<BillTotals>(bills.Totals()) : std::nullopt;
    const QString owed = totals ? totals->grandTotal : QString();
    const QString paid = bills.编辑框已付款->text();
    const Cents cost = totals ? totals->cost : 0;
    NamedValues columns{
        {"外加工", withLab ? "有" : "无"},
        {"姓名", patient.name},
        {"患者ID", patient.patientId},
        {"就诊时间", patient.visitDate},
        {"性别", patient.sex},
        {"年龄", patient.age},
        {"电话", patient.phone},
        {"住址", patient.address},
        {"参合证号", patient.cardNumber},
        {"体温", clinical.编辑框体温->text()},
        {"心率", clinical.编辑框心率->text()},
        {"收缩压", clinical.编辑框收缩压->text()},
        {"舒张压", clinical.编辑框舒张压->text()},
        {"牙位", clinical.编辑框牙位->text()},
        {"病历记录", clinical.编辑框病历摘要->toPlainText()},
        {"初步诊断", clinical.编辑框初步诊断->text()},
        {"治疗措施", clinical.编辑框治疗措施->text()},
        {"预约天数", clinical.编辑框天数->text()},
        {"预约时间", clinical.编辑框复诊日期->text()},
        {"应收费", owed},
        {"实收", paid},
        {"已付款", paid},
        {"合计总费用", owed},
        {"欠费", bills.编辑框欠费金额->text()},
        {"拼音简码", PinyinInitials(patient.name).toUpper()},
        // The amount received is a typed text: the profit is that number less the cost.
        {"利润", NumberText(ToNumber(paid) - double(cost) / 100)},
        {"成本价", CentsNumberText(cost)},
        {"治疗费用", totals ? totals->feeTotal : QString()},
        {"外加工费用", totals ? totals->labTotal : QString()},
        {"接诊医生", App().LoginState.UserName},
        {"复诊状态", "未复诊"},
    };
    if (withLab)
        columns.append(qMakePair(QString("外加工状态"), QString("已记录")));
    return columns;
}

// Why a column refused its value, in the user's words.
QString RefusalText(const VisitRefusal& why)
{
    const QString value = why.value.isEmpty() ? QString("（空）") : "“" + why.value + "”";
    if (why.kind == "DATE_TEXT")
        return "“" + why.column + "”的内容" + value + "不是有效的日期，请按年-月-日（如2024-03-17）填写。";
    if (why.kind == "DATETIME_TEXT")
        return "“" + why.column + "”的内容" + value + "不是有效的日期时间。";
    if (why.kind == "INT")
        return "“" + why.column + "”的内容" + value + "不是整数。";
    return "数据库中没有可以写入的“" + why.column + "”一栏。";
}

}  // namespace

bool ConfirmVisitSave(const ClinicalBlock& clinical, const BillArea& bills)
{
    if (clinical.编辑框初步诊断->text().isEmpty()) {
        ShowMessage("请填写诊断名称，否则将不能保存。", MbOk, "温馨提示！");
        return false;
    }
    if (clinical.编辑框治疗措施->text().isEmpty()) {
        ShowMessage("治疗措施必须填写，否则将不能保存。", MbOk, "温馨提示！");
        return false;
    }
    // A typed appointment that is no date would be saved as no appointment, and the revisit
    // lost without a word; an empty box is no appointment.
    const QString appointment = clinical.编辑框复诊日期->text();
    if (!appointment.isEmpty() && !ParseDateText(appointment).isValid()) {
        ShowMessage("复诊日期不是有效的日期，请按年-月-日（如2024-03-17）重新输入。", MbOk, "温馨提示！");
        return false;
    }
    if (bills.FeeLineCount() == 0 && bills.LabLineCount() == 0
        && ShowMessage("此患者没有任何收费项目，确定保存病历吗？", MbQuestionYesNo, "温馨提示！") != AnswerYes)
        return false;
    if (!(ToNumber(bills.编辑框已付款->text()) > NothingAmount)
        && ShowMessage("此患者实际未收取费用，确定保存病历吗？", MbQuestionYesNo, "温馨提示！") != AnswerYes)
        return false;
    const QString arrears = bills.编辑框欠费金额->text();
    if (ToNumber(arrears) > NothingAmount
        && ShowMessage("此患者欠费" + arrears + "元，确定保存病历吗？", MbQuestionYesNo, "温馨提示！") != AnswerYes)
        return false;
    return true;
}

VisitSave WriteVisit(Connection& connection, ReceptionKind kind, const VisitPatient& patient,
                     const ClinicalBlock& clinical, BillArea& bills, QLabel* numberBox,
                     std::optional<qint64> revisitOf)
{
    bills.SetVisitNumber(patient.outpatientNumber);

    const QString doctor = App().LoginState.UserName;
    NewVisit visit;
    visit.columns = VisitColumns(patient, clinical, bills);
    visit.feeLines = bills.FeeBill().Lines();
    visit.feeNamed = {{"接诊医生", doctor}};
    if (kind == ReceptionKind::NewPatient)
        visit.feeNamed << qMakePair(QString("姓名"), patient.name) << qMakePair(QString("性别"), patient.sex)
                       << qMakePair(QString("年龄"), patient.age);
    visit.labLines = bills.LabBill().Lines();
    visit.labNamed = {{"接诊医生", doctor},
                      {"修改时间", FormatDate(Now())},
                      {"姓名", patient.name},
                      {"性别", patient.sex},
                      {"年龄", patient.age},
                      {"订单状态", "已记录"}};
    visit.revisitOf = revisitOf;

    qint64 savedAs = 0;
    VisitRefusal why;
    if (!ParseKey(patient.outpatientNumber, &visit.number)
        || !VisitStore(connection).WriteVisit(visit, &savedAs, &why)) {
        if (why.reason == VisitRefusal::Reason::PatientChanged) {
            ShowMessage("患者" + patient.name
                            + (kind == ReceptionKind::NewPatient
                                   ? "的资料已被更改（其他电脑可能恢复了数据库），本次病历未保存。请重新选择患者后再保存。"
                                   : "的就诊记录已被更改（其他电脑可能恢复了数据库），本次病历未保存。请关闭本窗口，重新选择复诊患者。"),
                        MbExclamation, "温馨提示！");
            return VisitSave::PatientChanged;
        }
        ShowMessage("病历保存失败，本次病历未保存。", MbError, "错误提示！");
        if (why.reason == VisitRefusal::Reason::ValueRefused)
            ShowMessage(RefusalText(why), MbError, "错误");
        return VisitSave::NotSaved;
    }
    if (savedAs != visit.number) {
        const QString number = QString::number(savedAs);
        bills.SetVisitNumber(number);
        numberBox->setText(number);
        ShowMessage("门诊号" + patient.outpatientNumber + "已被占用，本次病历已保存为门诊号" + number + "。",
                    MbInformation, "温馨提示！");
    }
    ShowMessage("病历已经成功完整保存。", MbOk, "提示！");
    return VisitSave::Saved;
}
