/*
 * Receives new patients one after another into a single ReceptionDraft that every box of the form
 * writes into. Typing a name looks up namesakes and settles the patient's details and key. Changes
 * in the hidden key box reload the visit history. SaveVisit writes the draft and, only when the
 * save fully succeeds, takes the next outpatient number and clears the form for the next patient.
 * The clinical block and the bill area share the same draft and this window's connection.
 */
#include "reception/NewPatientReceptionWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/stores/PatientStore.h"
#include "db/stores/VisitStore.h"
#include "platform/Look.h"
#include "platform/Platform.h"
#include "reception/AddressPickerWindow.h"
#include "reception/BillArea.h"
#include "reception/ClinicalBlock.h"
#include "reception/ReceptionControls.h"
#include "reception/ReturningPatientPickerWindow.h"
#include "reception/VisitWriter.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/KeyedList.h"
#include "widgets/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

NewPatientReceptionWindow::NewPatientReceptionWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("NewPatientReceptionWindow");
    SetOuterSize(this, 1024, 738);
    IgnoreEscape(this);

    分组框1 = NamedControl<QGroupBox>(this, "分组框1");
    分组框1->setGeometry(0, 0, 1018, 40);
    透明标签1 = PlaceLabel(分组框1, "透明标签1", QString(), 10, 10, 400, 24);
    透明标签63 = PlaceLabel(分组框1, "透明标签63", QString(), 600, 10, 400, 24);
    透明标签63->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The hidden box holds the patient key, and its text changes drive LoadVisitHistory.
    编辑框患者ID = HiddenBox(分组框1, "编辑框患者ID");

    BuildPatientBlock();

    分组框3 = NamedControl<QGroupBox>(this, "分组框3");
    分组框3->setGeometry(4, 222, 392, 260);
    // The block edits the draft's clinical notes in place. 按钮5 and 按钮4 are the names its diagnosis
    // and treatment buttons get in this window.
    临床区 = new ClinicalBlock(分组框3, draft_.clinical, "按钮5", "按钮4");
    临床区->setGeometry(4, 18, 384, 236);

    分组框4 = NamedControl<QGroupBox>(this, "分组框4");
    分组框4->setTitle("既往就诊史");
    分组框4->setGeometry(4, 484, 392, 188);
    高级表格1 = NamedControl<Grid>(分组框4, "高级表格1");
    高级表格1->setGeometry(3, 18, 386, 166);
    UseCompactRows(高级表格1);  // ten rows of history in the box
    // Column 3 holds the arrears, which LoadVisitHistory writes as money.
    高级表格1->SetMoneyColumns({3});

    // The bill area is given the connection here, but the connection is opened further down,
    // before the lab combo is filled.
    票据区 = new BillArea(this, 数据库连接1, draft_);
    票据区->setGeometry(400, 46, 604, 620);
    超级按钮保存病历 = new PictureButton(票据区->分组框6, "保存病历", ":/pictures/save_visit.png");
    超级按钮保存病历->setObjectName("超级按钮保存病历");
    超级按钮保存病历->setGeometry(510, 8, 88, 58);

    透明标签5 = PlaceLabel(this, "透明标签5",
                          "注意：实际收取是您优惠后实际给患者的总价，此项有利于业务流水的统计。", 8, 674, 990, 24);

    临床区->LinkBills(票据区);
    // On a low screen the history shows fewer visits, the bills lower lines.
    ListsGiveHeight(this, {{高级表格1}, {票据区->高级表格2, 票据区->高级表格3}});

    // The draft takes every change of the patient block first. The patient's key is the
    // draft's; the hidden box shows it, and what is written into the box goes into the draft.
    KeepText(编辑框姓名, draft_.patient.name);
    KeepText(组合框性别, draft_.patient.sex);
    KeepText(编辑框年龄, draft_.patient.age);
    KeepText(编辑框电话, draft_.patient.phone);
    KeepText(编辑框住址, draft_.patient.address);
    KeepText(编辑框参合证号, draft_.patient.card);
    // The key box is tied to the draft before LoadVisitHistory is connected to it, and
    // LoadVisitHistory reads the key from the draft.
    KeepText(编辑框患者ID, draft_.patient.key);
    connect(编辑框姓名, &QLineEdit::textChanged, this, &NewPatientReceptionWindow::LookUpName);
    // Leaving the name box runs the fuller check, which strips spaces and may offer the
    // returning-patient picker.
    OnFocusLost(编辑框姓名, [this] { CheckName(); });
    connect(按钮3, &QPushButton::clicked, this, &NewPatientReceptionWindow::SearchPatient);
    connect(按钮添加到患者资料库, &QPushButton::clicked, this,
            &NewPatientReceptionWindow::RegisterPatient);
    connect(编辑框患者ID, &QLineEdit::textChanged, this, &NewPatientReceptionWindow::LoadVisitHistory);
    connect(按钮选择地址, &QPushButton::clicked, this, &NewPatientReceptionWindow::OpenAddressPicker);
    connect(超级按钮保存病历, &QToolButton::clicked, this, &NewPatientReceptionWindow::SaveVisit);

    // Enter moves along the patient block into the clinical block.
    OnEnter(编辑框姓名, [this] { 组合框性别->setFocus(); });
    OnEnter(组合框性别, [this] { 编辑框年龄->setFocus(); });
    OnEnter(编辑框年龄, [this] { 编辑框电话->setFocus(); });
    OnEnter(编辑框电话, [this] { 编辑框住址->setFocus(); });
    OnEnter(编辑框住址, [this] { 编辑框参合证号->setFocus(); });
    // The last box of the patient block hands over to body temperature, the first box of the
    // clinical block.
    OnEnter(编辑框参合证号, [this] { 临床区->编辑框体温->setFocus(); });

    // Creation.
    setWindowTitle(App().InstitutionName + "新患者接诊");
    // The visit date is set once, when the window opens; neither the save nor the reset sets it
    // again.
    draft_.visitDate = FormatDate(Now());
    透明标签就诊时间->setText(draft_.visitDate);
    透明标签1->setText("当前接诊医生：" + App().LoginState.UserName);
    透明标签63->setText(App().ProductTitle);
    // The treatment column starts 134 wide, the width LoadVisitHistory restores when all visits
    // fit in view.
    WriteListHeadings(高级表格1,
                      {{"就诊时间", 80}, {"临床诊断", 110}, {"治疗措施", 134}, {"欠费", 60}}, 3);
    // The connection is opened before the lab combo and the outpatient number, because both read
    // through it.
    OpenWindowDatabase(this, 数据库连接1);
    票据区->FillLabCombo();
    NextOutpatientNumber();
}

