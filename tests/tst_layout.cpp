// Every window and dialog at its own size with the clinic's look: controls inside the window,
// texts whole, a fixed size that stays reachable on the screen, every list showing the rows
// and columns its width rule counts on (each long list filled through its own window), its
// headings fixed above its lines and its amounts in one style, and every one-line box keeping
// to one line. The test runs on a desk screen, on a 1366 x 768 screen and scaled to
// 150 %.
#include <QtTest>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QValidator>
#include <functional>
#include <memory>

#include "administration/AddUserWindow.h"
#include "administration/AddressEditWindow.h"
#include "administration/AddressManagementWindow.h"
#include "administration/DatabaseRestoreWindow.h"
#include "administration/DeleteUserWindow.h"
#include "administration/DiagnosisManagementWindow.h"
#include "administration/EditUserWindow.h"
#include "administration/FeeItemEditWindow.h"
#include "administration/FeeItemManagementWindow.h"
#include "administration/InstitutionNameWindow.h"
#include "administration/InstitutionPhoneWindow.h"
#include "administration/LabEditWindow.h"
#include "administration/LabItemEditWindow.h"
#include "administration/LabItemManagementWindow.h"
#include "administration/LabManagementWindow.h"
#include "administration/TreatmentManagementWindow.h"
#include "administration/UserManagementWindow.h"
#include "app/AppState.h"
#include "records/BackOfficePasswordWindow.h"
#include "app/ChangePermissionPasswordWindow.h"
#include "app/LoginWindow.h"
#include "mainwindow/MainWindow.h"
#include "platform/Look.h"
#include "reception/AddressPickerWindow.h"
#include "reception/AppointmentListWindow.h"
#include "reception/DiagnosisPickerWindow.h"
#include "reception/FeeItemPickerWindow.h"
#include "reception/LabItemPickerWindow.h"
#include "reception/NewPatientReceptionWindow.h"
#include "reception/PatientEditWindow.h"
#include "reception/ReturningPatientPickerWindow.h"
#include "reception/RevisitReceptionWindow.h"
#include "reception/TreatmentPickerWindow.h"
#include "records/BusinessSummaryWindow.h"
#include "records/LabOrderManagementWindow.h"
#include "records/LabOrderRepaymentWindow.h"
#include "records/LabStatementWindow.h"
#include "records/OutpatientRecordQueryWindow.h"
#include "records/RecordQueryRepaymentWindow.h"
#include "RecordsFixture.h"
#include "reception/BillArea.h"
#include "support/ReceptionDriver.h"
#include "support/TestSupport.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

