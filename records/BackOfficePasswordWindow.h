/*
 * The dialog keeps its own connection and the password it loads on opening.
 */
#pragma once
// Asks for the permission password before the business summary opens.
#include <QDialog>

#include "db/ClinicDatabase.h"
#include "db/stores/StoredPassword.h"

class TransparentLabel;
class QLineEdit;
class QPushButton;

class BackOfficePasswordWindow : public QDialog {
    Q_OBJECT
public:
    explicit BackOfficePasswordWindow(QWidget* parent = nullptr);

    TransparentLabel* 透明标签1;
    QLineEdit* 编辑框1;
    QPushButton* 按钮1;
    QPushButton* 按钮2;
    TransparentLabel* 透明标签2;

    void ConfirmPermissionPassword();

private:
    void LoadPermissionPassword();

    ClinicDatabase 数据库连接1;
    // Loaded once in the constructor; every attempt is checked against this copy and is not read
    // again.
    StoredPassword stored_;
};
