#pragma once
// Writing a visit: the outpatient number that comes next, and (with the save) the visit row
// with its fee and lab lines.
#include <QString>

class RecordSet;

// The 门诊号 of the last visit in the order the visits were added; "" when there is none.
QString LastOutpatientNumber(RecordSet& records);
