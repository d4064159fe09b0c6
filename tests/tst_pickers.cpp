// The five item pickers: what they list for their caller, the keys that pick, and what a pick
// writes into the reception window that opened them.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/AppState.h"
#include "platform/Platform.h"
#include "reception/AddressPickerWindow.h"
#include "reception/BillArea.h"
#include "reception/ClinicalBlock.h"
#include "reception/DiagnosisPickerWindow.h"
#include "reception/FeeItemPickerWindow.h"
#include "reception/LabItemPickerWindow.h"
#include "reception/NewPatientReceptionWindow.h"
#include "reception/TreatmentPickerWindow.h"
#include "support/ReceptionDriver.h"
#include "support/TestSupport.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

namespace {

QString Quoted(QString text)
{
    return "'" + text.replace("'", "''") + "'";
}

void AddFeeItemRow(TestProgram& program, const QString& name, const QString& initials,
                   const QString& price, const QString& cost, const QString& remark = "备注")
{
    program.Exec(QString("insert into 诊疗项目 (项目名称, 备注, 项目简码, 计费单位, 收费标准, 成本价) "
                         "values (%1, %2, %3, '次', %4, %5)")
                     .arg(Quoted(name), Quoted(remark), Quoted(initials), Quoted(price), Quoted(cost)));
}

void AddLabItemRow(TestProgram& program, const QString& name, const QString& initials, const QString& lab,
                   const QString& price = "300", const QString& cost = "120")
{
    program.Exec(QString("insert into 外加工项目 (加工内容, 售价, 单位, 成本价, 拼音简码, 厂家) "
                         "values (%1, %2, '颗', %3, %4, %5)")
                     .arg(Quoted(name), price, cost, Quoted(initials), Quoted(lab)));
}

// Column 1 of a picker's data rows, top to bottom.
QStringList Names(const Grid* grid)
{
    QStringList names;
    for (int row = 1; row < grid->RowCount(); ++row)
        names << grid->CellText(row, 1);
    return names;
}

// A picker for the tagged caller, not yet shown.
std::unique_ptr<QDialog> MakePicker(const QString& picker, QWidget* caller)
{
    if (picker == "fee")
        return std::make_unique<FeeItemPickerWindow>(caller);
    if (picker == "lab")
        return std::make_unique<LabItemPickerWindow>(caller);
    if (picker == "diagnosis")
        return std::make_unique<DiagnosisPickerWindow>(caller);
    if (picker == "treatment")
        return std::make_unique<TreatmentPickerWindow>(caller);
    return std::make_unique<AddressPickerWindow>(caller);
}

// Opens a picker above its caller, as the caller's button does, and checks it afterwards.
template <class Picker>
struct OpenPicker {
    explicit OpenPicker(QWidget* caller) : picker(caller) { ShowActive(&picker); }
    Picker picker;
    Grid* grid() { return picker.高级表格1; }
};

}  // namespace

class PickersTest : public QObject {
    Q_OBJECT
private slots:
    void windows_data();
    void windows();
    void feeList_data();
    void feeList();
    void feePickByEnterFromReception();
    void feePickByDoubleClickAndHeadingRow();
    void labList_data();
    void labList();
    void labPickFromReceptionRecomputes();
    void labCloseWithoutPickStillRecomputes();
    void diagnosisAndTreatment();
    void address();
    void widthBoundary_data();
    void widthBoundary();
    void unknownOrStaleCallers();
    void pickGoesToTaggedCaller();
};

