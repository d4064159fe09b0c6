/*
 * A dialog that adds lab items or changes one, depending on App().LabItemEditMode. The lab combo
 * is filled from the stored lab names. In Modify mode the item of the given key is loaded into the
 * boxes. SaveLabItem requires every box except the lab, writes through AddLabItem or
 * ChangeLabItem, and passes the CheckedWrite result to LabItemSaved, which shows the message for
 * each failure. An add resets the boxes and stays open; a change emits LabItemChanged and closes.
 */
#include "administration/LabItemEditWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "administration/CatalogueList.h"
#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "app/ListFill.h"
#include "platform/Platform.h"
#include "text/TextRoutines.h"
#include "widgets/Widgets.h"

LabItemEditWindow::LabItemEditWindow(QWidget* parent, const QString& keyText) : QDialog(parent)
{
    setObjectName("LabItemEditWindow");
    SetOuterSize(this, 380, 250);

    透明标签2 = PlaceLabel(this, "透明标签2", QString(), 0, 6, 364, 28);
    透明标签2->setAlignment(Qt::AlignCenter);
    QFont titleFont = 透明标签2->font();
    // The title is four points larger than the dialog's font, and bold.
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    透明标签2->setFont(titleFont);
    编辑框ID = NamedControl<QLineEdit>(this, "编辑框ID");
    编辑框ID->setEnabled(false);
    编辑框ID->hide();

    auto label = [this](const QString& text, int x, int y) {
        PlaceLabel(this, QString(), text, x, y, 76, 24);
    };
    label("外加工项目：", 10, 42);
    编辑框项目名称 = NamedControl<QLineEdit>(this, "编辑框项目名称");
    编辑框项目名称->setGeometry(86, 42, 266, 24);
    label("加工厂家：", 10, 74);
    组合框生产厂家 = MakeEditableCombo(this, "组合框生产厂家");
    组合框生产厂家->setGeometry(86, 74, 266, 24);
    label("计价单位：", 10, 106);
    编辑框单位 = NamedControl<QLineEdit>(this, "编辑框单位");
    编辑框单位->setGeometry(86, 106, 90, 24);
    label("拼音简码：", 186, 106);
    编辑框拼音 = NamedControl<QLineEdit>(this, "编辑框拼音");
    编辑框拼音->setGeometry(262, 106, 90, 24);
    编辑框拼音->setFocusPolicy(Qt::ClickFocus);
    label("收费标准：", 10, 138);
    编辑框收费标准 = NamedControl<QLineEdit>(this, "编辑框收费标准");
    编辑框收费标准->setGeometry(86, 138, 90, 24);
    label("成本价：", 186, 138);
    编辑框成本价 = NamedControl<QLineEdit>(this, "编辑框成本价");
    编辑框成本价->setGeometry(262, 138, 90, 24);
    按钮保存 = MakeButton(this, "按钮保存", "保  存");
    按钮保存->setGeometry(96, 174, 76, 28);
    按钮重置 = MakeButton(this, "按钮重置", "重  置");
    按钮重置->setGeometry(192, 174, 76, 28);
    按钮重置->setFocusPolicy(Qt::ClickFocus);

    FollowInitials(编辑框项目名称, 编辑框拼音);
    connect(按钮保存, &QPushButton::clicked, this, &LabItemEditWindow::SaveLabItem);
    connect(按钮重置, &QPushButton::clicked, this, &LabItemEditWindow::ResetLabItem);

    OpenWindowDatabase(this, 数据库连接1);
    CatalogueStore store(数据库连接1);
    // If the lab names cannot be read, the combo starts empty.
    FillCombo(组合框生产厂家, store.LabNames().value_or(QStringList()));

    if (App().LabItemEditMode == EditMode::Add) {
        透明标签2->setText("外加工项目添加");
        // The first lab is preselected. With no labs, index -1 leaves nothing selected.
        组合框生产厂家->setCurrentIndex(组合框生产厂家->count() > 0 ? 0 : -1);
    } else if (App().LabItemEditMode == EditMode::Modify) {
        透明标签2->setText("外加工项目修改");
        SetBoxText(编辑框ID, keyText);
        qint64 key = 0;
        const std::optional<LabItem> item = ParseKey(编辑框ID->text(), &key) ? store.FindLabItem(key) : std::nullopt;
        if (item) {
            SetBoxText(编辑框项目名称, item->name);
            SetBoxText(编辑框单位, item->unit);
            // Prices are converted to a number and rewritten by Money2 rather than shown exactly
            // as stored.
            SetBoxText(编辑框收费标准, Money2(ToNumber(item->price)));
            SetBoxText(编辑框成本价, Money2(ToNumber(item->cost)));
            // The stored lab may have been renamed or deleted since: it is shown as stored.
            组合框生产厂家->setCurrentIndex(组合框生产厂家->findText(item->lab));
            组合框生产厂家->setEditText(item->lab);
        }
    }
}

void LabItemEditWindow::ResetLabItem()
{
    SetBoxText(编辑框项目名称, QString());   // the initials empty with the name, even an empty one
    编辑框收费标准->clear();
    编辑框成本价->clear();
    编辑框单位->clear();
}

LabItem LabItemEditWindow::TypedLabItem() const
{
    // The lab is the combo's current text, which may be typed freely. A name the store does not
    // know comes back as Refused.
    return {编辑框项目名称->text(), 编辑框收费标准->text(), 编辑框单位->text(),
            编辑框成本价->text(), 编辑框拼音->text(), 组合框生产厂家->currentText()};
}

namespace {

// True when the lab item was saved; otherwise tells the user why not.
bool LabItemSaved(CheckedWrite save)
{
    // Each of the four results is handled; the final return covers any other value.
    switch (save) {
    case CheckedWrite::Written:
        return true;
    case CheckedWrite::Refused:
        ShowMessage("您所填写的厂家名称不存在，请在外加工厂家管理中添加！", MbExclamation, "温馨提示");
        return false;
    case CheckedWrite::ReadFailed:
        return false;   // the failed read is told as it happens
    case CheckedWrite::WriteFailed:
        ShowDatabaseWriteFailure();
        return false;
    }
    return false;
}

}  // namespace

void LabItemEditWindow::SaveLabItem()
{
    if (编辑框项目名称->text().isEmpty() || 编辑框拼音->text().isEmpty() || 编辑框单位->text().isEmpty()
        || 编辑框成本价->text().isEmpty() || 编辑框收费标准->text().isEmpty()) {
        ShowMessage("您所填写的项目不完整，请检查！", MbExclamation, "温馨提示");
        return;
    }
    CatalogueStore store(数据库连接1);
    if (App().LabItemEditMode == EditMode::Add) {
        // A failed write is told; the typed texts stay in the dialog for another try.
        if (!LabItemSaved(store.AddLabItem(TypedLabItem())))
            return;
        emit LabItemAdded();
        // The lab is not reset, so the next item can be added under the same lab.
        ResetLabItem();
    } else if (App().LabItemEditMode == EditMode::Modify) {
        qint64 key = 0;
        if (!ParseKey(编辑框ID->text(), &key))
            return;
        // An item deleted meanwhile is a failed write too.
        if (!LabItemSaved(store.ChangeLabItem(key, TypedLabItem())))
            return;
        // The boxes are read after the write but before ResetLabItem. Resetting first would send
        // empty texts.
        emit LabItemChanged(TypedLabItem());
        ResetLabItem();
        accept();
    }
}