namespace {

// A column that a list narrows once it holds more rows than fit.
struct Narrowing {
    int column;
    int wide;
    int narrow;
};

// Stores records that the window's own search lists as that many lines of the grid.
using LinesFixture = std::function<void(TestProgram&, int lines)>;
// What the user does in the open window to have that many lines listed.
using ListingStep = std::function<void(QWidget* window, int lines)>;

// A grid of a window: the rows (headings and title included) its width rule counts on showing
// without a vertical scroll bar (0: the list has no such rule), the columns it narrows beyond
// them, its money columns, how far its columns may run past a grid as wide as its window (only
// where the window's given size cannot hold the given column widths; a horizontal scroll bar
// reaches them), the money columns
// whose alignment the window's own description fixes (the others are right-aligned), and the
// records that fill it through the window's search and the step that lists them where the
// window does not list them on opening (or that adds the lines itself), and whether the list
// shows fewer rows where the window is lower than its given size (the others keep their rows).
struct GridRule {
    QString name;
    int rowsBeforeBar;
    QList<Narrowing> narrowed;
    QList<int> amounts;
    int overhang = 0;
    QList<int> amountsAlignedByWindow;
    LinesFixture fill;
    ListingStep list;
    bool givesRows = false;
};

void VisitLines(TestProgram& program, int lines)
{
    for (int i = 1; i <= lines; ++i)
        AddVisit(program, i);
}

// Earlier visits of one patient, listed in the reception's history box once the patient is chosen.
void PatientHistoryLines(TestProgram& program, int lines)
{
    for (int i = 1; i <= lines; ++i)
        AddVisit(program, i, {{"患者ID", "7"}});
}

// Choosing a returning patient writes the patient's ID into the hidden box, which lists the history.
void ChoosePatient7(QWidget* reception, int)
{
    reception->findChild<QLineEdit*>("编辑框患者ID")->setText("7");
}

// Bill lines added as the user adds them after a pick.
void AddFeeBillLines(QWidget* reception, int lines)
{
    for (int i = 1; i <= lines; ++i)
        AddFeeItem(reception->findChild<BillArea*>(), "项目" + QString::number(i), "10", "2", "1");
}

void AddLabBillLines(QWidget* reception, int lines)
{
    for (int i = 1; i <= lines; ++i)
        AddLabItem(reception->findChild<BillArea*>(), "11", "冠" + QString::number(i), "华美义齿", "100", "40", "1");
}

void DueVisitLines(TestProgram& program, int lines)
{
    for (int i = 1; i <= lines; ++i)
        AddVisit(program, i, {{"预约时间", "2024-03-10"}});
}

void LabOrderLines(TestProgram& program, int lines)
{
    for (int i = 1; i <= lines; ++i)
        AddVisit(program, i, {{"外加工", "有"}, {"外加工状态", "已记录"}});
}

void LabStatementLines(TestProgram& program, int lines)
{
    for (int i = 1; i <= lines; ++i)
        AddLabLine(program, i, 1, "烤瓷冠", "华美义齿", {{"姓名", "病人" + QString::number(i)}});
}

// The bills of the newest visit, the one the record query shows first.
void FeeBillLines(TestProgram& program, int lines)
{
    AddVisit(program, 1);
    for (int i = 1; i <= lines; ++i)
        AddFeeLine(program, 1, i, "项目" + QString::number(i));
}

void LabBillLines(TestProgram& program, int lines)
{
    AddVisit(program, 1);
    for (int i = 1; i <= lines; ++i)
        AddLabLine(program, 1, i, "冠" + QString::number(i));
}

// Entries of a catalogue, each text field numbered.
LinesFixture CatalogueLines(const QString& table, const QStringList& columns)
{
    return [=](TestProgram& program, int lines) {
        for (int i = 1; i <= lines; ++i) {
            Fields fields;
            for (const QString& column : columns)
                fields.append({column, column + QString::number(i)});
            InsertRow(program, table, fields);
        }
    };
}

const LinesFixture FeeItemLines = CatalogueLines("诊疗项目", {"项目名称", "项目简码"});
const LinesFixture DiagnosisLines = CatalogueLines("病种", {"名称", "简码"});
const LinesFixture TreatmentLines = CatalogueLines("治疗措施", {"治疗措施"});
const LinesFixture AddressLines = CatalogueLines("住址", {"村名"});
const LinesFixture PatientLines = CatalogueLines("患者资料", {"姓名", "简码"});
const LinesFixture LabLines = CatalogueLines("外加工厂家", {"厂家全称"});

// Items of the one lab, which a reception's bill offers first.
void LabItemLines(TestProgram& program, int lines)
{
    InsertRow(program, "外加工厂家", {{"厂家全称", "华美义齿"}});
    for (int i = 1; i <= lines; ++i)
        InsertRow(program, "外加工项目",
                  {{"加工内容", "烤瓷冠" + QString::number(i)}, {"拼音简码", "KCG"}, {"厂家", "华美义齿"}});
}

// Users besides those the database keeps from its creation, up to that many in all.
void UserLines(TestProgram& program, int lines)
{
    const int kept = ReadField(program, "select count(*) as n from admin", "n").toInt();
    for (int i = kept + 1; i <= lines; ++i)
        InsertRow(program, "admin", {{"用户名", "用户" + QString::number(i)}, {"级别", "普通用户"}});
}

void ClearRecords(TestProgram& program)
{
    for (const char* table : {"病历记录", "一般诊疗项目门诊登记", "外加工项目登记", "诊疗项目", "外加工项目",
                              "病种", "治疗措施", "住址", "外加工厂家", "患者资料"})
        program.Exec(QString("delete from ") + table);
    program.Exec("delete from admin where 用户名 like '用户%'");
}

// Empties the tables the fixtures fill when it goes out of scope.
struct RecordsCleared {
    TestProgram& program;
    ~RecordsCleared() { ClearRecords(program); }
};

// The window under test and whatever opened it (deleting the opener deletes both).
struct Opened {
    std::unique_ptr<QWidget> opener;
    QWidget* window = nullptr;
};

template <class W>
Opened Alone()
{
    auto* window = new W;
    return {std::unique_ptr<QWidget>(window), window};
}

// A window opened by its owner with nothing chosen there: the texts it takes are empty.
template <class Owner, class W>
Opened OpenedBy()
{
    auto* owner = new Owner;
    W* window;
    if constexpr (std::is_constructible_v<W, Owner*>)
        window = new W(owner);
    else if constexpr (std::is_constructible_v<W, Owner*, QString>)
        window = new W(owner, QString());
    else
        window = new W(owner, QString(), QString());
    return {std::unique_ptr<QWidget>(owner), window};
}

// A repayment dialog opened by its owner on the owner's visit number, arrears and check box.
template <class Owner, class W>
Opened RepaymentOpenedBy()
{
    auto* owner = new Owner;
    auto* window = new W(owner, {owner->编辑框门诊号, owner->透明欠费, owner->选择框还款});
    return {std::unique_ptr<QWidget>(owner), window};
}

// An item picker called from a reception window's bill, listing the items of its empty search.
template <class Picker>
Opened PickedFromReception()
{
    auto* reception = new NewPatientReceptionWindow;
    App().FeeItemPickerCaller = reception;
    App().LabItemPickerCaller = reception;
    auto* picker = new Picker(reception);
    HandToBills(*picker, reception->票据区);
    return {std::unique_ptr<QWidget>(reception), picker};
}

struct WindowCase {
    QString name;
    std::function<Opened()> open;
    QList<GridRule> grids;
};

const QList<int> FeeBillAmounts{4, 7};
const QList<int> LabBillAmounts{5, 8};

const QList<WindowCase>& Windows()
{
    static const QList<WindowCase> windows{
        {"MainWindow", Alone<MainWindow>, {}},
        {"LoginWindow", Alone<LoginWindow>, {}},
        {"BackOfficePasswordWindow", Alone<BackOfficePasswordWindow>, {}},
        {"ChangePermissionPasswordWindow", Alone<ChangePermissionPasswordWindow>, {}},
        {"NewPatientReceptionWindow", Alone<NewPatientReceptionWindow>,
         {{"高级表格1", 10, {{2, 134, 118}}, {3}, 0, {}, PatientHistoryLines, ChoosePatient7, true},
          {"高级表格2", 8, {{1, 242, 226}}, FeeBillAmounts, 0, {}, {}, AddFeeBillLines},
          {"高级表格3", 6, {{2, 172, 156}}, LabBillAmounts, 0, {}, {}, AddLabBillLines}}},
        {"ReturningPatientPickerWindow", OpenedBy<NewPatientReceptionWindow, ReturningPatientPickerWindow>,
         {{"高级表格1", 8, {{5, 118, 100}}, {}, 0, {}, PatientLines}}},
        {"PatientEditWindow",
         [] {
             auto* reception = new NewPatientReceptionWindow;
             auto* picker = new ReturningPatientPickerWindow(reception, QString());
             return Opened{std::unique_ptr<QWidget>(reception), new PatientEditWindow(picker, picker->编辑框1->text())};
         },
         {}},
        {"AppointmentListWindow", Alone<AppointmentListWindow>,
         {{"高级表格1", 25, {{5, 183, 165}}, {9, 10}, 0, {}, DueVisitLines}}},
        {"RevisitReceptionWindow", OpenedBy<AppointmentListWindow, RevisitReceptionWindow>,
         {{"高级表格2", 8, {{1, 250, 234}}, FeeBillAmounts, 0, {}, {}, AddFeeBillLines},
          {"高级表格3", 6, {{2, 172, 156}}, LabBillAmounts, 0, {}, {}, AddLabBillLines}}},
        {"FeeItemPickerWindow", PickedFromReception<FeeItemPickerWindow>,
         {{"高级表格1", 8, {{1, 172, 155}}, {4}, 0, {4}, FeeItemLines}}},
        {"LabItemPickerWindow", PickedFromReception<LabItemPickerWindow>,
         {{"高级表格1", 8, {{1, 173, 157}}, {3}, 0, {3}, LabItemLines}}},
        {"DiagnosisPickerWindow", Alone<DiagnosisPickerWindow>, {{"高级表格1", 8, {}, {}, 0, {}, DiagnosisLines}}},
        {"TreatmentPickerWindow", Alone<TreatmentPickerWindow>, {{"高级表格1", 8, {{1, 226, 210}}, {}, 0, {}, TreatmentLines}}},
        {"AddressPickerWindow", Alone<AddressPickerWindow>, {{"高级表格1", 8, {{1, 256, 240}}, {}, 0, {}, AddressLines}}},
        {"OutpatientRecordQueryWindow", Alone<OutpatientRecordQueryWindow>,
         {{"高级表格1", 25, {{5, 166, 150}}, {}, 0, {}, VisitLines},
          {"高级表格2", 8, {{1, 230, 214}}, FeeBillAmounts, 0, {}, FeeBillLines},
          {"高级表格3", 6, {{2, 150, 142}, {3, 103, 95}}, LabBillAmounts, 0, {}, LabBillLines}}},
        {"RecordQueryRepaymentWindow", RepaymentOpenedBy<OutpatientRecordQueryWindow, RecordQueryRepaymentWindow>, {}},
        {"LabOrderManagementWindow", Alone<LabOrderManagementWindow>,
         {{"高级表格1", 23, {{5, 197, 181}}, {}, 0, {}, LabOrderLines}, {"高级表格3", 0, {}, LabBillAmounts}}},
        {"LabOrderRepaymentWindow", RepaymentOpenedBy<LabOrderManagementWindow, LabOrderRepaymentWindow>, {}},
        {"BusinessSummaryWindow", Alone<BusinessSummaryWindow>,
         {{"高级表格1", 24, {{5, 186, 170}}, {6, 7, 8, 9, 10, 12}, 0, {6, 7, 8, 9, 10, 12}, VisitLines}}},
        {"LabStatementWindow", Alone<LabStatementWindow>,
         {{"高级表格1", 23, {{3, 220, 204}}, {7, 8, 10, 11}, 0, {7, 8, 10, 11}, LabStatementLines}}},
        {"LabManagementWindow", Alone<LabManagementWindow>, {{"高级表格1", 5, {{1, 316, 300}}, {}, 0, {}, LabLines}}},
        {"LabEditWindow", OpenedBy<LabManagementWindow, LabEditWindow>, {}},
        {"LabItemManagementWindow", Alone<LabItemManagementWindow>,
         {{"高级表格1", 21, {{1, 258, 242}}, {4, 5}, 0, {4, 5}, LabItemLines}}},
        {"LabItemEditWindow", OpenedBy<LabItemManagementWindow, LabItemEditWindow>, {}},
        {"FeeItemManagementWindow", Alone<FeeItemManagementWindow>,
         {{"高级表格1", 20, {{1, 255, 239}}, {4, 5}, 7, {}, FeeItemLines}}},
        {"FeeItemEditWindow", OpenedBy<FeeItemManagementWindow, FeeItemEditWindow>, {}},
        {"TreatmentManagementWindow", Alone<TreatmentManagementWindow>,
         {{"高级表格1", 7, {{1, 200, 184}}, {}, 0, {}, TreatmentLines}}},
        {"DiagnosisManagementWindow", Alone<DiagnosisManagementWindow>,
         {{"高级表格1", 6, {{1, 228, 212}}, {}, 0, {}, DiagnosisLines}}},
        {"AddressManagementWindow", Alone<AddressManagementWindow>,
         {{"高级表格1", 7, {{1, 216, 200}}, {}, 0, {}, AddressLines}}},
        {"AddressEditWindow", OpenedBy<AddressManagementWindow, AddressEditWindow>, {}},
        {"InstitutionNameWindow", Alone<InstitutionNameWindow>, {}},
        {"InstitutionPhoneWindow", Alone<InstitutionPhoneWindow>, {}},
        {"UserManagementWindow", Alone<UserManagementWindow>,
         {{"高级表格1", 6, {{1, 237, 221}}, {}, 0, {}, UserLines}}},
        {"AddUserWindow", OpenedBy<UserManagementWindow, AddUserWindow>, {}},
        {"DeleteUserWindow", OpenedBy<UserManagementWindow, DeleteUserWindow>, {}},
        {"EditUserWindow", OpenedBy<UserManagementWindow, EditUserWindow>, {}},
        {"DatabaseRestoreWindow", Alone<DatabaseRestoreWindow>, {}},
    };
    return windows;
}

const WindowCase* FindWindow(const QString& name)
{
    for (const WindowCase& c : Windows())
        if (c.name == name)
            return &c;
    return nullptr;
}

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QString Describe(const QWidget* w)
{
    QString name = w->objectName();
    if (name.isEmpty()) {
        if (auto* label = qobject_cast<const QLabel*>(w))
            name = "label \"" + label->text() + "\"";
        else if (auto* button = qobject_cast<const QAbstractButton*>(w))
            name = "button \"" + button->text() + "\"";
        else
            name = w->metaObject()->className();
    }
    return name;
}

// Controls whose children are their own parts, not controls of the window.
bool IsLeafControl(const QWidget* w)
{
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QTabBar*>(w)
        || qobject_cast<const QMenuBar*>(w);
}

// The space a line edit keeps between its frame's contents and its text, on each side.
constexpr int LineEditTextMargin = 2;

// Why a control's text does not fit it ("" when it fits or has no text).
QString TextProblem(QWidget* w)
{
    const QFontMetrics fm = w->fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
            return {};
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                          -label->margin(), -label->margin());
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                return QString("needs %1 px of height, has %2").arg(label->heightForWidth(label->width())).arg(label->height());
            return {};
        }
        const QSize need = fm.size(0, label->text());
        if (need.width() > room.width() || need.height() > room.height())
            return QString("needs %1x%2, has %3x%4").arg(need.width()).arg(need.height()).arg(room.width()).arg(room.height());
        return {};
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int need = fm.horizontalAdvance(button->text());
        if (need > room.width() || fm.height() > button->height())
            return QString("needs %1 px, has %2").arg(need).arg(room.width());
        return {};
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        const QSize need = w->sizeHint();
        if (need.width() > w->width())
            return QString("needs %1 px, has %2").arg(need.width()).arg(w->width());
        return {};
    }
    if (auto* button = qobject_cast<QToolButton*>(w)) {
        const int need = fm.horizontalAdvance(button->text());
        if (need > button->width())
            return QString("needs %1 px, has %2").arg(need).arg(button->width());
        return {};
    }
    if (auto* date = qobject_cast<QDateEdit*>(w)) {
        auto* edit = date->findChild<QLineEdit*>();
        const int need = fm.horizontalAdvance(date->text()) + 2 * LineEditTextMargin;
        if (edit && need > edit->contentsRect().width())
            return QString("needs %1 px, has %2").arg(need).arg(edit->contentsRect().width());
        return {};
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, combo);
        for (int i = 0; i < combo->count(); ++i) {
            const int need = fm.horizontalAdvance(combo->itemText(i)) + 2 * LineEditTextMargin;
            if (need > room.width())
                return QString("item \"%1\" needs %2 px, has %3").arg(combo->itemText(i)).arg(need).arg(room.width());
        }
        return {};
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        const int need = fm.horizontalAdvance(box->title());
        if (need > box->width())
            return QString("needs %1 px, has %2").arg(need).arg(box->width());
    }
    return {};
}

