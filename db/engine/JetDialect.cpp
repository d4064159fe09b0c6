/*
 * Turns Jet-style SQL into SQLite SQL. It splits the text into tokens, turns "#y-m-d#" into text
 * literals and "a & b" into jet_concat calls, and drops the "*" of "delete * from". For a SELECT
 * from one table it appends ordering by rowid. Tokens are joined back into text, and a SELECT that
 * lists only columns of one table also yields its table, FROM part and a rowid query. The file
 * also registers jet_concat and clinic_amount on a connection and turns sqlite3_value and QVariant
 * values into text.
 */
#include "db/engine/JetDialect.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

#include <sqlite3.h>

#include "text/TextRoutines.h"

namespace {

// Space covers blanks and comments. Expr marks text made by the rewrites, which counts as an
// operand.
enum class Kind { Space, Literal, Name, Word, Punct, Expr };

// text is the exact source slice, except for a day literal, which holds its converted form;
// joining every token rebuilds the statement.
struct Token {
    Kind kind;
    QString text;
};

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Letters, digits, "_", "$" and every character beyond ASCII belong to a word, as SQLite
// reads them.
bool IsWordChar(QChar c)
{
    return c.unicode() >= 0x80 || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
        || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
}

// Index just past a quoted run that starts at from with the character open and ends with
// close; a doubled close character stays inside. Unterminated: the end of the text.
qsizetype QuotedEnd(const QString& sql, qsizetype from, QChar close)
{
    // A doubled ' " or ` stays inside, so 'it''s' ends after its last quote; "]" is never doubled.
    qsizetype i = from + 1;
    while (i < sql.size()) {
        if (sql[i] == close) {
            if (i + 1 < sql.size() && sql[i + 1] == close && close != u']') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

// A Jet day literal at from ("#2014-02-06#", also with blanks inside the "#"s), as an SQL
// text literal; empty when there is none.
QString DayLiteralAt(const QString& sql, qsizetype from, qsizetype* end)
{
    // Years of 1 to 4 digits, months and days of 1 or 2, with blanks or tabs allowed just inside
    // the "#"s.
    static const QRegularExpression day(
        QStringLiteral("#[ \\t]*([0-9]{1,4})-([0-9]{1,2})-([0-9]{1,2})[ \\t]*#"));
    const QRegularExpressionMatch m =
        day.match(sql, from, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch())
        return QString();
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // An impossible day such as 2014-02-30 gives no literal, so the "#" stays a one-character
    // Punct.
    if (!date.isValid())
        return QString();
    *end = m.capturedEnd();
    return u'\'' + FormatDate(date) + u'\'';
}

QVector<Token> Tokenize(const QString& sql)
{
    QVector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        // By default one character is one Punct token, so "<=" becomes two tokens.
        qsizetype end = i + 1;
        Kind kind = Kind::Punct;
        QString text;
        if (IsBlank(c)) {
            while (end < n && IsBlank(sql[end]))
                ++end;
            kind = Kind::Space;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // A line comment runs up to the newline, which then begins the next Space token.
            while (end < n && sql[end] != u'\n')
                ++end;
            kind = Kind::Space;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype close = sql.indexOf(QStringLiteral("*/"), i + 2);
            // An unterminated block comment runs to the end of the text.
            end = close < 0 ? n : close + 2;
            kind = Kind::Space;
        } else if (c == u'\'') {
            end = QuotedEnd(sql, i, u'\'');
            kind = Kind::Literal;
        } else if (c == u'"' || c == u'`' || c == u'[') {
            end = QuotedEnd(sql, i, c == u'[' ? QChar(u']') : c);
            kind = Kind::Name;
        } else if (c == u'#') {
            text = DayLiteralAt(sql, i, &end);
            if (!text.isEmpty())
                kind = Kind::Literal;
        } else if (IsWordChar(c)) {
            // Digits are word characters, so "12.5" becomes Word "12", Punct ".", Word "5".
            while (end < n && IsWordChar(sql[end]))
                ++end;
            kind = Kind::Word;
        }
        // text is filled only for a day literal.
        tokens.append({kind, text.isEmpty() ? sql.mid(i, end - i) : text});
        i = end;
    }
    return tokens;
}

QString Join(const QVector<Token>& tokens, qsizetype first, qsizetype last)
{
    QString text;
    // last is inclusive; indexes past the end are ignored.
    for (qsizetype i = first; i <= last && i < tokens.size(); ++i)
        text += tokens[i].text;
    return text;
}

bool IsPunct(const Token& t, char16_t c)
{
    return t.kind == Kind::Punct && t.text.size() == 1 && t.text[0] == c;
}

bool IsWord(const Token& t, const char* word)
{
    return t.kind == Kind::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool IsKeyword(const Token& t)
{
    // Words that cannot be an operand of "&".
    static const QSet<QString> keywords = {
        "and", "or", "not", "in", "is", "like", "glob", "match", "regexp", "escape", "between",
        "exists", "case", "when", "then", "else", "end", "select", "from", "where", "set",
        "values", "on", "by", "having", "as", "distinct", "all"};
    return t.kind == Kind::Word && keywords.contains(t.text.toLower());
}

qsizetype PrevSolid(const QVector<Token>& t, qsizetype i)
{
    for (--i; i >= 0; --i)
        if (t[i].kind != Kind::Space)
            return i;
    return -1;
}

qsizetype NextSolid(const QVector<Token>& t, qsizetype i)
{
    for (++i; i < t.size(); ++i)
        if (t[i].kind != Kind::Space)
            return i;
    return -1;
}

// Counts depth from the "(" at open and returns its matching ")"; -1 when the brackets never
// close.
qsizetype MatchingClose(const QVector<Token>& t, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < t.size(); ++i) {
        if (IsPunct(t[i], u'('))
            ++depth;
        else if (IsPunct(t[i], u')') && --depth == 0)
            return i;
    }
    return -1;
}

qsizetype MatchingOpen(const QVector<Token>& t, qsizetype close)
{
    int depth = 0;
    for (qsizetype i = close; i >= 0; --i) {
        if (IsPunct(t[i], u')'))
            ++depth;
        else if (IsPunct(t[i], u'(') && --depth == 0)
            return i;
    }
    return -1;
}

bool IsValue(const Token& t)
{
    return t.kind == Kind::Word || t.kind == Kind::Literal || t.kind == Kind::Name
        || t.kind == Kind::Expr;
}

bool IsNamePart(const Token& t)
{
    return t.kind == Kind::Word || t.kind == Kind::Name;
}

// The first token of the operand that ends at last: a name (also "T.col"), a literal, a
// number, a bracketed expression or a function call; -1 when there is none.
qsizetype OperandStart(const QVector<Token>& t, qsizetype last)
{
    qsizetype start = last;
    if (IsPunct(t[last], u')')) {
        // A bracket closing the operand reaches back to its "(". A word just before it that is no
        // keyword is a function name, so "upper(x)" starts at "upper" while "in (x)" starts at
        // "(".
        start = MatchingOpen(t, last);
        if (start < 0)
            return -1;
        if (start > 0 && t[start - 1].kind == Kind::Word && !IsKeyword(t[start - 1]))
            --start;
    } else if (!IsValue(t[last]) || IsKeyword(t[last])) {
        return -1;
    }
    // Takes in qualifiers to the left, so "T.col" starts at "T".
    while (start >= 2 && IsPunct(t[start - 1], u'.') && IsNamePart(t[start - 2]))
        start -= 2;
    return start;
}

// The last token of the operand that begins at first; -1 when there is none.
qsizetype OperandEnd(const QVector<Token>& t, qsizetype first)
{
    qsizetype end = first;
    if (IsPunct(t[first], u'(')) {
        end = MatchingClose(t, first);
    } else if (!IsValue(t[first]) || IsKeyword(t[first])) {
        return -1;
    } else {
        // Takes in ".name" parts to the right, then a call's brackets, so "trim(x)" ends at ")". A
        // "(" without its ")" gives -1.
        while (end + 2 < t.size() && IsPunct(t[end + 1], u'.') && IsNamePart(t[end + 2]))
            end += 2;
        if (t[end].kind == Kind::Word && end + 1 < t.size() && IsPunct(t[end + 1], u'('))
            end = MatchingClose(t, end + 1);
    }
    return end;
}

// "a & b" becomes jet_concat(a, b), left to right, so "a & b & c" nests to the left.
void RewriteConcatenation(QVector<Token>& t)
{
    // After a rewrite i goes back to the new Expr token, which becomes the left operand of the
    // next "&". So "a & b & c" becomes jet_concat(jet_concat(a, b), c).
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!IsPunct(t[i], u'&'))
            continue;
        const qsizetype last = PrevSolid(t, i);
        const qsizetype first = NextSolid(t, i);
        if (last < 0 || first < 0)
            continue;
        const qsizetype start = OperandStart(t, last);
        const qsizetype end = OperandEnd(t, first);
        // A "&" without an operand on either side is left as it is.
        if (start < 0 || end < 0)
            continue;
        // Each operand keeps its inner text; the blanks around "&" are dropped.
        const Token call{Kind::Expr, QStringLiteral("jet_concat(") + Join(t, start, last)
                                         + QStringLiteral(", ") + Join(t, first, end) + u')'};
        // The operands, the "&" and the blanks between them are replaced by the one call token.
        t.remove(start, end - start + 1);
        t.insert(start, call);
        i = start;
    }
}

QString Unquoted(const Token& t)
{
    // Anything but a quoted name, or a name too short to have two quotes, is returned as it is.
    if (t.kind != Kind::Name || t.text.size() < 2)
        return t.text;
    const QChar close = t.text.back();
    QString inner = t.text.mid(1, t.text.size() - 2);
    // Doubled quotes are halved, so "a""b" gives a"b; a [ ] name is only stripped.
    if (close != u']')
        inner.replace(QString(2, close), QString(close));
    return inner;
}

bool IsAggregate(const Token& t)
{
    static const QSet<QString> names = {"count", "sum", "avg", "min", "max", "total", "group_concat"};
    return t.kind == Kind::Word && names.contains(t.text.toLower());
}

// Appends the order rows were added to a SELECT from one table, and finds the plain ones.
void OrderSelect(QVector<Token>& t, qsizetype verb, JetStatement* result)
{
    // The statement ends at the first ";" outside brackets; what follows is not looked at.
    qsizetype stop = t.size();
    qsizetype from = -1, clauseEnd = -1, order = -1, limit = -1;
    bool grouped = false;
    int depth = 0;
    // Brackets are counted so that FROM, the clause words and ";" inside subqueries and calls are
    // not taken for the outer statement's.
    for (qsizetype i = verb + 1; i < t.size(); ++i) {
        if (IsPunct(t[i], u'('))
            ++depth;
        else if (IsPunct(t[i], u')'))
            --depth;
        if (depth != 0)
            continue;
        if (IsPunct(t[i], u';')) {
            stop = i;
            break;
        }
        // A compound SELECT is left as it is.
        if (IsWord(t[i], "union") || IsWord(t[i], "intersect") || IsWord(t[i], "except"))
            return;
        if (from < 0 && IsWord(t[i], "from")) {
            from = i;
        } else if (from >= 0 && clauseEnd < 0
                   && (IsWord(t[i], "where") || IsWord(t[i], "group") || IsWord(t[i], "having")
                       || IsWord(t[i], "order") || IsWord(t[i], "limit"))) {
            clauseEnd = i;
        }
        if (IsWord(t[i], "group"))
            grouped = true;
        else if (IsWord(t[i], "order") && order < 0)
            order = i;
        else if (IsWord(t[i], "limit") && limit < 0)
            limit = i;
    }
    // A statement without FROM, or one with GROUP at the outer level, gets no rowid ordering.
    if (from < 0 || grouped)
        return;
    if (clauseEnd < 0)
        clauseEnd = stop;

    bool plainList = true;
    const qsizetype firstItem = NextSolid(t, verb);
    if (firstItem < 0 || IsWord(t[firstItem], "distinct"))
        return;
    for (qsizetype i = verb + 1; i < from; ++i) {
        if (t[i].kind == Kind::Space)
            continue;
        // An aggregate call in the select list leaves the statement as it is.
        if (IsAggregate(t[i]) && i + 1 < from && IsPunct(t[NextSolid(t, i)], u'('))
            return;
        // An alias, expression, literal or number in the select list still gets ordering by rowid,
        // but no table is recorded.
        const bool column = IsNamePart(t[i]) && !IsKeyword(t[i]) && !t[i].text[0].isDigit();
        if (!column && !IsPunct(t[i], u'*') && !IsPunct(t[i], u',') && !IsPunct(t[i], u'.'))
            plainList = false;
    }
    QVector<qsizetype> tables;
    for (qsizetype i = from + 1; i < clauseEnd; ++i) {
        if (t[i].kind == Kind::Space)
            continue;
        // A comma, subquery or JOIN means more than one source, and the statement is left as it
        // is. An alias after the table counts as a second token here.
        if (IsPunct(t[i], u',') || IsPunct(t[i], u'(') || IsWord(t[i], "join"))
            return;
        tables.append(i);
    }
    if (tables.isEmpty())
        return;

    // Inserting after the last solid token keeps a trailing ";" and any blanks after it.
    qsizetype last = PrevSolid(t, stop);
    // Before LIMIT, rowid is appended to the existing ORDER BY or starts one. For example, "select
    // * from t order by a limit 5" becomes "select * from t order by a , rowid limit 5".
    if (limit >= 0)
        t.insert(limit, {Kind::Expr, order >= 0 ? QStringLiteral(", rowid ") : QStringLiteral("order by rowid ")});
    else
        t.insert(last + 1, {Kind::Expr, order >= 0 ? QStringLiteral(", rowid") : QStringLiteral(" order by rowid")});

    // For "select a from t where x=1", fromSql is "from t where x=1 order by rowid" and rowidSql
    // is "select rowid from t where x=1 order by rowid".
    if (plainList && tables.size() == 1 && IsNamePart(t[tables[0]])) {
        result->table = Unquoted(t[tables[0]]);
        result->fromSql = Join(t, from, t.size() - 1);
        result->rowidSql = QStringLiteral("select rowid ") + result->fromSql;
    }
}

}  // namespace

