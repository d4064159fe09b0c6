/*
 * Builds the revisit reception form: a top bar, the patient block, the summary of the earlier
 * visit, this visit's ClinicalBlock and the BillArea, with the blocks and the window sharing
 * draft_. The constructor loads the earlier visit, found by its 门诊号, into the labels and into the
 * draft's patient. It then sets revisitOf, the visit date and a proposed outpatient number. The
 * check box copies the earlier visit's clinical fields into the block or clears them. The save
 * runs ConfirmVisitSave and then WriteVisit, and the window closes only when WriteVisit returns
 * Saved.
 */
#include "reception/RevisitReceptionWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/stores/VisitStore.h"
#include "platform/Platform.h"
#include "reception/BillArea.h"
#include "reception/ClinicalBlock.h"
#include "reception/ReceptionControls.h"
#include "reception/VisitWriter.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

RevisitReceptionWindow::RevisitReceptionWindow(QWidget* parent, const QString& earlierVisit)
    : QDialog(parent), earlierVisit_(earlierVisit)
{
    setObjectName("RevisitReceptionWindow");
    SetOuterSize(this, 1024, 731);
    IgnoreEscape(this);

    分组框1 = NamedControl<QGroupBox>(this, "分组框1");
    分组框1->setGeometry(0, 0, 1018, 40);
    透明标签1 = PlaceLabel(分组框1, "透明标签1", QString(), 10, 10, 400, 24);
    // The earlier visit's 门诊号 is kept in this box (set further down); FillFromEarlierVisit reads
    // it from here rather than from earlierVisit_.
    编辑框门诊号 = HiddenBox(分组框1, "编辑框门诊号");

    BuildPatientBlock();
    BuildSummary();

    分组框3 = NamedControl<QGroupBox>(this, "分组框3");
    分组框3->setGeometry(4, 354, 392, 292);
    PlaceLabel(分组框3, QString(), "本次接诊记录", 8, 0, 100, 24);
    // The block is given draft_.clinical, whose diagnosis, treatment and appointment
    // ConfirmVisitSave checks before any write.
    临床区 = new ClinicalBlock(分组框3, draft_.clinical, "按钮选择病种", "按钮选择治疗措施");
    临床区->setGeometry(4, 22, 384, 236);
    选择框1 = NamedControl<QCheckBox>(分组框3, "选择框1");
    选择框1->setText("按上次接诊内容填写");
    选择框1->setGeometry(64, 262, 200, 24);

    // The bill area shares 数据库连接1 and the whole draft_ with this window; the draft's feeBill,
    // labBill, paid and arrears are what the save questions look at.
    票据区 = new BillArea(this, 数据库连接1, draft_);
    票据区->setGeometry(400, 46, 604, 620);
    // The save button is placed inside the bill area's group box 分组框6, not in this window's own
    // layout.
    超级按钮1 = new PictureButton(票据区->分组框6, "保存病历", ":/pictures/save_visit.png");
    超级按钮1->setObjectName("超级按钮1");
    超级按钮1->setGeometry(510, 8, 88, 58);

    // Linking needs both blocks to exist, so it comes after the bill area is built.
    临床区->LinkBills(票据区);
    // On a low screen the bills show their lines lower.
    ListsGiveHeight(this, {{票据区->高级表格2, 票据区->高级表格3}});
    connect(选择框1, &QCheckBox::clicked, this, &RevisitReceptionWindow::FillFromEarlierVisit);
    connect(超级按钮1, &QToolButton::clicked, this, &RevisitReceptionWindow::SaveRevisit);

    // Creation.
    setWindowTitle(App().InstitutionName + "预约患者接诊记录");
    透明标签1->setText("当前接诊医生：" + App().LoginState.UserName);
    // LoadEarlierVisit opens 数据库连接1, so it must run before NextOutpatientNumber reads the last
    // number through that connection.
    LoadEarlierVisit();
    票据区->FillLabCombo();
    编辑框门诊号->setText(earlierVisit_);
    // The save marks the earlier visit as revisited.
    qint64 earlier = 0;
    // A 门诊号 that does not parse leaves revisitOf as the draft had it, so no earlier visit is
    // marked on save.
    if (ParseKey(earlierVisit_, &earlier))
        draft_.revisitOf = earlier;
    draft_.visitDate = FormatDate(Now());
    透明就诊时间->setText(draft_.visitDate);
    // The number shown is only a proposal; WriteVisit may store the visit under a later one and
    // write that back into the draft.
    NextOutpatientNumber();
}

