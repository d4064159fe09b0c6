#pragma once
// Choosing a common diagnosis for the reception window that opened the picker.
#include "reception/ClinicalPickerWindow.h"

class DiagnosisPickerWindow : public ClinicalPickerWindow {
    Q_OBJECT
public:
    explicit DiagnosisPickerWindow(QWidget* parent = nullptr);
};
