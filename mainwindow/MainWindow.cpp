/*
 * The program's main window: a background picture carrying the clinic's name and phone, five large
 * buttons, switch-user and log-out buttons, and a menu bar. Each button or menu item opens a modal
 * window. Most are first gated by LoginGate or CheckAdministrator. The window keeps its own
 * connection, 数据库连接1, to read the clinic's name and phone. It closes that connection while the
 * database file is being replaced and reopens it through ShowInstitutionInfo on the app events. On
 * every resize, LayOutMainWindow stretches the picture and moves the labels and buttons by
 * fractions of the width and height.
 */
#include "mainwindow/MainWindow.h"

#include "administration/AddressManagementWindow.h"
#include "administration/DatabaseBackup.h"
#include "administration/DatabaseRestoreWindow.h"
#include "administration/DiagnosisManagementWindow.h"
#include "administration/FeeItemManagementWindow.h"
#include "administration/InstitutionNameWindow.h"
#include "administration/InstitutionPhoneWindow.h"
#include "administration/LabItemManagementWindow.h"
#include "administration/LabManagementWindow.h"
#include "administration/TreatmentManagementWindow.h"
#include "administration/UserManagementWindow.h"
#include "app/AppEvents.h"
#include "app/AppState.h"
#include "records/BackOfficePasswordWindow.h"
#include "app/ChangePermissionPasswordWindow.h"
#include "app/Login.h"
#include "app/LoginWindow.h"
#include "app/StartUp.h"
#include "db/stores/ClinicStore.h"
#include "platform/Platform.h"
#include "records/LabOrderManagementWindow.h"
#include "records/LabStatementWindow.h"
#include "records/OutpatientRecordQueryWindow.h"
#include "reception/AppointmentListWindow.h"
#include "reception/NewPatientReceptionWindow.h"
#include "widgets/Widgets.h"

#include <QMenuBar>
#include <QResizeEvent>

// Shown in the footer label by InitMainWindow.
static const char* const MakerLine = "Qelvoro软件工作室  版权所有  口腔门诊管理系统1.0";
// Opened by OpenAbout.
static const char* const MakerWebAddress = "https://www.qelvoro.com/";

