#pragma once
// One prepared statement, finalized when it goes out of scope: no statement of this program
// stays active between two calls (an active read on one connection makes another connection's
// write fail with "database is locked"). A failure to prepare, bind or step is logged with the
// statement (its literals masked) and, as its kind asks, handed to the program's notice.
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

// What a failed statement does beyond failing.
enum class OnFailure {
    ReportRead,   // logged; the program tells its user that a read failed
    ReportWrite,  // logged; the program tells its user that a write failed
    Log,          // logged only: checks of a file that is not (yet) the clinic's database
    Quiet,        // nothing: a probe whose caller tells what it means
};

class Statement {
public:
    // Prepares exactly one statement of sql on db: a closed connection, a text holding NUL,
    // an empty text or more than one statement fails like a statement SQLite refuses.
    Statement(sqlite3* db, const QString& sql, OnFailure onFailure = OnFailure::ReportRead,
              const char* what = "statement");
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // False once preparing, binding or stepping failed (and was reported).
    bool Ok() const { return !failed_; }

    // Binds value to the index-th "?" (from 1): an invalid QVariant as null, a whole number
    // of any C++ integer type (int, qint64, ...) as an integer, double as a real, anything
    // else (texts, bools) as its text. A column's affinity converts the value as it would a
    // literal: a TEXT column keeps an integer as its digits, an INT column a digit text as a
    // number, so a comparison "= ?" finds the same rows whichever of the two is bound.
    bool Bind(int index, const QVariant& value);
    // Binds values to the "?" in order.
    bool Bind(const QVariantList& values);

    // Steps to the next row: true on a row; false when the rows are done or the step failed
    // (then Ok() is false).
    bool Next();
    // Steps until the statement is done; true when it finished without failure.
    bool Run();

    // The prepared statement itself, for a reader that takes the current row's values as the
    // engine gives them.
    sqlite3_stmt* Handle() const { return handle_; }

    int ColumnCount() const;
    QString ColumnName(int column) const;
    // The current row's value: null, qint64, double or QString.
    QVariant Value(int column) const;
    // The current row's value as text: "" for null, the shortest number text for a decimal.
    QString Text(int column) const;
    qint64 Integer(int column) const;

private:
    void Fail(const QString& detail = QString());

    sqlite3* db_ = nullptr;
    sqlite3_stmt* handle_ = nullptr;
    QString sql_;
    OnFailure onFailure_ = OnFailure::ReportRead;
    const char* what_ = "statement";
    bool failed_ = false;
    bool done_ = false;
};
