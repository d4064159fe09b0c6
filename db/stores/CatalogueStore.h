#pragma once
// Every statement on the catalogues the administration keeps: the labs (外加工厂家), the lab
// items (外加工项目), the fee items (诊疗项目), the diagnoses (病种), the treatments (治疗措施)
// and the addresses (住址). Rows are named by their key; typed texts are only ever bound as
// values. A change of a row that is gone meanwhile (deleted at another desk) is a failure.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "db/ClinicDatabase.h"
#include "db/stores/WriteTransaction.h"

class Connection;

// A lab item; prices as typed, and as read the shortest text of the stored number.
struct LabItem {
    QString name;      // 加工内容
    QString price;     // 售价
    QString unit;      // 单位
    QString cost;      // 成本价
    QString initials;  // 拼音简码
    QString lab;       // 厂家
    qint64 key = 0;    // 项目编号, as read (an added item gets its own)
};

// A fee item; prices as typed, and as read the shortest text of the stored number.
struct FeeItem {
    QString name;      // 项目名称
    QString note;      // 备注
    QString initials;  // 项目简码
    QString price;     // 收费标准
    QString cost;      // 成本价
    QString unit;      // 计费单位
    qint64 key = 0;    // 项目代码, as read (an added item gets its own)
};

// A lab the clinic sends work to.
struct DentalLab {
    qint64 key = 0;    // 单位代码
    QString name;      // 厂家全称
};

// A diagnosis (病种: 代码, 名称, 简码) or an address (住址: 村代码, 村名, 简码): a name and
// its pinyin initials.
struct NamedEntry {
    qint64 key = 0;
    QString name;
    QString initials;
};

// A treatment (治疗措施).
struct Treatment {
    qint64 key = 0;    // ID
    QString name;      // 治疗措施
    QString added;     // 添加时间, YYYY-MM-DD HH:MM:SS
};

class CatalogueStore {
public:
    explicit CatalogueStore(Connection& connection);
    explicit CatalogueStore(ClinicDatabase& file) : CatalogueStore(file.Engine()) {}

    // Each catalogue whole, in the order its rows were added; none on a failed read.
    std::optional<QList<DentalLab>> Labs();
    std::optional<QList<LabItem>> LabItems();
    std::optional<QList<FeeItem>> FeeItems();
    std::optional<QList<NamedEntry>> Diagnoses();
    std::optional<QList<Treatment>> Treatments();
    std::optional<QList<NamedEntry>> Addresses();
    // The lists of the reception's pickers, in the order of their names; none on a failed read.
    std::optional<QList<NamedEntry>> DiagnosesByName();
    std::optional<QList<Treatment>> TreatmentsByName();
    std::optional<QList<NamedEntry>> AddressesByName();
    // The labs' names (厂家全称) in the order they were added; none on a failed read.
    std::optional<QStringList> LabNames();
    // The item of this key; none when it is gone or the read failed.
    std::optional<LabItem> FindLabItem(qint64 key);
    std::optional<FeeItem> FindFeeItem(qint64 key);

    // The searches of the item pickers: an item matches when its name followed by its initials
    // holds the typed text, each blank in it standing for any run of characters and Latin
    // letters matched in either case. None on a failed read.
    // The fee items in the order they were added.
    std::optional<QList<FeeItem>> SearchFeeItems(const QString& typed);
    // The lab items of exactly this lab, in the order of their names.
    std::optional<QList<LabItem>> SearchLabItems(const QString& typed, const QString& lab);

    bool AddLab(const QString& name);
    bool RenameLab(qint64 key, const QString& name);
    bool DeleteLab(qint64 key);
    // A lab item names a lab of exactly its name that is kept: Refused otherwise. The check and
    // the write are one transaction; a change of an item that is gone fails.
    CheckedWrite AddLabItem(const LabItem& item);
    CheckedWrite ChangeLabItem(qint64 key, const LabItem& item);
    bool DeleteLabItem(qint64 key);
    bool AddFeeItem(const FeeItem& item);
    bool ChangeFeeItem(qint64 key, const FeeItem& item);
    bool DeleteFeeItem(qint64 key);
    // Refused when a diagnosis of exactly this name is kept; the check and the add are one
    // transaction.
    CheckedWrite AddDiagnosis(const QString& name, const QString& initials);
    bool DeleteDiagnosis(qint64 key);
    // The treatment gets the time it was added.
    bool AddTreatment(const QString& name);
    bool DeleteTreatment(qint64 key);
    bool AddAddress(const QString& name, const QString& initials);
    bool ChangeAddress(qint64 key, const QString& name, const QString& initials);
    bool DeleteAddress(qint64 key);

private:
    // The items the statement's condition and order (with their "?" bound to values) find.
    std::optional<QList<LabItem>> ReadLabItems(const QString& conditionAndOrder, const QStringList& values);
    std::optional<QList<FeeItem>> ReadFeeItems(const QString& conditionAndOrder, const QStringList& values);

    Connection& connection_;
};
