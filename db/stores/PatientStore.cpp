#include "db/stores/PatientStore.h"

#include "db/engine/BoundQuery.h"
#include "db/engine/Connection.h"
#include "db/models/RecordListModel.h"
#include "db/engine/RecordSet.h"
#include "db/stores/WriteTransaction.h"
#include "text/TextRoutines.h"

namespace {

// The columns a patient is read from, in the order of the fields of PatientData.
const QString PatientColumns = QStringLiteral("患者ID, 姓名, 性别, 年龄, 住址, 电话, 参合证号, 简码, 修改时间");

// The search's condition: the name and the initials joined as the clinic's "&" joins them
// (a missing side counts as ""), matched by LIKE with the pattern of LikeValue.
const QString SearchCondition = QStringLiteral("jet_concat(姓名, 简码) like ?");

PatientData PatientOf(const QStringList& row)
{
    return {row.value(0), row.value(1), row.value(2), row.value(3), row.value(4),
            row.value(5), row.value(6), row.value(7), row.value(8)};
}

bool WritePatient(RecordSet& rows, const PatientData& patient)
{
    return rows.Write(QStringLiteral("姓名"), patient.name) && rows.Write(QStringLiteral("修改时间"), patient.changed)
           && rows.Write(QStringLiteral("性别"), patient.sex) && rows.Write(QStringLiteral("年龄"), patient.age)
           && rows.Write(QStringLiteral("住址"), patient.address) && rows.Write(QStringLiteral("电话"), patient.phone)
           && rows.Write(QStringLiteral("参合证号"), patient.card)
           && rows.Write(QStringLiteral("简码"), patient.initials) && rows.Save();
}

}  // namespace

PatientStore::PatientStore(Connection& connection)
    : connection_(connection)
{
}

std::optional<QList<PatientData>> PatientStore::Find(const QString& condition, const QString& value)
{
    const std::optional<QList<QStringList>> rows = ReadRows(
        connection_, "select " + PatientColumns + " from 患者资料 where " + condition + " order by 患者ID", {value});
    if (!rows)
        return std::nullopt;
    QList<PatientData> patients;
    for (const QStringList& row : *rows)
        patients.append(PatientOf(row));
    return patients;
}

std::optional<QList<PatientData>> PatientStore::FindByName(const QString& name)
{
    return Find(QStringLiteral("姓名 = ?"), name);
}

std::optional<QList<PatientData>> PatientStore::FindByKey(qint64 key)
{
    return Find(QStringLiteral("患者ID = ?"), QString::number(key));
}

std::optional<bool> PatientStore::AnyFound(const QString& text)
{
    const std::optional<QList<QStringList>> rows =
        ReadRows(connection_, "select 1 from 患者资料 where " + SearchCondition + " limit 1", {LikeValue(text)});
    if (!rows)
        return std::nullopt;
    return !rows->isEmpty();
}

bool PatientStore::SearchPatients(RecordListModel& list, const QString& text, const QList<ListColumn>& columns)
{
    return list.Show("select * from 患者资料 where " + SearchCondition, columns, {LikeValue(text)});
}

bool PatientStore::AddPatient(const PatientData& patient, QString* key)
{
    RecordSet rows(connection_);
    if (!rows.Run(QStringLiteral("select * from 患者资料")) || !rows.AddRow() || !WritePatient(rows, patient))
        return false;
    // The saved row is read back by the rowid of its insert, which is its key.
    if (key)
        *key = rows.Read(QStringLiteral("患者ID"));
    return true;
}

bool PatientStore::ChangePatient(qint64 key, const PatientData& patient)
{
    // The patient is found and changed under the write lock: one deleted at another desk in
    // between is not written back.
    return InOneTransaction(connection_, [&] {
        RecordSet rows(connection_);
        return rows.Run(QStringLiteral("select * from 患者资料 where 患者ID = ?"), {key}) && rows.RecordCount() > 0
            && WritePatient(rows, patient);
    });
}

bool PatientStore::DeletePatient(qint64 key)
{
    RecordSet rows(connection_);
    return rows.Run(QStringLiteral("delete from 患者资料 where 患者ID = ?"), {key});
}
