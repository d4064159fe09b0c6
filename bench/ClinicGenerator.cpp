/*
 * Fills an open clinic database with a made-up, repeatable clinic: lookup tables first, then
 * patients, then numbered visits with their fee and lab lines, all inside one transaction. Insert
 * wraps one prepared statement per table and binds QVariant values by their type, and Money
 * decides whether an amount is stored as an integer or a decimal. One mt19937 seeded from the year
 * count drives every choice through pick and chance, so the same number of years gives the same
 * rows. Patients stay in memory so each visit can copy a drawn patient's details, and ClinicSize
 * counts what was written.
 */
#include "bench/ClinicGenerator.h"

#include "db/engine/Connection.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

#include <random>
#include <sqlite3.h>

namespace {

// Both counts are multiplied by the years asked for: 10 years give 101800 visits and 20440
// patients.
constexpr int VisitsPerYear = 10180;
constexpr int PatientsPerYear = 2044;

// A name character with its initial letter, used to build the initials column alongside the name.
struct Syllable {
    const char* text;
    char initial;
};

const Syllable Surnames[] = {
    {"王", 'W'}, {"李", 'L'}, {"张", 'Z'}, {"刘", 'L'}, {"陈", 'C'}, {"杨", 'Y'}, {"黄", 'H'},
    {"赵", 'Z'}, {"吴", 'W'}, {"周", 'Z'}, {"徐", 'X'}, {"孙", 'S'}, {"马", 'M'}, {"朱", 'Z'},
    {"胡", 'H'}, {"郭", 'G'}, {"何", 'H'}, {"高", 'G'}, {"林", 'L'}, {"罗", 'L'}, {"郑", 'Z'},
    {"梁", 'L'}, {"谢", 'X'}, {"宋", 'S'}, {"唐", 'T'}, {"许", 'X'}, {"韩", 'H'}, {"冯", 'F'},
};
const Syllable Given[] = {
    {"伟", 'W'}, {"芳", 'F'}, {"娜", 'N'}, {"敏", 'M'}, {"静", 'J'}, {"丽", 'L'}, {"强", 'Q'},
    {"磊", 'L'}, {"军", 'J'}, {"洋", 'Y'}, {"勇", 'Y'}, {"艳", 'Y'}, {"杰", 'J'}, {"娟", 'J'},
    {"涛", 'T'}, {"明", 'M'}, {"超", 'C'}, {"秀", 'X'}, {"霞", 'X'}, {"平", 'P'}, {"刚", 'G'},
    {"桂", 'G'}, {"英", 'Y'}, {"华", 'H'}, {"玉", 'Y'}, {"兰", 'L'}, {"建", 'J'}, {"国", 'G'},
    {"文", 'W'}, {"辉", 'H'}, {"红", 'H'}, {"梅", 'M'}, {"鹏", 'P'}, {"宇", 'Y'}, {"晨", 'C'},
};
const char* Villages[] = {"城关镇", "东关村", "西河村", "南街", "北山村", "柳树湾", "石桥村", "新华路",
                          "杏花村", "王家庄", "李家沟", "桃园村"};
const char* Doctors[] = {"admin", "张医生", "李医生", "王医生"};
const char* Diagnoses[] = {"龋齿", "牙髓炎", "根尖周炎", "牙周炎", "牙龈炎", "牙列缺损", "智齿冠周炎",
                           "牙本质过敏", "楔状缺损", "错颌畸形"};
const char* Treatments[] = {"充填治疗", "根管治疗", "拔牙", "洁治", "烤瓷冠修复", "局部麻醉",
                            "开髓引流", "脱敏治疗", "活动义齿修复", "牙周刮治"};
// A priced item; price and cost feed the line totals, the profit and the visit's fee and cost
// sums.
struct Item {
    const char* name;
    const char* unit;
    double price;
    double cost;
};
const Item FeeItems[] = {{"挂号费", "次", 2, 0},      {"光固化充填", "颗", 80, 15},
                         {"根管治疗", "根", 200, 30}, {"拔牙", "颗", 50, 5},
                         {"洁治", "次", 120, 10},     {"X光片", "张", 20, 4},
                         {"局部麻醉", "支", 15, 3},   {"开髓", "颗", 40, 2}};
const Item LabItems[] = {{"烤瓷冠", "颗", 600, 180}, {"全瓷冠", "颗", 1500, 500},
                         {"活动义齿", "副", 800, 260}, {"金属冠", "颗", 300, 90}};
const char* Labs[] = {"华美义齿", "精工齿科", "新世纪义齿"};
const char* LabStates[] = {"已记录", "已送件", "已回件", "已交付患者"};

// Prepared insert of one table, bound by position.
class Insert {
public:
    // One "?" per column, so Run must be given the values in the same order as the columns; a
    // failed prepare leaves ok_ false.
    Insert(sqlite3* db, const QString& table, const QStringList& columns)
    {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << "?";
        const QByteArray sql = ("insert into " + table + " (" + columns.join(", ") + ") values ("
                                + marks.join(", ") + ")")
                                   .toUtf8();
        ok_ = sqlite3_prepare_v2(db, sql.constData(), -1, &statement_, nullptr) == SQLITE_OK;
    }
    ~Insert() { sqlite3_finalize(statement_); }
    bool Run(const QVariantList& values)
    {
        // Once a prepare or a step has failed, every later Run returns false without touching the
        // statement.
        if (!ok_)
            return false;
        // SQLite numbers its parameters from 1, hence i + 1.
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values[i];
            // Only an invalid QVariant binds NULL; a QVariant holding an empty QString is valid
            // and binds empty text.
            if (!v.isValid()) {
                sqlite3_bind_null(statement_, i + 1);
            } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
                sqlite3_bind_int64(statement_, i + 1, v.toLongLong());
            } else if (v.typeId() == QMetaType::Double) {
                sqlite3_bind_double(statement_, i + 1, v.toDouble());
            } else {
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because text is
                // destroyed before the step runs.
                const QByteArray text = v.toString().toUtf8();
                sqlite3_bind_text(statement_, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        ok_ = sqlite3_step(statement_) == SQLITE_DONE;
        // The reset lets the same prepared statement run for the next row; each Run binds its
        // values anew.
        sqlite3_reset(statement_);
        return ok_;
    }

private:
    sqlite3_stmt* statement_ = nullptr;
    bool ok_ = false;
};

// Kept for the whole run so every visit and line of a patient repeats the same name, sex, phone
// and address.
struct Patient {
    QString name;
    QString initials;
    QString sex;
    int birthYear = 0;
    QString address;
    QString phone;
};

// A money amount as the program stores it: a whole number as an integer, else a decimal.
QVariant Money(double amount)
{
    // An amount that equals its truncation is bound as an integer: 80.0 becomes 80, while 84.6
    // stays a double.
    if (amount == qint64(amount))
        return qint64(amount);
    return amount;
}

}  // namespace

QDate ClinicLastDay()
{
    // A fixed last day, so dates and visit ages do not depend on when the generator runs.
    return QDate(2026, 6, 30);
}

bool GenerateClinic(Connection& connection, int years, ClinicSize* size, QString* error)
{
    sqlite3* db = connection.Handle();
    // The seed depends only on years, so a rerun with the same years draws the same sequence.
    std::mt19937 random(20260630u + unsigned(years));
    // n must be positive; the modulo maps the 32-bit draw onto 0 to n - 1.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    auto chance = [&](int percent) { return pick(100) < percent; };
    *size = ClinicSize{};

    // Every row goes into this one transaction, so a failure leaves no partial clinic behind.
    if (!connection.Begin()) {
        *error = connection.LastError();
        return false;
    }
    // Each step is chained with ok, so after the first failed statement no further rows are
    // written.
    bool ok = true;
    {
        Insert user(db, "admin", {"用户名", "密码", "级别"});
        // The loop starts at 1, so Doctors[0] gets no row here, although visits still draw it as
        // their doctor.
        for (int d = 1; d < 4; ++d)
            ok = ok && user.Run({Doctors[d], QString(), "医生"});
        Insert lab(db, "外加工厂家", {"厂家全称"});
        for (const char* name : Labs)
            ok = ok && lab.Run({name});
        Insert fee(db, "诊疗项目", {"项目名称", "备注", "项目简码", "计费单位", "收费标准", "成本价"});
        for (const Item& item : FeeItems)
            ok = ok && fee.Run({item.name, QString(), QString(), item.unit, Money(item.price), Money(item.cost)});
        Insert labItem(db, "外加工项目", {"加工内容", "售价", "单位", "成本价", "拼音简码", "厂家"});
        for (const Item& item : LabItems)
            ok = ok && labItem.Run({item.name, Money(item.price), item.unit, Money(item.cost), QString(), Labs[0]});
        Insert diagnosis(db, "病种", {"名称", "简码"});
        for (const char* name : Diagnoses)
            ok = ok && diagnosis.Run({name, QString()});
        Insert treatment(db, "治疗措施", {"治疗措施"});
        for (const char* name : Treatments)
            ok = ok && treatment.Run({name});
        Insert village(db, "住址", {"村名", "简码"});
        for (const char* name : Villages)
            ok = ok && village.Run({name, QString()});
        // With no where clause, every row of 机构名称 gets this name and phone.
        ok = ok && connection.Execute("update 机构名称 set 机构名称 = '康乐口腔', 电话 = '0371-5550123'");

        // Patients, each registered on the day of a first visit.
        const QDate lastDay = ClinicLastDay();
        // Adding one day makes the range end on lastDay and span exactly years years; with years 1
        // it covers the 365 or 366 days ending on the last day.
        const QDate firstDay = lastDay.addYears(-years).addDays(1);
        const int patientCount = PatientsPerYear * years;
        QVector<Patient> patients;
        patients.reserve(patientCount);
        Insert patient(db, "患者资料", {"姓名", "修改时间", "性别", "年龄", "住址", "电话", "参合证号", "简码"});
        for (int i = 0; i < patientCount && ok; ++i) {
            Patient p;
            const Syllable& s = Surnames[pick(std::size(Surnames))];
            const Syllable& g1 = Given[pick(std::size(Given))];
            p.name = QString::fromUtf8(s.text) + QString::fromUtf8(g1.text);
            // Initials join the syllables' letters, for example W and F give "WF", plus a third
            // letter when the name has a second given character.
            p.initials = QString(QChar(s.initial)) + QChar(g1.initial);
            if (chance(60)) {
                const Syllable& g2 = Given[pick(std::size(Given))];
                p.name += QString::fromUtf8(g2.text);
                p.initials += QChar(g2.initial);
            }
            p.sex = chance(50) ? "男" : "女";
            // A birth year 3 to 82 years before the last day's year.
            p.birthYear = lastDay.year() - 3 - pick(80);
            p.address = Villages[pick(std::size(Villages))];
            // "13" followed by a nine-digit number from 100000000 up, which makes an eleven-digit
            // phone.
            p.phone = QString("13%1").arg(100000000 + pick(899999999));
            // The registration day is drawn evenly over the whole range, on its own draw, separate
            // from the visits.
            const QDate registered = firstDay.addDays(pick(firstDay.daysTo(lastDay) + 1));
            ok = patient.Run({p.name, registered.toString("yyyy-MM-dd") + " 09:00:00", p.sex,
                              QString::number(registered.year() - p.birthYear), p.address, p.phone,
                              chance(30) ? QString::number(410000 + pick(90000)) : QString(), p.initials});
            patients.append(p);
        }
        // The patient count comes from the list, so it matches only the rows written before any
        // failure.
        size->patients = patients.size();

        Insert visit(db, "病历记录",
                     {"门诊号", "姓名", "患者ID", "就诊时间", "性别", "年龄", "电话", "住址", "参合证号", "体温",
                      "心率", "收缩压", "舒张压", "牙位", "病历记录", "初步诊断", "治疗措施", "预约天数",
                      "预约时间", "应收费", "实收", "已付款", "合计总费用", "欠费", "治疗费用", "外加工费用",
                      "成本价", "利润", "拼音简码", "接诊医生", "外加工", "外加工状态", "复诊状态", "还款时间"});
        Insert feeLine(db, "一般诊疗项目门诊登记",
                       {"序号", "收费项目", "规格或备注", "单位", "单价", "成本价", "数量", "合计", "成本价合计",
                        "门诊号", "利润", "接诊医生", "姓名", "性别", "年龄"});
        Insert labLine(db, "外加工项目登记",
                       {"序号", "牙位", "外加工项目名称", "加工厂家", "单位", "单价", "成本价", "数量", "合计",
                        "成本价合计", "门诊号", "利润", "接诊医生", "修改时间", "姓名", "性别", "年龄",
                        "订单状态"});
        const int visitCount = VisitsPerYear * years;
        // The number of days in the range, lastDay included.
        const qint64 days = firstDay.daysTo(lastDay) + 1;
        for (int n = 1; n <= visitCount && ok; ++n) {
            // Visits in number order over the days, so the newest visit has the highest number.
            const QDate day = firstDay.addDays(qint64(n - 1) * days / visitCount);
            // 患者ID is written as who + 1, the drawn patient's 1-based place in insertion order.
            const int who = pick(patients.size());
            const Patient& p = patients[who];
            const QString number = QString::number(n);
            const QString doctor = Doctors[pick(std::size(Doctors))];
            const QString age = QString::number(day.year() - p.birthYear);
            // 11 plus 0, 10, 20 or 30 plus 0 to 7 gives tooth numbers 11–18, 21–28, 31–38 or
            // 41–48.
            const QString tooth = QString::number(11 + pick(4) * 10 + pick(8));

            double treatmentFee = 0;
            double cost = 0;
            // One to three fee lines, plus a fourth one time in five; each has quantity 1, or 2
            // one time in five.
            const int fees = 1 + pick(3) + (chance(20) ? 1 : 0);
            for (int f = 1; f <= fees && ok; ++f) {
                const Item& item = FeeItems[pick(std::size(FeeItems))];
                const int quantity = 1 + (chance(20) ? 1 : 0);
                treatmentFee += item.price * quantity;
                cost += item.cost * quantity;
                ok = feeLine.Run({QString::number(f), item.name, QString(), item.unit, Money(item.price),
                                  Money(item.cost), QString::number(quantity), Money(item.price * quantity),
                                  Money(item.cost * quantity), number,
                                  Money((item.price - item.cost) * quantity), doctor, p.name, p.sex, age});
                ++size->feeLines;
            }
            double labFee = 0;
            QString labState;
            // About 8% of visits have lab work: one or two lines from one lab, and visits more
            // than 60 days old always get the last state in LabStates.
            if (chance(8)) {
                labState = LabStates[day.daysTo(lastDay) > 60 ? 3 : pick(4)];
                const QString lab = Labs[pick(std::size(Labs))];
                const int lines = 1 + (chance(50) ? 1 : 0);
                for (int l = 1; l <= lines && ok; ++l) {
                    const Item& item = LabItems[pick(std::size(LabItems))];
                    labFee += item.price;
                    cost += item.cost;
                    ok = labLine.Run({QString::number(l), tooth, item.name, lab, item.unit, Money(item.price),
                                      Money(item.cost), "1", Money(item.price), Money(item.cost), number,
                                      Money(item.price - item.cost), doctor, day.toString("yyyy-MM-dd"), p.name,
                                      p.sex, age, labState});
                    ++size->labLines;
                }
            }
            // The total joins treatment and lab fees; the cost already holds both kinds of line.
            const double total = treatmentFee + labFee;
            double paid = total;
            QString repaid;
            if (chance(10)) {
                // About 10% of visits pay a truncated tenth share of the total: a total of 282
                // with share 3 pays 84.
                paid = double(qint64(total * (pick(9) + 1) / 10));
                // Half of the owing visits more than 30 days old were later paid in full, with a
                // repayment time 7 to 26 days after the visit.
                if (day.daysTo(lastDay) > 30 && chance(50)) {
                    paid = total;
                    repaid = day.addDays(7 + pick(20)).toString("yyyy-MM-dd") + " 10:30:00";
                }
            }
            const bool revisit = chance(30);
            const QDate revisitDay = day.addDays(7 + pick(24));
            // "已复诊" needs a revisit that is scheduled, falls on or before the last day and passes
            // an 80% draw; every other visit, including one with no revisit, gets "未复诊".
            const QString revisitState = revisit && revisitDay <= lastDay && chance(80) ? "已复诊" : "未复诊";
            // The arrears are total minus paid, and the profit is paid minus cost. 预约时间 is bound
            // as NULL through an invalid QVariant when there is no revisit, while other empty
            // columns bind empty text.
            ok = ok && visit.Run({qint64(n), p.name, QString::number(who + 1), day.toString("yyyy-MM-dd"), p.sex, age,
                                  p.phone, p.address, QString(), "36.6", "76", "120", "80", tooth,
                                  "主诉牙痛三天，检查见" + tooth + "牙龋坏。",
                                  Diagnoses[pick(std::size(Diagnoses))], Treatments[pick(std::size(Treatments))],
                                  revisit ? QString::number(day.daysTo(revisitDay)) : QString(),
                                  revisit ? QVariant(revisitDay.toString("yyyy-MM-dd")) : QVariant(),
                                  Money(total), Money(paid), Money(paid), Money(total), Money(total - paid),
                                  Money(treatmentFee), Money(labFee), Money(cost), Money(paid - cost),
                                  p.initials, doctor, labState.isEmpty() ? "无" : "有", labState,
                                  revisitState, repaid.isEmpty() ? QVariant() : QVariant(repaid)});
            ++size->visits;
        }
    }
    // The error text is read before the rollback so the message is that of the failed statement.
    if (!ok) {
        *error = connection.LastError();
        connection.Rollback();
        return false;
    }
    if (!connection.Commit()) {
        *error = connection.LastError();
        return false;
    }
    return true;
}