NewPatientReceptionWindow::~NewPatientReceptionWindow()
{
    // Take the focus away while the handlers can still run, so no name check runs on a half
    // destroyed window.
    closing_ = true;
    // Clearing focus on a child fires its focus-out while closing_ is already set. CheckName then
    // returns at once instead of reading the database or opening a dialog.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
}

void NewPatientReceptionWindow::BuildPatientBlock()
{
    分组框2 = NamedControl<QGroupBox>(this, "分组框2");
    分组框2->setGeometry(4, 44, 392, 176);

    PlaceLabel(分组框2, QString(), "门诊号：", 8, 18, 50, 24);
    透明标签门诊号 = PlaceLabel(分组框2, "透明标签门诊号", QString(), 58, 18, 70, 24);
    PlaceLabel(分组框2, QString(), "患者ID：", 130, 18, 50, 24);
    透明标签患者ID = PlaceLabel(分组框2, "透明标签患者ID", QString(), 180, 18, 60, 24);
    PlaceLabel(分组框2, QString(), "就诊时间：", 244, 18, 64, 24);
    透明标签就诊时间 = PlaceLabel(分组框2, "透明标签就诊时间", QString(), 308, 18, 80, 24);

    PlaceLabel(分组框2, QString(), "姓 名：", 8, 48, 48, 24);
    编辑框姓名 = Box(分组框2, "编辑框姓名", 56, 48, 90);
    PlaceLabel(分组框2, QString(), "性 别：", 152, 48, 48, 24);
    组合框性别 = NamedControl<QComboBox>(分组框2, "组合框性别");
    组合框性别->addItems({"男", "女"});
    组合框性别->setCurrentIndex(0);
    组合框性别->setGeometry(200, 48, 56, 24);
    PlaceLabel(分组框2, QString(), "年 龄：", 262, 48, 48, 24);
    编辑框年龄 = Box(分组框2, "编辑框年龄", 310, 48, 74);

    PlaceLabel(分组框2, QString(), "电 话：", 8, 78, 48, 24);
    编辑框电话 = Box(分组框2, "编辑框电话", 56, 78, 130);
    PlaceLabel(分组框2, QString(), "住 址：", 8, 108, 48, 24);
    编辑框住址 = Box(分组框2, "编辑框住址", 56, 108, 262);
    按钮选择地址 = MakeButton(分组框2, "按钮选择地址", "选 择");
    按钮选择地址->setGeometry(322, 107, 62, 26);
    PlaceLabel(分组框2, QString(), "参合证号", 192, 78, 56, 24);
    编辑框参合证号 = Box(分组框2, "编辑框参合证号", 250, 78, 134);

    按钮3 = MakeButton(分组框2, "按钮3", "查找患者");
    按钮3->setGeometry(56, 140, 120, 28);
    按钮添加到患者资料库 = MakeButton(分组框2, "按钮添加到患者资料库", "添加到患者资料库");
    按钮添加到患者资料库->setGeometry(200, 140, 150, 28);
}

