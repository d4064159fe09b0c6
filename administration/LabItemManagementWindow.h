#pragma once
// The price list of lab work: every item of every lab, with adding, changing and deleting.
#include <QDialog>

#include "app/AppState.h"
#include "db/ClinicDatabase.h"

class Grid;
class PictureButton;
class QLineEdit;
class TransparentLabel;

class LabItemManagementWindow : public QDialog {
    Q_OBJECT
public:
    explicit LabItemManagementWindow(QWidget* parent = nullptr);

    // Headings, connection, the whole list from the table and the count line.
    void InitLabItemManagementWindow();

    Grid* 高级表格1;
    TransparentLabel* 透明标签1;
    PictureButton* 超级按钮1;
    PictureButton* 超级按钮2;
    PictureButton* 超级按钮3;
    QLineEdit* 编辑框1;   // hidden: the key of the selected item

private:
    // Opens the edit dialog in the mode on the lab item under the cursor, taking back what it saves.
    void OpenLabItemEdit(EditMode mode);
    void AddLabItem();
    void ModifyLabItem();
    void DeleteLabItem();

    ClinicDatabase 数据库连接1;
};