// A window's background picture, stretched over the window; what lies on it must stay inside
// the window.
bool IsBackground(const QWidget* w)
{
    return qobject_cast<const PictureBox*>(w) && w->pos() == QPoint(0, 0);
}

// Where a control shows in its parent: a transparent label only shows its text.
QRect VisibleRect(const QWidget* w)
{
    auto* label = qobject_cast<const TransparentLabel*>(w);
    if (!label || label->text().isEmpty() || label->wordWrap())
        return w->geometry();
    const QSize text = label->fontMetrics().size(0, label->text());
    const QRect drawn = QStyle::alignedRect(label->layoutDirection(), label->alignment(), text,
                                            label->contentsRect());
    return drawn.translated(label->pos());
}

// Every shown control of container: inside room (the container's own rect unless it is a
// background) and with its text whole; tab pages are visited one after another.
void CheckControls(QWidget* container, QStringList& problems, QRect room = QRect())
{
    if (room.isNull())
        room = container->rect();
    for (QWidget* w : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->isWindow() || !w->isVisibleTo(container))
            continue;
        if (IsBackground(w)) {
            CheckControls(w, problems, room);
            continue;
        }
        if (!room.contains(VisibleRect(w)))
            problems << QString("%1 at (%2,%3 %4x%5) leaves %6 (%7x%8)")
                            .arg(Describe(w)).arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                            .arg(Describe(container)).arg(room.width()).arg(room.height());
        const QString text = TextProblem(w);
        if (!text.isEmpty())
            problems << Describe(w) + " text cut: " + text;
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget()) {
            // A window larger than the screen: its controls on the scrolled page.
            CheckControls(area->widget(), problems);
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            const int current = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                Settle();
                CheckControls(tabs->widget(i), problems);
            }
            tabs->setCurrentIndex(current);
        } else if (!IsLeafControl(w)) {
            CheckControls(w, problems);
        }
    }
}

