/*
 * A dialog that adds a lab or renames one, depending on App().LabEditMode, which the caller sets
 * beforehand. In Modify mode the name box takes the given name and the hidden box takes the key.
 * SaveLab adds or renames through CatalogueStore, emits LabAdded or LabRenamed and closes. A
 * failed write keeps the dialog open.
 */
#include "administration/LabEditWindow.h"

#include <QLineEdit>
#include <QPushButton>

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/stores/CatalogueStore.h"
#include "platform/Platform.h"
#include "text/TextRoutines.h"
#include "widgets/Widgets.h"

LabEditWindow::LabEditWindow(QWidget* parent, const QString& name, const QString& key) : QDialog(parent)
{
    setObjectName("LabEditWindow");
    SetOuterSize(this, 380, 94);

    透明标签1 = PlaceLabel(this, "透明标签1", "外加工厂家全称：", 8, 16, 108, 24);
    编辑框1 = NamedControl<QLineEdit>(this, "编辑框1");
    编辑框1->setGeometry(116, 16, 172, 24);
    编辑框2 = NamedControl<QLineEdit>(this, "编辑框2");
    编辑框2->setEnabled(false);
    编辑框2->hide();
    按钮1 = MakeButton(this, "按钮1", "保 存");
    按钮1->setGeometry(296, 15, 60, 26);
    connect(按钮1, &QPushButton::clicked, this, &LabEditWindow::SaveLab);

    OpenWindowDatabase(this, 数据库连接1);
    // In Add mode, the name and key arguments go unused.
    if (App().LabEditMode == EditMode::Modify) {
        SetBoxText(编辑框1, name);
        SetBoxText(编辑框2, key);
        setWindowTitle("修改外加工厂家");
    } else if (App().LabEditMode == EditMode::Add) {
        编辑框1->clear();
        setWindowTitle("添加外加工厂家");
    }
}

void LabEditWindow::SaveLab()
{
    const QString name = 编辑框1->text();
    if (App().LabEditMode == EditMode::Add) {
        // A failed write is told; the dialog stays open with the typed name.
        if (!CatalogueStore(数据库连接1).AddLab(name)) {
            ShowDatabaseWriteFailure();
            return;
        }
        emit LabAdded();
        accept();
    } else if (App().LabEditMode == EditMode::Modify) {
        qint64 key = 0;
        // A key that does not parse ends the save with no message, and the dialog stays open.
        if (!ParseKey(编辑框2->text(), &key))
            return;
        // A lab deleted elsewhere meanwhile is not written either.
        if (!CatalogueStore(数据库连接1).RenameLab(key, name)) {
            ShowDatabaseWriteFailure();
            return;
        }
        // The signal carries the name as typed, so the list can show it without reading it back.
        emit LabRenamed(name);
        accept();
    }
}
