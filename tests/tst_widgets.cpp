// The shared controls and the test drivers the window tests rely on.
#include "app/AppState.h"
#include "db/engine/RecordSet.h"
#include "db/ClinicDatabase.h"
#include "platform/Platform.h"
#include "support/TestSupport.h"
#include "widgets/Bill.h"
#include "widgets/Grid.h"
#include "widgets/KeyedList.h"
#include "widgets/Widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A bill-like grid: merged title in row 0, headings in row 1, two data rows, the last
// column holding a key that must never be shown or printed.
void FillBill(Grid& grid)
{
    // Four columns and four rows: row 0 is the title, row 1 the headings, rows 2 and 3 the two
    // charge lines.
    grid.SetColumnCount(4);
    grid.SetRowCount(4);
    // The title is merged across all 4 columns; gridMergedTitleAndHiddenColumns expects a column
    // span of 4 at cell (0, 0), even after Clear and a rebuild.
    grid.MergeTitleRow("票据一", 4);
    const QStringList headings{"序号", "收费项目", "金额", "门诊号"};
    for (int c = 0; c < 4; ++c)
        grid.SetCellText(1, c, headings[c]);
    grid.SetCellText(2, 0, "1");
    grid.SetCellText(2, 1, "补牙");
    grid.SetCellText(2, 2, "80.00");
    // The last column carries the same key on both data lines; the print test checks that neither
    // this value nor its heading appears in the printed HTML.
    grid.SetCellText(2, 3, "1001");
    grid.SetCellText(3, 0, "2");
    grid.SetCellText(3, 1, "洗牙");
    grid.SetCellText(3, 2, "120.00");
    grid.SetCellText(3, 3, "1001");
    grid.SetColumnWidth(0, 40);
    grid.SetColumnWidth(1, 160);
    grid.SetColumnWidth(2, 80);
    // A width of 0 hides column 3, so the tests expect isColumnHidden(3) to be true and
    // ColumnWidth(3) to read back 0.
    grid.SetColumnWidth(3, 0);
}

}  // namespace

// Private slots of a QObject are run by QtTest as test functions, each paired with its _data slot
// when one exists, and cleanup runs after each of them.
class TestWidgets : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls cleanup after every test function and every data row, so VERIFY_MODALS checks
    // the modal-window bookkeeping left behind by each test before the next one starts.
    void cleanup();

    void gridMergedTitleAndHiddenColumns();
    void headingsOfAListAndABill_data();
    void headingsOfAListAndABill();
    void textBoxShowsWholeLines_data();
    void textBoxShowsWholeLines();
    void gridSendsNoSignalWhileTheProgramChangesIt();
    void gridReportsUserClicksAndDoubleClicks();
    void gridIsNotEditableAndSelectsRows();

    void setBoxTextRunsHandlersOnUnchangedText();
    void enterRunsTheActionAndClicksNoButton_data();
    void enterRunsTheActionAndClicksNoButton();
    void escapeIsIgnoredWhereAsked();
    void focusLostWithinTheWindowOnly();
    void pictureButtonShowsItsPressedPicture();
    void longLabelTextsAreElidedWhole_data();
    void longLabelTextsAreElidedWhole();

    void testProgramGivesAFreshDatabaseAndFailingWrites();
    void messageScriptAnswersAndReportsMismatches();
    void onModalDrivesNestedModalWindows();
    void modalWithoutHandlerIsRejectedAndReported();
    void typingChineseAndReplacing_data();
    void typingChineseAndReplacing();
    void oneLineBoxesTakeNoControlCharacters_data();
    void oneLineBoxesTakeNoControlCharacters();
};

void TestWidgets::cleanup()
{
    VERIFY_MODALS();
}

// A list's headings in row 0, a bill's in row 1 under its title: the rows above and with the
// headings are heading rows, rows written before stay, and only the centred columns are centred.
void TestWidgets::headingsOfAListAndABill_data()
{
    QTest::addColumn<int>("headingRow");
    QTest::addColumn<int>("rowsBefore");
    QTest::addColumn<int>("rowsAfter");
    // With headings in row 0, an empty grid grows to exactly 1 row; a grid that already has 5 rows
    // keeps 5.
    QTest::newRow("list, empty grid") << 0 << 0 << 1;
    QTest::newRow("list, lines kept") << 0 << 5 << 5;
    // A bill's headings sit in row 1 under its title, so an empty grid grows to 2 rows; 4 existing
    // rows stay 4.
    QTest::newRow("bill, empty grid") << 1 << 0 << 2;
    QTest::newRow("bill, lines kept") << 1 << 4 << 4;
}

