// The catalogue windows: labs, lab items, fee items, treatments, diagnoses and addresses.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <memory>

#include "administration/AddressEditWindow.h"
#include "administration/AddressManagementWindow.h"
#include "administration/DiagnosisManagementWindow.h"
#include "administration/FeeItemEditWindow.h"
#include "administration/FeeItemManagementWindow.h"
#include "administration/LabEditWindow.h"
#include "administration/LabItemEditWindow.h"
#include "administration/LabItemManagementWindow.h"
#include "administration/LabManagementWindow.h"
#include "administration/TreatmentManagementWindow.h"
#include "app/AppState.h"
#include "mainwindow/MainWindow.h"
#include "support/TestSupport.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

// A name with the characters that SQL texts, LIKE patterns and Jet day literals treat specially.
static const QString OddName = "A'厂 & #1% *家";

// The message of a write that the database refused.
static void ExpectWriteFailure(MessageScript& messages)
{
    // Registered before the action that should fail, so the script can match the error box, its
    // error flag and its title when the refused write shows it.
    messages.Expect("数据库写入失败，本次操作未完成。", MbError, "错误");
}

// Adds a row to a table from its values joined with "|", each quoted as a text.
static void InsertRow(TestProgram& program, const QString& table, const QString& columns, const QString& row)
{
    // Every value goes in as a quoted text, numbers included, so a row can store prices such as
    // "abc" or "免费" that the windows must then read back; an empty piece between two bars becomes
    // an empty text, as in the remark of "项目1||次|20|5|XM".
    QStringList quoted;
    // Splitting on '|' means no value can hold a bar itself, and the number of pieces must match
    // the number of columns named.
    for (const QString& value : row.split('|'))
        quoted << QuoteSqlText(value);
    // The key column is left out, so the database numbers the rows in insert order; the tests rely
    // on the first row getting key 1, the second key 2 and so on.
    program.Exec("insert into " + table + " (" + columns + ") values (" + quoted.join(", ") + ")");
}

// One row per name, in list order, so the first name gets key 1; an empty list adds nothing.
static void AddLabs(TestProgram& program, const QStringList& names)
{
    for (const QString& name : names)
        InsertRow(program, "外加工厂家", "厂家全称", name);
}

// name|lab|unit|price|cost|initials
static void AddLabItem(TestProgram& program, const QString& row)
{
    // The columns follow the order of the comment above, so a row reads as name, lab, unit, price,
    // cost and initials.
    InsertRow(program, "外加工项目", "加工内容, 厂家, 单位, 售价, 成本价, 拼音简码", row);
}

// name|remark|unit|price|cost|initials
static void AddFeeItem(TestProgram& program, const QString& row)
{
    // The columns follow the order of the comment above; the remark may be empty, as the rows of
    // AddRows show.
    InsertRow(program, "诊疗项目", "项目名称, 备注, 计费单位, 收费标准, 成本价, 项目简码", row);
}

// Row i gets the name ending in i and, being added i-th, the key i, so the name, the serial number
// and the key of a row agree; a count of 0 adds nothing and an unknown list name adds nothing.
static void AddRows(TestProgram& program, const QString& list, int count)
{
    // Counting from 1 makes the last row's serial and key equal to count, which listShapes checks.
    for (int i = 1; i <= count; ++i) {
        // The number is pasted into the names, so for example row 3 of the treatments is "措施3".
        const QString n = QString::number(i);
        // Every lab item names the lab "厂家", which exists only when a test adds it first, as
        // keysThatAreNoNumbersRunNothing and modifyOfItemDeletedMeanwhileIsTold do.
        if (list == "labs")
            AddLabs(program, {"厂家" + n});
        else if (list == "lab items")
            AddLabItem(program, "项目" + n + "|厂家|颗|100|50|XM");
        else if (list == "fee items")
            AddFeeItem(program, "项目" + n + "||次|20|5|XM");
        else if (list == "treatments")
            program.Exec("insert into 治疗措施 (治疗措施) values ('措施" + n + "')");
        else if (list == "diagnoses")
            program.Exec("insert into 病种 (名称, 简码) values ('诊断" + n + "', 'ZD')");
        else if (list == "addresses")
            program.Exec("insert into 住址 (村名, 简码) values ('村" + n + "', 'C')");
    }
}

// Builds the management window for a list name used by AddRows and shows it; the caller owns the
// window, and it is destroyed when the returned pointer goes out of scope at the end of the test.
static std::unique_ptr<QDialog> OpenList(const QString& list)
{
    std::unique_ptr<QDialog> window;
    if (list == "labs")
        window = std::make_unique<LabManagementWindow>();
    else if (list == "lab items")
        window = std::make_unique<LabItemManagementWindow>();
    else if (list == "fee items")
        window = std::make_unique<FeeItemManagementWindow>();
    else if (list == "treatments")
        window = std::make_unique<TreatmentManagementWindow>();
    else if (list == "diagnoses")
        window = std::make_unique<DiagnosisManagementWindow>();
    else if (list == "addresses")
        window = std::make_unique<AddressManagementWindow>();
    // Showing the window lets the test click its grid and buttons directly, while dialogs it opens
    // are handled through OnModal.
    window->show();
    return window;
}

// The data rows of a list, columns joined with "|" (the serial number left out).
static QStringList ListRows(Grid* grid, const QList<int>& columns)
{
    // Row 0 is the heading row (listShapes reads "序号" there), so data rows start at 1; with only
    // the heading the result is empty.
    QStringList rows;
    // RowCount includes the heading, so a list of three items yields three strings.
    for (int r = 1; r < grid->RowCount(); ++r) {
        QStringList cells;
        // Columns come out in the order asked, for example {0, 1, 2} on the labs gives "1|华美|1":
        // serial, name, key.
        for (int c : columns)
            cells << grid->CellText(r, c);
        // Cells are joined with '|' to match the form that program.Rows uses, so table rows and
        // list rows compare the same way.
        rows << cells.join('|');
    }
    return rows;
}

// The texts of every edit box of a dialog, to see that a refused save changed none.
static QStringList BoxTexts(QDialog* dialog)
{
    // Both calls on the same dialog walk the same children in the same order, so two snapshots
    // compare entry by entry; hidden boxes are included too.
    QStringList texts;
    for (QLineEdit* box : dialog->findChildren<QLineEdit*>())
        texts << box->text();
    return texts;
}

// Qt Test runs each private slot as one test; a slot ending in _data supplies the rows for the
// slot of the same name, which reads them with QFETCH.
class CataloguesTest : public QObject {
    Q_OBJECT
private slots:
    void listShapes_data();
    void listShapes();
    void administratorOpensEveryCatalogue_data();
    void administratorOpensEveryCatalogue();
    void keysThatAreNoNumbersRunNothing_data();
    void keysThatAreNoNumbersRunNothing();
    void failedDeletesAreTold_data();
    void failedDeletesAreTold();
    void modifyOfItemDeletedMeanwhileIsTold_data();
    void modifyOfItemDeletedMeanwhileIsTold();

    void labAddRebuildsTheList();
    void labRenameWritesOnlyItsRow();
    void labDelete();
    void labWithoutSelection();
    void labFailedWritesKeepTheDialog();

    void labItemAddKeepsTheDialogForTheNextItem();
    void labItemRequiredFields_data();
    void labItemRequiredFields();
    void labItemModify();
    void labItemOfDeletedLabIsRefused();
    void labItemFailedModifyKeepsTheDialog();
    void labItemInitials();
    void labItemResetEmptiesInitials_data();
    void labItemResetEmptiesInitials();
    void labItemDelete();
    void labItemDeleteAfterAClickOnTheHeadings();

    void feeItemAdd();
    void feeItemRequiredFields_data();
    void feeItemRequiredFields();
    void feeItemModifyShowsPricesAsStored();
    void feeItemFailedWritesAreTold();
    void feeItemDeleteTwice();
    void feeItemWithoutSelection();

    void treatmentAddAndDuplicates();
    void treatmentDeleteFollowsTheCursor();
    void treatmentFailedAddKeepsTheText();

    void diagnosisAdd_data();
    void diagnosisAdd();
    void diagnosisDelete();
    void diagnosisFailedAddIsTold();

    void addressAddModifyDelete();
    void addressModifyShowsComputedInitials();
    void addressMissingFields_data();
    void addressMissingFields();
    void addressFailedUpdateKeepsTheDialog();
    void addressEmptyList();
};

// ---------------------------------------------------------------------------------------------
// Every list

void CataloguesTest::listShapes_data()
{
    // The list name picks both the rows that AddRows adds and the window that OpenList opens.
    QTest::addColumn<QString>("list");
    // The number of data rows added before the window opens.
    QTest::addColumn<int>("rows");
    // The expected width of column 1, which holds the name.
    QTest::addColumn<int>("nameWidth");
    // The column holding the row's key, which the window hides by giving it width 0.
    QTest::addColumn<int>("keyColumn");

    // Each pair of rows shows the name column 16 narrower once the row count passes a threshold
    // that differs per list: labs stay 316 up to 4 rows and drop to 300 at 5.
    QTest::newRow("labs empty") << "labs" << 0 << 316 << 2;
    QTest::newRow("labs 4") << "labs" << 4 << 316 << 2;
    QTest::newRow("labs 5") << "labs" << 5 << 300 << 2;
    // Lab items stay 258 up to 20 rows and drop to 242 at 21; fee items drop from 255 to 239 at
    // 20.
    QTest::newRow("lab items empty") << "lab items" << 0 << 258 << 6;
    QTest::newRow("lab items 20") << "lab items" << 20 << 258 << 6;
    QTest::newRow("lab items 21") << "lab items" << 21 << 242 << 6;
    QTest::newRow("fee items empty") << "fee items" << 0 << 255 << 7;
    QTest::newRow("fee items 19") << "fee items" << 19 << 255 << 7;
    QTest::newRow("fee items 20") << "fee items" << 20 << 239 << 7;
    // Treatments drop from 200 to 184 at 7, diagnoses from 228 to 212 at 6, addresses from 216 to
    // 200 at 7.
    QTest::newRow("treatments 6") << "treatments" << 6 << 200 << 3;
    QTest::newRow("treatments 7") << "treatments" << 7 << 184 << 3;
    QTest::newRow("diagnoses 5") << "diagnoses" << 5 << 228 << 3;
    QTest::newRow("diagnoses 6") << "diagnoses" << 6 << 212 << 3;
    QTest::newRow("addresses 6") << "addresses" << 6 << 216 << 3;
    QTest::newRow("addresses 7") << "addresses" << 7 << 200 << 3;
}