int VisibleColumnsWidth(const Grid* grid)
{
    int width = 0;
    for (int c = 0; c < grid->ColumnCount(); ++c)
        width += grid->ColumnWidth(c);
    return width;
}

// Rows of the grid up to count, with 99999.99 in every money cell of the last row.
void FillRows(Grid* grid, int count, const QList<int>& amounts)
{
    grid->SetRowCount(count);
    for (int c : amounts)
        grid->SetCellText(count - 1, c, "99999.99");
    Settle();
}

// Where the columns or rows of a grid do not fit it ("" when they do): columns running past
// the grid by overhang are reached with its horizontal scroll bar.
QString FitProblem(const Grid* grid, bool barAllowed, int overhang)
{
    QStringList problems;
    if (overhang == 0 && grid->horizontalScrollBar()->isVisible())
        problems << "horizontal scroll bar";
    const int hidden = VisibleColumnsWidth(grid) - grid->viewport()->width();
    if (overhang > 0 && (!grid->horizontalScrollBar()->isVisible() || grid->horizontalScrollBar()->maximum() < hidden))
        problems << QString("%1 px of the last column out of reach").arg(hidden);
    if (!barAllowed && grid->verticalScrollBar()->isVisible())
        problems << "vertical scroll bar";
    if (VisibleColumnsWidth(grid) > grid->viewport()->width() + overhang)
        problems << QString("columns %1 px in %2 px").arg(VisibleColumnsWidth(grid)).arg(grid->viewport()->width());
    return problems.join(", ");
}

