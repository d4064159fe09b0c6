/*
 * Edits or deletes one registered patient, found by the key text the window is opened with. The
 * boxes are tied to edited_. LoadPatientForEdit fills them and then copies edited_ into loaded_,
 * and the save compares the two so that an untouched form writes nothing. A successful save or
 * delete emits PatientChanged and closes the dialog; a failed one reports the failure and stays
 * open.
 */
#include "reception/PatientEditWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/stores/PatientStore.h"
#include "platform/Platform.h"
#include "reception/AddressPickerWindow.h"
#include "reception/ReceptionControls.h"
#include "text/TextRoutines.h"
#include "widgets/Widgets.h"

#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>

PatientEditWindow::PatientEditWindow(QWidget* parent, const QString& key)
    : QDialog(parent), key_(key)
{
    setObjectName("PatientEditWindow");
    SetOuterSize(this, 406, 267);

    透明标签1 = PlaceLabel(this, "透明标签1", "患者资料修改", 0, 0, 390, 30);
    透明标签1->setAlignment(Qt::AlignCenter);
    QFont bold = 透明标签1->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    透明标签1->setFont(bold);

    透明标签9 = PlaceLabel(this, "透明标签9", "患者ID：", 10, 32, 56, 24);
    透明标签6 = PlaceLabel(this, "透明标签6", QString(), 66, 32, 84, 24);
    透明标签12 = PlaceLabel(this, "透明标签12", "最后修改时间：", 160, 32, 90, 24);
    透明标签5 = PlaceLabel(this, "透明标签5", QString(), 250, 32, 136, 24);

    透明标签2 = PlaceLabel(this, "透明标签2", "姓 名：", 10, 62, 50, 24);
    编辑框姓名 = Box(this, "编辑框姓名", 60, 62, 120);
    透明标签4 = PlaceLabel(this, "透明标签4", "简 码：", 194, 62, 56, 24);
    编辑框简码 = Box(this, "编辑框简码", 250, 62, 130);

    透明标签8 = PlaceLabel(this, "透明标签8", "性 别：", 10, 92, 50, 24);
    组合框1 = NamedControl<QComboBox>(this, "组合框1");
    组合框1->addItems({"男", "女"});
    // No sex is chosen until the patient is loaded.
    组合框1->setCurrentIndex(-1);
    组合框1->setGeometry(60, 92, 120, 24);
    透明标签11 = PlaceLabel(this, "透明标签11", "年 龄：", 194, 92, 56, 24);
    编辑框年龄 = Box(this, "编辑框年龄", 250, 92, 130);

    透明标签7 = PlaceLabel(this, "透明标签7", "电 话：", 10, 122, 50, 24);
    编辑框电话 = Box(this, "编辑框电话", 60, 122, 120);
    透明标签3 = PlaceLabel(this, "透明标签3", "参合证号：", 186, 122, 64, 24);
    编辑框参合证号 = Box(this, "编辑框参合证号", 250, 122, 130);

    透明标签10 = PlaceLabel(this, "透明标签10", "住 址：", 10, 154, 50, 24);
    编辑框住址 = Box(this, "编辑框住址", 60, 154, 222);
    超级按钮1 = new PictureButton(this, "选择住址", ":/pictures/address.png");
    超级按钮1->setObjectName("超级按钮1");
    超级按钮1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    超级按钮1->setGeometry(288, 150, 94, 32);

    按钮1 = MakeButton(this, "按钮1", "确定修改");
    按钮1->setGeometry(80, 192, 100, 28);
    按钮2 = MakeButton(this, "按钮2", "删除资料");
    按钮2->setGeometry(210, 192, 100, 28);

    KeepText(编辑框姓名, edited_.name);
    KeepText(编辑框简码, edited_.initials);
    KeepText(组合框1, edited_.sex);
    KeepText(编辑框年龄, edited_.age);
    KeepText(编辑框电话, edited_.phone);
    KeepText(编辑框参合证号, edited_.card);
    KeepText(编辑框住址, edited_.address);
    // Every name edit recomputes the initials box, which then flows into edited_.initials.
    connect(编辑框姓名, &QLineEdit::textChanged, this,
            [this](const QString& name) { 编辑框简码->setText(PinyinInitials(name).toUpper()); });
    connect(超级按钮1, &QToolButton::clicked, this, &PatientEditWindow::OpenAddressPicker);
    connect(按钮1, &QPushButton::clicked, this, &PatientEditWindow::SavePatientEdit);
    connect(按钮2, &QPushButton::clicked, this, &PatientEditWindow::DeletePatient);

    // The connection is opened before the load, which reads through it.
    OpenWindowDatabase(this, 数据库连接1);
    LoadPatientForEdit();
}

