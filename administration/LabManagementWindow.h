#pragma once
// The list of outside dental labs, with adding, renaming and deleting.
#include <QDialog>

#include "app/AppState.h"
#include "db/ClinicDatabase.h"

class Grid;
class QPushButton;

class LabManagementWindow : public QDialog {
    Q_OBJECT
public:
    explicit LabManagementWindow(QWidget* parent = nullptr);

    // Headings, connection and the whole list from the table.
    void InitLabManagementWindow();

    Grid* 高级表格1;
    QPushButton* 按钮1;
    QPushButton* 按钮2;
    QPushButton* 按钮3;

private:
    // Opens the edit dialog in the mode on the lab under the cursor, taking back what it saves.
    void OpenLabEdit(EditMode mode);
    void AddLab();
    void ModifyLab();
    void DeleteLab();

    ClinicDatabase 数据库连接1;
};
