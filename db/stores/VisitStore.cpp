/*
 * Stores the visits of 病历记录 and the lines of their two bills, and reads them back for the record
 * windows and lists. WriteVisit runs one write transaction: SamePatient checks the patient,
 * FreeNumber picks the 门诊号, and then WriteVisitRow and WriteLines fill new rows through one
 * RecordSet. Every column write goes through WriteChecked, so a refused value reaches the caller
 * in a VisitRefusal. The search methods build a Condition (a where fragment plus the values of its
 * "?") and hand the statement to a RecordListModel. Statements on the line tables bind LineNumber,
 * so they compare 门诊号 as text.
 */
#include "db/stores/VisitStore.h"

#include "db/models/BillTotals.h"
#include "db/engine/BoundQuery.h"
#include "db/engine/Connection.h"
#include "db/models/RecordListModel.h"
#include "db/engine/RecordSet.h"
#include "db/stores/WriteTransaction.h"
#include "db/engine/ResultRows.h"
#include "text/TextRoutines.h"

#include <QPair>

#include <type_traits>

namespace {

// 门诊号 as the bill-line tables keep it: a text, compared as text.
QVariant LineNumber(qint64 number)
{
    // Binding the text keeps the comparison text against text, as the line tables store the
    // column.
    return QString::number(number);
}

// A visit with lab work: the reception writes "有", older files hold "1".
const QString LabWork = QStringLiteral("(外加工 = '有' or 外加工 = '1')");

// The condition of a search (" where ...") and the values of its "?"; none when every row is
// asked for.
struct Condition {
    // Starts with " where" when not empty, so it can be appended straight after the table name.
    QString sql;
    // One value per "?" of sql, in the order the "?" appear.
    QStringList values;
};

// Arrears count as the windows count money: a text that is no number, or a number that is no
// amount, owes nothing (compared bare, SQLite ranks every text above every number).
Condition VisitCondition(const VisitSearch& search)
{
    // An empty condition: the statement gets no where clause and binds nothing.
    if (search.all)
        return {};
    // The five values below follow these "?" in order: name, sex, doctor, first day, last day. The
    // arrears and lab-work filters add no "?", so they never shift that order.
    QString sql = QStringLiteral(" where 姓名&拼音简码 like ? and 性别 like ? and 接诊医生 like ?");
    // The value goes through clinic_amount rather than being compared bare, for the reason given
    // above.
    if (search.arrears)
        sql += QStringLiteral(" and clinic_amount(欠费) > 0");
    if (search.labWork)
        sql += " and " + LabWork;
    // between includes both ends, so a one-day search (firstDay == lastDay) finds that day's
    // visits.
    sql += QStringLiteral(" and 就诊时间 between ? and ?");
    return {sql,
            {LikeValue(search.name), LikeValue(search.sex), LikeValue(search.doctor), FormatDate(search.firstDay),
             FormatDate(search.lastDay)}};
}

Condition LabOrderCondition(const LabOrderSearch& search)
{
    // Even the unfiltered list keeps only visits with lab work.
    if (search.all)
        return {" where " + LabWork, {}};
    // The values follow the "?" order of this text: name, first day, last day, state, doctor.
    // LabWork adds none.
    return {" where 姓名&拼音简码 like ? and 就诊时间 between ? and ? and 外加工状态 like ? and 接诊医生 like ? and "
                + LabWork,
            {LikeValue(search.name), FormatDate(search.firstDay), FormatDate(search.lastDay),
             LikeValue(search.state), LikeValue(search.doctor)}};
}

Condition LabLineCondition(const LabLineSearch& search)
{
    if (search.all)
        return {};
    // 修改时间 is the savedOn that LineColumns writes on each lab line.
    return {QStringLiteral(" where 外加工项目名称 like ? and 加工厂家 like ? and 修改时间 between ? and ?"),
            {LikeValue(search.item), LikeValue(search.lab), FormatDate(search.firstDay),
             FormatDate(search.lastDay)}};
}

// Column texts by column name.
using NamedValues = QList<QPair<QString, QString>>;

// The visit row's columns but its 门诊号: the bills' totals (empty until they were first worked
// out), the amount received and the arrears as typed or shown, and the draft's texts.
NamedValues VisitColumns(const ReceptionDraft& draft)
{
    // A visit has lab work exactly when its lab bill has a line. That choice sets 外加工 here and
    // adds 外加工状态 below.
    const bool withLab = draft.labBill.Count() > 0;
    // Until the draft's totals have been worked out, the amount columns are written empty and 成本价
    // as CentsNumberText(0).
    const std::optional<BillTotals> totals =
        draft.totalsWorkedOut ? std::optional<BillTotals>(draft.Totals()) : std::nullopt;
    // The grand total is written twice, as 应收费 and as 合计总费用.
    const QString owed = totals ? totals->grandTotal : QString();
    const VisitPatient& patient = draft.patient;
    const ClinicalNotes& clinical = draft.clinical;
    // 实收 and 已付款 both take draft.paid. 复诊状态 starts as "未复诊", so FindDueVisits can list the visit
    // until a revisit marks it.
    NamedValues columns{
        {QStringLiteral("外加工"), withLab ? QStringLiteral("有") : QStringLiteral("无")},
        {QStringLiteral("姓名"), patient.name},
        {QStringLiteral("患者ID"), patient.key},
        {QStringLiteral("就诊时间"), draft.visitDate},
        {QStringLiteral("性别"), patient.sex},
        {QStringLiteral("年龄"), patient.age},
        {QStringLiteral("电话"), patient.phone},
        {QStringLiteral("住址"), patient.address},
        {QStringLiteral("参合证号"), patient.card},
        {QStringLiteral("体温"), clinical.temperature},
        {QStringLiteral("心率"), clinical.heartRate},
        {QStringLiteral("收缩压"), clinical.systolic},
        {QStringLiteral("舒张压"), clinical.diastolic},
        {QStringLiteral("牙位"), clinical.tooth},
        {QStringLiteral("病历记录"), clinical.notes},
        {QStringLiteral("初步诊断"), clinical.diagnosis},
        {QStringLiteral("治疗措施"), clinical.treatment},
        {QStringLiteral("预约天数"), clinical.appointmentDays},
        {QStringLiteral("预约时间"), clinical.appointment},
        {QStringLiteral("应收费"), owed},
        {QStringLiteral("实收"), draft.paid},
        {QStringLiteral("已付款"), draft.paid},
        {QStringLiteral("合计总费用"), owed},
        {QStringLiteral("欠费"), draft.arrears},
        {QStringLiteral("拼音简码"), PinyinInitials(patient.name).toUpper()},
        {QStringLiteral("利润"), CentsNumberText(draft.Profit())},
        {QStringLiteral("成本价"), CentsNumberText(totals ? totals->cost : 0)},
        {QStringLiteral("治疗费用"), totals ? totals->feeTotal : QString()},
        {QStringLiteral("外加工费用"), totals ? totals->labTotal : QString()},
        {QStringLiteral("接诊医生"), draft.doctor},
        {QStringLiteral("复诊状态"), QStringLiteral("未复诊")},
    };
    // Without lab work, 外加工状态 is not written at all.
    if (withLab)
        columns.append({QStringLiteral("外加工状态"), QStringLiteral("已记录")});
    return columns;
}

// What every line of the bill carries beside its cells: the doctor, on lab lines the patient
// and the order's state, on fee lines the patient only for a new patient.
NamedValues LineColumns(const ReceptionDraft& draft, BillKind kind)
{
    // Every line, fee or lab, carries the doctor.
    NamedValues columns{{QStringLiteral("接诊医生"), draft.doctor}};
    // SearchLabLines filters and sorts lab lines by this 修改时间.
    if (kind == BillKind::Lab)
        columns.append({QStringLiteral("修改时间"), draft.savedOn});
    // Lab lines always carry the patient's name, sex and age. Fee lines carry them only for a new
    // patient's reception.
    if (kind == BillKind::Lab || draft.kind == ReceptionKind::NewPatient)
        columns << qMakePair(QStringLiteral("姓名"), draft.patient.name)
                << qMakePair(QStringLiteral("性别"), draft.patient.sex)
                << qMakePair(QStringLiteral("年龄"), draft.patient.age);
    // SaveLabOrderState later replaces this first 订单状态.
    if (kind == BillKind::Lab)
        columns.append({QStringLiteral("订单状态"), QStringLiteral("已记录")});
    return columns;
}

// Writes a column of the current row; a value the column refuses is noted in why.
template <class Column>
bool WriteChecked(RecordSet& rows, const Column& column, const QString& value, VisitRefusal* why)
{
    // On success, why is left as it was.
    if (rows.Write(column, value))
        return true;
    why->reason = VisitRefusal::Reason::ValueRefused;
    // A column given by position is reported by its name, which is looked up from rows. A column
    // given by name is reported as it stands.
    if constexpr (std::is_same_v<Column, int>) {
        why->column = rows.ColumnName(column);
        why->kind = rows.ColumnKind(column);
    } else {
        why->column = column;
        why->kind = rows.ColumnKind(column);
    }
    why->value = value;
    return false;
}

bool WriteVisitRow(RecordSet& rows, const ReceptionDraft& draft, qint64 number, VisitRefusal* why)
{
    // Opening the visit table comes first, because AddRow needs it. The new row becomes the one
    // every following write fills.
    if (!rows.Run(QStringLiteral("select * from 病历记录")) || !rows.AddRow())
        return false;
    // The 门诊号 written is the one FreeNumber chose, which may differ from draft.number.
    if (!WriteChecked(rows, QStringLiteral("门诊号"), QString::number(number), why))
        return false;
    // The first refused column stops the row. The transaction around it then discards everything.
    for (const auto& [column, value] : VisitColumns(draft))
        if (!WriteChecked(rows, column, value, why))
            return false;
    return rows.Save();
}

// Writes the lines of the draft's bill of this kind.
bool WriteLines(RecordSet& rows, const ReceptionDraft& draft, BillKind kind, qint64 number, VisitRefusal* why)
{
    // The lines of the chosen bill only. Fee and lab lines go to different tables.
    const QList<BillLine> lines = (kind == BillKind::Fee ? draft.feeBill : draft.labBill).Lines();
    const NamedValues named = LineColumns(draft, kind);
    // A bill with no lines still runs this select and then adds no rows.
    if (!rows.Run("select * from " + LineTableOf(kind).name))
        return false;
    // Each line is numbered i + 1, so the bill's first line gets 1.
    for (int i = 0; i < lines.size(); ++i) {
        const BillLine& line = lines[i];
        if (!rows.AddRow())
            return false;
        // Cell c is written to column position c + 1, so position 0 is never written here.
        const QStringList cells = BillLineCells(kind, line, i + 1, QString::number(number));
        for (int c = 0; c < cells.size(); ++c)
            if (!WriteChecked(rows, c + 1, cells[c], why))
                return false;
        // The line's profit is Total() minus CostTotal(). For example, 5000 and 3200 are written
        // as CentsNumberText(1800).
        if (!WriteChecked(rows, QStringLiteral("利润"), CentsNumberText(line.Total() - line.CostTotal()), why))
            return false;
        for (const auto& [column, value] : named)
            if (!WriteChecked(rows, column, value, why))
                return false;
        // Each line is saved before the next AddRow starts another row.
        if (!rows.Save())
            return false;
    }
    return true;
}

}  // namespace

