#include "db/stores/VisitStore.h"

#include "db/models/BillTotals.h"
#include "db/engine/BoundQuery.h"
#include "db/engine/Connection.h"
#include "db/models/RecordListModel.h"
#include "db/engine/RecordSet.h"
#include "db/engine/ResultRows.h"
#include "text/TextRoutines.h"

#include <type_traits>

namespace {

// 门诊号 as the bill-line tables keep it: a text, compared as text.
QVariant LineNumber(qint64 number)
{
    return QString::number(number);
}

// A visit with lab work: the reception writes "有", older files hold "1".
const QString LabWork = QStringLiteral("(外加工 = '有' or 外加工 = '1')");

// The condition of a search (" where ...") and the values of its "?"; none when every row is
// asked for.
struct Condition {
    QString sql;
    QStringList values;
};

// Arrears count as the windows count money: a text that is no number, or a number that is no
// amount, owes nothing (compared bare, SQLite ranks every text above every number).
Condition VisitCondition(const VisitSearch& search)
{
    if (search.all)
        return {};
    QString sql = QStringLiteral(" where 姓名&拼音简码 like ? and 性别 like ? and 接诊医生 like ?");
    if (search.arrears)
        sql += QStringLiteral(" and clinic_amount(欠费) > 0");
    if (search.labWork)
        sql += " and " + LabWork;
    sql += QStringLiteral(" and 就诊时间 between ? and ?");
    return {sql,
            {LikeValue(search.name), LikeValue(search.sex), LikeValue(search.doctor), FormatDate(search.firstDay),
             FormatDate(search.lastDay)}};
}

Condition LabOrderCondition(const LabOrderSearch& search)
{
    if (search.all)
        return {" where " + LabWork, {}};
    return {" where 姓名&拼音简码 like ? and 就诊时间 between ? and ? and 外加工状态 like ? and 接诊医生 like ? and "
                + LabWork,
            {LikeValue(search.name), FormatDate(search.firstDay), FormatDate(search.lastDay),
             LikeValue(search.state), LikeValue(search.doctor)}};
}

Condition LabLineCondition(const LabLineSearch& search)
{
    if (search.all)
        return {};
    return {QStringLiteral(" where 外加工项目名称 like ? and 加工厂家 like ? and 修改时间 between ? and ?"),
            {LikeValue(search.item), LikeValue(search.lab), FormatDate(search.firstDay),
             FormatDate(search.lastDay)}};
}

// The value of a named column of the visit; "" when it is not written.
QString NamedValue(const NamedValues& values, const QString& column)
{
    for (const auto& [name, value] : values)
        if (name == column)
            return value;
    return QString();
}

// Writes a column of the current row; a value the column refuses is noted in why.
template <class Column>
bool WriteChecked(RecordSet& rows, const Column& column, const QString& value, VisitRefusal* why)
{
    if (rows.Write(column, value))
        return true;
    why->reason = VisitRefusal::Reason::ValueRefused;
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

}  // namespace

VisitStore::VisitStore(Connection& connection)
    : connection_(connection)
{
}

bool VisitStore::Finish(bool done)
{
    if (done && connection_.Commit())
        return true;
    connection_.Rollback();
    return false;
}

std::optional<qint64> VisitStore::FreeNumber(RecordSet& rows, qint64 wanted)
{
    // Runs inside the write transaction, so no other desk can take the number it gives.
    qint64 number = 0;
    if (!rows.Run(QStringLiteral("select case when exists (select 1 from 病历记录 where 门诊号 = ?)"
                                 " then (select max(门诊号) from 病历记录) + 1 else ? end as 门诊号"),
                  {wanted, wanted})
        || rows.RecordCount() < 1 || !ParseKey(rows.Read(QStringLiteral("门诊号")), &number))
        return std::nullopt;
    return number;
}

std::optional<bool> VisitStore::SamePatient(const NewVisit& visit)
{
    const QString key = NamedValue(visit.columns, QStringLiteral("患者ID"));
    const QString name = NamedValue(visit.columns, QStringLiteral("姓名"));
    if (!key.isEmpty()) {
        const std::optional<QList<QStringList>> patient =
            ReadRows(connection_, QStringLiteral("select 姓名 from 患者资料 where 患者ID = ?"), {key});
        if (!patient)
            return std::nullopt;
        // A new visit names a patient just chosen or registered; a revisit's patient may have
        // been deleted since the earlier visit, which then names the patient alone.
        if (patient->isEmpty() ? !visit.revisitOf : patient->first().value(0) != name)
            return false;
    }
    if (visit.revisitOf) {
        const std::optional<QList<QStringList>> earlier =
            ReadRows(connection_, QStringLiteral("select 患者ID, 姓名 from 病历记录 where 门诊号 = ?"),
                     {QString::number(*visit.revisitOf)});
        if (!earlier)
            return std::nullopt;
        if (earlier->isEmpty() || earlier->first() != QStringList{key, name})
            return false;
    }
    return true;
}

bool VisitStore::WriteVisitRow(RecordSet& rows, const NewVisit& visit, qint64 number, VisitRefusal* why)
{
    if (!rows.Run(QStringLiteral("select * from 病历记录")) || !rows.AddRow())
        return false;
    if (!WriteChecked(rows, QStringLiteral("门诊号"), QString::number(number), why))
        return false;
    for (const auto& [column, value] : visit.columns)
        if (!WriteChecked(rows, column, value, why))
            return false;
    return rows.Save();
}

bool VisitStore::WriteLines(RecordSet& rows, BillKind kind, const QList<BillLine>& lines, const NamedValues& named,
                            qint64 number, VisitRefusal* why)
{
    if (!rows.Run("select * from " + LineTableOf(kind).name))
        return false;
    for (int i = 0; i < lines.size(); ++i) {
        const BillLine& line = lines[i];
        if (!rows.AddRow())
            return false;
        const QStringList cells = BillLineCells(kind, line, i + 1, QString::number(number));
        for (int c = 0; c < cells.size(); ++c)
            if (!WriteChecked(rows, c + 1, cells[c], why))
                return false;
        if (!WriteChecked(rows, QStringLiteral("利润"), CentsNumberText(line.Total() - line.CostTotal()), why))
            return false;
        for (const auto& [column, value] : named)
            if (!WriteChecked(rows, column, value, why))
                return false;
        if (!rows.Save())
            return false;
    }
    return true;
}

bool VisitStore::WriteVisit(const NewVisit& visit, qint64* savedAs, VisitRefusal* why)
{
    VisitRefusal refusal;
    if (!why)
        why = &refusal;
    *why = VisitRefusal();
    // The write lock is taken first: the patient checked below stays as checked until the
    // visit is stored.
    if (!connection_.Begin()) {
        why->reason = VisitRefusal::Reason::Database;
        return false;
    }
    const std::optional<bool> samePatient = SamePatient(visit);
    if (samePatient == false)
        why->reason = VisitRefusal::Reason::PatientChanged;
    RecordSet rows(connection_);
    std::optional<qint64> number;
    bool written = false;
    if (samePatient == true) {
        number = FreeNumber(rows, visit.number);
        written = number && WriteVisitRow(rows, visit, *number, why)
            && WriteLines(rows, BillKind::Fee, visit.feeLines, visit.feeNamed, *number, why)
            && WriteLines(rows, BillKind::Lab, visit.labLines, visit.labNamed, *number, why)
            && (!visit.revisitOf
                || rows.Run(QStringLiteral("update 病历记录 set 复诊状态 = '已复诊' where 门诊号 = ?"),
                            {*visit.revisitOf}));
    }
    rows.Close();
    if (!Finish(written)) {
        if (why->reason == VisitRefusal::Reason::None)
            why->reason = VisitRefusal::Reason::Database;
        return false;
    }
    if (savedAs)
        *savedAs = *number;
    return true;
}

bool VisitStore::DeleteVisit(qint64 number)
{
    if (!connection_.Begin())
        return false;
    RecordSet rows(connection_);
    return Finish(rows.Run(QStringLiteral("delete from 病历记录 where 门诊号 = ?"), {number})
                  && rows.Run(QStringLiteral("delete from 外加工项目登记 where 门诊号 = ?"), {LineNumber(number)})
                  && rows.Run(QStringLiteral("delete from 一般诊疗项目门诊登记 where 门诊号 = ?"), {LineNumber(number)}));
}

bool VisitStore::SaveLabOrderState(qint64 number, const QString& lab, const QString& state,
                                   bool* visitChanged)
{
    if (!connection_.Begin())
        return false;
    RecordSet rows(connection_);
    bool saved = rows.Run(QStringLiteral("update 外加工项目登记 set 加工厂家 = ? where 门诊号 = ?"),
                          {lab, LineNumber(number)})
                 && rows.Run(QStringLiteral("update 病历记录 set 外加工状态 = ? where 门诊号 = ?"), {state, number});
    const bool changed = saved && rows.ChangedRows() > 0;
    saved = saved
        && rows.Run(QStringLiteral("update 外加工项目登记 set 订单状态 = ? where 门诊号 = ?"), {state, LineNumber(number)});
    if (!Finish(saved))
        return false;
    if (visitChanged)
        *visitChanged = changed;
    return true;
}

bool VisitStore::RecordRepayment(qint64 number, const QString& amount, const QString& time,
                                 QString* arrearsAfter)
{
    // The arrears are read under the write lock: no other desk can change them between the
    // read and the write.
    if (!connection_.Begin())
        return false;
    RecordSet rows(connection_);
    const bool saved = FindVisit(rows, number) && rows.RecordCount() >= 1
        && rows.Write(QStringLiteral("欠费"), NumberText(Arrears(rows.Read(QStringLiteral("欠费")), amount)))
        && rows.Write(QStringLiteral("还款时间"), time) && rows.Save();
    const QString after = saved ? rows.Read(QStringLiteral("欠费")) : QString();
    rows.Close();
    if (!Finish(saved))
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
        QStringLiteral("select 就诊时间, 预约时间, 接诊医生, 姓名, 性别, 年龄, 住址, 电话, 体温, 心率, 收缩压, 舒张压,"
                       " 牙位, 初步诊断, 治疗措施, 病历记录, 合计总费用, 已付款, 实收, 欠费, 外加工状态"
                       " from 病历记录 where 门诊号 = ?"),
        {QString::number(number)});
    if (!rows)
        return std::nullopt;
    const QStringList v = rows->value(0);
    return VisitRecord{v.value(0),  v.value(1),  v.value(2),  v.value(3),  v.value(4),  v.value(5),  v.value(6),
                       v.value(7),  v.value(8),  v.value(9),  v.value(10), v.value(11), v.value(12), v.value(13),
                       v.value(14), v.value(15), v.value(16), v.value(17), v.value(18), v.value(19), v.value(20)};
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

bool VisitStore::FindVisit(RecordSet& rows, qint64 number)
{
    return rows.Run(QStringLiteral("select * from 病历记录 where 门诊号 = ?"), {number});
}

bool VisitStore::FindVisitsOfPatient(RecordSet& rows, const QString& patientId)
{
    return rows.Run(QStringLiteral("select * from 病历记录 where 患者ID = ?"), {patientId});
}

bool VisitStore::FindFeeLines(RecordSet& rows, qint64 number)
{
    return rows.Run(QStringLiteral("select * from 一般诊疗项目门诊登记 where 门诊号 = ?"), {LineNumber(number)});
}

bool VisitStore::FindLabLines(RecordSet& rows, qint64 number)
{
    return rows.Run(QStringLiteral("select * from 外加工项目登记 where 门诊号 = ?"), {LineNumber(number)});
}

bool VisitStore::SearchVisits(RecordListModel& list, const VisitSearch& search,
                              const QList<ListColumn>& columns)
{
    const Condition condition = VisitCondition(search);
    return list.Show("select * from 病历记录" + condition.sql + " order by 门诊号 desc", columns, condition.values);
}

bool VisitStore::FindDueVisits(RecordListModel& list, const QList<ListColumn>& columns)
{
    return list.Show(QStringLiteral("select * from 病历记录 where 预约时间 is not null and 复诊状态 = '未复诊'"
                                    " order by 预约时间 desc"),
                     columns);
}

bool VisitStore::SearchLabOrders(RecordListModel& list, const LabOrderSearch& search,
                                 const QList<ListColumn>& columns)
{
    const Condition condition = LabOrderCondition(search);
    return list.Show("select * from 病历记录" + condition.sql + " order by 门诊号 desc", columns, condition.values);
}

bool VisitStore::SearchLabLines(RecordListModel& list, const LabLineSearch& search,
                                const QList<ListColumn>& columns)
{
    const Condition condition = LabLineCondition(search);
    return list.Show("select * from 外加工项目登记" + condition.sql + " order by 修改时间 desc", columns,
                     condition.values);
}
