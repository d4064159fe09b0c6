#pragma once
// Filling a short catalogue list grid or a combo box from the rows a record set found (a copy
// of each cell; long lists show their rows through a RecordListModel instead).
#include <QList>
#include <QStringList>

#include <optional>
#include <utility>

class Grid;
class QComboBox;
class RecordSet;

// Fills rows 1 to N of a list from the rows of the record set's last SELECT: column 0 gets the
// serial number, columns 1, 2, ... the named fields; the columns in moneyColumns become the
// grid's money columns and show the field as "%.2f" (an empty or non-numeric price as 0.00).
// The rows are read in one read of the database. Sets the row count to N + 1 and returns N.
int FillList(Grid* grid, RecordSet& records, const QStringList& fields,
             const QList<int>& moneyColumns = {});
// The same for rows already read: row i's texts go into columns 1, 2, ... of list row i.
int FillList(Grid* grid, const QList<QStringList>& rows, const QList<int>& moneyColumns = {});

// The texts of rows read as typed values, each as texts(row) makes it (a list row's texts, or
// a box item's text); empty when the rows could not be read (the failed read is told).
template <class Row, class Texts>
auto ListTexts(const std::optional<QList<Row>>& rows, Texts texts)
    -> QList<decltype(texts(std::declval<const Row&>()))>
{
    QList<decltype(texts(std::declval<const Row&>()))> list;
    for (const Row& row : rows.value_or(QList<Row>()))
        list.append(texts(row));
    return list;
}

// Adds the field of every row of the record set's last SELECT, in that order, as the items of
// box (item values 1, 2, ...), in one read of the database, and closes the record set. The box
// is left without a chosen item and, if the user may type into it, without a text.
void FillCombo(QComboBox* box, RecordSet& records, const QString& field);
// The same for texts already read.
void FillCombo(QComboBox* box, const QStringList& items);
