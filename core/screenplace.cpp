#include "core/screenplace.h"

#include <algorithm>
#include <limits>

namespace {

// How far apart two rectangles are along one axis; 0 when they overlap on it.
qint64 gap(int lowA, int highA, int lowB, int highB)
{
    return std::max<qint64>({0, qint64(lowB) - highA, qint64(lowA) - highB});
}

qint64 squaredDistance(const QRect &a, const QRect &b)
{
    const qint64 dx = gap(a.left(), a.right(), b.left(), b.right());
    const qint64 dy = gap(a.top(), a.bottom(), b.top(), b.bottom());
    return dx * dx + dy * dy;
}

int clampInto(int low, int size, int screenLow, int screenSize)
{
    return std::max(screenLow, std::min(low, screenLow + screenSize - size));
}

} // namespace

QPoint placeOnScreens(const QRect &window, const QList<QRect> &screens)
{
    const QRect *nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect &screen : screens) {
        if (screen.intersects(window))
            return window.topLeft();
        if (const qint64 d = squaredDistance(window, screen); d < best) {
            best = d;
            nearest = &screen;
        }
    }
    if (!nearest)
        return window.topLeft();
    return {clampInto(window.left(), window.width(), nearest->left(), nearest->width()),
            clampInto(window.top(), window.height(), nearest->top(), nearest->height())};
}
