#pragma once
// The grid of the clinic's lists and bills. Rows 0 and 1 are data rows as the windows count
// them (a list has its headings in row 0, a bill a merged title in row 0 and headings in row 1);
// the table's own headers are hidden. Width 0 hides a column. While the program changes rows,
// cells or the cursor, no cursor signal is sent; CursorChanged comes only from the user.
#include <QList>
#include <QStringList>
#include <QTableWidget>

class Grid : public QTableWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);

    void SetRowCount(int rows);
    int RowCount() const { return rowCount(); }
    void SetColumnCount(int columns);
    int ColumnCount() const { return columnCount(); }

    void SetCellText(int row, int column, const QString& text);
    // "" for a cell outside the grid or never written.
    QString CellText(int row, int column) const;

    // Width 0 hides the column (never shown, never printed).
    void SetColumnWidth(int column, int width);
    int ColumnWidth(int column) const;

    void SetBlockAlignment(int row1, int column1, int row2, int column2, Qt::Alignment alignment);
    void SetRowFont(int row, int pointSize, bool bold);
    // Row 0 as one cell over the first span columns holding the title.
    void MergeTitleRow(const QString& title, int span);

    // Places the cursor without sending CursorChanged.
    void SetCursor(int row, int column);
    int CursorRow() const;
    int CursorColumn() const;

    void DeleteRow(int row);
    // Removes every row.
    void Clear();

signals:
    // The user moved the cursor (click or keys).
    void CursorChanged(int row, int column);
    void DoubleClicked(int row, int column);

private:
    bool programChange_ = false;
};

// Writes the headings into headingRow (the grid gets one column per heading) and gives the
// columns their widths.
void SetUpGridColumns(Grid* grid, int headingRow, const QStringList& headings,
                      const QList<int>& widths);
