#pragma once
// Chooses a copy of the database file to put in place of the database file.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TransparentLabel;

class DatabaseRestoreWindow : public QDialog {
    Q_OBJECT
public:
    explicit DatabaseRestoreWindow(QWidget* parent = nullptr);

    TransparentLabel* 透明标签1;
    QLineEdit* 编辑框1;
    QPushButton* 按钮1;
    QPushButton* 按钮恢复数据;
    QPushButton* 按钮2;
    TransparentLabel* 透明标签2;
    TransparentLabel* 透明标签3;

private:
    void ChooseFile();
    void RestoreData();
};

// "数据恢复": an administrator chooses the copy in DatabaseRestoreWindow; anybody else is
// refused or offered the login window.
void OpenDatabaseRestore(QWidget* parent);
