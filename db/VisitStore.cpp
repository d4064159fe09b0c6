/*
 * Writes and finds the clinic's visits: a visit row in 病历记录, with its fee and lab lines in two
 * line tables, all tied together by 门诊号. Each write that touches more than one row runs inside one
 * immediate transaction, which Finish then commits or rolls back, so a failed step leaves none of
 * its rows behind. Finders leave a RecordSet on the first row they find. Searches fill a
 * RecordListModel with a statement built from VisitSearch, LabOrderSearch or LabLineSearch, with
 * user texts passed through LikePattern or QuoteSqlText.
 */
#include "db/VisitStore.h"

#include <sqlite3.h>

#include "db/BillTotals.h"
#include "db/Connection.h"
#include "db/RecordListModel.h"
#include "db/RecordSet.h"
#include "text/TextRoutines.h"

namespace {

// 门诊号 as 病历记录 keeps it (a number) and as the line tables keep it (quoted text).
QString Bare(qint64 number)
{
    return QString::number(number);
}

QString QuotedNumber(qint64 number)
{
    return QuoteSqlText(QString::number(number));
}


// The condition of a visit search (" where ..."); none when every visit is asked for. Arrears
// count as the windows count money: a text that is no number, or a number that is no amount,
// owes nothing (compared bare, SQLite ranks every text above every number).
QString VisitCondition(const VisitSearch& search)
{
    // An empty condition makes the caller's statement list every row.
    if (search.all)
        return QString();
    // The range part adds the arrears and lab-work tests when asked; 外加工 counts as lab work
    // whether it holds '有' or '1'.
    QString range;
    if (search.arrears && search.labWork)
        range = QStringLiteral(" and clinic_amount(欠费) > 0 and ( 外加工 = '有' or 外加工 = '1') and 就诊时间 between # ");
    else if (search.labWork)
        range = QStringLiteral("and ( 外加工 = '有' or 外加工 = '1') and 就诊时间 between # ");
    else if (search.arrears)
        range = QStringLiteral(" and clinic_amount(欠费) > 0 and 就诊时间 between # ");
    else
        range = QStringLiteral("and 就诊时间 between # ");
    // Name, sex and doctor are matched with LIKE, and the visit time must fall between the two
    // days, each written between # marks.
    return " where 姓名&拼音简码 like" + LikePattern(search.name)
           + " and 性别 like " + LikePattern(search.sex)
           + " and 接诊医生 like " + LikePattern(search.doctor)
           + range + FormatDate(search.firstDay)
           + "# and  # " + FormatDate(search.lastDay) + "#";
}

// The condition of a lab-line search; none when every line is asked for.
QString LabLineCondition(const LabLineSearch& search)
{
    if (search.all)
        return QString();
    return " where 外加工项目名称 like " + LikePattern(search.item)
           + "and 加工厂家 like " + LikePattern(search.lab)
           + "and 修改时间 between # " + FormatDate(search.firstDay)
           + "# and  # " + FormatDate(search.lastDay) + "#";
}

}  // namespace

VisitStore::VisitStore(Connection& connection)
    : connection_(connection)
{
}

// Commits only when every step went well; a failed step or a failed commit rolls the transaction
// back and reports false, so callers just pass the chained result of their steps.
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
    // Gives the wanted number when no visit has it, else one above the highest: 120 wanted and
    // taken, with 135 the highest, gives 136; an empty table gives 120. A failed read, or a result
    // that is no key, gives none.
    if (!rows.Run("select case when exists (select 1 from 病历记录 where 门诊号 = " + Bare(wanted)
                  + ") then (select max(门诊号) from 病历记录) + 1 else " + Bare(wanted) + " end as 门诊号")
        || rows.RecordCount() < 1 || !ParseKey(rows.Read(QStringLiteral("门诊号")), &number))
        return std::nullopt;
    return number;
}

bool VisitStore::WriteVisitRow(RecordSet& rows, const NewVisit& visit, qint64 number)
{
    // AddRow needs the last statement to be a select * of that one table.
    if (!rows.Run(QStringLiteral("select * from 病历记录")) || !rows.AddRow())
        return false;
    // The number goes in first, then the caller's columns; only Save's result decides success, and
    // a Write refused for a bad value is not checked.
    rows.Write(QStringLiteral("门诊号"), Bare(number));
    for (const auto& [column, value] : visit.columns)
        rows.Write(column, value);
    return rows.Save();
}

