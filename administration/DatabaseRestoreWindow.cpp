/*
 * Lets an administrator pick a database copy and restores it through RestoreDatabaseFile.
 * OpenDatabaseRestore checks the login and the rights before it shows the dialog. The path lives
 * only in 编辑框1, which RestoreData reads, so a typed path is used as well as a chosen one.
 */
#include "administration/DatabaseRestoreWindow.h"

#include "administration/DatabaseBackup.h"
#include "app/AppState.h"
#include "app/Login.h"
#include "app/LoginWindow.h"
#include "platform/Platform.h"
#include "widgets/Widgets.h"

#include <QLineEdit>
#include <QPushButton>

DatabaseRestoreWindow::DatabaseRestoreWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("DatabaseRestoreWindow");
    setWindowTitle(QString());
    SetOuterSize(this, 380, 210);

    透明标签1 = PlaceLabel(this, "透明标签1", "请选择您要恢复的数据库文件：", 10, 10, 344, 20);
    编辑框1 = NamedControl<QLineEdit>(this, "编辑框1");
    编辑框1->setGeometry(10, 36, 254, 24);
    按钮1 = MakeButton(this, "按钮1", "选择文件");
    按钮1->setGeometry(270, 35, 84, 26);
    按钮恢复数据 = MakeButton(this, "按钮恢复数据", "恢复数据");
    按钮恢复数据->setGeometry(80, 72, 90, 26);
    按钮2 = MakeButton(this, "按钮2", "取  消");
    按钮2->setGeometry(194, 72, 90, 26);
    透明标签2 = PlaceLabel(this, "透明标签2", "注意：数据恢复可以挽回因为您对软件的操作不当引起的数据丢失，", 10, 110, 362, 20);
    透明标签3 = PlaceLabel(this, "透明标签3", "恢复后将覆盖现有数据，请谨慎操作！", 10, 132, 362, 20);

    connect(按钮1, &QPushButton::clicked, this, &DatabaseRestoreWindow::ChooseFile);
    connect(按钮恢复数据, &QPushButton::clicked, this, &DatabaseRestoreWindow::RestoreData);
    connect(按钮2, &QPushButton::clicked, this, &DatabaseRestoreWindow::reject);
}

void DatabaseRestoreWindow::ChooseFile()
{
    // The picker starts in the backup folder with the filter *.mdb. Whatever it returns replaces
    // the box's text.
    编辑框1->setText(ChooseOpenFile(this, QString(), BackupFolderInUse(), "*.mdb"));
}

void DatabaseRestoreWindow::RestoreData()
{
    QString why;
    // On failure the general message comes first and then the cause. The dialog stays open with
    // the path kept for another try.
    if (!RestoreDatabaseFile(编辑框1->text(), &why)) {
        ShowMessage("数据库文件恢复失败！", MbOk, "提示！");
        ShowCopyFailureCause(why);
        return;
    }
    ShowMessage("数据库文件恢复成功！", MbOk, "提示！");
    // The path is cleared before the dialog closes.
    编辑框1->clear();
    accept();
}

void OpenDatabaseRestore(QWidget* parent)
{
    // A user who is not logged in is only offered the login window. Even after logging in, they
    // must choose the menu entry again to reach the restore.
    if (App().LoginState.LoggedIn == 0) {
        if (ShowMessage("您尚未登录，现在登录软件吗？", MbQuestionYesNo) == AnswerYes) {
            LoginWindow login(parent);
            login.exec();
        }
        return;
    }
    // A logged-in user without administrator rights is refused.
    if (!IsAdministrator()) {
        ShowMessage("您无此操作权限，请以管理员身份登录再进行此项操作！");
        return;
    }
    DatabaseRestoreWindow window(parent);
    window.exec();
}