// Money cells of the last row whose text the grid would elide.
QString ElidedAmounts(Grid* grid, const QList<int>& amounts)
{
    QStringList problems;
    const int row = grid->RowCount() - 1;
    for (int c : amounts) {
        if (grid->ColumnWidth(c) == 0)
            continue;
        const QModelIndex index = grid->model()->index(row, c);
        QStyleOptionViewItem option;
        option.initFrom(grid);
        option.rect = grid->visualRect(index).adjusted(0, 0, grid->showGrid() ? -1 : 0, 0);
        option.font = grid->CellFont(row, c);
        option.features |= QStyleOptionViewItem::HasDisplay;
        option.text = grid->CellText(row, c);
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        // The text is drawn inside the item's text rect less the style's text margin.
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, grid) + 1;
        const QRect room = grid->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, grid)
                               .adjusted(margin, 0, -margin, 0);
        const qreal need = QFontMetricsF(option.font).horizontalAdvance(option.text);
        if (need > room.width())
            problems << QString("column %1: \"%2\" needs %3 px, has %4").arg(c).arg(option.text).arg(need).arg(room.width());
    }
    return problems.join(", ");
}

// Money cells of the last row not right-aligned, where the window fixes no alignment of its own.
QString MisalignedAmounts(Grid* grid, const GridRule& rule)
{
    QStringList problems;
    const int row = grid->RowCount() - 1;
    for (int c : rule.amounts) {
        const Qt::Alignment horizontal = grid->CellAlignment(row, c) & Qt::AlignHorizontal_Mask;
        if (!rule.amountsAlignedByWindow.contains(c) && horizontal != Qt::AlignRight)
            problems << QString("column %1 aligned %2").arg(c).arg(int(horizontal));
    }
    return problems.join(", ");
}

// The colour most pixels of an image have.
QRgb CommonColour(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb common = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count)
        if (count.value() > counts.value(common))
            common = count.key();
    return common;
}

// Why the heading rows of a scrolled list are not at the top of it ("" when they are).
QString HeadingsProblem(Grid* grid)
{
    QTableView* strip = HeadingStrip(grid);
    if (!strip || !strip->isVisible())
        return "no heading strip";
    const QRect lines = grid->viewport()->geometry();
    const QRect shown = strip->geometry();
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    if (shown.bottom() + 1 != lines.top() || shown.height() < grid->HeadingRows() * rowHeight
        || shown.left() != lines.left() || shown.width() != lines.width())
        return QString("strip at %1,%2 %3x%4 above lines at %5,%6")
            .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
            .arg(lines.x()).arg(lines.y());
    if (lines.height() % rowHeight != 0)
        return QString("lines %1 px high show a part of a row").arg(lines.height());
    for (int r = 0; r < grid->HeadingRows(); ++r)
        if (!grid->isRowHidden(r))
            return QString("heading row %1 scrolls with the lines").arg(r);
    if (CommonColour(strip->viewport()->grab().toImage())
        == CommonColour(grid->viewport()->grab().toImage()))
        return "headings not shaded apart from the lines";
    return {};
}

// A screen whose free area is lower than the windows' given height of 738 (with the frame).
bool LowScreen(const QWidget* window)
{
    return window->screen()->availableGeometry().height() < 738;
}

