/*
 * Joins a count and its noun, plural for zero; only the at-load text ends in a space.
 */
#include "core/traytip.h"

QString trayTipAtLoad(int total)
{
    return QString::number(total) + (total > 1 || total == 0 ? QLatin1String(" Quillos ") : QLatin1String(" Quillo "));
}

QString trayTip(int liveCount)
{
    return QString::number(liveCount) + (liveCount == 1 ? QLatin1String(" Quillo") : QLatin1String(" Quillos"));
}
