#pragma once
// Saving a reception's draft as a visit: the checks and questions before a save, and what the
// user is told of the save. Both reception windows save through here; the visit store writes
// the visit with its lines in one transaction.
#include "db/models/ReceptionDraft.h"

class ClinicDatabase;

// The diagnosis, treatment and appointment-date checks, then the questions on a bill without
// items, on nothing received and on arrears; false when one of them stops the save.
bool ConfirmVisitSave(const ReceptionDraft& draft);

// What became of a visit's save.
enum class VisitSave {
    Saved,
    NotSaved,        // nothing stored; the user was told why
    PatientChanged,  // nothing stored: the patient is no longer the one shown (the file was
                     // restored at another desk meanwhile); the user was asked to choose again
};

// Makes the draft the visit of the doctor logged in, its lab lines recorded today, shows its
// 门诊号 in every bill line, then stores the draft as a visit with its lines and, for a
// revisit, the mark of the earlier visit, all or nothing. Shows
// "病历已经成功完整保存。" when everything was stored; otherwise the failure message and its
// reason (a value a column refused, or what the database met). Before anything is written the
// store checks that the draft's 患者ID still names the patient shown; when not, the user is
// asked to choose the patient again. When another desk took the 门诊号 meanwhile, the visit is
// stored under the next free one: the draft and its lines take it, and a notice names it
// before the success message.
VisitSave WriteVisit(ClinicDatabase& file, ReceptionDraft& draft);