void NewPatientReceptionWindow::FillPatientFields(const PatientData& patient)
{
    // Any sex other than 男 selects the second entry.
    组合框性别->setCurrentIndex(patient.sex == "男" ? 0 : 1);
    编辑框年龄->setText(patient.age);
    编辑框住址->setText(patient.address);
    编辑框电话->setText(patient.phone);
    编辑框参合证号->setText(patient.card);
    // The name is left untouched, since it is the text that was looked up.
    SetPatientKey(patient.key);
}

void NewPatientReceptionWindow::SetPatientKey(const QString& key)
{
    draft_.patient.key = key;
    SetBoxText(编辑框患者ID, draft_.patient.key);
}

void NewPatientReceptionWindow::ClearPatientFields()
{
    // Index 0 (男) is the default of a fresh form. The key is not changed here.
    组合框性别->setCurrentIndex(0);
    编辑框年龄->clear();
    编辑框住址->clear();
    编辑框参合证号->clear();
    编辑框电话->clear();
}

QList<PatientData> NewPatientReceptionWindow::Namesakes(const QString& name)
{
    // A failed read has been reported; the form then goes on as for a name nobody has.
    return PatientStore(数据库连接1).FindByName(name).value_or(QList<PatientData>());
}

// Runs on every edit of the name. It settles the rest of the patient block and the key according
// to how many patients carry the typed name.
void NewPatientReceptionWindow::LookUpName()
{
    const QString name = 编辑框姓名->text();
    // An emptied name clears the details but keeps the key.
    if (name.isEmpty()) {
        ClearPatientFields();
        return;
    }
    // With several namesakes, say keys 12 and 30, a current key of 30 stays while a current key of
    // 7 is cleared; the details stay as typed either way.
    const QList<PatientData> namesakes = Namesakes(name);
    const QString key = draft_.patient.key;
    // With no namesake the form is for a new patient, so both the details and the key are cleared.
    if (namesakes.isEmpty()) {
        ClearPatientFields();
        SetPatientKey(QString());
    } else if (namesakes.size() == 1) {
        // With exactly one namesake, that patient's details and key are taken, even if another
        // patient was on the form.
        FillPatientFields(namesakes.first());
    } else if (std::none_of(namesakes.begin(), namesakes.end(),
                            [&key](const PatientData& patient) { return patient.key == key; })) {
        // Several namesakes: the key of an earlier patient must not stay on the form.
        SetPatientKey(QString());
    }
}

void NewPatientReceptionWindow::CheckName()
{
    // Either flag set by the destructor or an empty name ends the check before any read.
    if (closing_ || 编辑框姓名->text().isEmpty())
        return;
    QString name = 编辑框姓名->text();
    // All whitespace is dropped, so "张 三 " becomes "张三", and the cleaned name is written back
    // before the lookup.
    name.removeIf([](QChar c) { return c.isSpace(); });
    SetBoxText(编辑框姓名, name);
    const QList<PatientData> namesakes = Namesakes(name);
    // Several namesakes only lead to a question: the picker opens on Yes, and its pick goes to
    // TakePatient. No namesake leaves the form as it is.
    if (namesakes.size() > 1) {
        if (ShowMessage("患者资料库中有" + QString::number(namesakes.size()) + "位重名患者，是否选择添加？",
                        MbQuestionYesNo, "温馨提示！")
            == AnswerYes)
            OpenReturningPatientPicker();
    } else if (namesakes.size() == 1) {
        FillPatientFields(namesakes.first());
    }
}

