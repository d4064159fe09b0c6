#pragma once
// Adds lab items of one lab after another, or changes the item selected in the lab-item list.
#include <QDialog>

#include "db/stores/CatalogueStore.h"
#include "db/ClinicDatabase.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TransparentLabel;

class LabItemEditWindow : public QDialog {
    Q_OBJECT
public:
    // Changes the lab item of this key (the one selected in the lab-item list) or adds items,
    // as the edit mode says.
    LabItemEditWindow(QWidget* parent, const QString& key);

    TransparentLabel* 透明标签2;   // title
    QLineEdit* 编辑框ID;           // hidden: the key of the item being changed
    QLineEdit* 编辑框项目名称;
    QComboBox* 组合框生产厂家;     // editable: an item of a deleted lab still shows its lab
    QLineEdit* 编辑框单位;
    QLineEdit* 编辑框拼音;
    QLineEdit* 编辑框收费标准;
    QLineEdit* 编辑框成本价;
    QPushButton* 按钮保存;
    QPushButton* 按钮重置;

signals:
    void LabItemAdded();
    void LabItemChanged(const LabItem& item);

private:
    void ResetLabItem();
    void SaveLabItem();
    // The item as the boxes hold it.
    LabItem TypedLabItem() const;

    ClinicDatabase 数据库连接1;
};