void PickersTest::windows_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QSize>("grid");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QList<int>>("widths");   // with no rows
    QTest::newRow("fee") << "fee" << "FeeItemPickerWindow" << "常用诊疗项目选择" << QSize(421, 264) << QSize(415, 229)
                         << QStringList{"序号", "收费项目名称", "备注", "单位", "单价", "成本价"}
                         << QList<int>{40, 172, 90, 40, 70, 0};
    QTest::newRow("lab") << "lab" << "LabItemPickerWindow" << "外加工项目选择" << QSize(421, 264) << QSize(415, 229)
                         << QStringList{"序号", "外加工项目名称", "单位", "价格", "加工厂家", "成本价"}
                         << QList<int>{35, 173, 35, 50, 120, 0};
    QTest::newRow("diagnosis") << "diagnosis" << "DiagnosisPickerWindow" << "双击可选择疾病名称" << QSize(406, 239) << QSize(400, 204)
                               << QStringList{"序号", "疾病诊断名称", "拼音简码"} << QList<int>{50, 250, 80};
    QTest::newRow("treatment") << "treatment" << "TreatmentPickerWindow" << "双击选择治疗措施" << QSize(406, 239) << QSize(400, 204)
                               << QStringList{"序号", "治疗措施名称", "添加时间"} << QList<int>{50, 226, 120};
    QTest::newRow("address") << "address" << "AddressPickerWindow" << "双击或移动上下光标回车选择" << QSize(406, 237)
                             << QSize(400, 204) << QStringList{"序号", "住址名称", "拼音简码"} << QList<int>{60, 256, 80};
}

void PickersTest::windows()
{
    QFETCH(QString, picker);
    QFETCH(QString, objectName);
    QFETCH(QString, caption);
    QFETCH(QSize, outer);
    QFETCH(QSize, grid);
    QFETCH(QStringList, headings);
    QFETCH(QList<int>, widths);
    TestProgram program;
    NewPatientReceptionWindow window;
    App().FeeItemPickerCaller = &window;
    App().LabItemPickerCaller = &window;
    const std::unique_ptr<QDialog> dialog = MakePicker(picker, &window);
    QCOMPARE(dialog->objectName(), objectName);
    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(dialog->size() + QSize(FrameWidth, FrameHeight), outer);
    auto* list = dialog->findChild<Grid*>("高级表格1");
    QVERIFY(list);
    QCOMPARE(list->geometry(), QRect(QPoint(0, 0), grid));
    QCOMPARE(list->RowCount(), 1);
    QCOMPARE(RowCells(list, 0), headings);
    for (int c = 0; c < headings.size(); ++c) {
        QCOMPARE(list->ColumnWidth(c), widths[c]);
        QCOMPARE(HorizontalAlignment(list, 0, c), int(Qt::AlignHCenter));
    }
    QVERIFY(dialog->findChildren<QPushButton*>().isEmpty());
}

void PickersTest::feeList_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("empty search lists all in table order")
        << "" << QStringList{"根管治疗", "拍片", "根尖片", "O'Neil套餐", "洁治"};
    QTest::newRow("lower-case initials") << "gg" << QStringList{"根管治疗"};
    QTest::newRow("part of a name") << "片" << QStringList{"拍片", "根尖片"};
    QTest::newRow("blank matches any run") << "根 片" << QStringList{"根尖片"};
    QTest::newRow("quote is literal") << "O'N" << QStringList{"O'Neil套餐"};
    QTest::newRow("nothing") << "xyz" << QStringList{};
}