void CataloguesTest::listShapes()
{
    QFETCH(QString, list);
    QFETCH(int, rows);
    QFETCH(int, nameWidth);
    QFETCH(int, keyColumn);
    // A fresh TestProgram per row, so each shape starts from empty tables.
    TestProgram program;
    AddRows(program, list, rows);
    // No messages are queued, so opening any list with any of these row counts must show no
    // message box.
    MessageScript messages;
    auto window = OpenList(list);
    // Every list window names its grid "高级表格1"; the tests find it by that name rather than through
    // a member.
    Grid* grid = window->findChild<Grid*>("高级表格1");
    QVERIFY(grid);
    // One more than the data rows, because of the heading row.
    QCOMPARE(grid->RowCount(), rows + 1);
    QCOMPARE(grid->ColumnWidth(1), nameWidth);
    // A width of 0 means the key is held in the grid but not shown.
    QCOMPARE(grid->ColumnWidth(keyColumn), 0);
    QCOMPARE(grid->CellText(0, 0), QString("序号"));
    if (rows > 0) {
        // The serial number of the last row equals the row count, for example "5" for "labs 5".
        QCOMPARE(grid->CellText(rows, 0), QString::number(rows));
        // Only checks that a name is shown, because each list builds its names differently.
        QVERIFY(!grid->CellText(rows, 1).isEmpty());
        // The key column holds the row's key: the rows were added in order.
        QCOMPARE(grid->CellText(rows, keyColumn), QString::number(rows));
    }
    VERIFY_MESSAGES(messages);
}

// The menu text and the window caption differ for four catalogues, for example "外加工厂家设置" opens a
// window titled "外加工厂家管理", so both are listed.
void CataloguesTest::administratorOpensEveryCatalogue_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    // The window column is a class name, which OnModal uses to pick the dialog to handle.
    QTest::newRow("fee items") << "一般收费项目管理" << "FeeItemManagementWindow" << "一般收费项目管理";
    QTest::newRow("lab items") << "外加工项目管理" << "LabItemManagementWindow" << "外加工项目管理";
    QTest::newRow("labs") << "外加工厂家设置" << "LabManagementWindow" << "外加工厂家管理";
    QTest::newRow("addresses") << "常用住址管理" << "AddressManagementWindow" << "患者住址管理";
    QTest::newRow("treatments") << "治疗措施管理" << "TreatmentManagementWindow" << "常用治疗措施管理";
    QTest::newRow("diagnoses") << "诊断名称管理" << "DiagnosisManagementWindow" << "常用诊断名称管理";
}

// Opens each catalogue from the main window's menus while logged in as the administrator and
// checks the caption of the window that opens.
void CataloguesTest::administratorOpensEveryCatalogue()
{
    QFETCH(QString, menu);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    TestProgram program;
    MainWindow main;
    // The login comes after the main window is built, and the menus are searched only afterwards.
    program.LogInAs("admin", "管理员");
    MessageScript messages;
    QString shownCaption;
    // The handler is registered before the menu is triggered; it records the title and rejects the
    // dialog so that the modal call inside trigger returns.
    OnModal(window, [&](QDialog* dialog) {
        shownCaption = dialog->windowTitle();
        dialog->reject();
    });
    // Walks every top-level menu; if two items had the same text, the last one found would be the
    // one triggered.
    QAction* item = nullptr;
    for (QAction* top : main.menuBar()->actions())
        for (QAction* action : top->menu()->actions())
            if (action->text() == menu)
                item = action;
    // A missing menu item fails here, before anything is triggered.
    QVERIFY(item);
    item->trigger();
    // Checked straight after the trigger, while the handler's result is still fresh.
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    // The caption is compared only after the modal checks, so a dialog that never opened shows up
    // there rather than as an empty title.
    QCOMPARE(shownCaption, caption);
}

// Each row drives a delete or a modify whose key has been replaced by a text that is not a number,
// and expects the table to stay exactly as it was.
void CataloguesTest::keysThatAreNoNumbersRunNothing_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("table");
    // Labs and addresses keep the key only in the grid, so the test writes into the grid cell; the
    // other lists have a key box, which the test fills instead.
    QTest::addColumn<QString>("keyBox");     // "" = the key is read from the grid's key column
    QTest::addColumn<int>("keyColumn");
    QTest::addColumn<QString>("button");     // delete, or modify when a dialog opens
    QTest::addColumn<QString>("dialog");     // "" = no dialog
    QTest::addColumn<QString>("saveButton");
    // A modify dialog that found no item leaves its boxes empty, so its save shows the list's
    // missing-field message; where this is "" the save must be refused without a word.
    QTest::addColumn<QString>("message");    // of a dialog that loaded nothing ("" = silent)
    const QString incomplete = "您所填写的项目不完整，请检查！";
    const QString feeIncomplete = "请完善各项目，除备注信息外所有项目均为必填项！";
    // Labs and addresses delete by the grid's hidden key column (2 and 3), lab items and fee items
    // by "编辑框1", treatments and diagnoses by "编辑框ID".
    QTest::newRow("lab delete") << "labs" << "外加工厂家" << "" << 2 << "按钮3" << "" << "" << "";
    QTest::newRow("lab rename") << "labs" << "外加工厂家" << "" << 2 << "按钮2" << "LabEditWindow" << "按钮1" << "";
    QTest::newRow("lab item delete") << "lab items" << "外加工项目" << "编辑框1" << 6 << "超级按钮3" << "" << "" << "";
    QTest::newRow("lab item modify") << "lab items" << "外加工项目" << "编辑框1" << 6 << "超级按钮2"
                                     << "LabItemEditWindow" << "按钮保存" << incomplete;
    QTest::newRow("fee item delete") << "fee items" << "诊疗项目" << "编辑框1" << 7 << "超级按钮3" << "" << "" << "";
    QTest::newRow("fee item modify") << "fee items" << "诊疗项目" << "编辑框1" << 7 << "超级按钮2"
                                     << "FeeItemEditWindow" << "按钮1" << feeIncomplete;
    QTest::newRow("treatment delete") << "treatments" << "治疗措施" << "编辑框ID" << 3 << "按钮2" << "" << "" << "";
    QTest::newRow("diagnosis delete") << "diagnoses" << "病种" << "编辑框ID" << 3 << "按钮2" << "" << "" << "";
    QTest::newRow("address delete") << "addresses" << "住址" << "" << 3 << "按钮3" << "" << "" << "";
    QTest::newRow("address update") << "addresses" << "住址" << "" << 3 << "按钮2" << "AddressEditWindow"
                                    << "按钮保存" << "";
}

// Runs one row of keysThatAreNoNumbersRunNothing_data: selects the first item, swaps its key for a
// non-number and presses the button.
void CataloguesTest::keysThatAreNoNumbersRunNothing()
{
    QFETCH(QString, list);
    QFETCH(QString, table);
    QFETCH(QString, keyBox);
    QFETCH(int, keyColumn);
    QFETCH(QString, button);
    QFETCH(QString, dialog);
    QFETCH(QString, saveButton);
    QFETCH(QString, message);
    TestProgram program;
    // The lab "厂家" is added for every row, so that lab items from AddRows name a lab that exists
    // and only the key can stop a modify.
    AddLabs(program, {"厂家"});
    // Two rows, so a key that matched more than one row would visibly change the table.
    AddRows(program, list, 2);
    // Every column of every row is snapshotted, so any insert, update or delete shows up in the
    // final compare.
    const QStringList before = program.Rows("select * from " + table);
    auto window = OpenList(list);
    Grid* grid = window->findChild<Grid*>("高级表格1");
    // The click fills the key box or the cursor row first; the bad key then overwrites what the
    // click put there.
    ClickCell(grid, 1, 1);
    // A text that, if pasted into a where clause as a bare number, would match every row of the
    // table.
    const QString bad = "1 or 1=1";
    if (keyBox.isEmpty())
        grid->SetCellText(1, keyColumn, bad);
    else
        SetBoxText(window->findChild<QLineEdit*>(keyBox), bad);

    MessageScript messages;
    // Queued only for the modify rows that open a dialog with nothing loaded.
    if (!message.isEmpty())
        messages.Expect(message, MbExclamation, "温馨提示");
    // Delete rows have no dialog and no handler, so any dialog opening there would go unhandled.
    if (!dialog.isEmpty())
        OnModal(dialog, [&](QDialog* d) {
            // The name from the list passes every check: only the key stops the save.
            ClickButton(d->findChild<QWidget*>(saveButton));
            // With no message, the only sign of a refused save is that the dialog is still open.
            if (message.isEmpty())
                QVERIFY(d->isVisible());
            d->reject();
        });
    // The button is found by object name from the data row.
    ClickButton(window->findChild<QWidget*>(button));
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    // The table must be unchanged whatever the button was: no delete of all rows and no update of
    // all rows.
    QCOMPARE(program.Rows("select * from " + table), before);
}

// Lists whose delete asks first get the question, its flags and its title; the others delete
// without asking.
void CataloguesTest::failedDeletesAreTold_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("keyBox");     // "" = the window keeps no key box
    QTest::addColumn<QString>("question");   // asked before the delete ("" = none)
    QTest::addColumn<int>("questionFlags");
    QTest::addColumn<QString>("questionTitle");
    // Row 2 is selected in the test, so the question names the second item, "厂家2"; the lab
    // question has an empty title while the address question uses an exclamation icon.
    QTest::newRow("lab") << "labs" << "外加工厂家" << "按钮3" << "" << "您确定要删除厂家2吗？"
                         << MbQuestionYesNo << "";
    QTest::newRow("lab item") << "lab items" << "外加工项目" << "超级按钮3" << "编辑框1"
                              << "您确定要删除项目2这个项目吗？" << MbQuestionYesNo << "提示";
    // Fee items, treatments and diagnoses ask nothing, so 0 flags and empty texts are placeholders
    // that are never used.
    QTest::newRow("fee item") << "fee items" << "诊疗项目" << "超级按钮3" << "编辑框1" << "" << 0 << "";
    QTest::newRow("treatment") << "treatments" << "治疗措施" << "按钮2" << "编辑框ID" << "" << 0 << "";
    QTest::newRow("diagnosis") << "diagnoses" << "病种" << "按钮2" << "编辑框ID" << "" << 0 << "";
    QTest::newRow("address") << "addresses" << "住址" << "按钮3" << "" << "您确定要删除村2吗？"
                             << MbExclamationYesNo << "提示";
}

