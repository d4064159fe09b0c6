/*
 * Holds the save path that both reception windows use. ConfirmVisitSave first runs required checks
 * that stop the save outright, then asks yes/no questions whose No stops it. WriteVisit stamps the
 * draft, calls VisitStore::WriteVisit, turns a VisitRefusal into messages and a VisitSave result,
 * and takes over a different 门诊号 when the store used one.
 */
#include "reception/VisitWriter.h"

#include "app/AppState.h"
#include "db/stores/VisitStore.h"
#include "platform/Platform.h"
#include "text/TextRoutines.h"

namespace {

// Why a column refused its value, in the user's words.
QString RefusalText(const VisitRefusal& why)
{
    // An empty refused value shows as （空）; any other value is shown in quotes.
    const QString value = why.value.isEmpty() ? QString("（空）") : "“" + why.value + "”";
    if (why.kind == "DATE_TEXT")
        return "“" + why.column + "”的内容" + value + "不是有效的日期，请按年-月-日（如2024-03-17）填写。";
    if (why.kind == "INT")
        return "“" + why.column + "”的内容" + value + "不是整数。";
    // Any kind other than DATE_TEXT or INT gets the missing-column message.
    return "数据库中没有可以写入的“" + why.column + "”一栏。";
}

}  // namespace

bool ConfirmVisitSave(const ReceptionDraft& draft)
{
    // Diagnosis is checked first, so when both fields are empty only its message appears.
    if (draft.clinical.diagnosis.isEmpty()) {
        ShowMessage("请填写诊断名称，否则将不能保存。", MbOk, "温馨提示！");
        return false;
    }
    if (draft.clinical.treatment.isEmpty()) {
        ShowMessage("治疗措施必须填写，否则将不能保存。", MbOk, "温馨提示！");
        return false;
    }
    // A typed appointment that is no date would be saved as no appointment, and the revisit
    // lost without a word; an empty box is no appointment.
    const QString& appointment = draft.clinical.appointment;
    if (!appointment.isEmpty() && !ParseDateText(appointment).isValid()) {
        ShowMessage("复诊日期不是有效的日期，请按年-月-日（如2024-03-17）重新输入。", MbOk, "温馨提示！");
        return false;
    }
    // The question comes only when both bills have no lines; any answer but Yes stops the save.
    if (draft.feeBill.Count() == 0 && draft.labBill.Count() == 0
        && ShowMessage("此患者没有任何收费项目，确定保存病历吗？", MbQuestionYesNo, "温馨提示！") != AnswerYes)
        return false;
    // The negated test asks whenever the paid amount is not above NothingAmount, zero included.
    if (!(ToNumber(draft.paid) > NothingAmount)
        && ShowMessage("此患者实际未收取费用，确定保存病历吗？", MbQuestionYesNo, "温馨提示！") != AnswerYes)
        return false;
    const QString& arrears = draft.arrears;
    // The arrears text appears in the question exactly as the draft holds it.
    if (ToNumber(arrears) > NothingAmount
        && ShowMessage("此患者欠费" + arrears + "元，确定保存病历吗？", MbQuestionYesNo, "温馨提示！") != AnswerYes)
        return false;
    return true;
}

VisitSave WriteVisit(ClinicDatabase& file, ReceptionDraft& draft)
{
    // The doctor and save date are stamped on every attempt, including ones the store refuses.
    draft.doctor = App().LoginState.UserName;
    draft.savedOn = FormatDate(Now());
    // The number is pushed into the bill lines before the write, so the stored lines carry it.
    draft.SetVisitNumber(draft.number);
    qint64 savedAs = 0;
    VisitRefusal why;
    if (!VisitStore(file).WriteVisit(draft, &savedAs, &why)) {
        if (why.reason == VisitRefusal::Reason::PatientChanged) {
            // The advice differs by kind: a new-patient reception is told to choose the patient
            // again, a revisit to close the window and choose again.
            ShowMessage("患者" + draft.patient.name
                            + (draft.kind == ReceptionKind::NewPatient
                                   ? "的资料已被更改（其他电脑可能恢复了数据库），本次病历未保存。请重新选择患者后再保存。"
                                   : "的就诊记录已被更改（其他电脑可能恢复了数据库），本次病历未保存。请关闭本窗口，重新选择复诊患者。"),
                        MbExclamation, "温馨提示！");
            return VisitSave::PatientChanged;
        }
        ShowMessage("病历保存失败，本次病历未保存。", MbError, "错误提示！");
        // The general failure message always comes first; the column reason follows only for a
        // refused value.
        if (why.reason == VisitRefusal::Reason::ValueRefused)
            ShowMessage(RefusalText(why), MbError, "错误");
        return VisitSave::NotSaved;
    }
    const QString number = QString::number(savedAs);
    // For example, if the draft proposed "1042" and the store saved 1043, the draft and its lines
    // take "1043" and the notice names both numbers.
    if (number != draft.number) {
        const QString wanted = draft.number;
        draft.number = number;
        draft.SetVisitNumber(number);
        ShowMessage("门诊号" + wanted + "已被占用，本次病历已保存为门诊号" + number + "。", MbInformation, "温馨提示！");
    }
    ShowMessage("病历已经成功完整保存。", MbOk, "提示！");
    return VisitSave::Saved;
}