VisitStore::VisitStore(Connection& connection)
    : connection_(connection)
{
}

std::optional<qint64> VisitStore::FreeNumber(RecordSet& rows, qint64 wanted)
{
    // Runs inside the write transaction, so no other desk can take the number it gives.
    qint64 number = 0;
    // One statement decides the number. When wanted is already in 病历记录, the answer is the highest
    // 门诊号 plus one; otherwise it is wanted itself. For example, wanted 120 is taken and the
    // highest is 135, giving 136; wanted 140 is free and stays 140. wanted is bound twice, once
    // for each "?".
    if (!rows.Run(QStringLiteral("select case when exists (select 1 from 病历记录 where 门诊号 = ?)"
                                 " then (select max(门诊号) from 病历记录) + 1 else ? end as 门诊号"),
                  {wanted, wanted})
        || rows.RecordCount() < 1 || !ParseKey(rows.Read(QStringLiteral("门诊号")), &number))
        return std::nullopt;
    // A number that cannot be read as a key gives none above, so the visit is not written.
    return number;
}

std::optional<bool> VisitStore::SamePatient(const ReceptionDraft& draft)
{
    const QString& key = draft.patient.key;
    const QString& name = draft.patient.name;
    // Without a 患者ID, only the revisit check below applies.
    if (!key.isEmpty()) {
        const std::optional<QList<QStringList>> patient =
            ReadRows(connection_, QStringLiteral("select 姓名 from 患者资料 where 患者ID = ?"), {key});
        if (!patient)
            return std::nullopt;
        // A new visit names a patient just chosen or registered; a revisit's patient may have
        // been deleted since the earlier visit, which then names the patient alone.
        if (patient->isEmpty() ? !draft.revisitOf : patient->first().value(0) != name)
            return false;
    }
    // The earlier visit must still hold the same 患者ID and 姓名 texts. An empty key passes only if
    // that visit's 患者ID is empty as well.
    if (draft.revisitOf) {
        const std::optional<QList<QStringList>> earlier =
            ReadRows(connection_, QStringLiteral("select 患者ID, 姓名 from 病历记录 where 门诊号 = ?"),
                     {QString::number(*draft.revisitOf)});
        if (!earlier)
            return std::nullopt;
        if (earlier->isEmpty() || earlier->first() != QStringList{key, name})
            return false;
    }
    return true;
}

