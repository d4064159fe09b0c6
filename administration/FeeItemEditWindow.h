#pragma once
// Adds fee items one after another, or changes the item selected in the fee-item list.
#include <QDialog>

#include "db/stores/CatalogueStore.h"
#include "db/ClinicDatabase.h"

class QLineEdit;
class QPushButton;

class FeeItemEditWindow : public QDialog {
    Q_OBJECT
public:
    // Changes the fee item of this key (the one selected in the fee-item list) or adds items, as
    // the edit mode says.
    FeeItemEditWindow(QWidget* parent, const QString& key);

    QLineEdit* 编辑框项目名称;
    QLineEdit* 编辑框备注信息;
    QLineEdit* 编辑框收费单位;
    QLineEdit* 编辑框拼音简码;
    QLineEdit* 编辑框售价;
    QLineEdit* 编辑框成本价;
    QPushButton* 按钮1;
    QPushButton* 按钮2;
    QLineEdit* 编辑框1;   // hidden: the key of the item being changed

signals:
    // An item was added or changed.
    void FeeItemsChanged();

private:
    void ResetFeeItem();
    void SaveFeeItem();
    // The item as the boxes hold it.
    FeeItem TypedFeeItem() const;

    ClinicDatabase 数据库连接1;
};