void TestWidgets::headingsOfAListAndABill()
{
    QFETCH(int, headingRow);
    QFETCH(int, rowsBefore);
    QFETCH(int, rowsAfter);
    Grid grid;
    grid.SetColumnCount(4);
    grid.SetRowCount(rowsBefore);
    // Row 2 exists only when more than 2 rows were made, so a data cell is written only then, to
    // check that writing the headings leaves it in place.
    if (rowsBefore > 2)
        grid.SetCellText(2, 1, "洗牙");

    // The last heading has width 0, so its column is expected to be hidden while its heading text
    // is still written.
    WriteListHeadings(&grid, {{"序号", 40}, {"项目", 160}, {"金额", 60}, {"门诊号", 0}}, 1, headingRow);

    QCOMPARE(grid.ColumnCount(), 4);
    QCOMPARE(grid.RowCount(), rowsAfter);
    // Every row up to and including the heading row counts as a heading row: headings in row 1
    // give 2, because the title row is counted too.
    QCOMPARE(grid.HeadingRows(), headingRow + 1);
    QStringList headings;
    for (int c = 0; c < 4; ++c)
        headings << grid.CellText(headingRow, c);
    QCOMPARE(headings, (QStringList{"序号", "项目", "金额", "门诊号"}));
    QCOMPARE(grid.ColumnWidth(1), 160);
    QVERIFY(grid.isColumnHidden(3));
    // Only column 1's heading is expected to be centred; column 2 must keep the default empty
    // alignment.
    QCOMPARE(grid.CellAlignment(headingRow, 1), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(grid.CellAlignment(headingRow, 2), Qt::Alignment());
    if (rowsBefore > 2)
        QCOMPARE(grid.CellText(2, 1), QString("洗牙"));
}

void TestWidgets::gridMergedTitleAndHiddenColumns()
{
    Grid grid;
    FillBill(grid);

    QCOMPARE(grid.columnSpan(0, 0), 4);
    QCOMPARE(grid.CellText(0, 0), QString("票据一"));
    QCOMPARE(grid.CellText(3, 1), QString("洗牙"));
    QVERIFY(grid.isColumnHidden(3));
    QCOMPARE(grid.ColumnWidth(3), 0);
    QCOMPARE(grid.ColumnWidth(1), 160);
    // Cells never written and cells outside the grid read as empty.
    grid.SetRowCount(5);
    QCOMPARE(grid.CellText(4, 1), QString());
    QCOMPARE(grid.CellText(-1, 0), QString());
    QCOMPARE(grid.CellText(2, 9), QString());
    QCOMPARE(grid.CellText(99, 99), QString());
    // The grid goes back to 4 rows so the printed HTML covers only the bill.
    grid.SetRowCount(4);

    // Both the HTML and the searched texts go through Normalized, so the containment checks
    // compare text in the same form.
    const QString html = Normalized(GridPrintHtml(&grid));
    QVERIFY(html.contains(Normalized("票据一")));
    QVERIFY(html.contains(Normalized("补牙")));
    // The title spans 4 columns in the grid, but with column 3 hidden the printed title may span
    // only the 3 visible columns.
    QVERIFY(html.contains("colspan=\"3\""));
    QVERIFY2(!html.contains("1001") && !html.contains(Normalized("门诊号")), qPrintable(html));

    // A hidden column shown again keeps its cells.
    grid.SetColumnWidth(3, 60);
    QVERIFY(!grid.isColumnHidden(3));
    QCOMPARE(grid.ColumnWidth(3), 60);
    QVERIFY(GridPrintHtml(&grid).contains("1001"));

    // The user cannot drag a column's width.
    QCOMPARE(grid.horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed);
    QVERIFY(grid.horizontalHeader()->isHidden());
    QVERIFY(grid.verticalHeader()->isHidden());

    // Cleared and rebuilt, the title is merged again from an empty grid.
    grid.Clear();
    QCOMPARE(grid.RowCount(), 0);
    QCOMPARE(grid.CursorRow(), -1);
    FillBill(grid);
    QCOMPARE(grid.columnSpan(0, 0), 4);
    QCOMPARE(grid.columnSpan(1, 0), 1);
}

void TestWidgets::gridSendsNoSignalWhileTheProgramChangesIt()
{
    Grid grid;
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The spy is set up before the grid is filled, so every change the program makes below,
    // including cursor moves, is counted.
    QSignalSpy cursor(&grid, &Grid::CursorChanged);

    QCOMPARE(grid.CursorRow(), -1);
    QCOMPARE(grid.CursorColumn(), -1);
    FillBill(grid);
    grid.SetCursor(3, 1);
    QCOMPARE(grid.CursorRow(), 3);
    QCOMPARE(grid.CursorColumn(), 1);
    // Shrinking the grid under the cursor moves the cursor, still without a signal.
    grid.SetRowCount(2);
    grid.SetRowCount(6);
    for (int r = 2; r < 6; ++r)
        grid.SetCellText(r, 1, QString::number(r));
    grid.SetBlockAlignment(2, 0, 5, 2, Qt::AlignCenter);
    grid.SetRowFont(1, 10, true);
    grid.SetCursor(5, 2);
    // Deleting the row under the cursor and then clearing the grid both move the cursor, and
    // neither may emit CursorChanged.
    grid.DeleteRow(5);
    grid.Clear();
    // Processing events lets any queued signal arrive before the count is checked, so a count of 0
    // covers delayed signals as well.
    QCoreApplication::processEvents();

    QCOMPARE(cursor.count(), 0);
}

void TestWidgets::gridReportsUserClicksAndDoubleClicks()
{
    Grid grid;
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    FillBill(grid);
    // The cursor is placed before the spies exist, so only the user actions below are counted.
    grid.SetCursor(2, 0);
    QSignalSpy cursor(&grid, &Grid::CursorChanged);
    QSignalSpy doubled(&grid, &Grid::DoubleClicked);

    ClickCell(&grid, 3, 1);
    QCOMPARE(cursor.count(), 1);
    // The signal carries the new row and column as its two arguments.
    QCOMPARE(cursor.at(0), (QVariantList{3, 1}));
    QCOMPARE(grid.CursorRow(), 3);
    QCOMPARE(doubled.count(), 0);

    // Up from row 3, column 1, moves to row 2 and keeps the column, so the second signal carries
    // (2, 1).
    QTest::keyClick(&grid, Qt::Key_Up);
    QCOMPARE(cursor.count(), 2);
    QCOMPARE(cursor.at(1), (QVariantList{2, 1}));

    DoubleClickCell(&grid, 3, 2);
    QCOMPARE(doubled.count(), 1);
    QCOMPARE(doubled.at(0), (QVariantList{3, 2}));
    // The double click's first click moved the cursor before the double click was reported.
    QCOMPARE(cursor.count(), 3);
    QCOMPARE(cursor.at(2), (QVariantList{3, 2}));
}

void TestWidgets::gridIsNotEditableAndSelectsRows()
{
    Grid grid;
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    FillBill(grid);

    // A double click, typing, F2 and Return are the usual ways into a cell editor; the cell must
    // still hold its original text after all of them.
    DoubleClickCell(&grid, 2, 1);
    QTest::keyClicks(&grid, "xyz");
    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClicks(&grid, "abc");
    QTest::keyClick(&grid, Qt::Key_Return);
    QCOMPARE(grid.CellText(2, 1), QString("补牙"));
    // Exactly one whole row is selected, and it is the cursor row.
    QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);
    QCOMPARE(grid.selectionModel()->selectedRows().first().row(), grid.CursorRow());
}

