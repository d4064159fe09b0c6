#include "reception/ReceptionControls.h"

#include "widgets/Widgets.h"

#include <QLineEdit>

namespace {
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