// Where a window breaks the size rules on the screen it opens on ("" when it keeps them): a
// fixed size without a maximise box, inside the screen's available area, and not scrolling:
// every button and every amount in view as the window opens (lists may show fewer rows).
QString ScreenProblem(QWidget* window)
{
    QStringList problems;
    if (window->minimumSize() != window->maximumSize())
        problems << "resizable";
    if (window->windowFlags() & Qt::WindowMaximizeButtonHint)
        problems << "maximise box";
    const QRect available = window->screen()->availableGeometry();
    const QRect outer(window->pos(), window->size() + QSize(FrameWidth, FrameHeight));
    if (!available.contains(outer))
        problems << QString("window %1,%2 %3x%4 outside the available %5x%6")
                        .arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height())
                        .arg(available.width()).arg(available.height());
    if (window->findChild<QScrollArea*>("scrollArea"))
        problems << "the window scrolls";
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window) || button->window() != window)
            continue;
        const QRect at(button->mapTo(window, QPoint(0, 0)), button->size());
        if (!window->rect().contains(at))
            problems << Describe(button) + " out of view";
    }
    // Picture buttons drawn from pictures with a device pixel for each screen pixel (up to 2x).
    const qreal ratio = qMin(window->devicePixelRatioF(), 2.0);
    for (PictureButton* button : window->findChildren<PictureButton*>()) {
        const QPixmap face = button->icon().pixmap(button->iconSize(), ratio);
        if (face.width() < qCeil(button->iconSize().width() * ratio))
            problems << Describe(button) + QString(" picture %1 px wide for %2 px at %3x")
                                               .arg(face.width()).arg(button->iconSize().width()).arg(ratio);
    }
    // An empty native title would show the program's name.
    if (window->windowTitle().isEmpty() && window->windowHandle()
        && (window->windowHandle()->title().isEmpty() || !window->windowHandle()->title().trimmed().isEmpty()))
        problems << "caption \"" + window->windowHandle()->title() + "\" where there is none";
    return problems.join(", ");
}

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void controlsInsideTheirWindowWithWholeTexts_data();
    void controlsInsideTheirWindowWithWholeTexts();
    void windowsFitTheScreenAtAFixedSize_data();
    void windowsFitTheScreenAtAFixedSize();
    void listsShowTheirRowsAndColumns_data();
    void listsShowTheirRowsAndColumns();
    void amountsStandBesideTheirCaptions_data();
    void amountsStandBesideTheirCaptions();
    void recordQueryShowsAWholeCaseNote();
    void mainWindowKeepsItsButtonsInside_data();
    void mainWindowKeepsItsButtonsInside();
    void everyOneLineBoxDropsControlCharacters_data();
    void everyOneLineBoxDropsControlCharacters();

private:
    // The window of the current data row, shown at its size.
    Opened Open(const QString& name);
    std::unique_ptr<TestProgram> program_;
    std::unique_ptr<FakeProcesses> processes_;
};

void LayoutTest::initTestCase()
{
    program_ = std::make_unique<TestProgram>();
    processes_ = std::make_unique<FakeProcesses>(QStringList{});
    AttachSkin(25, App().ProgramDirectory);
}

Opened LayoutTest::Open(const QString& name)
{
    App().ProductTitle = "Qelvoro口腔门诊管理系统1.0";
    App().InstitutionName = "阳光口腔门诊部";
    App().InstitutionPhone = "0531-88886666";
    program_->LogInAs("admin", "管理员");
    const WindowCase* c = FindWindow(name);
    if (!c)
        return {};
    Opened opened = c->open();
    opened.window->show();
    Settle();
    return opened;
}

void LayoutTest::controlsInsideTheirWindowWithWholeTexts_data()
{
    QTest::addColumn<QString>("window");
    for (const WindowCase& c : Windows())
        QTest::newRow(qPrintable(c.name)) << c.name;
}

void LayoutTest::controlsInsideTheirWindowWithWholeTexts()
{
    QFETCH(QString, window);
    MessageScript messages;
    Opened opened = Open(window);
    QVERIFY(opened.window);
    VERIFY_MESSAGES(messages);
    QStringList problems;
    CheckControls(opened.window, problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
}

void LayoutTest::windowsFitTheScreenAtAFixedSize_data()
{
    controlsInsideTheirWindowWithWholeTexts_data();
}

void LayoutTest::windowsFitTheScreenAtAFixedSize()
{
    QFETCH(QString, window);
    MessageScript messages;
    Opened opened = Open(window);
    QVERIFY(opened.window);
    VERIFY_MESSAGES(messages);
    const QString problem = ScreenProblem(opened.window);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The window cannot be made larger or smaller.
    const QSize size = opened.window->size();
    opened.window->resize(size + QSize(100, 100));
    Settle();
    QCOMPARE(opened.window->size(), size);
}

void LayoutTest::listsShowTheirRowsAndColumns_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("gridIndex");
    for (const WindowCase& c : Windows())
        for (int i = 0; i < c.grids.size(); ++i)
            QTest::addRow("%s %s", qPrintable(c.name), qPrintable(c.grids[i].name)) << c.name << i;
}

