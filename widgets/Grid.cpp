/*
 * Shows a table whose cells come from GridModel: texts the program wrote, keyed by row and column,
 * layered over the rows of an optional shown model that start at sourceFirst_, with alignment
 * blocks, per-row fonts and money columns deciding the look. The first headingRows_ rows are
 * hidden in the grid itself and drawn by a second view of the same model, placed in the top
 * viewport margin so they never scroll away. Each Grid mutator runs inside a ProgramChange, which
 * blocks signals and sets programChange_, so only user moves emit CursorChanged. FollowRows keeps
 * the row count in step with a model until StopFollowing or Clear.
 */
#include "widgets/Grid.h"

#include "platform/Look.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVector>

// The grid's cells: the texts the program wrote, the rows of a shown row model, and the
// alignment and font rules, with the money columns' own.
class GridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The model is flat: a valid parent has no children, so only the root has rows and columns.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columns_; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return Text(index.row(), index.column());
        // No rule gives an invalid variant, so the view falls back to its own default alignment.
        if (role == Qt::TextAlignmentRole) {
            const Qt::Alignment alignment = Alignment(index.row(), index.column());
            return alignment ? QVariant(int(alignment)) : QVariant();
        }
        // A row's own font wins over the money columns' font; other cells return none and use the
        // view's font.
        if (role == Qt::FontRole) {
            const auto font = fonts_.constFind(index.row());
            if (font != fonts_.cend())
                return *font;
            return money_.contains(index.column()) ? QVariant(moneyFont_) : QVariant();
        }
        return {};
    }

    // Out-of-range cells read as empty. Written text hides the shown model; otherwise grid row r
    // reads source row r - sourceFirst_, e.g. with sourceFirst_ 2, grid row 5 reads source row 3.
    QString Text(int row, int column) const
    {
        if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
            return QString();
        const auto written = texts_.constFind(Key(row, column));
        if (written != texts_.cend())
            return *written;
        // source_ is a QPointer, so a deleted model reads as null and its rows become empty.
        if (source_ && row >= sourceFirst_ && row - sourceFirst_ < source_->rowCount())
            return source_->data(source_->index(row - sourceFirst_, column)).toString();
        return QString();
    }

    void SetText(int row, int column, const QString& text)
    {
        // No bounds check here: Grid::SetCellText returns early for a cell outside the grid.
        texts_.insert(Key(row, column), text);
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
    }

    // Negative counts clamp to 0. Growing adds empty rows; shrinking drops the removed rows' texts
    // and fonts and trims the alignment blocks.
    void SetRowCount(int rows)
    {
        rows = qMax(rows, 0);
        if (rows > rows_) {
            beginInsertRows({}, rows_, rows - 1);
            rows_ = rows;
            endInsertRows();
        } else if (rows < rows_) {
            beginRemoveRows({}, rows, rows_ - 1);
            rows_ = rows;
            // What lay in the removed rows goes with them.
            texts_.removeIf([rows](const auto& cell) { return Row(cell.key()) >= rows; });
            fonts_.removeIf([rows](const auto& font) { return font.key() >= rows; });
            ClipRules();
            endRemoveRows();
        }
    }

    // Fonts are kept per row, so only texts and blocks are trimmed when columns go.
    void SetColumnCount(int columns)
    {
        columns = qMax(columns, 0);
        if (columns > columns_) {
            beginInsertColumns({}, columns_, columns - 1);
            columns_ = columns;
            endInsertColumns();
        } else if (columns < columns_) {
            beginRemoveColumns({}, columns, columns_ - 1);
            columns_ = columns;
            texts_.removeIf([columns](const auto& cell) { return Column(cell.key()) >= columns; });
            ClipRules();
            endRemoveColumns();
        }
    }

    // Rebuilds the texts and fonts with the rows below moved up one. E.g. removing row 3 moves
    // text at (5,2) to (4,2). A block below the row moves up; a block covering it loses its bottom
    // row, and a one-row block on it becomes empty and is dropped by ClipRules.
    void RemoveRow(int row)
    {
        beginRemoveRows({}, row, row);
        QHash<quint64, QString> texts;
        for (auto cell = texts_.cbegin(); cell != texts_.cend(); ++cell) {
            const int r = Row(cell.key());
            if (r != row)
                texts.insert(Key(r > row ? r - 1 : r, Column(cell.key())), cell.value());
        }
        texts_ = texts;
        QHash<int, QFont> fonts;
        for (auto font = fonts_.cbegin(); font != fonts_.cend(); ++font)
            if (font.key() != row)
                fonts.insert(font.key() > row ? font.key() - 1 : font.key(), font.value());
        fonts_ = fonts;
        for (Rule& rule : rules_) {
            if (rule.block.top() > row)
                rule.block.translate(0, -1);
            else if (rule.block.bottom() >= row)
                rule.block.setBottom(rule.block.bottom() - 1);
        }
        --rows_;
        ClipRules();
        endRemoveRows();
    }

    // The shown model's rows first to last went; the rows below move up.
    void RemoveShownRows(int first, int last)
    {
        // Runs from last to first so earlier removals do not shift rows still to go; e.g. first 1,
        // last 2, sourceFirst_ 2 removes grid row 4, then row 3.
        for (int row = last; row >= first; --row)
            RemoveRow(sourceFirst_ + row);
    }

    // The grid takes a row for each of the shown model's rows, all drawn anew. A block of the
    // shown rows down to their last row grows with them: a long list's alignment covers the rows
    // that come in after it was set.
    void FollowShownRows()
    {
        // last is the old last row. E.g. sourceFirst_ 2, rows_ 5, source grows to 6 rows: rows_
        // becomes 8 and a block over rows 2..4 becomes 2..7. This happens only when shown rows
        // existed before.
        const int last = rows_ - 1;
        SetRowCount(sourceFirst_ + (source_ ? source_->rowCount() : 0));
        if (rows_ - 1 > last && last >= sourceFirst_)
            for (Rule& rule : rules_)
                if (rule.block.bottom() == last && rule.block.top() >= sourceFirst_)
                    rule.block.setBottom(rows_ - 1);
        // Every shown row is repainted, since the model's rows may have been replaced as well as
        // added.
        if (rows_ > sourceFirst_)
            emit dataChanged(index(sourceFirst_, 0), index(rows_ - 1, columns_ - 1));
    }

    void ShowChangedCells(const QModelIndex& topLeft, const QModelIndex& bottomRight)
    {
        // Source rows map to grid rows by adding sourceFirst_.
        emit dataChanged(index(sourceFirst_ + topLeft.row(), topLeft.column()),
                         index(sourceFirst_ + bottomRight.row(), bottomRight.column()));
    }

    // Texts at or below firstRow are dropped, then the row count is set to firstRow plus the
    // model's rows.
    void ShowRows(QAbstractItemModel* source, int firstRow)
    {
        source_ = source;
        sourceFirst_ = firstRow;
        // Texts written into the rows the model now shows belonged to an earlier list.
        texts_.removeIf([firstRow](const auto& cell) { return Row(cell.key()) >= firstRow; });
        FollowShownRows();
    }

    // Blocks stay in the order set; Alignment reads the newest first, so a later block wins where
    // blocks overlap.
    void SetAlignment(const QRect& block, Qt::Alignment alignment)
    {
        // A block set again over older blocks replaces them, so re-filled lists keep few rules.
        rules_.removeIf([&block](const Rule& rule) { return block.contains(rule.block); });
        rules_.append({block, alignment});
        emit dataChanged(index(block.top(), block.left()), index(block.bottom(), block.right()),
                         {Qt::TextAlignmentRole});
    }

    // The newest block containing the cell wins; otherwise money columns below the heading rows
    // align right; otherwise no flags. QRect::contains takes x, y, so column comes first.
    Qt::Alignment Alignment(int row, int column) const
    {
        for (auto rule = rules_.crbegin(); rule != rules_.crend(); ++rule)
            if (rule->block.contains(column, row))
                return rule->alignment;
        if (row >= headingRows_ && money_.contains(column))
            return Qt::AlignRight | Qt::AlignVCenter;
        return {};
    }

    void SetFont(int row, const QFont& font)
    {
        // No bounds check here: Grid::SetRowFont checks the row before calling.
        fonts_.insert(row, font);
        emit dataChanged(index(row, 0), index(row, columns_ - 1), {Qt::FontRole});
    }

    QFont Font(int row, int column, const QFont& fallback) const
    {
        // Matches the FontRole rule of data, with the caller's font where no rule applies.
        return fonts_.value(row, money_.contains(column) ? moneyFont_ : fallback);
    }

    // Only the money alignment reads this, so heading cells of money columns keep the default
    // alignment.
    void SetHeadingRows(int rows) { headingRows_ = rows; }

    void SetMoneyColumns(const QList<int>& columns, const QFont& font)
    {
        money_ = columns;
        moneyFont_ = font;
        // Every cell is repainted, since alignment and font change for whole columns.
        if (rows_ > 0 && columns_ > 0)
            emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1),
                             {Qt::TextAlignmentRole, Qt::FontRole});
    }

    // Column count, money columns and heading rows survive a Clear.
    void Clear()
    {
        beginResetModel();
        rows_ = 0;
        texts_.clear();
        fonts_.clear();
        rules_.clear();
        source_ = nullptr;
        endResetModel();
    }

