/*
 * A dialog that either adds fee items or changes one, depending on App().FeeItemEditMode, which
 * the caller sets before building it. In Modify mode the hidden key box takes keyText and the
 * boxes are filled from the stored item. SaveFeeItem requires every box except the note. It turns
 * the boxes into a FeeItem through TypedFeeItem and adds or changes it through CatalogueStore.
 * After an add, most boxes are emptied so the next item can be typed; after a change, the dialog
 * closes. Both paths emit FeeItemsChanged.
 */
#include "administration/FeeItemEditWindow.h"

#include <QLineEdit>
#include <QPushButton>

#include "administration/CatalogueList.h"
#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "platform/Platform.h"
#include "text/TextRoutines.h"
#include "widgets/Widgets.h"

FeeItemEditWindow::FeeItemEditWindow(QWidget* parent, const QString& keyText) : QDialog(parent)
{
    setObjectName("FeeItemEditWindow");
    SetOuterSize(this, 380, 250);

    auto label = [this](const QString& text, int x, int y) {
        PlaceLabel(this, QString(), text, x, y, 76, 24);
    };
    label("项目名称：", 10, 16);
    编辑框项目名称 = NamedControl<QLineEdit>(this, "编辑框项目名称");
    编辑框项目名称->setGeometry(86, 16, 266, 24);
    label("备注信息：", 10, 50);
    编辑框备注信息 = NamedControl<QLineEdit>(this, "编辑框备注信息");
    编辑框备注信息->setGeometry(86, 50, 266, 24);
    label("收费单位：", 10, 84);
    编辑框收费单位 = NamedControl<QLineEdit>(this, "编辑框收费单位");
    编辑框收费单位->setGeometry(86, 84, 90, 24);
    label("拼音简码：", 186, 84);
    编辑框拼音简码 = NamedControl<QLineEdit>(this, "编辑框拼音简码");
    编辑框拼音简码->setGeometry(262, 84, 90, 24);
    // Tab passes over the initials box; it can still be clicked into.
    编辑框拼音简码->setFocusPolicy(Qt::ClickFocus);
    label("销售价：", 10, 118);
    编辑框售价 = NamedControl<QLineEdit>(this, "编辑框售价");
    编辑框售价->setGeometry(86, 118, 90, 24);
    label("成本价：", 186, 118);
    编辑框成本价 = NamedControl<QLineEdit>(this, "编辑框成本价");
    编辑框成本价->setGeometry(262, 118, 90, 24);
    按钮1 = MakeButton(this, "按钮1", "保  存");
    按钮1->setGeometry(96, 162, 76, 28);
    按钮2 = MakeButton(this, "按钮2", "重  置");
    按钮2->setGeometry(192, 162, 76, 28);
    // The reset button is likewise skipped by Tab, so Tab goes from the last price box to Save.
    按钮2->setFocusPolicy(Qt::ClickFocus);
    编辑框1 = NamedControl<QLineEdit>(this, "编辑框1");
    // The hidden key box is read again by SaveFeeItem in Modify mode.
    编辑框1->setEnabled(false);
    编辑框1->hide();

    FollowInitials(编辑框项目名称, 编辑框拼音简码);
    connect(按钮1, &QPushButton::clicked, this, &FeeItemEditWindow::SaveFeeItem);
    connect(按钮2, &QPushButton::clicked, this, &FeeItemEditWindow::ResetFeeItem);

    OpenWindowDatabase(this, 数据库连接1);
    // In Add mode, keyText goes unused and the boxes start empty.
    if (App().FeeItemEditMode == EditMode::Add) {
        setWindowTitle("一般收费项目添加");
    } else if (App().FeeItemEditMode == EditMode::Modify) {
        setWindowTitle("一般收费项目信息修改");
        SetBoxText(编辑框1, keyText);
        qint64 key = 0;
        const std::optional<FeeItem> item =
            ParseKey(编辑框1->text(), &key) ? CatalogueStore(数据库连接1).FindFeeItem(key) : std::nullopt;
        if (item) {
            SetBoxText(编辑框项目名称, item->name);
            SetBoxText(编辑框备注信息, item->note);
            // Prices as stored, not reformatted.
            SetBoxText(编辑框售价, item->price);
            SetBoxText(编辑框成本价, item->cost);
            SetBoxText(编辑框收费单位, item->unit);
        }
        按钮1->setText("保存修改");
    }
}

// All six boxes are cleared, including the initials and the note.
void FeeItemEditWindow::ResetFeeItem()
{
    编辑框售价->clear();
    编辑框成本价->clear();
    编辑框拼音简码->clear();
    编辑框收费单位->clear();
    编辑框备注信息->clear();
    编辑框项目名称->clear();
}

FeeItem FeeItemEditWindow::TypedFeeItem() const
{
    // The texts go in the order FeeItem takes them: name, note, initials, sale price, cost, unit.
    return {编辑框项目名称->text(), 编辑框备注信息->text(), 编辑框拼音简码->text(),
            编辑框售价->text(), 编辑框成本价->text(), 编辑框收费单位->text()};
}

void FeeItemEditWindow::SaveFeeItem()
{
    // The note is the only box that may be left empty.
    if (编辑框售价->text().isEmpty() || 编辑框成本价->text().isEmpty() || 编辑框拼音简码->text().isEmpty()
        || 编辑框收费单位->text().isEmpty() || 编辑框项目名称->text().isEmpty()) {
        ShowMessage("请完善各项目，除备注信息外所有项目均为必填项！", MbExclamation, "温馨提示");
        return;
    }
    const QString name = 编辑框项目名称->text();
    if (App().FeeItemEditMode == EditMode::Add) {
        // A failed write is told; the typed texts stay for another try.
        if (!CatalogueStore(数据库连接1).AddFeeItem(TypedFeeItem())) {
            ShowDatabaseWriteFailure();
            return;
        }
        ShowMessage("项目" + name + "已经添加成功！", MbExclamation, "提示");
        emit FeeItemsChanged();
        // The prices, name, unit and note are emptied for the next item. The initials box is not
        // cleared on this line.
        编辑框售价->clear();
        编辑框成本价->clear();
        编辑框项目名称->clear();
        编辑框收费单位->clear();
        编辑框备注信息->clear();
    } else if (App().FeeItemEditMode == EditMode::Modify) {
        qint64 key = 0;
        // A key that does not parse ends the save with no message, and the dialog stays open.
        if (!ParseKey(编辑框1->text(), &key))
            return;
        // An item deleted meanwhile is a failed write too.
        if (!CatalogueStore(数据库连接1).ChangeFeeItem(key, TypedFeeItem())) {
            ShowDatabaseWriteFailure();
            return;
        }
        ShowMessage("项目" + name + "已经修改成功！", MbExclamation, "提示");
        emit FeeItemsChanged();
        // Only a change closes the dialog; after an add it stays open for the next item.
        accept();
    }
}
