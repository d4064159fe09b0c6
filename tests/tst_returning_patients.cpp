// Returning patients: the picker that the new-patient reception opens, the pick into the
// reception window, and changing or deleting a patient's master data.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/AppState.h"
#include "platform/Platform.h"
#include "reception/AddressPickerWindow.h"
#include "reception/NewPatientReceptionWindow.h"
#include "reception/PatientEditWindow.h"
#include "reception/ReturningPatientPickerWindow.h"
#include "support/ReceptionDriver.h"
#include "support/TestSupport.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

namespace {

// Adds a patient and returns the key the database gave it. The address, phone and card number
// are made from the age, so namesakes differ in them; a null initials text stores no initials.
QString AddPatient(TestProgram& program, const QString& name, const QString& sex, const QString& age,
                   const QString& initials, const QString& changed = "2020-01-01 08:00:00")
{
    // Builds the row from the age, so age "30" gives 住址30, 电话30 and 卡号30. An empty change time is
    // written as SQL null rather than as an empty text. Only a null initials QString becomes null;
    // an empty but non-null one is quoted like any other text.
    program.Exec("insert into 患者资料 (姓名, 修改时间, 性别, 年龄, 住址, 电话, 参合证号, 简码) values ("
                 + QuoteSqlText(name) + ", " + (changed.isEmpty() ? "null" : QuoteSqlText(changed)) + ", "
                 + QuoteSqlText(sex) + ", " + QuoteSqlText(age) + ", " + QuoteSqlText("住址" + age) + ", "
                 + QuoteSqlText("电话" + age) + ", " + QuoteSqlText("卡号" + age) + ", "
                 + (initials.isNull() ? "null" : QuoteSqlText(initials)) + ")");
    // The new row's key is read back as the largest key in the table. So patients added one after
    // another get keys in the order they were added, and the key comes back as text.
    return program.Value("select max(患者ID) from 患者资料");
}

// Each visit gets the same date and treatment and zero arrears. The patient key is written quoted
// here, which is why later counts on 病历记录 compare 患者ID with a quoted key while queries on 患者资料 use
// it bare.
void AddVisit(TestProgram& program, int number, const QString& patientKey, const QString& diagnosis)
{
    program.Exec(QString("insert into 病历记录 (门诊号, 患者ID, 就诊时间, 初步诊断, 治疗措施, 欠费) "
                         "values (%1, '%2', '2023-05-06', '%3', '充填', 0)")
                     .arg(number)
                     .arg(patientKey, diagnosis));
}

// The patient row as stored: name, sex, age, address, phone, card, initials, last change.
QString PatientRow(TestProgram& program, const QString& key)
{
    // Takes the first row only, so a deleted patient gives an empty string. saveChanges compares
    // the result with fields joined by '|', followed by the change time.
    return program.Rows("select 姓名, 性别, 年龄, 住址, 电话, 参合证号, 简码, 修改时间 from 患者资料 "
                        "where 患者ID = " + key)
        .value(0);
}

// A column of the picker's data rows.
QStringList Column(Grid* grid, int column)
{
    // Row 0 of a Grid holds the headings, so the scan starts at row 1. A grid that holds only
    // headings gives an empty list.
    QStringList cells;
    for (int row = 1; row < grid->RowCount(); ++row)
        cells << grid->CellText(row, column);
    return cells;
}

int HorizontalAlignment(Grid* grid, int row, int column)
{
    // Masks off the vertical flags, so a cell that is also vertically centred still compares equal
    // to Qt::AlignLeft or Qt::AlignHCenter.
    return grid->CellAlignment(row, column) & Qt::AlignHorizontal_Mask;
}

// A reception window whose name box holds text, with the lookup run as after typing.
void PutName(NewPatientReceptionWindow& window, const QString& text)
{
    // Goes through SetBoxText instead of setText, so the reception's own reaction to the name box
    // runs before a picker reads the name.
    SetBoxText(window.编辑框姓名, text);
}

// The edit window of the patient that the picker selects first for a name typed in the
// reception window, shown, above the picker and the reception window.
struct EditWindows {
    // Builds the windows in the order the application opens them. The reception gets the name, the
    // picker searches with that name, and the edit window loads the key that the picker put into
    // its hidden box 编辑框1 for its first row. The members are destroyed in reverse order of
    // declaration: the edit window first, then the picker, and the reception last.
    explicit EditWindows(const QString& name)
    {
        PutName(reception, name);
        picker = std::make_unique<ReturningPatientPickerWindow>(&reception, name);
        // The key is taken from the picker's box, so it is whatever the picker selected and not a
        // key passed in by the caller.
        edit = std::make_unique<PatientEditWindow>(picker.get(), picker->编辑框1->text());
        // Tied to the picker as its button ties the window it opens.
        QObject::connect(edit.get(), &PatientEditWindow::PatientChanged, picker.get(),
                         &ReturningPatientPickerWindow::SearchReturningPatients);
        // Shown and active, so key presses and clicks in the tests reach the edit window.
        ShowActive(edit.get());
    }
    // Held by value and declared first, so it outlives the picker and the edit window that were
    // built on it.
    NewPatientReceptionWindow reception;
    std::unique_ptr<ReturningPatientPickerWindow> picker;
    std::unique_ptr<PatientEditWindow> edit;
};

// The fixture of the search: two 张三 (the second without a sex), 张三丰, a patient without
// initials and a name with a quote. Returns the keys in table order.
QStringList AddSearchFixture(TestProgram& program)
{
    // A braced list is evaluated left to right, so the keys come back in insert order. Places 0 to
    // 4 in the search tests are these five patients.
    return {AddPatient(program, "张三", "男", "30", "ZS"), AddPatient(program, "张三", "", "31", "ZS"),
            AddPatient(program, "张三丰", "男", "70", "ZSF"),
            AddPatient(program, "李无码", "女", "40", QString()),
            AddPatient(program, "O'Neil", "女", "50", "ON")};
}

}  // namespace

