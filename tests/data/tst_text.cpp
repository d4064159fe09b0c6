// The shared text and number routines: date texts, SQL literals, LIKE patterns, pinyin
// initials of names, numbers read from and written to texts, and keys taken from cells.
#include <QtTest>

#include <QRandomGenerator>

#include <clocale>
#include <cmath>
#include <limits>

#include "text/TextRoutines.h"

// QtTest calls every private slot in turn; a slot with a matching _data slot runs once per row
// that the _data slot adds, and each QFETCH reads that row's column by name.
class TextTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any other slot, so the pinyin tables exist before any row of pinyinInitials
    // is checked.
    void initTestCase();
    void formatDate_data();
    void formatDate();
    void formatDateOfDay();
    void formatDateTime_data();
    void formatDateTime();
    void invalidDatesFormatEmpty();
    void parseDateText_data();
    void parseDateText();
    void parseDateTextRefuses_data();
    void parseDateTextRefuses();
    void quoteSqlText_data();
    void quoteSqlText();
    void likePattern_data();
    void likePattern();
    void pinyinInitials_data();
    void pinyinInitials();
    void pinyinInitialsLeavesArgument();
    void toNumber_data();
    void toNumber();
    void numberText_data();
    void numberText();
    void numberReadBackFromItsText_data();
    void numberReadBackFromItsText();
    void storedDayOfStoredForms_data();
    void storedDayOfStoredForms();
    void money2_data();
    void money2();
    void storedMoneyText_data();
    void storedMoneyText();
    void numbersIgnoreProcessLocale();
    void parseKey_data();
    void parseKey();
};

// Rows check that the time of day never shows, that month and day are padded to two digits, and
// that the year is not padded.
void TextTest::formatDate_data()
{
    QTest::addColumn<QDateTime>("t");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short month and day") << QDateTime(QDate(2014, 2, 6), QTime(0, 0)) << "2014-02-06";
    QTest::newRow("late hour same day") << QDateTime(QDate(2014, 2, 6), QTime(23, 59, 59)) << "2014-02-06";
    QTest::newRow("two-digit parts") << QDateTime(QDate(2014, 12, 25), QTime(10, 30)) << "2014-12-25";
    // Year 5 prints as "5", not "0005": only month and day get a leading zero.
    QTest::newRow("year not padded") << QDateTime(QDate(5, 1, 1), QTime(0, 0)) << "5-01-01";
}

void TextTest::formatDate()
{
    QFETCH(QDateTime, t);
    QFETCH(QString, expected);
    QCOMPARE(FormatDate(t), expected);
}

// The QDate overload gives the same text as the QDateTime one for the same day.
void TextTest::formatDateOfDay()
{
    QCOMPARE(FormatDate(QDate(2014, 2, 6)), QString("2014-02-06"));
    QCOMPARE(FormatDate(QDate(2014, 12, 25)), QString("2014-12-25"));
}

void TextTest::formatDateTime_data()
{
    QTest::addColumn<QDateTime>("t");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded parts") << QDateTime(QDate(2014, 2, 6), QTime(8, 5, 9)) << "2014-02-06 08:05:09";
    QTest::newRow("midnight") << QDateTime(QDate(2014, 2, 6), QTime(0, 0)) << "2014-02-06 00:00:00";
    QTest::newRow("two-digit parts") << QDateTime(QDate(2014, 12, 25), QTime(23, 45, 10))
                                     << "2014-12-25 23:45:10";
    // 999 milliseconds are cut off, not rounded up: 08:05:09.999 still shows as 08:05:09.
    QTest::newRow("milliseconds dropped") << QDateTime(QDate(2014, 2, 6), QTime(8, 5, 9, 999))
                                          << "2014-02-06 08:05:09";
}

void TextTest::formatDateTime()
{
    QFETCH(QDateTime, t);
    QFETCH(QString, expected);
    QCOMPARE(FormatDateTime(t), expected);
}

// Each invalid value gives empty text. QDate(2014, 2, 30) is invalid in Qt, so it is caught here
// and not printed as a day.
void TextTest::invalidDatesFormatEmpty()
{
    QCOMPARE(FormatDate(QDateTime()), QString(""));
    QCOMPARE(FormatDate(QDate()), QString(""));
    QCOMPARE(FormatDate(QDate(2014, 2, 30)), QString(""));
    QCOMPARE(FormatDateTime(QDateTime()), QString(""));
}