// A delete the database refuses is told, and the table, the list and the key stay as they were.
void CataloguesTest::failedDeletesAreTold()
{
    QFETCH(QString, list);
    QFETCH(QString, table);
    QFETCH(QString, button);
    QFETCH(QString, keyBox);
    QFETCH(QString, question);
    QFETCH(int, questionFlags);
    QFETCH(QString, questionTitle);
    TestProgram program;
    AddRows(program, list, 3);
    const QStringList before = program.Rows("select * from " + table);
    auto window = OpenList(list);
    Grid* grid = window->findChild<Grid*>("高级表格1");
    // Row 2 holds the item with key 2, because AddRows keys follow insert order.
    ClickCell(grid, 2, 1);
    // Columns 0 to 7 cover every column any of these lists uses, so the snapshot catches a change
    // anywhere in the list.
    const QStringList shown = ListRows(grid, {0, 1, 2, 3, 4, 5, 6, 7});
    // Labs and addresses keep no key box, so for them only the table, the list and the cursor are
    // checked.
    auto* key = keyBox.isEmpty() ? nullptr : window->findChild<QLineEdit*>(keyBox);
    if (key)
        QCOMPARE(key->text(), QString("2"));
    // The failure is switched on after the window has loaded its rows, so only the delete is
    // refused.
    program.FailDeletes(table);

    MessageScript messages;
    if (!question.isEmpty())
        messages.Expect(question, questionFlags, questionTitle, AnswerYes);
    ExpectWriteFailure(messages);
    ClickButton(window->findChild<QWidget*>(button));
    VERIFY_MESSAGES(messages);
    VERIFY_MODALS();
    QCOMPARE(program.Rows("select * from " + table), before);
    QCOMPARE(ListRows(grid, {0, 1, 2, 3, 4, 5, 6, 7}), shown);
    // The cursor stays on row 2, so a retry would act on the same item.
    QCOMPARE(grid->CursorRow(), 2);
    if (key)
        QCOMPARE(key->text(), QString("2"));
}

// Each row edits one box of a modify dialog, deletes the item behind the dialog's back and then
// saves.
void CataloguesTest::modifyOfItemDeletedMeanwhileIsTold_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("table");
    // The table's key column, used both to find the first key and to delete that row.
    QTest::addColumn<QString>("keyName");
    QTest::addColumn<QString>("modifyButton");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("saveButton");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    // Prices are typed as plain numbers, names as new names; each box shown here is one the
    // dialog's save checks and writes.
    QTest::newRow("lab item") << "lab items" << "外加工项目" << "项目编号" << "超级按钮2" << "LabItemEditWindow"
                              << "按钮保存" << "编辑框收费标准" << "999";
    QTest::newRow("fee item") << "fee items" << "诊疗项目" << "项目代码" << "超级按钮2" << "FeeItemEditWindow"
                              << "按钮1" << "编辑框售价" << "999";
    QTest::newRow("lab") << "labs" << "外加工厂家" << "单位代码" << "按钮2" << "LabEditWindow" << "按钮1"
                         << "编辑框1" << "新厂";
    QTest::newRow("address") << "addresses" << "住址" << "村代码" << "按钮2" << "AddressEditWindow"
                             << "按钮保存" << "编辑框1" << "李庄";
}

// An entry deleted elsewhere while its modify dialog is open is not saved: the save is told as
// failed, nothing is stored again and the dialog keeps the typed texts.
void CataloguesTest::modifyOfItemDeletedMeanwhileIsTold()
{
    // Runs one row of modifyOfItemDeletedMeanwhileIsTold_data.
    QFETCH(QString, list);
    QFETCH(QString, table);
    QFETCH(QString, keyName);
    QFETCH(QString, modifyButton);
    QFETCH(QString, dialog);
    QFETCH(QString, saveButton);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    TestProgram program;
    // Only lab items need an existing lab; without it the save would stop at the unknown-lab
    // message instead of the write.
    if (list == "lab items")
        AddLabs(program, {"厂家"});
    AddRows(program, list, 2);
    auto window = OpenList(list);
    Grid* grid = window->findChild<Grid*>("高级表格1");
    // Row 1 holds the item with the smallest key, because AddRows adds rows in order.
    ClickCell(grid, 1, 1);
    // Columns 1 to 5 hold the shown texts, which must stay unchanged after the failed save.
    const QStringList shown = ListRows(grid, {1, 2, 3, 4, 5});
    // The smallest key is the key of row 1, so the row deleted is the one whose dialog is open.
    const QString deleted = program.Value("select min(" + keyName + ") from " + table);

    MessageScript messages;
    ExpectWriteFailure(messages);
    bool stayedOpen = false;
    // The delete runs inside the handler, after the dialog has loaded the item and before its
    // save.
    OnModal(dialog, [&](QDialog* d) {
        auto* edited = d->findChild<QLineEdit*>(box);
        ReplaceText(edited, typed);
        // The key is a number from the table, so it goes into the statement unquoted.
        program.Exec("delete from " + table + " where " + keyName + " = " + deleted);
        ClickButton(d->findChild<QWidget*>(saveButton));
        // Read before reject, because after reject the dialog is hidden in every case.
        stayedOpen = d->isVisible();
        QCOMPARE(edited->text(), typed);
        d->reject();
    });
    ClickButton(window->findChild<QWidget*>(modifyButton));
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    QVERIFY(stayedOpen);
    // Two rows minus the one deleted: the save did not write the item back.
    QCOMPARE(program.Value("select count(*) from " + table), QString("1"));
    // The list is not reloaded after the failed save, so it still shows the deleted item.
    QCOMPARE(ListRows(grid, {1, 2, 3, 4, 5}), shown);
}

// ---------------------------------------------------------------------------------------------
// Labs

void CataloguesTest::labAddRebuildsTheList()
{
    // Covers adding labs: the dialog's texts, the stored rows in key order, the rebuilt list and
    // the narrower name column once there are five or more rows.
    TestProgram program;
    AddLabs(program, {"华美", "精工", "时代", "正雅"});
    MessageScript messages;
    LabManagementWindow window;
    window.show();
    // Four labs keep the wide name column, as listShapes shows for "labs 4".
    QCOMPARE(window.高级表格1->ColumnWidth(1), 316);
    // A lab added elsewhere while the list is open shows up with the rebuild after the add.
    AddLabs(program, {"外来"});

    // The dialog opens empty for an add, and a good save closes it.
    OnModal("LabEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<LabEditWindow*>(d);
        QCOMPARE(dialog->windowTitle(), QString("添加外加工厂家"));
        QCOMPARE(dialog->编辑框1->text(), QString());
        TypeText(dialog->编辑框1, OddName);
        ClickButton(dialog->按钮1);
        QVERIFY(!dialog->isVisible());
    });
    ClickButton(window.按钮1);
    VERIFY_MODALS();
    // The window leaves the add mode in the shared App state, where the dialog can read it.
    QCOMPARE(App().LabEditMode, EditMode::Add);
    // Keys follow insert order, so "外来", added while the list was open, comes before the name
    // typed in the dialog.
    QCOMPARE(program.Rows("select 厂家全称 from 外加工厂家 order by 单位代码"),
             QStringList({"华美", "精工", "时代", "正雅", "外来", OddName}));
    QCOMPARE(ListRows(window.高级表格1, {0, 1, 2}),
             QStringList({"1|华美|1", "2|精工|2", "3|时代|3", "4|正雅|4", "5|外来|5", "6|" + OddName + "|6"}));
    // Six rows pass the threshold of five, so the name column narrows from 316 to 300.
    QCOMPARE(window.高级表格1->ColumnWidth(1), 300);

    // An empty name is stored as typed.
    OnModal("LabEditWindow", [&](QDialog* d) { ClickButton(static_cast<LabEditWindow*>(d)->按钮1); });
    ClickButton(window.按钮1);
    VERIFY_MODALS();
    // The check accepts both an empty text and a null, since the window may store either.
    QCOMPARE(program.Value("select count(*) from 外加工厂家 where 厂家全称 = '' or 厂家全称 is null"), QString("1"));
    // The heading row, the six earlier labs and the empty one.
    QCOMPARE(window.高级表格1->RowCount(), 8);
    VERIFY_MESSAGES(messages);
}

// A rename writes only the chosen lab's row and updates only that cell of the list.
void CataloguesTest::labRenameWritesOnlyItsRow()
{
    TestProgram program;
    AddLabs(program, {"华美", "精工", "时代"});
    MessageScript messages;
    LabManagementWindow window;
    window.show();
    // Added after the window loaded, so it is in the table but never in the list.
    AddLabs(program, {"外来"});   // not shown: a rename rewrites one cell, it does not reload

    // Row 2 holds "精工", whose key is 2.
    ClickCell(window.高级表格1, 2, 1);
    OnModal("LabEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<LabEditWindow*>(d);
        QCOMPARE(dialog->windowTitle(), QString("修改外加工厂家"));
        QCOMPARE(dialog->编辑框1->text(), QString("精工"));
        // The dialog carries the key in a hidden box, which tells the save which row to write.
        QCOMPARE(dialog->编辑框2->text(), QString("2"));
        QVERIFY(dialog->编辑框2->isHidden());
        ReplaceText(dialog->编辑框1, OddName);
        ClickButton(dialog->按钮1);
        QVERIFY(!dialog->isVisible());
    });
    ClickButton(window.按钮2);
    VERIFY_MODALS();
    // The shared mode now says modify, so the dialog knows it is editing an existing row.
    QCOMPARE(App().LabEditMode, EditMode::Modify);
    // Row 4, "外来", proves the update matched a single key and did not touch rows the list never
    // showed.
    QCOMPARE(program.Rows("select 单位代码, 厂家全称 from 外加工厂家 order by 单位代码"),
             QStringList({"1|华美", "2|" + OddName, "3|时代", "4|外来"}));
    // Still three rows: no reload happened.
    QCOMPARE(ListRows(window.高级表格1, {1, 2}), QStringList({"华美|1", OddName + "|2", "时代|3"}));
    VERIFY_MESSAGES(messages);
}

// The delete asks first; No leaves everything, Yes deletes only the selected lab.
void CataloguesTest::labDelete()
{
    TestProgram program;
    AddLabs(program, {"华美", "精工", "时代"});
    // A lab item naming "精工" shows what a lab delete does to items that refer to it.
    AddLabItem(program, "烤瓷牙|精工|颗|300|100|KCY");
    LabManagementWindow window;
    window.show();
    ClickCell(window.高级表格1, 2, 1);
    {
        MessageScript messages;
        // Answered No, so the table keeps all three labs.
        messages.Expect("您确定要删除精工吗？", MbQuestionYesNo, "", AnswerNo);
        ClickButton(window.按钮3);
        VERIFY_MESSAGES(messages);
        QCOMPARE(program.Value("select count(*) from 外加工厂家"), QString("3"));
    }
    {
        MessageScript messages;
        // The cursor is still on row 2, so the same question comes again.
        messages.Expect("您确定要删除精工吗？", MbQuestionYesNo, "", AnswerYes);
        ClickButton(window.按钮3);
        VERIFY_MESSAGES(messages);
    }
    // Keys are not renumbered: key 2 is gone and key 3 remains.
    QCOMPARE(program.Rows("select 单位代码, 厂家全称 from 外加工厂家 order by 单位代码"),
             QStringList({"1|华美", "3|时代"}));
    // The list is rebuilt with serials 1 and 2, while the key column keeps 1 and 3.
    QCOMPARE(ListRows(window.高级表格1, {0, 1, 2}), QStringList({"1|华美|1", "2|时代|3"}));
    // The items of a deleted lab keep its name.
    QCOMPARE(program.Value("select 厂家 from 外加工项目"), QString("精工"));
}

