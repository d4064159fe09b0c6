#pragma once
// What the record windows share: the visit search of the record query and the business
// summary, the filling of list and bill grids, and the boxes of their search bars.
#include <QList>
#include <QString>
#include <functional>

#include "app/AppState.h"
#include "db/RecordListModel.h"
#include "db/VisitStore.h"

class Grid;
class RecordSet;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QWidget;

// The search bar of the visit search; both windows name these controls alike.
struct VisitSearchBar {
    QLineEdit* name;       // 编辑框姓名
    QComboBox* sex;        // 组合框性别
    QComboBox* doctor;     // 组合框2
    QDateEdit* firstDay;   // 日期框1
    QDateEdit* lastDay;    // 日期框2
    QCheckBox* arrears;    // 选择框1
    QCheckBox* labWork;    // 选择框2
};

// The visit search: every visit, or the visits that match the search bar.
VisitSearch VisitSearchOf(ListMode listMode, const VisitSearchBar& bar);

// The two buttons of a search: searchButton lists what matches the search controls,
// showAllButton lists everything; each sets the window's list mode and then runs query.
void ConnectListButtons(QPushButton* searchButton, QPushButton* showAllButton, ListMode& listMode,
                        const std::function<void()>& query);

// The first columns of a visit list: serials (newest row count first), visit day, name, sex,
// age and column5Field.
QList<ListColumn> VisitListColumns(const QString& column5Field);

// Copies count lines of the statement just run on recordSet into a bill from row 2 on: the
// first columns of each line, by their place in the table, into cells 0 to columns - 1.
void FillBillLines(RecordSet& recordSet, Grid* bill, int count, int columns);

// A date box showing today.
QDateEdit* MakeDateBox(QWidget* parent, const QString& objectName);
