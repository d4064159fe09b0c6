/*
 * Sets up the shared ClinicalPickerWindow for treatments: object name, hint, three headings with
 * their widths, a height, the row source and the AppState member that records the caller. Rows
 * come from TreatmentsByName.
 */
#include "reception/TreatmentPickerWindow.h"

#include "app/AppState.h"
#include "app/ListFill.h"
#include "db/stores/CatalogueStore.h"

TreatmentPickerWindow::TreatmentPickerWindow(QWidget* parent)
    : ClinicalPickerWindow(parent, {"TreatmentPickerWindow", "双击选择治疗措施", {"序号", "治疗措施名称", "添加时间"},
                                    {50, 210, 120}, 226,
                                    [](CatalogueStore& store) {
                                        // Each Treatment gives two texts, its name and its added
                                        // time.
                                        return ListTexts(store.TreatmentsByName(), [](const Treatment& treatment) {
                                            return QStringList{treatment.name, treatment.added};
                                        });
                                    },
                                    &AppState::TreatmentPickerCaller})
{
}