// Each private slot is run by QtTest as one test. A slot ending in _data supplies the rows that
// the slot of the same name reads with QFETCH.
class ReturningPatientsTest : public QObject {
    Q_OBJECT
private slots:
    void pickerCreation();
    void search_data();
    void search();
    void phoneColumnWidth_data();
    void phoneColumnWidth();
    void secondSearchDropsRows();
    void cursorSelectsPatient();
    void pickFillsReception_data();
    void pickFillsReception();
    void searchButtonOpensPickerForPick();
    void headingRowPicksNothing();
    void editLoadsPatient_data();
    void editLoadsPatient();
    void editWithoutKey_data();
    void editWithoutKey();
    void unchangedIsNotSaved_data();
    void unchangedIsNotSaved();
    void saveChanges_data();
    void saveChanges();
    void savedChangeShowsAsLastChange();
    void nameChangeRecomputesInitials();
    void failingSaveChangesNothing();
    void deletePatient();
    void failingDeleteKeepsPatient();
    void enterClicksNoButton();
    void addressPickerFillsAddress();
    void saveAndDeleteWhileReceptionHoldsPatients_data();
    void saveAndDeleteWhileReceptionHoldsPatients();
};

void ReturningPatientsTest::pickerCreation()
{
    TestProgram program;
    const QStringList keys = AddSearchFixture(program);
    NewPatientReceptionWindow reception;
    PutName(reception, "张三");
    ReturningPatientPickerWindow picker(&reception, reception.编辑框姓名->text());

    QCOMPARE(picker.objectName(), QString("ReturningPatientPickerWindow"));
    QCOMPARE(picker.windowTitle(), QString("复诊患者选择器"));
    // The window's client size plus FrameWidth and FrameHeight must give the outer size compared
    // here.
    QCOMPARE(picker.width() + FrameWidth, 406);
    QCOMPARE(picker.height() + FrameHeight, 267);
    QCOMPARE(picker.透明标签1->text(), QString("在姓名栏内输入汉字或简码可以快速模糊搜索"));
    QCOMPARE(picker.按钮1->text(), QString("修改或删除资料"));
    // The key box is hidden and disabled. It only carries the key of the selected row to the
    // button that opens the edit window.
    QVERIFY(picker.编辑框1->isHidden());
    QVERIFY(!picker.编辑框1->isEnabled());

    Grid* grid = picker.高级表格1;
    const QStringList headings{"序号", "姓名", "性别", "年龄", "住址", "联系电话", "患者ID", "参合证号"};
    // The key and card columns have width 0 but still hold data, which the search test reads back.
    const QList<int> widths{40, 70, 40, 40, 90, 118, 0, 0};
    QCOMPARE(grid->ColumnCount(), 8);
    for (int c = 0; c < 8; ++c) {
        QCOMPARE(grid->CellText(0, c), headings[c]);
        QCOMPARE(grid->ColumnWidth(c), widths[c]);
    }
    // Only the headings of the six visible columns are checked for centring.
    for (int c = 0; c <= 5; ++c)
        QCOMPARE(HorizontalAlignment(grid, 0, c), int(Qt::AlignHCenter));
    // In data rows the serial, sex and age columns are centred while the name is left-aligned.
    for (int row = 1; row < grid->RowCount(); ++row) {
        QCOMPARE(HorizontalAlignment(grid, row, 0), int(Qt::AlignHCenter));
        QCOMPARE(HorizontalAlignment(grid, row, 1), int(Qt::AlignLeft));
        QCOMPARE(HorizontalAlignment(grid, row, 2), int(Qt::AlignHCenter));
        QCOMPARE(HorizontalAlignment(grid, row, 3), int(Qt::AlignHCenter));
    }
    // The picker starts with its cursor on the first patient, and that patient's key is already in
    // the hidden box without any click.
    QCOMPARE(grid->CursorRow(), 1);
    QCOMPARE(picker.编辑框1->text(), keys[0]);
}

void ReturningPatientsTest::search_data()
{
    QTest::addColumn<QString>("text");
    // Each number is a place in AddSearchFixture, in the order the picker must list the matches.
    QTest::addColumn<QList<int>>("found");   // places of the fixture's patients, in list order
    QTest::newRow("name") << "张三" << QList<int>{0, 1, 2};
    // Lower-case text matches stored upper-case initials, so "zs" finds both ZS patients and ZSF.
    QTest::newRow("lower-case initials") << "zs" << QList<int>{0, 1, 2};
    QTest::newRow("empty text finds everyone") << "" << QList<int>{0, 1, 2, 3, 4};
    // Every word must match, so only 张三丰 has both 张 and 丰.
    QTest::newRow("two words") << "张 丰" << QList<int>{2};
    QTest::newRow("quoted name") << "O'N" << QList<int>{4};
    // A patient with null initials is still found by part of the name.
    QTest::newRow("patient without initials") << "无码" << QList<int>{3};
    QTest::newRow("nobody") << "钱七" << QList<int>{};
}

void ReturningPatientsTest::search()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, found);
    TestProgram program;
    const QStringList keys = AddSearchFixture(program);
    // These lists run parallel to AddSearchFixture, so an index from found picks the same patient
    // in each of them.
    const QStringList names{"张三", "张三", "张三丰", "李无码", "O'Neil"};
    const QStringList sexes{"男", "", "男", "女", "女"};
    const QStringList ages{"30", "31", "70", "40", "50"};
    NewPatientReceptionWindow reception;
    PutName(reception, text);
    ReturningPatientPickerWindow picker(&reception, reception.编辑框姓名->text());

    Grid* grid = picker.高级表格1;
    // One row more than matches, for the headings.
    QCOMPARE(grid->RowCount(), found.size() + 1);
    QStringList serials, expectedNames, expectedSexes, expectedAges, addresses, phones, expectedKeys, cards;
    // Builds every expected column from the places in found. For "zs" this gives serials 1, 2, 3,
    // addresses 住址30, 住址31, 住址70 and keys[0] to keys[2].
    for (int i = 0; i < found.size(); ++i) {
        const int p = found[i];
        serials << QString::number(i + 1);
        expectedNames << names[p];
        expectedSexes << sexes[p];
        expectedAges << ages[p];
        addresses << "住址" + ages[p];
        phones << "电话" + ages[p];
        expectedKeys << keys[p];
        cards << "卡号" + ages[p];
    }
    // Serials count from 1 in list order, not by key.
    QCOMPARE(Column(grid, 0), serials);
    QCOMPARE(Column(grid, 1), expectedNames);
    QCOMPARE(Column(grid, 2), expectedSexes);
    QCOMPARE(Column(grid, 3), expectedAges);
    QCOMPARE(Column(grid, 4), addresses);
    QCOMPARE(Column(grid, 5), phones);
    QCOMPARE(Column(grid, 6), expectedKeys);
    QCOMPARE(Column(grid, 7), cards);
    // The cursor on row 1 selects that patient; with no row nobody is selected.
    QCOMPARE(picker.编辑框1->text(), found.isEmpty() ? QString() : keys[found[0]]);
}

