#pragma once

#include <QList>
#include <QRect>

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

// The places of every screen, in pixels.
QList<QRect> screenGeometries();

// Centres a window on the primary screen.
void centreOnScreen(QWidget *window);
