#include "administration/CatalogueList.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "db/RecordSet.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"

void WriteListHeadings(Grid* grid, const QList<ListHeading>& headings, int lastCentredColumn)
{
    grid->SetColumnCount(headings.size());
    if (grid->RowCount() < 1)
        grid->SetRowCount(1);
    for (int c = 0; c < headings.size(); ++c) {
        grid->SetCellText(0, c, headings[c].text);
        grid->SetColumnWidth(c, headings[c].width);
    }
    grid->SetBlockAlignment(0, 0, 0, lastCentredColumn, Qt::AlignCenter);
}

int FillList(Grid* grid, RecordSet& records, const QStringList& fields,
             const QList<int>& moneyColumns)
{
    const int n = records.RecordCount();
    grid->SetRowCount(n + 1);
    for (int i = 1; i <= n; ++i) {
        grid->SetCellText(i, 0, QString::number(i));
        for (int f = 0; f < fields.size(); ++f) {
            const int column = f + 1;
            const QString value = records.Read(fields[f]);
            grid->SetCellText(i, column,
                              moneyColumns.contains(column) ? Money2(ToNumber(value)) : value);
        }
        records.MoveNext();
    }
    return n;
}

void FollowInitials(QLineEdit* nameBox, QLineEdit* initialsBox)
{
    QObject::connect(nameBox, &QLineEdit::textChanged, initialsBox, [initialsBox](const QString& name) {
        initialsBox->setText(PinyinInitials(name).toUpper());
    });
}

void PlaceNameEntryRow(Grid* list, QLabel* label, QLineEdit* nameBox, QPushButton* add,
                       QPushButton* remove)
{
    list->setGeometry(0, 0, 364, 172);
    label->setText("项目名称：");
    label->setGeometry(6, 180, 66, 24);
    nameBox->setGeometry(72, 180, 160, 24);
    add->setGeometry(240, 179, 56, 26);
    remove->setGeometry(302, 179, 56, 26);
}
