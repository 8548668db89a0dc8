#pragma once

#include <QList>
#include <QRect>
#include <functional>

class QObject;
class QWidget;

// Places and sizes are kept in twips (1/1440 inch) and turned into pixels with the
// screen's real resolution at the window's edge.
double twipsPerPixelX();
double twipsPerPixelY();

int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
QRect twipsToPixels(double left, double top, double width, double height);

// The primary screen's width and height in twips.
double screenWidthTwips();
double screenHeightTwips();

// What the panels leave of every screen, in pixels.
QList<QRect> screenAreas();
// Calls changed, as long as context lives, once a screen has come, gone, or changed its
// place, its size or what the panels leave of it.
void watchScreenAreas(QObject *context, std::function<void()> changed);

// Centres a window, with its frame, on the area that the panels leave of its screen; true
// when it stood there already.
bool centreOnScreen(QWidget *window);
// Runs place() again as a window that is about to show shows, until place() finds it where
// it belongs (returns true): some window managers put a window that maps where its frame
// would go, not where it asked to be (i3), and the frame and the final size of a window
// centred before it showed are known only once it shows.
void placeAgainOnceShown(QWidget *window, const std::function<bool()> &place);
// The user places the window now: whatever placing was pending is left undone.
void stopPlacingAgain(QWidget *window);