void PickersTest::feeList()
{
    QFETCH(QString, search);
    QFETCH(QStringList, names);
    TestProgram program;
    AddFeeItemRow(program, "根管治疗", "GGZL", "150", "20.00");
    AddFeeItemRow(program, "拍片", "PP", "30.5", "5");
    AddFeeItemRow(program, "根尖片", "GJP", "abc", "x");
    AddFeeItemRow(program, "O'Neil套餐", "ONTC", "1", "1");
    AddFeeItemRow(program, "洁治", "JZ", "80", "10");
    NewPatientReceptionWindow window;
    window.票据区->编辑框收费项目->setText(search);
    App().FeeItemPickerCaller = &window;
    OpenPicker<FeeItemPickerWindow> open(&window);
    Grid* grid = open.grid();
    QCOMPARE(Names(grid), names);
    if (search.isEmpty()) {
        QCOMPARE(RowCells(grid, 1), (QStringList{"1", "根管治疗", "备注", "次", "150.00", "20"}));
        QCOMPARE(RowCells(grid, 2), (QStringList{"2", "拍片", "备注", "次", "30.50", "5"}));
        QCOMPARE(RowCells(grid, 3), (QStringList{"3", "根尖片", "备注", "次", "0.00", "x"}));
        const QList<int> alignments{Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignLeft};
        for (int c = 0; c < alignments.size(); ++c)
            QCOMPARE(HorizontalAlignment(grid, 2, c), alignments[c]);
    }
    QCOMPARE(grid->CursorRow(), names.isEmpty() ? -1 : 1);
}

void PickersTest::feePickByEnterFromReception()
{
    TestProgram program;
    AddFeeItemRow(program, "根管治疗", "GGZL", "150", "20.00", "前牙");
    AddFeeItemRow(program, "根尖片", "GJP", "abc", "7.5", "数字");
    NewPatientReceptionWindow window;
    ShowActive(&window);
    BillArea* bills = window.票据区;
    TypeText(bills->编辑框收费项目, "gjp");
    ReplaceText(bills->编辑框已付款, "9");
    bool listed = false;
    OnModal("FeeItemPickerWindow", [&](QDialog* dialog) {
        auto* picker = static_cast<FeeItemPickerWindow*>(dialog);
        listed = Names(picker->高级表格1) == QStringList{"根尖片"};
        PressEnter(picker->高级表格1);   // the cursor already rests on the first row
    });
    PressEnter(bills->编辑框收费项目);
    VERIFY_MODALS();
    QVERIFY(listed);
    QCOMPARE(bills->透明标签收费项目->text(), QString("根尖片"));
    QCOMPARE(bills->透明标签备注信息->text(), QString("数字"));
    QCOMPARE(bills->透明标签单位->text(), QString("次"));
    QCOMPARE(bills->透明标签单价->text(), QString("0.00"));
    QCOMPARE(bills->透明标签31->text(), QString("次"));
    QCOMPARE(bills->编辑框成本价->text(), QString("7.5"));
    QCOMPARE(bills->编辑框收费项目->text(), QString());
    QCOMPARE(window.focusWidget(), bills->编辑框数量);
    // A fee pick leaves the totals alone.
    QCOMPARE(bills->编辑框已付款->text(), QString("9"));

    // The picked item goes into the bill with its quantity.
    TypeText(bills->编辑框数量, "2");
    PressEnter(bills->编辑框数量);
    QCOMPARE(bills->高级表格2->CellText(2, 1), QString("根尖片"));
    QCOMPARE(bills->高级表格2->CellText(2, 7), QString("0.00"));
    QCOMPARE(bills->高级表格2->CellText(2, 8), QString("15.00"));
}

void PickersTest::feePickByDoubleClickAndHeadingRow()
{
    TestProgram program;
    AddFeeItemRow(program, "根管治疗", "GGZL", "150", "20.00");
    AddFeeItemRow(program, "拍片", "PP", "30", "5");
    NewPatientReceptionWindow window;
    App().FeeItemPickerCaller = &window;
    OpenPicker<FeeItemPickerWindow> open(&window);
    Grid* grid = open.grid();

    // The heading row and other keys pick nothing.
    grid->SetCursor(0, 1);
    PressEnter(grid);
    DoubleClickCell(grid, 0, 1);
    grid->SetCursor(2, 1);
    QTest::keyClick(grid, Qt::Key_Space);
    QTest::keyClick(grid, Qt::Key_F2);
    QVERIFY(open.picker.isVisible());
    QCOMPARE(window.票据区->透明标签收费项目->text(), QString());

    DoubleClickCell(grid, 2, 1);
    QVERIFY(!open.picker.isVisible());
    QCOMPARE(open.picker.result(), int(QDialog::Accepted));
    QCOMPARE(window.票据区->透明标签收费项目->text(), QString("拍片"));
    QCOMPARE(window.票据区->透明标签单价->text(), QString("30.00"));
}

