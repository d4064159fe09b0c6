#include "reception/VisitWriter.h"

#include "db/RecordSet.h"

QString LastOutpatientNumber(RecordSet& records)
{
    // Only the newest row is read, however many visits the clinic has kept.
    records.Run("select 门诊号 from 病历记录 order by rowid desc limit 1");
    const QString number = records.RecordCount() > 0 ? records.Read("门诊号") : QString();
    records.Close();
    return number;
}
