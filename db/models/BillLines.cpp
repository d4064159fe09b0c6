/*
 * Works out a bill's money from the exact decimal texts of its lines and keeps those lines as a
 * table model. Decimal splits a typed number into digits and a power of ten, Product multiplies
 * two digit strings, and Rounded turns the product into cents, so LineAmount never rounds through
 * a double. BillLines stores each line with its two amounts and its display cells, all worked out
 * once in MakeEntry. Add, Remove and SetVisitNumber patch those cells and notify the views, and
 * Total and CostTotal sum the stored amounts.
 */
#include "db/models/BillLines.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "text/TextRoutines.h"

namespace {

// An amount below 1e15 in cents.
constexpr Cents CentsLimit = 100'000'000'000'000'000;

// A number as its decimal digits: digits × 10^exponent.
struct DecimalNumber {
    bool negative = false;
    std::string digits;   // most significant first, no leading zeros; empty for 0
    int exponent = 0;
};

// Zero, including any text that ToNumber reads as 0, gives no digits, and LineAmount then counts
// the line as 0.
DecimalNumber Decimal(const QString& text)
{
    DecimalNumber number;
    const double value = ToNumber(text);
    if (value == 0)
        return number;
    // The forms a typed or stored number takes; any other form ToNumber reads is taken as its
    // shortest text.
    static const QRegularExpression form(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?(?:[eE]([+-]?[0-9]+))?$"));
    QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        match = form.match(NumberText(value));
    number.negative = match.captured(1) == u"-";
    const QString fraction = match.captured(3);
    // The integer and fraction digits are joined, so "0.50" gives "050", and the exponent is
    // lowered by the fraction's length.
    const std::string all = (match.captured(2) + fraction).toStdString();
    // Leading zeros are cut, so "050" becomes "50"; trailing zeros stay and the exponent accounts
    // for them.
    number.digits = all.substr(std::min(all.find_first_not_of('0'), all.size()));
    // So "1.005" becomes digits "1005" with exponent -3, and "2.5e3" becomes "25" with exponent 2.
    number.exponent = match.captured(4).toInt() - int(fraction.size());
    return number;
}

// Long multiplication: each digit pair adds into place i + j + 1, then carries run from the right,
// so "15" × "3" fills places 0,3,15 and carries to "45"; leading zeros are dropped.
std::string Product(const std::string& a, const std::string& b)
{
    std::vector<int> sum(a.size() + b.size(), 0);
    for (size_t i = a.size(); i-- > 0;)
        for (size_t j = b.size(); j-- > 0;)
            sum[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    for (size_t k = sum.size(); k-- > 1;) {
        sum[k - 1] += sum[k] / 10;
        sum[k] %= 10;
    }
    std::string digits;
    for (int d : sum)
        if (!digits.empty() || d != 0)
            digits += char('0' + d);
    return digits;
}

// digits × 10^shift to the whole number, half away from zero; none when it reaches limit.
std::optional<Cents> Rounded(const std::string& digits, int shift, Cents limit)
{
    std::string whole = digits;
    bool up = false;
    if (shift >= 0) {
        whole.append(size_t(shift), '0');
    } else {
        const size_t dropped = size_t(-shift);
        // The first dropped digit decides the rounding; when more digits are dropped than exist,
        // the value is under half a cent and comes out as 0.
        up = dropped <= digits.size() && digits[digits.size() - dropped] >= '5';
        whole = dropped < digits.size() ? digits.substr(0, digits.size() - dropped) : std::string();
    }
    // This check comes before std::stoll, which cannot hold every 19-digit text.
    if (whole.size() > 18)
        return std::nullopt;
    const Cents value = (whole.empty() ? 0 : std::stoll(whole)) + (up ? 1 : 0);
    if (value >= limit)
        return std::nullopt;
    return value;
}

}  // namespace

QString CentsText(Cents cents)
{
    // The sign is handled separately because -30 / 100 is 0 and would lose it; -30 cents reads
    // "-0.30".
    const Cents size = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(size / 100)
        .arg(size % 100, 2, 10, QLatin1Char('0'));
}

QString CentsNumberText(Cents cents)
{
    QString text = CentsText(cents);
    // The loop stops at the point, so "30.00" becomes "30" and not "3".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

Cents LineAmount(const QString& price, const QString& quantity)
{
    const DecimalNumber a = Decimal(price);
    const DecimalNumber b = Decimal(quantity);
    if (a.digits.empty() || b.digits.empty())
        return 0;
    // The +2 turns units into cents: 1.005 × 1 gives "1005" at 10^-3, shifted to 10^-1, and the
    // dropped 5 rounds 100 up to 101 cents.
    const std::optional<Cents> cents = Rounded(Product(a.digits, b.digits), a.exponent + b.exponent + 2, CentsLimit);
    if (!cents)
        return 0;
    // The sign is applied after rounding, so negative amounts also round half away from zero.
    return a.negative != b.negative ? -*cents : *cents;
}

const BillLineTable& LineTableOf(BillKind kind)
{
    return kind == BillKind::Fee ? FeeLines : LabLines;
}

QStringList BillLineCells(BillKind kind, const BillLine& line, int number, const QString& visitNumber)
{
    // The cells are in display order: the number, the tooth for lab lines only, the line's texts,
    // both amounts as two-decimal texts, and the visit number last.
    QStringList cells{QString::number(number)};
    if (kind == BillKind::Lab)
        cells << line.tooth;
    cells << line.name << line.detail << line.unit << line.price << line.cost << line.quantity
          << CentsText(line.Total()) << CentsText(line.CostTotal()) << visitNumber;
    return cells;
}

BillLines::BillLines(BillKind kind, QObject* parent)
    : QAbstractTableModel(parent), kind_(kind)
{
}

BillLines::Entry BillLines::MakeEntry(const BillLine& line, int number, const QString& visitNumber) const
{
    return {line, line.Total(), line.CostTotal(), BillLineCells(kind_, line, number, visitNumber)};
}

QList<BillLine> BillLines::Lines() const
{
    QList<BillLine> lines;
    for (const Entry& entry : lines_)
        lines.append(entry.line);
    return lines;
}

void BillLines::Add(const BillLine& line)
{
    beginInsertRows({}, Count(), Count());
    // Count() is read before the append, so the new line is numbered one past the old last; its
    // visit number stays blank until SetVisitNumber.
    lines_.append(MakeEntry(line, Count() + 1, QString()));
    endInsertRows();
}

void BillLines::Remove(int index)
{
    if (index < 0 || index >= Count())
        return;
    beginRemoveRows({}, index, index);
    lines_.removeAt(index);
    endRemoveRows();
    // Only the number cells below the removed line change, so only column 0 of those rows is
    // reported, and nothing is reported when the removed line was last.
    for (int i = index; i < Count(); ++i)
        lines_[i].cells[0] = QString::number(i + 1);
    if (index < Count())
        emit dataChanged(this->index(index, 0), this->index(Count() - 1, 0));
}

void BillLines::Clear()
{
    if (lines_.isEmpty())
        return;
    beginResetModel();
    lines_.clear();
    endResetModel();
}

void BillLines::SetVisitNumber(const QString& number)
{
    if (lines_.isEmpty())
        return;
    // Every entry's last cell is rewritten; lines added afterwards keep a blank visit number.
    for (Entry& entry : lines_)
        entry.cells.last() = number;
    const int last = columnCount() - 1;
    emit dataChanged(index(0, last), index(Count() - 1, last));
}

Cents BillLines::Sum(Cents Entry::*amount) const
{
    // Last line first, as the bill is summed on paper; a running sum that is no amount any more
    // counts as 0, as every amount that is no amount does.
    Cents sum = 0;
    // The amounts stored per entry are summed rather than the texts being read again. Because a
    // sum that leaves the range resets to 0 and later lines add on from there, line order affects
    // the result.
    for (auto entry = lines_.crbegin(); entry != lines_.crend(); ++entry) {
        sum += (*entry).*amount;
        if (sum >= CentsLimit || sum <= -CentsLimit)
            sum = 0;
    }
    return sum;
}

Cents BillLines::Total() const
{
    return Sum(&Entry::total);
}

Cents BillLines::CostTotal() const
{
    return Sum(&Entry::cost);
}

int BillLines::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

int BillLines::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : LineTableOf(kind_).columns;
}

QVariant BillLines::data(const QModelIndex& index, int role) const
{
    // Only display text is returned; a column past a line's cells comes back as an empty text
    // through value().
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Count())
        return {};
    return lines_[index.row()].cells.value(index.column());
}