void TestWidgets::setBoxTextRunsHandlersOnUnchangedText()
{
    QLineEdit box;
    QStringList seen;
    // A plain slot records every textChanged, while the spy on textEdited counts only changes made
    // by the user, which must stay at 0 when the program sets the text.
    QObject::connect(&box, &QLineEdit::textChanged, [&](const QString& t) { seen << t; });
    QSignalSpy edited(&box, &QLineEdit::textEdited);

    // Setting the same text twice, and an empty text onto an empty box, must still emit
    // textChanged each time, giving four entries where a bare setText would emit only two.
    SetBoxText(&box, "张三");
    SetBoxText(&box, "张三");
    SetBoxText(&box, "");
    SetBoxText(&box, "");

    QCOMPARE(seen, (QStringList{"张三", "张三", "", ""}));
    QCOMPARE(box.text(), QString());
    QCOMPARE(edited.count(), 0);
}

void TestWidgets::enterRunsTheActionAndClicksNoButton_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("withAction");
    QTest::addColumn<int>("key");
    // Each row names the control that gets the key; both Return and the keypad's Enter are tried
    // on a line edit.
    QTest::newRow("line edit, Return") << "行" << true << int(Qt::Key_Return);
    QTest::newRow("line edit, keypad Enter") << "行" << true << int(Qt::Key_Enter);
    QTest::newRow("editable combo box") << "组合" << true << int(Qt::Key_Return);
    QTest::newRow("fixed combo box") << "列表" << true << int(Qt::Key_Return);
    QTest::newRow("text editor") << "多行" << true << int(Qt::Key_Return);
    // The box named "无" gets no OnEnter handler, so the key must do nothing visible there either.
    QTest::newRow("line edit without an action") << "无" << false << int(Qt::Key_Return);
}

