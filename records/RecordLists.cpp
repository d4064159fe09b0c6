/*
 * Helpers the record windows share. They wire a search bar's two list buttons to a list mode and a
 * query, build the leading columns of a visit list, copy stored bill lines into a bill grid and
 * make a search box dated today.
 */
#include "records/RecordLists.h"

#include "platform/Platform.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

#include <QDateEdit>
#include <QPushButton>

void ConnectListButtons(QPushButton* searchButton, QPushButton* showAllButton, ListMode& listMode,
                        const std::function<void()>& query)
{
    // Both lambdas hold listMode by reference, so the caller's mode must outlive the buttons; the
    // mode is set before query runs so that the query sees it.
    QObject::connect(searchButton, &QPushButton::clicked, searchButton, [&listMode, query] {
        listMode = ListMode::Filtered;
        query();
    });
    QObject::connect(showAllButton, &QPushButton::clicked, showAllButton, [&listMode, query] {
        listMode = ListMode::All;
        query();
    });
}

QList<ListColumn> VisitListColumns(const QString& column5Field)
{
    return {{QString(), CellForm::SerialDown}, {"就诊时间", CellForm::Day}, {"姓名"}, {"性别"}, {"年龄"},
            {column5Field}};
}

void FillBillLines(const QList<StoredBillLine>& lines, Grid* bill)
{
    for (int i = 0; i < lines.size(); ++i)
        for (int j = 0; j < lines[i].size(); ++j)
            bill->SetCellText(i + 2, j, lines[i][j]);
}

QDateEdit* MakeDateBox(QWidget* parent, const QString& objectName)
{
    QDateEdit* box = NamedControl<QDateEdit>(parent, objectName);
    box->setDisplayFormat("yyyy-MM-dd");
    box->setCalendarPopup(true);
    box->setDate(Now().date());
    return box;
}