void ReturningPatientsTest::phoneColumnWidth_data()
{
    QTest::addColumn<int>("patients");
    QTest::addColumn<int>("width");
    // With seven matches the phone column is 118 wide; with eight it narrows to 100.
    QTest::newRow("7 patients") << 7 << 118;
    QTest::newRow("8 patients") << 8 << 100;
}

void ReturningPatientsTest::phoneColumnWidth()
{
    QFETCH(int, patients);
    QFETCH(int, width);
    TestProgram program;
    for (int i = 0; i < patients; ++i)
        AddPatient(program, "王" + QString::number(i), "男", QString::number(20 + i), "W");
    // A patient who does not match, so the width is shown to follow the listed rows and not the
    // size of the table.
    AddPatient(program, "不相干", "男", "60", "BXG");
    NewPatientReceptionWindow reception;
    PutName(reception, "王");
    ReturningPatientPickerWindow picker(&reception, reception.编辑框姓名->text());
    QCOMPARE(picker.高级表格1->RowCount(), patients + 1);
    QCOMPARE(picker.高级表格1->ColumnWidth(5), width);
}

void ReturningPatientsTest::secondSearchDropsRows()
{
    TestProgram program;
    const QStringList keys = AddSearchFixture(program);
    NewPatientReceptionWindow reception;
    PutName(reception, "");
    ReturningPatientPickerWindow picker(&reception, reception.编辑框姓名->text());
    // Five patients plus the heading row.
    QCOMPARE(picker.高级表格1->RowCount(), 6);
    // Row 4 is 李无码, so the selection is moved off the first row before the second search.
    ClickCell(picker.高级表格1, 4, 1);
    QCOMPARE(picker.编辑框1->text(), keys[3]);

    // Meanwhile every patient but 张三丰 is deleted at another desk.
    program.Exec("delete from 患者资料 where 姓名 <> '张三丰'");
    // Running the search again must drop rows whose patients are gone. It must also reset the
    // phone width and move the selection to row 1, away from the deleted 李无码.
    picker.SearchReturningPatients();
    QCOMPARE(picker.高级表格1->RowCount(), 2);
    QCOMPARE(Column(picker.高级表格1, 1), QStringList{"张三丰"});
    QCOMPARE(picker.高级表格1->ColumnWidth(5), 118);
    QCOMPARE(picker.编辑框1->text(), keys[2]);
}