namespace {
// The row of the five large buttons as the window of its given size places it.
constexpr int BigButtonsLeft = 92;
// The distance between the left edges of neighbouring buttons, not the gap between them.
constexpr int BigButtonStep = 175;
constexpr int BigButtonWidth = 130;
// All five buttons share this top. PlaceBigButtons changes only their left edges.
constexpr int BigButtonTop = 160;
}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName("MainWindow");
    // The fixed positions below are given in this 1024 by 738 window.
    SetOuterSize(this, 1024, 738);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    // Every label and button below is placed on this picture, not on the central widget.
    图片框1 = new PictureBox(central, ":/pictures/main_background.png");
    图片框1->setObjectName("图片框1");

    透明机构名称 = PlaceLabel(图片框1, "透明机构名称", QString(), 0, 36, 1024, 64);
    透明机构名称->setAlignment(Qt::AlignCenter);
    QFont nameFont = 透明机构名称->font();
    nameFont.setPointSize(30);
    nameFont.setBold(true);
    透明机构名称->setFont(nameFont);
    透明机构名称->setStyleSheet("color: #1f5f8b;");

    透明联系电话 = PlaceLabel(图片框1, "透明联系电话", QString(), 420, 104, 400, 28);
    QFont phoneFont = 透明联系电话->font();
    phoneFont.setPointSize(13);
    透明联系电话->setFont(phoneFont);
    透明联系电话->setStyleSheet("color: #2d6e96;");

    透明标签3 = PlaceLabel(图片框1, "透明标签3", QString(), 12, 600, 600);
    透明标签3->setStyleSheet("color: #4d6b80;");

    // Each entry names the member to fill, its object name, its caption and its picture.
    struct Big { PictureButton** member; const char* name; const char* caption; const char* picture; };
    const Big bigButtons[] = {
        {&超级新患者接诊, "超级新患者接诊", "新患者接诊", ":/pictures/new_patient.png"},
        {&超级预约患者接诊, "超级预约患者接诊", "预约患者接诊", ":/pictures/appointment.png"},
        {&超级按钮外加工, "超级按钮外加工", "外加工登记", ":/pictures/lab.png"},
        {&超级按钮门诊记录查询, "超级按钮门诊记录查询", "门诊记录查询", ":/pictures/records.png"},
        {&超级按钮后台管理, "超级按钮后台管理", "后台管理", ":/pictures/back_office.png"},
    };
    // Only the top and size are final here. PlaceBigButtons sets each left edge.
    for (const Big& b : bigButtons) {
        *b.member = new PictureButton(图片框1, QString::fromUtf8(b.caption), b.picture);
        (*b.member)->setObjectName(QString::fromUtf8(b.name));
        (*b.member)->setGeometry(0, BigButtonTop, BigButtonWidth, 140);
    }
    // Places the row for the starting width before any resize event arrives.
    PlaceBigButtons(width());

    超级按钮切换用户 = new PictureButton(图片框1, QString(), ":/pictures/switch_user.png");
    超级按钮切换用户->setObjectName("超级按钮切换用户");
    超级按钮切换用户->setGeometry(890, 6, 34, 34);
    透明标签4 = PlaceLabel(图片框1, "透明标签4", "切换用户", 880, 40, 60, 20);
    超级按钮退出 = new PictureButton(图片框1, QString(), ":/pictures/log_out.png");
    超级按钮退出->setObjectName("超级按钮退出");
    超级按钮退出->setGeometry(950, 6, 34, 34);
    透明标签5 = PlaceLabel(图片框1, "透明标签5", "退出", 953, 40, 40, 20);

    connect(超级新患者接诊, &QToolButton::clicked, this, &MainWindow::OpenNewPatientReception);
    connect(超级预约患者接诊, &QToolButton::clicked, this, &MainWindow::OpenAppointmentList);
    connect(超级按钮外加工, &QToolButton::clicked, this, &MainWindow::OpenLabOrderManagement);
    connect(超级按钮门诊记录查询, &QToolButton::clicked, this, &MainWindow::OpenOutpatientRecordQuery);
    connect(超级按钮后台管理, &QToolButton::clicked, this, &MainWindow::OpenBackOffice);
    connect(超级按钮切换用户, &QToolButton::clicked, this, &MainWindow::OpenLoginWindow);
    connect(超级按钮退出, &QToolButton::clicked, this, &MainWindow::LogOutUser);

    // What other windows change and this window shows.
    connect(&Events(), &AppEvents::LoginChanged, this, [this] {
        SetLoginControlsVisible(App().LoginState.LoggedIn == 1);
        // A lock that kept the clinic's name from this window at start is gone once somebody
        // could log in: the name and phone are read again.
        if (!数据库连接1.IsOpen())
            ShowInstitutionInfo();
    });
    connect(&Events(), &AppEvents::ClinicDataChanged, this, &MainWindow::ShowInstitutionInfo);
    // The connection is closed so the file can be replaced. DatabaseReplaced then reopens it
    // through ShowInstitutionInfo, which opens a closed connection.
    connect(&Events(), &AppEvents::DatabaseReplacing, this, [this] {
        数据库连接1.Close();
    });
    connect(&Events(), &AppEvents::DatabaseReplaced, this, &MainWindow::ShowInstitutionInfo);

    // Menus come first. InitMainWindow then sets the texts, and the layout runs last, over the
    // finished widgets.
    BuildMenus();
    InitMainWindow();
    LayOutMainWindow();
}

MainWindow::~MainWindow() = default;