void TestWidgets::enterRunsTheActionAndClicksNoButton()
{
    QFETCH(QString, box);
    QFETCH(bool, withAction);
    QFETCH(int, key);

    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* line = NamedControl<QLineEdit>(&dialog, "行");
    auto* combo = NamedControl<QComboBox>(&dialog, "组合");
    combo->setEditable(true);
    combo->addItems({"甲", "乙"});
    // With no current item the editable combo starts empty, so Return on typed text would normally
    // add "ab" as a third item; the count check below catches that.
    combo->setCurrentIndex(-1);
    auto* list = NamedControl<QComboBox>(&dialog, "列表");
    list->addItems({"甲", "乙"});
    auto* editor = NamedControl<QPlainTextEdit>(&dialog, "多行");
    auto* plain = NamedControl<QLineEdit>(&dialog, "无");
    // The buttons are wired to accept and reject the dialog, so a default-button press on Return
    // would show as a click and a closed dialog.
    QPushButton* ok = MakeButton(&dialog, "按钮确定", "确  定");
    QPushButton* cancel = MakeButton(&dialog, "按钮取消", "取  消");
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    for (QWidget* w : std::initializer_list<QWidget*>{ok, line, combo, list, editor, plain, cancel})
        layout->addWidget(w);

    int actions = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{line, combo, list, editor})
        OnEnter(w, [&] { ++actions; });
    QSignalSpy okClicks(ok, &QPushButton::clicked);
    QSignalSpy cancelClicks(cancel, &QPushButton::clicked);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* target = dialog.findChild<QWidget*>(box);
    QVERIFY(target);
    // The fixed combo cannot take typed text, so for that row the text goes into the line edit and
    // the focus is then moved to the combo.
    TypeText(target == list ? static_cast<QWidget*>(line) : target, "ab");
    MoveFocus(target);
    // The key goes where a keyboard would send it: to the focus widget.
    QWidget* focused = QApplication::focusWidget();
    // A compound control may hand its focus to an inner widget, so a focus widget whose focus
    // proxy is the target is accepted too.
    QVERIFY(focused == target || focused->focusProxy() == target);
    // The keypad's Enter is sent with KeypadModifier, so it reaches the widget as a key from the
    // keypad.
    QTest::keyClick(focused, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCoreApplication::processEvents();

    // The handler must run exactly once where one was registered, and no button may be clicked in
    // any row.
    QCOMPARE(actions, withAction ? 1 : 0);
    QCOMPARE(okClicks.count(), 0);
    QCOMPARE(cancelClicks.count(), 0);
    QVERIFY(dialog.isVisible());
    // The dialog stays open and its result keeps its starting value of 0.
    QCOMPARE(dialog.result(), 0);
    // The key is consumed: no new combo item, no new line in the editor.
    QCOMPARE(combo->count(), 2);
    QVERIFY(!editor->toPlainText().contains('\n'));
    // Neither button may be the default or auto default, so no key in the dialog can press one.
    QVERIFY(!ok->isDefault() && !ok->autoDefault() && !cancel->isDefault() && !cancel->autoDefault());
}

void TestWidgets::escapeIsIgnoredWhereAsked()
{
    QDialog dialog;
    dialog.setObjectName("EscapeWindow");
    auto* box = new QLineEdit(&dialog);
    // With Escape ignored, neither the key sent to the box nor the one sent to the dialog may
    // close it.
    IgnoreEscape(&dialog);
    OnModal("EscapeWindow", [box](QDialog* d) {
        TypeText(box, "x");
        QTest::keyClick(box, Qt::Key_Escape);
        QTest::keyClick(d, Qt::Key_Escape);
        QCoreApplication::processEvents();
        // If the dialog is still open, the handler ends it with 5, so exec returns 5 only when
        // both Escape presses were ignored; had one closed the dialog, exec would return Rejected
        // instead.
        if (d->isVisible())
            d->done(5);
    });
    QCOMPARE(dialog.exec(), 5);
}

