/*
 * Lists the common patient addresses in a Grid with add, modify and delete buttons.
 * LoadAddressList fills the rows from CatalogueStore through the window's connection. Add and
 * modify both go through OpenAddressEdit, which sets the shared App().AddressEditMode and runs
 * AddressEditWindow modally. After an add the whole list is reloaded. A change writes the returned
 * texts into the cursor row. A delete reloads once the store has removed the address.
 */
#include "administration/AddressManagementWindow.h"

#include <QPushButton>

#include "administration/AddressEditWindow.h"
#include "administration/CatalogueList.h"
#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/stores/CatalogueStore.h"
#include "platform/Platform.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

AddressManagementWindow::AddressManagementWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName("AddressManagementWindow");
    setWindowTitle("患者住址管理");
    SetOuterSize(this, 380, 250);

    // The list is 172 pixels high, so the buttons sit at y 179.
    std::tie(高级表格1, 按钮1, 按钮2, 按钮3) = BuildButtonList(this, 172);
    connect(按钮1, &QPushButton::clicked, this, &AddressManagementWindow::AddAddress);
    connect(按钮2, &QPushButton::clicked, this, &AddressManagementWindow::ModifyAddress);
    connect(按钮3, &QPushButton::clicked, this, &AddressManagementWindow::DeleteAddress);

    // The key column has width 0. It is never seen but is read by modify and delete.
    WriteListHeadings(高级表格1, {{"序号", 50}, {"住址名称", 200}, {"拼音简码", 102}, {"住址代码", 0}}, 3);
    LoadAddressList();
}

void AddressManagementWindow::LoadAddressList()
{
    // The constructor does not open the connection, so the first load opens it. Later loads reuse
    // it.
    if (!数据库连接1.IsOpen())
        OpenWindowDatabase(this, 数据库连接1);
    // Each address fills columns 1 to 3 with name, initials and key, the cells that CellText reads
    // back below. n is the number of rows filled.
    const int n = FillList(高级表格1, ListTexts(CatalogueStore(数据库连接1).Addresses(), [](const NamedEntry& address) {
        return QStringList{address.name, address.initials, QString::number(address.key)};
    }));
    // With 7 or more addresses column 1 is 200 wide, with 6 or fewer it is 216.
    高级表格1->SetColumnWidth(1, n > 6 ? 200 : 216);
    高级表格1->SetBlockAlignment(1, 0, n, 0, Qt::AlignCenter);
}

void AddressManagementWindow::AddAddress()
{
    OpenAddressEdit(EditMode::Add);
}

void AddressManagementWindow::OpenAddressEdit(EditMode mode)
{
    App().AddressEditMode = mode;
    // In Add mode the cursor row's texts are still passed, but AddressEditWindow uses them only in
    // Modify mode.
    const int row = 高级表格1->CursorRow();
    AddressEditWindow dialog(this, 高级表格1->CellText(row, 1), 高级表格1->CellText(row, 3));
    connect(&dialog, &AddressEditWindow::AddressAdded, this, &AddressManagementWindow::LoadAddressList);
    connect(&dialog, &AddressEditWindow::AddressChanged, this,
            [this](const QString& name, const QString& initials, const QString& key) {
                // The row is read again when the signal arrives. The modal dialog keeps the list
                // from being clicked meanwhile.
                const int row = 高级表格1->CursorRow();
                高级表格1->SetCellText(row, 1, name);
                高级表格1->SetCellText(row, 2, initials);
                高级表格1->SetCellText(row, 3, key);
            });
    // The dialog lives on the stack, and its connections go with it when exec returns.
    dialog.exec();
}

void AddressManagementWindow::ModifyAddress()
{
    // A cursor row below 1 counts as no address chosen.
    if (高级表格1->CursorRow() <= 0) {
        ShowMessage("请先点击选择您要修改的住址名称", MbOk, "温馨提示！");
        return;
    }
    OpenAddressEdit(EditMode::Modify);
}

void AddressManagementWindow::DeleteAddress()
{
    const int row = 高级表格1->CursorRow();
    qint64 key = 0;
    // Unlike modify, no selection or a key that does not parse returns without a message.
    if (row <= 0 || !ParseKey(高级表格1->CellText(row, 3), &key))
        return;
    if (ShowMessage("您确定要删除" + 高级表格1->CellText(row, 1) + "吗？", MbExclamationYesNo, "提示")
        != AnswerYes)
        return;
    // On failure the list is not reloaded, so the row stays shown.
    if (!CatalogueStore(数据库连接1).DeleteAddress(key)) {
        ShowDatabaseWriteFailure();
        return;
    }
    LoadAddressList();
}