void ReturningPatientsTest::cursorSelectsPatient()
{
    TestProgram program;
    const QStringList keys = AddSearchFixture(program);
    NewPatientReceptionWindow reception;
    PutName(reception, "张三");
    ReturningPatientPickerWindow picker(&reception, reception.编辑框姓名->text());
    ShowActive(&picker);
    // Row 3 is 张三丰, the third match for 张三.
    ClickCell(picker.高级表格1, 3, 2);
    QCOMPARE(picker.编辑框1->text(), keys[2]);
    ClickCell(picker.高级表格1, 0, 2);   // the heading row selects nothing
    QCOMPARE(picker.编辑框1->text(), keys[2]);
    QCOMPARE(picker.高级表格1->CursorRow(), 3);
    // Ctrl+Home goes to the first patient, not to the headings.
    QTest::keyClick(picker.高级表格1, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(picker.高级表格1->CursorRow(), 1);
    QCOMPARE(picker.编辑框1->text(), keys[0]);
}

void ReturningPatientsTest::pickFillsReception_data()
{
    QTest::addColumn<int>("row");          // the namesake picked, 1 or 2
    QTest::addColumn<int>("sexBefore");    // the reception's sex item before the pick
    QTest::addColumn<int>("sexAfter");
    QTest::newRow("男 from 女") << 1 << 1 << 0;
    QTest::newRow("男 stays 男") << 1 << 0 << 0;
    QTest::newRow("no sex keeps 男") << 2 << 0 << 0;
    QTest::newRow("no sex keeps 女") << 2 << 1 << 1;
}

void ReturningPatientsTest::pickFillsReception()
{
    QFETCH(int, row);
    QFETCH(int, sexBefore);
    QFETCH(int, sexAfter);
    TestProgram program;
    const QStringList keys = AddSearchFixture(program);
    // The rows are listed in key order here, so row 1 is keys[0] and row 2 is keys[1].
    const QString picked = keys[row - 1];
    // Both namesakes get a visit and the picked one gets a second, so the history shows whether
    // only the picked patient's visits were loaded.
    AddVisit(program, 1, keys[0], "第一位的诊断");
    AddVisit(program, 2, keys[1], "第二位的诊断");
    AddVisit(program, 3, picked, "再次就诊");

    NewPatientReceptionWindow reception;
    ShowActive(&reception);
    MessageScript messages;
    // Only exact namesakes are counted, so the question speaks of two patients even though the
    // fuzzy search also lists 张三丰.
    messages.Expect("患者资料库中有2位重名患者，是否选择添加？", MbQuestionYesNo, "温馨提示！", AnswerYes);
    TypeText(reception.编辑框姓名, "张三");
    reception.组合框性别->setCurrentIndex(sexBefore);
    bool closedByPick = false;
    // Registers a handler that runs when the picker opens as a modal dialog. The picker must be
    // closed inside the handler, or its exec would never return.
    OnModal("ReturningPatientPickerWindow", [&](QDialog* dialog) {
        auto* picker = static_cast<ReturningPatientPickerWindow*>(dialog);
        // Three matches for 张三 (the two namesakes and 张三丰) plus the heading row.
        QCOMPARE(picker->高级表格1->RowCount(), 4);
        DoubleClickCell(picker->高级表格1, row, 1);
        // A pick must both hide the dialog and accept it. If the dialog is still open, it is
        // rejected so the test can go on and fail on closedByPick.
        closedByPick = !picker->isVisible() && picker->result() == QDialog::Accepted;
        if (picker->isVisible())
            picker->reject();
    });
    // Leaving the name box is what asks the namesake question; the Yes answer then opens the
    // picker.
    MoveFocus(reception.编辑框年龄);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    QVERIFY(closedByPick);

    // The picked namesake is told apart by its age, and the address, phone and card follow from
    // that age.
    const QString age = row == 1 ? "30" : "31";
    QCOMPARE(reception.编辑框姓名->text(), QString("张三"));
    QCOMPARE(reception.编辑框年龄->text(), age);
    QCOMPARE(reception.编辑框住址->text(), "住址" + age);
    QCOMPARE(reception.编辑框电话->text(), "电话" + age);
    QCOMPARE(reception.编辑框参合证号->text(), "卡号" + age);
    // A picked patient without a sex leaves the reception's sex item as it was, as the two "no
    // sex" rows show.
    QCOMPARE(reception.组合框性别->currentIndex(), sexAfter);
    QCOMPARE(reception.透明标签患者ID->text(), picked);
    QCOMPARE(reception.编辑框患者ID->text(), picked);
    // The history shows the picked patient's visits only.
    const QStringList diagnoses = Column(reception.高级表格1, 1);
    // The picked patient's own visit comes first, then 再次就诊.
    QCOMPARE(diagnoses, (QStringList{row == 1 ? "第一位的诊断" : "第二位的诊断", "再次就诊"}));
}

void ReturningPatientsTest::searchButtonOpensPickerForPick()
{
    TestProgram program;
    const QStringList keys = AddSearchFixture(program);
    NewPatientReceptionWindow reception;
    ShowActive(&reception);
    MessageScript messages;
    // "on" matches no name exactly, so no namesake question is asked and the message script stays
    // empty. It still matches O'Neil's initials ON in the picker.
    TypeText(reception.编辑框姓名, "on");
    OnModal("ReturningPatientPickerWindow", [&](QDialog* dialog) {
        auto* picker = static_cast<ReturningPatientPickerWindow*>(dialog);
        QCOMPARE(Column(picker->高级表格1, 1), QStringList{"O'Neil"});
        DoubleClickCell(picker->高级表格1, 1, 1);
    });
    // 按钮3 opens the picker directly, without the namesake question.
    ClickButton(reception.按钮3);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    QCOMPARE(reception.编辑框姓名->text(), QString("O'Neil"));
    QCOMPARE(reception.编辑框患者ID->text(), keys[4]);
    // Item 1 is 女, the sex stored for O'Neil.
    QCOMPARE(reception.组合框性别->currentIndex(), 1);
    QCOMPARE(reception.编辑框年龄->text(), QString("50"));
}

void ReturningPatientsTest::headingRowPicksNothing()
{
    TestProgram program;
    AddSearchFixture(program);
    NewPatientReceptionWindow reception;
    PutName(reception, "张三");
    // A text typed before the pick must survive a double-click that picks nothing.
    reception.编辑框年龄->setText("typed");
    ReturningPatientPickerWindow picker(&reception, reception.编辑框姓名->text());
    ShowActive(&picker);
    // A double-click on the heading row must neither close the picker nor write into the
    // reception.
    DoubleClickCell(picker.高级表格1, 0, 1);
    QVERIFY(picker.isVisible());
    QCOMPARE(reception.编辑框年龄->text(), QString("typed"));
    QCOMPARE(reception.编辑框患者ID->text(), QString());
}

void ReturningPatientsTest::editLoadsPatient_data()
{
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("changed");     // as stored
    QTest::addColumn<int>("sexItem");
    QTest::addColumn<QString>("changedShown");
    // Stored initials are shown as stored, even when they do not follow from the name.
    QTest::newRow("男, stored initials win") << "男" << "ABC" << "2020-01-01 08:00:00" << 0
                                            << "2020-01-01 08:00:00";
    // A change time stored with a T separator is shown with a space.
    QTest::newRow("女, written in ISO form") << "女" << "ZS" << "2021-02-03T04:05:06" << 1
                                            << "2021-02-03 04:05:06";
    // An empty sex shows item 1, 女. The empty change time is stored as null and shown as an empty
    // label.
    QTest::newRow("no sex shows 女, no change time") << "" << "" << "" << 1 << "";
}

void ReturningPatientsTest::editLoadsPatient()
{
    QFETCH(QString, sex);
    QFETCH(QString, initials);
    QFETCH(QString, changed);
    QFETCH(int, sexItem);
    QFETCH(QString, changedShown);
    TestProgram program;
    const QString key = AddPatient(program, "张三", sex, "30", initials, changed);
    // The only patient, so the picker's first row and the loaded key are this one.
    EditWindows windows("张三");
    PatientEditWindow& edit = *windows.edit;

    QCOMPARE(edit.objectName(), QString("PatientEditWindow"));
    QCOMPARE(edit.windowTitle(), QString("患者信息资料管理"));
    QCOMPARE(edit.width() + FrameWidth, 406);
    QCOMPARE(edit.height() + FrameHeight, 267);
    QCOMPARE(edit.透明标签1->text(), QString("患者资料修改"));
    QCOMPARE(edit.透明标签9->text(), QString("患者ID："));
    QCOMPARE(edit.透明标签12->text(), QString("最后修改时间："));
    QCOMPARE(edit.透明标签2->text(), QString("姓 名："));
    QCOMPARE(edit.透明标签4->text(), QString("简 码："));
    QCOMPARE(edit.透明标签8->text(), QString("性 别："));
    QCOMPARE(edit.透明标签11->text(), QString("年 龄："));
    QCOMPARE(edit.透明标签7->text(), QString("电 话："));
    QCOMPARE(edit.透明标签3->text(), QString("参合证号："));
    QCOMPARE(edit.透明标签10->text(), QString("住 址："));
    QCOMPARE(edit.超级按钮1->text(), QString("选择住址"));
    QCOMPARE(edit.按钮1->text(), QString("确定修改"));
    QCOMPARE(edit.按钮2->text(), QString("删除资料"));
    // The sex box holds exactly 男 and 女, so an empty stored sex cannot be shown as itself.
    QCOMPARE(edit.组合框1->count(), 2);
    QCOMPARE(edit.组合框1->itemText(0), QString("男"));
    QCOMPARE(edit.组合框1->itemText(1), QString("女"));

    // 透明标签6 shows the key and 透明标签5 the last change time.
    QCOMPARE(edit.透明标签6->text(), key);
    QCOMPARE(edit.编辑框姓名->text(), QString("张三"));
    QCOMPARE(edit.编辑框简码->text(), initials);
    QCOMPARE(edit.编辑框年龄->text(), QString("30"));
    QCOMPARE(edit.编辑框电话->text(), QString("电话30"));
    QCOMPARE(edit.编辑框住址->text(), QString("住址30"));
    QCOMPARE(edit.编辑框参合证号->text(), QString("卡号30"));
    QCOMPARE(edit.组合框1->currentIndex(), sexItem);
    QCOMPARE(edit.透明标签5->text(), changedShown);
}

void ReturningPatientsTest::editWithoutKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("empty") << "";
    QTest::newRow("not a number") << "1 or 1=1";
}

