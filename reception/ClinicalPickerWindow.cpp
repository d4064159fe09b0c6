/*
 * Builds a picker dialog from a Catalogue description and fills its grid with the catalogue's
 * rows. On a double click it hands the name in column 1 to the caller registered through
 * HandPicksTo, and the dialog closes only once that hand-over succeeds.
 */
#include "reception/ClinicalPickerWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "app/ListFill.h"
#include "db/stores/CatalogueStore.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

ClinicalPickerWindow::ClinicalPickerWindow(QWidget* parent, const Catalogue& catalogue)
    : QDialog(parent), tag_(catalogue.tag)
{
    setObjectName(catalogue.objectName);
    SetOuterSize(this, 406, 239);
    setWindowTitle(catalogue.caption);
    高级表格1 = AddPickerGrid(this, 400, 204, catalogue.headings, catalogue.widths);
    OpenWindowDatabase(this, 数据库连接1);
    CatalogueStore store(数据库连接1);
    const int count = FillList(高级表格1, catalogue.rows(store));
    高级表格1->SetColumnWidth(1, count < 8 ? catalogue.fewRowsWidth : catalogue.widths[1]);
    高级表格1->SetBlockAlignment(0, 0, count, 0, Qt::AlignCenter);
    OnPick(高级表格1, false, [this](int row) { Pick(row); });
}

void ClinicalPickerWindow::HandPicksTo(QWidget* caller, std::function<void(const QString&)> take)
{
    receiver_.Set(caller, std::move(take));
}

void ClinicalPickerWindow::Pick(int row)
{
    // The caller is read from the app state through tag_ at the moment of the pick. accept runs
    // only when Hand reports that the name was taken.
    if (receiver_.Hand(App().*tag_, 高级表格1->CellText(row, 1)))
        accept();
}