void TestWidgets::focusLostWithinTheWindowOnly()
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* name = new QLineEdit(&dialog);
    auto* age = new QLineEdit(&dialog);
    layout->addWidget(name);
    layout->addWidget(age);
    int lost = 0;
    // The handler counts focus leaving the name box; each check below states the total expected so
    // far.
    OnFocusLost(name, [&] { ++lost; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    MoveFocus(name);
    // Moving from name to age is the first loss, making the count 1.
    MoveFocus(age);
    QCOMPARE(lost, 1);
    // A click into the other box counts as well.
    MoveFocus(name);
    // TypeText into age takes the focus away from name, the way a click would, making the count 2.
    TypeText(age, "3");
    QCOMPARE(lost, 2);

    // A modal window opening over the box, and the return from it, are no focus moves.
    MoveFocus(name);
    QDialog picker(&dialog);
    picker.setObjectName("PickerWindow");
    auto* search = new QLineEdit(&picker);
    bool pickerHadFocus = false;
    OnModal("PickerWindow", [&](QDialog* d) {
        MoveFocus(search);
        pickerHadFocus = search->hasFocus();
        d->accept();
    });
    // While the picker runs modally, its search box gets the focus; neither that nor the return to
    // the dialog may add to the count.
    picker.exec();
    QVERIFY(pickerHadFocus);
    // name still holds the focus here, so moving it there is no loss, and the count stays at 2.
    MoveFocus(name);
    QCOMPARE(lost, 2);

    // Nor is a popup list opening over a combo box.
    auto* sex = new QComboBox(&dialog);
    sex->addItems({"男", "女"});
    layout->addWidget(sex);
    sex->show();
    int sexLost = 0;
    OnFocusLost(sex, [&] { ++sexLost; });
    // Moving from name to the combo is name's third loss, which is part of the 4 checked at the
    // end.
    MoveFocus(sex);
    sex->showPopup();
    QTRY_VERIFY(sex->view()->isVisible());
    sex->hidePopup();
    QCoreApplication::processEvents();
    // Opening and closing the combo's popup list must not count as the combo losing focus.
    QCOMPARE(sexLost, 0);
    MoveFocus(name);
    // Leaving the combo for name is its first real loss.
    QCOMPARE(sexLost, 1);

    // Focus moved from the window's own box by a handler still counts.
    age->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    QCOMPARE(lost, 4);
}

void TestWidgets::longLabelTextsAreElidedWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("keptRoom");
    QTest::addColumn<bool>("elided");
    // The long address is far wider than the 200 px label, so it has to be cut.
    const QString address = "山东省济南市历下区泉城路街道芙蓉街社区七十二号院三号楼二单元五零一室";
    QTest::newRow("short address") << "济南市历下区" << 0 << false;
    QTest::newRow("long address") << address << 0 << true;
    // A kept room of 120 leaves 200 - 120 = 80 px for the text, too narrow for this address even
    // though it is not long.
    QTest::newRow("address beside other text") << "历下区泉城路十二号" << 120 << true;
    QTest::newRow("characters beyond the basic plane")
        << QString("𠀀𠀁𠀂𠀃𠀄𠀅𠀆𠀇𠀈𠀉").repeated(4) << 0 << true;
    QTest::newRow("latin and digits") << QString("Room 1203, Block B, 88 Jingshi Road").repeated(2) << 0 << true;
}

void TestWidgets::longLabelTextsAreElidedWhole()
{
    // A text that does not fit its label ends in "…" after whole characters and fits; one
    // that fits stays as it is.
    QFETCH(QString, text);
    QFETCH(int, keptRoom);
    QFETCH(bool, elided);
    QWidget window;
    // The label is 200 px wide and starts empty, so the width check below is against 200 minus the
    // kept room.
    TransparentLabel* label = PlaceLabel(&window, "透明住址", QString(), 0, 0, 200);
    QString shown = ElidedToLabel(label, text, keptRoom);
    // SetElidedText takes no room argument, so it is compared with ElidedToLabel only for rows
    // with no kept room.
    if (keptRoom == 0) {
        SetElidedText(label, text);
        QCOMPARE(label->text(), shown);
    }
    // The ellipsis is U+2026, and it must be there exactly when the row expects the text to be
    // cut.
    QCOMPARE(shown.endsWith(QChar(0x2026)), elided);
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->width() - keptRoom);
    if (!elided) {
        QCOMPARE(shown, text);
        return;
    }
    // Dropping the ellipsis leaves the kept part, which must be a non-empty start of the original
    // text.
    const QString kept = shown.chopped(1);
    QVERIFY(!kept.isEmpty());
    QVERIFY(text.startsWith(kept));
    // A high surrogate at the end would mean a pair split in two, which the surrogate-pair row
    // checks.
    QVERIFY2(!kept.back().isHighSurrogate(), "cut inside a character");
}