// With no data row chosen, modify shows a hint and delete does nothing.
void CataloguesTest::labWithoutSelection()
{
    TestProgram program;
    LabManagementWindow window;
    window.show();
    // Only the heading row.
    QCOMPARE(window.高级表格1->RowCount(), 1);
    MessageScript messages;
    messages.Expect("请点击选择您要修改的厂家名称，再点修改", MbOk, "温馨提示");
    ClickButton(window.按钮2);
    // The script holds a single message, the one queued for the modify, so a message from delete
    // would fail the check.
    ClickButton(window.按钮3);   // nothing at all
    VERIFY_MESSAGES(messages);
    VERIFY_MODALS();

    // The heading row is no selection either.
    AddLabs(program, {"华美"});
    // A second window, opened after the add, loads the one lab.
    LabManagementWindow second;
    second.show();
    // Row 0 is the heading row.
    ClickCell(second.高级表格1, 0, 1);
    MessageScript again;
    again.Expect("请点击选择您要修改的厂家名称，再点修改", MbOk, "温馨提示");
    ClickButton(second.按钮2);
    ClickButton(second.按钮3);
    VERIFY_MESSAGES(again);
    // The heading click selects nothing, so the delete removes nothing.
    QCOMPARE(program.Value("select count(*) from 外加工厂家"), QString("1"));
}

// A refused update or insert shows the error, leaves the dialog open with the typed name and
// changes neither the table nor the list.
void CataloguesTest::labFailedWritesKeepTheDialog()
{
    TestProgram program;
    AddLabs(program, {"华美", "精工"});
    MessageScript messages;
    LabManagementWindow window;
    window.show();

    // Updates are refused before the click, so the rename reaches a failing write.
    program.FailUpdates("外加工厂家");
    ClickCell(window.高级表格1, 1, 1);
    ExpectWriteFailure(messages);
    OnModal("LabEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<LabEditWindow*>(d);
        ReplaceText(dialog->编辑框1, "新名");
        ClickButton(dialog->按钮1);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->编辑框1->text(), QString("新名"));
        dialog->reject();
    });
    ClickButton(window.按钮2);
    VERIFY_MODALS();
    // The list keeps the old names: the cell is not rewritten after a failed update.
    QCOMPARE(ListRows(window.高级表格1, {1}), QStringList({"华美", "精工"}));
    QCOMPARE(program.Rows("select 厂家全称 from 外加工厂家 order by 单位代码"), QStringList({"华美", "精工"}));

    // Updates stay refused; inserts are now refused too.
    program.FailInserts("外加工厂家");
    ExpectWriteFailure(messages);
    OnModal("LabEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<LabEditWindow*>(d);
        TypeText(dialog->编辑框1, "时代");
        ClickButton(dialog->按钮1);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->编辑框1->text(), QString("时代"));
        dialog->reject();
    });
    ClickButton(window.按钮1);
    VERIFY_MODALS();
    QCOMPARE(program.Value("select count(*) from 外加工厂家"), QString("2"));
    // The heading row and the two labs: no rebuild added a row.
    QCOMPARE(window.高级表格1->RowCount(), 3);
    VERIFY_MESSAGES(messages);
}

// ---------------------------------------------------------------------------------------------
// Lab items

void CataloguesTest::labItemAddKeepsTheDialogForTheNextItem()
{
    // An add that saves keeps the dialog open, empty and on the same lab, ready for the next item;
    // the label behind it counts the items.
    TestProgram program;
    AddLabs(program, {"华美", OddName});
    MessageScript messages;
    LabItemManagementWindow window;
    window.show();
    // The label counts the stored items, so it reads 0 with the empty table.
    QCOMPARE(window.透明标签1->text(), QString("现有外加工项目0条。"));

    OnModal("LabItemEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<LabItemEditWindow*>(d);
        QCOMPARE(dialog->透明标签2->text(), QString("外加工项目添加"));
        // The dialog has an empty window title; its heading is shown in the label 透明标签2.
        QCOMPARE(dialog->windowTitle(), QString());
        // The combo lists both labs, the first one in table order chosen.
        QCOMPARE(dialog->组合框生产厂家->count(), 2);
        QCOMPARE(dialog->组合框生产厂家->currentText(), QString("华美"));
        // Index 1 is OddName, the second lab added.
        dialog->组合框生产厂家->setCurrentIndex(1);
        TypeText(dialog->编辑框项目名称, "烤瓷牙");
        // The initials follow the name as it is typed: "烤瓷牙" gives "KCY".
        QCOMPARE(dialog->编辑框拼音->text(), QString("KCY"));
        TypeText(dialog->编辑框单位, "颗");
        TypeText(dialog->编辑框收费标准, "80");
        TypeText(dialog->编辑框成本价, "30.5");
        ClickButton(dialog->按钮保存);
        // Ready for the next item of the same lab.
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->编辑框项目名称->text(), QString());
        QCOMPARE(dialog->编辑框拼音->text(), QString());
        QCOMPARE(dialog->编辑框单位->text(), QString());
        QCOMPARE(dialog->编辑框收费标准->text(), QString());
        QCOMPARE(dialog->编辑框成本价->text(), QString());
        // The lab stays chosen for the next item.
        QCOMPARE(dialog->组合框生产厂家->currentText(), OddName);
        // The count label is updated while the dialog is still open.
        QCOMPARE(window.透明标签1->text(), QString("现有外加工项目1条。"));
        ClickButton(dialog->按钮保存);   // nothing typed: the missing-field message
        // The empty save stored nothing.
        QCOMPARE(program.Value("select count(*) from 外加工项目"), QString("1"));
        dialog->reject();
    });
    // The message from the empty save inside the handler; queued here, before the click that opens
    // the dialog.
    messages.Expect("您所填写的项目不完整，请检查！", MbExclamation, "温馨提示");
    ClickButton(window.超级按钮1);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    // Prices are stored as typed, "80" and "30.5".
    QCOMPARE(program.Rows("select 加工内容, 厂家, 单位, 售价, 成本价, 拼音简码 from 外加工项目"),
             QStringList({"烤瓷牙|" + OddName + "|颗|80|30.5|KCY"}));
    // The list shows prices with two decimals, 80.00 and 30.50; column 6, the key, is left out.
    QCOMPARE(ListRows(window.高级表格1, {0, 1, 2, 3, 4, 5, 7}),
             QStringList({"1|烤瓷牙|" + OddName + "|颗|80.00|30.50|KCY"}));
}

// One row per box left empty, then rows for labs the combo text does not name exactly.
void CataloguesTest::labItemRequiredFields_data()
{
    QTest::addColumn<QString>("empty");     // the box left empty ("" = none)
    QTest::addColumn<QString>("lab");       // the combo box's text
    QTest::addColumn<QString>("message");
    const QString missing = "您所填写的项目不完整，请检查！";
    const QString noLab = "您所填写的厂家名称不存在，请在外加工厂家管理中添加！";
    // Each box in turn is left empty while the lab exists, giving the missing-field message.
    for (const char* box : {"编辑框项目名称", "编辑框单位", "编辑框收费标准", "编辑框成本价", "编辑框拼音"})
        QTest::newRow(box) << box << "华美" << missing;
    // With both a missing box and an unknown lab, the missing-field message comes first, so the
    // boxes are checked before the lab.
    QTest::newRow("missing field before unknown lab") << "编辑框单位" << "无此厂" << missing;
    QTest::newRow("unknown lab") << "" << "无此厂" << noLab;
    QTest::newRow("empty lab") << "" << "" << noLab;
    // The lab must match exactly: a trailing blank makes "华美 " unknown.
    QTest::newRow("lab differing in a blank") << "" << "华美 " << noLab;
    // "华美义" is the start of "华美义齿", which is stored, yet it is refused, so the match is not done
    // on a prefix.
    QTest::newRow("beginning of another lab's name") << "" << "华美义" << noLab;
}

// Runs one row of labItemRequiredFields_data and checks that the refused save leaves the dialog as
// typed and stores nothing.
void CataloguesTest::labItemRequiredFields()
{
    QFETCH(QString, empty);
    QFETCH(QString, lab);
    QFETCH(QString, message);
    TestProgram program;
    // Two labs, one name being the start of the other, for the prefix row.
    AddLabs(program, {"华美", "华美义齿"});
    LabItemManagementWindow window;
    window.show();
    MessageScript messages;
    messages.Expect(message, MbExclamation, "温馨提示");
    OnModal("LabItemEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<LabItemEditWindow*>(d);
        TypeText(dialog->编辑框项目名称, "烤瓷牙");
        TypeText(dialog->编辑框单位, "颗");
        TypeText(dialog->编辑框收费标准, "80");
        TypeText(dialog->编辑框成本价, "30");
        // The combo text is set directly, so it can name a lab that is not in its list.
        ReplaceText(dialog->组合框生产厂家, lab);
        if (!empty.isEmpty())
            dialog->findChild<QLineEdit*>(empty)->clear();
        // Snapshot of all edit boxes, taken just before the save.
        const QStringList typed = BoxTexts(dialog);
        ClickButton(dialog->按钮保存);
        QVERIFY(dialog->isVisible());
        QCOMPARE(BoxTexts(dialog), typed);
        QCOMPARE(dialog->组合框生产厂家->currentText(), lab);
        dialog->reject();
    });
    ClickButton(window.超级按钮1);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Value("select count(*) from 外加工项目"), QString("0"));
}

