#include "widgets/Grid.h"

#include "platform/Look.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace {

// Marks a change made by the program: the grid sends no signal until it ends.
class ProgramChange {
public:
    ProgramChange(Grid* grid, bool& flag) : blocker_(grid), flag_(flag), previous_(flag)
    {
        flag_ = true;
    }
    ~ProgramChange() { flag_ = previous_; }

private:
    QSignalBlocker blocker_;
    bool& flag_;
    bool previous_;
};

}  // namespace

Grid::Grid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    ApplyGridMetrics(this);

    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (!programChange_)
            emit CursorChanged(row, column);
    });
    connect(this, &QTableWidget::cellDoubleClicked, this, &Grid::DoubleClicked);
}

void Grid::SetRowCount(int rows)
{
    ProgramChange change(this, programChange_);
    setRowCount(rows);
}

void Grid::SetColumnCount(int columns)
{
    ProgramChange change(this, programChange_);
    setColumnCount(columns);
}

void Grid::SetCellText(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    ProgramChange change(this, programChange_);
    if (QTableWidgetItem* cell = item(row, column))
        cell->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

QString Grid::CellText(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void Grid::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= columnCount())
        return;
    ProgramChange change(this, programChange_);
    // A hidden column cannot be dragged open or reached with the keys.
    setColumnHidden(column, width <= 0);
    if (width > 0)
        setColumnWidth(column, width);
}

int Grid::ColumnWidth(int column) const
{
    if (column < 0 || column >= columnCount() || isColumnHidden(column))
        return 0;
    return columnWidth(column);
}

void Grid::SetBlockAlignment(int row1, int column1, int row2, int column2, Qt::Alignment alignment)
{
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    ProgramChange change(this, programChange_);
    const int lastRow = qMin(row2, rowCount() - 1);
    const int lastColumn = qMin(column2, columnCount() - 1);
    for (int r = qMax(row1, 0); r <= lastRow; ++r)
        for (int c = qMax(column1, 0); c <= lastColumn; ++c) {
            QTableWidgetItem* cell = item(r, c);
            if (!cell) {
                cell = new QTableWidgetItem;
                setItem(r, c, cell);
            }
            cell->setTextAlignment(alignment);
        }
}

void Grid::SetRowFont(int row, int pointSize, bool bold)
{
    if (row < 0 || row >= rowCount())
        return;
    ProgramChange change(this, programChange_);
    for (int c = 0; c < columnCount(); ++c) {
        QTableWidgetItem* cell = item(row, c);
        if (!cell) {
            cell = new QTableWidgetItem;
            setItem(row, c, cell);
        }
        QFont font = this->font();
        font.setPointSize(pointSize);
        font.setBold(bold);
        cell->setFont(font);
    }
}

void Grid::MergeTitleRow(const QString& title, int span)
{
    ProgramChange change(this, programChange_);
    if (rowCount() == 0)
        setRowCount(1);
    span = qMin(span, columnCount());
    if (span > 1)
        setSpan(0, 0, 1, span);
    SetCellText(0, 0, title);
}

void Grid::SetCursor(int row, int column)
{
    ProgramChange change(this, programChange_);
    setCurrentCell(row, column);
}

int Grid::CursorRow() const
{
    return currentRow();
}

int Grid::CursorColumn() const
{
    return currentColumn();
}

void Grid::DeleteRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    ProgramChange change(this, programChange_);
    removeRow(row);
}

void Grid::Clear()
{
    ProgramChange change(this, programChange_);
    clearSpans();
    setRowCount(0);
}

void SetUpGridColumns(Grid* grid, int headingRow, const QStringList& headings,
                      const QList<int>& widths)
{
    grid->SetColumnCount(headings.size());
    if (grid->RowCount() <= headingRow)
        grid->SetRowCount(headingRow + 1);
    for (int c = 0; c < headings.size(); ++c) {
        grid->SetCellText(headingRow, c, headings[c]);
        grid->SetColumnWidth(c, widths.value(c));
    }
}