void LayoutTest::listsShowTheirRowsAndColumns()
{
    QFETCH(QString, window);
    QFETCH(int, gridIndex);
    MessageScript messages;
    Opened opened = Open(window);
    QVERIFY(opened.window);
    VERIFY_MESSAGES(messages);
    const GridRule& rule = FindWindow(window)->grids[gridIndex];
    auto* grid = opened.window->findChild<Grid*>(rule.name);
    QVERIFY(grid);

    // Grid text at least at the window's size.
    QVERIFY2(QFontInfo(grid->font()).pixelSize() >= QFontInfo(opened.window->font()).pixelSize(),
             qPrintable(QString("grid text %1 px").arg(QFontInfo(grid->font()).pixelSize())));

    // Rows no lower than the compact rows of the history box, however low the window.
    QVERIFY2(grid->verticalHeader()->defaultSectionSize() >= CompactGridRowHeight,
             qPrintable(QString("rows %1 px high").arg(grid->verticalHeader()->defaultSectionSize())));

    // As many rows as the rule counts on (fewer where a list gives rows to a lower window, but
    // never fewer than three lines): no scroll bar, the columns as the window built them with
    // their wide widths.
    int rowsShown = rule.rowsBeforeBar;
    if (rule.rowsBeforeBar > 0) {
        const int inView = grid->LinesInView() + grid->HeadingRows();
        if (rule.givesRows && LowScreen(opened.window))
            QVERIFY2(inView < rule.rowsBeforeBar && inView >= grid->HeadingRows() + 3,
                     qPrintable(QString("%1 rows in view").arg(inView)));
        else
            QCOMPARE(inView, rule.rowsBeforeBar);
        rowsShown = inView;
    }
    for (const Narrowing& n : rule.narrowed)
        QCOMPARE(grid->ColumnWidth(n.column), n.wide);
    FillRows(grid, qMax(rowsShown, 3), rule.amounts);
    QString problem = FitProblem(grid, false, rule.overhang);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = ElidedAmounts(grid, rule.amounts);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = MisalignedAmounts(grid, rule);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    if (rule.rowsBeforeBar == 0)
        return;

    // The window's own search lists the records (or the user adds the lines): as many lines as
    // the rule counts on keep the columns wide without a scroll bar; one more line narrows them
    // and brings the scroll bar; a list twice as long scrolls beside the narrowed columns.
    QVERIFY2(rule.fill || rule.list, "a long list needs its records");
    RecordsCleared cleared{*program_};
    const int linesShown = rowsShown - grid->HeadingRows();
    for (const int lines : {linesShown, linesShown + 1, linesShown * 2 + 10}) {
        const bool longList = lines > linesShown;
        ClearRecords(*program_);
        if (rule.fill)
            rule.fill(*program_, lines);
        opened = Open(window);
        QVERIFY(opened.window);
        if (rule.list) {
            rule.list(opened.window, lines);
            Settle();
        }
        grid = opened.window->findChild<Grid*>(rule.name);
        QVERIFY(grid);
        QCOMPARE(grid->RowCount(), grid->HeadingRows() + lines);
        for (const Narrowing& n : rule.narrowed)
            QCOMPARE(grid->ColumnWidth(n.column), longList ? n.narrow : n.wide);
        QCOMPARE(grid->verticalScrollBar()->isVisible(), longList);
        problem = FitProblem(grid, longList, rule.overhang);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    for (int c : rule.amounts)
        grid->SetCellText(grid->RowCount() - 1, c, "99999.99");
    Settle();
    VERIFY_MESSAGES(messages);
    problem = FitProblem(grid, true, rule.overhang);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = ElidedAmounts(grid, rule.amounts);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Scrolled to its end, the list keeps its headings at the top; no key takes the cursor
    // onto them, and Ctrl+Home goes to the first line.
    grid->setFocus();
    grid->scrollToBottom();
    Settle();
    problem = HeadingsProblem(grid);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const int firstLine = grid->HeadingRows();
    grid->SetCursor(firstLine + 1, 0);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid->CursorRow(), grid->RowCount() - 1);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(grid->CursorRow(), firstLine);
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(grid->CursorRow(), firstLine);
    QTest::keyClick(grid, Qt::Key_PageDown);
    QTest::keyClick(grid, Qt::Key_PageUp);
    QTest::keyClick(grid, Qt::Key_PageUp);
    QCOMPARE(grid->CursorRow(), firstLine);
    ClickCell(grid, 0, 0);
    QCOMPARE(grid->CursorRow(), firstLine);
    QVERIFY(grid->selectionModel()->selectedRows().size() <= 1);
    for (const QModelIndex& selected : grid->selectionModel()->selectedIndexes())
        QVERIFY(selected.row() >= firstLine);
}

void LayoutTest::amountsStandBesideTheirCaptions_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("labels");
    const QStringList billLabels{"透明标签57", "透明标签单价", "透明标签售价"};
    QTest::newRow("NewPatientReceptionWindow") << "NewPatientReceptionWindow" << billLabels;
    QTest::newRow("RevisitReceptionWindow")
        << "RevisitReceptionWindow" << billLabels + QStringList{"透明已付款", "透明欠费"};
    QTest::newRow("OutpatientRecordQueryWindow")
        << "OutpatientRecordQueryWindow" << QStringList{"透明标准金额", "透明实收金额", "透明欠费"};
    QTest::newRow("LabOrderManagementWindow")
        << "LabOrderManagementWindow" << QStringList{"透明标准收费", "透明实际收取", "透明欠费"};
}