void ReturningPatientsTest::editWithoutKey()
{
    QFETCH(QString, key);
    TestProgram program;
    AddPatient(program, "张三", "男", "30", "ZS");
    // A snapshot of the whole table, so any row touched by either key would show up.
    const QString before = program.Rows("select * from 患者资料").join('\n');
    NewPatientReceptionWindow reception;
    PutName(reception, "张三");
    ReturningPatientPickerWindow picker(&reception, reception.编辑框姓名->text());
    // Overwrites the picker's selected key with one that belongs to no patient.
    SetBoxText(picker.编辑框1, key);
    PatientEditWindow edit(&picker, picker.编辑框1->text());
    ShowActive(&edit);

    // The label shows the key exactly as given, although no row was loaded for it.
    QCOMPARE(edit.透明标签6->text(), key);
    for (QLineEdit* box : {edit.编辑框姓名, edit.编辑框简码, edit.编辑框年龄, edit.编辑框电话, edit.编辑框住址,
                           edit.编辑框参合证号})
        QCOMPARE(box->text(), QString());
    // With no patient loaded, the boxes are empty and the sex box falls back to item 1, 女.
    QCOMPARE(edit.组合框1->currentIndex(), 1);
    QCOMPARE(edit.透明标签5->text(), QString());

    MessageScript messages;
    // With no edit, a save reports that nothing changed.
    messages.Expect("此患者信息未做更改，无需保存。", MbOk, "温馨提示！");
    ClickButton(edit.按钮1);
    VERIFY_MESSAGES(messages);

    // After typing, the save finds no patient and ends without a word; the delete is asked
    // and then does nothing.
    TypeText(edit.编辑框年龄, "40");
    MessageScript silent;
    silent.Expect("您确定要删除的信息资料吗？", MbQuestionYesNo, "重要提示！", AnswerYes);
    ClickButton(edit.按钮1);
    ClickButton(edit.按钮2);
    VERIFY_MESSAGES(silent);
    QVERIFY(edit.isVisible());
    // The table is unchanged after both buttons, so neither key text reached a row.
    QCOMPARE(program.Rows("select * from 患者资料").join('\n'), before);
}

void ReturningPatientsTest::unchangedIsNotSaved_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("nothing typed") << "" << "";
    // Each box is changed and then typed back, so a save compares the values and not whether
    // anything was typed.
    QTest::newRow("age typed back") << "编辑框年龄" << "30";
    QTest::newRow("initials typed back") << "编辑框简码" << "ABC";
    QTest::newRow("phone typed back") << "编辑框电话" << "电话30";
}

void ReturningPatientsTest::unchangedIsNotSaved()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    TestProgram program;
    const QString key = AddPatient(program, "张三", "男", "30", "ABC");
    const QString before = PatientRow(program, key);
    EditWindows windows("张三");
    PatientEditWindow& edit = *windows.edit;
    if (!box.isEmpty()) {
        // The data names the box by its object name, so it is found with findChild.
        auto* target = edit.findChild<QLineEdit*>(box);
        ReplaceText(target, "另一个值");
        ReplaceText(target, typed);
    }
    // The sex box is changed and set back too; item 0 is the stored 男, so no change is left.
    edit.组合框1->setCurrentIndex(1);
    edit.组合框1->setCurrentIndex(0);
    MessageScript messages;
    messages.Expect("此患者信息未做更改，无需保存。", MbOk, "温馨提示！");
    ClickButton(edit.按钮1);
    VERIFY_MESSAGES(messages);
    // After the "no change" message the window stays open.
    QVERIFY(edit.isVisible());
    QCOMPARE(PatientRow(program, key), before);
}

void ReturningPatientsTest::saveChanges_data()
{
    QTest::addColumn<QString>("sexBefore");
    QTest::addColumn<QString>("box");       // the box typed into, or "" for a sex change only
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("sexItem");
    QTest::addColumn<QString>("stored");    // 姓名|性别|年龄|住址|电话|参合证号|简码
    // A sex change alone is enough to save.
    QTest::newRow("sex only") << "男" << "" << "" << 1 << "张三|女|30|住址30|电话30|卡号30|ABC";
    QTest::newRow("age") << "男" << "编辑框年龄" << "31岁" << 0 << "张三|男|31岁|住址30|电话30|卡号30|ABC";
    QTest::newRow("address") << "女" << "编辑框住址" << "城关镇" << 1 << "张三|女|30|城关镇|电话30|卡号30|ABC";
    QTest::newRow("phone") << "男" << "编辑框电话" << "13900000000" << 0
                           << "张三|男|30|住址30|13900000000|卡号30|ABC";
    QTest::newRow("card") << "男" << "编辑框参合证号" << "HZ-1" << 0 << "张三|男|30|住址30|电话30|HZ-1|ABC";
    QTest::newRow("initials by hand") << "男" << "编辑框简码" << "XYZ" << 0 << "张三|男|30|住址30|电话30|卡号30|XYZ";
    // Changing the name recomputes the initials, so 张三丰 replaces the hand-set ABC with ZSF.
    QTest::newRow("name recomputes initials") << "男" << "编辑框姓名" << "张三丰" << 0
                                              << "张三丰|男|30|住址30|电话30|卡号30|ZSF";
    // Initials come from Chinese characters only: a Latin name has none.
    QTest::newRow("name with a quote") << "男" << "编辑框姓名" << "O'Brien" << 0
                                       << "O'Brien|男|30|住址30|电话30|卡号30|";
    // A patient without a sex is shown as 女, and a save of another field writes 女 into the row.
    QTest::newRow("no sex saved as 女") << "" << "编辑框年龄" << "32" << 1 << "张三|女|32|住址30|电话30|卡号30|ABC";
}