// The modify dialog loads the chosen item, with initials computed from its name and prices in two
// decimals; the save writes the new name, prices and lab to that row only.
void CataloguesTest::labItemModify()
{
    TestProgram program;
    AddLabs(program, {"华美", "精工"});
    AddLabItem(program, "全瓷冠|华美|颗|1200|400|QCG");
    // The cost "abc" is no number and the initials "OLD" do not match the name.
    AddLabItem(program, "烤瓷牙|华美|颗|80|abc|OLD");
    AddLabItem(program, "义齿|精工|副|500|200|YC");
    MessageScript messages;
    LabItemManagementWindow window;
    window.show();
    // Row 2, column 5 is the cost; "abc" is shown as 0.00.
    QCOMPARE(window.高级表格1->CellText(2, 5), QString("0.00"));

    ClickCell(window.高级表格1, 2, 1);
    // The click puts the row's key into the window's key box.
    QCOMPARE(window.编辑框1->text(), QString("2"));
    OnModal("LabItemEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<LabItemEditWindow*>(d);
        QCOMPARE(dialog->透明标签2->text(), QString("外加工项目修改"));
        QCOMPARE(dialog->编辑框ID->text(), QString("2"));
        QCOMPARE(dialog->编辑框项目名称->text(), QString("烤瓷牙"));
        QCOMPARE(dialog->编辑框拼音->text(), QString("KCY"));   // computed, not the stored one
        QCOMPARE(dialog->编辑框单位->text(), QString("颗"));
        QCOMPARE(dialog->编辑框收费标准->text(), QString("80.00"));
        // A stored cost that is no number is loaded as 0.00.
        QCOMPARE(dialog->编辑框成本价->text(), QString("0.00"));
        QCOMPARE(dialog->组合框生产厂家->currentText(), QString("华美"));
        ReplaceText(dialog->编辑框项目名称, OddName);
        ReplaceText(dialog->编辑框收费标准, "90");
        ReplaceText(dialog->编辑框成本价, "35");
        // Index 1 is "精工", the second lab.
        dialog->组合框生产厂家->setCurrentIndex(1);
        ClickButton(dialog->按钮保存);
        QVERIFY(!dialog->isVisible());
    });
    ClickButton(window.超级按钮2);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    // The initials of OddName are read back from the table instead of being spelled out, and are
    // then expected in the list.
    const QString initials = program.Value("select 拼音简码 from 外加工项目 where 项目编号 = 2");
    // The unit "颗", not edited, is kept; the other rows are untouched.
    QCOMPARE(program.Rows("select 项目编号, 加工内容, 厂家, 单位, 售价, 成本价 from 外加工项目 order by 项目编号"),
             QStringList({"1|全瓷冠|华美|颗|1200|400", "2|" + OddName + "|精工|颗|90|35", "3|义齿|精工|副|500|200"}));
    // The changed row shows the prices as typed, the others as "%.2f".
    QCOMPARE(ListRows(window.高级表格1, {1, 2, 3, 4, 5, 6, 7}),
             QStringList({"全瓷冠|华美|颗|1200.00|400.00|1|QCG", OddName + "|精工|颗|90|35|2|" + initials,
                          "义齿|精工|副|500.00|200.00|3|YC"}));
}

// An item whose lab is no longer in the lab table cannot be saved until a listed lab is chosen.
void CataloguesTest::labItemOfDeletedLabIsRefused()
{
    TestProgram program;
    AddLabs(program, {"华美"});
    // "旧厂" is never added as a lab.
    AddLabItem(program, "烤瓷牙|旧厂|颗|80|30|KCY");
    LabItemManagementWindow window;
    window.show();
    ClickCell(window.高级表格1, 1, 1);
    MessageScript messages;
    messages.Expect("您所填写的厂家名称不存在，请在外加工厂家管理中添加！", MbExclamation, "温馨提示");
    OnModal("LabItemEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<LabItemEditWindow*>(d);
        // The dialog still shows the item's lab, even though it is not one of the combo's entries.
        QCOMPARE(dialog->组合框生产厂家->currentText(), QString("旧厂"));
        ReplaceText(dialog->编辑框收费标准, "99");
        ClickButton(dialog->按钮保存);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->组合框生产厂家->currentText(), QString("旧厂"));
        dialog->reject();
    });
    ClickButton(window.超级按钮2);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Rows("select 厂家, 售价 from 外加工项目"), QStringList({"旧厂|80"}));
    // Row 1, column 4 is the price, still 80.00.
    QCOMPARE(window.高级表格1->CellText(1, 4), QString("80.00"));
}

// A failed modify and a failed add both leave the dialog open with what was typed, and the list
// and table unchanged.
void CataloguesTest::labItemFailedModifyKeepsTheDialog()
{
    TestProgram program;
    AddLabs(program, {"华美"});
    AddLabItem(program, "烤瓷牙|华美|颗|80|30|KCY");
    AddLabItem(program, "义齿|华美|副|500|200|YC");
    LabItemManagementWindow window;
    window.show();
    // Both kinds of write are refused before either dialog opens.
    program.FailUpdates("外加工项目");
    program.FailInserts("外加工项目");
    MessageScript messages;

    // Row 2 is "义齿", key 2.
    ClickCell(window.高级表格1, 2, 1);
    ExpectWriteFailure(messages);
    OnModal("LabItemEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<LabItemEditWindow*>(d);
        ReplaceText(dialog->编辑框收费标准, "600");
        ClickButton(dialog->按钮保存);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->编辑框收费标准->text(), QString("600"));
        // The name loaded from row 2 is still in the dialog.
        QCOMPARE(dialog->编辑框项目名称->text(), QString("义齿"));
        dialog->reject();
    });
    ClickButton(window.超级按钮2);
    VERIFY_MODALS();
    // Column 4 of row 2 still shows the old price.
    QCOMPARE(window.高级表格1->CellText(2, 4), QString("500.00"));

    ExpectWriteFailure(messages);
    OnModal("LabItemEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<LabItemEditWindow*>(d);
        TypeText(dialog->编辑框项目名称, "全瓷冠");
        TypeText(dialog->编辑框单位, "颗");
        TypeText(dialog->编辑框收费标准, "1200");
        TypeText(dialog->编辑框成本价, "400");
        ClickButton(dialog->按钮保存);
        QCOMPARE(dialog->编辑框项目名称->text(), QString("全瓷冠"));
        QCOMPARE(dialog->编辑框收费标准->text(), QString("1200"));
        dialog->reject();
    });
    ClickButton(window.超级按钮1);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Rows("select 加工内容, 售价 from 外加工项目 order by 项目编号"),
             QStringList({"烤瓷牙|80", "义齿|500"}));
    // The heading and the two stored items: no row was added to the list.
    QCOMPARE(window.高级表格1->RowCount(), 3);
}

// The initials box is rebuilt from the name whenever the name changes, and an item whose name
// gives no initials is refused.
void CataloguesTest::labItemInitials()
{
    TestProgram program;
    AddLabs(program, {"华美"});
    LabItemManagementWindow window;
    window.show();
    MessageScript messages;
    messages.Expect("您所填写的项目不完整，请检查！", MbExclamation, "温馨提示");
    OnModal("LabItemEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<LabItemEditWindow*>(d);
        TypeText(dialog->编辑框项目名称, "烤瓷");
        TypeText(dialog->编辑框拼音, "ZZ");
        // The name's initials "KC" are followed by the hand-typed "ZZ".
        QCOMPARE(dialog->编辑框拼音->text(), QString("KCZZ"));
        TypeText(dialog->编辑框项目名称, "牙");
        QCOMPARE(dialog->编辑框拼音->text(), QString("KCY"));   // the name overwrites typed initials
        // A one-byte name has no initials, so the item is incomplete.
        ReplaceText(dialog->编辑框项目名称, "a");
        QCOMPARE(dialog->编辑框拼音->text(), QString());
        TypeText(dialog->编辑框单位, "颗");
        TypeText(dialog->编辑框收费标准, "80");
        TypeText(dialog->编辑框成本价, "30");
        // The one queued message comes from this save, because the initials are empty.
        ClickButton(dialog->按钮保存);
        // Reset empties the name and so the initials, and keeps the lab.
        ReplaceText(dialog->编辑框项目名称, "牙冠");
        ClickButton(dialog->按钮重置);
        QCOMPARE(dialog->编辑框项目名称->text(), QString());
        QCOMPARE(dialog->编辑框拼音->text(), QString());
        QCOMPARE(dialog->编辑框单位->text(), QString());
        // Reset keeps the chosen lab.
        QCOMPARE(dialog->组合框生产厂家->currentText(), QString("华美"));
        dialog->reject();
    });
    ClickButton(window.超级按钮1);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Value("select count(*) from 外加工项目"), QString("0"));
}

// Reset must empty the initials both when they follow a name and when they were typed alone.
void CataloguesTest::labItemResetEmptiesInitials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");   // typed by hand after the name
    QTest::newRow("name with initials added by hand") << "牙冠" << "ZZ";
    QTest::newRow("initials typed with the name box empty") << "" << "ZZ";
}

// Runs one row of labItemResetEmptiesInitials_data.
void CataloguesTest::labItemResetEmptiesInitials()
{
    QFETCH(QString, name);
    QFETCH(QString, initials);
    TestProgram program;
    AddLabs(program, {"华美"});
    LabItemManagementWindow window;
    window.show();
    OnModal("LabItemEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<LabItemEditWindow*>(d);
        // With an empty name nothing is typed into the name box.
        if (!name.isEmpty())
            TypeText(dialog->编辑框项目名称, name);
        TypeText(dialog->编辑框拼音, initials);
        // The initials box must hold something before the reset for the check after it to mean
        // anything.
        QVERIFY(!dialog->编辑框拼音->text().isEmpty());
        ClickButton(dialog->按钮重置);
        QCOMPARE(dialog->编辑框项目名称->text(), QString());
        QCOMPARE(dialog->编辑框拼音->text(), QString());
        dialog->reject();
    });
    ClickButton(window.超级按钮1);
    VERIFY_MODALS();
}