void TestWidgets::pictureButtonShowsItsPressedPicture()
{
    QTemporaryDir dir;
    // Plain white and plain blue pictures make the shown state readable from a single pixel.
    QImage normal(32, 32, QImage::Format_RGB32);
    normal.fill(Qt::white);
    QImage pressed(32, 32, QImage::Format_RGB32);
    pressed.fill(Qt::blue);
    QVERIFY(normal.save(dir.filePath("n.png")));
    QVERIFY(pressed.save(dir.filePath("p.png")));

    QWidget window;
    auto* button = new PictureButton(&window, "保存病历", dir.filePath("n.png"), dir.filePath("p.png"));
    button->resize(80, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(button, &QToolButton::clicked);
    // The centre pixel of a 16 by 16 rendering of the button's current icon shows which picture
    // the button is showing.
    const auto colour = [button] {
        return button->icon().pixmap(16, 16).toImage().pixelColor(8, 8);
    };

    QCOMPARE(button->text(), QString("保存病历"));
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(colour(), QColor(Qt::white));
    // While the mouse is held down the icon must switch to the blue pressed picture, and go back
    // to white on release.
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QCOMPARE(colour(), QColor(Qt::blue));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QCOMPARE(colour(), QColor(Qt::white));
    // Pressing and releasing make one click.
    QCOMPARE(clicked.count(), 1);
    // Enter on the focused button does not click it.
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
}

void TestWidgets::testProgramGivesAFreshDatabaseAndFailingWrites()
{
    // Login and name values set here must be reset by TestProgram, as the checks inside the block
    // show.
    App().LoginState.LoggedIn = 1;
    App().InstitutionName = "旧诊所";
    QString directory;
    {
        // TestProgram lives only in this block; when it is destroyed, its directory is removed,
        // which is checked after the block.
        TestProgram program;
        directory = program.Directory();
        QCOMPARE(App().ProgramDirectory, directory);
        QCOMPARE(DatabaseFile(), program.DatabasePath());
        QCOMPARE(App().LoginState.LoggedIn, 0);
        QCOMPARE(App().InstitutionName, QString());
        QCOMPARE(App().DatabasePassword, QString("qorvt"));
        QCOMPARE(program.Value("select count(*) from admin"), QString("1"));
        // No admin row has number 99, so Value returns an empty string.
        QCOMPARE(program.Value("select 用户名 from admin where 编号 = 99"), QString());

        program.Exec("insert into 外加工项目登记 (序号, 牙位, 门诊号) values ('1', '11', '1001')");
        program.Exec("insert into 外加工项目登记 (序号, 牙位, 门诊号) values ('2', null, '1001')");
        // Rows joins the columns of each row with "|", and the null tooth position comes out as an
        // empty field.
        QCOMPARE(program.Rows("select 序号, 牙位, 门诊号 from 外加工项目登记 order by rowid"),
                 (QStringList{"1|11|1001", "2||1001"}));

        // A window's own connection sees the test's triggers.
        ClinicDatabase window;
        QVERIFY(OpenProgramDatabase(window));
        RecordSet rows(window.Engine());
        // After these calls, inserts and deletes on the project table and updates on the
        // institution table must fail: Save returns false, the delete's Run returns false, and the
        // table still holds 2 rows.
        program.FailInserts("外加工项目登记");
        program.FailUpdates("机构名称");
        program.FailDeletes("外加工项目登记");
        QVERIFY(rows.Run("select * from 外加工项目登记"));
        QVERIFY(rows.AddRow());
        QVERIFY(rows.Write("序号", "3"));
        QVERIFY(!rows.Save());
        QVERIFY(rows.Run("select * from 机构名称"));
        QVERIFY(rows.Write("机构名称", "新诊所"));
        QVERIFY(!rows.Save());
        QVERIFY(!rows.Run("delete * from 外加工项目登记 where 序号 = '1'"));
        QCOMPARE(program.Value("select count(*) from 外加工项目登记"), QString("2"));

        // With every trigger removed, sqlite_master lists no triggers, and the same insert and
        // delete now succeed, leaving rows 2 and 3.
        program.RemoveTriggers();
        QCOMPARE(program.Value("select count(*) from sqlite_master where type = 'trigger'"), QString("0"));
        QVERIFY(rows.Run("select * from 外加工项目登记"));
        QVERIFY(rows.AddRow());
        QVERIFY(rows.Write("序号", "3"));
        QVERIFY(rows.Save());
        QVERIFY(rows.Run("delete * from 外加工项目登记 where 序号 = '1'"));
        QCOMPARE(program.Rows("select 序号 from 外加工项目登记 order by rowid"), (QStringList{"2", "3"}));

        // LogInAs sets the login state directly: logged in, with the given user name and level.
        program.LogInAs("张医生", "医生");
        QCOMPARE(App().LoginState.LoggedIn, 1);
        QCOMPARE(App().LoginState.UserName, QString("张医生"));
        QCOMPARE(App().LoginState.Level, QString("医生"));
    }
    QVERIFY(!QFileInfo::exists(directory));
}

void TestWidgets::messageScriptAnswersAndReportsMismatches()
{
    {
        MessageScript script;
        // Expected messages are given in the order they should appear, with the answer each
        // question should get.
        script.Expect("是否保存？", MbQuestionYesNo, "提示", AnswerYes);
        script.Expect("已保存。", MbInformation, "提示");
        QCOMPARE(ShowMessage("是否保存？", MbQuestionYesNo, "提示"), int(AnswerYes));
        // An information message is answered with OK, as no answer was given for it.
        QCOMPARE(ShowMessage("已保存。", MbInformation, "提示"), int(AnswerOk));
        VERIFY_MESSAGES(script);
        QCOMPARE(script.shown.size(), 2);
        QCOMPARE(script.shown[0].flags, 36);
    }
    {
        MessageScript script;
        script.Expect("是否删除？", MbQuestionYesNo, "提示", AnswerYes);
        script.Expect("已删除。", MbInformation, "提示");
        // Wrong title: reported, and a question nobody answered is No.
        QCOMPARE(ShowMessage("是否删除？", MbQuestionYesNo, "警告"), int(AnswerNo));
        const QString problems = script.Problems();
        QVERIFY(problems.contains("警告"));
        QVERIFY(problems.contains("已删除。"));
    }
    {
        MessageScript script;
        // A script with no expectations answers an unexpected message with OK and reports its
        // text.
        QCOMPARE(ShowMessage("意外", MbOk, "提示"), int(AnswerOk));
        QVERIFY(script.Problems().contains("意外"));
    }
    {
        // Checked problems do not fail the test again; a message after the check does.
        MessageScript script;
        ShowMessage("第一条", MbOk, "提示");
        QVERIFY(!script.Problems().isEmpty());
        ShowMessage("第二条", MbOk, "提示");
        // The second message appears after Problems was read, so the script fails the test when it
        // goes out of scope, and QEXPECT_FAIL marks that failure as expected.
        QEXPECT_FAIL("", "an unchecked unexpected message fails the test", Continue);
    }
    // Once every script is gone, no message hook may remain.
    QVERIFY(!Hooks().message);
}

void TestWidgets::onModalDrivesNestedModalWindows()
{
    QDialog outer;
    outer.setObjectName("OuterWindow");
    auto* box = new QLineEdit(&outer);
    QDialog inner(&outer);
    inner.setObjectName("InnerWindow");
    QStringList order;

    // The handler runs once the outer window is modal and active; it registers the inner handler
    // before opening the inner window from within.
    OnModal("OuterWindow", [&](QDialog* d) {
        order << "outer";
        QCOMPARE(QApplication::activeModalWidget(), &outer);
        QCOMPARE(QApplication::activeWindow(), &outer);
        OnModal("InnerWindow", [&](QDialog* i) {
            order << "inner";
            i->accept();
        });
        // The inner handler accepts, so exec returns 1 and "1" is recorded after "inner".
        order << QString::number(inner.exec());
        // Typing into the outer box after the inner window has closed shows that the outer window
        // can still be driven.
        TypeText(box, "复诊");
        d->accept();
    });
    QCOMPARE(outer.exec(), int(QDialog::Accepted));
    QCOMPARE(order, (QStringList{"outer", "inner", "1"}));
    QCOMPARE(box->text(), QString("复诊"));
}

void TestWidgets::modalWithoutHandlerIsRejectedAndReported()
{
    // This handler waits for a window that never opens, so it is left unused.
    OnModal("NeverOpened", [](QDialog*) {});
    QDialog stray;
    stray.setObjectName("StrayWindow");
    // The watchdog fails the running test when it rejects the window, whether the test asks
    // for the modal problems or not.
    QEXPECT_FAIL("", "a modal window without handler fails the test", Continue);
    QCOMPARE(stray.exec(), int(QDialog::Rejected));
    // The report names the unused handler, and reading it clears it, so a second read gives an
    // empty string.
    const QString problems = ModalProblems();
    QVERIFY2(problems.contains("NeverOpened"), qPrintable(problems));
    QCOMPARE(ModalProblems(), QString());
}

void TestWidgets::typingChineseAndReplacing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("line edit") << "line";
    QTest::newRow("editable combo box") << "combo";
    QTest::newRow("text editor") << "editor";
}

