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

// What became of a visit's save.
enum class VisitSave {
    Saved,
    NotSaved,        // nothing stored; the user was told why
    PatientChanged,  // nothing stored: the patient is no longer the one shown (the file was
                     // restored at another desk meanwhile); the user was asked to choose again
};

// Writes the outpatient number into every bill line, then stores the visit with its lines and,
// for a revisit, the mark of the earlier visit revisitOf, all or nothing. Shows
// "病历已经成功完整保存。" when everything was stored; otherwise the failure message and its
// reason (a value a column refused, or what the database met). Before anything is written the
// store checks that the patient's 患者ID still names the patient shown; when not, the user is
// asked to choose the patient again. Fee lines carry the patient's name, sex and age only for
// a new patient. When another desk took the outpatient number meanwhile, the visit is stored
// under the next free one: numberBox shows it and a notice names it before the success message.
VisitSave WriteVisit(Connection& connection, ReceptionKind kind, const VisitPatient& patient,
                     const ClinicalBlock& clinical, BillArea& bills, QLabel* numberBox,
                     std::optional<qint64> revisitOf = std::nullopt);