private:
    struct Rule {
        QRect block;   // x = columns, y = rows
        Qt::Alignment alignment;
    };

    // Row in the high 32 bits and column in the low 32; Row and Column unpack them.
    static quint64 Key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }
    static int Row(quint64 key) { return int(key >> 32); }
    static int Column(quint64 key) { return int(key & 0xffffffffu); }

    // Blocks keep only the cells that still exist.
    void ClipRules()
    {
        // Covers columns 0..columns_-1 and rows 0..rows_-1; a block wholly outside intersects to
        // empty and is removed.
        const QRect grid(0, 0, columns_, rows_);
        for (Rule& rule : rules_)
            rule.block = rule.block.intersected(grid);
        rules_.removeIf([](const Rule& rule) { return rule.block.isEmpty(); });
    }

    int rows_ = 0;
    int columns_ = 0;
    // Sparse: only cells the program wrote have an entry.
    QHash<quint64, QString> texts_;
    QHash<int, QFont> fonts_;
    QVector<Rule> rules_;
    QPointer<QAbstractItemModel> source_;
    // The grid row that shows the model's row 0.
    int sourceFirst_ = 0;
    // Matches Grid's default of one heading row until SetHeadingRows is called.
    int headingRows_ = 1;
    QList<int> money_;
    QFont moneyFont_;
};