bool VisitStore::WriteLines(RecordSet& rows, BillKind kind, const QList<BillLine>& lines, const NamedValues& named,
                            qint64 number)
{
    // The kind's line table is opened once; each line is then added and saved as a row of its own.
    if (!rows.Run("select * from " + LineTableOf(kind).name))
        return false;
    for (int i = 0; i < lines.size(); ++i) {
        const BillLine& line = lines[i];
        if (!rows.AddRow())
            return false;
        // Cells are written by 1-based column position; they carry the 1-based line number and the
        // visit's number.
        const QStringList cells = BillLineCells(kind, line, i + 1, Bare(number));
        for (int c = 0; c < cells.size(); ++c)
            rows.Write(c + 1, cells[c]);
        // The profit column takes the line's total less its cost.
        rows.Write(QStringLiteral("利润"), CentsNumberText(line.Total() - line.CostTotal()));
        for (const auto& [column, value] : named)
            rows.Write(column, value);
        // A failed save returns at once; the caller's rollback drops the lines already saved.
        if (!rows.Save())
            return false;
    }
    return true;
}

bool VisitStore::WriteVisit(const NewVisit& visit, qint64* savedAs)
{
    if (!connection_.Begin())
        return false;
    // One record set serves every step; each Run replaces what the last one held.
    RecordSet rows(connection_);
    const std::optional<qint64> number = FreeNumber(rows, visit.number);
    // Steps run in order and stop at the first failure: the visit row, its fee lines, its lab
    // lines, then marking the visit this one follows up as 已复诊, which takes that visit off
    // FindDueVisits.
    const bool written = number && WriteVisitRow(rows, visit, *number)
        && WriteLines(rows, BillKind::Fee, visit.feeLines, visit.feeNamed, *number)
        && WriteLines(rows, BillKind::Lab, visit.labLines, visit.labNamed, *number)
        && (!visit.revisitOf
            || rows.Run("update 病历记录 set 复诊状态 = '已复诊' where 门诊号 = " + Bare(*visit.revisitOf)));
    rows.Close();
    if (!Finish(written))
        return false;
    // savedAs gets the number actually used, which differs from visit.number when that number was
    // taken, and only after the commit.
    if (savedAs)
        *savedAs = *number;
    return true;
}

bool VisitStore::DeleteVisit(qint64 number)
{
    if (!connection_.Begin())
        return false;
    RecordSet rows(connection_);
    // The visit row is matched by the bare number, both line tables by its quoted text; a number
    // with no rows deletes nothing and still succeeds.
    return Finish(rows.Run("delete from 病历记录 where 门诊号 =" + Bare(number))
                  && rows.Run("delete from 外加工项目登记 where 门诊号 =" + QuotedNumber(number))
                  && rows.Run("delete from 一般诊疗项目门诊登记 where 门诊号 = " + QuotedNumber(number)));
}

bool VisitStore::SaveLabOrderState(qint64 number, const QString& lab, const QString& state,
                                   bool* visitChanged)
{
    if (!connection_.Begin())
        return false;
    RecordSet rows(connection_);
    bool saved =
        rows.Run("Update 外加工项目登记 set 加工厂家 = " + QuoteSqlText(lab) + "where 门诊号 =" + QuotedNumber(number))
        && rows.Run("Update 病历记录 set 外加工状态 = " + QuoteSqlText(state) + "where 门诊号 =" + Bare(number));
    // Read right after the 病历记录 update, before the next statement replaces SQLite's count of
    // changed rows: it tells whether any visit row had that number.
    const bool changed = saved && sqlite3_changes(connection_.Handle()) > 0;
    saved = saved
        && rows.Run("Update 外加工项目登记 set 订单状态 = " + QuoteSqlText(state) + "where 门诊号 ="
                    + QuotedNumber(number));
    if (!Finish(saved))
        return false;
    // visitChanged is set only once the commit has succeeded.
    if (visitChanged)
        *visitChanged = changed;
    return true;
}