bool VisitStore::WriteVisit(const ReceptionDraft& draft, qint64* savedAs, VisitRefusal* why)
{
    // Gives why somewhere to point, so the code below can always write through it.
    VisitRefusal refusal;
    if (!why)
        why = &refusal;
    *why = VisitRefusal();
    qint64 wanted = 0;
    // A 门诊号 that cannot be read as a key is refused before any transaction begins, and it is
    // reported like a column refusing an INT.
    if (!ParseKey(draft.number, &wanted)) {
        *why = {VisitRefusal::Reason::ValueRefused, QStringLiteral("门诊号"), draft.number, QStringLiteral("INT")};
        return false;
    }
    // The write lock is taken first: the patient checked below stays as checked until the
    // visit is stored.
    std::optional<qint64> number;
    const bool written = InOneTransaction(connection_, [&] {
        const std::optional<bool> samePatient = SamePatient(draft);
        // A failed read (none) sets no reason here. It ends up as Database below.
        if (samePatient == false)
            why->reason = VisitRefusal::Reason::PatientChanged;
        if (samePatient != true)
            return false;
        RecordSet rows(connection_);
        number = FreeNumber(rows, wanted);
        // The chain stops at the first failure and returns false, which rolls back every row
        // written so far. The revisit mark comes last, so it is made only when the new visit and
        // all its lines were stored.
        return number && WriteVisitRow(rows, draft, *number, why)
            && WriteLines(rows, draft, BillKind::Fee, *number, why)
            && WriteLines(rows, draft, BillKind::Lab, *number, why)
            && (!draft.revisitOf
                || rows.Run(QStringLiteral("update 病历记录 set 复诊状态 = '已复诊' where 门诊号 = ?"),
                            {*draft.revisitOf}));
    });
    // A failure that set no reason is reported as Database. That covers a failed begin or commit
    // and any failed statement.
    if (!written) {
        if (why->reason == VisitRefusal::Reason::None)
            why->reason = VisitRefusal::Reason::Database;
        return false;
    }
    // Gets the number actually used, which may be above draft.number.
    if (savedAs)
        *savedAs = *number;
    return true;
}