// Connects the item's triggered signal to the given member of this window and returns the new
// action.
QAction* MainWindow::AddMenuItem(QMenu* menu, const QString& caption, void (MainWindow::*handler)())
{
    QAction* action = menu->addAction(caption);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void MainWindow::BuildMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* basic = bar->addMenu(" 基本设置[A]");
    AddMenuItem(basic, "登录", &MainWindow::OpenLoginWindow);
    AddMenuItem(basic, "切换用户", &MainWindow::SwitchUser);
    AddMenuItem(basic, "退出登录", &MainWindow::LogOutUser);
    AddMenuItem(basic, "关闭", &MainWindow::CloseProgram);

    QMenu* daily = bar->addMenu(" 常用业务[B]");
    AddMenuItem(daily, "新患者接诊", &MainWindow::OpenNewPatientReception);
    AddMenuItem(daily, "预约患者接诊", &MainWindow::OpenAppointmentList);
    AddMenuItem(daily, "外加工订单管理", &MainWindow::OpenLabOrderManagement);
    AddMenuItem(daily, "门诊记录查询", &MainWindow::OpenOutpatientRecordQuery);
    AddMenuItem(daily, "外加工对账单", &MainWindow::OpenLabStatement);

    QMenu* catalogues = bar->addMenu(" 常用项目管理[C]");
    AddMenuItem(catalogues, "一般收费项目管理", &MainWindow::OpenFeeItemManagement);
    AddMenuItem(catalogues, "外加工项目管理", &MainWindow::OpenLabItemManagement);
    AddMenuItem(catalogues, "外加工厂家设置", &MainWindow::OpenLabManagement);
    AddMenuItem(catalogues, "常用住址管理", &MainWindow::OpenAddressManagement);
    AddMenuItem(catalogues, "治疗措施管理", &MainWindow::OpenTreatmentManagement);
    AddMenuItem(catalogues, "诊断名称管理", &MainWindow::OpenDiagnosisManagement);
    AddMenuItem(catalogues, "机构名称设置", &MainWindow::OpenInstitutionName);
    AddMenuItem(catalogues, "联系电话设置", &MainWindow::OpenInstitutionPhone);

    QMenu* system = bar->addMenu(" 系统设置[D]");
    // Opens the user management window with no login or administrator gate.
    AddMenuItem(system, "修改登陆密码", &MainWindow::OpenUserManagement);
    AddMenuItem(system, "修改权限密码", &MainWindow::OpenChangePermissionPassword);
    AddMenuItem(system, "数据备份", &MainWindow::BackUpDatabase);
    AddMenuItem(system, "数据恢复", &MainWindow::RestoreDatabase);

    QMenu* help = bar->addMenu(" 帮助[E]");
    AddMenuItem(help, "使用注意", &MainWindow::OpenHelpDocument);
    AddMenuItem(help, "关于Qelvoro", &MainWindow::OpenAbout);
}

void MainWindow::InitMainWindow()
{
    AppState& app = App();
    // When RefuseSecondCopy returns true, the skin, title and clinic texts are not set up.
    if (RefuseSecondCopy())
        return;
    AttachSkin(25, App().ProgramDirectory);
    app.ProductTitle = "Qelvoro口腔门诊管理系统1.0";
    setWindowTitle(app.ProductTitle);
    透明标签3->setText(QString::fromUtf8(MakerLine));
    ShowInstitutionInfo();
    // Only a LoggedIn of 0 hides the login controls. Any other value leaves them shown.
    if (app.LoginState.LoggedIn == 0)
        SetLoginControlsVisible(false);
}

void MainWindow::ShowInstitutionInfo()
{
    AppState& app = App();
    // The connection is opened only when it is closed. On failure, the name and phone are cleared
    // and the message tells a busy file apart from one that cannot be opened.
    if (数据库连接1.IsOpen() || OpenProgramDatabase(数据库连接1)) {
        LoadInstitutionInfo();
    } else {
        app.InstitutionName.clear();
        app.InstitutionPhone.clear();
        // A file another program holds longer than the wait is busy; nothing to check.
        if (数据库连接1.Busy())
            ShowMessage("数据库正被其他程序占用，请稍后重试。", MbError, "错误");
        else
            ShowMessage("无法打开数据库文件门诊.mdb，请检查数据库文件和数据库密码设置。", MbError, "错误");
    }
    // The suffix is shown even when no name could be read.
    透明机构名称->setText(app.InstitutionName + "业务管理系统");
    ShowInstitutionPhone();
}

