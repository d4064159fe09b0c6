#pragma once
// The common treatments that the reception's treatment picker offers: adding and deleting.
#include "administration/NameCatalogueWindow.h"

class TreatmentManagementWindow : public NameCatalogueWindow {
    Q_OBJECT
public:
    explicit TreatmentManagementWindow(QWidget* parent = nullptr);

    QLineEdit* 编辑框项目名称;   // the key box 编辑框ID is hidden

private:
    void AddTreatment();
    void DeleteTreatment();
};