void TestWidgets::typingChineseAndReplacing()
{
    QFETCH(QString, kind);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* other = new QLineEdit(&dialog);
    layout->addWidget(other);
    QWidget* w = nullptr;
    // Each kind of box reads its text in its own way, so the checks below share one getter.
    std::function<QString()> text;
    if (kind == "line") {
        auto* box = new QLineEdit(&dialog);
        w = box;
        text = [box] { return box->text(); };
    } else if (kind == "combo") {
        auto* combo = new QComboBox(&dialog);
        combo->setEditable(true);
        w = combo;
        text = [combo] { return combo->currentText(); };
    } else {
        auto* editor = new QPlainTextEdit(&dialog);
        w = editor;
        text = [editor] { return editor->toPlainText(); };
    }
    layout->addWidget(w);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Focus starts in the other box, so the check after typing shows that TypeText moved the focus
    // into the target.
    MoveFocus(other);

    TypeText(w, "王小明3号");
    QCOMPARE(text(), QString("王小明3号"));
    QVERIFY(w->hasFocus());
    // Typing again appends at the end, giving the first text followed by "a".
    TypeText(w, "a");
    QCOMPARE(text(), QString("王小明3号a"));
    // ReplaceText puts in the whole new text, and an empty text clears the box.
    ReplaceText(w, "李四");
    QCOMPARE(text(), QString("李四"));
    ReplaceText(w, "");
    QCOMPARE(text(), QString());
}

