#pragma once
// The common diagnoses that the reception's diagnosis picker offers: adding and deleting.
#include "administration/NameCatalogueWindow.h"

class DiagnosisManagementWindow : public NameCatalogueWindow {
    Q_OBJECT
public:
    explicit DiagnosisManagementWindow(QWidget* parent = nullptr);

    QLineEdit* 编辑框诊断名称;   // the key box 编辑框ID is shown but disabled beside it

private:
    void AddDiagnosis();
    void DeleteDiagnosis();
};