// Deletes need a chosen item, ask first and tell success; after a delete the key box follows the
// cursor, and with the list empty the hint comes back.
void CataloguesTest::labItemDelete()
{
    TestProgram program;
    AddLabs(program, {"华美"});
    AddLabItem(program, "烤瓷牙|华美|颗|80|30|KCY");
    AddLabItem(program, "义齿|华美|副|500|200|YC");
    LabItemManagementWindow window;
    window.show();
    {
        MessageScript messages;
        // Delete is pressed before modify, so the two hints come in that order.
        messages.Expect("请先选择您要删除的外加工项目", MbExclamation, "提示");
        messages.Expect("请先选择您要修改的外加工项目", MbExclamation, "提示");
        ClickButton(window.超级按钮3);
        ClickButton(window.超级按钮2);
        VERIFY_MESSAGES(messages);
    }
    // Row 2 is "义齿".
    ClickCell(window.高级表格1, 2, 1);
    {
        MessageScript messages;
        messages.Expect("您确定要删除义齿这个项目吗？", MbQuestionYesNo, "提示", AnswerNo);
        ClickButton(window.超级按钮3);
        VERIFY_MESSAGES(messages);
        QCOMPARE(program.Value("select count(*) from 外加工项目"), QString("2"));
    }
    {
        MessageScript messages;
        messages.Expect("您确定要删除义齿这个项目吗？", MbQuestionYesNo, "提示", AnswerYes);
        messages.Expect("项目删除成功！", MbExclamation, "提示");
        ClickButton(window.超级按钮3);
        VERIFY_MESSAGES(messages);
    }
    // Only the item with key 1 is left.
    QCOMPARE(program.Rows("select 加工内容 from 外加工项目"), QStringList({"烤瓷牙"}));
    QCOMPARE(window.透明标签1->text(), QString("现有外加工项目1条。"));
    // The key box names the item now under the cursor.
    QCOMPARE(window.编辑框1->text(), window.高级表格1->CellText(window.高级表格1->CursorRow(), 6));
    QCOMPARE(window.编辑框1->text(), QString("1"));
    {
        MessageScript messages;
        messages.Expect("您确定要删除烤瓷牙这个项目吗？", MbQuestionYesNo, "提示", AnswerYes);
        messages.Expect("项目删除成功！", MbExclamation, "提示");
        // The hint from the second press, with nothing left to delete.
        messages.Expect("请先选择您要删除的外加工项目", MbExclamation, "提示");
        ClickButton(window.超级按钮3);
        ClickButton(window.超级按钮3);   // nothing left to delete
        VERIFY_MESSAGES(messages);
    }
    QCOMPARE(program.Value("select count(*) from 外加工项目"), QString("0"));
    // Only the heading row remains.
    QCOMPARE(window.高级表格1->RowCount(), 1);
}

// A click on the heading row leaves the item chosen before: the question names that item, and
// that item is the one deleted.
void CataloguesTest::labItemDeleteAfterAClickOnTheHeadings()
{
    // Three items, so the item chosen, the item under the cursor and the item deleted can all
    // differ.
    TestProgram program;
    AddLabs(program, {"华美"});
    AddLabItem(program, "烤瓷牙|华美|颗|80|30|KCY");
    AddLabItem(program, "义齿|华美|副|500|200|YC");
    AddLabItem(program, "嵌体|华美|颗|300|100|QT");
    LabItemManagementWindow window;
    window.show();
    ClickCell(window.高级表格1, 2, 1);
    // The heading click does not move the cursor or change the key box.
    ClickCell(window.高级表格1, 0, 1);
    QCOMPARE(window.高级表格1->CursorRow(), 2);
    // Still the key of "义齿".
    QCOMPARE(window.编辑框1->text(), QString("2"));
    {
        MessageScript messages;
        messages.Expect("您确定要删除义齿这个项目吗？", MbQuestionYesNo, "提示", AnswerNo);
        ClickButton(window.超级按钮3);
        VERIFY_MESSAGES(messages);
        QCOMPARE(program.Value("select count(*) from 外加工项目"), QString("3"));
    }
    {
        MessageScript messages;
        messages.Expect("您确定要删除义齿这个项目吗？", MbQuestionYesNo, "提示", AnswerYes);
        messages.Expect("项目删除成功！", MbExclamation, "提示");
        ClickButton(window.超级按钮3);
        VERIFY_MESSAGES(messages);
    }
    QCOMPARE(program.Rows("select 加工内容 from 外加工项目"), QStringList({"烤瓷牙", "嵌体"}));
    // The list is rebuilt with the two remaining items.
    QCOMPARE(ListRows(window.高级表格1, {1}), QStringList({"烤瓷牙", "嵌体"}));

    // A key that no listed item holds asks nothing and deletes nothing.
    SetBoxText(window.编辑框1, "2");
    {
        // No message is queued, so any question or hint here would fail the check.
        MessageScript messages;
        ClickButton(window.超级按钮3);
        VERIFY_MESSAGES(messages);
    }
    QCOMPARE(program.Value("select count(*) from 外加工项目"), QString("2"));
}

// ---------------------------------------------------------------------------------------------
// Fee items

void CataloguesTest::feeItemAdd()
{
    // An add tells success with the item's name, clears every box, keeps the dialog open and
    // updates the list behind it; the remark may stay empty and the cost may be no number.
    TestProgram program;
    AddFeeItem(program, "洁治|全口|次|100|20|JZ");
    MessageScript messages;
    FeeItemManagementWindow window;
    window.show();
    // One item stored before the window opened.
    QCOMPARE(window.透明标签1->text(), QString("现有一般治疗收费项目1条。"));
    // The success message names the item as typed.
    messages.Expect("项目" + OddName + "已经添加成功！", MbExclamation, "提示");
    OnModal("FeeItemEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<FeeItemEditWindow*>(d);
        QCOMPARE(dialog->windowTitle(), QString("一般收费项目添加"));
        // The add dialog's save button has this label; the modify test expects a different one.
        QCOMPARE(dialog->按钮1->text(), QString("保  存"));
        TypeText(dialog->编辑框项目名称, OddName);
        TypeText(dialog->编辑框收费单位, "颗");
        TypeText(dialog->编辑框售价, "12.5");
        // A cost that is no number is accepted and stored as typed.
        TypeText(dialog->编辑框成本价, "abc");
        ClickButton(dialog->按钮1);   // the remark may stay empty
        QVERIFY(dialog->isVisible());
        for (QLineEdit* box : {dialog->编辑框项目名称, dialog->编辑框备注信息, dialog->编辑框收费单位,
                               dialog->编辑框拼音简码, dialog->编辑框售价, dialog->编辑框成本价})
            QCOMPARE(box->text(), QString());
        // The list behind the dialog already holds the new item.
        QCOMPARE(window.透明标签1->text(), QString("现有一般治疗收费项目2条。"));
        dialog->reject();
    });
    ClickButton(window.超级按钮1);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    // The new item is the second row, so its key is 2.
    const QString initials = program.Value("select 项目简码 from 诊疗项目 where 项目代码 = 2");
    QVERIFY(!initials.isEmpty());
    // The stored initials are upper case, whatever letters they hold.
    QCOMPARE(initials, initials.toUpper());
    // The empty remark and the cost "abc" are stored as typed.
    QCOMPARE(program.Rows("select 项目名称, 备注, 计费单位, 收费标准, 成本价 from 诊疗项目 where 项目代码 = 2"),
             QStringList({OddName + "||颗|12.5|abc"}));
    // The list shows 12.50 and 0.00, the latter for "abc".
    QCOMPARE(ListRows(window.高级表格1, {1, 2, 3, 4, 5, 6, 7}),
             QStringList({"洁治|全口|次|100.00|20.00|JZ|1", OddName + "||颗|12.50|0.00|" + initials + "|2"}));
}

// One row per required box; the remark is left out because it may be empty.
void CataloguesTest::feeItemRequiredFields_data()
{
    QTest::addColumn<QString>("empty");
    for (const char* box : {"编辑框项目名称", "编辑框收费单位", "编辑框售价", "编辑框成本价", "编辑框拼音简码"})
        QTest::newRow(box) << box;
}

// Runs one row of feeItemRequiredFields_data.
void CataloguesTest::feeItemRequiredFields()
{
    QFETCH(QString, empty);
    TestProgram program;
    FeeItemManagementWindow window;
    window.show();
    MessageScript messages;
    messages.Expect("请完善各项目，除备注信息外所有项目均为必填项！", MbExclamation, "温馨提示");
    OnModal("FeeItemEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<FeeItemEditWindow*>(d);
        TypeText(dialog->编辑框项目名称, "洁治");
        TypeText(dialog->编辑框备注信息, "全口");
        TypeText(dialog->编辑框收费单位, "次");
        TypeText(dialog->编辑框售价, "100");
        TypeText(dialog->编辑框成本价, "20");
        // For "编辑框拼音简码" this clears the initials the name had filled.
        dialog->findChild<QLineEdit*>(empty)->clear();
        // Snapshot taken just before the save, compared after the refusal.
        const QStringList typed = BoxTexts(dialog);
        ClickButton(dialog->按钮1);
        QCOMPARE(BoxTexts(dialog), typed);
        dialog->reject();
    });
    ClickButton(window.超级按钮1);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Value("select count(*) from 诊疗项目"), QString("0"));
}

// The modify dialog shows the stored prices as they are, even when they are no numbers, while the
// list shows them as 0.00; the save writes computed initials and the list is rebuilt.
void CataloguesTest::feeItemModifyShowsPricesAsStored()
{
    TestProgram program;
    AddFeeItem(program, "洁治|全口|次|100|20|JZ");
    // "免费" and "x" are stored as texts and "OLD" does not match the name.
    AddFeeItem(program, "拔牙|乳牙|颗|免费|x|OLD");
    AddFeeItem(program, "补牙||颗|150|50|BY");
    FeeItemManagementWindow window;
    window.show();
    // Row 2, column 4 is the price; "免费" is shown as 0.00.
    QCOMPARE(window.高级表格1->CellText(2, 4), QString("0.00"));
    ClickCell(window.高级表格1, 2, 1);
    MessageScript messages;
    // The success message names the item.
    messages.Expect("项目拔牙已经修改成功！", MbExclamation, "提示");
    OnModal("FeeItemEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<FeeItemEditWindow*>(d);
        QCOMPARE(dialog->windowTitle(), QString("一般收费项目信息修改"));
        QCOMPARE(dialog->按钮1->text(), QString("保存修改"));
        QCOMPARE(dialog->编辑框1->text(), QString("2"));
        QCOMPARE(dialog->编辑框项目名称->text(), QString("拔牙"));
        // "OLD" from the table is replaced by the initials of "拔牙".
        QCOMPARE(dialog->编辑框拼音简码->text(), QString("BY"));   // computed from the name
        QCOMPARE(dialog->编辑框备注信息->text(), QString("乳牙"));
        QCOMPARE(dialog->编辑框收费单位->text(), QString("颗"));
        // Unlike the lab item dialog, this one shows stored prices without formatting.
        QCOMPARE(dialog->编辑框售价->text(), QString("免费"));
        QCOMPARE(dialog->编辑框成本价->text(), QString("x"));
        ReplaceText(dialog->编辑框售价, "60");
        ReplaceText(dialog->编辑框成本价, "10");
        ClickButton(dialog->按钮1);
        QVERIFY(!dialog->isVisible());
    });
    ClickButton(window.超级按钮2);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    // The save stored "BY", the initials in the dialog, not "OLD".
    QCOMPARE(program.Rows("select 项目名称, 备注, 计费单位, 收费标准, 成本价, 项目简码 from 诊疗项目 order by 项目代码"),
             QStringList({"洁治|全口|次|100|20|JZ", "拔牙|乳牙|颗|60|10|BY", "补牙||颗|150|50|BY"}));
    // Rebuilt from the table.
    QCOMPARE(ListRows(window.高级表格1, {1, 4, 5, 6}),
             QStringList({"洁治|100.00|20.00|JZ", "拔牙|60.00|10.00|BY", "补牙|150.00|50.00|BY"}));
}