void TestWidgets::oneLineBoxesTakeNoControlCharacters_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("way");
    // Two boxes times two ways of bringing text in make four rows.
    for (const QString kind : {"line edit", "editable combo box"})
        for (const QString way : {"pasted", "input method"})
            QTest::newRow(qPrintable(kind + ", " + way)) << kind << way;
}

void TestWidgets::oneLineBoxesTakeNoControlCharacters()
{
    QFETCH(QString, kind);
    QFETCH(QString, way);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    QLineEdit* box = nullptr;
    if (kind == "line edit") {
        box = NamedControl<QLineEdit>(&dialog, "编辑框姓名");
        layout->addWidget(box);
    } else {
        // The editable combo is checked through its inner line edit, so both kinds run the same
        // checks.
        QComboBox* combo = MakeEditableCombo(&dialog, "组合框1");
        layout->addWidget(combo);
        box = combo->lineEdit();
    }
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A character typed first makes the result show that the brought text goes in after it, not in
    // place of it.
    TypeText(box, "王");
    QSignalSpy changes(box, &QLineEdit::textChanged);

    // A NUL, line breaks, a tab and a line separator, as a name copied out of a table brings them.
    const QString brought = QString("张") + QChar(0) + "三\r\n李\t四" + QChar(0x2028);
    // Pasting uses Ctrl+V on the box; the other way commits the whole string at once, as an input
    // method would.
    if (way == "pasted") {
        QApplication::clipboard()->setText(brought);
        QCOMPARE(QApplication::clipboard()->text(), brought);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(brought);
        QApplication::sendEvent(box, &commit);
    }
    // Every control character is dropped: 王 plus 张三李四 gives five characters, and the cursor ends
    // after the last, at 5.
    QCOMPARE(box->text(), QString("王张三李四"));
    QCOMPARE(box->cursorPosition(), 5);
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last().first().toString(), QString("王张三李四"));
    // No textChanged along the way may have carried the NUL, not only the last one.
    for (const QList<QVariant>& change : changes)
        QVERIFY(!change.first().toString().contains(QChar(0)));
}

void TestWidgets::textBoxShowsWholeLines_data()
{
    QTest::addColumn<int>("height");
    // The heights are chosen so that most of them are not a whole number of lines, which forces
    // the box to adjust its lines' area.
    for (int height : {40, 54, 60, 80})
        QTest::addRow("%d px", height) << height;
}

// Scrolled anywhere in a long text, the box shows whole lines: its lines' area is a whole number
// of lines high.
void TestWidgets::textBoxShowsWholeLines()
{
    QFETCH(int, height);
    WholeLinesTextBox box;
    box.setGeometry(0, 0, 316, height);
    // The repeated sentence is long enough to need scrolling at each of the tested heights.
    box.setPlainText(QString("左下第一磨牙冷热刺激痛三天，夜间自发痛。").repeated(8));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const qreal line = QFontMetricsF(box.font()).height();
    // The number of lines is the viewport height divided by the font's line height, rounded; at
    // least one line must fit.
    const int lines = qRound(box.viewport()->height() / line);
    QVERIFY(lines >= 1);
    // The viewport must be within 1 px of that whole number of lines, and the message gives both
    // heights when it is not.
    QVERIFY2(qAbs(box.viewport()->height() - lines * line) < 1,
             qPrintable(QString("%1 px for lines of %2 px").arg(box.viewport()->height()).arg(line)));
    // The lines' area must fit inside the box's contents, so whole lines are made by shrinking it,
    // never by growing past the frame.
    QVERIFY(box.viewport()->height() <= box.contentsRect().height());
    // The text wraps at the box's width of 316 px, so no horizontal scroll bar is shown.
    QVERIFY(!box.horizontalScrollBar()->isVisible());
}

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