void ReturningPatientsTest::saveChanges()
{
    QFETCH(QString, sexBefore);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, sexItem);
    QFETCH(QString, stored);
    TestProgram program;
    // The fake clock fixes the time that a save writes as 修改时间.
    FakeClock clock(QDateTime(QDate(2024, 3, 10), QTime(9, 30, 15)));
    // A namesake added first takes row 1, so the patient under test is row 2, and its row is
    // checked for being left alone.
    const QString other = AddPatient(program, "张三", "男", "60", "ZS");
    const QString key = AddPatient(program, "张三", sexBefore, "30", "ABC");
    // One visit, to show that saving patient data leaves 病历记录 as it was.
    AddVisit(program, 1, key, "龋齿");
    const QString otherBefore = PatientRow(program, other);
    NewPatientReceptionWindow reception;
    ShowActive(&reception);
    // An empty name lists every patient.
    PutName(reception, "");
    ReturningPatientPickerWindow picker(&reception, reception.编辑框姓名->text());
    ShowActive(&picker);
    ClickCell(picker.高级表格1, 2, 1);
    QCOMPARE(picker.编辑框1->text(), key);

    MessageScript messages;
    messages.Expect("患者资料修改成功，已保存。", MbOk, "温馨提示！");
    int result = -1;
    // Runs when 按钮1 of the picker opens the edit window modally.
    OnModal("PatientEditWindow", [&](QDialog* dialog) {
        auto* edit = static_cast<PatientEditWindow*>(dialog);
        if (box.isEmpty())
            edit->组合框1->setCurrentIndex(1);
        else
            ReplaceText(edit->findChild<QLineEdit*>(box), typed);
        // The recomputed initials are already in the box before the save, e.g. ZSF for 张三丰.
        if (box == "编辑框姓名")
            QCOMPARE(edit->编辑框简码->text(), stored.section('|', 6));
        QCOMPARE(edit->组合框1->currentIndex(), sexItem);
        ClickButton(edit->按钮1);
        // The result is kept only if the save itself closed the window. Otherwise the window is
        // rejected so that exec returns.
        result = edit->isVisible() ? -1 : edit->result();
        if (edit->isVisible())
            edit->reject();
    });
    ClickButton(picker.按钮1);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    QCOMPARE(result, int(QDialog::Accepted));

    // The stored row is the seven expected fields plus the fake clock's time.
    QCOMPARE(PatientRow(program, key), stored + "|2024-03-10 09:30:15");
    // The update is limited to the edited key; the namesake's row is unchanged.
    QCOMPARE(PatientRow(program, other), otherBefore);
    QCOMPARE(program.Value("select count(*) from 病历记录 where 患者ID = '" + key + "'"), QString("1"));
    // The picker shows the changed data and stays open.
    QVERIFY(picker.isVisible());
    const QStringList fields = stored.split('|');
    // After the save the picker is filled again in the same order, and row 2 shows the new values,
    // with the card in hidden column 7.
    QCOMPARE(Column(picker.高级表格1, 6), (QStringList{other, key}));
    QCOMPARE(picker.高级表格1->CellText(2, 1), fields[0]);
    QCOMPARE(picker.高级表格1->CellText(2, 2), fields[1]);
    QCOMPARE(picker.高级表格1->CellText(2, 3), fields[2]);
    QCOMPARE(picker.高级表格1->CellText(2, 4), fields[3]);
    QCOMPARE(picker.高级表格1->CellText(2, 5), fields[4]);
    QCOMPARE(picker.高级表格1->CellText(2, 7), fields[5]);
}

void ReturningPatientsTest::savedChangeShowsAsLastChange()
{
    TestProgram program;
    FakeClock clock(QDateTime(QDate(2024, 3, 10), QTime(9, 30, 15)));
    const QString key = AddPatient(program, "张三", "男", "30", "ZS");
    NewPatientReceptionWindow reception;
    PutName(reception, "张三");
    ReturningPatientPickerWindow picker(&reception, reception.编辑框姓名->text());
    {
        PatientEditWindow edit(&picker, picker.编辑框1->text());
        MessageScript messages;
        messages.Expect("患者资料修改成功，已保存。", MbOk, "温馨提示！");
        SetBoxText(edit.编辑框年龄, "31");
        // Saves by calling the slot directly, without a button click.
        edit.SavePatientEdit();
        VERIFY_MESSAGES(messages);
    }
    // A new window reads the row back, so the label shows the saved time and not a value kept in
    // memory.
    PatientEditWindow again(&picker, picker.编辑框1->text());
    QCOMPARE(again.透明标签5->text(), QString("2024-03-10 09:30:15"));
    QCOMPARE(again.编辑框年龄->text(), QString("31"));
    QCOMPARE(program.Value("select 修改时间 from 患者资料 where 患者ID = " + key),
             QString("2024-03-10 09:30:15"));
}

void ReturningPatientsTest::nameChangeRecomputesInitials()
{
    TestProgram program;
    AddPatient(program, "张三", "男", "30", "ABC");
    EditWindows windows("张三");
    PatientEditWindow& edit = *windows.edit;
    QCOMPARE(edit.编辑框简码->text(), QString("ABC"));
    // Typing 丰 after 张三 gives 张三丰, and its initials ZSF replace the stored ABC.
    TypeText(edit.编辑框姓名, "丰");
    QCOMPARE(edit.编辑框简码->text(), QString("ZSF"));
    // An empty name leaves empty initials.
    ReplaceText(edit.编辑框姓名, "");
    QCOMPARE(edit.编辑框简码->text(), QString());
}

void ReturningPatientsTest::failingSaveChangesNothing()
{
    TestProgram program;
    const QString key = AddPatient(program, "张三", "男", "30", "ZS");
    const QString before = PatientRow(program, key);
    EditWindows windows("张三");
    ReturningPatientPickerWindow& picker = *windows.picker;
    PatientEditWindow& edit = *windows.edit;
    // From here on, updates of 患者资料 fail in the database.
    program.FailUpdates("患者资料");
    ReplaceText(edit.编辑框年龄, "31");
    MessageScript messages;
    messages.Expect("数据库写入失败，本次操作未完成。", MbError, "错误");
    ClickButton(edit.按钮1);
    VERIFY_MESSAGES(messages);
    QVERIFY(edit.isVisible());
    QCOMPARE(PatientRow(program, key), before);
    // After a failed save the picker keeps showing the old age.
    QCOMPARE(picker.高级表格1->CellText(1, 3), QString("30"));

    // Once the database takes the change again, the same window saves it.
    program.RemoveTriggers();
    messages.Expect("患者资料修改成功，已保存。", MbOk, "温馨提示！");
    // The same pending change is saved on a second click. The window then closes, and the
    // PatientChanged connection made in EditWindows refreshes the picker.
    ClickButton(edit.按钮1);
    VERIFY_MESSAGES(messages);
    QVERIFY(!edit.isVisible());
    QCOMPARE(picker.高级表格1->CellText(1, 3), QString("31"));
}