void MainWindow::LoadInstitutionInfo()
{
    // When the store finds no institution, a default Institution leaves the name and phone empty.
    const Institution institution = ClinicStore(数据库连接1).FindInstitution().value_or(Institution());
    App().InstitutionName = institution.name;
    App().InstitutionPhone = institution.phone;
}

void MainWindow::ShowInstitutionPhone()
{
    透明联系电话->setText("联系电话：" + App().InstitutionPhone + "  ");
}

void MainWindow::SetLoginControlsVisible(bool visible)
{
    超级按钮切换用户->setVisible(visible);
    超级按钮退出->setVisible(visible);
    透明标签5->setVisible(visible);
    透明标签4->setVisible(visible);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    LayOutMainWindow();
}

void MainWindow::LayOutMainWindow()
{
    // The picture covers the whole central widget. The other items keep their own heights and move
    // by fractions of these sizes. For example, at a width of 1024 the phone label goes to x = 430
    // and the exit button to x = 972.
    const int clientWidth = width();
    const int clientHeight = centralWidget()->height();
    图片框1->setGeometry(0, 0, clientWidth, clientHeight);
    透明机构名称->resize(clientWidth, 透明机构名称->height());
    透明联系电话->move(int(clientWidth * 0.42), 透明联系电话->y());
    // Keeps the footer line at 96% of the client height.
    透明标签3->move(透明标签3->x(), int(clientHeight * 0.96));
    超级按钮退出->move(int(clientWidth * 0.95), 超级按钮退出->y());
    透明标签5->move(int(clientWidth * 0.95), 透明标签5->y());
    超级按钮切换用户->move(int(clientWidth * 0.89), 超级按钮切换用户->y());
    透明标签4->move(int(clientWidth * 0.88), 透明标签4->y());
    PlaceBigButtons(clientWidth);
}

void MainWindow::PlaceBigButtons(int clientWidth)
{
    // The row keeps its place where the window holds it; in a narrower window it closes up,
    // centred, so that every button stays inside.
    const QList<PictureButton*> row{超级新患者接诊, 超级预约患者接诊, 超级按钮外加工, 超级按钮门诊记录查询,
                                    超级按钮后台管理};
    // Five buttons leave four gaps.
    const int gaps = int(row.size()) - 1;
    int left = BigButtonsLeft;
    int step = BigButtonStep;
    // The row as designed needs 92 + 4·175 + 130 + 46 = 968 pixels. A narrower window shrinks the
    // step instead. At 800, for example, the step becomes max(130, (800−92−130)/4) = 144 and the
    // left edge (800−576−130)/2 = 47.
    if (left + gaps * step + BigButtonWidth + BigButtonsLeft / 2 > clientWidth) {
        // The step never drops below a button's width, so buttons never overlap.
        step = qMax(BigButtonWidth, (clientWidth - BigButtonsLeft - BigButtonWidth) / gaps);
        left = qMax(0, (clientWidth - gaps * step - BigButtonWidth) / 2);
    }
    for (int i = 0; i < row.size(); ++i)
        row[i]->move(left + i * step, BigButtonTop);
}

bool MainWindow::LoginGate()
{
    // Returns true only while logged in. After offering the login window it still returns false,
    // so the chosen window opens only on the next click.
    if (App().LoginState.LoggedIn == 1)
        return true;
    if (ShowMessage("您尚未登录！是否马上登录？", MbExclamationYesNo, "温馨提示！") == AnswerYes)
        OpenLoginWindow();
    return false;
}

void MainWindow::OpenLoginWindow()
{
    // Modal on the stack: the call returns when the login window closes.
    LoginWindow window(this);
    window.exec();
}

void MainWindow::SwitchUser()
{
    // A logged-in user goes straight to the login window. Anyone else is asked first.
    if (App().LoginState.LoggedIn == 1) {
        OpenLoginWindow();
        return;
    }
    if (ShowMessage("您尚未登录，现在登录软件吗？", MbQuestionYesNo, "提示！") == AnswerYes)
        OpenLoginWindow();
}

