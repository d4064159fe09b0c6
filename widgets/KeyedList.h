#pragma once
// What every list with a heading row shares: the headings, and for a list with a hidden key
// box the key of the row under the cursor.
#include <QList>
#include <QString>

class Grid;
class QLineEdit;

struct ListHeading {
    QString text;
    int width;   // 0 hides the column
};

// The headings of a list or a bill in headingRow (row 0 of a list, row 1 of a bill under its
// title) with their column widths: the grid gets one column per heading, and the rows up to
// headingRow become its heading rows. The heading cells of columns 0 to lastCentredColumn are
// centred.
void WriteListHeadings(Grid* grid, const QList<ListHeading>& headings, int lastCentredColumn,
                       int headingRow = 0);

// The cursor handler of a list with a key box: when the user puts the cursor on a data row, the
// key box gets the key in that row's keyColumn; on the heading row nothing changes.
void KeepKeyOfCursorRow(Grid* list, int keyColumn, QLineEdit* keyBox);
// The same for a row the program names: a data row's key goes into the key box.
void TakeKeyOfRow(Grid* list, int row, int keyColumn, QLineEdit* keyBox);
