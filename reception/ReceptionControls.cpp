/*
 * Creates named edit boxes at one row height and hidden boxes that carry state between handlers.
 * It also ties a draft string to a control: KeepText copies the current text first and then
 * follows every change signal.
 */
#include "reception/ReceptionControls.h"

#include "widgets/Widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// Every Box is this many pixels high, whatever its width.
constexpr int RowHeight = 24;
}

QLineEdit* Box(QWidget* parent, const QString& name, int x, int y, int width)
{
    QLineEdit* box = NamedControl<QLineEdit>(parent, name);
    box->setGeometry(x, y, width, RowHeight);
    return box;
}

QLineEdit* HiddenBox(QWidget* parent, const QString& name)
{
    QLineEdit* box = NamedControl<QLineEdit>(parent, name);
    box->setVisible(false);
    box->setEnabled(false);
    return box;
}

void KeepText(QLineEdit* box, QString& text)
{
    text = box->text();
    // The lambda holds text by reference, so that string must outlive box; the connection ends
    // when box is destroyed.
    QObject::connect(box, &QLineEdit::textChanged, box, [&text](const QString& now) { text = now; });
}

void KeepText(QComboBox* box, QString& text)
{
    text = box->currentText();
    QObject::connect(box, &QComboBox::currentTextChanged, box, [&text](const QString& now) { text = now; });
}

void KeepText(QPlainTextEdit* box, QString& text)
{
    text = box->toPlainText();
    // QPlainTextEdit::textChanged carries no text, so the lambda reads it back from box.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, &text] { text = box->toPlainText(); });
}
