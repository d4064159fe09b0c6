#pragma once
// The price list of the clinic's own chargeable treatments, with adding, changing and deleting.
#include <QDialog>

#include "app/AppState.h"
#include "db/ClinicDatabase.h"

class Grid;
class PictureButton;
class QLineEdit;
class TransparentLabel;

class FeeItemManagementWindow : public QDialog {
    Q_OBJECT
public:
    explicit FeeItemManagementWindow(QWidget* parent = nullptr);

    // Connection, headings, the whole list from the table and the count line.
    void InitFeeItemManagementWindow();

    Grid* 高级表格1;
    TransparentLabel* 透明标签1;
    PictureButton* 超级按钮1;
    PictureButton* 超级按钮2;
    PictureButton* 超级按钮3;
    QLineEdit* 编辑框1;   // hidden: the key of the item under the cursor

private:
    // Opens the edit dialog in the mode on the fee item under the cursor, taking back what it saves.
    void OpenFeeItemEdit(EditMode mode);
    void AddFeeItem();
    void ModifyFeeItem();
    void DeleteFeeItem();

    ClinicDatabase 数据库连接1;
};
