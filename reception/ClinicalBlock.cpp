/*
 * Builds the clinical block of a reception window: vital signs, tooth, case notes, diagnosis,
 * treatment and appointment. Each box is kept in a field of the ClinicalNotes given, and Enter
 * moves the focus down the block. Typing a count of days writes the revisit date, and the × button
 * empties the count and so the date. LinkBills, called once the bill area exists, copies the tooth
 * into the lab entry and sends Enter on the day count to the fee search. The diagnosis and
 * treatment pickers are tagged with the block's top-level window and write their pick into the
 * block.
 */
#include "reception/ClinicalBlock.h"

#include "app/AppState.h"
#include "db/models/ReceptionDraft.h"
#include "platform/Platform.h"
#include "reception/BillArea.h"
#include "reception/DiagnosisPickerWindow.h"
#include "reception/ReceptionControls.h"
#include "reception/TreatmentPickerWindow.h"
#include "text/TextRoutines.h"
#include "widgets/Widgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>

namespace {

// The appointment day a number of days after today, or "" when there is none: an empty
// count, or a count whose day lies outside the calendar the clinic writes (years 1 to 9999).
QString AppointmentDay(const QString& days)
{
    // An empty count gives no date.
    if (days.isEmpty())
        return QString();
    // The fraction is dropped: "3.7" gives three days after today.
    const double whole = std::trunc(ParseNumber(days));
    // The bound also keeps the count far inside qint64 before the cast.
    if (std::fabs(whole) > 4000000.0)   // more than ten thousand years either way
        return QString();
    const QDate day = Now().date().addDays(static_cast<qint64>(whole));
    // A count that reaches before year 1 or past year 9999 gives an empty date, as does any day
    // QDate rejects.
    if (!day.isValid() || day.year() < 1 || day.year() > 9999)
        return QString();
    return FormatDate(day);
}

}  // namespace