// Accepted forms: a bare day, read as midnight, and a day with a time after either a blank or a
// "T".
void TextTest::parseDateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("day") << "2014-02-06" << QDateTime(QDate(2014, 2, 6), QTime(0, 0));
    QTest::newRow("day and time") << "2014-02-06 08:05:09" << QDateTime(QDate(2014, 2, 6), QTime(8, 5, 9));
    QTest::newRow("midnight") << "2014-12-25 00:00:00" << QDateTime(QDate(2014, 12, 25), QTime(0, 0));
    QTest::newRow("iso") << "2014-02-06T08:05:09" << QDateTime(QDate(2014, 2, 6), QTime(8, 5, 9));
    QTest::newRow("leap day") << "2016-02-29" << QDateTime(QDate(2016, 2, 29), QTime(0, 0));
}

void TextTest::parseDateText()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const QDateTime t = ParseDateText(text);
    QVERIFY(t.isValid());
    QCOMPARE(t, expected);
    // What is parsed formats back to the stored text.
    if (!text.contains(u'T'))
        QCOMPARE(text.size() == 10 ? FormatDate(t) : FormatDateTime(t), text);
}

// Every row must come out as an invalid QDateTime. The layout is fixed, with digits only where
// digits belong, exact separators and nothing trailing, and each part is range-checked.
void TextTest::parseDateTextRefuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("word") << "abc";
    QTest::newRow("number") << "200";
    QTest::newRow("month 13") << "2014-13-01";
    QTest::newRow("30 February") << "2014-02-30";
    QTest::newRow("not a leap year") << "2015-02-29";
    QTest::newRow("slashes") << "2014/02/06";
    QTest::newRow("hour 25") << "2014-02-06 25:00:00";
    QTest::newRow("trailing word") << "2014-02-06 abc";
    // A day between # signs, as some SQL dialects write date literals, is refused like any other
    // extra character.
    QTest::newRow("jet literal") << "#2014-02-06#";
    QTest::newRow("letter in the year") << "20a4-02-06";
    QTest::newRow("sign in the year") << "-014-02-06";
    QTest::newRow("letter in the seconds") << "2014-02-06 08:05:0x";
    QTest::newRow("blank for a colon") << "2014-02-06 08 05:09";
}

void TextTest::parseDateTextRefuses()
{
    QFETCH(QString, text);
    QVERIFY(!ParseDateText(text).isValid());
}

// Each single quote is doubled and the whole text is wrapped in quotes. "''" becomes six quotes:
// four for the two doubled inside and two around.
void TextTest::quoteSqlText_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no quote") << "张三" << "'张三'";
    QTest::newRow("one quote") << "O'Brien" << "'O''Brien'";
    QTest::newRow("only quotes") << "''" << "''''''";
    QTest::newRow("empty") << "" << "''";
    QTest::newRow("blanks kept") << "张 三" << "'张 三'";
    // The quote inside is doubled, so the whole statement stays one text literal.
    QTest::newRow("statement inside") << "x'; delete * from 患者资料; --"
                                      << "'x''; delete * from 患者资料; --'";
}

void TextTest::quoteSqlText()
{
    QFETCH(QString, s);
    QFETCH(QString, expected);
    // A copy is taken first, so the check after the call shows that the argument comes back
    // unchanged.
    const QString before = s;
    QCOMPARE(QuoteSqlText(s), expected);
    QCOMPARE(s, before);
}

// Each ASCII blank becomes % and the text is wrapped in %...%, so words match in order with
// anything between them. Two blanks give %%, and a leading blank gives "'%%张%'".
void TextTest::likePattern_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one word") << "张三" << "'%张三%'";
    QTest::newRow("two words") << "张 三" << "'%张%三%'";
    QTest::newRow("two blanks") << "张  三" << "'%张%%三%'";
    QTest::newRow("leading blank") << " 张" << "'%%张%'";
    QTest::newRow("empty") << "" << "'%%'";
    QTest::newRow("quote") << "O'Brien" << "'%O''Brien%'";
    QTest::newRow("quote and blank") << "a' b" << "'%a''%b%'";
    // Only the ASCII blank splits words: the full-width blank and the tab stay literal characters
    // in the pattern.
    QTest::newRow("full-width blank kept") << "张　三" << "'%张　三%'";
    QTest::newRow("tab kept") << "a\tb" << "'%a\tb%'";
}

