#include "administration/DiagnosisManagementWindow.h"

#include <QLineEdit>
#include <QPushButton>

#include "app/ListFill.h"
#include "db/stores/CatalogueStore.h"
#include "platform/Platform.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

DiagnosisManagementWindow::DiagnosisManagementWindow(QWidget* parent)
    : NameCatalogueWindow(parent, {"DiagnosisManagementWindow", "常用诊断名称管理", "编辑框诊断名称",
                                   {{"序号", 40}, {"名称", 228}, {"拼音简码", 100}, {"代码", 0}},
                                   [](CatalogueStore& store) {
                                       return ListTexts(store.Diagnoses(), [](const NamedEntry& diagnosis) {
                                           return QStringList{diagnosis.name, diagnosis.initials,
                                                              QString::number(diagnosis.key)};
                                       });
                                   },
                                   5, 212, false}),
      编辑框诊断名称(nameBox_)
{
    // The key box is shown here: the name box gives it room.
    编辑框ID->setEnabled(false);
    编辑框诊断名称->resize(116, 24);
    编辑框ID->setGeometry(192, 180, 40, 24);
    高级表格1->SetRowsBeforeScrollBar(6);
    connect(按钮1, &QPushButton::clicked, this, &DiagnosisManagementWindow::AddDiagnosis);
    connect(按钮2, &QPushButton::clicked, this, &DiagnosisManagementWindow::DeleteDiagnosis);
    LoadList();
}

void DiagnosisManagementWindow::AddDiagnosis()
{
    const QString name = 编辑框诊断名称->text();
    if (name.isEmpty()) {
        ShowMessage("请先填写您要添加的诊断名称！", MbExclamation, "操作提示！");
        return;
    }
    // Exact comparison: a name differing only in case or blanks is another diagnosis.
    switch (CatalogueStore(数据库连接1).AddDiagnosis(name, PinyinInitials(name).toUpper())) {
    case CheckedWrite::Written:
        break;
    case CheckedWrite::Refused:
        ShowMessage("诊断名称已存在请勿重复添加！", MbExclamation, "提示");
        return;
    case CheckedWrite::ReadFailed:
        return;   // the failed read is told as it happens
    case CheckedWrite::WriteFailed:
        // A failed write is told; the name stays in the box for another try.
        ShowDatabaseWriteFailure();
        return;
    }
    ShowMessage("添加成功", MbExclamation, "提示");
    LoadList();
    编辑框诊断名称->clear();
}

void DiagnosisManagementWindow::DeleteDiagnosis()
{
    qint64 key = 0;
    if (!ParseKey(编辑框ID->text(), &key))
        return;
    if (!CatalogueStore(数据库连接1).DeleteDiagnosis(key)) {
        ShowDatabaseWriteFailure();
        return;
    }
    ShowMessage("数据删除成功！", MbExclamation, "提示");
    LoadList();
}