void NewPatientReceptionWindow::SearchPatient()
{
    // A failed read counts as no match, so the not-found message shows in that case too.
    if (PatientStore(数据库连接1).AnyFound(编辑框姓名->text()).value_or(false))
        OpenReturningPatientPicker();
    else
        ShowMessage("患者信息库中未搜索到您要找的患者，请在姓名栏内重新输入条件", MbOk, "信息提示！");
}

void NewPatientReceptionWindow::OpenReturningPatientPicker()
{
    // The picker lives on the stack and exec blocks until it closes, so the connection to
    // TakePatient ends with it.
    ReturningPatientPickerWindow picker(this, 编辑框姓名->text());
    connect(&picker, &ReturningPatientPickerWindow::PatientPicked, this, &NewPatientReceptionWindow::TakePatient);
    picker.exec();
}

void NewPatientReceptionWindow::TakePatient(const PatientData& patient)
{
    SetBoxText(编辑框姓名, patient.name);
    SetBoxText(编辑框年龄, patient.age);
    SetBoxText(编辑框住址, patient.address);
    SetBoxText(编辑框电话, patient.phone);
    // A patient without a sex leaves the choice as it is.
    if (patient.sex == "男")
        组合框性别->setCurrentIndex(0);
    else if (patient.sex == "女")
        组合框性别->setCurrentIndex(1);
    透明标签患者ID->setText(patient.key);
    SetPatientKey(patient.key);
    SetBoxText(编辑框参合证号, patient.card);
}

void NewPatientReceptionWindow::RegisterPatient()
{
    const QString name = 编辑框姓名->text();
    // Name, age and address are required and are checked in that order, with one message each.
    // Phone and card may stay empty.
    if (name.isEmpty()) {
        ShowMessage("请正确填写患者姓名再点击添加到患者信息库", MbOk, "温馨提示！");
        return;
    }
    if (编辑框年龄->text().isEmpty()) {
        ShowMessage("请正确填写患者年龄再点击添加到患者信息库", MbOk, "温馨提示！");
        return;
    }
    if (编辑框住址->text().isEmpty()) {
        ShowMessage("请正确填写患者家庭住址或工作单位再点击添加到患者信息库", MbOk, "温馨提示！");
        return;
    }
    // A failed read counts as no namesakes, so no question is asked.
    const qsizetype namesakes = Namesakes(name).size();
    // Namesakes only warn: on Yes the patient is still added as another row under the same name.
    if (namesakes >= 1
        && ShowMessage("患者资料库中有与" + name + "同名患者" + QString::number(namesakes)
                           + "位，是否继续添加？",
                       MbExclamationYesNo, "温馨提示！") != AnswerYes)
        return;

    // The row is saved only when every column was written; otherwise nothing is added.
    PatientStore patients(数据库连接1);
    PatientData patient;
    patient.name = name;
    // The change time recorded is the registration time.
    patient.changed = FormatDateTime(Now());
    patient.sex = 组合框性别->currentText();
    patient.age = 编辑框年龄->text();
    patient.address = 编辑框住址->text();
    patient.phone = 编辑框电话->text();
    patient.card = 编辑框参合证号->text();
    // The initials come from the name through PinyinInitials and are then upper-cased.
    patient.initials = PinyinInitials(name).toUpper();
    QString key;
    // AddPatient hands the new row's key back through key. On failure the form's key is left as it
    // was.
    if (!patients.AddPatient(patient, &key)) {
        ShowMessage("患者" + name + "的资料添加失败。。", MbOk, "温馨提示！");
        return;
    }
    ShowMessage("患者" + name + "的资料已添加成功。", MbOk, "温馨提示！");
    // The key of the row just added, not of a namesake another desk added meanwhile.
    SetPatientKey(key);
}

void NewPatientReceptionWindow::LoadVisitHistory()
{
    const QString& key = draft_.patient.key;
    透明标签患者ID->setText(key);
    // With no patient, only row 0, the headings, remains.
    if (key.isEmpty()) {
        高级表格1->SetRowCount(1);
        return;
    }
    // A failed read has been reported; the history then shows no visits.
    const QList<PatientVisit> visits = VisitStore(数据库连接1).VisitsOfPatient(key).value_or(QList<PatientVisit>());
    const int count = int(visits.size());
    // Row 0 holds the headings, so 3 visits make 4 rows: visits 0 to 2 fill rows 1 to 3.
    高级表格1->SetRowCount(count + 1);
    for (int row = 1; row <= count; ++row) {
        const PatientVisit& visit = visits[row - 1];
        // The stored date is parsed and written again in the window's date format.
        高级表格1->SetCellText(row, 0, FormatDate(ParseDateText(visit.visitDate)));
        高级表格1->SetCellText(row, 1, visit.diagnosis);
        高级表格1->SetCellText(row, 2, visit.treatment);
        高级表格1->SetCellText(row, 3, Money2(ToNumber(visit.arrears)));
    }
    高级表格1->SetBlockAlignment(1, 1, count, 2, Qt::AlignLeft);
    // Once the visits outnumber the lines in view (for example 12 visits against 10 lines), the
    // treatment column narrows from 134 to 118.
    高级表格1->SetColumnWidth(2, count > 高级表格1->LinesInView() ? 118 : 134);
}

