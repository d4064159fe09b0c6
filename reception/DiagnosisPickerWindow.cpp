/*
 * Sets up the shared clinical picker for diagnoses. It has three headed columns, the name column
 * is 250 wide whatever the row count, and the app state's diagnosis caller is the tag.
 */
#include "reception/DiagnosisPickerWindow.h"

#include "app/AppState.h"
#include "app/ListFill.h"
#include "db/stores/CatalogueStore.h"

DiagnosisPickerWindow::DiagnosisPickerWindow(QWidget* parent)
    : ClinicalPickerWindow(parent, {"DiagnosisPickerWindow", "双击可选择疾病名称", {"序号", "疾病诊断名称", "拼音简码"},
                                    {50, 250, 80}, 250,
                                    [](CatalogueStore& store) {
                                        // Each diagnosis in name order becomes a row of its name
                                        // and initials, listed as columns 1 and 2.
                                        return ListTexts(store.DiagnosesByName(), [](const NamedEntry& diagnosis) {
                                            return QStringList{diagnosis.name, diagnosis.initials};
                                        });
                                    },
                                    &AppState::DiagnosisPickerCaller})
{
}
