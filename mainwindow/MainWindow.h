#pragma once
// The first and last window: the clinic's name and phone, the daily-work picture buttons,
// the login controls and the menus from which every other window is opened.
#include <QMainWindow>

#include "db/ClinicDatabase.h"

class PictureBox;
class PictureButton;
class TransparentLabel;
class QAction;
class QMenu;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;
    // Writes InstitutionPhone into the phone label.
    void ShowInstitutionPhone();
    // Shows or hides the two login buttons and their labels.
    void SetLoginControlsVisible(bool visible);
    // The connection that reads the clinic's name and phone; closed while a damaged file is
    // replaced and opened again when they are read next.
    ClinicDatabase& DatabaseConnection() { return 数据库连接1; }

    PictureBox* 图片框1;
    TransparentLabel* 透明机构名称;
    TransparentLabel* 透明联系电话;
    TransparentLabel* 透明标签3;
    PictureButton* 超级新患者接诊;
    PictureButton* 超级预约患者接诊;
    PictureButton* 超级按钮外加工;
    PictureButton* 超级按钮门诊记录查询;
    PictureButton* 超级按钮后台管理;
    PictureButton* 超级按钮切换用户;
    TransparentLabel* 透明标签4;
    PictureButton* 超级按钮退出;
    TransparentLabel* 透明标签5;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The start-up, run once when the window is made: refuses a second copy of the program,
    // puts on the skin, sets the title and footer, shows the clinic and hides the login controls
    // while nobody is logged in.
    void InitMainWindow();
    // Reads the clinic's name and phone (opening the connection when it is closed) and shows
    // them: at start, and whenever they or the database file changed.
    void ShowInstitutionInfo();
    void LoadInstitutionInfo();
    void BuildMenus();
    QAction* AddMenuItem(QMenu* menu, const QString& caption, void (MainWindow::*handler)());
    void LayOutMainWindow();
    void PlaceBigButtons(int clientWidth);
    // True when logged in; otherwise offers the login window and returns false.
    bool LoginGate();

    void OpenLoginWindow();
    void SwitchUser();
    void LogOutUser();
    void CloseProgram();
    void OpenNewPatientReception();
    void OpenAppointmentList();
    void OpenLabOrderManagement();
    void OpenOutpatientRecordQuery();
    void OpenBackOffice();
    void OpenLabStatement();
    void OpenFeeItemManagement();
    void OpenLabItemManagement();
    void OpenLabManagement();
    void OpenAddressManagement();
    void OpenTreatmentManagement();
    void OpenDiagnosisManagement();
    void OpenInstitutionName();
    void OpenInstitutionPhone();
    void OpenUserManagement();
    void OpenChangePermissionPassword();
    void BackUpDatabase();
    void RestoreDatabase();
    void OpenHelpDocument();
    void OpenAbout();

    ClinicDatabase 数据库连接1;
};
