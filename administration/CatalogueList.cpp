/*
 * Builds the control layouts that the catalogue windows share, and links a name box to an initials
 * box. Each Build function creates named controls at fixed geometry on the given dialog. Each
 * returns them as a tuple for the caller to unpack, so object names such as 高级表格1 and 按钮1 are set
 * here and not by the caller. Only FollowInitials makes a connection.
 */
#include "administration/CatalogueList.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

void FollowInitials(QLineEdit* nameBox, QLineEdit* initialsBox)
{
    // The lambda's context is initialsBox, so Qt drops the connection once that box is destroyed.
    // Lower-case initials such as "ab" are written as "AB".
    QObject::connect(nameBox, &QLineEdit::textChanged, initialsBox, [initialsBox](const QString& name) {
        initialsBox->setText(PinyinInitials(name).toUpper());
    });
}

std::tuple<Grid*, TransparentLabel*, QLineEdit*, QPushButton*, QPushButton*>
BuildNameEntryList(QDialog* window, const QString& nameBoxName)
{
    Grid* list = NamedControl<Grid>(window, "高级表格1");
    // The list fills the top 172 of 374 pixels. The name row lies at y 180 below it.
    list->setGeometry(0, 0, 374, 172);
    TransparentLabel* label = PlaceLabel(window, "透明标签1", "项目名称：", 6, 180, 66, 24);
    auto* nameBox = NamedControl<QLineEdit>(window, nameBoxName);
    nameBox->setGeometry(72, 180, 160, 24);
    QPushButton* add = MakeButton(window, "按钮1", "保存");
    add->setGeometry(240, 179, 56, 26);
    QPushButton* remove = MakeButton(window, "按钮2", "删除");
    remove->setGeometry(302, 179, 56, 26);
    return {list, label, nameBox, add, remove};
}

std::tuple<Grid*, QPushButton*, QPushButton*, QPushButton*> BuildButtonList(QDialog* window, int listHeight)
{
    Grid* list = NamedControl<Grid>(window, "高级表格1");
    // The buttons sit 7 pixels below the list and 68 pixels apart from x 84. With listHeight 172
    // that is y 179.
    list->setGeometry(0, 0, 374, listHeight);
    QPushButton* add = MakeButton(window, "按钮1", "添 加");
    QPushButton* modify = MakeButton(window, "按钮2", "修 改");
    QPushButton* remove = MakeButton(window, "按钮3", "删 除");
    add->setGeometry(84, listHeight + 7, 60, 26);
    modify->setGeometry(152, listHeight + 7, 60, 26);
    remove->setGeometry(220, listHeight + 7, 60, 26);
    return {list, add, modify, remove};
}

std::tuple<Grid*, TransparentLabel*, PictureButton*, PictureButton*, PictureButton*, QLineEdit*>
BuildItemList(QDialog* window)
{
    Grid* list = NamedControl<Grid>(window, "高级表格1");
    list->setGeometry(0, 0, 794, 497);
    TransparentLabel* count = PlaceLabel(window, "透明标签1", QString(), 12, 517, 360, 24);
    // Each picture button gets its caption and a resource picture, and its object name is set
    // separately.
    auto* add = new PictureButton(window, "添加新项目", ":/pictures/item_add.png");
    add->setObjectName("超级按钮1");
    auto* modify = new PictureButton(window, "修改项目", ":/pictures/item_modify.png");
    modify->setObjectName("超级按钮2");
    auto* remove = new PictureButton(window, "删  除", ":/pictures/item_delete.png");
    remove->setObjectName("超级按钮3");
    add->setGeometry(520, 503, 80, 54);
    modify->setGeometry(606, 503, 80, 54);
    remove->setGeometry(692, 503, 80, 54);
    auto* keyBox = NamedControl<QLineEdit>(window, "编辑框1");
    // The box is disabled and hidden, so it only holds a key for the caller and is never typed
    // into.
    keyBox->setEnabled(false);
    keyBox->hide();
    return {list, count, add, modify, remove, keyBox};
}