JetStatement TranslateJetSql(const QString& sql)
{
    QVector<Token> t = Tokenize(sql);
    // Concatenation is rewritten before the verb is known, so it applies to every kind of
    // statement.
    RewriteConcatenation(t);

    JetStatement result;
    // The verb is the first solid token, lowercased, and only when it is a word.
    const qsizetype verb = NextSolid(t, -1);
    if (verb >= 0 && t[verb].kind == Kind::Word)
        result.verb = t[verb].text.toLower();

    if (result.verb == u"delete") {
        const qsizetype star = NextSolid(t, verb);
        if (star >= 0 && IsPunct(t[star], u'*')) {
            const qsizetype from = NextSolid(t, star);
            if (from >= 0 && IsWord(t[from], "from"))
                t.remove(star, from - star);
        }
    } else if (result.verb == u"select") {
        OrderSelect(t, verb, &result);
    }
    result.sql = Join(t, 0, t.size() - 1);
    return result;
}

namespace {

// Jet's "&": NULL only when both sides are NULL, otherwise a NULL side counts as "".
void JetConcat(sqlite3_context* context, int, sqlite3_value** args)
{
    // The result is NULL only when both sides are NULL; otherwise ValueText turns a NULL side into
    // an empty text, so NULL & 'a' gives 'a'.
    if (sqlite3_value_type(args[0]) == SQLITE_NULL && sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray text = (ValueText(args[0]) + ValueText(args[1])).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since the QByteArray is destroyed on return.
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// The amount a window reads from a stored value, by the program's money rule: a number that
// is no amount (an infinity, more than 15 digits before the point) and a text that is no
// number count 0, whether the value is stored as a number or as a text.
void ClinicAmount(sqlite3_context* context, int, sqlite3_value** args)
{
    switch (sqlite3_value_type(args[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const double amount = sqlite3_value_double(args[0]);
        sqlite3_result_double(context, IsAmount(amount) ? amount : 0);
        return;
    }
    case SQLITE_NULL:
        // NULL reads as amount 0.
        sqlite3_result_double(context, 0);
        return;
    default:
        // Text and blob values go through ToNumber of their text.
        sqlite3_result_double(context, ToNumber(ValueText(args[0])));
    }
}

}  // namespace

bool RegisterJetFunctions(sqlite3* db)
{
    // Both functions are registered as deterministic. The result is false when either registration
    // fails, and the second is not tried when the first fails.
    return sqlite3_create_function_v2(db, "jet_concat", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                      nullptr, JetConcat, nullptr, nullptr, nullptr)
               == SQLITE_OK
           && sqlite3_create_function_v2(db, "clinic_amount", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                         nullptr, ClinicAmount, nullptr, nullptr, nullptr)
               == SQLITE_OK;
}

QVariant SqlValue(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        // The text is fetched before the byte count, so the count is that of the UTF-8 form; the
        // explicit length keeps embedded NULs.
        return QVariant(QString::fromUtf8(text, sqlite3_value_bytes(value)));
    }
    }
}

QString ValueText(sqlite3_value* value)
{
    // NULL gives a null QString, integers their decimal digits, and floats go through NumberText.
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(qint64(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return NumberText(sqlite3_value_double(value));
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return QString::fromUtf8(text, sqlite3_value_bytes(value));
    }
    }
}

QString ValueText(const QVariant& value)
{
    if (!value.isValid())
        return QString();
    // Matches the sqlite3_value form: qint64 as digits, double through NumberText, everything else
    // through QVariant::toString.
    switch (value.typeId()) {
    case QMetaType::Double:
        return NumberText(value.toDouble());
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

QString QuotedName(const QString& name)
{
    // Wraps the name in double quotes and doubles each one inside, so a"b gives "a""b".
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}