void TextTest::likePattern()
{
    QFETCH(QString, s);
    QFETCH(QString, expected);
    const QString before = s;
    QCOMPARE(LikePattern(s), expected);
    QCOMPARE(s, before);
}

// Initials come out in lower case, and characters that are not Chinese add no letter; "王五六a" keeps
// the three letters of its characters.
void TextTest::pinyinInitials_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two characters") << "张三" << "zs";
    QTest::newRow("three characters") << "李四王" << "lsw";
    QTest::newRow("clinic words") << "门诊" << "mz";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("one-byte text") << "a" << "";
    QTest::newRow("one digit") << "7" << "";
    QTest::newRow("three characters and a letter") << "王五六a" << "wwl";
    QTest::newRow("ascii only") << "abcd" << "";
    // A leading letter pairs with the first byte of the next character and shifts every
    // later pair: "a张三" is 61 D5 | C5 C8 | FD, and C5 C8 is 湃.
    QTest::newRow("letter first") << "a张三" << "p";
    // 31 C0 | EE CB | C4 CD | F5: 钏 and 耐.
    QTest::newRow("digit first") << "1李四王" << "cn";
    // CD F5 | 61 CE | E5 C1 | F9: 王, nothing, 辶.
    QTest::newRow("letter inside") << "王a五六" << "wc";
    // Full-width punctuation and blanks add no letter and leave the letters of the characters on
    // both sides as they are.
    QTest::newRow("full-width punctuation") << "张，三" << "zs";
    QTest::newRow("full-width blank") << "张　三" << "zs";
}

void TextTest::initTestCase()
{
    // As at the program's start: the pinyin tests below read with what another thread built,
    // and a second request builds nothing more.
    PreparePinyinInitials();
    PreparePinyinInitials();
}

void TextTest::pinyinInitials()
{
    QFETCH(QString, s);
    QFETCH(QString, expected);
    QCOMPARE(PinyinInitials(s), expected);
}

// The argument is a const QString, compared after the call to show it is untouched.
void TextTest::pinyinInitialsLeavesArgument()
{
    const QString name = "张三";
    QCOMPARE(PinyinInitials(name), QString("zs"));
    QCOMPARE(name, QString("张三"));
    // Called on every keystroke: repeated calls give the same letters.
    for (int i = 0; i < 200; ++i)
        QCOMPARE(PinyinInitials("刘德华"), QString("ldh"));
}

// A text counts as a number only if it is a plain decimal with a point, at most 15 digits before
// the point, and nothing but blanks around it. Anything else reads as 0, including inf, nan,
// commas, inner blanks and full-width digits.
void TextTest::toNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("word") << "abc" << 0.0;
    QTest::newRow("inf") << "inf" << 0.0;
    QTest::newRow("nan") << "nan" << 0.0;
    QTest::newRow("number then word") << "12abc" << 0.0;
    QTest::newRow("blanks around") << " 7 " << 7.0;
    QTest::newRow("decimal") << "12.5" << 12.5;
    QTest::newRow("money text") << "200.00" << 200.0;
    QTest::newRow("negative") << "-3.25" << -3.25;
    QTest::newRow("decimal comma") << "12,5" << 0.0;
    QTest::newRow("group separator") << "1,000" << 0.0;
    QTest::newRow("blank inside") << "1 000" << 0.0;
    QTest::newRow("overflow") << "1e400" << 0.0;
    // 999999999999999.5 is exact as a double, since doubles of this size are spaced 0.125 apart,
    // so the row compares for equality.
    QTest::newRow("15 digits before the point") << "999999999999999.5" << 999999999999999.5;
    QTest::newRow("16 digits before the point") << "1000000000000000" << 0.0;
    QTest::newRow("largest double") << "1e308" << 0.0;
    // The 16-digit limit holds for negative numbers too: -1e15 reads as 0.
    QTest::newRow("below minus 16 digits") << "-1e15" << 0.0;
    QTest::newRow("ten thousand nines") << QString(10000, u'9') << 0.0;
    QTest::newRow("full-width digits") << "１２" << 0.0;
}

void TextTest::toNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(ToNumber(text), expected);
}

