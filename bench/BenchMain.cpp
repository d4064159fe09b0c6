// Times the clinic's windows on a made-up clinic of N years, beside the raw engine running the
// same statements on the same file, and prints milliseconds, ratios and the peak memory. A
// list shows its first rows and reads the rest on a thread of its own while the event loop
// runs; per list it prints the time to its first rows on screen, to its last row listed, how
// long its read held the file (its one pass through its statement), the raw engine on the same
// statement, and the longest time another desk's save waited while the list was searched and
// read again.
// With --check (the quick run of the test command) it also checks what the windows showed
// and wrote, and fails when something is wrong; times are never checked.
#include "app/AppState.h"
#include "records/BackOfficePasswordWindow.h"
#include "bench/ClinicGenerator.h"
#include "db/engine/BusyWaitLimit.h"
#include "db/engine/Connection.h"
#include "db/engine/JetDialect.h"
#include "db/models/RecordListModel.h"
#include "platform/Look.h"
#include "platform/Platform.h"
#include "reception/AppointmentListWindow.h"
#include "reception/DiagnosisPickerWindow.h"
#include "reception/ClinicalBlock.h"
#include "reception/NewPatientReceptionWindow.h"
#include "records/BusinessSummaryWindow.h"
#include "records/LabOrderManagementWindow.h"
#include "records/LabStatementWindow.h"
#include "records/OutpatientRecordQueryWindow.h"
#include "records/RepaymentWindow.h"
#include "support/TestSupport.h"
#include "text/TextRoutines.h"
#include "widgets/Grid.h"
#include "widgets/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

#include <sqlite3.h>
#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

QTextStream out(stdout);
QStringList failures;

void Check(bool ok, const QString& what)
{
    if (!ok)
        failures << what;
}

double Milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Shows a window and lets it paint, as a user would see it.
void ShowAndPaint(QWidget* window)
{
    window->show();
    QApplication::processEvents();
}

