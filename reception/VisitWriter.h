#pragma once
// Writing a visit: the checks and questions before a save, the visit row with one line per
// bill line in one transaction, and the outpatient number that comes next. Both reception
// windows save through here.
#include <QString>

#include <optional>

#include "reception/BillArea.h"

class ClinicalBlock;
class Connection;
class QLabel;

// The patient of the visit as the reception window shows it.
struct VisitPatient {
    QString outpatientNumber;   // 门诊号
    QString name;
    QString patientId;
    QString visitDate;          // FormatDate text
    QString sex;
    QString age;
    QString phone;
    QString address;
    QString cardNumber;         // 参合证号
};

// The diagnosis, treatment and appointment-date checks, then the questions on a bill without
// items, on nothing received and on arrears; false when one of them stops the save.
bool ConfirmVisitSave(const ClinicalBlock& clinical, const BillArea& bills);

// Writes the outpatient number into every bill line, then stores the visit with its lines and,
// for a revisit, the mark of the earlier visit revisitOf, all or nothing. Shows
// "病历已经成功完整保存。" and returns true when everything was stored; otherwise shows the
// failure message and returns false. Fee lines carry the patient's name, sex and age only for
// a new patient. When another desk took the outpatient number meanwhile, the visit is stored
// under the next free one: numberBox shows it and a notice names it before the success message.
bool WriteVisit(Connection& connection, ReceptionKind kind, const VisitPatient& patient,
                const ClinicalBlock& clinical, BillArea& bills, QLabel* numberBox,
                std::optional<qint64> revisitOf = std::nullopt);
