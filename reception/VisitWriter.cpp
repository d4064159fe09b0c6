#include "reception/VisitWriter.h"

#include "app/AppState.h"
#include "db/Connection.h"
#include "db/RecordSet.h"
#include "platform/Platform.h"
#include "reception/ClinicalBlock.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

namespace {

// Below this an amount counts as nothing.
constexpr double Nothing = 1e-7;


// Adds the rows of one bill, one per line: its cells by position (the bill's columns are the
// table's first columns, the line's total and cost just before the closing 门诊号), the line's
// profit, then the named values. A column that refuses its value stays empty; a row that
// cannot be added or saved fails the bill.
bool WriteBillLines(RecordSet& records, const QString& table, const Grid* bill,
                    const std::function<QList<QPair<QString, QString>>()>& named)
{
    if (!records.Run("select * from " + table))
        return false;
    const int cells = bill->ColumnCount();
    for (int row = 2; row < bill->RowCount(); ++row) {
        if (!records.AddRow())
            return false;
        for (int c = 0; c < cells; ++c)
            records.Write(c + 1, bill->CellText(row, c));
        records.Write("利润", NumberText(ToNumber(bill->CellText(row, cells - 3))
                                         - ToNumber(bill->CellText(row, cells - 2))));
        for (const auto& [column, value] : named())
            records.Write(column, value);
        if (!records.Save())
            return false;
    }
    return true;
}

bool WriteVisitRow(RecordSet& records, const VisitPatient& patient, const ClinicalBlock& clinical,
                   const BillArea& bills)
{
    if (!records.Run("select * from 病历记录") || !records.AddRow())
        return false;
    const bool withLab = bills.LabLineCount() > 0;
    const QString paid = bills.编辑框已付款->text();
    const QString cost = NumberText(ToNumber(bills.编辑框项目成本价合计->text())
                                    + ToNumber(bills.编辑框外加工成本合计->text()));
    records.Write("外加工", withLab ? "有" : "无");
    if (withLab)
        records.Write("外加工状态", "已记录");
    const QList<QPair<QString, QString>> columns{
        {"门诊号", patient.outpatientNumber},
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
        {"应收费", bills.透明标签57->text()},
        {"实收", paid},
        {"已付款", paid},
        {"合计总费用", bills.透明标签57->text()},
        {"欠费", bills.编辑框欠费金额->text()},
        {"拼音简码", PinyinInitials(patient.name).toUpper()},
        {"利润", NumberText(ToNumber(paid) - ToNumber(cost))},
        {"成本价", cost},
        {"治疗费用", bills.编辑框合计价格->text()},
        {"外加工费用", bills.编辑框外加工合计价格->text()},
        {"接诊医生", App().LoginState.UserName},
        {"复诊状态", "未复诊"},
    };
    for (const auto& [column, value] : columns)
        records.Write(column, value);
    return records.Save();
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
    if (bills.FeeLineCount() == 0 && bills.LabLineCount() == 0
        && ShowMessage("此患者没有任何收费项目，确定保存病历吗？", MbQuestionYesNo, "温馨提示！") != AnswerYes)
        return false;
    if (!(ToNumber(bills.编辑框已付款->text()) > Nothing)
        && ShowMessage("此患者实际未收取费用，确定保存病历吗？", MbQuestionYesNo, "温馨提示！") != AnswerYes)
        return false;
    const QString arrears = bills.编辑框欠费金额->text();
    if (ToNumber(arrears) > Nothing
        && ShowMessage("此患者欠费" + arrears + "元，确定保存病历吗？", MbQuestionYesNo, "温馨提示！") != AnswerYes)
        return false;
    return true;
}

bool WriteVisit(Connection& connection, RecordSet& records, ReceptionKind kind,
                const VisitPatient& patient, const ClinicalBlock& clinical, BillArea& bills,
                const QString& statementBeforeCommit)
{
    // The 门诊号 is the last column of both bills.
    for (Grid* bill : {bills.高级表格2, bills.高级表格3})
        for (int row = 2; row < bill->RowCount(); ++row)
            bill->SetCellText(row, bill->ColumnCount() - 1, patient.outpatientNumber);

    const QString doctor = App().LoginState.UserName;
    const auto feeNamed = [&] {
        QList<QPair<QString, QString>> named{{"接诊医生", doctor}};
        if (kind == ReceptionKind::NewPatient)
            named << qMakePair(QString("姓名"), patient.name) << qMakePair(QString("性别"), patient.sex)
                  << qMakePair(QString("年龄"), patient.age);
        return named;
    };
    const auto labNamed = [&] {
        return QList<QPair<QString, QString>>{{"接诊医生", doctor},
                                              {"修改时间", FormatDate(Now())},
                                              {"姓名", patient.name},
                                              {"性别", patient.sex},
                                              {"年龄", patient.age},
                                              {"订单状态", "已记录"}};
    };

    const bool stored = connection.Begin()
        && WriteVisitRow(records, patient, clinical, bills)
        && WriteBillLines(records, "一般诊疗项目门诊登记", bills.高级表格2, feeNamed)
        && WriteBillLines(records, "外加工项目登记", bills.高级表格3, labNamed)
        && (statementBeforeCommit.isEmpty() || records.Run(statementBeforeCommit))
        && connection.Commit();
    records.Close();
    if (!stored) {
        connection.Rollback();
        ShowMessage("病历保存失败，本次病历未保存，请重试。", MbError, "错误提示！");
        return false;
    }
    ShowMessage("病历已经成功完整保存。", MbOk, "提示！");
    return true;
}

QString LastOutpatientNumber(RecordSet& records)
{
    // Only the newest row is read, however many visits the clinic has kept.
    records.Run("select 门诊号 from 病历记录 order by rowid desc limit 1");
    const QString number = records.RecordCount() > 0 ? records.Read("门诊号") : QString();
    records.Close();
    return number;
}