// Runs statements on the raw engine, reading every column of every row as text.
class RawEngine {
public:
    bool Open(const QString& path, const QString& password) { return db_.Open(path, password); }
    double Time(const QStringList& statements)
    {
        return Milliseconds([&] {
            for (const QString& sql : statements) {
                sqlite3_stmt* statement = nullptr;
                if (sqlite3_prepare_v2(db_.Handle(), sql.toUtf8().constData(), -1, &statement, nullptr)
                    != SQLITE_OK) {
                    failures << "raw statement failed: " + sql + ": " + db_.LastError();
                    continue;
                }
                while (sqlite3_step(statement) == SQLITE_ROW)
                    for (int c = 0; c < sqlite3_column_count(statement); ++c)
                        sqlite3_column_text(statement, c);
                sqlite3_finalize(statement);
            }
        });
    }
    QString Value(const QString& sql)
    {
        sqlite3_stmt* statement = nullptr;
        QString value;
        if (sqlite3_prepare_v2(db_.Handle(), sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return value;
    }

private:
    Connection db_;
};

struct Row {
    QString operation;
    double program = 0;
    double raw = -1;    // no raw counterpart
};

QList<Row> table;

void Record(const QString& operation, double program, double raw = -1)
{
    table << Row{operation, program, raw};
}

// A list: until its first rows were on screen, until its last row was listed, how long its
// read held the file, the raw engine on its statement, and another desk's longest save while
// it was searched and read again.
struct ListRow {
    QString list;
    double first = 0;
    double whole = 0;
    double read = 0;
    double raw = 0;
    double deskWait = -1;
};

QList<ListRow> lists;

// Lets the lists take the rest of their rows as the event loop does while the user looks: it
// sleeps until an event comes (a list's rows are one), and takes no core from the lists' reads.
void ReadRestOfLists()
{
    while (ListsStillReading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Times an action that shows a list: until its first rows are on screen (the action itself,
// which shows and paints) and until the last row was listed; and the raw engine on the list's
// statement (the search as its store writes it, in the engine's dialect), reading every column.
void RecordList(RawEngine& raw, const QString& list, const QString& statement, const std::function<void()>& action)
{
    const double rawMs = raw.Time({TranslateJetSql(statement).sql});
    QElapsedTimer timer;
    timer.start();
    action();
    const double first = timer.nsecsElapsed() / 1e6;
    ReadRestOfLists();
    lists << ListRow{list, first, timer.nsecsElapsed() / 1e6, LastListReadMilliseconds(), rawMs};
}

// Another desk saving over and over (a small change, one transaction each) on a thread of its
// own, keeping the longest time one of its saves took.
class DeskSaving {
public:
    DeskSaving(const QString& path, const QString& password)
    {
        thread_ = std::thread([this, path, password] {
            Connection desk;
            if (!desk.Open(path, password)) {
                failed_ = true;
                return;
            }
            while (!stop_) {
                QElapsedTimer timer;
                timer.start();
                const bool saved = desk.Begin() && desk.Execute("update 机构名称 set 电话 = 电话 where id = 1")
                                   && desk.Commit();
                if (!saved) {
                    desk.Rollback();
                    failed_ = true;
                }
                const double ms = timer.nsecsElapsed() / 1e6;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    longest_ = std::max(longest_, ms);
                    ++saves_;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~DeskSaving()
    {
        stop_ = true;
        thread_.join();
    }
    // Starts counting anew once the desk has saved at least once.
    void Restart()
    {
        while (!failed_ && Saves() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::lock_guard<std::mutex> lock(mutex_);
        longest_ = 0;
        saves_ = 0;
    }
    // The longest save since Restart, after one more save has ended.
    double Longest()
    {
        const int saves = Saves();
        while (!failed_ && Saves() < saves + 2) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::lock_guard<std::mutex> lock(mutex_);
        return longest_;
    }
    bool Failed() const { return failed_; }

private:
    int Saves()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return saves_;
    }

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    std::mutex mutex_;
    double longest_ = 0;
    int saves_ = 0;
};

struct Wait {
    QString operation;
    double longest = 0;
};
QList<Wait> waits;

// Runs an action that shows a list while another desk saves, and keeps the longest save.
void RecordDeskWait(DeskSaving& desk, const QString& operation, const std::function<void()>& action)
{
    desk.Restart();
    action();
    ReadRestOfLists();
    const double longest = desk.Longest();
    for (ListRow& row : lists)
        if (row.list == operation)
            row.deskWait = longest;
    waits << Wait{operation, longest};
}

QString Day(const QDate& day)
{
    return "'" + day.toString("yyyy-MM-dd") + "'";
}

// The process's peak resident memory: the peak working set on Windows.
long PeakMegabytes()
{
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return long(counters.PeakWorkingSetSize / (1024 * 1024));
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    int years = 10;
    bool check = false;
    const QStringList arguments = application.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--years" && i + 1 < arguments.size())
            years = qMax(1, arguments[++i].toInt());
        else if (arguments[i] == "--check")
            check = true;
        else {
            out << "usage: qelvoro_bench [--years N] [--check]\n";
            return 2;
        }
    }
    LoadResources();
    // As the program's start-up does.
    QApplication::setFont(InterfaceFont());
    PreparePinyinInitials();
    TestProgram program;
    // The program's own wait for another desk's lock, not the tests' short one.
    SetBusyWaitLimit(ProgramBusyWaitMs);
    const QDate lastDay = ClinicLastDay();
    FakeClock clock(QDateTime(lastDay, QTime(17, 30)));
    ClinicSize size;
    QString error;
    QElapsedTimer generation;
    generation.start();
    if (!GenerateClinic(program.Db(), years, &size, &error)) {
        out << "cannot generate the clinic: " << error << "\n";
        return 1;
    }
    out << "clinic of " << years << " years: " << size.patients << " patients, " << size.visits
        << " visits, " << size.feeLines << " fee lines, " << size.labLines << " lab lines (made in "
        << generation.elapsed() << " ms; peak memory so far " << PeakMegabytes() << " MB)\n";
    out.flush();
    program.LogInAs("admin", "管理员");
    App().InstitutionName = "康乐口腔";

    // Every message is answered Yes (or OK) and kept, so the steps below can check them.
    QStringList messages;
    Hooks().message = [&](const QString& text, int, const QString&) {
        messages << text;
        return AnswerYes;
    };

    RawEngine raw;
    if (!raw.Open(program.DatabasePath(), App().DatabasePassword)) {
        out << "cannot open the raw engine\n";
        return 1;
    }
    const QString newest = raw.Value("select max(门诊号) from 病历记录");
    const QString allVisits = "select * from 病历记录 order by 门诊号 desc";
    auto visitStatements = [](const QString& number) {
        return QStringList{"select * from 病历记录 where 门诊号 = " + number,
                           "select * from 一般诊疗项目门诊登记 where 门诊号 = '" + number + "'",
                           "select * from 外加工项目登记 where 门诊号 = '" + number + "'"};
    };
    const QString labVisits = "select * from 病历记录 where (外加工 = '有' or 外加工 = '1') order by 门诊号 desc";
    const QString dueVisits = "select * from 病历记录 where 预约时间 is not null and 复诊状态 = '未复诊'";

    // 门诊记录查询. The searches are written as the visit store writes them (in the clinic's
    // dialect, with the values its "?" take), so that the raw engine runs the same statements.
    std::unique_ptr<OutpatientRecordQueryWindow> query;
    RecordList(raw, "门诊记录查询 opening", allVisits, [&] {
        query = std::make_unique<OutpatientRecordQueryWindow>();
        ShowAndPaint(query.get());
    });
    Check(query->高级表格1->RowCount() == size.visits + 1, "the record query lists every visit");
    Check(query->编辑框门诊号->text() == newest, "the record query shows the newest visit");

    query->编辑框姓名->setText("王");
    query->日期框1->setDate(lastDay.addYears(-years));
    query->日期框2->setDate(lastDay);
    const QString nameSearch =
        "select * from 病历记录 where 姓名&拼音简码 like '%王%' and 性别 like '%男%' and 接诊医生 like '%%'"
        " and 就诊时间 between " + Day(lastDay.addYears(-years)) + " and " + Day(lastDay) + " order by 门诊号 desc";
    RecordList(raw, "name search", nameSearch, [&] {
        ClickButton(query->按钮1);
        QApplication::processEvents();
    });
    const QString nameCount = raw.Value("select count(*) from (" + TranslateJetSql(nameSearch).sql + ")");
    Check(query->高级表格1->RowCount() == nameCount.toInt() + 1, "the name search lists the matching visits");

    query->编辑框姓名->clear();
    query->日期框1->setDate(lastDay.addMonths(-1));
    const QString dateSearch =
        "select * from 病历记录 where 姓名&拼音简码 like '%%' and 性别 like '%男%' and 接诊医生 like '%%'"
        " and 就诊时间 between " + Day(lastDay.addMonths(-1)) + " and " + Day(lastDay) + " order by 门诊号 desc";
    RecordList(raw, "one-month date search", dateSearch, [&] {
        ClickButton(query->按钮1);
        QApplication::processEvents();
    });
    const QString dateCount = raw.Value("select count(*) from (" + TranslateJetSql(dateSearch).sql + ")");
    Check(query->高级表格1->RowCount() == dateCount.toInt() + 1, "the date search lists the month's visits");

    const QString fifth = query->高级表格1->CellText(5, 6);
    Record("selecting a visit", Milliseconds([&] {
               ClickCell(query->高级表格1, 5, 2);
               QApplication::processEvents();
           }),
           raw.Time(visitStatements(fifth)));
    Check(!fifth.isEmpty() && query->编辑框门诊号->text() == fifth, "a click on a visit shows that visit");

    // A repayment of a visit that owes.
    query->选择框1->setChecked(true);
    query->日期框1->setDate(lastDay.addYears(-years));
    ClickButton(query->按钮1);
    const QString owing = query->编辑框门诊号->text();
    double repayment = 0;
    OnModal("RecordQueryRepaymentWindow", [&](QDialog* dialog) {
        auto* window = qobject_cast<RepaymentWindow*>(dialog);
        repayment = Milliseconds([&] { ClickButton(window->按钮1); });
    });
    ClickButton(query->选择框还款);
    Record("a repayment", repayment,
           raw.Time({"select * from 病历记录 where 门诊号 = " + owing,
                     "update 病历记录 set 欠费 = 0 where 门诊号 = " + owing + " and 0"}));
    Check(raw.Value("select 欠费 from 病历记录 where 门诊号 = " + owing) == "0", "the repayment clears the arrears");
    Record("门诊记录查询 closing", Milliseconds([&] { query.reset(); }));

    // 营业状况汇总查询
    std::unique_ptr<BusinessSummaryWindow> summary;
    RecordList(raw, "营业状况汇总查询 opening", allVisits, [&] {
        summary = std::make_unique<BusinessSummaryWindow>();
        ShowAndPaint(summary.get());
    });
    Check(summary->透明标签5->text().startsWith("共找到" + QString::number(size.visits) + "条记录，"),
          "the summary counts every visit");
    const QString received = raw.Value("select sum(实收) from 病历记录 where 实收 > 0");
    Check(summary->透明标签5->text().contains("实际收取" + received.section('.', 0, 0)),
          "the summary adds what was received");
    Record("营业状况汇总查询 closing", Milliseconds([&] { summary.reset(); }));

    // 外加工订单管理
    std::unique_ptr<LabOrderManagementWindow> orders;
    RecordList(raw, "外加工订单管理 opening", labVisits, [&] {
        orders = std::make_unique<LabOrderManagementWindow>();
        ShowAndPaint(orders.get());
    });
    const QString labCount = raw.Value("select count(*) from (" + labVisits + ")");
    Check(orders->高级表格1->RowCount() == labCount.toInt() + 1, "the lab orders list every visit with lab work");
    const QString order = orders->编辑框门诊号->text();
    orders->ReopenLabOrder();
    orders->组合框修改厂家->setCurrentIndex(0);
    orders->组合框修改状态->setCurrentIndex(1);
    messages.clear();
    Record("a lab-order state change", Milliseconds([&] { ClickButton(orders->按钮保存修改); }),
           raw.Time({"select * from 外加工项目登记 where 门诊号 = '" + order + "'"}));
    Check(messages == QStringList{"外加工订单状态已成功保存！"}, "the state change is saved");
    Check(raw.Value("select 外加工状态 from 病历记录 where 门诊号 = " + order) == "已送件",
          "the visit holds the new lab state");
    Record("外加工订单管理 closing", Milliseconds([&] { orders.reset(); }));

    // 外加工对账单
    std::unique_ptr<LabStatementWindow> statement;
    RecordList(raw, "外加工对账单 opening", "select * from 外加工项目登记 order by 修改时间 desc", [&] {
        statement = std::make_unique<LabStatementWindow>();
        ShowAndPaint(statement.get());
    });
    Check(statement->高级表格1->RowCount() == size.labLines + 1, "the lab statement lists every lab line");
    Record("外加工对账单 closing", Milliseconds([&] { statement.reset(); }));

    // 预约患者接诊
    std::unique_ptr<AppointmentListWindow> appointments;
    RecordList(raw, "预约患者接诊 opening", dueVisits + " order by 预约时间 desc", [&] {
        appointments = std::make_unique<AppointmentListWindow>();
        ShowAndPaint(appointments.get());
    });
    const QString dueCount = raw.Value("select count(*) from (" + dueVisits + ")");
    Check(appointments->高级表格1->RowCount() == dueCount.toInt() + 1, "the appointment list shows every due visit");
    Record("预约患者接诊 closing", Milliseconds([&] { appointments.reset(); }));

    // A small window, and the back-office password window.
    Record("a picker (诊断名称)", Milliseconds([&] {
               DiagnosisPickerWindow picker(nullptr);
               ShowAndPaint(&picker);
           }),
           raw.Time({"select * from 病种"}));
    Record("后台管理 password window", Milliseconds([&] {
               BackOfficePasswordWindow window;
               ShowAndPaint(&window);
           }),
           raw.Time({"select * from admin where 用户名 = 'admin'"}));

    // The first visit saved in this run, by a patient already registered.
    program.Exec("insert into 患者资料 (姓名, 性别, 年龄, 住址, 电话, 简码) values ('欧阳明远', '男', '40', '城关镇', "
                 "'13900000000', 'OYMY')");
    {
        NewPatientReceptionWindow reception;
        ShowAndPaint(&reception);
        TypeText(reception.编辑框姓名, "欧阳明远");
        reception.临床区->编辑框初步诊断->setText("龋齿");
        reception.临床区->编辑框治疗措施->setText("充填治疗");
        messages.clear();
        Record("the first visit saved", Milliseconds([&] { ClickButton(reception.超级按钮保存病历); }));
        Check(messages.contains("病历已经成功完整保存。"), "the visit is saved");
        Check(raw.Value("select count(*) from 病历记录 where 姓名 = '欧阳明远'") == "1", "the saved visit is stored");

        // The next visits in the same window: what one save costs, its commit and the syncs
        // that make it outlast a power cut included.
        constexpr int saves = 20;
        double saving = 0;
        for (int i = 0; i < saves; ++i) {
            TypeText(reception.编辑框姓名, "欧阳明远");
            reception.临床区->编辑框初步诊断->setText("龋齿");
            reception.临床区->编辑框治疗措施->setText("充填治疗");
            saving += Milliseconds([&] { ClickButton(reception.超级按钮保存病历); });
        }
        Record("a visit save (mean of " + QString::number(saves) + ")", saving / saves);
        Check(raw.Value("select count(*) from 病历记录 where 姓名 = '欧阳明远'") == QString::number(saves + 1),
              "every further visit is stored");
    }
    Check(ModalProblems().isEmpty(), ModalProblems());

    // Another desk saves over and over while each list is searched and read again.
    {
        DeskSaving desk(program.DatabasePath(), App().DatabasePassword);
        RecordDeskWait(desk, "no list (the save alone)", [] {});
        std::unique_ptr<OutpatientRecordQueryWindow> queryAgain;
        RecordDeskWait(desk, "门诊记录查询 opening", [&] {
            queryAgain = std::make_unique<OutpatientRecordQueryWindow>();
            ShowAndPaint(queryAgain.get());
        });
        queryAgain->编辑框姓名->setText("王");
        queryAgain->日期框1->setDate(lastDay.addYears(-years));
        queryAgain->日期框2->setDate(lastDay);
        RecordDeskWait(desk, "name search", [&] { ClickButton(queryAgain->按钮1); });
        queryAgain->编辑框姓名->clear();
        queryAgain->日期框1->setDate(lastDay.addMonths(-1));
        RecordDeskWait(desk, "one-month date search", [&] { ClickButton(queryAgain->按钮1); });
        queryAgain.reset();
        RecordDeskWait(desk, "营业状况汇总查询 opening", [&] {
            BusinessSummaryWindow window;
            ShowAndPaint(&window);
            ReadRestOfLists();
            Check(window.透明标签5->text().startsWith("共找到"), "the summary counts its visits while a desk saves");
        });
        RecordDeskWait(desk, "外加工订单管理 opening", [&] {
            LabOrderManagementWindow window;
            ShowAndPaint(&window);
            ReadRestOfLists();
        });
        RecordDeskWait(desk, "外加工对账单 opening", [&] {
            LabStatementWindow window;
            ShowAndPaint(&window);
            ReadRestOfLists();
        });
        RecordDeskWait(desk, "预约患者接诊 opening", [&] {
            AppointmentListWindow window;
            ShowAndPaint(&window);
            ReadRestOfLists();
        });
        Check(!desk.Failed(), "every save of the other desk was committed");
    }

    const auto ms = [](double value) { return value < 0 ? QString("–") : QString::number(value, 'f', 1); };
    const auto ratio = [](double value, double base) {
        return base <= 0 ? QString("–") : QString::number(value / base, 'f', 2);
    };
    out << "\n| list | first rows on screen ms | whole list ms | its read held the file ms | raw engine, same "
           "statement ms | read / raw | first rows / raw | another desk's longest save during the read ms |\n"
           "|---|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const ListRow& row : lists)
        out << "| " << row.list << " | " << ms(row.first) << " | " << ms(row.whole) << " | " << ms(row.read) << " | "
            << ms(row.raw) << " | " << ratio(row.read, row.raw) << " | " << ratio(row.first, row.raw) << " | "
            << ms(row.deskWait) << " |\n";
    for (const Wait& wait : waits)
        if (wait.operation == "no list (the save alone)")
            out << "\nanother desk's longest save with no list read meanwhile: " << ms(wait.longest) << " ms\n";

    out << "\n| operation | program ms | raw engine ms | ratio |\n|---|---:|---:|---:|\n";
    for (const Row& row : table)
        out << "| " << row.operation << " | " << ms(row.program) << " | " << ms(row.raw) << " | "
            << ratio(row.program, row.raw) << " |\n";
    out << "\npeak memory (RSS): " << PeakMegabytes() << " MB\n";
    if (check) {
        for (const QString& failure : failures)
            out << "FAILED: " << failure << "\n";
        out << (failures.isEmpty() ? "all checks passed\n" : "checks failed\n");
    }
    out.flush();
    return check && !failures.isEmpty() ? 1 : 0;
}
