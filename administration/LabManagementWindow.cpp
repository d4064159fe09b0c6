/*
 * Lists the outside labs from the catalogue store and routes the three buttons to adding,
 * modifying and deleting them. Adding and modifying both go through LabEditWindow, which gets its
 * mode from App().LabEditMode and the name and key of the cursor row. Its signals either reload
 * the whole list or rename the cursor row in place. Deleting asks first, writes through the store
 * and then reloads.
 */
#include "administration/LabManagementWindow.h"

#include <QPushButton>

#include "administration/CatalogueList.h"
#include "administration/LabEditWindow.h"
#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/stores/CatalogueStore.h"
#include "platform/Platform.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

LabManagementWindow::LabManagementWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName("LabManagementWindow");
    setWindowTitle("外加工厂家管理");
    SetOuterSize(this, 380, 190);

    // The grid and the three buttons come back as one tuple, and they must exist before the
    // connects below.
    std::tie(高级表格1, 按钮1, 按钮2, 按钮3) = BuildButtonList(this, 117);
    connect(按钮1, &QPushButton::clicked, this, &LabManagementWindow::AddLab);
    connect(按钮2, &QPushButton::clicked, this, &LabManagementWindow::ModifyLab);
    connect(按钮3, &QPushButton::clicked, this, &LabManagementWindow::DeleteLab);

    InitLabManagementWindow();
}

void LabManagementWindow::InitLabManagementWindow()
{
    // The key column 2 has width 0, so the key is kept but not seen; OpenLabEdit and DeleteLab
    // read it from there.
    WriteListHeadings(高级表格1, {{"序号", 55}, {"厂家全称", 300}, {"单位代码", 0}}, 1);
    // InitLabManagementWindow runs again after each add and delete, so the connection is opened
    // only the first time.
    if (!数据库连接1.IsOpen())
        OpenWindowDatabase(this, 数据库连接1);

    const int n = FillList(高级表格1, ListTexts(CatalogueStore(数据库连接1).Labs(), [](const DentalLab& lab) {
        return QStringList{lab.name, QString::number(lab.key)};
    }));
    // Five or more labs narrow column 1 from 316 to 300; four or fewer keep 316.
    高级表格1->SetColumnWidth(1, n <= 4 ? 316 : 300);
    高级表格1->SetBlockAlignment(1, 0, n, 0, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 1, n, 1, Qt::AlignLeft);
}

void LabManagementWindow::AddLab()
{
    OpenLabEdit(EditMode::Add);
}

void LabManagementWindow::OpenLabEdit(EditMode mode)
{
    // The mode reaches the dialog only through App(), so it is set before the dialog is built.
    App().LabEditMode = mode;
    const int row = 高级表格1->CursorRow();
    LabEditWindow dialog(this, 高级表格1->CellText(row, 1), 高级表格1->CellText(row, 2));
    connect(&dialog, &LabEditWindow::LabAdded, this, &LabManagementWindow::InitLabManagementWindow);
    connect(&dialog, &LabEditWindow::LabRenamed, this,
            [this](const QString& name) { 高级表格1->SetCellText(高级表格1->CursorRow(), 1, name); });
    // exec() blocks and the dialog lives on the stack, so both connections end with it when this
    // returns.
    dialog.exec();
}

void LabManagementWindow::ModifyLab()
{
    // Row 0 is the heading row, so a cursor there means that no lab is chosen.
    if (高级表格1->CursorRow() <= 0) {
        ShowMessage("请点击选择您要修改的厂家名称，再点修改", MbOk, "温馨提示");
        return;
    }
    OpenLabEdit(EditMode::Modify);
}

void LabManagementWindow::DeleteLab()
{
    const int row = 高级表格1->CursorRow();
    qint64 key = 0;
    // No message is shown when no data row is chosen or when its key cell does not parse.
    if (row <= 0 || !ParseKey(高级表格1->CellText(row, 2), &key))
        return;
    if (ShowMessage("您确定要删除" + 高级表格1->CellText(row, 1) + "吗？", MbQuestionYesNo) != AnswerYes)
        return;
    if (!CatalogueStore(数据库连接1).DeleteLab(key)) {
        ShowDatabaseWriteFailure();
        return;
    }
    InitLabManagementWindow();
}
