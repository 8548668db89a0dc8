#include "platform/screen.h"

#include "platform/windowstates.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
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

bool centreOnScreen(QWidget *window)
{
    const QScreen *s = window->screen();
    if (!s)
        return true;
    // The whole window, its frame included, once the window system has given it one; a
    // window larger than the area keeps its title bar on it.
    const QRect area = s->availableGeometry();
    const QRect frame = frameGeometry(window);
    const QPoint centred(area.x() + std::max(0, (area.width() - frame.width()) / 2),
                         area.y() + std::max(0, (area.height() - frame.height()) / 2));
    if (frame.topLeft() == centred)
        return true;
    // The window's own area is what it places; its frame goes round it.
    window->setGeometry(QRect(centred + (window->geometry().topLeft() - frame.topLeft()), window->size()));
    return false;
}

namespace {

// Places its window again as the window manager shows it, until the window is first painted
// where it belongs: by then the window manager has done its placing, and the window knows
// its frame and its final size. A window manager that will not have it so is not fought for
// long.
class PlaceAgain : public QObject
{
public:
    PlaceAgain(QWidget *window, std::function<bool()> place)
        : QObject(window)
        , m_window(window)
        // An X window manager may frame a window only after its first paint (i3 does, now
        // and then), and moving it by its frame then: a window that is to have a frame is in
        // place once it has one.
        , m_framed(!(window->windowFlags() & Qt::FramelessWindowHint)
                   && QGuiApplication::platformName() == QLatin1String("xcb"))
        , m_place(std::move(place))
    {
        setObjectName(QStringLiteral("placeAgainOnceShown"));
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Paint)
            placeAgain(type == QEvent::Paint);
        return false;
    }

private:
    void placeAgain(bool painted)
    {
        const bool inPlace = m_place() && (!m_framed || frameGeometry(m_window) != m_window->geometry());
        if ((inPlace && painted) || ++m_tries == maxTries) {
            deleteLater();
            return;
        }
        // A window manager that takes the window over while a move is on its way (i3 on a busy
        // machine) keeps the old place and never answers the move; the window asks again,
        // rather than wait for an event that does not come.
        if (!inPlace)
            QTimer::singleShot(retryMs, this, [this] { askAgain(); });
    }

    void askAgain()
    {
        // The toolkit takes the unanswered move for done and would not send the same one
        // twice: it is told where the window really is first.
        if (QWindow *handle = m_window->windowHandle(); handle && handle->geometry() != m_window->geometry())
            handle->setGeometry(m_window->geometry());
        placeAgain(false);
    }

    static constexpr int maxTries = 20;
    static constexpr int retryMs = 100;
    QWidget *m_window;
    const bool m_framed;
    std::function<bool()> m_place;
    int m_tries = 0;
};

} // namespace

namespace {

QObject *placingAgain(QWidget *window)
{
    return window->findChild<QObject *>(QStringLiteral("placeAgainOnceShown"), Qt::FindDirectChildrenOnly);
}

} // namespace

void placeAgainOnceShown(QWidget *window, const std::function<bool()> &place)
{
    if (!placingAgain(window))
        window->installEventFilter(new PlaceAgain(window, place));
}

void stopPlacingAgain(QWidget *window)
{
    delete placingAgain(window);
}

QList<QRect> screenAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

namespace {

// Tells once, when the events of one change have all come in: a monitor plugged in brings
// a new screen, a new place for the others and a new area for the panels at once.
class ScreenAreaWatch : public QObject
{
public:
    ScreenAreaWatch(QObject *context, std::function<void()> changed)
        : QObject(context)
        , m_changed(std::move(changed))
    {
        connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
            watch(screen);
            tell();
        });
        connect(qApp, &QGuiApplication::screenRemoved, this, &ScreenAreaWatch::tell);
        for (QScreen *screen : QGuiApplication::screens())
            watch(screen);
    }

private:
    void watch(QScreen *screen)
    {
        connect(screen, &QScreen::geometryChanged, this, &ScreenAreaWatch::tell);
        connect(screen, &QScreen::availableGeometryChanged, this, &ScreenAreaWatch::tell);
    }

    void tell()
    {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_pending = false;
                m_changed();
            },
            Qt::QueuedConnection);
    }

    std::function<void()> m_changed;
    bool m_pending = false;
};

} // namespace

void watchScreenAreas(QObject *context, std::function<void()> changed)
{
    new ScreenAreaWatch(context, std::move(changed));
}
