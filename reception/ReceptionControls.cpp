#include "reception/ReceptionControls.h"

#include "widgets/Widgets.h"

#include <QLineEdit>

namespace {
constexpr int RowHeight = 24;
}

void Caption(QWidget* parent, const QString& text, int x, int y, int width)
{
    (new TransparentLabel(parent, text))->setGeometry(x, y, width, RowHeight);
}

TransparentLabel* ValueLabel(QWidget* parent, const QString& name, int x, int y, int width)
{
    auto* label = new TransparentLabel(parent);
    label->setObjectName(name);
    label->setGeometry(x, y, width, RowHeight);
    return label;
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
