#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Where a window belongs when it is to be seen: its own place when it overlaps a screen;
// otherwise (a screen unplugged since it was placed) the nearest place wholly on the
// nearest screen, or as much of the window as that screen can hold, its top-left first.
QPoint placeOnScreens(const QRect &window, const QList<QRect> &screens);
