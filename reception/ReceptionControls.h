#pragma once
// Small builders for the controls the reception windows place by position.
#include <QString>

class QLineEdit;
class QWidget;

// A named edit box.
QLineEdit* Box(QWidget* parent, const QString& name, int x, int y, int width);
// A named box the user never sees: window state passed between handlers.
QLineEdit* HiddenBox(QWidget* parent, const QString& name);