bool VisitStore::RecordRepayment(qint64 number, const QString& amount, const QString& time,
                                 QString* arrearsAfter)
{
    // Runs without a transaction: the row is read, changed and saved through one record set.
    RecordSet rows(connection_);
    if (!FindVisit(rows, number) || rows.RecordCount() < 1)
        return false;
    // The new arrears come from the stored 欠费 and the amount paid; a refused value or a failed
    // save stops before anything is reported.
    if (!rows.Write(QStringLiteral("欠费"), NumberText(Arrears(rows.Read(QStringLiteral("欠费")), amount)))
        || !rows.Write(QStringLiteral("还款时间"), time) || !rows.Save())
        return false;
    if (arrearsAfter)
        *arrearsAfter = rows.Read(QStringLiteral("欠费"));
    return true;
}

QString VisitStore::LastOutpatientNumber()
{
    // Only the newest row is read, however many visits the clinic has kept.
    RecordSet rows(connection_);
    // Newest by rowid, not the highest number; a failed run leaves no rows, so the result is ""
    // then, as on an empty table.
    rows.Run(QStringLiteral("select 门诊号 from 病历记录 order by rowid desc limit 1"));
    return rows.RecordCount() > 0 ? rows.Read(QStringLiteral("门诊号")) : QString();
}

bool VisitStore::FindVisit(RecordSet& rows, qint64 number)
{
    // Leaves rows on the first matching visit, so Read, Write and Save act on it.
    return rows.Run("select * from 病历记录 where 门诊号 =" + Bare(number));
}

bool VisitStore::FindVisitsOfPatient(RecordSet& rows, const QString& patientId)
{
    return rows.Run("select * from 病历记录 where 患者ID = " + QuoteSqlText(patientId));
}

bool VisitStore::FindFeeLines(RecordSet& rows, qint64 number)
{
    // The line tables keep 门诊号 as text, so the number is matched quoted.
    return rows.Run("select * from 一般诊疗项目门诊登记 where 门诊号 =" + QuotedNumber(number));
}

bool VisitStore::FindLabLines(RecordSet& rows, qint64 number)
{
    return rows.Run("select * from 外加工项目登记 where 门诊号 =" + QuotedNumber(number));
}

bool VisitStore::SearchVisits(RecordListModel& list, const VisitSearch& search,
                              const QList<ListColumn>& columns)
{
    // Highest number first.
    return list.Show("select * from 病历记录" + VisitCondition(search) + "  order by 门诊号 desc", columns);
}

bool VisitStore::FindDueVisits(RecordListModel& list, const QList<ListColumn>& columns)
{
    // Visits with an appointment that have not come back yet, latest appointment first.
    return list.Show(QStringLiteral("select * from 病历记录 where 预约时间 is not null and 复诊状态 = '未复诊'"
                                    " order by 预约时间 desc"),
                     columns);
}

bool VisitStore::SearchLabOrders(RecordListModel& list, const LabOrderSearch& search,
                                 const QList<ListColumn>& columns)
{
    // With all set, every lab-work visit is listed; otherwise name, visit days, lab state and
    // doctor narrow the list.
    if (search.all)
        return list.Show(QStringLiteral("select * from 病历记录 where (外加工 = '有' or 外加工 = '1') order by 门诊号 desc"),
                         columns);
    return list.Show("select * from 病历记录 where 姓名&拼音简码 like " + LikePattern(search.name)
                     + " and 就诊时间 between #" + FormatDate(search.firstDay)
                     + "# and  # " + FormatDate(search.lastDay)
                     + "# and 外加工状态 like " + LikePattern(search.state)
                     + " and 接诊医生 like " + LikePattern(search.doctor)
                     + "and (外加工 = '有' or 外加工 = '1') order by 门诊号 desc",
                     columns);
}

bool VisitStore::SearchLabLines(RecordListModel& list, const LabLineSearch& search,
                                const QList<ListColumn>& columns)
{
    // Most recently changed lines first.
    return list.Show("select * from 外加工项目登记" + LabLineCondition(search) + " order by 修改时间 desc", columns);
}
