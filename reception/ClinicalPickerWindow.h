#pragma once
// What the diagnosis and treatment pickers share: a list of a catalogue in the order of its
// names, picked by a double click, the name handed to the clinical block that opened the picker.
#include <QDialog>
#include <QPointer>

#include "db/ClinicDatabase.h"
#include "reception/PickerGrid.h"

struct AppState;
class CatalogueStore;
class Grid;

class ClinicalPickerWindow : public QDialog {
    Q_OBJECT
public:
    // The window that opens the picker gives the box that a pick fills: caller is the window
    // that the picker's tag names when the pick is for it.
    void HandPicksTo(QWidget* caller, std::function<void(const QString&)> take);

    Grid* 高级表格1;

    // Hands the name of a data row to the caller and closes; with a tag naming no caller
    // that takes picks, nothing is handed and the picker stays open.
    void Pick(int row);

protected:
    // How the two pickers differ.
    struct Catalogue {
        QString objectName;
        QString caption;
        QStringList headings;
        QList<int> widths;         // column 1 as the heading has it
        int fewRowsWidth;          // column 1 when fewer than 8 rows are listed
        // The texts of columns 1 and 2 of every row, read through the store.
        std::function<QList<QStringList>(CatalogueStore&)> rows;
        QPointer<QWidget> AppState::*tag;
    };
    ClinicalPickerWindow(QWidget* parent, const Catalogue& catalogue);

private:
    QPointer<QWidget> AppState::*tag_;
    PickReceiver<QString> receiver_;
    ClinicDatabase 数据库连接1;
};
