#pragma once
// The look's metrics, kept in one place: the interface font, the grids' font, row height and
// cell padding, and the scroll-bar extent. The window layouts were drawn for these numbers: a
// list shows the rows its width rule counts on before its vertical scroll bar appears, the
// column a rule narrows by 16 pixels makes room for the bar, and a 50-pixel money column
// holds 99999.99 whole in the money font.
class QAbstractItemView;
class QFont;

// Interface font: Noto Sans CJK SC first, so Chinese never falls back to Japanese glyphs; on
// Windows, which lacks it, Microsoft YaHei, then SimSun.
constexpr int InterfaceFontPointSize = 9;
// Grid cells in the interface font's size (9 pt is 12 px on a 96-dpi screen).
constexpr int GridFontPixelSize = 12;
// Amounts in the same face, narrowed to this percentage of its width, so that the 50-pixel
// money columns hold 99999.99.
constexpr int MoneyFontStretch = 82;

// Row height of every grid; the patient-history box of the reception window uses the
// compact height to show its ten rows.
constexpr int GridRowHeight = 23;
constexpr int CompactGridRowHeight = 16;
// Horizontal space between a cell's border and its text, on each side.
constexpr int GridCellPadding = 3;
constexpr int ScrollBarExtent = 14;

// The interface font at the given point size.
QFont InterfaceFont(int pointSize = InterfaceFontPointSize);

// The font of a grid's amounts: the grid's font with narrower figures.
QFont MoneyFont(const QFont& gridFont);

// Fusion with the metrics above, the skin's style sheet and the interface font, for the
// whole application.
void ApplyInterfaceLook();

// Gives a grid its font, row height and column limits.
void ApplyGridMetrics(QAbstractItemView* view);
// Rows of the compact height for a grid whose box holds more rows than the usual height allows.
void UseCompactRows(QAbstractItemView* view);