bool VisitStore::DeleteVisit(qint64 number)
{
    // The visit row is matched by number and its lines by text. If any of the three deletes fails,
    // all three are rolled back.
    return InOneTransaction(connection_, [&] {
        RecordSet rows(connection_);
        return rows.Run(QStringLiteral("delete from 病历记录 where 门诊号 = ?"), {number})
            && rows.Run(QStringLiteral("delete from 外加工项目登记 where 门诊号 = ?"), {LineNumber(number)})
            && rows.Run(QStringLiteral("delete from 一般诊疗项目门诊登记 where 门诊号 = ?"), {LineNumber(number)});
    });
}

bool VisitStore::SaveLabOrderState(qint64 number, const QString& lab, const QString& state,
                                   bool* visitChanged)
{
    bool changed = false;
    const bool saved = InOneTransaction(connection_, [&] {
        RecordSet rows(connection_);
        // The lab goes only onto the lines, and the state goes onto the visit row first.
        if (!rows.Run(QStringLiteral("update 外加工项目登记 set 加工厂家 = ? where 门诊号 = ?"), {lab, LineNumber(number)})
            || !rows.Run(QStringLiteral("update 病历记录 set 外加工状态 = ? where 门诊号 = ?"), {state, number}))
            return false;
        // ChangedRows is read right after the visit update, so it counts the visit row, not the
        // lines. It must stay before the next Run.
        changed = rows.ChangedRows() > 0;
        // The lines' 订单状态 takes the same state.
        return rows.Run(QStringLiteral("update 外加工项目登记 set 订单状态 = ? where 门诊号 = ?"),
                        {state, LineNumber(number)});
    });
    if (!saved)
        return false;
    // Written only when the change was committed.
    if (visitChanged)
        *visitChanged = changed;
    return true;
}

