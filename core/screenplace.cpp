#include "core/screenplace.h"

#include <algorithm>
#include <limits>

namespace {

// The nearest start of a span of `size` within [areaLow, areaLow + areaSize), its low end
// first where it does not fit.
qint64 clampInto(qint64 low, qint64 size, qint64 areaLow, qint64 areaSize)
{
    return std::max(areaLow, std::min(low, areaLow + areaSize - size));
}

} // namespace

QPoint reachablePlace(const QRect &window, int stripHeight, const QList<QRect> &areas)
{
    QPoint best = window.topLeft();
    qint64 shortest = std::numeric_limits<qint64>::max();
    const qint64 height = std::min(stripHeight, window.height());
    for (const QRect &area : areas) {
        const qint64 x = clampInto(window.left(), window.width(), area.left(), area.width());
        const qint64 y = clampInto(window.top(), height, area.top(), area.height());
        const qint64 dx = x - window.left();
        const qint64 dy = y - window.top();
        if (const qint64 way = dx * dx + dy * dy; way < shortest) {
            shortest = way;
            best = QPoint(int(x), int(y));
        }
    }
    return best;
}