void PickersTest::labList_data()
{
    QTest::addColumn<QString>("lab");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("all of the chosen lab, by name")
        << "华美义齿" << "" << QStringList{"全瓷冠", "烤瓷冠", "铸造桩"};
    QTest::newRow("same name of another lab excluded") << "华美义齿" << "烤瓷" << QStringList{"烤瓷冠"};
    QTest::newRow("lab with a quote") << "O'Lab" << "" << QStringList{"烤瓷冠"};
    QTest::newRow("lower-case initials") << "华美义齿" << "qcg" << QStringList{"全瓷冠"};
    QTest::newRow("blank matches any run") << "华美义齿" << "铸 桩" << QStringList{"铸造桩"};
    QTest::newRow("no lab chosen") << "" << "" << QStringList{};
}

void PickersTest::labList()
{
    QFETCH(QString, lab);
    QFETCH(QString, search);
    QFETCH(QStringList, names);
    TestProgram program;
    program.Exec("insert into 外加工厂家 (厂家全称) values ('华美义齿')");
    program.Exec("insert into 外加工厂家 (厂家全称) values ('O''Lab')");
    AddLabItemRow(program, "烤瓷冠", "KCG", "华美义齿", "300", "120");
    AddLabItemRow(program, "烤瓷冠", "KCG", "O'Lab", "280", "100");
    AddLabItemRow(program, "铸造桩", "ZZZ", "华美义齿");
    AddLabItemRow(program, "全瓷冠", "QCG", "华美义齿", "800", "350");
    AddLabItemRow(program, "烤瓷冠", "KCG", "O'Lab ", "1", "1");
    NewPatientReceptionWindow window;
    window.票据区->组合框2->setCurrentIndex(window.票据区->组合框2->findText(lab));
    window.票据区->编辑框加工项目->setText(search);
    App().LabItemPickerCaller = &window;
    OpenPicker<LabItemPickerWindow> open(&window);
    QCOMPARE(Names(open.grid()), names);
    if (lab == "O'Lab")
        QCOMPARE(RowCells(open.grid(), 1), (QStringList{"1", "烤瓷冠", "颗", "280.00", "O'Lab", "100"}));
    if (search.isEmpty() && !names.isEmpty()) {
        QCOMPARE(HorizontalAlignment(open.grid(), 1, 0), int(Qt::AlignHCenter));
        QCOMPARE(HorizontalAlignment(open.grid(), 1, 2), int(Qt::AlignHCenter));
        QCOMPARE(HorizontalAlignment(open.grid(), 1, 3), int(Qt::AlignHCenter));
    }
}