bool VisitStore::RecordRepayment(qint64 number, const QString& amount, const QString& time,
                                 QString* arrearsAfter)
{
    // The arrears are read under the write lock: no other desk can change them between the
    // read and the write.
    QString after;
    const bool saved = InOneTransaction(connection_, [&] {
        RecordSet rows(connection_);
        // A 门诊号 with no visit (RecordCount < 1) fails. The new arrears are worked out from the
        // stored text and the amount, and then written back as a number text.
        if (!rows.Run(QStringLiteral("select * from 病历记录 where 门诊号 = ?"), {number}) || rows.RecordCount() < 1
            || !rows.Write(QStringLiteral("欠费"), NumberText(Arrears(rows.Read(QStringLiteral("欠费")), amount)))
            || !rows.Write(QStringLiteral("还款时间"), time) || !rows.Save())
            return false;
        // Read back after Save, so the caller gets the value as it was stored.
        after = rows.Read(QStringLiteral("欠费"));
        return true;
    });
    if (!saved)
        return false;
    if (arrearsAfter)
        *arrearsAfter = after;
    return true;
}

QString VisitStore::LastOutpatientNumber()
{
    // Only the newest row is read, however many visits the clinic has kept.
    const std::optional<ResultRows> newest =
        ResultRows::Read(connection_.Handle(), QStringLiteral("select 门诊号 from 病历记录 order by rowid desc limit 1"));
    return newest ? newest->Text(0, 0) : QString();
}