void MainWindow::LogOutUser()
{
    // Only LogOut is called here. This window reacts to the LoginChanged event.
    LogOut();
}

void MainWindow::CloseProgram()
{
    // Ends with exit code 0 through EndProcess rather than closing the window.
    EndProcess(0);
}

void MainWindow::OpenNewPatientReception()
{
    if (!LoginGate())
        return;
    NewPatientReceptionWindow window(this);
    window.exec();
}

void MainWindow::OpenAppointmentList()
{
    if (!LoginGate())
        return;
    AppointmentListWindow w(this);
    w.exec();
}

void MainWindow::OpenLabOrderManagement()
{
    if (!LoginGate())
        return;
    LabOrderManagementWindow window(this);
    window.exec();
}

void MainWindow::OpenOutpatientRecordQuery()
{
    if (!LoginGate())
        return;
    OutpatientRecordQueryWindow window(this);
    window.exec();
}

void MainWindow::OpenBackOffice()
{
    // A non-administrator can only be offered the login window. An administrator must confirm and
    // then pass the back-office password window.
    if (!IsAdministrator()) {
        if (ShowMessage("后台管理很重要，您需要以管理员身份进行登录操作哦！", MbExclamationYesNo, "重要提示") == AnswerYes)
            OpenLoginWindow();
        return;
    }
    if (ShowMessage("后台管理很重要，对管理员也不例外哦！输入密码进入吗？", MbExclamationYesNo, "重要提示") == AnswerYes) {
        BackOfficePasswordWindow window(this);
        window.exec();
    }
}

void MainWindow::OpenLabStatement()
{
    // Every catalogue and statement window below opens only when CheckAdministrator agrees.
    if (!CheckAdministrator())
        return;
    LabStatementWindow window(this);
    window.exec();
}

void MainWindow::OpenFeeItemManagement()
{
    if (!CheckAdministrator())
        return;
    FeeItemManagementWindow w(this);
    w.exec();
}

void MainWindow::OpenLabItemManagement()
{
    if (!CheckAdministrator())
        return;
    LabItemManagementWindow w(this);
    w.exec();
}

void MainWindow::OpenLabManagement()
{
    if (!CheckAdministrator())
        return;
    LabManagementWindow w(this);
    w.exec();
}

void MainWindow::OpenAddressManagement()
{
    if (!CheckAdministrator())
        return;
    AddressManagementWindow w(this);
    w.exec();
}

void MainWindow::OpenTreatmentManagement()
{
    if (!CheckAdministrator())
        return;
    TreatmentManagementWindow w(this);
    w.exec();
}

void MainWindow::OpenDiagnosisManagement()
{
    if (!CheckAdministrator())
        return;
    DiagnosisManagementWindow w(this);
    w.exec();
}

void MainWindow::OpenInstitutionName()
{
    if (!CheckAdministrator())
        return;
    InstitutionNameWindow window(this);
    window.exec();
}

void MainWindow::OpenInstitutionPhone()
{
    if (!CheckAdministrator())
        return;
    InstitutionPhoneWindow window(this);
    window.exec();
}

void MainWindow::OpenUserManagement()
{
    UserManagementWindow window(this);
    window.exec();
}

void MainWindow::OpenChangePermissionPassword()
{
    ChangePermissionPasswordWindow window(this);
    window.exec();
}

// The global qualifier calls the free backup function, not this member again.
void MainWindow::BackUpDatabase()
{
    ::BackUpDatabase();
}

void MainWindow::RestoreDatabase()
{
    // The restore window is given this window as its parent.
    OpenDatabaseRestore(this);
}

void MainWindow::OpenHelpDocument()
{
    // Opens the help document by its file name.
    OpenDocument("使用帮助.doc");
}

void MainWindow::OpenAbout()
{
    // Opens the maker's web address given at the top of this file.
    OpenWebAddress(QString::fromUtf8(MakerWebAddress));
}