void RevisitReceptionWindow::BuildPatientBlock()
{
    // The label rows sit 26 pixels apart (18, 44, 70, 96, 122), each holding a caption followed by
    // its value label.
    分组框2 = NamedControl<QGroupBox>(this, "分组框2");
    分组框2->setGeometry(4, 44, 392, 150);

    PlaceLabel(分组框2, QString(), "门诊号：", 8, 18, 50, 24);
    透明标签门诊号 = PlaceLabel(分组框2, "透明标签门诊号", QString(), 58, 18, 70, 24);
    PlaceLabel(分组框2, QString(), "患者ID：", 130, 18, 50, 24);
    透明标签患者ID = PlaceLabel(分组框2, "透明标签患者ID", QString(), 180, 18, 60, 24);
    PlaceLabel(分组框2, QString(), "就诊时间：", 244, 18, 64, 24);
    透明就诊时间 = PlaceLabel(分组框2, "透明就诊时间", QString(), 308, 18, 80, 24);

    PlaceLabel(分组框2, QString(), "姓 名：", 8, 44, 48, 24);
    透明姓名 = PlaceLabel(分组框2, "透明姓名", QString(), 56, 44, 90, 24);
    PlaceLabel(分组框2, QString(), "性 别：", 152, 44, 48, 24);
    透明性别 = PlaceLabel(分组框2, "透明性别", QString(), 200, 44, 56, 24);
    PlaceLabel(分组框2, QString(), "年 龄：", 262, 44, 48, 24);
    透明年龄 = PlaceLabel(分组框2, "透明年龄", QString(), 310, 44, 74, 24);

    PlaceLabel(分组框2, QString(), "电 话：", 8, 70, 48, 24);
    透明电话 = PlaceLabel(分组框2, "透明电话", QString(), 56, 70, 130, 24);
    PlaceLabel(分组框2, QString(), "参合证号：", 192, 70, 64, 24);
    透明参合证号 = PlaceLabel(分组框2, "透明参合证号", QString(), 256, 70, 128, 24);

    PlaceLabel(分组框2, QString(), "住 址：", 8, 96, 48, 24);
    透明住址 = PlaceLabel(分组框2, "透明住址", QString(), 56, 96, 328, 24);
    PlaceLabel(分组框2, QString(), "医 生：", 8, 122, 48, 24);
    透明医生 = PlaceLabel(分组框2, "透明医生", QString(), 56, 122, 200, 24);
}

void RevisitReceptionWindow::BuildSummary()
{
    // The summary sits just below the patient block: 44 + 150 leaves a 2-pixel gap before 196.
    分组框4 = NamedControl<QGroupBox>(this, "分组框4");
    分组框4->setGeometry(4, 196, 392, 156);
    PlaceLabel(分组框4, QString(), "前次就诊概况", 8, 0, 100, 24);

    PlaceLabel(分组框4, QString(), "预约日期", 8, 22, 56, 24);
    透明预约日期 = PlaceLabel(分组框4, "透明预约日期", QString(), 64, 22, 100, 24);
    PlaceLabel(分组框4, QString(), "就诊日期", 196, 22, 56, 24);
    透明就诊日期 = PlaceLabel(分组框4, "透明就诊日期", QString(), 252, 22, 100, 24);
    PlaceLabel(分组框4, QString(), "牙  位", 8, 48, 56, 24);
    透明牙位 = PlaceLabel(分组框4, "透明牙位", QString(), 64, 48, 320, 24);
    PlaceLabel(分组框4, QString(), "前次诊断", 8, 74, 56, 24);
    透明诊断 = PlaceLabel(分组框4, "透明诊断", QString(), 64, 74, 320, 24);
    PlaceLabel(分组框4, QString(), "治疗措施", 8, 100, 56, 24);
    透明治疗措施 = PlaceLabel(分组框4, "透明治疗措施", QString(), 64, 100, 320, 24);
    PlaceLabel(分组框4, QString(), "收费金额", 8, 126, 56, 24);
    透明已付款 = PlaceLabel(分组框4, "透明已付款", QString(), 64, 126, 82, 24);
    PlaceLabel(分组框4, QString(), "元", 146, 126, 16, 24);
    PlaceLabel(分组框4, QString(), "欠费金额", 196, 126, 56, 24);
    透明欠费 = PlaceLabel(分组框4, "透明欠费", QString(), 252, 126, 82, 24);
    AlignAmounts({透明已付款, 透明欠费});
    PlaceLabel(分组框4, QString(), "元", 334, 126, 16, 24);
}

