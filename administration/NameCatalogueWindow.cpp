/*
 * Builds the shared grid, name box and two buttons from a Catalogue description, and keeps the
 * hidden key box in step with the cursor row. The constructor opens the connection. LoadList fills
 * the grid through the catalogue's rows function, and subclasses call it after connecting their
 * buttons.
 */
#include "administration/NameCatalogueWindow.h"

#include <QLineEdit>

#include "administration/CatalogueList.h"
#include "app/DatabaseTrouble.h"
#include "db/stores/CatalogueStore.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

NameCatalogueWindow::NameCatalogueWindow(QWidget* parent, const Catalogue& catalogue)
    : QDialog(parent), catalogue_(catalogue)
{
    setObjectName(catalogue.objectName);
    setWindowTitle(catalogue.caption);
    SetOuterSize(this, 380, 250);

    std::tie(高级表格1, 透明标签1, nameBox_, 按钮1, 按钮2) = BuildNameEntryList(this, catalogue.nameBoxName);
    编辑框ID = NamedControl<QLineEdit>(this, "编辑框ID");
    KeepKeyOfCursorRow(高级表格1, 3, 编辑框ID);
    WriteListHeadings(高级表格1, catalogue.headings, 3);
    OpenWindowDatabase(this, 数据库连接1);
}

void NameCatalogueWindow::LoadList()
{
    CatalogueStore store(数据库连接1);
    const int n = FillList(高级表格1, catalogue_.rows(store));
    if (catalogue_.centreSerials)
        高级表格1->SetBlockAlignment(1, 0, n, 0, Qt::AlignCenter);
    // Example with fullRows 6: seven rows give column 1 narrowWidth, while six keep the heading's
    // width.
    高级表格1->SetColumnWidth(1, n > catalogue_.fullRows ? catalogue_.narrowWidth : catalogue_.headings[1].width);
}