// The two button names let each reception window give its own object names to the diagnosis and
// treatment buttons.
ClinicalBlock::ClinicalBlock(QWidget* parent, ClinicalNotes& notes, const QString& diagnosisButtonName,
                             const QString& treatmentButtonName)
    : QWidget(parent)
{
    setObjectName("ClinicalBlock");

    PlaceLabel(this, QString(), "体温：", 4, 4, 40, 24);
    编辑框体温 = Box(this, "编辑框体温", 44, 4, 56);
    PlaceLabel(this, QString(), "℃", 102, 4, 20, 24);
    PlaceLabel(this, QString(), "心率：", 190, 4, 40, 24);
    编辑框心率 = Box(this, "编辑框心率", 230, 4, 56);
    PlaceLabel(this, QString(), "次/分", 288, 4, 40, 24);

    PlaceLabel(this, QString(), "血压：", 4, 32, 40, 24);
    编辑框收缩压 = Box(this, "编辑框收缩压", 44, 32, 56);
    PlaceLabel(this, QString(), "/", 104, 32, 10, 24);
    编辑框舒张压 = Box(this, "编辑框舒张压", 116, 32, 56);
    PlaceLabel(this, QString(), "mmHg", 176, 32, 40, 24);

    PlaceLabel(this, QString(), "牙  位", 4, 60, 56, 24);
    编辑框牙位 = Box(this, "编辑框牙位", 60, 60, 316);

    PlaceLabel(this, QString(), "病历记录", 4, 88, 56, 24);
    编辑框病历摘要 = NamedControl<WholeLinesTextBox>(this, "编辑框病历摘要");
    编辑框病历摘要->setGeometry(60, 88, 316, 54);

    PlaceLabel(this, QString(), "初步诊断", 4, 148, 56, 24);
    编辑框初步诊断 = Box(this, "编辑框初步诊断", 60, 148, 236);
    诊断按钮 = MakeButton(this, diagnosisButtonName, "诊断名称");
    诊断按钮->setGeometry(300, 147, 76, 26);

    PlaceLabel(this, QString(), "治疗措施", 4, 176, 56, 24);
    编辑框治疗措施 = Box(this, "编辑框治疗措施", 60, 176, 236);
    治疗措施按钮 = MakeButton(this, treatmentButtonName, "治疗措施");
    治疗措施按钮->setGeometry(300, 175, 76, 26);

    PlaceLabel(this, QString(), "预约时间", 4, 204, 56, 24);
    编辑框天数 = Box(this, "编辑框天数", 60, 204, 44);
    PlaceLabel(this, QString(), "天后复诊", 106, 204, 56, 24);
    PlaceLabel(this, QString(), "复诊日期", 166, 204, 56, 24);
    编辑框复诊日期 = Box(this, "编辑框复诊日期", 222, 204, 110);
    按钮取消 = MakeButton(this, "按钮取消", "×");
    按钮取消->setGeometry(336, 203, 40, 26);

    KeepText(编辑框体温, notes.temperature);
    KeepText(编辑框心率, notes.heartRate);
    KeepText(编辑框收缩压, notes.systolic);
    KeepText(编辑框舒张压, notes.diastolic);
    KeepText(编辑框牙位, notes.tooth);
    KeepText(编辑框病历摘要, notes.notes);
    KeepText(编辑框初步诊断, notes.diagnosis);
    KeepText(编辑框治疗措施, notes.treatment);
    KeepText(编辑框天数, notes.appointmentDays);
    KeepText(编辑框复诊日期, notes.appointment);
    // Connected after KeepText, so notes.appointmentDays holds the new count before the date is
    // worked out.
    connect(编辑框天数, &QLineEdit::textChanged, this, &ClinicalBlock::UpdateRevisitDate);
    // Emptying the count goes through the same change, so the revisit date empties as well.
    connect(按钮取消, &QPushButton::clicked, this, [this] { SetBoxText(编辑框天数, QString()); });
    connect(诊断按钮, &QPushButton::clicked, this, &ClinicalBlock::OpenDiagnosisPicker);
    connect(治疗措施按钮, &QPushButton::clicked, this, &ClinicalBlock::OpenTreatmentPicker);

    // Enter moves along the block; the case notes take no new lines.
    OnEnter(编辑框体温, [this] { 编辑框心率->setFocus(); });
    OnEnter(编辑框心率, [this] { 编辑框收缩压->setFocus(); });
    OnEnter(编辑框收缩压, [this] { 编辑框舒张压->setFocus(); });
    OnEnter(编辑框舒张压, [this] { 编辑框牙位->setFocus(); });
    OnEnter(编辑框牙位, [this] { 编辑框病历摘要->setFocus(); });
    OnEnter(编辑框病历摘要, [this] { 编辑框初步诊断->setFocus(); });
    OnEnter(编辑框初步诊断, [this] { 编辑框治疗措施->setFocus(); });
    // Enter on the day count has no step here; LinkBills adds it.
    OnEnter(编辑框治疗措施, [this] { 编辑框天数->setFocus(); });
}

void ClinicalBlock::LinkBills(BillArea* bills)
{
    // Every change of the tooth here overwrites the lab page's tooth box.
    connect(编辑框牙位, &QLineEdit::textChanged, bills->编辑框外加工牙位, &QLineEdit::setText);
    // Enter on the day count brings the fee page to the front and puts the focus in its search
    // box.
    OnEnter(编辑框天数, [bills] { bills->FocusEntry(bills->编辑框收费项目); });
}

void ClinicalBlock::UpdateRevisitDate()
{
    编辑框复诊日期->setText(AppointmentDay(编辑框天数->text()));
}

void ClinicalBlock::OpenDiagnosisPicker()
{
    // The tag is the block's top-level window, set before HandPicksTo, since the picker answers
    // only the window its tag names.
    App().DiagnosisPickerCaller = window();
    DiagnosisPickerWindow picker(window());
    // The pick is written with SetBoxText, the same box that notes.diagnosis is kept from.
    picker.HandPicksTo(window(), [this](const QString& diagnosis) { SetBoxText(编辑框初步诊断, diagnosis); });
    picker.exec();
}

void ClinicalBlock::OpenTreatmentPicker()
{
    App().TreatmentPickerCaller = window();
    TreatmentPickerWindow picker(window());
    // A treatment pick replaces the text in 编辑框治疗措施 in the same way.
    picker.HandPicksTo(window(), [this](const QString& treatment) { SetBoxText(编辑框治疗措施, treatment); });
    picker.exec();
}