void PickersTest::labPickFromReceptionRecomputes()
{
    TestProgram program;
    program.Exec("insert into 外加工厂家 (厂家全称) values ('华美义齿')");
    AddLabItemRow(program, "烤瓷冠", "KCG", "华美义齿", "300", "120.5");
    AddLabItemRow(program, "全瓷冠", "QCG", "华美义齿", "800", "350");
    NewPatientReceptionWindow window;
    ShowActive(&window);
    BillArea* bills = window.票据区;
    AddFeeItem(bills, "检查", "10.00", "1", "1");
    ReplaceText(bills->编辑框已付款, "3");
    bills->FocusEntry(bills->编辑框外加工牙位);
    TypeText(bills->编辑框外加工牙位, "11");
    TypeText(bills->编辑框加工项目, "c");
    OnModal("LabItemPickerWindow", [](QDialog* dialog) {
        DoubleClickCell(static_cast<LabItemPickerWindow*>(dialog)->高级表格1, 2, 1);
    });
    PressEnter(bills->组合框2);
    VERIFY_MODALS();
    QCOMPARE(bills->透明标签加工项目->text(), QString("烤瓷冠"));
    QCOMPARE(bills->透明标签生产厂家->text(), QString("华美义齿"));
    QCOMPARE(bills->透明标签收费单位->text(), QString("颗"));
    QCOMPARE(bills->透明标签单位颗->text(), QString("颗"));
    QCOMPARE(bills->透明标签售价->text(), QString("300.00"));
    QCOMPARE(bills->编辑框外加工成本价->text(), QString("120.5"));
    QCOMPARE(bills->编辑框加工项目->text(), QString("c"));
    QCOMPARE(bills->组合框2->currentText(), QString("华美义齿"));
    QCOMPARE(window.focusWidget(), bills->编辑框外加工数量);
    QCOMPARE(bills->编辑框已付款->text(), QString("10.00"));
    QCOMPARE(bills->编辑框欠费金额->text(), QString("0.00"));

    TypeText(bills->编辑框外加工数量, "2");
    PressEnter(bills->编辑框外加工数量);
    QCOMPARE(bills->高级表格3->CellText(2, 9), QString("241.00"));
    QCOMPARE(bills->透明标签57->text(), QString("610.00"));
}

void PickersTest::labCloseWithoutPickStillRecomputes()
{
    TestProgram program;
    NewPatientReceptionWindow window;
    BillArea* bills = window.票据区;
    AddFeeItem(bills, "检查", "10.00", "1", "1");
    ReplaceText(bills->编辑框已付款, "3");
    OnModal("LabItemPickerWindow", [](QDialog* dialog) { dialog->reject(); });
    bills->高级选择夹1->setCurrentIndex(1);
    ClickButton(bills->按钮查找);
    VERIFY_MODALS();
    QCOMPARE(bills->透明标签加工项目->text(), QString());
    QCOMPARE(bills->编辑框已付款->text(), QString("10.00"));

    // Closing the fee picker without a pick changes nothing.
    ReplaceText(bills->编辑框已付款, "3");
    TypeText(bills->编辑框收费项目, "jc");
    OnModal("FeeItemPickerWindow", [](QDialog* dialog) { dialog->reject(); });
    bills->高级选择夹1->setCurrentIndex(0);
    ClickButton(bills->按钮查询);
    VERIFY_MODALS();
    QCOMPARE(bills->编辑框已付款->text(), QString("3"));
    QCOMPARE(bills->编辑框收费项目->text(), QString("jc"));
}

void PickersTest::diagnosisAndTreatment()
{
    TestProgram program;
    for (const char* name : {"牙周炎", "慢性牙髓炎", "急性牙髓炎"})
        program.Exec(QString("insert into 病种 (名称, 简码) values ('%1', 'X')").arg(name));
    program.Exec("insert into 治疗措施 (治疗措施, 添加时间) values ('拔除', '2020-01-02 03:04:05')");
    program.Exec("insert into 治疗措施 (治疗措施, 添加时间) values ('充填', '2021-01-02 03:04:05')");
    NewPatientReceptionWindow window;
    ShowActive(&window);
    ClinicalBlock* clinical = window.临床区;
    TypeText(clinical->编辑框初步诊断, "typed");
    TypeText(clinical->编辑框治疗措施, "typed");

    QStringList diagnoses;
    OnModal("DiagnosisPickerWindow", [&](QDialog* dialog) {
        Grid* grid = static_cast<DiagnosisPickerWindow*>(dialog)->高级表格1;
        diagnoses = Names(grid);
        grid->SetCursor(1, 1);
        PressEnter(grid);   // Enter does not pick here
        if (dialog->isVisible())
            DoubleClickCell(grid, 3, 1);
    });
    ClickButton(window.findChild<QPushButton*>("按钮5"));
    VERIFY_MODALS();
    QCOMPARE(App().DiagnosisPickerCaller.data(), static_cast<QWidget*>(&window));
    QCOMPARE(diagnoses, (QStringList{"急性牙髓炎", "慢性牙髓炎", "牙周炎"}));
    QCOMPARE(clinical->编辑框初步诊断->text(), QString("牙周炎"));

    QStringList treatment;
    OnModal("TreatmentPickerWindow", [&](QDialog* dialog) {
        Grid* grid = static_cast<TreatmentPickerWindow*>(dialog)->高级表格1;
        treatment = RowCells(grid, 1) + RowCells(grid, 2);
        grid->SetCursor(1, 1);
        PressEnter(grid);
        if (dialog->isVisible())
            DoubleClickCell(grid, 1, 1);
    });
    ClickButton(window.findChild<QPushButton*>("按钮4"));
    VERIFY_MODALS();
    QCOMPARE(treatment, (QStringList{"1", "充填", "2021-01-02 03:04:05", "2", "拔除", "2020-01-02 03:04:05"}));
    QCOMPARE(clinical->编辑框治疗措施->text(), QString("充填"));
}

