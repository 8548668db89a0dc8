#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {
constexpr double twipsPerInch = 1440.0;

const QScreen *screen()
{
    return QGuiApplication::primaryScreen();
}
} // namespace

double twipsPerPixelX()
{
    const QScreen *s = screen();
    return s ? twipsPerInch / s->logicalDotsPerInchX() : 15.0;
}

double twipsPerPixelY()
{
    const QScreen *s = screen();
    return s ? twipsPerInch / s->logicalDotsPerInchY() : 15.0;
}

int twipsToPixelsX(double twips)
{
    return static_cast<int>(std::lround(twips / twipsPerPixelX()));
}

int twipsToPixelsY(double twips)
{
    return static_cast<int>(std::lround(twips / twipsPerPixelY()));
}

QRect twipsToPixels(double left, double top, double width, double height)
{
    return {twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height)};
}

double screenWidthTwips()
{
    const QScreen *s = screen();
    return s ? s->geometry().width() * twipsPerPixelX() : 0;
}

double screenHeightTwips()
{
    const QScreen *s = screen();
    return s ? s->geometry().height() * twipsPerPixelY() : 0;
}

void centreOnScreen(QWidget *window)
{
    const QScreen *s = screen();
    if (!s)
        return;
    // The whole window, its frame included, once the window system has given it one.
    const QRect area = s->geometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

QList<QRect> screenGeometries()
{
    QList<QRect> places;
    for (const QScreen *screen : QGuiApplication::screens())
        places.append(screen->geometry());
    return places;
}
