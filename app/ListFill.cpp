#include "app/ListFill.h"

#include "db/Connection.h"
#include "db/RecordSet.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"

#include <QComboBox>

int FillList(Grid* grid, RecordSet& records, const QStringList& fields,
             const QList<int>& moneyColumns)
{
    // The rows found and their cells come from one read of the file.
    ReadTransaction read(records.Database());
    grid->SetMoneyColumns(moneyColumns);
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

void FillCombo(QComboBox* box, RecordSet& records, const QString& field)
{
    ReadTransaction read(records.Database());
    const int count = records.RecordCount();
    for (int i = 1; i <= count; ++i) {
        box->addItem(records.Read(field), i);
        records.MoveNext();
    }
    records.Close();
    box->setCurrentIndex(-1);
    if (box->isEditable())
        box->clearEditText();
}
