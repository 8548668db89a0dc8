#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Where a window belongs so that it can be reached: its own place while its top strip of
// stripHeight pixels (a note's caption bar, by which it is moved) lies wholly within one of
// the areas (what the panels leave of each screen); otherwise the nearest place where it
// does. A window wider or taller than an area keeps its top-left corner on it.
QPoint reachablePlace(const QRect &window, int stripHeight, const QList<QRect> &areas);