void ReturningPatientsTest::deletePatient()
{
    TestProgram program;
    const QStringList keys = AddSearchFixture(program);
    // Two visits for the second 张三, to check that deleting the patient keeps them.
    AddVisit(program, 1, keys[1], "龋齿");
    AddVisit(program, 2, keys[1], "牙周炎");
    NewPatientReceptionWindow reception;
    PutName(reception, "张三");
    ReturningPatientPickerWindow picker(&reception, reception.编辑框姓名->text());
    ShowActive(&picker);
    // Row 2 is keys[1], the 张三 without a sex.
    ClickCell(picker.高级表格1, 2, 1);

    // No keeps the patient.
    MessageScript messages;
    // The question names the patient, and the answer No keeps both the patient and the open
    // window.
    messages.Expect("您确定要删除张三的信息资料吗？", MbQuestionYesNo, "重要提示！", AnswerNo);
    OnModal("PatientEditWindow", [&](QDialog* dialog) {
        auto* edit = static_cast<PatientEditWindow*>(dialog);
        ClickButton(edit->按钮2);
        QVERIFY(edit->isVisible());
        // Rejected by hand, so that exec returns.
        edit->reject();
    });
    ClickButton(picker.按钮1);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Value("select count(*) from 患者资料 where 患者ID = " + keys[1]), QString("1"));

    // Yes removes it and keeps its visits; the list is filled again and row 1 is selected.
    messages.Expect("您确定要删除张三的信息资料吗？", MbQuestionYesNo, "重要提示！", AnswerYes);
    messages.Expect("患者张三的资料已删除成功！", MbOk, "温馨提示！");
    int result = -1;
    OnModal("PatientEditWindow", [&](QDialog* dialog) {
        ClickButton(static_cast<PatientEditWindow*>(dialog)->按钮2);
        result = dialog->isVisible() ? -1 : dialog->result();
        if (dialog->isVisible())
            dialog->reject();
    });
    ClickButton(picker.按钮1);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    QCOMPARE(result, int(QDialog::Accepted));
    // The patient is gone, four remain, and both of its visits are still in 病历记录.
    QCOMPARE(program.Value("select count(*) from 患者资料 where 患者ID = " + keys[1]), QString("0"));
    QCOMPARE(program.Value("select count(*) from 患者资料"), QString("4"));
    QCOMPARE(program.Value("select count(*) from 病历记录 where 患者ID = '" + keys[1] + "'"), QString("2"));
    // The refilled list holds the other 张三 and 张三丰, with the cursor and the selection back on row
    // 1.
    QCOMPARE(Column(picker.高级表格1, 6), (QStringList{keys[0], keys[2]}));
    QCOMPARE(picker.高级表格1->CursorRow(), 1);
    QCOMPARE(picker.编辑框1->text(), keys[0]);

    // Deleting the last listed patients leaves nobody selected.
    for (int i = 0; i < 2; ++i) {
        // Each pass deletes the patient on row 1: first the remaining 张三 (keys[0]), then 张三丰. The
        // expected names are built from i.
        messages.Expect("您确定要删除张三" + QString(i ? "丰" : "") + "的信息资料吗？", MbQuestionYesNo, "重要提示！",
                        AnswerYes);
        messages.Expect("患者张三" + QString(i ? "丰" : "") + "的资料已删除成功！", MbOk, "温馨提示！");
        OnModal("PatientEditWindow",
                [](QDialog* dialog) { ClickButton(static_cast<PatientEditWindow*>(dialog)->按钮2); });
        ClickButton(picker.按钮1);
        VERIFY_MODALS();
    }
    VERIFY_MESSAGES(messages);
    // Only the heading row is left, and the hidden key box is empty.
    QCOMPARE(picker.高级表格1->RowCount(), 1);
    QCOMPARE(picker.编辑框1->text(), QString());
    // 李无码 and O'Neil never matched 张三, so they are untouched.
    QCOMPARE(program.Value("select count(*) from 患者资料"), QString("2"));
}

void ReturningPatientsTest::failingDeleteKeepsPatient()
{
    TestProgram program;
    const QString key = AddPatient(program, "张三", "男", "30", "ZS");
    EditWindows windows("张三");
    ReturningPatientPickerWindow& picker = *windows.picker;
    PatientEditWindow& edit = *windows.edit;
    // From here on, deletes on 患者资料 fail in the database.
    program.FailDeletes("患者资料");
    MessageScript messages;
    messages.Expect("您确定要删除张三的信息资料吗？", MbQuestionYesNo, "重要提示！", AnswerYes);
    messages.Expect("数据库写入失败，本次操作未完成。", MbError, "错误");
    ClickButton(edit.按钮2);
    VERIFY_MESSAGES(messages);
    QVERIFY(edit.isVisible());
    QCOMPARE(program.Value("select count(*) from 患者资料 where 患者ID = " + key), QString("1"));
    // The picker still lists the patient.
    QCOMPARE(picker.高级表格1->RowCount(), 2);
}

void ReturningPatientsTest::enterClicksNoButton()
{
    TestProgram program;
    const QString key = AddPatient(program, "张三", "男", "30", "ZS");
    const QString before = PatientRow(program, key);
    EditWindows windows("张三");
    PatientEditWindow& edit = *windows.edit;
    MessageScript messages;
    // A pending change, so a save triggered by Enter would show up in the row.
    ReplaceText(edit.编辑框年龄, "31");
    // Enter is pressed in every field of the window. The empty script shows that no message
    // appeared, so no button was clicked.
    for (QWidget* w : std::initializer_list<QWidget*>{edit.编辑框姓名, edit.编辑框简码, edit.组合框1, edit.编辑框年龄,
                                                      edit.编辑框电话, edit.编辑框参合证号, edit.编辑框住址})
        PressEnter(w);
    VERIFY_MESSAGES(messages);
    QVERIFY(edit.isVisible());
    QCOMPARE(PatientRow(program, key), before);
}