void PickersTest::address()
{
    TestProgram program;
    for (const char* name : {"西街", "东村", "北岗"})
        program.Exec(QString("insert into 住址 (村名, 简码) values ('%1', 'X')").arg(name));
    NewPatientReceptionWindow window;
    ShowActive(&window);
    TypeText(window.编辑框住址, "typed");
    QStringList listed;
    OnModal("AddressPickerWindow", [&](QDialog* dialog) {
        Grid* grid = static_cast<AddressPickerWindow*>(dialog)->高级表格1;
        listed = Names(grid);
        PressEnter(grid);   // the first row
    });
    ClickButton(window.按钮选择地址);
    VERIFY_MODALS();
    QCOMPARE(App().AddressPickerCaller.Code, 1);
    QCOMPARE(listed, (QStringList{"东村", "北岗", "西街"}));
    QCOMPARE(window.编辑框住址->text(), QString("东村"));
}

void PickersTest::widthBoundary_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("width");
    QTest::newRow("fee 7") << "fee" << 7 << 172;
    QTest::newRow("fee 8") << "fee" << 8 << 155;
    QTest::newRow("lab 7") << "lab" << 7 << 173;
    QTest::newRow("lab 8") << "lab" << 8 << 157;
    QTest::newRow("treatment 7") << "treatment" << 7 << 226;
    QTest::newRow("treatment 8") << "treatment" << 8 << 210;
    QTest::newRow("address 7") << "address" << 7 << 256;
    QTest::newRow("address 8") << "address" << 8 << 240;
    QTest::newRow("diagnosis 7") << "diagnosis" << 7 << 250;
    QTest::newRow("diagnosis 30") << "diagnosis" << 30 << 250;
}

void PickersTest::widthBoundary()
{
    QFETCH(QString, picker);
    QFETCH(int, rows);
    QFETCH(int, width);
    TestProgram program;
    program.Exec("insert into 外加工厂家 (厂家全称) values ('华美义齿')");
    for (int i = 0; i < rows; ++i) {
        const QString n = QString::number(i);
        AddFeeItemRow(program, "项目" + n, "XM", "1", "1");
        AddLabItemRow(program, "冠" + n, "G", "华美义齿");
        program.Exec("insert into 治疗措施 (治疗措施) values ('措施" + n + "')");
        program.Exec("insert into 住址 (村名, 简码) values ('村" + n + "', 'C')");
        program.Exec("insert into 病种 (名称, 简码) values ('病" + n + "', 'B')");
    }
    NewPatientReceptionWindow window;
    App().FeeItemPickerCaller = &window;
    App().LabItemPickerCaller = &window;
    const std::unique_ptr<QDialog> dialog = MakePicker(picker, &window);
    auto* grid = dialog->findChild<Grid*>("高级表格1");
    QCOMPARE(grid->RowCount(), rows + 1);
    QCOMPARE(grid->ColumnWidth(1), width);
    QCOMPARE(grid->CellText(rows, 0), QString::number(rows));
}