void NewPatientReceptionWindow::OpenAddressPicker()
{
    // Records this window under 1 as the address picker's caller in the app state. The picker gets
    // the same pair, and its pick fills the address box.
    App().AddressPickerCaller = {1, this};
    AddressPickerWindow picker(this);
    picker.HandPicksTo(1, this, [this](const QString& address) { SetBoxText(编辑框住址, address); });
    picker.exec();
}

void NewPatientReceptionWindow::NextOutpatientNumber()
{
    // An empty answer keeps the number last remembered in the app state; otherwise the stored
    // number replaces it.
    const QString last = VisitStore(数据库连接1).LastOutpatientNumber();
    if (!last.isEmpty())
        App().LastOutpatientNumber = last;
    // The new number is one past the last, so a last number of 1041 gives 1042. It is shown and
    // put into the draft.
    draft_.number = NumberText(ToNumber(App().LastOutpatientNumber) + 1);
    透明标签门诊号->setText(draft_.number);
}

void NewPatientReceptionWindow::SaveVisit()
{
    // Without a key the patient has been neither picked nor registered, so nothing is written.
    if (draft_.patient.key.isEmpty()) {
        ShowMessage("患者基本信息不完善，或未添加到患者资料库。", MbOk, "温馨提示！");
        return;
    }
    if (!ConfirmVisitSave(draft_))
        return;
    const VisitSave saved = WriteVisit(数据库连接1, draft_);
    // Saved under the next free number when another desk took the one shown.
    透明标签门诊号->setText(draft_.number);
    // The patient is chosen again (the key goes, what was typed stays).
    if (saved == VisitSave::PatientChanged)
        SetPatientKey(QString());
    // Any result other than Saved keeps the form as it is for another try.
    if (saved != VisitSave::Saved)
        return;
    // The next number is read after the write, so it follows the visit just saved.
    NextOutpatientNumber();
    ResetAfterSave();
}

void NewPatientReceptionWindow::ResetAfterSave()
{
    // When both bills were empty no clear recomputes; the totals are recomputed once so that an
    // amount typed for this patient does not stay for the next one.
    const bool billsHadLines = 票据区->FeeLineCount() > 0 || 票据区->LabLineCount() > 0;
    票据区->ClearFeeBill();
    票据区->ClearLabBill();
    if (!billsHadLines)
        票据区->RecomputeBillTotals();
    票据区->ClearBillEntry();
    ClearVisitFields();
    // The bill tabs go back to the first page.
    票据区->高级选择夹1->setCurrentIndex(0);
}

void NewPatientReceptionWindow::ClearVisitFields()
{
    // Name, tooth position and days go through SetBoxText, while vital signs, diagnosis, treatment
    // and case notes are cleared directly. Age, phone, address and card are not cleared here.
    SetBoxText(编辑框姓名, QString());
    SetBoxText(临床区->编辑框牙位, QString());
    SetBoxText(临床区->编辑框天数, QString());
    for (QLineEdit* box : {临床区->编辑框心率, 临床区->编辑框体温, 临床区->编辑框舒张压, 临床区->编辑框收缩压,
                           临床区->编辑框初步诊断, 临床区->编辑框治疗措施})
        box->clear();
    临床区->编辑框病历摘要->clear();
    // With the key dropped, the next save is refused until a patient is chosen or registered.
    SetPatientKey(QString());
    // The bill area's cost boxes are cleared here; ResetAfterSave has already emptied the bills
    // themselves.
    for (QLineEdit* box : {票据区->编辑框成本价, 票据区->编辑框外加工成本合计, 票据区->编辑框外加工成本价,
                           票据区->编辑框项目成本价合计})
        box->clear();
}
