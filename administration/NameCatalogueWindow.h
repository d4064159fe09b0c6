#pragma once
// What the treatment and diagnosis windows share: a catalogue of names listed over a name box
// and the buttons "保存" and "删除", with a key box that follows the cursor row.
#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

#include "db/ClinicDatabase.h"
#include "widgets/KeyedList.h"

class CatalogueStore;
class Grid;
class QLineEdit;
class QPushButton;
class TransparentLabel;

class NameCatalogueWindow : public QDialog {
    Q_OBJECT
public:
    // Lists the catalogue again.
    void LoadList();

    Grid* 高级表格1;
    TransparentLabel* 透明标签1;
    QPushButton* 按钮1;
    QPushButton* 按钮2;
    QLineEdit* 编辑框ID;   // the key of the selected row

protected:
    // How the two windows differ.
    struct Catalogue {
        QString objectName;
        QString caption;
        QString nameBoxName;
        QList<ListHeading> headings;   // the key in column 3
        // The texts of columns 1 to 3 of every row, read through the store.
        std::function<QList<QStringList>(CatalogueStore&)> rows;
        int fullRows;                  // above this many rows column 1 narrows for the scroll bar
        int narrowWidth;               // of column 1 then
        bool centreSerials;            // the serial numbers of the data rows are centred
    };
    NameCatalogueWindow(QWidget* parent, const Catalogue& catalogue);

    QLineEdit* nameBox_;
    ClinicDatabase 数据库连接1;

private:
    Catalogue catalogue_;
};