namespace {

// Marks a change made by the program: the grid sends no signal until it ends.
class ProgramChange {
public:
    // The previous flag is restored on exit, so a nested change, such as MergeTitleRow calling
    // SetCellText, leaves it true until the outer change ends.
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

// What the grid and its heading strip share: the model, fixed sections, no headers, no editing.
void SetUpTable(QTableView* table, QAbstractItemModel* model)
{
    table->setModel(model);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSortingEnabled(false);
    table->setWordWrap(false);
    ApplyGridMetrics(table);
}

}  // namespace

// Both views share cells_, so a text written once shows in the grid and the heading strip.
Grid::Grid(QWidget* parent)
    : QTableView(parent), cells_(new GridModel(this)), headings_(new QTableView(this))
{
    SetUpTable(this, cells_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);

    // The heading strip: the same cells, never scrolled down, never focused, current or
    // selected; a click on it reaches nothing.
    SetUpTable(headings_, cells_);
    headings_->setObjectName("headingRows");
    headings_->setFrameShape(QFrame::NoFrame);
    headings_->setFocusPolicy(Qt::NoFocus);
    headings_->setSelectionMode(QAbstractItemView::NoSelection);
    headings_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    headings_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    headings_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Column widths and horizontal scrolling are copied to the strip so its columns stay over the
    // grid's.
    connect(horizontalHeader(), &QHeaderView::sectionResized, headings_,
            [this](int column, int, int width) { headings_->setColumnWidth(column, width); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, headings_->horizontalScrollBar(),
            &QScrollBar::setValue);
    // Any change in the row count re-hides the heading rows and re-measures the strip.
    connect(cells_, &QAbstractItemModel::rowsInserted, this, &Grid::ShowHeadingRows);
    connect(cells_, &QAbstractItemModel::rowsRemoved, this, &Grid::ShowHeadingRows);
    connect(cells_, &QAbstractItemModel::modelReset, this, &Grid::ShowHeadingRows);

    // No current cell is reported as -1, -1; moves made by the program send nothing.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!programChange_)
                    emit CursorChanged(current.isValid() ? current.row() : -1,
                                       current.isValid() ? current.column() : -1);
            });
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { emit DoubleClicked(index.row(), index.column()); });
}

// Rows from the new count up to the old one are shown again, e.g. going from 2 to 1 unhides row 1,
// before ShowHeadingRows hides the rows of the new count.
void Grid::SetHeadingRows(int rows)
{
    ProgramChange change(this, programChange_);
    for (int r = rows; r < headingRows_; ++r)
        setRowHidden(r, false);
    headingRows_ = qMax(rows, 0);
    cells_->SetHeadingRows(headingRows_);
    ShowHeadingRows();
}

int Grid::HeadingRows() const
{
    return headingRows_;
}

