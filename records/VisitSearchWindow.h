#pragma once
// The visit search bar that the record query and the business summary share: one row of
// controls along the top of the window, in the same order in both; each window gives its own
// captions, places and search button.
#include <QDialog>
#include <QString>
#include <functional>

#include "app/AppState.h"
#include "db/stores/VisitStore.h"

class ClinicDatabase;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// A control's caption (or a caption label's text) and its place along the bar.
struct SearchBarPlace {
    QString caption;
    int x;
    int width;
};

struct SearchBarLayout {
    SearchBarPlace nameCaption, nameBox;
    SearchBarPlace sexCaption, sexBox;
    // The user may type the sex, and no sex is chosen at first; otherwise the box only offers
    // its two items.
    bool sexTyped;
    SearchBarPlace dayCaption, firstDayBox, dayDash, lastDayBox;
    SearchBarPlace doctorCaption, doctorBox;
    SearchBarPlace arrearsCheck, labWorkCheck;
    QString searchButtonName;
    SearchBarPlace searchButton, showAllButton;
};

class VisitSearchWindow : public QDialog {
    Q_OBJECT
public:
    // The search bar; the search button is the window's own.
    QLineEdit* 编辑框姓名 = nullptr;
    QComboBox* 组合框性别 = nullptr;
    QDateEdit* 日期框1 = nullptr;
    QDateEdit* 日期框2 = nullptr;
    QComboBox* 组合框2 = nullptr;
    QCheckBox* 选择框1 = nullptr;
    QCheckBox* 选择框2 = nullptr;
    QPushButton* 按钮2 = nullptr;

protected:
    explicit VisitSearchWindow(QWidget* parent);

    // Places the bar as layout says. Its search button lists the visits that match the bar,
    // 按钮2 every visit: each sets listMode and then runs query. Returns the search button.
    QPushButton* PlaceSearchBar(const SearchBarLayout& layout, ListMode& listMode,
                                const std::function<void()>& query);
    // Every visit in list mode All, otherwise the visits that match the bar.
    VisitSearch SearchOf(ListMode listMode) const;
    // The users become the doctors 组合框2 offers; none is chosen.
    void ListDoctors(ClinicDatabase& db);
};
