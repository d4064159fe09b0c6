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
    // The database file is about to be replaced: close every connection to it.
    void DatabaseReplacing();
    // The replacement is over (whether or not it succeeded): open the file again and read
    // what is shown from it.
    void DatabaseReplaced();
};

AppEvents& Events();
