#pragma once
// Filling a short catalogue list grid or a combo box from rows a store read (a copy of each
// cell; long lists show their rows through a RecordListModel instead).
#include <QList>
#include <QStringList>

#include <optional>
#include <utility>

class Grid;
class QComboBox;

// Fills rows 1 to N of a list: column 0 gets the serial number, columns 1, 2, ... the texts of
// row i; the columns in moneyColumns become the grid's money columns and show their text as
// "%.2f" (an empty or non-numeric price as 0.00). Sets the row count to N + 1 and returns N.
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

// Adds the texts, in that order, as the items of box (item values 1, 2, ...). The box is left
// without a chosen item and, if the user may type into it, without a text.
void FillCombo(QComboBox* box, const QStringList& items);
