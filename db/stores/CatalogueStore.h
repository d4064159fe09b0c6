#pragma once
// Every statement on the catalogues the administration keeps: the labs (外加工厂家), the lab
// items (外加工项目), the fee items (诊疗项目), the diagnoses (病种), the treatments (治疗措施)
// and the addresses (住址). Rows are named by their key; typed texts are only ever bound as
// values. A change of a row that is gone meanwhile (deleted at another desk) is a failure.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "db/stores/ClinicDatabase.h"

class Connection;
class RecordSet;

// A lab item as its edit window takes it; prices as typed.
struct LabItem {
    QString name;      // 加工内容
    QString price;     // 售价
    QString unit;      // 单位
    QString cost;      // 成本价
    QString initials;  // 拼音简码
    QString lab;       // 厂家
};

// A fee item as its edit window takes it; prices as typed.
struct FeeItem {
    QString name;      // 项目名称
    QString note;      // 备注
    QString initials;  // 项目简码
    QString price;     // 收费标准
    QString cost;      // 成本价
    QString unit;      // 计费单位
};

class CatalogueStore {
public:
    explicit CatalogueStore(Connection& connection);
    explicit CatalogueStore(ClinicDatabase& file) : CatalogueStore(file.Engine()) {}

    // Each list in the order its rows were added, on rows (a record set of the same connection).
    static bool ListLabs(RecordSet& rows);
    static bool ListLabItems(RecordSet& rows);
    static bool ListFeeItems(RecordSet& rows);
    static bool ListDiagnoses(RecordSet& rows);
    static bool ListTreatments(RecordSet& rows);
    static bool ListAddresses(RecordSet& rows);
    // The lists of the reception's pickers, in the order of their names.
    static bool ListDiagnosesByName(RecordSet& rows);
    static bool ListTreatmentsByName(RecordSet& rows);
    static bool ListAddressesByName(RecordSet& rows);
    static bool FindLabItem(RecordSet& rows, qint64 key);
    // The labs' names (厂家全称) in the order they were added; none on a failed read.
    std::optional<QStringList> LabNames();
    static bool FindFeeItem(RecordSet& rows, qint64 key);

    // The searches of the item pickers: an item matches when its name followed by its initials
    // holds the typed text, each blank in it standing for any run of characters and Latin
    // letters matched in either case. None on a failed read.
    // The fee items in the order they were added, each as 项目名称, 备注, 计费单位, 收费标准, 成本价.
    std::optional<QList<QStringList>> SearchFeeItems(const QString& typed);
    // The lab items of exactly this lab by name, each as 加工内容, 单位, 售价, 厂家, 成本价.
    std::optional<QList<QStringList>> SearchLabItems(const QString& typed, const QString& lab);

    // Whether a lab or a diagnosis of exactly this name is kept; none on a failed read.
    std::optional<bool> HasLab(const QString& name);
    std::optional<bool> HasDiagnosis(const QString& name);

    bool AddLab(const QString& name);
    bool RenameLab(qint64 key, const QString& name);
    bool DeleteLab(qint64 key);
    bool AddLabItem(const LabItem& item);
    bool ChangeLabItem(qint64 key, const LabItem& item);
    bool DeleteLabItem(qint64 key);
    bool AddFeeItem(const FeeItem& item);
    bool ChangeFeeItem(qint64 key, const FeeItem& item);
    bool DeleteFeeItem(qint64 key);
    bool AddDiagnosis(const QString& name, const QString& initials);
    bool DeleteDiagnosis(qint64 key);
    // The treatment gets the time it was added.
    bool AddTreatment(const QString& name);
    bool DeleteTreatment(qint64 key);
    bool AddAddress(const QString& name, const QString& initials);
    bool ChangeAddress(qint64 key, const QString& name, const QString& initials);
    bool DeleteAddress(qint64 key);

private:
    Connection& connection_;
};
