#pragma once

#include <QRect>

class QWidget;

// Places and sizes are kept in twips (1/1440 inch) and turned into pixels with the
// screen's real resolution at the window's edge.
double twipsPerPixelX();
double twipsPerPixelY();

int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
QRect twipsToPixels(double left, double top, double width, double height);

// Centres a window on the primary screen.
void centreOnScreen(QWidget *window);
