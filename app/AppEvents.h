#pragma once
// What happens to the whole program and the main window shows: a login began or ended, the
// clinic's name or phone changed, the database file is replaced. The windows that make these
// changes emit; the main window listens.
#include <QObject>

class AppEvents : public QObject {
    Q_OBJECT
signals:
    // LoginState changed (logged in, or logged out).
    void LoginChanged();
    // The clinic row (机构名称, 电话) was saved.
    void ClinicDataChanged();
    // A damaged database file is about to be replaced as a file (a sound one is restored in
    // place, and every connection to it stays valid): close every connection to it.
    void DatabaseReplacing();
    // The database's contents were restored, or the replacement of a damaged file is over
    // (whether or not it succeeded): read what is shown from the file again.
    void DatabaseReplaced();
};

AppEvents& Events();