// The shown sibling controls on the row of w, left to right.
QList<QWidget*> RowOf(QWidget* w)
{
    QList<QWidget*> row;
    for (QWidget* other : w->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (other->isVisibleTo(w->parentWidget()) && !other->isWindow()
            && other->geometry().top() < w->geometry().bottom() && w->geometry().top() < other->geometry().bottom())
            row.append(other);
    std::sort(row.begin(), row.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    return row;
}

void LayoutTest::amountsStandBesideTheirCaptions()
{
    // The largest amount shows whole right after its own caption, or against its unit "元" in
    // a column of its own; a clear gap parts it from the next caption or control.
    constexpr int ClearGap = 10;
    QFETCH(QString, window);
    QFETCH(QStringList, labels);
    MessageScript messages;
    Opened opened = Open(window);
    QVERIFY(opened.window);
    VERIFY_MESSAGES(messages);
    for (const QString& name : labels) {
        auto* label = opened.window->findChild<TransparentLabel*>(name);
        QVERIFY2(label, qPrintable(name));
        label->setText("99999.99");
        const QString problem = TextProblem(label);
        QVERIFY2(problem.isEmpty(), qPrintable(name + ": " + problem));
        const QList<QWidget*> row = RowOf(label);
        const int at = int(row.indexOf(label));
        QVERIFY2(at > 0, qPrintable(name + " has no caption before it"));
        auto* caption = qobject_cast<QLabel*>(row[at - 1]);
        QVERIFY2(caption && !caption->text().isEmpty(), qPrintable(name + " follows " + Describe(row[at - 1])));
        const QRect drawn = VisibleRect(label);
        auto* unit = at + 1 < row.size() ? qobject_cast<QLabel*>(row[at + 1]) : nullptr;
        if (unit && unit->text() == "元") {
            QVERIFY2(drawn.right() == label->geometry().right() && unit->x() == label->geometry().right() + 1,
                     qPrintable(name + " stands apart from its unit"));
            continue;
        }
        QVERIFY2(caption->geometry().right() + 1 == label->x() && drawn.left() == label->x(),
                 qPrintable(QString("%1 starts %2 px after its caption").arg(name).arg(drawn.left() - caption->geometry().right() - 1)));
        if (at + 1 < row.size()) {
            const int gap = row[at + 1]->x() - drawn.right() - 1;
            QVERIFY2(gap >= ClearGap, qPrintable(QString("%1 is %2 px from %3").arg(name).arg(gap).arg(Describe(row[at + 1]))));
        }
    }
}

void LayoutTest::recordQueryShowsAWholeCaseNote()
{
    // Four lines and more: more than the two lines the box shows at once.
    const QString note = "左下第一磨牙冷热刺激痛三天，夜间自发痛，叩痛（+），牙龈轻度红肿；"
                         "X线片示根尖周透射影，建议根管治疗后全冠修复，嘱一周后复诊。"
                         "既往有青霉素过敏史，高血压病史五年，服药控制良好；"
                         "右上第二前磨牙远中邻面龋，已充填，嘱勿咬硬物，保持口腔卫生，定期复查。";
    program_->Exec("insert into 病历记录 (门诊号, 姓名, 就诊时间, 病历记录) values (1, '王五', '2014-03-15', '"
                   + note + "')");
    MessageScript messages;
    Opened opened = Open("OutpatientRecordQueryWindow");
    VERIFY_MESSAGES(messages);
    auto* shown = opened.window->findChild<QLabel*>("透明简要病历");
    QVERIFY(shown);
    QCOMPARE(shown->text(), note);
    QVERIFY(shown->wordWrap());
    // Every line is there: the label is as high as its wrapped text, and its box scrolls to
    // the last line.
    QVERIFY(shown->height() >= shown->heightForWidth(shown->width()));
    auto* box = qobject_cast<QScrollArea*>(shown->parentWidget()->parentWidget());
    QVERIFY(box);
    QVERIFY(box->verticalScrollBar()->maximum() > 0);
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    const QRect inView = QRect(shown->mapTo(box->viewport(), QPoint(0, 0)), shown->size());
    QCOMPARE(inView.bottom(), box->viewport()->rect().bottom());
    QStringList problems;
    CheckControls(opened.window, problems);
    program_->Exec("delete from 病历记录");
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
}

void LayoutTest::mainWindowKeepsItsButtonsInside_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("given");
    QTest::newRow("given size") << QSize(1018, 706) << true;
    QTest::newRow("800 x 600 less a taskbar") << QSize(794, 528) << false;
    QTest::newRow("1024 x 768 less a taskbar") << QSize(1018, 696) << false;
}

void LayoutTest::mainWindowKeepsItsButtonsInside()
{
    // The main window at the size a screen gives it: every control inside, the five large
    // buttons in their row without overlapping, at their own places where the window has its
    // given size.
    QFETCH(QSize, client);
    QFETCH(bool, given);
    MessageScript messages;
    Opened opened = Open("MainWindow");
    QVERIFY(opened.window);
    opened.window->setFixedSize(client);
    Settle();
    VERIFY_MESSAGES(messages);
    QStringList problems;
    CheckControls(opened.window, problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    const QStringList row{"超级新患者接诊", "超级预约患者接诊", "超级按钮外加工", "超级按钮门诊记录查询", "超级按钮后台管理"};
    int right = -1;
    for (int i = 0; i < row.size(); ++i) {
        auto* button = opened.window->findChild<PictureButton*>(row[i]);
        QVERIFY(button);
        QVERIFY2(button->x() > right, qPrintable(row[i] + " overlaps the button before it"));
        right = button->geometry().right();
        if (given)
            QCOMPARE(button->pos(), QPoint(92 + i * 175, 160));
    }
}

void LayoutTest::everyOneLineBoxDropsControlCharacters_data()
{
    controlsInsideTheirWindowWithWholeTexts_data();
}

void LayoutTest::everyOneLineBoxDropsControlCharacters()
{
    // Each box the user can type into, the boxes of editable combo boxes included, cleans what
    // reaches it (the date boxes check their own texts).
    QFETCH(QString, window);
    MessageScript messages;
    Opened opened = Open(window);
    QVERIFY(opened.window);
    QStringList problems;
    for (QLineEdit* box : opened.window->findChildren<QLineEdit*>()) {
        if (box->isReadOnly() || qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            continue;
        QString text = QString("张") + QChar(0) + "三\r\n";
        int cursor = int(text.size());
        if (!box->validator() || box->validator()->validate(text, cursor) == QValidator::Invalid
            || text != u"张三" || cursor != 2)
            problems << Describe(box);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    VERIFY_MESSAGES(messages);
}

QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
