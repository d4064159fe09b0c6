#include "records/RecordLists.h"

#include "db/engine/RecordSet.h"
#include "platform/Platform.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

#include <QDateEdit>
#include <QPushButton>

void ConnectListButtons(QPushButton* searchButton, QPushButton* showAllButton, ListMode& listMode,
                        const std::function<void()>& query)
{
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

void FillBillLines(RecordSet& recordSet, Grid* bill, int count, int columns)
{
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= columns; ++j)
            bill->SetCellText(i + 1, j - 1, recordSet.Read(j));
        recordSet.MoveNext();
    }
}

QDateEdit* MakeDateBox(QWidget* parent, const QString& objectName)
{
    QDateEdit* box = NamedControl<QDateEdit>(parent, objectName);
    box->setDisplayFormat("yyyy-MM-dd");
    box->setCalendarPopup(true);
    box->setDate(Now().date());
    return box;
}
