#pragma once
// The grid of the clinic's lists and bills. Rows 0 and 1 are rows of the grid as the windows
// count them (a list has its headings in row 0, a bill a merged title in row 0 and headings in
// row 1); the table's own headers are hidden. These heading rows stay at the top, shaded, while
// the lines below them scroll, and never take the cursor or the highlight. Width 0 hides a
// column. While the program changes rows, cells or the cursor, no cursor signal is sent;
// CursorChanged comes only from the user.
//
// The grid is a view: the texts the program writes are kept per cell, and a long list shows
// the rows of a row model (ShowRows) without copying them, read as they come into sight.
// Alignment and fonts are rules over blocks of cells and rows; the money columns' lines are
// right-aligned where no block says otherwise, in the narrow figures of the money font.
#include <QList>
#include <QStringList>
#include <QTableView>

class GridModel;

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);

    void SetRowCount(int rows);
    int RowCount() const;
    void SetColumnCount(int columns);
    int ColumnCount() const;

    void SetCellText(int row, int column, const QString& text);
    // "" for a cell outside the grid or never written.
    QString CellText(int row, int column) const;

    // Shows the rows of a row model from grid row firstRow on (its column c in grid column c):
    // the grid then has firstRow + its rows. Rows above firstRow keep their written texts; a
    // text written into a shown row covers the model's. The grid follows the model only when
    // this is called again (after the model found new rows).
    void ShowRows(QAbstractItemModel* rows, int firstRow);
    // Shows the rows of a row model as ShowRows does and follows it from then on: the grid gains,
    // loses and redraws rows as the model does, until it shows other rows or is cleared. An
    // alignment block down to the last shown row grows as rows come in below it.
    void FollowRows(QAbstractItemModel* rows, int firstRow);

    // Width 0 hides the column (never shown, never printed).
    void SetColumnWidth(int column, int width);
    int ColumnWidth(int column) const;

    // The heading rows at the top (1 for a list, 2 for a bill): they stay in view and are never
    // current.
    void SetHeadingRows(int rows);
    int HeadingRows() const;
    // The rows, headings included, that the list's width rule counts on showing before its
    // vertical scroll bar: the row height becomes what the grid's height gives each of them, so
    // that the rule narrows its column exactly when the scroll bar comes.
    void SetRowsBeforeScrollBar(int rows);
    // The lines (below the heading rows) that show before the vertical scroll bar comes.
    int LinesInView() const;
    // Columns holding amounts.
    void SetMoneyColumns(const QList<int>& columns);

    void SetBlockAlignment(int row1, int column1, int row2, int column2, Qt::Alignment alignment);
    // The alignment of the last block set over the cell; for a money column's line without a
    // block right-aligned; otherwise none.
    Qt::Alignment CellAlignment(int row, int column) const;
    void SetRowFont(int row, int pointSize, bool bold);
    QFont CellFont(int row, int column) const;
    // Row 0 as one cell over the first span columns holding the title.
    void MergeTitleRow(const QString& title, int span);

    // Places the cursor without sending CursorChanged.
    void SetCursor(int row, int column);
    int CursorRow() const;
    int CursorColumn() const;

    void DeleteRow(int row);
    // Removes every row.
    void Clear();

protected:
    void updateGeometries() override;
    void focusInEvent(QFocusEvent* event) override;

signals:
    // The user moved the cursor (click or keys).
    void CursorChanged(int row, int column);
    void DoubleClicked(int row, int column);

private:
    // Hides the heading rows from the scrolling lines and shows them in the fixed strip above.
    void ShowHeadingRows();
    void StopFollowing();

    GridModel* cells_;
    // The heading rows, drawn over the margin above the lines.
    QTableView* headings_;
    int headingRows_ = 1;
    int headingsHeight_ = 0;
    int rowsBeforeScrollBar_ = 0;
    bool programChange_ = false;
    QList<QMetaObject::Connection> follows_;
};