// Numbers are written with at most 15 significant digits, no exponent and no trailing zeros. Zero
// of either sign prints "0", and infinities, NaN and anything of 1e15 or more print "0".
void TextTest::numberText_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("expected");
    // 0.1 + 0.2 is 0.30000000000000004 as a double; cut to 15 significant digits it prints as 0.3.
    // 1.1 * 3 prints as 3.3 the same way.
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("million") << 1000000.0 << "1000000";
    QTest::newRow("minus zero") << -0.0 << "0";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("140") << 140.0 << "140";
    QTest::newRow("12.5") << 12.5 << "12.5";
    QTest::newRow("260") << 260.0 << "260";
    QTest::newRow("negative") << -12.5 << "-12.5";
    QTest::newRow("product of amounts") << 1.1 * 3 << "3.3";
    // 100 - 99.9 is 0.09999999999999432 in binary: 15 significant digits keep the error.
    QTest::newRow("difference of amounts") << 100.0 - 99.9 << "0.0999999999999943";
    QTest::newRow("third") << 1.0 / 3.0 << "0.333333333333333";
    QTest::newRow("two thirds") << 2.0 / 3.0 << "0.666666666666667";
    // Nine digits before the point leave six after it: .123456789 is rounded to .123457.
    QTest::newRow("15 digits kept") << 123456789.123456789 << "123456789.123457";
    QTest::newRow("15 digits before the point") << 999999999999999.0 << "999999999999999";
    QTest::newRow("negative, 15 digits") << -123456789012345.0 << "-123456789012345";
    QTest::newRow("16 digits before the point") << 1e15 << "0";
    QTest::newRow("beyond, no exponent shown") << 1e20 << "0";
    QTest::newRow("largest double") << 1.7976931348623157e308 << "0";
    QTest::newRow("negative largest double") << -1e308 << "0";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "0";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0";
    // Small values are written out in full, "0.00000015", not in exponent form.
    QTest::newRow("small, no exponent") << 1.5e-7 << "0.00000015";
    QTest::newRow("rounds up a digit") << 9.9999999999999999 << "10";
}

void TextTest::numberText()
{
    QFETCH(double, x);
    QFETCH(QString, expected);
    QCOMPARE(NumberText(x), expected);
}

// The fixed rows cover the edges: signed zero, fractions that need 17 digits, the 1e15 limit,
// infinity, NaN, the largest and smallest doubles, and an integer beyond 2^53.
void TextTest::numberReadBackFromItsText_data()
{
    QTest::addColumn<double>("x");
    const double max = std::numeric_limits<double>::max();
    const QList<QPair<const char*, double>> values{
        {"zero", 0.0}, {"minus zero", -0.0}, {"whole", 380}, {"negative whole", -50}, {"cents", 12.5},
        {"0.1 + 0.2", 0.1 + 0.2}, {"17 digits", 0.30000000000000004}, {"1/3", 1.0 / 3}, {"-2/3", -2.0 / 3},
        {"half a cent", 1.005}, {"tiny", 1e-20}, {"below an amount", 1e-7}, {"15 digits", 999999999999999.0},
        {"16 digits", 1e15}, {"just below 1e15", 999999999999999.9}, {"large fraction", 123456789012.345678},
        {"infinity", std::numeric_limits<double>::infinity()}, {"nan", std::nan("")}, {"max", max},
        {"denormal", std::numeric_limits<double>::denorm_min()}, {"2^53 + 1", 9007199254740993.0}};
    for (const auto& [tag, x] : values)
        QTest::newRow(tag) << x;
    // Amounts of cents and fractions of all sizes, as a clinic's columns hold them.
    QRandomGenerator random(31);
    for (int i = 0; i < 2000; ++i) {
        // bounded(-9, 15) excludes 15, so magnitudes run from 1e-9 to 1e14, all below the 1e15
        // limit.
        const double magnitude = std::pow(10.0, random.bounded(-9, 15));
        // generateDouble lies in [0, 1); taking away 0.3 gives about three negative values in ten.
        const double x = (random.generateDouble() - 0.3) * magnitude;
        // Every third value is rounded to whole cents, like a stored amount; the rest keep every
        // binary digit.
        QTest::newRow(qPrintable("random " + QString::number(i))) << (i % 3 == 0 ? std::round(x * 100) / 100 : x);
    }
}

