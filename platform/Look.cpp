/*
 * Sets up the application's look from the metrics in Look.h. A Fusion-based proxy style overrides
 * two pixel metrics, and ApplyInterfaceLook installs that style, the interface font and the skin
 * style sheet on the running QApplication. The grid helpers give each item view its pixel-sized
 * font and row heights. ApplyInterfaceLook does nothing when no QApplication exists.
 * UseCompactRows only changes the default row height, so it must come after ApplyGridMetrics,
 * which would otherwise set the height back to GridRowHeight.
 */
#include "platform/Look.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTableView>

namespace {

// Fusion with the clinic's scroll-bar extent and cell padding.
class ClinicStyle : public QProxyStyle {
public:
    // The proxy takes ownership of the Fusion style it wraps.
    ClinicStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Every widget's scroll bars get ScrollBarExtent, 14 px, but the focus margin changes only
        // for item views: GridCellPadding 3 gives them 2.
        if (metric == PM_ScrollBarExtent)
            return ScrollBarExtent;
        // The item text keeps this margin plus one pixel on each side.
        if (metric == PM_FocusFrameHMargin && qobject_cast<const QAbstractItemView*>(widget))
            return GridCellPadding - 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

QFont InterfaceFont(int pointSize)
{
    QFont font = QApplication::font();
    font.setFamilies({"Noto Sans CJK SC", "Microsoft YaHei", "SimSun"});
    font.setPointSize(pointSize);
    return font;
}

QFont MoneyFont(const QFont& gridFont)
{
    QFont font = gridFont;
    font.setStretch(MoneyFontStretch);
    return font;
}

void ApplyInterfaceLook()
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    // The application takes ownership of the new style.
    application->setStyle(new ClinicStyle);
    QApplication::setFont(InterfaceFont());
    QFile skin(":/skin.qss");
    // A skin resource that is missing or cannot be opened leaves the current style sheet in place.
    if (skin.open(QIODevice::ReadOnly))
        application->setStyleSheet(QString::fromUtf8(skin.readAll()));
}

void ApplyGridMetrics(QAbstractItemView* view)
{
    QFont font = InterfaceFont();
    // A pixel size replaces the point size, so grid text is 12 px whatever the screen's dpi.
    font.setPixelSize(GridFontPixelSize);
    view->setFont(font);
    if (auto* table = qobject_cast<QTableView*>(view)) {
        // Every column width the windows give is kept, however narrow.
        table->horizontalHeader()->setMinimumSectionSize(0);
        table->verticalHeader()->setMinimumSectionSize(0);
        table->verticalHeader()->setDefaultSectionSize(GridRowHeight);
    }
}

void UseCompactRows(QAbstractItemView* view)
{
    if (auto* table = qobject_cast<QTableView*>(view))
        table->verticalHeader()->setDefaultSectionSize(CompactGridRowHeight);
}
