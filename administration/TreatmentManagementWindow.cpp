/*
 * Gives the shared catalogue window the treatment names, their 修改时间 and their keys. Its two
 * buttons add the typed name or delete the row whose key the hidden key box holds. Each successful
 * change reloads the list through LoadList.
 */
#include "administration/TreatmentManagementWindow.h"

#include <QLineEdit>
#include <QPushButton>

#include "app/ListFill.h"
#include "db/stores/CatalogueStore.h"
#include "platform/Platform.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

TreatmentManagementWindow::TreatmentManagementWindow(QWidget* parent)
    : NameCatalogueWindow(parent, {"TreatmentManagementWindow", "常用治疗措施管理", "编辑框项目名称",
                                   {{"序号", 40}, {"治疗措施名称", 200}, {"修改时间", 128}, {"ID", 0}},
                                   [](CatalogueStore& store) {
                                       // Column 1 is the name, column 2 the time and column 3 the
                                       // key, matching the headings and the key column 3 that the
                                       // base class reads.
                                       return ListTexts(store.Treatments(), [](const Treatment& treatment) {
                                           return QStringList{treatment.name, treatment.added,
                                                              QString::number(treatment.key)};
                                       });
                                   },
                                   6, 184, true}),
      编辑框项目名称(nameBox_)
{
    编辑框ID->hide();
    connect(按钮1, &QPushButton::clicked, this, &TreatmentManagementWindow::AddTreatment);
    connect(按钮2, &QPushButton::clicked, this, &TreatmentManagementWindow::DeleteTreatment);
    LoadList();
}

void TreatmentManagementWindow::AddTreatment()
{
    const QString name = 编辑框项目名称->text();
    if (name.isEmpty()) {
        ShowMessage("请先填写您要添加的治疗措施名称", MbExclamation, "提示");
        return;
    }
    // A failed write is told; the name stays in the box for another try.
    if (!CatalogueStore(数据库连接1).AddTreatment(name)) {
        ShowDatabaseWriteFailure();
        return;
    }
    编辑框项目名称->clear();
    LoadList();
}

void TreatmentManagementWindow::DeleteTreatment()
{
    // An empty key box means that no row was chosen, or that the last delete cleared it.
    if (编辑框ID->text().isEmpty()) {
        ShowMessage("请先选择您要删除的治疗措施名称。", MbExclamation, "提示");
        return;
    }
    qint64 key = 0;
    // A key that does not parse returns without a message.
    if (!ParseKey(编辑框ID->text(), &key))
        return;
    if (CatalogueStore(数据库连接1).DeleteTreatment(key)) {
        ShowMessage("操作成功，项目已删除！", MbExclamation, "提示");
        LoadList();
    } else {
        ShowDatabaseWriteFailure();
    }
    // The key box names the treatment now under the cursor, or nothing when no data row is.
    编辑框ID->clear();
    TakeKeyOfRow(高级表格1, 高级表格1->CursorRow(), 3, 编辑框ID);
}
