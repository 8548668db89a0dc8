#include "platform/programstyle.h"

#include "core/palette.h"
#include "platform/pictures.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace {

class ProgramStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (icon) {
        case SP_ToolBarHorizontalExtensionButton:
            return overflowIcon(Qt::Horizontal);
        case SP_ToolBarVerticalExtensionButton:
            return overflowIcon(Qt::Vertical);
        default:
            return QProxyStyle::standardIcon(icon, option, widget);
        }
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // A style outlines its check boxes in a shade of the window, which on a dark theme is
        // a dark box on a dark window (1.3:1 on GTK's dark theme): the box gets an edge that
        // stands out, in the check boxes of dialogs and menus alike.
        if (element == PE_IndicatorCheckBox)
            drawEdge(*option, *painter);
    }

private:
    static void drawEdge(const QStyleOption &option, QPainter &painter)
    {
        const auto rgb = [](const QColor &c) { return Rgb{c.red(), c.green(), c.blue()}; };
        const Rgb edge =
            edgeOn(rgb(option.palette.color(QPalette::Window)), rgb(option.palette.color(QPalette::WindowText)));
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QColor(edge.red, edge.green, edge.blue));
        painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
};

} // namespace

void useProgramStyle()
{
    // The proxy takes the style the application has made as its own.
    QApplication::setStyle(new ProgramStyle(QApplication::style()));
}