std::optional<VisitRecord> VisitStore::ReadVisit(qint64 number)
{
    const std::optional<QList<QStringList>> rows = ReadRows(
        connection_,
        QStringLiteral("select 就诊时间, 接诊医生, 患者ID, 姓名, 性别, 年龄, 电话, 住址, 参合证号, 体温, 心率, 收缩压,"
                       " 舒张压, 牙位, 病历记录, 初步诊断, 治疗措施, 预约天数, 预约时间, 应收费, 合计总费用, 已付款,"
                       " 实收, 欠费, 外加工状态 from 病历记录 where 门诊号 = ?"),
        {QString::number(number)});
    // With no matching row, value(0) is an empty list, so every field below reads "".
    if (!rows)
        return std::nullopt;
    const QStringList v = rows->value(0);
    // Positions follow the select list: 0 date, 1 doctor, 2–8 patient, 9–18 clinical notes, 19–24
    // the amounts and the lab state.
    return VisitRecord{v.value(0),
                       v.value(1),
                       {v.value(2), v.value(3), v.value(4), v.value(5), v.value(6), v.value(7), v.value(8)},
                       {v.value(9), v.value(10), v.value(11), v.value(12), v.value(13), v.value(14), v.value(15),
                        v.value(16), v.value(17), v.value(18)},
                       v.value(19),
                       v.value(20),
                       v.value(21),
                       v.value(22),
                       v.value(23),
                       v.value(24)};
}

std::optional<QList<StoredBillLine>> VisitStore::ReadBillLines(BillKind kind, qint64 number)
{
    const BillLineTable& table = LineTableOf(kind);
    std::optional<QList<QStringList>> rows =
        ReadRows(connection_, "select * from " + table.name + " where 门诊号 = ? order by rowid",
                 {LineNumber(number).toString()});
    if (rows)
        for (QStringList& row : *rows)
            row = row.mid(0, table.columns);
    return rows;
}

std::optional<QList<PatientVisit>> VisitStore::VisitsOfPatient(const QString& patientId)
{
    const std::optional<QList<QStringList>> rows =
        ReadRows(connection_, QStringLiteral("select 就诊时间, 初步诊断, 治疗措施, 欠费 from 病历记录 where 患者ID = ?"
                                         " order by rowid"),
                 {patientId});
    if (!rows)
        return std::nullopt;
    QList<PatientVisit> visits;
    // A missing column reads as "" through value().
    for (const QStringList& row : *rows)
        visits.append({row.value(0), row.value(1), row.value(2), row.value(3)});
    return visits;
}

bool VisitStore::SearchVisits(RecordListModel& list, const VisitSearch& search,
                              const QList<ListColumn>& columns)
{
    const Condition condition = VisitCondition(search);
    // With all set, condition.sql is empty and the whole table is listed.
    return list.Show("select * from 病历记录" + condition.sql + " order by 门诊号 desc", columns, condition.values);
}

bool VisitStore::FindDueVisits(RecordListModel& list, const QList<ListColumn>& columns)
{
    // Only visits that have an appointment time and have not been revisited are listed. A
    // revisit's WriteVisit marks the earlier visit "已复诊", which drops it from this list.
    return list.Show(QStringLiteral("select * from 病历记录 where 预约时间 is not null and 复诊状态 = '未复诊'"
                                    " order by 预约时间 desc"),
                     columns);
}

bool VisitStore::SearchLabOrders(RecordListModel& list, const LabOrderSearch& search,
                                 const QList<ListColumn>& columns)
{
    const Condition condition = LabOrderCondition(search);
    // The condition always carries the lab-work filter, even when all is set.
    return list.Show("select * from 病历记录" + condition.sql + " order by 门诊号 desc", columns, condition.values);
}

bool VisitStore::SearchLabLines(RecordListModel& list, const LabLineSearch& search,
                                const QList<ListColumn>& columns)
{
    const Condition condition = LabLineCondition(search);
    // The newest lab lines come first, by the 修改时间 each line was saved with.
    return list.Show("select * from 外加工项目登记" + condition.sql + " order by 修改时间 desc", columns,
                     condition.values);
}
