#include "text/TextRoutines.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <charconv>
#include <cmath>
#include <future>
#include <memory>
#include <mutex>

#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/uscript.h>

namespace {

QString TwoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

}  // namespace

QString FormatDate(const QDate& d)
{
    if (!d.isValid())
        return QString();
    return QString::number(d.year()) + u'-' + TwoDigits(d.month()) + u'-' + TwoDigits(d.day());
}

QString FormatDate(const QDateTime& t)
{
    if (!t.isValid())
        return QString();
    return FormatDate(t.date());
}

QString FormatDateTime(const QDateTime& t)
{
    if (!t.isValid())
        return QString();
    const QTime time = t.time();
    return FormatDate(t.date()) + u' ' + TwoDigits(time.hour()) + u':' + TwoDigits(time.minute())
        + u':' + TwoDigits(time.second());
}

// The number written by count digits of text from start on, or -1 when one is not a digit.
static int DigitsAt(const QString& text, int start, int count)
{
    int value = 0;
    for (int i = start; i < start + count; ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The stored forms "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS" read without the general parser,
// which is slow when a list shows thousands of dates; false for any other text.
static bool ParseStoredForm(const QString& text, QDate* day, QTime* time)
{
    if ((text.size() != 10 && text.size() != 19) || text[4] != u'-' || text[7] != u'-')
        return false;
    *day = QDate(DigitsAt(text, 0, 4), DigitsAt(text, 5, 2), DigitsAt(text, 8, 2));
    if (!day->isValid() || DigitsAt(text, 0, 4) < 0)
        return false;
    if (text.size() == 10) {
        *time = QTime(0, 0);
        return true;
    }
    if (text[10] != u' ' || text[13] != u':' || text[16] != u':')
        return false;
    *time = QTime(DigitsAt(text, 11, 2), DigitsAt(text, 14, 2), DigitsAt(text, 17, 2));
    return time->isValid();
}

static QDateTime ParseStoredForm(const QString& text)
{
    QDate day;
    QTime time;
    return ParseStoredForm(text, &day, &time) ? QDateTime(day, time) : QDateTime();
}

QString FormatStoredDay(const QString& text)
{
    // A stored form names its day without a turn through the local time (which costs a look
    // at the time zone for every date of a long list).
    QDate day;
    QTime time;
    if (ParseStoredForm(text, &day, &time))
        // A stored form of a four-digit year begins with its day as FormatDate writes it.
        return day.year() >= 1000 ? text.left(10) : FormatDate(day);
    return FormatDate(ParseDateText(text));
}

QDateTime ParseDateText(const QString& text)
{
    const QDateTime stored = ParseStoredForm(text);
    if (stored.isValid())
        return stored;
    const QDate day = QDate::fromString(text, u"yyyy-MM-dd");
    if (day.isValid())
        return QDateTime(day, QTime(0, 0));
    QDateTime t = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss");
    if (t.isValid())
        return t;
    if (text.contains(u'T'))
        return QDateTime::fromString(text, Qt::ISODate);
    return QDateTime();
}

QString QuoteSqlText(const QString& s)
{
    QString doubled = s;
    doubled.replace(QStringLiteral("'"), QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

QString LikePattern(const QString& s)
{
    return QuoteSqlText(LikeValue(s));
}

QString LikeValue(const QString& s)
{
    QString pattern = u'%' + s + u'%';
    pattern.replace(u' ', u'%');
    return pattern;
}

namespace {

// The GBK converter and the pinyin transliterator are costly to open, and the initials are
// computed on every keystroke in a name box: both are opened once and kept for the process.
struct PinyinReader {
    std::mutex lock;
    UConverter* gbk = nullptr;
    std::unique_ptr<icu::Transliterator> toLatin;

    PinyinReader()
    {
        UErrorCode status = U_ZERO_ERROR;
        gbk = ucnv_open("GBK", &status);
        if (U_FAILURE(status))
            gbk = nullptr;
        status = U_ZERO_ERROR;
        toLatin.reset(icu::Transliterator::createInstance("Han-Latin; Latin-ASCII",
                                                          UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            toLatin.reset();
    }
    ~PinyinReader()
    {
        if (gbk)
            ucnv_close(gbk);
    }

    // The first letter of the reading of one GBK byte pair, or nothing when the pair is not
    // exactly one Chinese character.
    QString Initial(const char pair[2])
    {
        UChar decoded[4];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = ucnv_toUChars(gbk, decoded, 4, pair, 2, &status);
        if (U_FAILURE(status) || length != 1 || uscript_getScript(decoded[0], &status) != USCRIPT_HAN
            || U_FAILURE(status))
            return QString();
        icu::UnicodeString reading(decoded[0]);
        toLatin->transliterate(reading);
        if (reading.isEmpty())
            return QString();
        const UChar first = reading.charAt(0);
        if (first > 0x7f || !QChar::isLetter(first))
            return QString();
        return QString(QChar(first));
    }

    QString Initials(const QString& s)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!gbk || !toLatin || s.isEmpty())
            return QString();
        UErrorCode status = U_ZERO_ERROR;
        const auto* source = reinterpret_cast<const UChar*>(s.utf16());
        const int32_t needed = ucnv_fromUChars(gbk, nullptr, 0, source, s.size(), &status);
        if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
            return QString();
        QByteArray bytes(needed, '\0');
        status = U_ZERO_ERROR;
        ucnv_fromUChars(gbk, bytes.data(), needed, source, s.size(), &status);
        if (U_FAILURE(status))
            return QString();
        QString result;
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            result += Initial(bytes.constData() + i);
        return result;
    }
};

}  // namespace

// Built once, by the first caller (the start-up's thread, or the first save).
static PinyinReader& Reader()
{
    static PinyinReader reader;
    return reader;
}

QString PinyinInitials(const QString& s)
{
    return Reader().Initials(s);
}

void PreparePinyinInitials()
{
    // The future is kept until the program ends, so the build is never cut off at exit.
    static std::future<void> built = std::async(std::launch::async, [] { Reader(); });
}

double ParseNumber(const QString& text)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double x = c.toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(x) ? x : 0;
}

double ToNumber(const QString& text)
{
    const double x = ParseNumber(text);
    return IsAmount(x) ? x : 0;
}

double ToNumber(double x)
{
    if (!IsAmount(x))
        return 0;
    // A whole amount has 15 digits at most: NumberText writes it as it is.
    if (x == std::trunc(x))
        return x == 0 ? 0 : x;
    // NumberText's 15 significant digits, read back: the same decimal as its fixed notation.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14).ptr;
    double y = 0;
    std::from_chars(buffer, end, y);
    return y == 0 || !IsAmount(y) ? 0 : y;
}

QString StoredMoneyText(const QString& text)
{
    // The numbers a column of numeric affinity converts: [+-]digits[.digits][e[+-]digits].
    static const QRegularExpression numeral(
        QStringLiteral("^[ \\t\\n\\r]*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?[ \\t\\n\\r]*$"));
    if (!numeral.match(text).hasMatch())
        return text;
    QByteArray latin = text.trimmed().toLatin1();
    if (latin.startsWith('+'))
        latin.remove(0, 1);
    double x = 0;
    const auto [end, error] = std::from_chars(latin.constData(), latin.constData() + latin.size(), x);
    return error == std::errc() && end == latin.constData() + latin.size() && IsAmount(x)
        ? text : QStringLiteral("0");
}

bool IsAmount(double x)
{
    return std::isfinite(x) && std::fabs(x) < 1e15;
}

QString NumberText(double x)
{
    if (!IsAmount(x))
        return QStringLiteral("0");
    // Round to 15 significant digits, then write those digits without an exponent.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14).ptr;
    const std::string scientific(buffer, end);  // [-]d.ddddddddddddddde[+-]xx
    const bool negative = scientific[0] == '-';
    const size_t e = scientific.find('e');
    const int exponent = std::stoi(scientific.substr(e + 1));
    std::string digits = scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    digits.erase(1, 1);  // the point
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    if (digits == "0")
        return QStringLiteral("0");
    std::string text;
    if (exponent < 0) {
        text = "0." + std::string(-exponent - 1, '0') + digits;
    } else {
        const size_t whole = size_t(exponent) + 1;
        if (digits.size() <= whole)
            text = digits + std::string(whole - digits.size(), '0');
        else
            text = digits.substr(0, whole) + '.' + digits.substr(whole);
    }
    return QString::fromLatin1((negative ? "-" : "") + text);
}

QString Money2(double x)
{
    // The same text as C's "%.2f", but independent of the process locale's decimal point.
    if (!IsAmount(x))
        x = 0;
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 2).ptr;
    QString text = QString::fromLatin1(buffer, end - buffer);
    // An amount that rounds to nothing is "0.00", never "-0.00".
    if (text == u"-0.00")
        text.remove(0, 1);
    return text;
}

bool ParseKey(const QString& text, qint64* key)
{
    const qsizetype start = text.startsWith(u'-') ? 1 : 0;
    if (text.size() == start)
        return false;
    for (qsizetype i = start; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        return false;
    if (key)
        *key = value;
    return true;
}