VisitRecord RevisitReceptionWindow::ReadVisit(const QString& key)
{
    qint64 number = 0;
    // A key that is not a number gives an empty record without touching the database.
    if (!ParseKey(key, &number))
        return {};
    // A missing record from the store becomes an empty VisitRecord, so callers always receive a
    // record and at worst see blank fields.
    return VisitStore(数据库连接1).ReadVisit(number).value_or(VisitRecord());
}

void RevisitReceptionWindow::LoadEarlierVisit()
{
    OpenWindowDatabase(this, 数据库连接1);
    const VisitRecord earlier = ReadVisit(earlierVisit_);
    // This visit's patient is the earlier visit's.
    draft_.patient = earlier.patient;
    // The labels read the draft's own copy, so they show exactly the patient that the save writes.
    const VisitPatient& patient = draft_.patient;
    SetElidedText(透明姓名, patient.name);
    透明性别->setText(patient.sex);
    透明年龄->setText(patient.age);
    SetElidedText(透明住址, patient.address);
    透明电话->setText(patient.phone);
    SetElidedText(透明参合证号, patient.card);
    透明标签患者ID->setText(patient.key);
    // The stored date texts are parsed and then reformatted, so both labels show FormatDate's form
    // whatever form the text was stored in.
    透明预约日期->setText(FormatDate(ParseDateText(earlier.clinical.appointment)));
    透明就诊日期->setText(FormatDate(ParseDateText(earlier.day)));
    SetElidedText(透明牙位, earlier.clinical.tooth);
    SetElidedText(透明诊断, earlier.clinical.diagnosis);
    SetElidedText(透明治疗措施, earlier.clinical.treatment);
    // The charged and arrears texts are turned into numbers and shown with Money2.
    透明已付款->setText(Money2(ToNumber(earlier.charged)));
    透明欠费->setText(Money2(ToNumber(earlier.arrears)));
    透明医生->setText(earlier.doctor);
}

void RevisitReceptionWindow::FillFromEarlierVisit()
{
    ClinicalBlock* block = 临床区;
    // When clicked fires, isChecked already gives the new state, so checking copies and unchecking
    // clears.
    if (选择框1->isChecked()) {
        // The earlier visit is read again from the database on each check, using the 门诊号 in the
        // hidden box.
        const VisitRecord earlier = ReadVisit(编辑框门诊号->text());
        block->编辑框体温->setText(earlier.clinical.temperature);
        block->编辑框心率->setText(earlier.clinical.heartRate);
        block->编辑框收缩压->setText(earlier.clinical.systolic);
        block->编辑框舒张压->setText(earlier.clinical.diastolic);
        block->编辑框初步诊断->setText(earlier.clinical.diagnosis);
        block->编辑框治疗措施->setText(earlier.clinical.treatment);
        // Also an unchanged tooth position goes on to the lab page.
        SetBoxText(block->编辑框牙位, earlier.clinical.tooth);
        block->编辑框病历摘要->setPlainText(earlier.clinical.notes);
    } else {
        // Unchecking clears the vital signs, the diagnosis, the treatment and the notes.
        for (QLineEdit* box : {block->编辑框体温, block->编辑框心率, block->编辑框收缩压, block->编辑框舒张压,
                               block->编辑框初步诊断, block->编辑框治疗措施})
            box->clear();
        block->编辑框病历摘要->clear();
    }
}

void RevisitReceptionWindow::NextOutpatientNumber()
{
    // The last stored number plus one, turned back into text; for example, "1041" gives "1042".
    draft_.number = NumberText(ToNumber(VisitStore(数据库连接1).LastOutpatientNumber()) + 1);
    透明标签门诊号->setText(draft_.number);
}

void RevisitReceptionWindow::SaveRevisit()
{
    // A No to any question, or a failed required field, returns before anything is written.
    if (!ConfirmVisitSave(draft_))
        return;
    // The earlier visit is marked in the same transaction as the new one is written.
    const VisitSave saved = WriteVisit(数据库连接1, draft_);
    // Saved under the next free number when another desk took the one shown.
    透明标签门诊号->setText(draft_.number);
    // On NotSaved or PatientChanged the window stays open with its draft untouched.
    if (saved != VisitSave::Saved)
        return;
    emit RevisitSaved();
    accept();
}
