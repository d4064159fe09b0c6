#pragma once
// What the record windows share: the buttons of their searches, the first columns of a visit
// list, the filling of bill grids, and the date boxes of their search bars.
#include <QList>
#include <QString>
#include <functional>

#include "app/AppState.h"
#include "db/models/RecordListModel.h"
#include "db/stores/VisitStore.h"

class Grid;
class QDateEdit;
class QPushButton;
class QWidget;

// The two buttons of a search: searchButton lists what matches the search controls,
// showAllButton lists everything; each sets the window's list mode and then runs query.
void ConnectListButtons(QPushButton* searchButton, QPushButton* showAllButton, ListMode& listMode,
                        const std::function<void()>& query);

// The first columns of a visit list: serials (newest row count first), visit day, name, sex,
// age and column5Field.
QList<ListColumn> VisitListColumns(const QString& column5Field);

// Copies the lines into a bill from row 2 on, the cells of each line into cells 0, 1, ...
void FillBillLines(const QList<StoredBillLine>& lines, Grid* bill);

// A date box showing today.
QDateEdit* MakeDateBox(QWidget* parent, const QString& objectName);
