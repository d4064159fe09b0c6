/*
 * A modal picker that lists the stored addresses in a three-column grid and hands the chosen name
 * back to a caller. HandPicksTo records a code and a receiver. A pick is delivered only when the
 * app-wide AddressPickerCaller tag carries that same non-zero code and the receiver accepts the
 * name; the dialog then closes.
 */
#include "reception/AddressPickerWindow.h"

#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "db/stores/CatalogueStore.h"
#include "widgets/Grid.h"
#include "app/ListFill.h"
#include "widgets/Widgets.h"

AddressPickerWindow::AddressPickerWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("AddressPickerWindow");
    SetOuterSize(this, 406, 237);
    setWindowTitle("双击或移动上下光标回车选择");
    高级表格1 = AddPickerGrid(this, 400, 204, {"序号", "住址名称", "拼音简码"}, {60, 256, 80});
    OpenWindowDatabase(this, 数据库连接1);
    ListAddresses();
    高级表格1->SetCursor(1, 0);
    OnPick(高级表格1, true, [this](int row) { Pick(row); });
}

void AddressPickerWindow::ListAddresses()
{
    const std::optional<QList<NamedEntry>> addresses = CatalogueStore(数据库连接1).AddressesByName();
    const int count = FillList(高级表格1, ListTexts(addresses, [](const NamedEntry& address) {
        return QStringList{address.name, address.initials};
    }));
    // With fewer than 8 rows the name column keeps 256 px; from 8 rows on it narrows to 240 px,
    // leaving 16 px for the vertical scroll bar.
    高级表格1->SetColumnWidth(1, count < 8 ? 256 : 240);
}

void AddressPickerWindow::HandPicksTo(int code, QWidget* caller, std::function<void(const QString&)> take)
{
    code_ = code;
    receiver_.Set(caller, std::move(take));
}

void AddressPickerWindow::Pick(int row)
{
    const AddressPickerCallerTag& tag = App().AddressPickerCaller;
    // Column 1 holds the address name. A tag code of 0 never hands anything over, and a refused
    // hand-over keeps the dialog open.
    if (tag.Code != 0 && tag.Code == code_ && receiver_.Hand(tag.Window, 高级表格1->CellText(row, 1)))
        accept();
}
