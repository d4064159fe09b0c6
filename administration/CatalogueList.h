#pragma once
// What the catalogue windows (labs, lab items, fee items, treatments, diagnoses, addresses)
// share: the heading row and the rows of their lists, and the initials box that follows a name.
#include <QList>
#include <QString>
#include <QStringList>

class Grid;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordSet;

struct ListHeading {
    QString text;
    int width;   // 0 hides the column
};

// Row 0 of a list: the headings with their column widths; the heading cells of columns
// 0 to lastCentredColumn are centred.
void WriteListHeadings(Grid* grid, const QList<ListHeading>& headings, int lastCentredColumn);

// Fills rows 1 to N of a list from the rows of the record set's last SELECT: column 0 gets the
// serial number, columns 1, 2, ... the named fields; the columns in moneyColumns show the
// field as "%.2f" (an empty or non-numeric price as 0.00). Sets the row count to N + 1 and
// returns N.
int FillList(Grid* grid, RecordSet& records, const QStringList& fields,
             const QList<int>& moneyColumns = {});

// Every write to nameBox, the program's own included, puts the upper-case pinyin initials of
// the name into initialsBox (overwriting what was typed there).
void FollowInitials(QLineEdit* nameBox, QLineEdit* initialsBox);

// The layout of the treatment and diagnosis windows (outer size 380 x 250): the list over a
// row of the label "项目名称：", the name box and the add and delete buttons.
void PlaceNameEntryRow(Grid* list, QLabel* label, QLineEdit* nameBox, QPushButton* add,
                       QPushButton* remove);
