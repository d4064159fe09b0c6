#pragma once
// Choosing a fee item for bill 1 of the reception window that opened the picker.
#include "reception/BillItemPickerWindow.h"

class FeeItemPickerWindow : public BillItemPickerWindow {
    Q_OBJECT
public:
    explicit FeeItemPickerWindow(QWidget* parent = nullptr);

private:
    void ListFeeItems();
    PickedBillItem ItemAt(int row) const override;
};
