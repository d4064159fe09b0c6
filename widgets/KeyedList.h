#pragma once
// What every list with a heading row and a hidden key box shares: the headings, and the key
// of the row under the cursor.
#include <QList>
#include <QString>

class Grid;
class QLineEdit;

struct ListHeading {
    QString text;
    int width;   // 0 hides the column
};

// Row 0 of a list: the headings with their column widths; the heading cells of columns
// 0 to lastCentredColumn are centred.
void WriteListHeadings(Grid* grid, const QList<ListHeading>& headings, int lastCentredColumn);

// The cursor handler of a list with a key box: when the user puts the cursor on a data row, the
// key box gets the key in that row's keyColumn; on the heading row nothing changes.
void KeepKeyOfCursorRow(Grid* list, int keyColumn, QLineEdit* keyBox);
// The same for a row the program names: a data row's key goes into the key box.
void TakeKeyOfRow(Grid* list, int row, int keyColumn, QLineEdit* keyBox);