// A failed add and a failed modify both show the error with no success message and leave the
// dialog open with the typed texts.
void CataloguesTest::feeItemFailedWritesAreTold()
{
    TestProgram program;
    AddFeeItem(program, "洁治|全口|次|100|20|JZ");
    FeeItemManagementWindow window;
    window.show();
    // Both kinds of write are refused before either dialog opens.
    program.FailInserts("诊疗项目");
    program.FailUpdates("诊疗项目");
    MessageScript messages;   // the failure, and no success message

    ExpectWriteFailure(messages);
    OnModal("FeeItemEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<FeeItemEditWindow*>(d);
        TypeText(dialog->编辑框项目名称, "补牙");
        TypeText(dialog->编辑框收费单位, "颗");
        TypeText(dialog->编辑框售价, "150");
        TypeText(dialog->编辑框成本价, "50");
        ClickButton(dialog->按钮1);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->编辑框项目名称->text(), QString("补牙"));
        QCOMPARE(dialog->编辑框售价->text(), QString("150"));
        dialog->reject();
    });
    ClickButton(window.超级按钮1);
    VERIFY_MODALS();

    // Row 1 is "洁治".
    ClickCell(window.高级表格1, 1, 1);
    ExpectWriteFailure(messages);
    OnModal("FeeItemEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<FeeItemEditWindow*>(d);
        ReplaceText(dialog->编辑框售价, "120");
        ClickButton(dialog->按钮1);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->编辑框售价->text(), QString("120"));
        dialog->reject();
    });
    ClickButton(window.超级按钮2);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Rows("select 项目名称, 收费标准 from 诊疗项目"), QStringList({"洁治|100"}));
    // The list still shows the old price.
    QCOMPARE(ListRows(window.高级表格1, {1, 4}), QStringList({"洁治|100.00"}));
}

// A delete needs no question and tells which item it removed; afterwards the first row is chosen
// again, so a second press deletes the next item.
void CataloguesTest::feeItemDeleteTwice()
{
    TestProgram program;
    AddFeeItem(program, "洁治|全口|次|100|20|JZ");
    AddFeeItem(program, "拔牙|乳牙|颗|50|10|BY");
    AddFeeItem(program, "补牙||颗|150|50|BY");
    FeeItemManagementWindow window;
    window.show();
    // Row 1 holds "洁治".
    ClickCell(window.高级表格1, 1, 1);
    MessageScript messages;
    // Fee item deletes use an OK box where lab item deletes use an exclamation.
    messages.Expect("项目名称洁治已经成功删除。", MbOk, "提示");
    messages.Expect("项目名称拔牙已经成功删除。", MbOk, "提示");
    ClickButton(window.超级按钮3);
    QCOMPARE(program.Rows("select 项目名称 from 诊疗项目 order by 项目代码"), QStringList({"拔牙", "补牙"}));
    // The second press removes "拔牙", which moved into row 1 after the first delete.
    ClickButton(window.超级按钮3);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Rows("select 项目名称 from 诊疗项目"), QStringList({"补牙"}));
    QCOMPARE(ListRows(window.高级表格1, {0, 1}), QStringList({"1|补牙"}));
    // The count label follows the deletes.
    QCOMPARE(window.透明标签1->text(), QString("现有一般治疗收费项目1条。"));
}

// With no items, modify and delete each show their own hint.
void CataloguesTest::feeItemWithoutSelection()
{
    TestProgram program;
    FeeItemManagementWindow window;
    window.show();
    QCOMPARE(window.透明标签1->text(), QString("现有一般治疗收费项目0条。"));
    MessageScript messages;
    messages.Expect("请先选择您要修改的收费项目", MbExclamation, "提示");
    messages.Expect("请先选择您要删除的收费项目", MbExclamation, "提示");
    ClickButton(window.超级按钮2);
    ClickButton(window.超级按钮3);
    VERIFY_MESSAGES(messages);
    VERIFY_MODALS();
}

// ---------------------------------------------------------------------------------------------
// Treatments and diagnoses

void CataloguesTest::treatmentAddAndDuplicates()
{
    // The key box is hidden; adding needs a name, duplicates are stored, and the name box is
    // cleared after each add.
    TestProgram program;
    TreatmentManagementWindow window;
    window.show();
    // The key box is hidden for treatments, while diagnoses show it disabled.
    QVERIFY(window.编辑框ID->isHidden());
    MessageScript messages;
    messages.Expect("请先填写您要添加的治疗措施名称", MbExclamation, "提示");
    messages.Expect("请先选择您要删除的治疗措施名称。", MbExclamation, "提示");
    // Add with an empty name, then delete with nothing chosen, each showing its hint.
    ClickButton(window.按钮1);
    ClickButton(window.按钮2);
    TypeText(window.编辑框项目名称, OddName);
    ClickButton(window.按钮1);
    // Cleared after a stored add.
    QCOMPARE(window.编辑框项目名称->text(), QString());
    TypeText(window.编辑框项目名称, OddName);
    // The same name again is added, not refused.
    ClickButton(window.按钮1);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Rows("select ID, 治疗措施 from 治疗措施 order by ID"),
             QStringList({"1|" + OddName, "2|" + OddName}));
    // Column 3 holds the key; both rows have the same name.
    QCOMPARE(ListRows(window.高级表格1, {0, 1, 3}), QStringList({"1|" + OddName + "|1", "2|" + OddName + "|2"}));
    // The time of the add is shown under "修改时间".
    QVERIFY(ParseDateText(window.高级表格1->CellText(1, 2)).isValid());
}

// After each delete the key box follows the row now under the cursor, becomes empty when the list
// is empty, and a further press shows the hint.
void CataloguesTest::treatmentDeleteFollowsTheCursor()
{
    TestProgram program;
    AddRows(program, "treatments", 3);
    TreatmentManagementWindow window;
    window.show();
    ClickCell(window.高级表格1, 1, 1);
    // Row 1 holds the treatment with key 1.
    QCOMPARE(window.编辑框ID->text(), QString("1"));
    MessageScript messages;
    // One success message per delete of the three rows.
    for (int i = 0; i < 3; ++i)
        messages.Expect("操作成功，项目已删除！", MbExclamation, "提示");
    messages.Expect("请先选择您要删除的治疗措施名称。", MbExclamation, "提示");
    ClickButton(window.按钮2);
    QCOMPARE(program.Rows("select 治疗措施 from 治疗措施 order by ID"), QStringList({"措施2", "措施3"}));
    // The cursor now sits on "措施2", key 2.
    QCOMPARE(window.编辑框ID->text(), QString("2"));
    ClickButton(window.按钮2);
    QCOMPARE(program.Rows("select 治疗措施 from 治疗措施"), QStringList({"措施3"}));
    ClickButton(window.按钮2);
    // Nothing is left, so the key box is empty.
    QCOMPARE(window.编辑框ID->text(), QString());
    // The fourth press shows the select-first hint.
    ClickButton(window.按钮2);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Value("select count(*) from 治疗措施"), QString("0"));
    QCOMPARE(window.高级表格1->RowCount(), 1);
}

// A refused insert shows the error, keeps the typed name and adds nothing.
void CataloguesTest::treatmentFailedAddKeepsTheText()
{
    TestProgram program;
    TreatmentManagementWindow window;
    window.show();
    program.FailInserts("治疗措施");
    MessageScript messages;
    ExpectWriteFailure(messages);
    TypeText(window.编辑框项目名称, "根管治疗");
    ClickButton(window.按钮1);
    VERIFY_MESSAGES(messages);
    QCOMPARE(window.编辑框项目名称->text(), QString("根管治疗"));
    QCOMPARE(program.Value("select count(*) from 治疗措施"), QString("0"));
}

// Adds that pass or hit the duplicate check, with the expected message and title, and for some new
// rows the expected initials.
void CataloguesTest::diagnosisAdd_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("initials");   // of a stored new row
    QTest::newRow("new") << "牙周炎" << "添加成功" << "提示" << "YZY";
    // No initials are given because OddName's initials are not spelled out; only upper case is
    // checked for them.
    QTest::newRow("odd characters") << OddName << "添加成功" << "提示" << "";
    // Only an exact match of a stored name counts as a duplicate.
    QTest::newRow("exact duplicate") << "龋齿" << "诊断名称已存在请勿重复添加！" << "提示" << "";
    // A trailing blank makes a new name, stored with the initials of "龋齿".
    QTest::newRow("trailing blank") << "龋齿 " << "添加成功" << "提示" << "QC";
    // "Pulpitis" is stored with a capital letter, so the lower-case name is added.
    QTest::newRow("other letter case") << "pulpitis" << "添加成功" << "提示" << "";
    // The empty name uses its own title.
    QTest::newRow("empty") << "" << "请先填写您要添加的诊断名称！" << "操作提示！" << "";
}

// Runs one row of diagnosisAdd_data.
void CataloguesTest::diagnosisAdd()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, initials);
    TestProgram program;
    program.Exec("insert into 病种 (名称, 简码) values ('龋齿', 'QC')");
    program.Exec("insert into 病种 (名称, 简码) values ('Pulpitis', 'P')");
    DiagnosisManagementWindow window;
    window.show();
    // The key box is visible but disabled.
    QVERIFY(window.编辑框ID->isVisible());
    QVERIFY(!window.编辑框ID->isEnabled());
    MessageScript messages;
    messages.Expect(message, MbExclamation, title);
    TypeText(window.编辑框诊断名称, name);
    ClickButton(window.按钮1);
    VERIFY_MESSAGES(messages);
    // The row counts as added only when the message is the success text.
    const bool added = message == "添加成功";
    // Two diagnoses were stored before, so an add makes three.
    QCOMPARE(program.Value("select count(*) from 病种"), QString(added ? "3" : "2"));
    QCOMPARE(window.高级表格1->RowCount(), added ? 4 : 3);
    // A refused add keeps the typed name; an add clears it.
    QCOMPARE(window.编辑框诊断名称->text(), added ? QString() : name);
    if (added) {
        // The new row is the third one added, so its key is 3.
        QCOMPARE(program.Value("select 名称 from 病种 where 代码 = 3"), name);
        const QString stored = program.Value("select 简码 from 病种 where 代码 = 3");
        QCOMPARE(stored, stored.toUpper());
        if (!initials.isEmpty())
            QCOMPARE(stored, initials);
        // The new row is the last in the list, showing the name, the initials and the key.
        QCOMPARE(ListRows(window.高级表格1, {1, 2, 3}).last(), name + "|" + stored + "|3");
    }
}