// The number a list reads from a stored number is the one the windows read from its text.
void TextTest::numberReadBackFromItsText()
{
    QFETCH(double, x);
    // The expected value goes through the text: 0.30000000000000004 prints as "0.3", so ToNumber
    // of the double must give 0.3, and 1e15 prints as "0" and must give 0.
    const double expected = ToNumber(NumberText(x));
    const double read = ToNumber(x);
    // The sign bits are compared because -0.0 == 0.0 holds. The message prints 17 digits so that
    // two doubles one bit apart show as different.
    QVERIFY2(read == expected && std::signbit(read) == std::signbit(expected),
             qPrintable(QString::number(x, 'g', 17) + ": " + QString::number(read, 'g', 17) + " instead of "
                        + QString::number(expected, 'g', 17)));
}

// Rows mix the stored forms with near misses: impossible days and hours, short or unpadded parts,
// full-width digits, a leading blank, a cut-off second, the "T" form and free text.
void TextTest::storedDayOfStoredForms_data()
{
    QTest::addColumn<QString>("text");
    for (const char* text : {"2014-02-06", "2014-02-06 08:05:09", "2014-02-30", "2014-13-01", "0999-01-01",
                             "0999-01-01 10:00:00", "1000-01-01", "9999-12-31 23:59:59", "2014-02-06 25:00:00",
                             "2014-02-06T08:05:09", "2014-2-6", "２０１４-02-06", "2014-02-0x", "", "下周三",
                             "2014/02/06", " 2014-02-06", "2014-02-06 08:05:0"})
        QTest::newRow(text) << QString::fromUtf8(text);
}

// A list's day of a stored text, quick for the stored forms, is the general one.
void TextTest::storedDayOfStoredForms()
{
    QFETCH(QString, text);
    // For every text the quick reading must equal parse-then-format. An unparsable text gives ""
    // on both sides, since FormatDate of an invalid value is empty.
    QCOMPARE(FormatStoredDay(text), FormatDate(ParseDateText(text)));
}

// Amounts show with exactly two decimals, rounded from the binary value.
void TextTest::money2_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "0.00";
    QTest::newRow("12.5") << 12.5 << "12.50";
    QTest::newRow("whole") << 200.0 << "200.00";
    QTest::newRow("million") << 1000000.0 << "1000000.00";
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0.30";
    QTest::newRow("negative") << -3.5 << "-3.50";
    QTest::newRow("half cent up") << 0.005 << "0.01";     // stored just above 0.005
    QTest::newRow("2.675 down") << 2.675 << "2.67";       // stored just below 2.675
    // 0.125 is exact in binary and lies exactly halfway, so it goes to the even cent, 0.12, as
    // "%.2f" does.
    QTest::newRow("exact half even") << 0.125 << "0.12";
    // An amount that rounds to zero shows as zero, without the sign "%.2f" would keep.
    QTest::newRow("minus zero") << -0.0 << "0.00";
    QTest::newRow("tiny negative") << -0.001 << "0.00";
    QTest::newRow("negative under half a cent") << -0.0049 << "0.00";
    // -0.0049 rounds to zero and shows without a sign; -0.0051 rounds to a whole cent and keeps
    // it: -0.01.
    QTest::newRow("negative half a cent") << -0.0051 << "-0.01";
    QTest::newRow("15 digits before the point") << 999999999999999.0 << "999999999999999.00";
    // Values that are no amount show as 0, never as a 309-digit figure or "inf".
    QTest::newRow("16 digits before the point") << 1e15 << "0.00";
    QTest::newRow("largest double") << 1e308 << "0.00";
    QTest::newRow("negative largest double") << -1e308 << "0.00";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "0.00";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0.00";
}

void TextTest::money2()
{
    QFETCH(double, x);
    QFETCH(QString, expected);
    QCOMPARE(Money2(x), expected);
    // Only values that pass IsAmount are also checked against snprintf. For 1e15, infinity and
    // NaN, "%.2f" would print digits or "inf", while Money2 prints 0.00.
    if (!IsAmount(x))
        return;
    // "%.2f" in the C locale, but for the sign of a zero.
    char c[512];
    std::snprintf(c, sizeof c, "%.2f", x);
    // The only difference allowed from "%.2f" is the sign of a zero: -0.001 prints "-0.00" there
    // and "0.00" here.
    QCOMPARE(Money2(x), QString::fromLatin1(c).replace("-0.00", "0.00"));
}