// A positive count makes updateGeometries size every row to fit that many rows in the view; 0
// turns it off.
void Grid::SetRowsBeforeScrollBar(int rows)
{
    rowsBeforeScrollBar_ = qMax(rows, 0);
    updateGeometries();
}

// E.g. top margin 40, viewport 200, heading strip 40 and rows of 20 px leave 200 px, which is 10
// lines.
int Grid::LinesInView() const
{
    const int rowHeight = verticalHeader()->defaultSectionSize();
    const int room = viewportMargins().top() + viewport()->height() - headingsHeight_;
    return rowHeight > 0 ? qMax(room, 0) / rowHeight : 0;
}

void Grid::SetMoneyColumns(const QList<int>& columns)
{
    ProgramChange change(this, programChange_);
    cells_->SetMoneyColumns(columns, MoneyFont(font()));
}

void Grid::ShowHeadingRows()
{
    // Only heading rows that exist are hidden; e.g. 2 heading rows in a 1-row grid give a strip
    // one row high.
    const int shown = qMin(headingRows_, RowCount());
    for (int r = 0; r < shown; ++r)
        if (!isRowHidden(r))
            setRowHidden(r, true);
    // Every row has the grid's row height.
    const int rowHeight = verticalHeader()->defaultSectionSize();
    headings_->verticalHeader()->setDefaultSectionSize(rowHeight);
    headingsHeight_ = shown * rowHeight;
    for (int r = 0; r < shown; ++r)
        headings_->setRowHeight(r, rowHeight);
    // A cursor left on a heading row moves off it.
    if (currentIndex().isValid() && currentIndex().row() < shown) {
        ProgramChange change(this, programChange_);
        setCurrentIndex(QModelIndex());
    }
    // With no heading rows the strip is hidden and the viewport margin drops to 0 in
    // updateGeometries.
    headings_->setVisible(headingsHeight_ > 0);
    updateGeometries();
}

void Grid::focusInEvent(QFocusEvent* event)
{
    // The focus alone places no cursor (the view would put it on the first line): the cursor
    // comes with a click or a key.
    ProgramChange change(this, programChange_);
    const bool hadCursor = currentIndex().isValid();
    QTableView::focusInEvent(event);
    if (!hadCursor)
        selectionModel()->clearCurrentIndex();
}

void Grid::updateGeometries()
{
    if (rowsBeforeScrollBar_ > 0) {
        // The full height divided by the count, e.g. 300 px over 15 rows gives 20 px. After a
        // change, ShowHeadingRows calls back in; that call finds the size equal and goes on to the
        // layout.
        const int fitted = (viewportMargins().top() + viewport()->height()) / rowsBeforeScrollBar_;
        if (fitted > 0 && fitted != verticalHeader()->defaultSectionSize()) {
            verticalHeader()->setDefaultSectionSize(fitted);
            ShowHeadingRows();   // lays the strip and the lines out again at the new height
            return;
        }
    }
    QTableView::updateGeometries();
    // The heading strip takes the top (the table set the margins for its own hidden headers),
    // with the pixels below the last whole line added to its last row, so that the lines
    // always show whole.
    const int rowHeight = verticalHeader()->defaultSectionSize();
    // E.g. strip 40, rows 20, full height 310: 270 px below, 270 % 20 = 10, so the strip is 50 px,
    // its last row 30 px, and the lines get 260 px, 13 whole rows.
    int height = headingsHeight_;
    if (height > 0 && rowHeight > 0) {
        const int below = viewportMargins().top() + viewport()->height() - height;
        height += qMax(below, 0) % rowHeight;
        headings_->setRowHeight(headingsHeight_ / rowHeight - 1, rowHeight + height - headingsHeight_);
    }
    // The viewport begins below the strip; the margin is set again only when it differs.
    if (viewportMargins().top() != height)
        setViewportMargins(0, height, 0, 0);
    const QRect lines = viewport()->geometry();
    // The strip fills the margin directly above the lines, at their width.
    headings_->setGeometry(lines.x(), lines.y() - height, lines.width(), height);
    headings_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
}

void Grid::SetRowCount(int rows)
{
    ProgramChange change(this, programChange_);
    cells_->SetRowCount(rows);
}

int Grid::RowCount() const
{
    return cells_->rowCount();
}

void Grid::SetColumnCount(int columns)
{
    ProgramChange change(this, programChange_);
    cells_->SetColumnCount(columns);
}

int Grid::ColumnCount() const
{
    return cells_->columnCount();
}

