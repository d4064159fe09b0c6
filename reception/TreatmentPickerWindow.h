#pragma once
// Choosing a common treatment for the reception window that opened the picker.
#include "reception/ClinicalPickerWindow.h"

class TreatmentPickerWindow : public ClinicalPickerWindow {
    Q_OBJECT
public:
    explicit TreatmentPickerWindow(QWidget* parent = nullptr);
};
