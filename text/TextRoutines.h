#pragma once
// The shared text and number routines.
#include <QDate>
#include <QDateTime>
#include <QString>

QString FormatDate(const QDateTime& t);
QString FormatDate(const QDate& d);
QString FormatDateTime(const QDateTime& t);
// A date or date-time text as stored ("2014-02-06" or "2014-02-06 08:05:09", also ISO "T");
// an invalid QDateTime when it is not one.
QDateTime ParseDateText(const QString& text);
// FormatDate(ParseDateText(text)), quick for the stored forms.
QString FormatStoredDay(const QString& text);

QString QuoteSqlText(const QString& s);
QString LikePattern(const QString& s);
// The pattern of LikePattern as a value to bind, without quotes: "%" + s + "%", blanks as "%".
QString LikeValue(const QString& s);
// First pinyin letter of each GBK byte pair of s, as the readings come (callers upper-case it).
QString PinyinInitials(const QString& s);
// Builds what PinyinInitials reads with (slow: a transliterator) on a thread of its own, so
// the first save does not wait for it; PinyinInitials waits only if it is still being built.
void PreparePinyinInitials();

// True when x can be an amount of money: finite, with at most 15 digits before the point.
// Any other value counts as 0 wherever money is read, computed, shown or stored.
bool IsAmount(double x);
// A finite decimal number of any size in the C locale, blanks around it allowed; anything
// else is 0.
double ParseNumber(const QString& text);
// ParseNumber of a money text, a quantity or a visit number: a number that is not an amount
// counts as 0 too.
double ToNumber(const QString& text);
// ToNumber(NumberText(x)) without the text: the number a window reads from a stored number.
double ToNumber(double x);
// A typed money text as a money column stores it: a number that is not an amount becomes "0"
// (the column would otherwise hold it as an infinity or a 16-digit figure); any other text
// stays as typed.
QString StoredMoneyText(const QString& text);
// Shortest text of a number: at most 15 significant digits, fixed notation, no trailing zeros;
// "0" for a value that is not an amount.
QString NumberText(double x);
// "%.2f" of a number; "0.00" for a value that is not an amount or that rounds to zero (never
// "-0.00").
QString Money2(double x);
// A key taken from a grid cell or a hidden box: true and the integer when text is one.
bool ParseKey(const QString& text, qint64* key);