// Typed text is stored as typed, blanks and sign included, even when it is no number. Only a text
// that reads as a number of 16 or more digits before the point, or one that overflows, is replaced
// by "0".
void TextTest::storedMoneyText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("amount") << "12.5" << "12.5";
    QTest::newRow("blanks and sign kept") << " +7 " << " +7 ";
    QTest::newRow("point first") << ".5" << ".5";
    QTest::newRow("15 digits before the point") << "-999999999999999.5" << "-999999999999999.5";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("word stays as typed") << "abc" << "abc";
    QTest::newRow("full-width digits stay as typed") << "１２" << "１２";
    QTest::newRow("inf stays as typed") << "inf" << "inf";
    QTest::newRow("16 digits before the point") << "1000000000000000" << "0";
    QTest::newRow("exponent beyond") << "1e15" << "0";
    QTest::newRow("largest double") << "-1e308" << "0";
    QTest::newRow("overflow") << "1e400" << "0";
    QTest::newRow("ten thousand nines") << QString(10000, u'9') << "0";
}

void TextTest::storedMoneyText()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(StoredMoneyText(typed), stored);
}

void TextTest::numbersIgnoreProcessLocale()
{
    // The program runs in whatever locale the desktop has (Qt takes it from the environment);
    // amounts are always written and read with a decimal point. A locale with a decimal comma
    // is compiled into a temporary directory for this.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The locale is built at run time so the test does not depend on locales installed on the
    // machine; 60 seconds is the limit for building it.
    QProcess localedef;
    localedef.start("localedef", {"-i", "de_DE", "-f", "UTF-8", dir.filePath("de_DE.UTF-8")});
    if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0)
        QSKIP("localedef cannot build a locale with a decimal comma here");
    // With glibc, LOCPATH makes setlocale look for the compiled locale in the temporary directory.
    qputenv("LOCPATH", dir.path().toLocal8Bit());
    // Only LC_NUMERIC changes, the category that picks the decimal separator for printf and
    // strtod.
    QVERIFY(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
    char c[32];
    // All four readings are taken while the locale is in effect; nothing is compared yet.
    std::snprintf(c, sizeof c, "%.2f", 12.5);
    const QString printed = QString::fromLatin1(c);
    const QString money = Money2(12.5);
    const QString number = NumberText(12.5);
    const double read = ToNumber("12.5");
    // The locale and LOCPATH are restored before any QCOMPARE. A failing compare returns from the
    // slot, and later tests would then run with a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    qunsetenv("LOCPATH");
    // This check shows that the comma locale really took effect, so the three checks after it test
    // something.
    QCOMPARE(printed, QString("12,50"));  // the locale is in effect
    QCOMPARE(money, QString("12.50"));
    QCOMPARE(number, QString("12.5"));
    QCOMPARE(read, 12.5);
}

// A key is an optional minus sign followed by ASCII digits that fit in qint64. A plus sign,
// blanks, a point, full-width digits and text after the digits are all refused.
void TextTest::parseKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("key");
    QTest::newRow("digits") << "42" << true << qint64(42);
    QTest::newRow("zero") << "0" << true << qint64(0);
    QTest::newRow("leading zeros") << "007" << true << qint64(7);
    QTest::newRow("negative") << "-7" << true << qint64(-7);
    QTest::newRow("largest") << "9223372036854775807" << true << qint64(9223372036854775807LL);
    // One more than the qint64 maximum fails instead of wrapping around.
    QTest::newRow("too large") << "9223372036854775808" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("minus only") << "-" << false << qint64(0);
    QTest::newRow("plus") << "+5" << false << qint64(0);
    QTest::newRow("blank before") << " 12" << false << qint64(0);
    QTest::newRow("blank after") << "12 " << false << qint64(0);
    QTest::newRow("decimal") << "1.0" << false << qint64(0);
    QTest::newRow("word") << "abc" << false << qint64(0);
    QTest::newRow("number then word") << "12a" << false << qint64(0);
    QTest::newRow("statement") << "1 or 1=1" << false << qint64(0);
    QTest::newRow("full-width digits") << "１２" << false << qint64(0);
    QTest::newRow("double minus") << "--1" << false << qint64(0);
}

void TextTest::parseKey()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, key);
    // The output starts with a value no row expects, so a refused text is shown to leave it
    // unwritten.
    qint64 parsed = -12345;
    QCOMPARE(ParseKey(text, &parsed), ok);
    if (ok)
        QCOMPARE(parsed, key);
    else
        QCOMPARE(parsed, qint64(-12345));
}

// Builds main with a QCoreApplication and no GUI; the .moc include after it supplies the
// meta-object code for the Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TextTest)
#include "tst_text.moc"