void ReturningPatientsTest::addressPickerFillsAddress()
{
    TestProgram program;
    FakeClock clock(QDateTime(QDate(2024, 3, 10), QTime(9, 30)));
    // Three villages, inserted in an order that differs from the order the picker lists them in.
    for (const char* name : {"西街", "东村", "北岗"})
        program.Exec(QString("insert into 住址 (村名, 简码) values ('%1', 'X')").arg(name));
    const QString key = AddPatient(program, "张三", "男", "30", "ZS");
    EditWindows windows("张三");
    NewPatientReceptionWindow& reception = windows.reception;
    ReturningPatientPickerWindow& picker = *windows.picker;
    PatientEditWindow& edit = *windows.edit;
    // A reception address that must survive a pick made for the edit window.
    reception.编辑框住址->setText("接诊的住址");
    // The typed text is replaced by the pick, not added to.
    TypeText(edit.编辑框住址, "typed");
    QStringList listed;
    OnModal("AddressPickerWindow", [&](QDialog* dialog) {
        Grid* grid = static_cast<AddressPickerWindow*>(dialog)->高级表格1;
        listed = Column(grid, 1);
        // Row 3 is 西街 in the listed order.
        DoubleClickCell(grid, 3, 1);
    });
    ClickButton(edit.超级按钮1);
    VERIFY_MODALS();
    // The edit window's button sets the caller code to 2, which tells the address picker to write
    // into the edit window.
    QCOMPARE(App().AddressPickerCaller.Code, 2);
    QCOMPARE(listed, (QStringList{"东村", "北岗", "西街"}));
    // The pick replaces the whole address of the edit window and nothing in the reception.
    QCOMPARE(edit.编辑框住址->text(), QString("西街"));
    QCOMPARE(reception.编辑框住址->text(), QString("接诊的住址"));

    MessageScript messages;
    messages.Expect("患者资料修改成功，已保存。", MbOk, "温馨提示！");
    ClickButton(edit.按钮1);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Value("select 住址 from 患者资料 where 患者ID = " + key), QString("西街"));

    // The edit window's tag with the reception's code writes nothing into it.
    PatientEditWindow again(&picker, picker.编辑框1->text());
    // Code 1 is the one the reception uses. With it, a pick writes nothing into the edit window
    // and the picker stays open.
    App().AddressPickerCaller = {1, &again};
    AddressPickerWindow wrongCode(&again);
    ShowActive(&wrongCode);
    DoubleClickCell(wrongCode.高级表格1, 1, 1);
    QVERIFY(wrongCode.isVisible());
    QCOMPARE(again.编辑框住址->text(), QString("西街"));
}

void ReturningPatientsTest::saveAndDeleteWhileReceptionHoldsPatients_data()
{
    // true opens the picker with 查找患者 after answering No; false opens it through the Yes answer.
    QTest::addColumn<bool>("throughSearch");   // 查找患者, or the same-name question
    QTest::newRow("same-name question") << false;
    QTest::newRow("查找患者") << true;
}

void ReturningPatientsTest::saveAndDeleteWhileReceptionHoldsPatients()
{
    QFETCH(bool, throughSearch);
    TestProgram program;
    FakeClock clock(QDateTime(QDate(2024, 3, 10), QTime(9, 30)));
    const QStringList keys = AddSearchFixture(program);
    NewPatientReceptionWindow reception;
    ShowActive(&reception);
    MessageScript messages;
    // Leaving the name box asks about the namesakes; 查找患者 is clicked after a No.
    messages.Expect("患者资料库中有2位重名患者，是否选择添加？", MbQuestionYesNo, "温馨提示！",
                    throughSearch ? AnswerNo : AnswerYes);
    // The messages are expected in order: the save, the delete question, then the delete
    // confirmation.
    messages.Expect("患者资料修改成功，已保存。", MbOk, "温馨提示！");
    messages.Expect("您确定要删除张三的信息资料吗？", MbQuestionYesNo, "重要提示！", AnswerYes);
    messages.Expect("患者张三的资料已删除成功！", MbOk, "温馨提示！");
    TypeText(reception.编辑框姓名, "张三");

    // Times the save and the delete, which run while the reception and the picker still hold what
    // they read.
    QElapsedTimer timer;
    OnModal("ReturningPatientPickerWindow", [&](QDialog* dialog) {
        auto* picker = static_cast<ReturningPatientPickerWindow*>(dialog);
        // Change the first 张三, then delete the second, while the reception window and the
        // picker keep what they read of the patients.
        OnModal("PatientEditWindow", [](QDialog* edit) {
            ReplaceText(static_cast<PatientEditWindow*>(edit)->编辑框年龄, "33");
            ClickButton(static_cast<PatientEditWindow*>(edit)->按钮1);
        });
        timer.start();
        // Opens the edit window for row 1, keys[0], which is still the selected patient.
        ClickButton(picker->按钮1);
        // Selects keys[1] for the second edit window, which deletes it.
        ClickCell(picker->高级表格1, 2, 1);
        OnModal("PatientEditWindow",
                [](QDialog* edit) { ClickButton(static_cast<PatientEditWindow*>(edit)->按钮2); });
        ClickButton(picker->按钮1);
        // Both writes must finish in under four seconds.
        QVERIFY2(timer.elapsed() < 4000, "a write waited for a lock");
        // The refreshed picker no longer lists the deleted key.
        QCOMPARE(Column(picker->高级表格1, 6).contains(keys[1]), false);
        // Picking row 1 closes the picker and fills the reception with keys[0] and its new age 33.
        DoubleClickCell(picker->高级表格1, 1, 1);
    });
    if (throughSearch)
        ClickButton(reception.按钮3);
    else
        MoveFocus(reception.编辑框年龄);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);

    QCOMPARE(program.Value("select 年龄 from 患者资料 where 患者ID = " + keys[0]), QString("33"));
    QCOMPARE(program.Value("select count(*) from 患者资料 where 患者ID = " + keys[1]), QString("0"));
    QCOMPARE(reception.编辑框患者ID->text(), keys[0]);
    QCOMPARE(reception.编辑框年龄->text(), QString("33"));
    // The reception window goes on reading and writing patients.
    ReplaceText(reception.编辑框姓名, "张三丰");
    QCOMPARE(reception.编辑框患者ID->text(), keys[2]);
}

// QTEST_MAIN builds the program's main, which runs every test slot of the class.
QTEST_MAIN(ReturningPatientsTest)
#include "tst_returning_patients.moc"
