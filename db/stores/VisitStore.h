#pragma once
// Every statement on the visits (病历记录) and their bill lines (一般诊疗项目门诊登记, 外加工项目登记).
// A visit is named by its 门诊号: a number in 病历记录, a text in the line tables, as they keep
// it. Each change that touches more than one row is one transaction: it is stored whole or,
// after a failure, not at all.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "db/models/BillLines.h"
#include "db/models/ReceptionDraft.h"

#include "db/ClinicDatabase.h"

class Connection;
class RecordListModel;
class RecordSet;
struct ListColumn;

// Why a visit's save stored nothing.
struct VisitRefusal {
    enum class Reason {
        None,
        Database,        // the database refused a statement (reported as a failed write)
        PatientChanged,  // the 患者ID written no longer names the patient the window shows
        ValueRefused,    // a column refused its value
    };
    Reason reason = Reason::None;
    // ValueRefused: the column, the value it refused, and the column's kind (INT, DATE_TEXT;
    // "" for a column the file's table lacks).
    QString column;
    QString value;
    QString kind;
};

// A visit of a patient as its list of earlier visits shows it.
struct PatientVisit {
    QString visitDate;   // 就诊时间, as stored
    QString diagnosis;   // 初步诊断
    QString treatment;   // 治疗措施
    QString arrears;     // 欠费, as stored
};

// A visit as the record windows show it: the texts of its 病历记录 columns as stored (the
// windows format the amounts themselves).
struct VisitRecord {
    QString day;            // 就诊时间
    QString doctor;         // 接诊医生
    VisitPatient patient;   // 患者ID, 姓名, 性别, 年龄, 电话, 住址, 参合证号
    ClinicalNotes clinical; // 体温 … 治疗措施, 预约天数, 预约时间
    QString charged;        // 应收费
    QString total;          // 合计总费用
    QString paid;           // 已付款
    QString received;       // 实收
    QString arrears;        // 欠费
    QString labState;       // 外加工状态
};

// A stored bill line: its cells in the bill's order, by the positions of its line table
// (序号 … 合计, 成本价合计, 门诊号 last).
using StoredBillLine = QStringList;

// The filters of the visit search (record query, business summary).
struct VisitSearch {
    bool all = false;   // every visit, ignoring the filters below
    QString name;       // matched against name and initials
    QString sex;
    QString doctor;
    QDate firstDay;
    QDate lastDay;
    bool arrears = false;
    bool labWork = false;
};

// The filters of the lab-order list.
struct LabOrderSearch {
    bool all = false;   // every visit with lab work
    QString name;
    QDate firstDay;
    QDate lastDay;
    QString state;
    QString doctor;
};

// The filters of the lab statement.
struct LabLineSearch {
    bool all = false;   // every lab line
    QString item;
    QString lab;
    QDate firstDay;
    QDate lastDay;
};

class VisitStore {
public:
    explicit VisitStore(Connection& connection);
    explicit VisitStore(ClinicDatabase& file) : VisitStore(file.Engine()) {}

    // Writes the draft as a visit: the visit row under the draft's 门诊号, one row per fee line
    // and per lab line (its cells by the positions of its table, numbered in bill order, with
    // its profit and its 门诊号; the doctor on every line, the patient on the lab lines and, for
    // a new patient, on the fee lines too) and, for a revisit, the mark "已复诊" of the earlier
    // visit, in one write transaction. When another desk has meanwhile saved a visit under
    // that 门诊号, the visit and its lines take the next free number instead; savedAs gets the
    // number the visit was stored under.
    // Nothing is written, and why says why, when a statement fails, when a column refuses its
    // value (every write is checked), or when the patient is no longer the one the window
    // shows (another desk restored the file meanwhile): the draft's 患者ID must name a patient
    // of the draft's name; a revisit's earlier visit must still be of that 患者ID and name (its
    // patient may have been deleted since, but not renamed).
    bool WriteVisit(const ReceptionDraft& draft, qint64* savedAs = nullptr, VisitRefusal* why = nullptr);
    // Deletes the visit and all its lines.
    bool DeleteVisit(qint64 number);
    // Gives all lab lines of the visit the lab and the state, and the visit the state.
    // visitChanged tells whether a visit row took the state.
    bool SaveLabOrderState(qint64 number, const QString& lab, const QString& state,
                           bool* visitChanged = nullptr);
    // Takes amount off the visit's arrears and notes when, in one write transaction: a
    // repayment at another desk at the same moment waits for this one and takes its amount off
    // what this one left. arrearsAfter gets the stored arrears.
    bool RecordRepayment(qint64 number, const QString& amount, const QString& time,
                         QString* arrearsAfter = nullptr);
    // The 门诊号 of the visit added last; "" when there is none.
    QString LastOutpatientNumber();
    // The visits of the patient with this 患者ID, in the order they were added; none on a
    // failed read.
    std::optional<QList<PatientVisit>> VisitsOfPatient(const QString& patientId);

    // The visit of that 门诊号, every text "" when there is none; none on a failed read.
    std::optional<VisitRecord> ReadVisit(qint64 number);
    // The visit's lines of one bill in the order they were stored (an empty list when it has
    // none); none on a failed read.
    std::optional<QList<StoredBillLine>> ReadBillLines(BillKind kind, qint64 number);

    // Reads: each runs its statement on rows (a record set of the same connection) or shows
    // its rows in the columns of a list (a list model of the same connection).
    // The newest visit first.
    static bool SearchVisits(RecordListModel& list, const VisitSearch& search,
                             const QList<ListColumn>& columns);
    // Visits waiting for their revisit, the latest appointment first.
    static bool FindDueVisits(RecordListModel& list, const QList<ListColumn>& columns);
    static bool SearchLabOrders(RecordListModel& list, const LabOrderSearch& search,
                                const QList<ListColumn>& columns);
    static bool SearchLabLines(RecordListModel& list, const LabLineSearch& search,
                               const QList<ListColumn>& columns);

private:
    // The visit's 门诊号 when it is free, otherwise one above the highest; none on a failure.
    std::optional<qint64> FreeNumber(RecordSet& rows, qint64 wanted);
    // Whether the visit's patient is still the one its window shows; none on a failed read.
    std::optional<bool> SamePatient(const ReceptionDraft& draft);

    Connection& connection_;
};
