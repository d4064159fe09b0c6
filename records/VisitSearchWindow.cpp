/*
 * Builds the shared visit search bar along a single row at y = Top and turns its controls into a
 * VisitSearch. Each window passes a SearchBarLayout, and PlaceSearchBar creates every control in a
 * fixed order. It also wires the search and show-all buttons to the caller's list mode and query.
 * SearchOf and ListDoctors later read those same controls, so PlaceSearchBar must run before
 * either of them.
 */
#include "records/VisitSearchWindow.h"

#include "app/ListFill.h"
#include "db/stores/UserStore.h"
#include "records/RecordLists.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int Top = 8;
constexpr int BoxHeight = 24;

template <class W>
W* Place(W* control, const SearchBarPlace& place)
{
    // Every box shares one top edge and one height; only x and width come from the layout.
    control->setGeometry(place.x, Top, place.width, BoxHeight);
    return control;
}

void PlaceCaption(QWidget* window, const SearchBarPlace& place)
{
    PlaceLabel(window, QString(), place.caption, place.x, Top, place.width);
}

QCheckBox* PlaceCheck(QWidget* window, const QString& objectName, const SearchBarPlace& place)
{
    QCheckBox* check = Place(NamedControl<QCheckBox>(window, objectName), place);
    check->setText(place.caption);
    return check;
}

QPushButton* PlaceButton(QWidget* window, const QString& objectName, const SearchBarPlace& place)
{
    QPushButton* button = MakeButton(window, objectName, place.caption);
    // Buttons sit one pixel higher and two pixels taller than boxes: y 7 and height 26, against 8
    // and 24.
    button->setGeometry(place.x, Top - 1, place.width, BoxHeight + 2);
    return button;
}
}

VisitSearchWindow::VisitSearchWindow(QWidget* parent) : QDialog(parent) {}

QPushButton* VisitSearchWindow::PlaceSearchBar(const SearchBarLayout& layout, ListMode& listMode,
                                               const std::function<void()>& query)
{
    PlaceCaption(this, layout.nameCaption);
    编辑框姓名 = Place(NamedControl<QLineEdit>(this, "编辑框姓名"), layout.nameBox);
    PlaceCaption(this, layout.sexCaption);
    组合框性别 = Place(layout.sexTyped ? MakeEditableCombo(this, "组合框性别")
                                       : NamedControl<QComboBox>(this, "组合框性别"),
                       layout.sexBox);
    组合框性别->addItems({"男", "女"});
    // Index -1 leaves the typed box empty, so no sex is chosen until the user picks or types one.
    if (layout.sexTyped)
        组合框性别->setCurrentIndex(-1);
    PlaceCaption(this, layout.dayCaption);
    日期框1 = Place(MakeDateBox(this, "日期框1"), layout.firstDayBox);
    PlaceCaption(this, layout.dayDash);
    日期框2 = Place(MakeDateBox(this, "日期框2"), layout.lastDayBox);
    PlaceCaption(this, layout.doctorCaption);
    组合框2 = Place(MakeEditableCombo(this, "组合框2"), layout.doctorBox);
    选择框1 = PlaceCheck(this, "选择框1", layout.arrearsCheck);
    选择框2 = PlaceCheck(this, "选择框2", layout.labWorkCheck);
    QPushButton* search = PlaceButton(this, layout.searchButtonName, layout.searchButton);
    按钮2 = PlaceButton(this, "按钮2", layout.showAllButton);
    ConnectListButtons(search, 按钮2, listMode, query);
    return search;
}

VisitSearch VisitSearchWindow::SearchOf(ListMode listMode) const
{
    // The values follow VisitSearch's member order: show-all flag, name, sex, doctor, first and
    // last day, then the arrears and lab-work checks.
    return {listMode == ListMode::All, 编辑框姓名->text(), 组合框性别->currentText(), 组合框2->currentText(),
            日期框1->date(), 日期框2->date(), 选择框1->isChecked(), 选择框2->isChecked()};
}

void VisitSearchWindow::ListDoctors(ClinicDatabase& db)
{
    // A failed read is reported as it happens and offers no doctor.
    FillCombo(组合框2, UserStore(db).UserNames().value_or(QStringList()));
}
