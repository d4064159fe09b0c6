#pragma once
// A visit as a reception window gathers it until it is saved: the patient, the clinical data,
// the item picked for each bill but not yet added, both bills, the amount received, the
// arrears and the appointment. The window shows and edits it; the visit store writes it.
// Texts stay as typed or shown (a column may refuse one); the bills' money is in exact cents.
#include <QString>

#include <optional>

#include "db/models/BillLines.h"
#include "db/models/BillTotals.h"

// Which reception window gathers the visit: a patient received for the first time (or again
// without an appointment), or a patient back for an appointment.
enum class ReceptionKind { NewPatient, Revisit };

// The patient of a visit, as the visit keeps it.
struct VisitPatient {
    QString key;       // 患者ID; "" until the patient is chosen or registered
    QString name;
    QString sex;
    QString age;
    QString phone;
    QString address;
    QString card;      // 参合证号
};

// The clinical data of a visit, as typed.
struct ClinicalNotes {
    QString temperature;      // 体温
    QString heartRate;        // 心率
    QString systolic;         // 收缩压
    QString diastolic;        // 舒张压
    QString tooth;            // 牙位
    QString notes;            // 病历记录
    QString diagnosis;        // 初步诊断
    QString treatment;        // 治疗措施
    QString appointmentDays;  // 预约天数
    QString appointment;      // 预约时间: a date text, or "" for no appointment
};

class ReceptionDraft {
public:
    explicit ReceptionDraft(ReceptionKind kind) : kind(kind) {}
    ReceptionDraft(const ReceptionDraft&) = delete;
    ReceptionDraft& operator=(const ReceptionDraft&) = delete;

    const ReceptionKind kind;
    QString number;       // 门诊号 the visit is to be saved under
    QString visitDate;    // 就诊时间
    QString doctor;       // 接诊医生
    QString savedOn;      // the day of the save: the day the lab lines were recorded
    VisitPatient patient;
    ClinicalNotes clinical;
    // The item picked on each entry page, with the quantity (and the lab line's tooth) typed
    // there, until it is added to its bill.
    BillLine feeEntry;
    BillLine labEntry;
    BillLines feeBill{BillKind::Fee};
    BillLines labBill{BillKind::Lab};
    QString paid;         // the amount received, as typed
    QString arrears;      // the arrears, as worked out or typed
    // Whether the bills' totals were worked out: until then the visit stores none.
    bool totalsWorkedOut = false;
    // A revisit: the 门诊号 of the earlier visit, which the save marks as revisited.
    std::optional<qint64> revisitOf;

    // The totals of both bills and the arrears for the amount received.
    BillTotals Totals() const { return ComputeBillTotals(feeBill, labBill, paid); }
    // The amount received less the cost of both bills' lines once the totals were worked out,
    // to the cent.
    Cents Profit() const;
    // Shows the visit's 门诊号 in every line of both bills.
    void SetVisitNumber(const QString& visitNumber);
};
