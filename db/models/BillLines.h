#pragma once
// A visit's bill as data: bill 1 (fee items) or bill 2 (lab work), its lines as the entry pages
// gave them and their money in exact cents. The reception windows' bill grids show it as a
// table in the bill's columns; the visit store writes its lines by the same positions.
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include "db/engine/Schema.h"

// An amount of money in cents, exact.
using Cents = qint64;

// "%.2f" of an amount: "12.50", "-0.30", "0.00".
QString CentsText(Cents cents);
// The shortest text of an amount: "12.5", "30", "-0.3", "0".
QString CentsNumberText(Cents cents);
// price × quantity to the cent, rounded half away from zero, worked out on the decimal texts
// themselves (1.005 × 1 is 1.01). A text that is no number, or a number that is no amount, counts
// as 0; a product that is no amount (1e15 or more) is 0.
Cents LineAmount(const QString& price, const QString& quantity);

enum class BillKind { Fee, Lab };

// The line table a bill's lines are stored in.
const BillLineTable& LineTableOf(BillKind kind);

// One line as the entry page gave it: the texts as the picker showed them and the quantity as
// typed.
struct BillLine {
    QString tooth;      // 牙位, lab lines only
    QString name;       // 收费项目 / 外加工项目名称
    QString detail;     // 规格或备注 / 加工厂家
    QString unit;
    QString price;      // 单价
    QString cost;       // 成本价
    QString quantity;   // 数量

    Cents Total() const { return LineAmount(price, quantity); }
    Cents CostTotal() const { return LineAmount(cost, quantity); }
};

// The cells of a line at the positions of its bill and of its line table: 序号 number first,
// 门诊号 visitNumber last, 合计 and 成本价合计 as "%.2f".
QStringList BillLineCells(BillKind kind, const BillLine& line, int number, const QString& visitNumber);

// The lines of one bill, as a table in the bill's columns (row i is line i + 1).
class BillLines : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BillLines(BillKind kind, QObject* parent = nullptr);

    int Count() const { return int(lines_.size()); }
    QList<BillLine> Lines() const;

    void Add(const BillLine& line);
    // Removes line index (0-based); the lines below move up and are numbered again.
    void Remove(int index);
    void Clear();
    // Shows the visit's 门诊号 in every line there is (a line added later shows none).
    void SetVisitNumber(const QString& number);

    // The sums of the lines' 合计 and 成本价合计.
    Cents Total() const;
    Cents CostTotal() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Entry {
        BillLine line;
        Cents total;
        Cents cost;
        QStringList cells;   // as shown, worked out once
    };

    Cents Sum(Cents Entry::*amount) const;

    Entry MakeEntry(const BillLine& line, int number, const QString& visitNumber) const;

    BillKind kind_;
    QList<Entry> lines_;
};
