#pragma once
// Small builders for the controls the reception windows place by position.
#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// A named edit box.
QLineEdit* Box(QWidget* parent, const QString& name, int x, int y, int width);
// A named box the user never sees: window state passed between handlers.
QLineEdit* HiddenBox(QWidget* parent, const QString& name);

// Keeps a text of the window's draft equal to the control's text from now on: every change,
// typed or written by the program, goes into it.
void KeepText(QLineEdit* box, QString& text);
void KeepText(QComboBox* box, QString& text);
void KeepText(QPlainTextEdit* box, QString& text);