// With nothing chosen delete does nothing; after a delete the key box keeps the old key, so a
// second press deletes no row yet still tells success.
void CataloguesTest::diagnosisDelete()
{
    TestProgram program;
    AddRows(program, "diagnoses", 3);
    DiagnosisManagementWindow window;
    window.show();
    {
        // No message queued, so any message here would fail the check.
        MessageScript messages;   // nothing selected: nothing at all
        ClickButton(window.按钮2);
        VERIFY_MESSAGES(messages);
    }
    ClickCell(window.高级表格1, 1, 1);
    QCOMPARE(window.编辑框ID->text(), QString("1"));
    MessageScript messages;
    messages.Expect("数据删除成功！", MbExclamation, "提示");
    // The second success message belongs to the press that matches no row.
    messages.Expect("数据删除成功！", MbExclamation, "提示");
    ClickButton(window.按钮2);
    // The key stays until the cursor moves: the second press matches no row.
    QCOMPARE(window.编辑框ID->text(), QString("1"));
    ClickButton(window.按钮2);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Rows("select 名称 from 病种 order by 代码"), QStringList({"诊断2", "诊断3"}));
    // The serials are renumbered from 1, while the keys stay 2 and 3.
    QCOMPARE(ListRows(window.高级表格1, {0, 1, 3}), QStringList({"1|诊断2|2", "2|诊断3|3"}));
}

void CataloguesTest::diagnosisFailedAddIsTold()
{
    TestProgram program;
    DiagnosisManagementWindow window;
    window.show();
    program.FailInserts("病种");
    MessageScript messages;   // the failure, and no success message
    ExpectWriteFailure(messages);
    TypeText(window.编辑框诊断名称, "牙周炎");
    ClickButton(window.按钮1);
    VERIFY_MESSAGES(messages);
    QCOMPARE(window.编辑框诊断名称->text(), QString("牙周炎"));
    QCOMPARE(program.Value("select count(*) from 病种"), QString("0"));
    QCOMPARE(window.高级表格1->RowCount(), 1);
}

// ---------------------------------------------------------------------------------------------
// Addresses

void CataloguesTest::addressAddModifyDelete()
{
    // An add accepts a name already stored, a modify writes the typed name and initials to one
    // row, and a delete asks first.
    TestProgram program;
    program.Exec("insert into 住址 (村名, 简码) values ('李庄', 'LZ')");
    program.Exec("insert into 住址 (村名, 简码) values ('王村', 'WC')");
    MessageScript messages;
    AddressManagementWindow window;
    window.show();

    OnModal("AddressEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<AddressEditWindow*>(d);
        QCOMPARE(dialog->windowTitle(), QString("患者常用住址添加"));
        QCOMPARE(dialog->按钮保存->text(), QString("保 存"));
        TypeText(dialog->编辑框1, "李庄");   // duplicates are accepted
        ClickButton(dialog->按钮保存);
        QVERIFY(!dialog->isVisible());
    });
    ClickButton(window.按钮1);
    VERIFY_MODALS();
    // The window leaves the add mode in App state for the dialog.
    QCOMPARE(App().AddressEditMode, EditMode::Add);
    // The new row gets the initials "LZ" computed from the name.
    QCOMPARE(program.Rows("select 村代码, 村名, 简码 from 住址 order by 村代码"),
             QStringList({"1|李庄|LZ", "2|王村|WC", "3|李庄|LZ"}));
    // The heading and three rows.
    QCOMPARE(window.高级表格1->RowCount(), 4);

    // Row 2 is "王村".
    ClickCell(window.高级表格1, 2, 1);
    OnModal("AddressEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<AddressEditWindow*>(d);
        QCOMPARE(dialog->windowTitle(), QString("患者常用住址修改"));
        QCOMPARE(dialog->按钮保存->text(), QString("保存修改"));
        QCOMPARE(dialog->编辑框1->text(), QString("王村"));
        // The dialog keeps the key, 2, in 编辑框3.
        QCOMPARE(dialog->编辑框3->text(), QString("2"));
        ReplaceText(dialog->编辑框1, OddName);
        // Typed initials are stored as typed when the name is not changed afterwards.
        ReplaceText(dialog->编辑框2, "ODD");
        ClickButton(dialog->按钮保存);
        QVERIFY(!dialog->isVisible());
    });
    ClickButton(window.按钮2);
    VERIFY_MODALS();
    QCOMPARE(App().AddressEditMode, EditMode::Modify);
    QCOMPARE(program.Rows("select 村代码, 村名, 简码 from 住址 order by 村代码"),
             QStringList({"1|李庄|LZ", "2|" + OddName + "|ODD", "3|李庄|LZ"}));
    // The list shows the name, the initials and the key.
    QCOMPARE(ListRows(window.高级表格1, {1, 2, 3}), QStringList({"李庄|LZ|1", OddName + "|ODD|2", "李庄|LZ|3"}));

    // Answered No, so all three rows remain.
    messages.Expect("您确定要删除" + OddName + "吗？", MbExclamationYesNo, "提示", AnswerNo);
    ClickButton(window.按钮3);
    QCOMPARE(program.Value("select count(*) from 住址"), QString("3"));
    // The same question again, answered Yes.
    messages.Expect("您确定要删除" + OddName + "吗？", MbExclamationYesNo, "提示", AnswerYes);
    ClickButton(window.按钮3);
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Rows("select 村代码 from 住址 order by 村代码"), QStringList({"1", "3"}));
    // Serials renumber to 1 and 2 while the keys stay 1 and 3.
    QCOMPARE(ListRows(window.高级表格1, {0, 1, 3}), QStringList({"1|李庄|1", "2|李庄|3"}));
}

// The modify dialog shows initials computed from the name rather than the stored ones, and a
// change of the name rebuilds them over typed ones.
void CataloguesTest::addressModifyShowsComputedInitials()
{
    TestProgram program;
    // The stored initials "XYZ" do not match the name.
    program.Exec("insert into 住址 (村名, 简码) values ('王村', 'XYZ')");
    AddressManagementWindow window;
    window.show();
    ClickCell(window.高级表格1, 1, 1);
    MessageScript messages;
    OnModal("AddressEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<AddressEditWindow*>(d);
        QCOMPARE(dialog->编辑框2->text(), QString("WC"));
        ReplaceText(dialog->编辑框2, "AB");
        TypeText(dialog->编辑框1, "东");   // a change of the name replaces typed initials
        // The initials of "王村东": the hand-typed "AB" is gone.
        QCOMPARE(dialog->编辑框2->text(), QString("WCD"));
        ClickButton(dialog->按钮保存);
    });
    ClickButton(window.按钮2);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    // The rebuilt initials are the ones stored.
    QCOMPARE(program.Rows("select 村名, 简码 from 住址"), QStringList({"王村东|WCD"}));
}

// Saves missing the name or the initials are refused; a one-byte name gives no initials.
void CataloguesTest::addressMissingFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    // Neither a name nor initials.
    QTest::newRow("no name") << "" << "";
    QTest::newRow("no initials") << "李庄" << "";
    // Typing "a" leaves the initials empty, so this row fails like the others.
    QTest::newRow("one-byte name") << "a" << "";
}

// Runs one row of addressMissingFields_data.
void CataloguesTest::addressMissingFields()
{
    QFETCH(QString, name);
    QFETCH(QString, initials);
    TestProgram program;
    AddressManagementWindow window;
    window.show();
    MessageScript messages;
    messages.Expect("请填写住址名称及拼音简码，否则不能保存！", MbOk, "温馨提示！");
    OnModal("AddressEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<AddressEditWindow*>(d);
        TypeText(dialog->编辑框1, name);
        // Cleared after the name, which may have filled it, so only the row's initials remain.
        dialog->编辑框2->clear();
        TypeText(dialog->编辑框2, initials);
        ClickButton(dialog->按钮保存);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->编辑框1->text(), name);
        // The cancel button closes the dialog without a save.
        ClickButton(dialog->按钮取消);
        QVERIFY(!dialog->isVisible());
    });
    ClickButton(window.按钮1);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    QCOMPARE(program.Value("select count(*) from 住址"), QString("0"));
}

// A refused update and a refused insert each show the error and leave the dialog open, while the
// table and list keep the one address.
void CataloguesTest::addressFailedUpdateKeepsTheDialog()
{
    TestProgram program;
    program.Exec("insert into 住址 (村名, 简码) values ('王村', 'WC')");
    AddressManagementWindow window;
    window.show();
    // Both kinds of write are refused before either dialog opens.
    program.FailUpdates("住址");
    program.FailInserts("住址");
    MessageScript messages;
    ClickCell(window.高级表格1, 1, 1);
    ExpectWriteFailure(messages);
    OnModal("AddressEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<AddressEditWindow*>(d);
        ReplaceText(dialog->编辑框1, "李庄");
        ClickButton(dialog->按钮保存);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->编辑框1->text(), QString("李庄"));
        dialog->reject();
    });
    ClickButton(window.按钮2);
    VERIFY_MODALS();
    ExpectWriteFailure(messages);
    OnModal("AddressEditWindow", [&](QDialog* d) {
        auto* dialog = static_cast<AddressEditWindow*>(d);
        TypeText(dialog->编辑框1, "张村");
        ClickButton(dialog->按钮保存);
        QVERIFY(dialog->isVisible());
        dialog->reject();
    });
    ClickButton(window.按钮1);
    VERIFY_MODALS();
    VERIFY_MESSAGES(messages);
    // The initials are still the stored "WC".
    QCOMPARE(program.Rows("select 村名, 简码 from 住址"), QStringList({"王村|WC"}));
    QCOMPARE(ListRows(window.高级表格1, {1, 2}), QStringList({"王村|WC"}));
}

// With no addresses, modify shows the hint and delete shows nothing.
void CataloguesTest::addressEmptyList()
{
    TestProgram program;
    AddressManagementWindow window;
    window.show();
    MessageScript messages;
    // One message only, for the modify: the delete on an empty list is silent.
    messages.Expect("请先点击选择您要修改的住址名称", MbOk, "温馨提示！");
    ClickButton(window.按钮2);
    ClickButton(window.按钮3);
    VERIFY_MESSAGES(messages);
    VERIFY_MODALS();
}

// Builds the program's main, which creates the application and runs every private slot of
// CataloguesTest; the .moc include after it supplies the meta-object code that the Q_OBJECT class
// declared in this file needs.
QTEST_MAIN(CataloguesTest)
#include "tst_catalogues.moc"
