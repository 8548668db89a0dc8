#include "platform/programstyle.h"

#include "platform/pictures.h"

#include <QApplication>
#include <QProxyStyle>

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
};

} // namespace

void useProgramStyle()
{
    // The proxy takes the style the application has made as its own.
    QApplication::setStyle(new ProgramStyle(QApplication::style()));
}
