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

QString QuoteSqlText(const QString& s);
QString LikePattern(const QString& s);
// First pinyin letter of each GBK byte pair of s, as the readings come (callers upper-case it).
QString PinyinInitials(const QString& s);

// A finite decimal number in the C locale, blanks around it allowed; anything else is 0.
double ToNumber(const QString& text);
// Shortest text of a number: at most 15 significant digits, fixed notation, no trailing zeros.
QString NumberText(double x);
// "%.2f" of a number.
QString Money2(double x);
// A key taken from a grid cell or a hidden box: true and the integer when text is one.
bool ParseKey(const QString& text, qint64* key);