void PickersTest::unknownOrStaleCallers()
{
    TestProgram program;
    AddFeeItemRow(program, "拍片", "PP", "30", "5");
    program.Exec("insert into 外加工厂家 (厂家全称) values ('华美义齿')");
    AddLabItemRow(program, "烤瓷冠", "KCG", "华美义齿");
    program.Exec("insert into 病种 (名称, 简码) values ('龋齿', 'QC')");
    program.Exec("insert into 治疗措施 (治疗措施) values ('充填')");
    program.Exec("insert into 住址 (村名, 简码) values ('东村', 'DC')");

    QDialog stranger;
    {
        auto gone = std::make_unique<NewPatientReceptionWindow>();
        App().FeeItemPickerCaller = gone.get();
        App().LabItemPickerCaller = gone.get();
        App().DiagnosisPickerCaller = gone.get();
        App().TreatmentPickerCaller = &stranger;
        App().AddressPickerCaller = {1, gone.get()};
    }
    // The fee and lab pickers list nothing for a caller that is gone.
    FeeItemPickerWindow fee(&stranger);
    QCOMPARE(fee.高级表格1->RowCount(), 1);
    App().FeeItemPickerCaller = &stranger;
    FeeItemPickerWindow feeForStranger(&stranger);
    QCOMPARE(feeForStranger.高级表格1->RowCount(), 1);
    LabItemPickerWindow lab(&stranger);
    QCOMPARE(lab.高级表格1->RowCount(), 1);

    // The other three list their rows, but a pick writes nothing and they stay open.
    OpenPicker<DiagnosisPickerWindow> diagnosis(&stranger);
    QCOMPARE(diagnosis.grid()->RowCount(), 2);
    DoubleClickCell(diagnosis.grid(), 1, 1);
    QVERIFY(diagnosis.picker.isVisible());
    OpenPicker<TreatmentPickerWindow> treatment(&stranger);
    DoubleClickCell(treatment.grid(), 1, 1);
    QVERIFY(treatment.picker.isVisible());
    OpenPicker<AddressPickerWindow> address(&stranger);
    PressEnter(address.grid());
    QVERIFY(address.picker.isVisible());

    // An address code this window does not answer to writes nothing either.
    NewPatientReceptionWindow window;
    App().AddressPickerCaller = {2, &window};
    OpenPicker<AddressPickerWindow> other(&window);
    PressEnter(other.grid());
    QVERIFY(other.picker.isVisible());
    QCOMPARE(window.编辑框住址->text(), QString());
}

void PickersTest::pickGoesToTaggedCaller()
{
    TestProgram program;
    AddFeeItemRow(program, "拍片", "PP", "30", "5");
    AddFeeItemRow(program, "洁治", "JZ", "80", "10");
    NewPatientReceptionWindow tagged;
    NewPatientReceptionWindow other;
    tagged.票据区->编辑框收费项目->setText("jz");
    // The tag names the caller, whatever window the picker stands above.
    App().FeeItemPickerCaller = &tagged;
    OpenPicker<FeeItemPickerWindow> open(&other);
    QCOMPARE(Names(open.grid()), QStringList{"洁治"});
    DoubleClickCell(open.grid(), 1, 1);
    QVERIFY(!open.picker.isVisible());
    QCOMPARE(tagged.票据区->透明标签收费项目->text(), QString("洁治"));
    QCOMPARE(tagged.票据区->编辑框成本价->text(), QString("10"));
    QCOMPARE(tagged.票据区->编辑框收费项目->text(), QString());
    QCOMPARE(other.票据区->透明标签收费项目->text(), QString());
}

QTEST_MAIN(PickersTest)
#include "tst_pickers.moc"
