#include "administration/LabItemManagementWindow.h"

#include <QLineEdit>

#include "administration/CatalogueList.h"
#include "administration/LabItemEditWindow.h"
#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/stores/CatalogueStore.h"
#include "platform/Platform.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

LabItemManagementWindow::LabItemManagementWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName("LabItemManagementWindow");
    setWindowTitle("外加工项目管理");
    SetOuterSize(this, 800, 600);

    std::tie(高级表格1, 透明标签1, 超级按钮1, 超级按钮2, 超级按钮3, 编辑框1) = BuildItemList(this);
    KeepKeyOfCursorRow(高级表格1, 6, 编辑框1);
    connect(超级按钮1, &PictureButton::clicked, this, &LabItemManagementWindow::AddLabItem);
    connect(超级按钮2, &PictureButton::clicked, this, &LabItemManagementWindow::ModifyLabItem);
    connect(超级按钮3, &PictureButton::clicked, this, &LabItemManagementWindow::DeleteLabItem);

    InitLabItemManagementWindow();
}

void LabItemManagementWindow::InitLabItemManagementWindow()
{
    WriteListHeadings(高级表格1, {{"序号", 50}, {"项目名称", 242}, {"加工厂家", 171}, {"计价单位", 60},
                                  {"收费标准", 65}, {"成本价", 65}, {"项目编号", 0}, {"拼音简码", 120}},
                      7);
    if (!数据库连接1.IsOpen())
        OpenWindowDatabase(this, 数据库连接1);

    const int n = FillList(高级表格1, ListTexts(CatalogueStore(数据库连接1).LabItems(), [](const LabItem& item) {
        return QStringList{item.name, item.lab, item.unit, item.price,
                           item.cost, QString::number(item.key), item.initials};
    }), {4, 5});
    高级表格1->SetColumnWidth(1, n <= 20 ? 258 : 242);
    高级表格1->SetBlockAlignment(1, 0, n, 0, Qt::AlignCenter);
    高级表格1->SetBlockAlignment(1, 3, n, 5, Qt::AlignCenter);
    透明标签1->setText("现有外加工项目" + QString::number(n) + "条。");
    // The rebuild may have moved the cursor without telling; the key box follows it.
    TakeKeyOfRow(高级表格1, 高级表格1->CursorRow(), 6, 编辑框1);
}

void LabItemManagementWindow::AddLabItem()
{
    OpenLabItemEdit(EditMode::Add);
}

void LabItemManagementWindow::OpenLabItemEdit(EditMode mode)
{
    App().LabItemEditMode = mode;
    LabItemEditWindow dialog(this, 编辑框1->text());
    connect(&dialog, &LabItemEditWindow::LabItemAdded, this, &LabItemManagementWindow::InitLabItemManagementWindow);
    connect(&dialog, &LabItemEditWindow::LabItemChanged, this, [this](const LabItem& item) {
        // The changed row shows the texts as they were typed.
        InitLabItemManagementWindow();
        const int row = 高级表格1->CursorRow();
        高级表格1->SetCellText(row, 1, item.name);
        高级表格1->SetCellText(row, 4, item.price);
        高级表格1->SetCellText(row, 3, item.unit);
        高级表格1->SetCellText(row, 5, item.cost);
        高级表格1->SetCellText(row, 2, item.lab);
        高级表格1->SetCellText(row, 7, item.initials);
    });
    dialog.exec();
}

void LabItemManagementWindow::ModifyLabItem()
{
    if (高级表格1->CursorRow() <= 0) {
        ShowMessage("请先选择您要修改的外加工项目", MbExclamation, "提示");
        return;
    }
    OpenLabItemEdit(EditMode::Modify);
}

void LabItemManagementWindow::DeleteLabItem()
{
    if (编辑框1->text().isEmpty()) {
        ShowMessage("请先选择您要删除的外加工项目", MbExclamation, "提示");
        return;
    }
    qint64 key = 0;
    if (!ParseKey(编辑框1->text(), &key))
        return;
    // The question names the item that the delete removes: the one of the key box, which is the
    // item under the cursor, and still the item chosen last while the cursor is on the headings.
    int row = 1;
    while (row < 高级表格1->RowCount() && 高级表格1->CellText(row, 6) != 编辑框1->text())
        ++row;
    if (row >= 高级表格1->RowCount())
        return;
    const QString name = 高级表格1->CellText(row, 1);
    if (ShowMessage("您确定要删除" + name + "这个项目吗？", MbQuestionYesNo, "提示") != AnswerYes)
        return;
    if (!CatalogueStore(数据库连接1).DeleteLabItem(key)) {
        ShowDatabaseWriteFailure();
        return;
    }
    ShowMessage("项目删除成功！", MbExclamation, "提示");
    // The rebuild puts the key of the item now under the cursor into the key box, or leaves
    // it empty when no item is left under the cursor.
    编辑框1->clear();
    InitLabItemManagementWindow();
}