// key_ is the text the window was opened with. Each database step parses it again and does nothing
// when ParseKey fails.
bool PatientEditWindow::PatientKey(qint64* key) const
{
    return ParseKey(key_, key);
}

void PatientEditWindow::LoadPatientForEdit()
{
    setWindowTitle("患者信息资料管理");
    透明标签6->setText(key_);
    // Without a key, or for a patient gone meanwhile, nothing is read and the form stays empty.
    qint64 key = 0;
    PatientData patient;
    if (PatientKey(&key))
        patient = PatientStore(数据库连接1).FindByKey(key).value_or(QList<PatientData>()).value(0);
    SetBoxText(编辑框姓名, patient.name);
    SetBoxText(编辑框年龄, patient.age);
    SetBoxText(编辑框电话, patient.phone);
    SetBoxText(编辑框住址, patient.address);
    SetBoxText(编辑框参合证号, patient.card);
    // The stored initials replace those that the name box has just computed.
    SetBoxText(编辑框简码, patient.initials);
    组合框1->setCurrentIndex(patient.sex == "男" ? 0 : 1);
    // An empty change time leaves the label empty instead of formatting a date that could not be
    // parsed.
    透明标签5->setText(patient.changed.isEmpty() ? QString() : FormatDateTime(ParseDateText(patient.changed)));
    // loaded_ is taken after every box is set, including the stored initials, so it matches what
    // the form shows.
    loaded_ = edited_;
}

void PatientEditWindow::SavePatientEdit()
{
    // All fields kept from the boxes are compared, so changing a name and changing it back counts
    // as unchanged.
    if (edited_ == loaded_) {
        ShowMessage("此患者信息未做更改，无需保存。", MbOk, "温馨提示！");
        return;
    }
    qint64 key = 0;
    // An unparsable key ends the save without a message.
    if (!PatientKey(&key))
        return;
    // A failed write is told; the row stays as it was and the window open for another try.
    PatientData patient = edited_;
    // The change time is stored as ISO 8601 text.
    patient.changed = Now().toString(Qt::ISODate);
    if (!PatientStore(数据库连接1).ChangePatient(key, patient)) {
        ShowDatabaseWriteFailure();
        return;
    }
    ShowMessage("患者资料修改成功，已保存。", MbOk, "温馨提示！");
    // PatientChanged is emitted before accept, while the dialog is still open.
    emit PatientChanged();
    accept();
}

void PatientEditWindow::DeletePatient()
{
    // The confirmation comes before the key is parsed; on No nothing is read or written.
    if (ShowMessage("您确定要删除" + edited_.name + "的信息资料吗？", MbQuestionYesNo, "重要提示！")
        != AnswerYes)
        return;
    qint64 key = 0;
    if (!PatientKey(&key))
        return;
    if (!PatientStore(数据库连接1).DeletePatient(key)) {
        ShowDatabaseWriteFailure();
        return;
    }
    ShowMessage("患者" + edited_.name + "的资料已删除成功！", MbOk, "温馨提示！");
    emit PatientChanged();
    accept();
}

void PatientEditWindow::OpenAddressPicker()
{
    // This window uses tag 2 where the new-patient window uses 1, and the picked address fills
    // this window's address box.
    App().AddressPickerCaller = {2, this};
    AddressPickerWindow picker(this);
    picker.HandPicksTo(2, this, [this](const QString& address) { SetBoxText(编辑框住址, address); });
    picker.exec();
}
