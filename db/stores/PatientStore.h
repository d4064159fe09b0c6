#pragma once
// Every statement on the patients' master data (患者资料). A patient is named by its key
// (患者ID); typed texts are only ever bound as values. A change of a patient that is gone
// meanwhile (deleted at another desk) is a failure.
#include <QList>
#include <QString>

#include <optional>

#include "db/ClinicDatabase.h"

class Connection;
class RecordListModel;
struct ListColumn;

// A patient's row, each column as its text.
struct PatientData {
    QString key;       // 患者ID
    QString name;      // 姓名
    QString sex;       // 性别
    QString age;       // 年龄
    QString address;   // 住址
    QString phone;     // 电话
    QString card;      // 参合证号
    QString initials;  // 简码
    QString changed;   // 修改时间

    bool operator==(const PatientData&) const = default;
};

class PatientStore {
public:
    explicit PatientStore(Connection& connection);
    explicit PatientStore(ClinicDatabase& file) : PatientStore(file.Engine()) {}

    // The patients of exactly this name, in the order they were added; none on a failed read.
    std::optional<QList<PatientData>> FindByName(const QString& name);
    // The patient with this key: an empty list when there is none; none on a failed read.
    std::optional<QList<PatientData>> FindByKey(qint64 key);
    // Whether the search below finds any patient; none on a failed read.
    std::optional<bool> AnyFound(const QString& text);
    // The patients whose name followed by their initials holds text (case aside for Latin
    // letters; a blank stands for any run of characters), in the order they were added, in
    // the columns of a list (a list model of the same connection).
    static bool SearchPatients(RecordListModel& list, const QString& text, const QList<ListColumn>& columns);

    // Adds the patient (its key is given by the database) or changes the patient with this
    // key; every column but the key is written, the time of the change as given. key gets the
    // key of the row just added (whatever namesakes other desks add at the same moment).
    bool AddPatient(const PatientData& patient, QString* key = nullptr);
    bool ChangePatient(qint64 key, const PatientData& patient);
    bool DeletePatient(qint64 key);

private:
    std::optional<QList<PatientData>> Find(const QString& condition, const QString& value);

    Connection& connection_;
};
