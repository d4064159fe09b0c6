#pragma once
// Choosing a lab item of the chosen lab for bill 2 of the reception window that opened the picker.
#include "reception/BillItemPickerWindow.h"

class LabItemPickerWindow : public BillItemPickerWindow {
    Q_OBJECT
public:
    explicit LabItemPickerWindow(QWidget* parent = nullptr);

private:
    void ListLabItems();
    PickedBillItem ItemAt(int row) const override;
};