void Grid::SetCellText(int row, int column, const QString& text)
{
    // Cells outside the grid are ignored.
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        return;
    ProgramChange change(this, programChange_);
    cells_->SetText(row, column, text);
}

QString Grid::CellText(int row, int column) const
{
    return cells_->Text(row, column);
}

void Grid::ShowRows(QAbstractItemModel* rows, int firstRow)
{
    // A previous model's signals are cut first so they cannot change this model's rows.
    StopFollowing();
    ProgramChange change(this, programChange_);
    cells_->ShowRows(rows, firstRow);
}

void Grid::FollowRows(QAbstractItemModel* rows, int firstRow)
{
    // Inserted rows and resets recount the rows; removed rows shift the rows below; changed cells
    // are repainted at their grid rows.
    ShowRows(rows, firstRow);
    // The model's changes are the program's, however they come: they send no cursor signal.
    follows_ = {
        connect(rows, &QAbstractItemModel::rowsInserted, this, [this] {
            ProgramChange change(this, programChange_);
            cells_->FollowShownRows();
        }),
        connect(rows, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
            ProgramChange change(this, programChange_);
            cells_->RemoveShownRows(first, last);
        }),
        connect(rows, &QAbstractItemModel::modelReset, this, [this] {
            ProgramChange change(this, programChange_);
            cells_->FollowShownRows();
        }),
        connect(rows, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                    ProgramChange change(this, programChange_);
                    cells_->ShowChangedCells(topLeft, bottomRight);
                }),
    };
}

void Grid::StopFollowing()
{
    // follows_ holds only the connections FollowRows made.
    for (const QMetaObject::Connection& follow : follows_)
        disconnect(follow);
    follows_.clear();
}

void Grid::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= ColumnCount())
        return;
    ProgramChange change(this, programChange_);
    // A hidden column cannot be dragged open or reached with the keys.
    setColumnHidden(column, width <= 0);
    headings_->setColumnHidden(column, width <= 0);
    if (width > 0)
        setColumnWidth(column, width);
}

int Grid::ColumnWidth(int column) const
{
    if (column < 0 || column >= ColumnCount() || isColumnHidden(column))
        return 0;
    return columnWidth(column);
}

void Grid::SetBlockAlignment(int row1, int column1, int row2, int column2, Qt::Alignment alignment)
{
    // An alignment with no vertical flag is centred vertically.
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    // The corners are clamped to the grid; e.g. columns 0..20 on a 9-column grid give 0..8.
    // Crossed corners or an empty grid make an empty block, which sets nothing.
    const QRect block = QRect(QPoint(qMax(column1, 0), qMax(row1, 0)),
                              QPoint(qMin(column2, ColumnCount() - 1), qMin(row2, RowCount() - 1)));
    if (block.isEmpty())
        return;
    ProgramChange change(this, programChange_);
    cells_->SetAlignment(block, alignment);
}

Qt::Alignment Grid::CellAlignment(int row, int column) const
{
    return cells_->Alignment(row, column);
}

void Grid::SetRowFont(int row, int pointSize, bool bold)
{
    if (row < 0 || row >= RowCount())
        return;
    ProgramChange change(this, programChange_);
    // Starts from the grid's font, so only size and weight differ.
    QFont font = this->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    cells_->SetFont(row, font);
}

QFont Grid::CellFont(int row, int column) const
{
    return cells_->Font(row, column, font());
}

void Grid::MergeTitleRow(const QString& title, int span)
{
    ProgramChange change(this, programChange_);
    // A title needs row 0, so an empty grid gets one row.
    if (RowCount() == 0)
        cells_->SetRowCount(1);
    span = qMin(span, ColumnCount());
    // Spans belong to each view, not the model, so both views get them; a span of 1 or less merges
    // nothing.
    if (span > 1) {
        setSpan(0, 0, 1, span);
        headings_->setSpan(0, 0, 1, span);
    }
    SetCellText(0, 0, title);
}

void Grid::SetCursor(int row, int column)
{
    ProgramChange change(this, programChange_);
    // An index outside the grid is invalid and clears the cursor; no CursorChanged is sent.
    setCurrentIndex(cells_->index(row, column));
}

int Grid::CursorRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int Grid::CursorColumn() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void Grid::DeleteRow(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    ProgramChange change(this, programChange_);
    cells_->RemoveRow(row);
}

void Grid::Clear()
{
    StopFollowing();
    ProgramChange change(this, programChange_);
    // Spans are cleared in both views; Clear in the model keeps the column count.
    clearSpans();
    headings_->clearSpans();
    cells_->Clear();
}
