/*
 * Adds a common patient address or changes one, as App().AddressEditMode says. The name box drives
 * the initials box through FollowInitials. In Modify mode the hidden 编辑框3 carries the address's
 * key from the constructor to SaveAddress. Saving writes through CatalogueStore on the window's
 * own connection. Only a successful write emits AddressAdded or AddressChanged and calls accept.
 */
#include "administration/AddressEditWindow.h"

#include <QLineEdit>
#include <QPushButton>

#include "administration/CatalogueList.h"
#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/stores/CatalogueStore.h"
#include "platform/Platform.h"
#include "text/TextRoutines.h"
#include "widgets/Widgets.h"

AddressEditWindow::AddressEditWindow(QWidget* parent, const QString& name, const QString& key) : QDialog(parent)
{
    setObjectName("AddressEditWindow");
    setWindowTitle("患者住址");
    SetOuterSize(this, 380, 158);

    透明标签1 = PlaceLabel(this, "透明标签1", "住址名称：", 20, 16, 70, 24);
    编辑框1 = NamedControl<QLineEdit>(this, "编辑框1");
    编辑框1->setGeometry(90, 16, 250, 24);
    透明标签2 = PlaceLabel(this, "透明标签2", "拼音简码：", 20, 50, 70, 24);
    编辑框2 = NamedControl<QLineEdit>(this, "编辑框2");
    编辑框2->setGeometry(90, 50, 250, 24);
    编辑框3 = NamedControl<QLineEdit>(this, "编辑框3");
    编辑框3->hide();
    按钮保存 = MakeButton(this, "按钮保存", "保 存");
    按钮保存->setGeometry(96, 84, 80, 26);
    按钮取消 = MakeButton(this, "按钮取消", "取 消");
    按钮取消->setGeometry(196, 84, 80, 26);

    // This link is made before SetBoxText writes the name in Modify mode. The initials box is
    // therefore filled from that name rather than from the list's initials.
    FollowInitials(编辑框1, 编辑框2);
    connect(按钮保存, &QPushButton::clicked, this, &AddressEditWindow::SaveAddress);
    connect(按钮取消, &QPushButton::clicked, this, &AddressEditWindow::reject);

    // A mode other than Add or Modify leaves the title "患者住址" and empty boxes.
    if (App().AddressEditMode == EditMode::Add) {
        setWindowTitle("患者常用住址添加");
    } else if (App().AddressEditMode == EditMode::Modify) {
        setWindowTitle("患者常用住址修改");
        SetBoxText(编辑框1, name);
        按钮保存->setText("保存修改");
        SetBoxText(编辑框3, key);
    }
    OpenWindowDatabase(this, 数据库连接1);
}

void AddressEditWindow::SaveAddress()
{
    const QString name = 编辑框1->text();
    const QString initials = 编辑框2->text();
    // Both texts are required. The initials box can be emptied by hand after FollowInitials fills
    // it.
    if (name.isEmpty() || initials.isEmpty()) {
        ShowMessage("请填写住址名称及拼音简码，否则不能保存！", MbOk, "温馨提示！");
        return;
    }
    // The mode is read again at save time, so it must not change while the dialog is open.
    if (App().AddressEditMode == EditMode::Add) {
        // A failed write is told; the typed texts stay in the dialog for another try.
        if (!CatalogueStore(数据库连接1).AddAddress(name, initials)) {
            ShowDatabaseWriteFailure();
            return;
        }
        emit AddressAdded();
        accept();
    } else if (App().AddressEditMode == EditMode::Modify) {
        qint64 key = 0;
        // A key that does not parse returns without a message, and the dialog stays open.
        if (!ParseKey(编辑框3->text(), &key))
            return;
        // An address deleted elsewhere meanwhile is not written either.
        if (!CatalogueStore(数据库连接1).ChangeAddress(key, name, initials)) {
            ShowDatabaseWriteFailure();
            return;
        }
        // The key is passed back as the hidden box's text, so the list can update its cursor row
        // without a reload.
        emit AddressChanged(name, initials, 编辑框3->text());
        accept();
    }
}
